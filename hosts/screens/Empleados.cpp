#include "hosts/screens/Empleados.h"

#include "components/design/ComponentPalette.h"
#include "framework/controls/SDBEdit.h"
#include "platform/data/Field.h"
#include "platform/design/FormReader.h"

#include <QBoxLayout>
#include <QFormLayout>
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
    const struct {
        const char *name;
        const char *label;
        FieldType type;
    } fields[] = {
        {"COD_EMPL", "Código", FieldType::Integer},
        {"NOM_EMPL", "Nombres", FieldType::String},
        {"APE_EMPL", "Apellidos", FieldType::String},
        {"TIP_DOCU", "Tipo de documento", FieldType::String},
        {"COD_INTE", "Código interno", FieldType::String},
        {"SEX_EMPL", "Sexo", FieldType::String},
        {"NAC_IONA", "Nacionalidad", FieldType::String},
        {"FEC_NACI", "Fecha de nacimiento", FieldType::Date},
        {"EST_CIVI", "Estado civil", FieldType::String},
        {"BOX_MAIL", "Correo electrónico", FieldType::String},
        {"ACT_USUA", "Usuario", FieldType::String},
        {"ACT_HORA", "Fecha/Hora", FieldType::DateTime},
        {"ACT_ESTA", "Estado", FieldType::String},
        {"PAI_RESI", "País de residencia", FieldType::SmallInt},
        {"DPT_RESI", "Departamento de residencia", FieldType::Integer},
        {"MPI_RESI", "Municipio de residencia", FieldType::Integer},
    };
    for (const auto &[name, label, type] : fields)
        CdsEmpleados->AddField(QString::fromLatin1(name), type).SetDisplayLabel(QString::fromUtf8(label));
    CdsEmpleados->AddField(QStringLiteral("COD_EMPR")).SetVisible(false);
    CdsEmpleados->FieldByName(QStringLiteral("FEC_NACI")).SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    CdsEmpleados->OnNewRecord = [](TDataSet &dataSet) {
        dataSet.FieldByName(QStringLiteral("COD_EMPR")).SetAsSmallInt(Ugnnorma::Session.applicationTag);
    };
    CdsEmpleados->BeforePost = [](TDataSet &dataSet) {
        dataSet.FieldByName(QStringLiteral("ACT_USUA")).SetAsString(Ugnnorma::Session.gStCodiUsua);
        dataSet.FieldByName(QStringLiteral("ACT_ESTA"))
            .SetAsString(dataSet.State() == DataSetState::Insert ? QStringLiteral("A") : QStringLiteral("M"));
    };
    dtsFrm->SetDataSet(CdsEmpleados);
    DBQbe1->SetDataset(CdsEmpleados);
    AddBeforePost(*CdsEmpleados);

    std::vector<GridColumn> columns;
    for (const char *name :
         {"COD_EMPL", "NOM_EMPL", "APE_EMPL", "TIP_DOCU", "COD_INTE", "SEX_EMPL", "FEC_NACI", "EST_CIVI", "BOX_MAIL"})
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

    // The record view is drawn in the form designer; its controls show the screen's data source.
    QWidget *view = FormReader(FormPalette()).ReadInto(QStringLiteral(":/forms/Empleados.ui"), *RecordView());
    auto *form = qobject_cast<QFormLayout *>(view->layout());
    LinkUnset(*RecordView(), "DataSource", dtsFrm);
    KEmplindi1 = RecordView()->findChild<TKEmplindi *>(QStringLiteral("KEmplindi1"));
    KEmplindi1->CurrentCompany = [] { return Ugnnorma::Session.applicationTag; };
    KEmplindi1->SetDataSet(CdsEmpleados);
    KEmplindi1->Inicializar();
    DtpFechaNacimiento = RecordView()->findChild<SDBDateTimePicker *>(QStringLiteral("FEC_NACI"));
    {
        // The place of residence is chosen in the division dialog; the three codes show what was chosen.
        auto *row = new QHBoxLayout;
        for (const char *field : {"PAI_RESI", "DPT_RESI", "MPI_RESI"}) {
            auto *control = new SDBEdit(view);
            control->setObjectName(QString::fromLatin1(field));
            control->SetDataSource(dtsFrm);
            control->SetDataField(QString::fromLatin1(field));
            control->setReadOnly(true);
            control->SetReadOnlyData(true);
            control->setFocusPolicy(Qt::NoFocus);
            control->setMaximumWidth(70);
            control->setToolTip(CdsEmpleados->FieldByName(QString::fromLatin1(field)).DisplayLabel());
            row->addWidget(control);
        }
        KsDivPolResidencia = new TKsDivPol(view);
        KsDivPolResidencia->setObjectName(QStringLiteral("KsDivPolResidencia"));
        KsDivPolResidencia->setToolTip(QStringLiteral("Elegir el lugar de residencia"));
        KsDivPolResidencia->SetCampos(
            {QStringLiteral("PAI_RESI"), QStringLiteral("DPT_RESI"), QStringLiteral("MPI_RESI")});
        KsDivPolResidencia->SetDataSource(dtsFrm);
        row->addWidget(KsDivPolResidencia);
        row->addStretch();
        // The button makes this row taller than the boxes of the others, and a form sets a short label at the top
        // of a tall row; as tall as its row, the label stands level with the boxes.
        auto *label = new QLabel(QStringLiteral("Lugar de residencia:"), view);
        form->addRow(label, row);
        label->setMinimumHeight(row->sizeHint().height());
        // The button edits the record itself, so it is offered only where the user may change the employee in view
        // or is already entering one.
        const auto offer = [this] {
            const bool editing = CdsEmpleados->Editing();
            const bool mayEdit = CdsEmpleados->Active() && !CdsEmpleados->IsEmpty() && CdsEmpleados->CanModify()
                                 && KNvgdrFrm->ButtonVisible(TDBNavigator::Button::Edit);
            KsDivPolResidencia->setEnabled(editing || mayEdit);
        };
        offer();
        offerOnState_ = dtsFrm->OnStateChange.Hook(offer);
        offerOnData_ = dtsFrm->OnDataChange.Hook([offer](TField *) { offer(); });
    }
}

} // namespace tavrin
