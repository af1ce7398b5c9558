#pragma once

#include "ancestors/process/FrmFormaProcesos.h"

namespace tavrin {

/// The process screen that postpones an employee's vacation because of an absence. At most two copies run at once.
class TAVRIN_API TFrmAplazarVacaciones : public UGnProce::TFrmFormaProcesos {
    Q_OBJECT

public:
    explicit TFrmAplazarVacaciones(QWidget *parent = nullptr);
};

} // namespace tavrin
