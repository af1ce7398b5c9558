#pragma once

#include "ancestors/master/FrmFormaMaestro.h"

namespace tavrin {

/// The employees of a company: a master screen over BI_EMPLE.
class TAVRIN_API TFrmEmpleados : public TfrmFormaMaestro {
    Q_OBJECT

public:
    explicit TFrmEmpleados(QWidget *parent = nullptr);

    SClientDataSet *CdsEmpleados = nullptr;
};

} // namespace tavrin
