#pragma once

#include "ancestors/master/FrmFormaMaestro.h"
#include "components/attachments/AdjButton.h"
#include "components/audit/KLogCampo.h"
#include "components/lookups/KPField.h"
#include "components/pickers/KsDivPol.h"
#include "components/status/KEmplindi.h"
#include "framework/controls/SDBDateTimePicker.h"

namespace tavrin {

/// The employees of a company: a master screen over BI_EMPLE. Its notes are each employee's.
class TAVRIN_API TFrmEmpleados : public TfrmFormaMaestro {
    Q_OBJECT

public:
    explicit TFrmEmpleados(QWidget *parent = nullptr);

    SClientDataSet *CdsEmpleados = nullptr;
    /// Refuses a nationality that is not among the countries.
    TKPField *KPFieldNacionalidad = nullptr;
    /// Whether the employee in view has an active contract, is absent now, or has no contract.
    TKEmplindi *KEmplindi1 = nullptr;
    /// The documents attached to the employee in view.
    TAdjButton *AdjEmpleados = nullptr;
    /// The trail of each changed field, with alerts for the changes that the directors watch.
    TKLogCampo *KLogCampoEmpleados = nullptr;
    /// The date of birth, which may stay empty.
    SDBDateTimePicker *DtpFechaNacimiento = nullptr;
    /// The place of residence: country, department and municipality, chosen in the division dialog.
    TKsDivPol *KsDivPolResidencia = nullptr;

private:
    EventHook offerOnState_;
    EventHook offerOnData_;
};

} // namespace tavrin
