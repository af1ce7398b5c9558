#pragma once

#include "ancestors/master/FrmFormaMaestro.h"
#include "components/lookups/KPField.h"

namespace tavrin {

/// The employees of a company: a master screen over BI_EMPLE. Its notes are each employee's.
class TAVRIN_API TFrmEmpleados : public TfrmFormaMaestro {
    Q_OBJECT

public:
    explicit TFrmEmpleados(QWidget *parent = nullptr);

    SClientDataSet *CdsEmpleados = nullptr;
    /// Refuses a nationality that is not among the countries.
    TKPField *KPFieldNacionalidad = nullptr;
};

} // namespace tavrin
