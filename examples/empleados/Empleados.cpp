#include "Empleados.h"

#include "components/design/ComponentPalette.h"
#include "platform/design/FormReader.h"

using namespace tavrin;

TFrmEmpleados::TFrmEmpleados(QWidget *parent) : TfrmFormaMaestro(parent)
{
    CdsEmpleados = new SClientDataSet(this);
    CdsEmpleados->SetRemoteServer(DCOMCnction);
    CdsEmpleados->SetProviderName(QStringLiteral("DtsPTemporal"));
    CdsEmpleados->SetCommandText(QStringLiteral("SELECT * FROM BI_EMPLE"));
    CdsEmpleados->SetSMainTable(QStringLiteral("BI_EMPLE"));
    dtsFrm->SetDataSet(CdsEmpleados); // what the grid, the navigator and the change log work on
    DBQbe1->SetDataset(CdsEmpleados); // what the search reopens, within the user's company
    AddBeforePost(*CdsEmpleados);     // ACT_HORA takes the server's time on every post

    // The record view is drawn in the form designer (scripts/run designer) with the palette's data controls. A
    // stored form holds no links to other objects: the controls take the screen's data source here.
    FormReader(FormPalette()).ReadInto(QStringLiteral(":/forms/Empleados.ui"), *RecordView());
    LinkUnset(*RecordView(), "DataSource", dtsFrm);
}
