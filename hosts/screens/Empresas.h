#pragma once

#include "ancestors/master/rastelm/FrmMaestroSinEmpresa.h"

namespace tavrin {

/// The companies: a master screen over GN_EMPRE, which is not kept per company and so has no company selector.
class TAVRIN_API TFrmGnEmpre : public TfrmMaestroSinEmpresa {
    Q_OBJECT

public:
    explicit TFrmGnEmpre(QWidget *parent = nullptr);

    SClientDataSet *CdsEmpresas = nullptr;
};

} // namespace tavrin
