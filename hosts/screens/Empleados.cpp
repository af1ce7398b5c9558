#include "hosts/screens/Empleados.h"

#include "framework/controls/SDBEdit.h"
#include "platform/data/Field.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace tavrin {

TFrmEmpleados::TFrmEmpleados(QWidget *parent) : TfrmFormaMaestro(parent)
{
    setObjectName(QStringLiteral("FrmEmpleados"));
    setWindowTitle(QStringLiteral("Empleados"));

    // The main dataset: the screen's statement, served by the ad-hoc provider, and the fields it shows.
    CdsEmpleados = new SClientDataSet(this);
    CdsEmpleados->setObjectName(QStringLiteral("CdsEmpleados"));
    CdsEmpleados->SetRemoteServer(DCOMCnction);
    CdsEmpleados->SetProviderName(QStringLiteral("DtsPTemporal"));
    CdsEmpleados->SetCommandText(QStringLiteral("SELECT * FROM BI_EMPLE"));
    CdsEmpleados->SetSMainTable(QStringLiteral("BI_EMPLE"));
    // Each field is declared with its type, as the search by example offers a text field, a date and a number
    // each with its own kind of criterion before the first query has brought the data.
    const struct { const char *name; const char *label; FieldType type; } fields[] = {
        {"COD_EMPL", "Código", FieldType::Integer}, {"NOM_EMPL", "Nombres", FieldType::String},
        {"APE_EMPL", "Apellidos", FieldType::String}, {"TIP_DOCU", "Tipo de documento", FieldType::String},
        {"COD_INTE", "Código interno", FieldType::String}, {"SEX_EMPL", "Sexo", FieldType::String},
        {"NAC_IONA", "Nacionalidad", FieldType::String}, {"FEC_NACI", "Fecha de nacimiento", FieldType::Date},
        {"EST_CIVI", "Estado civil", FieldType::String}, {"BOX_MAIL", "Correo electrónico", FieldType::String},
        {"ACT_USUA", "Usuario", FieldType::String}, {"ACT_HORA", "Fecha/Hora", FieldType::DateTime},
        {"ACT_ESTA", "Estado", FieldType::String},
    };
    for (const auto &[name, label, type] : fields)
        CdsEmpleados->AddField(QString::fromLatin1(name), type).SetDisplayLabel(QString::fromUtf8(label));
    CdsEmpleados->AddField(QStringLiteral("COD_EMPR")).SetVisible(false);
    CdsEmpleados->FieldByName(QStringLiteral("FEC_NACI")).SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    CdsEmpleados->OnNewRecord = [this](TDataSet &dataSet) {
        dataSet.FieldByName(QStringLiteral("COD_EMPR")).SetAsSmallInt(Ugnnorma::Session.applicationTag);
    };
    CdsEmpleados->BeforePost = [](TDataSet &dataSet) {
        dataSet.FieldByName(QStringLiteral("ACT_USUA")).SetAsString(Ugnnorma::Session.gStCodiUsua);
        dataSet.FieldByName(QStringLiteral("ACT_ESTA")).SetAsString(
            dataSet.State() == DataSetState::Insert ? QStringLiteral("A") : QStringLiteral("M"));
    };
    dtsFrm->SetDataSet(CdsEmpleados);
    DBQbe1->SetDataset(CdsEmpleados);
    AddBeforePost(*CdsEmpleados);

    std::vector<GridColumn> columns;
    for (const char *name : {"COD_EMPL", "NOM_EMPL", "APE_EMPL", "TIP_DOCU", "COD_INTE", "SEX_EMPL", "FEC_NACI", "EST_CIVI",
                             "BOX_MAIL"})
        columns.push_back({QString::fromLatin1(name), {}, {}, 0});
    DBGFrm->SetColumns(std::move(columns));

    // The notes button shows and keeps the notes of the employee in view.
    NotasTavrin->FTituloForma = QStringLiteral("Empleados");
    NotasTavrin->FCampo = QStringLiteral("COD_EMPL");
    NotasTavrin->SetDataset(CdsEmpleados);

    // The employee's attachments and the trail of each field; the form binds them to its connection, user and
    // company when the session starts.
    AdjEmpleados = new TAdjButton(PnlMenu);
    AdjEmpleados->setObjectName(QStringLiteral("AdjEmpleados"));
    AdjEmpleados->setFocusPolicy(Qt::NoFocus);
    if (auto *rows = qobject_cast<QBoxLayout *>(PnlMenu->layout())) {
        if (auto *buttons = qobject_cast<QBoxLayout *>(rows->itemAt(0)->layout()))
            buttons->insertWidget(buttons->count() - 1, AdjEmpleados);
    }
    KLogCampoEmpleados = new TKLogCampo(this);
    KLogCampoEmpleados->setObjectName(QStringLiteral("KLogCampoEmpleados"));
    KLogCampoEmpleados->SetDataSet(CdsEmpleados);

    // A nationality typed into the record must be one of the countries; the host installs the validation.
    KPFieldNacionalidad = new TKPField(this);
    KPFieldNacionalidad->setObjectName(QStringLiteral("KPFieldNacionalidad"));
    KPFieldNacionalidad->SetSQL({QStringLiteral("SELECT COD_PAIS, NOM_PAIS FROM GN_PAISE")});
    KPFieldNacionalidad->SetVariables({QStringLiteral("NOM_PAIS")});
    KPFieldNacionalidad->SetDestino({QStringLiteral("NAC_IONA")});
    KPFieldNacionalidad->SetTitulos({QStringLiteral("Código"), QStringLiteral("País")});
    KPFieldNacionalidad->Titulo = QStringLiteral(" Lista de Países ");
    KPFieldNacionalidad->SetDataSet(CdsEmpleados);
    KPFieldNacionalidad->DataBaseName = QStringLiteral("Tavrin");
    KPFieldNacionalidad->Validate = true;
    KPFieldNacionalidad->AbortOnError = true;
    KPFieldNacionalidad->setVisible(false);
    // Each validation splices its condition into the statement; it starts again from the list's own.
    KPFieldNacionalidad->AssignSQL = [](TKPField &lookup) {
        lookup.SetSQL({QStringLiteral("SELECT COD_PAIS, NOM_PAIS FROM GN_PAISE")});
    };

    // The record view: one labelled control per field, in reading order.
    auto *form = new QFormLayout(RecordView());
    form->setContentsMargins(16, 12, 16, 12);
    form->setLabelAlignment(Qt::AlignRight);
    const auto edit = [&](const char *field, int width) {
        auto *control = new SDBEdit(RecordView());
        control->setObjectName(QString::fromLatin1(field));
        control->SetDataSource(dtsFrm);
        control->SetDataField(QString::fromLatin1(field));
        control->setMaximumWidth(width);
        form->addRow(CdsEmpleados->FieldByName(QString::fromLatin1(field)).DisplayLabel() + u':', control);
    };
    const auto codes = [&](const char *field, const QStringList &items, const QStringList &values) {
        auto *control = new TDBCmbCodigoBox(RecordView());
        control->setObjectName(QString::fromLatin1(field));
        control->SetItems(items);
        control->SetCodigos(values);
        control->SetDataSource(dtsFrm);
        control->SetDataField(QString::fromLatin1(field));
        control->setMaximumWidth(200);
        form->addRow(CdsEmpleados->FieldByName(QString::fromLatin1(field)).DisplayLabel() + u':', control);
    };
    {
        auto *code = new SDBEdit(RecordView());
        code->setObjectName(QStringLiteral("COD_EMPL"));
        code->SetDataSource(dtsFrm);
        code->SetDataField(QStringLiteral("COD_EMPL"));
        code->setMaximumWidth(120);
        KEmplindi1 = new TKEmplindi(RecordView());
        KEmplindi1->CurrentCompany = [] { return Ugnnorma::Session.applicationTag; };
        KEmplindi1->SetDataSet(CdsEmpleados);
        KEmplindi1->Inicializar();
        KEmplindi1->setToolTip(QStringLiteral("Estado del empleado: pulse para ver la leyenda"));
        auto *row = new QHBoxLayout;
        row->addWidget(code);
        row->addWidget(KEmplindi1);
        row->addStretch();
        form->addRow(CdsEmpleados->FieldByName(QStringLiteral("COD_EMPL")).DisplayLabel() + u':', row);
    }
    edit("NOM_EMPL", 320);
    edit("APE_EMPL", 320);
    edit("TIP_DOCU", 60);
    edit("COD_INTE", 200);
    codes("SEX_EMPL", {QStringLiteral("Femenino"), QStringLiteral("Masculino")}, {QStringLiteral("F"), QStringLiteral("M")});
    edit("NAC_IONA", 320);
    DtpFechaNacimiento = new SDBDateTimePicker(RecordView());
    DtpFechaNacimiento->setObjectName(QStringLiteral("FEC_NACI"));
    DtpFechaNacimiento->SetDataSource(dtsFrm);
    DtpFechaNacimiento->SetDataField(QStringLiteral("FEC_NACI"));
    DtpFechaNacimiento->setMaximumWidth(140);
    form->addRow(CdsEmpleados->FieldByName(QStringLiteral("FEC_NACI")).DisplayLabel() + u':', DtpFechaNacimiento);
    codes("EST_CIVI",
          {QStringLiteral("Soltero"), QStringLiteral("Casado"), QStringLiteral("Unión libre"), QStringLiteral("Viudo"),
           QStringLiteral("Divorciado")},
          {QStringLiteral("S"), QStringLiteral("C"), QStringLiteral("U"), QStringLiteral("V"), QStringLiteral("D")});
    edit("BOX_MAIL", 400);
}

} // namespace tavrin
