#include "Empleados.h"

#include "framework/controls/SDBEdit.h"

#include <QFormLayout>

using namespace tavrin;

TFrmEmpleados::TFrmEmpleados(QWidget *parent) : TfrmFormaMaestro(parent)
{
    CdsEmpleados = new SClientDataSet(this);
    CdsEmpleados->SetRemoteServer(DCOMCnction);
    CdsEmpleados->SetProviderName(QStringLiteral("DtsPTemporal"));
    CdsEmpleados->SetCommandText(QStringLiteral("SELECT * FROM BI_EMPLE"));
    CdsEmpleados->SetSMainTable(QStringLiteral("BI_EMPLE"));
    dtsFrm->SetDataSet(CdsEmpleados);   // what the grid, the navigator and the change log work on
    DBQbe1->SetDataset(CdsEmpleados);   // what the search reopens, within the user's company
    AddBeforePost(*CdsEmpleados);       // ACT_HORA takes the server's time on every post

    auto *form = new QFormLayout(RecordView());
    auto *name = new SDBEdit(RecordView());
    name->SetDataSource(dtsFrm);
    name->SetDataField(QStringLiteral("NOM_EMPL"));
    form->addRow(QStringLiteral("Nombres:"), name);
}
