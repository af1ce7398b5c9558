// The master form's record tools: group delete and update, copy, cut and paste of a record, the text and XML
// exports, the spreadsheet export and the column sum.

#include "ancestors/master/FrmFormaMaestro.h"
#include "ancestors/master/MasterStatements.h"
#include "ancestors/session/FormPieces.h"
#include "ancestors/session/MenuHandOver.h"

#include "companions/harrowin/Harrowin.h"
#include "documents/office/Brenlak.h"
#include "framework/controls/SDBControls.h"
#include "framework/controls/SDBEdit.h"
#include "platform/core/Errors.h"
#include "platform/core/Files.h"
#include "platform/core/Format.h"
#include "platform/core/KeepAlive.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/core/WideString.h"
#include "platform/data/Field.h"
#include "platform/data/QuietWalk.h"
#include "platform/data/SqlSelection.h"
#include "platform/desktop/Programs.h"
#include "platform/desktop/TaskWindow.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace tavrin {

namespace {

const QString NoDeleteRight = QStringLiteral("Usuario No Tiene Permiso De Borrado");
const QString NoUpdateRight = QStringLiteral("Usuario No Tiene Permiso De Actualización en Grupo");

void Warn(QWidget *owner, const QString &text)
{
    ShowMessageBox(text, MessageKind::Warning, unsigned(MessageButton::Ok), {}, owner);
}

bool Confirmed(QWidget *owner, const QString &question)
{
    return ShowMessageBox(question, MessageKind::Confirmation, MessageButton::Ok | MessageButton::No, {}, owner)
           == MessageButton::Ok;
}

} // namespace

void TfrmFormaMaestro::WireRecordTools()
{
    const auto on = [this](auto *sender, auto signal, void (TfrmFormaMaestro::*step)()) {
        connect(sender, signal, this, [this, step] { Guarded([this, step] { (this->*step)(); }); });
    };
    on(SpeedButton2, &QToolButton::clicked, &TfrmFormaMaestro::SpeedButton2Click);
    on(SpeedButton4, &QToolButton::clicked, &TfrmFormaMaestro::SpeedButton4Click);
    on(CopiarRegistro1, &QAction::triggered,
       options_.menuCopiesRecord ? &TfrmFormaMaestro::SpeedButton2Click : &TfrmFormaMaestro::spCopiarClick);
    if (options_.companySelector) {
        on(PegarRegistro1, &QAction::triggered, &TfrmFormaMaestro::SpeedButton4Click);
        on(CortarRegistro1, &QAction::triggered, &TfrmFormaMaestro::SpbCortarClick);
    }
    on(BorradoLogRegistro1, &QAction::triggered, &TfrmFormaMaestro::LogRegistro1Click);
    on(BorradoLogGeneral1, &QAction::triggered, &TfrmFormaMaestro::LogGeneral1Click);
    on(ActualizacionLogRegistro1, &QAction::triggered, &TfrmFormaMaestro::LogRegistro2Click);
    on(ActualizacionLogGeneral1, &QAction::triggered, &TfrmFormaMaestro::LogGeneral2Click);
    on(ExportarTexto1, &QAction::triggered, &TfrmFormaMaestro::Texto1Click);
    on(ExportarXml1, &QAction::triggered, &TfrmFormaMaestro::MnuIExportXMLClick);
    on(ExportarExcel1, &QAction::triggered, &TfrmFormaMaestro::SpBExcelClick);
    on(SpExportaExcel, &QToolButton::clicked, &TfrmFormaMaestro::SpBExcelClick);
    on(Sumatoria1, &QAction::triggered, &TfrmFormaMaestro::SumatoriaColumna);
    on(Calculadora1, &QAction::triggered, &TfrmFormaMaestro::Calculadora);
    if (!options_.companySelector) {
        // The spreadsheet export is the toolbar button's; the task window is one key away.
        ExportarExcel1->setVisible(false);
        AdministradorTareas1 = MnuHerramientas->addAction(QStringLiteral("Administrador de Tareas"));
        AdministradorTareas1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Q));
        on(AdministradorTareas1, &QAction::triggered, &TfrmFormaMaestro::MostrarAdmonTareas);
    }
}

void TfrmFormaMaestro::UpdateRecordTools()
{
    const bool browse = !accessApplied_ || access_.browse;
    const bool insert = !accessApplied_ || access_.insert;
    SpeedButton2->setEnabled(browse);
    CopiarRegistro1->setEnabled(browse);
    SpeedButton4->setEnabled(insert);
    PegarRegistro1->setEnabled(insert && options_.companySelector);
    for (QToolButton *button : {TBtnFiltro, SpFiltroFecha, SpExportaExcel})
        button->setEnabled(browse);
    for (QAction *action : {ExportarTexto1, ExportarXml1, ExportarExcel1, Sumatoria1})
        action->setEnabled(browse);
}

SClientDataSet &TfrmFormaMaestro::MainClientDataSet() const
{
    auto *main = qobject_cast<SClientDataSet *>(dtsFrm->DataSet());
    if (!main)
        throw ConversionError(QStringLiteral("La pantalla no tiene una consulta del servidor como datos principales."));
    return *main;
}

QVariantList TfrmFormaMaestro::SelectionValues(const QString &statement,
                                               const std::function<std::optional<QVariant>(const QString &)> &own) const
{
    const SClientDataSet &main = MainClientDataSet();
    QVariantList values;
    for (const QString &name : ParameterNamesInOrder(statement)) {
        if (own) {
            if (const std::optional<QVariant> value = own(name)) {
                values.append(*value);
                continue;
            }
        }
        const TParam *param = main.Params().FindParam(name);
        if (!param)
            throw Error(QStringLiteral("La selección no tiene el valor del parámetro %1.").arg(name));
        values.append(param->Value());
    }
    return values;
}

void TfrmFormaMaestro::RunStatement(const QString &statement, const QVariantList &values, const QString &refusal)
{
    QVariantList arguments{QVariantList{statement, values}, QVariant(), QString()};
    const int result = ToInteger(DCOMCnction->AppServer().Invoke(QStringLiteral("EjecutarSQL"), arguments));
    if (result != 1)
        throw DatabaseError(refusal + ToText(arguments.value(2)));
}

void TfrmFormaMaestro::GenerarLog(const QString &statement, QChar letter)
{
    // The change log is the record of the group change; the change itself stands whether its row is written or not.
    const QString table = LoggedTable(statement, letter);
    if (table.isEmpty())
        return;
    try {
        CdsTemporal->Close();
        CdsTemporal->SetCommandText(QStringLiteral("SELECT * FROM GN_LOGBO WHERE 1 = 0"));
        CdsTemporal->Open();
        CdsTemporal->Append();
        CdsTemporal->FieldAt(0).SetAsString(QString(letter));
        CdsTemporal->FieldAt(1).SetAsString(Session().gStCodiUsua);
        CdsTemporal->FieldAt(2).SetAsDateTime(
            ToDateTime(DCOMCnction->AppServer().Call(QStringLiteral("BuscarFechaServidor"))));
        CdsTemporal->FieldAt(3).SetAsStringCut(table);
        CdsTemporal->FieldAt(4).SetAsStringCut(statement);
        CdsTemporal->Post();
        CdsTemporal->ApplyUpdates(-1);
    } catch (const std::exception &) {
    }
    CdsTemporal->Close();
}

void TfrmFormaMaestro::LogRegistro1Click()
{
    if (!Allowed(Session().gpStPerBor) || (accessApplied_ && !access_.groupDeleteByRecord)) {
        Warn(this, NoDeleteRight);
        return;
    }
    if (!Confirmed(this, QStringLiteral("Realmente Desea Borrar Toda La Selección ?")))
        return;
    TDataSet &main = *dtsFrm->DataSet();
    // The question was about the whole selection, so the walk starts at its first record.
    main.First();
    KeepAlive alive;
    while (!main.Eof() && !main.IsEmpty()) {
        alive.Tick();
        const int before = main.RecordCount();
        try {
            main.Delete();
        } catch (const Abort &) {
            return;
        }
        // A record that stays, refused by the server, would be offered again and again.
        if (main.RecordCount() >= before)
            return;
    }
}

void TfrmFormaMaestro::LogGeneral1Click()
{
    if (!Allowed(Session().gpStPerBor) || (accessApplied_ && !access_.groupDeleteGeneral)) {
        Warn(this, NoDeleteRight);
        return;
    }
    SClientDataSet &main = MainClientDataSet();
    const QString statement = DeleteStatement(main.CommandText());
    const QVariantList values = SelectionValues(statement);
    if (!Confirmed(this, QStringLiteral("Realmente Desea Borrar Toda La Selección ?")))
        return;
    RunStatement(statement, values, QStringLiteral("Error al borrar los Registros seleccionados: \r"));
    GenerarLog(statement, u'D');
    main.Close();
}

int TfrmFormaMaestro::ActualizarRegistros(const QString &cambios)
{
    TDataSet &main = *dtsFrm->DataSet();
    const std::vector<HarrowinCambio> items = SepararCambios(cambios, *lista_);
    QCoreApplication::processEvents();
    int posted = 0;
    {
        const QuietControls quiet(main);
        KeepAlive alive;
        for (main.First(); !main.Eof(); main.Next()) {
            alive.Tick();
            main.Edit();
            for (const HarrowinCambio &item : items)
                main.FieldByName(item.campo).SetAsString(item.valor);
            main.Post();
            ++posted;
        }
    }
    main.Close();
    return posted;
}

void TfrmFormaMaestro::LogRegistro2Click()
{
    SClientDataSet &main = MainClientDataSet();
    const SqlSelection selection = SqlSelection::Of(main.CommandText());
    if (!Allowed(Session().gpStPerMod) || (accessApplied_ && !access_.groupUpdateByRecord)
        || (selection.valid && selection.from.contains(u','))) {
        Warn(this, NoUpdateRight);
        return;
    }
    WideText cambios;
    if (!FboGn_EstructurarCambios(this, lista_.get(), cambios.Out(), 0))
        return;
    if (!Confirmed(this, QStringLiteral("Realmente Desea Actualizar Toda La Selección ? ")))
        return;
    (void)ActualizarRegistros(cambios.Text());
}

void TfrmFormaMaestro::LogGeneral2Click()
{
    if (!Allowed(Session().gpStPerMod) || (accessApplied_ && !access_.groupUpdateGeneral)) {
        Warn(this, NoUpdateRight);
        return;
    }
    SClientDataSet &main = MainClientDataSet();
    WideText statementText;
    const WideText user(Session().gStCodiUsua);
    if (!FboGn_EstructurarUpdate(this, lista_.get(), 0, &main, statementText.Out(), user.Get(), 0))
        return;
    if (!Confirmed(this, QStringLiteral("Realmente Desea Actualizar Toda La Selección ? ")))
        return;
    const QString statement = Trim(statementText.Text());
    QString serverMessage;
    try {
        const QVariant now = DCOMCnction->AppServer().Call(QStringLiteral("BuscarFechaServidor"));
        const QVariantList values = SelectionValues(statement, [&](const QString &name) -> std::optional<QVariant> {
            if (SameText(name, u"P_FECHA_SERVIDOR"))
                return now;
            return lista_->Valor(name);
        });
        QVariantList arguments{QVariantList{statement, values}, QVariant(), QString()};
        const int result = ToInteger(DCOMCnction->AppServer().Invoke(QStringLiteral("EjecutarSQL"), arguments));
        serverMessage = ToText(arguments.value(2));
        if (result != 1)
            throw DatabaseError(QStringLiteral("Error al borrar los Registros seleccionados: \r") + serverMessage);
        GenerarLog(statement, u'E');
    } catch (const Error &error) {
        throw DatabaseError(QStringLiteral("No fue posible actualizar la selección: \r") + serverMessage + u'\r'
                            + error.Message());
    }
    main.Close();
}

void TfrmFormaMaestro::SpeedButton2Click()
{
    const TDataSet &main = *dtsFrm->DataSet();
    arrCopia_.clear();
    for (int index = 0; index < main.FieldCount(); ++index)
        arrCopia_.append(main.FieldAt(index).Value());
}

void TfrmFormaMaestro::spCopiarClick()
{
    QWidget *focused = QApplication::focusWidget();
    if (auto *edit = qobject_cast<QLineEdit *>(focused)) {
        if (edit->hasSelectedText())
            QApplication::clipboard()->setText(edit->selectedText());
    } else if (auto *image = qobject_cast<SDBImage *>(focused)) {
        QApplication::clipboard()->setPixmap(image->pixmap(Qt::ReturnByValue));
    }
}

void TfrmFormaMaestro::SpeedButton4Click()
{
    if (!Allowed(Session().gpStPerIns))
        return;
    TDataSet &main = *dtsFrm->DataSet();
    if (!options_.companySelector) {
        // This edition fills the record that the user opened, and stops at the first field that refuses its value.
        if (main.State() != DataSetState::Edit && main.State() != DataSetState::Insert)
            throw Error(QStringLiteral("El conjunto de datos no está en modo de edición o inserción."));
    } else {
        if (main.State() == DataSetState::Edit || main.State() == DataSetState::Insert)
            main.Cancel();
        main.Insert();
    }
    const QVariant now = DCOMCnction->AppServer().Call(QStringLiteral("BuscarFechaServidor"));
    for (int index = 0; index < main.FieldCount(); ++index) {
        TField &field = main.FieldAt(index);
        const QString name = field.FieldName().toUpper();
        try {
            if (name == u"ACT_USUA")
                field.SetAsString(Session().gStCodiUsua);
            else if (name == u"ACT_HORA")
                field.SetAsDateTime(ToDateTime(now));
            else if (name == u"ACT_ESTA")
                field.SetAsString(QStringLiteral("A"));
            else
                field.SetValue(index < arrCopia_.size() ? arrCopia_[index] : NullValue());
        } catch (const Error &) {
            if (!options_.companySelector)
                throw;
        }
    }
}

void TfrmFormaMaestro::SpbCortarClick()
{
    if (!Allowed(Session().gpStPerMod))
        return;
    TDataSet &main = *dtsFrm->DataSet();
    main.Edit();
    SpeedButton2Click();
    for (int index = 0; index < main.FieldCount(); ++index)
        main.FieldAt(index).SetValue(NullValue());
    QWidget *focused = QApplication::focusWidget();
    if (auto *edit = qobject_cast<QLineEdit *>(focused))
        edit->cut();
    else if (auto *image = qobject_cast<SDBImage *>(focused))
        QApplication::clipboard()->setPixmap(image->pixmap(Qt::ReturnByValue));
}

void TfrmFormaMaestro::ExportarCDS(int kind, const QString &file)
{
    const WaitCursor wait;
    if (kind == 2) {
        MainClientDataSet().SaveToFile(file);
        return;
    }
    const bool auditor = Session().gBoUsuaAudi;
    const bool upper = DBQbe1->SQLUpperCase();
    ExportText(
        *dtsFrm->DataSet(), file, [&](const TField &field) { return ExportsField(field, auditor, upper); },
        ExportBytes::Utf8);
}

void TfrmFormaMaestro::Texto1Click()
{
    TFileDialog dialog(this, QStringLiteral("Tavrin - Exportar "), QFileDialog::AcceptSave,
                       QStringLiteral("Texto (*.txt)|*.txt"), QStringLiteral("txt"));
    const QString file = dialog.Run();
    if (!file.isEmpty())
        ExportarCDS(1, file);
}

void TfrmFormaMaestro::MnuIExportXMLClick()
{
    TFileDialog dialog(this, QStringLiteral("Tavrin - Exportar "), QFileDialog::AcceptSave,
                       QStringLiteral("Archivos XML (*.xml)|*.xml"), QStringLiteral("xml"));
    const QString file = dialog.Run();
    if (!file.isEmpty())
        ExportarCDS(2, file);
}

void TfrmFormaMaestro::SpBExcelClick()
{
    const WideText type(Session().gStTipoUsuario);
    bool exported = false;
    PStGn_CamposExp(this, dtsFrm->DataSet(), nullptr, &exported, type.Get());
}

QString TfrmFormaMaestro::SumarCampo(const TField &field)
{
    if (!IsIntegerType(field.DataType()) && !IsFloatType(field.DataType()))
        throw Error(QStringLiteral("Funcionalidad No Aplica Para Este Tipo de Dato!!!"));
    if (field.Kind() != FieldKind::Data)
        return {};
    const SClientDataSet &main = MainClientDataSet();
    const QString statement = SumStatement(main.CommandText(), field.FieldName());
    TParams values;
    const QVariantList ordered = SelectionValues(statement);
    const QStringList names = ParameterNamesInOrder(statement);
    for (int index = 0; index < names.size(); ++index)
        values.Add(names[index], ordered[index]);
    CdsTemporal->OpenWith(statement, values);
    const QVariant sum = CdsTemporal->FieldAt(0).Value();
    CdsTemporal->Close();
    if (!HasValue(sum))
        return {};
    const QString message = field.DisplayLabel() + QStringLiteral(" : ") + FormatFloat(u"#,###.##", ToFloat(sum));
    ShowMessageBox(message, MessageKind::Information, unsigned(MessageButton::Ok), {}, this);
    return message;
}

void TfrmFormaMaestro::SumatoriaColumna()
{
    TDataSet *main = dtsFrm->DataSet();
    if (!main || !main->Active() || main->IsEmpty())
        return;
    const TField *field = nullptr;
    QWidget *focused = QApplication::focusWidget();
    if (auto *edit = qobject_cast<SDBEdit *>(focused))
        field = main->FindField(edit->DataField());
    else if (focused == DBGFrm || DBGFrm->isAncestorOf(focused))
        field = DBGFrm->SelectedField();
    if (!field)
        return;
    (void)SumarCampo(*field);
}

void TfrmFormaMaestro::CambiarAltura(int alto)
{
    setMaximumHeight(alto - 18);
}

void TfrmFormaMaestro::CambiarTamano(int alto, int ancho)
{
    setMaximumHeight(alto - 18);
    setMaximumWidth(ancho - 2);
}

void TfrmFormaMaestro::MostrarAdmonTareas()
{
    BringMenuForward(Session().gHandleTareas);
}

void TfrmFormaMaestro::Calculadora()
{
    (void)StartProgram(QStringLiteral("Calc.exe"), {});
}

} // namespace tavrin
