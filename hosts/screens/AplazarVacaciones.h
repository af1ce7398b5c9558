#pragma once

#include "ancestors/process/FrmFormaProcesos.h"

class QDateEdit;
class QLineEdit;

namespace tavrin {

class TDBGrid;
class TDtmGnLibre;

/// The process screen that postpones an employee's vacation because of an absence. The selection lists the
/// incapacities of the company that fall inside scheduled vacation; "Aceptar" moves, for each of them, the vacation
/// days from the absence on behind it, on the application server, one employee at a time. What could not be moved
/// is listed in the error report at the end. At most two copies run at once.
class TAVRIN_API TFrmAplazarVacaciones : public UGnProce::TFrmFormaProcesos {
    Q_OBJECT

public:
    explicit TFrmAplazarVacaciones(QWidget *parent = nullptr);
    ~TFrmAplazarVacaciones() override;

    /// Runs the postponement of every selected absence; answers how many were postponed.
    int Aplazar();

    SClientDataSet *CdsAusencias = nullptr;
    SClientDataSet *QryGnEmpre = nullptr;
    TDBGrid *DbgAusencias = nullptr;
    QLineEdit *EdtRadicacion = nullptr;
    QDateEdit *DtpRadicacion = nullptr;

private:
    std::unique_ptr<TDtmGnLibre> library_;
};

} // namespace tavrin
