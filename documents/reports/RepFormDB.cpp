/*
 * Keeps one report definition, its live datasets and the designer in step while the report is
 * loaded, edited, saved, previewed and printed. The designer works on report_ through a pointer,
 * so loading and starting anew detach it before the report is replaced and attach it again
 * afterwards. MakeLiveDataSets matches the datasets to the definitions and then binds details to
 * their masters; RefreshFields has to follow, or the designer is offered an old field list.
 * Preview and printing share prepared_, which PrepareReportPrint fills and DoneReportPrint
 * empties. The designer's change flag decides whether loading, starting anew or closing asks
 * first.
 */
#include "documents/reports/RepFormDB.h"

#include "documents/reports/OptionsForm.h"
#include "framework/controls/SClientDataSet.h"
#include "platform/core/Errors.h"
#include "platform/data/DataSource.h"
#include "platform/desktop/Programs.h"
#include "platform/report/DesignerDialogs.h"
#include "platform/report/FileChoice.h"
#include "platform/report/ReportFiles.h"
#include "platform/report/ReportPreview.h"
#include "platform/widgets/MessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

QString ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

/// The help file of the application, which the class library keeps as a property of the application.
const char HelpFileProperty[] = "HelpFile";

// Created at the first call and then shared by the whole process, so what PrinterSetupMIClick
// chooses still holds when Print runs later.
QPrinter &SharedPrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

} // namespace

TRepFormDB::TRepFormDB(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RepFormDB"));
    setWindowTitle(QStringLiteral("Reporte"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowState(Qt::WindowMaximized);
    resize(1024, 700);
    // Build creates the widgets, so the lines below that use the labels, the designer and the
    // ruler must follow it.
    Build();
    TypeLabel->clear();
    XPosLabel->clear();
    YPosLabel->clear();
    NameLabel->clear();
    openFolder = saveFolder = ProgramFolder();
    TeechartSpeedButton->setVisible(false);
    RulerPanel1->Attach(QRepDesigner1);
    // The sample that stands in the window until a report is generated or loaded.
    report_.title = QStringLiteral("Ejemplo del Diseñador de Reportes");
    ReportBand sample;
    sample.type = BandType::Title;
    sample.name = QStringLiteral("Titulo");
    sample.height = 60;
    ReportElement label;
    label.kind = ElementKind::Label;
    label.text = QStringLiteral("Ejemplo del Diseñador de Reportes");
    label.font.size = 14;
    label.font.bold = true;
    label.rect = QRectF(8, 12, 400, 24);
    sample.elements.push_back(label);
    report_.bands.push_back(sample);
    QRepDesigner1->SetReport(&report_);
    // Filling in the sample is no user edit; with the flag down, closing or loading right away
    // asks nothing.
    QRepDesigner1->SetChanged(false);
}

// The designer is a child widget and is deleted in the base destructor, after report_ is gone, so
// it has to let go of the report here. The datasets drop their master sources because sources_ is
// declared after dataSets_ and is therefore destroyed first.
TRepFormDB::~TRepFormDB()
{
    QRepDesigner1->SetReport(nullptr);
    for (auto &dataSet : dataSets_)
        dataSet->SetMasterSource(nullptr);
}

void TRepFormDB::SetDesignState(DesignState state)
{
    QRepDesigner1->SetState(state);
}

// The server is remembered as well as handed on, because AddDataSet and MakeLiveDataSets give it
// to datasets created later.
void TRepFormDB::SetServer(TRemoteServer *server)
{
    server_ = server;
    for (auto &dataSet : dataSets_)
        dataSet->SetRemoteServer(server);
}

bool TRepFormDB::UniqueComponentName(const QString &name) const
{
    return !FindDataSet(name) && !report_.NameInUse(name) && name.compare(objectName(), Qt::CaseInsensitive) != 0;
}

// Removing first turns a second call with the same name into a replacement. The returned reference
// survives growth of dataSets_, since the vector moves just the owning pointers, but it ends when
// the dataset is removed.
SClientDataSet &TRepFormDB::AddDataSet(const QString &name, const QString &provider, const QString &commandText)
{
    RemoveDataSet(name);
    auto dataSet = std::make_unique<SClientDataSet>(nullptr, DataSetEdition::ReportsLibrary());
    dataSet->setObjectName(name);
    dataSet->SetRemoteServer(server_);
    dataSet->SetProviderName(provider);
    dataSet->SetCommandText(commandText);
    if (!report_.FindDataSet(name))
        report_.dataSets.push_back({name, provider, commandText, {}, {}, {}, {}});
    dataSets_.push_back(std::move(dataSet));
    return *dataSets_.back();
}

SClientDataSet *TRepFormDB::FindDataSet(const QString &name) const
{
    for (const auto &dataSet : dataSets_)
        if (dataSet->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return dataSet.get();
    return nullptr;
}

void TRepFormDB::RemoveDataSet(const QString &name)
{
    for (auto it = dataSets_.begin(); it != dataSets_.end(); ++it)
        if ((*it)->objectName().compare(name, Qt::CaseInsensitive) == 0) {
            // Details that follow this dataset are cut loose before it is erased, or their master
            // source would lead to a destroyed object.
            for (auto &other : dataSets_)
                if (other->MasterSource() && other->MasterSource()->DataSet() == it->get())
                    other->SetMasterSource(nullptr);
            dataSets_.erase(it);
            break;
        }
    auto &defs = report_.dataSets;
    defs.erase(std::remove_if(defs.begin(), defs.end(),
                              [&](const DataSetDef &def) { return def.name.compare(name, Qt::CaseInsensitive) == 0; }),
               defs.end());
}

// Brings dataSets_ in line with report_.dataSets after a load or an edit. The name is the link
// between the two, so a definition that comes back under another name loses its dataset and gets a
// new one.
void TRepFormDB::MakeLiveDataSets()
{
    // Datasets whose definition went away go; new definitions get a dataset; the others keep theirs.
    for (auto it = dataSets_.begin(); it != dataSets_.end();) {
        if (!report_.FindDataSet((*it)->objectName())) {
            for (auto &other : dataSets_)
                if (other->MasterSource() && other->MasterSource()->DataSet() == it->get())
                    other->SetMasterSource(nullptr);
            // erase answers the next position, which is why the loop header has no increment; with
            // one, the element after an erased dataset would be skipped.
            it = dataSets_.erase(it);
        } else {
            ++it;
        }
    }
    for (const DataSetDef &def : report_.dataSets) {
        SClientDataSet *live = FindDataSet(def.name);
        if (!live) {
            auto dataSet = std::make_unique<SClientDataSet>(nullptr, DataSetEdition::ReportsLibrary());
            dataSet->setObjectName(def.name);
            dataSet->SetRemoteServer(server_);
            dataSets_.push_back(std::move(dataSet));
            live = dataSets_.back().get();
        }
        // Provider and command are set only where they differ, so an unchanged dataset is spared
        // the setters.
        if (live->ProviderName() != def.provider)
            live->SetProviderName(def.provider);
        if (live->CommandText() != def.commandText)
            live->SetCommandText(def.commandText);
        for (const auto &[param, type] : def.params)
            if (TParam *found = live->Params().FindParam(param))
                found->SetDataType(type);
    }
    // Comes last because a detail may name a master that is defined further down the list and had
    // no dataset until the loop ended.
    RebindMasters();
}

void TRepFormDB::RebindMasters()
{
    sources_.clear();
    for (const DataSetDef &def : report_.dataSets) {
        SClientDataSet *live = FindDataSet(def.name);
        SClientDataSet *master = def.masterSource.isEmpty() ? nullptr : FindDataSet(def.masterSource);
        if (!live)
            continue;
        // An empty or unknown master name, or a dataset that names itself, leaves the dataset
        // without a master.
        if (!master || master == live) {
            live->SetMasterSource(nullptr);
            continue;
        }
        auto source = std::make_unique<TDataSource>();
        source->SetDataSet(master);
        live->SetMasterFields(def.masterFields);
        // A detail without index fields of its own is indexed by its master fields: masterFields
        // "ID" with empty indexFields gives the index "ID".
        live->SetIndexFieldNames(def.indexFields.isEmpty() ? def.masterFields : def.indexFields);
        live->SetMasterSource(source.get());
        sources_.push_back(std::move(source));
    }
}

// The context receives raw pointers to datasets that dataSets_ owns, so it has to be used up
// before one of them is removed.
ReportContext TRepFormDB::Context() const
{
    ReportContext context;
    for (const auto &dataSet : dataSets_)
        context.AddDataSet(dataSet->objectName(), dataSet.get());
    context.variables = variables;
    return context;
}

void TRepFormDB::LoadReport(const QString &path)
{
    // Read into a local first: if reading raises, the designer has not been detached and nothing
    // has been replaced.
    ReportDefinition loaded = LoadReportDefinition(path);
    QRepDesigner1->Detach();
    report_ = std::move(loaded);
    MakeLiveDataSets();
    QRepDesigner1->SetReport(&report_);
    QRepDesigner1->SetChanged(false);
    RefreshFields();
}

void TRepFormDB::SaveReport(const QString &path)
{
    // The live dataset may carry a newer query than its definition, so its text is copied over
    // before the file is written.
    for (DataSetDef &def : report_.dataSets)
        if (SClientDataSet *live = FindDataSet(def.name))
            def.commandText = live->CommandText();
    SaveReportDefinition(report_, path, true);
    QRepDesigner1->SetChanged(false);
}

// When the layout throws, the assignment does not take place and prepared_ keeps what it had.
// After true, the caller shows or prints the pages and then calls DoneReportPrint to release them.
bool TRepFormDB::PrepareReportPrint()
{
    try {
        prepared_ = PrepareReport(report_, Context());
        return true;
    } catch (const std::exception &error) {
        ReportError(error);
        return false;
    }
}

void TRepFormDB::Preview()
{
    PreviewOptions options;
    options.pdfTitle = report_.title;
    ShowPreview(
        prepared_, options, this,
        [this](const PageSetup &setup) {
            // A page setup changed in the preview is stored in the report first, so that the
            // designer and the new layout both use it.
            report_.page = setup;
            QRepDesigner1->Rebuild();
            return PrepareReport(report_, Context());
        },
        report_.page);
}

void TRepFormDB::Print()
{
    PrintPages(SharedPrinter(), prepared_);
}

void TRepFormDB::DoneReportPrint()
{
    prepared_ = PreparedReport{};
}

bool TRepFormDB::ConfirmDiscard()
{
    if (!QRepDesigner1->HasChanged())
        return true;
    return ShowMessageBox(QStringLiteral("Usted no ha grabado el reporte actual! Continuar ?"),
                          MessageKind::Confirmation, MessageButton::Ok | MessageButton::Cancel, windowTitle(), this)
           == MessageButton::Ok;
}

void TRepFormDB::NewMIClick()
{
    if (!ConfirmDiscard())
        return;
    // With no file name, the next save goes through the dialog and cannot overwrite the report
    // that was open before.
    ReportFileName.clear();
    saveFileName.clear();
    report_.title.clear();
    QRepDesigner1->Detach();
    setWindowTitle(QString());
    QRepDesigner1->Clear();
    QRepDesigner1->SetChanged(false);
    if (auto built = RunReportWizard(this, Fields(), report_)) {
        report_ = std::move(*built);
        QRepDesigner1->SetReport(&report_);
        // What the wizard built is in no file yet, so it counts as a change.
        QRepDesigner1->SetChanged(true);
    }
}

void TRepFormDB::RememberFile(const QString &path)
{
    // Opening a file again moves it to the front instead of listing it twice; paths must match
    // exactly, case included. With 20 entries, a new path makes 21 and the oldest drops out.
    OpenFileHistory.removeAll(path);
    OpenFileHistory.insert(0, path);
    while (OpenFileHistory.size() > 20)
        OpenFileHistory.removeLast();
}

void TRepFormDB::LoadSpeedButtonClick()
{
    if (!ConfirmDiscard())
        return;
    FileChoice choice{QStringLiteral("Abrir un reporte"), QStringLiteral("Reportdateien (*.QR2)"),
                      QStringLiteral("QR2"), false};
    choice.folder = openFolder;
    choice.fileName = openFileName;
    choice.history = OpenFileHistory;
    const QString path = ChooseFile(this, choice);
    if (path.isEmpty())
        return;
    // Names and history change only after LoadReport returns, so a file that fails to load is
    // neither remembered nor bound to the window.
    LoadReport(path);
    RememberFile(path);
    ReportFileName = path;
    setWindowTitle(path);
    RulerPanel1->Attach(QRepDesigner1);
    openFolder = QFileInfo(path).absolutePath();
    openFileName = QFileInfo(path).fileName();
}

bool TRepFormDB::SaveThroughDialog()
{
    FileChoice choice{QStringLiteral("Grabar reporte"), QStringLiteral("Reports (*.QR2)"), QStringLiteral("QR2"), true};
    choice.folder = saveFolder;
    choice.fileName = saveFileName;
    const QString path = ChooseFile(this, choice);
    if (path.isEmpty())
        return false;
    SaveReport(path);
    ReportFileName = path;
    saveFileName = QFileInfo(path).fileName();
    setWindowTitle(path);
    return true;
}

void TRepFormDB::SaveSpeedButtonClick()
{
    if (!ReportFileName.isEmpty())
        SaveReport(ReportFileName);
    else
        SaveThroughDialog();
}

void TRepFormDB::SaveAsMIClick()
{
    SaveThroughDialog();
}

void TRepFormDB::PreviewSpeedButtonClick()
{
    if (PrepareReportPrint()) {
        Preview();
        DoneReportPrint();
    }
}

void TRepFormDB::PrintSpeedButtonClick()
{
    const Qt::WindowStates before = windowState();
    setWindowState(before | Qt::WindowMinimized);
    // The destructor brings the window back on each way out, also when the layout fails or Print
    // throws.
    struct Restore {
        TRepFormDB &window;
        Qt::WindowStates state;
        ~Restore() { window.setWindowState(state); }
    } restore{*this, before};
    if (PrepareReportPrint()) {
        Print();
        DoneReportPrint();
    }
}

void TRepFormDB::PrinterSetupMIClick()
{
    QPrintDialog dialog(&SharedPrinter(), this);
    dialog.setWindowTitle(QStringLiteral("Configurar impresora"));
    ShowModal(dialog);
    const QString current = SharedPrinter().printerName();
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    // The property takes the printer's position in the installed list; a name that is not there
    // gives -1 and leaves the property alone.
    const int index = int(installed.indexOf(current));
    if (index >= 0)
        setProperty("printerIndex", index);
}

void TRepFormDB::ExitMIClick()
{
    // close() leads to closeEvent, so leaving by the menu asks about unsaved changes too.
    close();
}

void TRepFormDB::Normalgre1Click()
{
    QRepDesigner1->SetZoom(100);
    QRepDesigner1->viewport()->update();
    RulerPanel1->Attach(QRepDesigner1);
}

void TRepFormDB::Vergrern1Click()
{
    // Doubles up to a ceiling of 300: 100 gives 200, and 200 gives 300 rather than 400.
    QRepDesigner1->SetZoom(std::min(300, QRepDesigner1->Zoom() * 2));
    RulerPanel1->Attach(QRepDesigner1);
}

void TRepFormDB::Verkleinern1Click()
{
    // Halves round to the nearest integer, halves to even, and the zoom stops above 10.
    const int half = int(std::nearbyint(QRepDesigner1->Zoom() / 2.0));
    // From 100 the steps are 50, 25 and 12, as 12.5 goes to the even 12; the next half, 6, is
    // refused and the zoom stays at 12.
    if (half > 10)
        QRepDesigner1->SetZoom(half);
    RulerPanel1->Attach(QRepDesigner1);
}

void TRepFormDB::Options2Click()
{
    ShowDesignerOptions(report_, *QRepDesigner1, this);
    RulerPanel1->setVisible(report_.showRuler);
    RulerPanel1->Attach(QRepDesigner1);
}

void TRepFormDB::OptionsSpeedButtonClick()
{
    if (EditReportProperties(this, report_)) {
        QRepDesigner1->SetChanged(true);
        QRepDesigner1->Rebuild();
    }
}

void TRepFormDB::Databases1Click()
{
    if (EditDataSets(this, report_)) {
        MakeLiveDataSets();
        QRepDesigner1->SetChanged(true);
    }
    RefreshFields();
}

void TRepFormDB::Help1Click()
{
    const QString file = qApp->property(HelpFileProperty).toString();
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        ShowMessageBox(QStringLiteral("No se encontró el archivo de ayuda %1.").arg(file), MessageKind::Information,
                       unsigned(MessageButton::Ok), windowTitle(), this);
        return;
    }
    StartProgram(QStringLiteral("xdg-open"), {file});
}

void TRepFormDB::FrameSpeedButtonClick()
{
    const std::vector<ElementRef> selection = QRepDesigner1->Selection();
    if (!selection.empty()) {
        // The dialog works on a copy of the first selected element's frame. Cancelling leaves the
        // elements alone; accepting gives the whole selection this one frame.
        ElementFrame frame =
            report_.bands[size_t(selection.front().band)].elements[size_t(selection.front().element)].frame;
        if (!EditFrame(this, frame))
            return;
        for (const ElementRef &ref : selection)
            report_.bands[size_t(ref.band)].elements[size_t(ref.element)].frame = frame;
    } else {
        ReportBand *band = QRepDesigner1->SelectedBand();
        if (!band) {
            // Without a selected band a detail band stands in. The loop goes on after a match, so
            // of several the last one is taken.
            for (ReportBand &candidate : report_.bands)
                if (candidate.type == BandType::Detail)
                    band = &candidate;
        }
        if (!band || !EditFrame(this, band->frame))
            return;
    }
    QRepDesigner1->SetChanged(true);
    QRepDesigner1->Rebuild();
}

void TRepFormDB::Toolbar1Click()
{
    // The menu click has already flipped the check mark, so the panel just follows it.
    QAction *action = Action(QStringLiteral("Barra de herramientas"));
    ToolbarPanel->setVisible(action->isChecked());
    Arrange();
}

void TRepFormDB::Fonttoolbar1Click()
{
    QAction *action = Action(QStringLiteral("Barra de fuentes"));
    // A call from the bar's context menu has another sender and has not flipped the mark, so it is
    // derived here from the panel's present visibility.
    if (sender() != action)
        action->setChecked(!PropertyPanel->isVisible());
    PropertyPanel->setVisible(action->isChecked());
    Arrange();
}

void TRepFormDB::Elementtoolbar1Click()
{
    QAction *action = Action(QStringLiteral("Barra de elementos"));
    if (sender() != action)
        action->setChecked(!ElementPanel->isVisible());
    ElementPanel->setVisible(action->isChecked());
    Arrange();
}

void TRepFormDB::Statusline1Click()
{
    StatusPanel->setVisible(Action(QStringLiteral("Linea de estado"))->isChecked());
    Arrange();
}

void TRepFormDB::PropMenuTopClick()
{
    propertyOnTop_ = true;
    Arrange();
}

void TRepFormDB::PropMenuBottomClick()
{
    propertyOnTop_ = false;
    Arrange();
}

void TRepFormDB::TopElementPanelMIClick()
{
    if (!elementOnLeft_)
        return;
    elementOnLeft_ = false;
    Arrange();
}

void TRepFormDB::LeftElementPanelMIClick()
{
    if (elementOnLeft_)
        return;
    elementOnLeft_ = true;
    Arrange();
}

std::vector<DesignerField> TRepFormDB::Fields() const
{
    return fieldCache_;
}

// Rebuilds the list that Fields answers. An open dataset offers its visible fields; a closed one
// offers its field definitions, without that test.
void TRepFormDB::RefreshFields()
{
    fieldCache_.clear();
    for (const auto &dataSet : dataSets_) {
        if (dataSet->Active()) {
            for (TField *field : dataSet->Fields())
                if (field->Visible())
                    fieldCache_.push_back({dataSet->objectName(), field->FieldName(), field->DisplayLabel()});
        } else {
            for (const FieldDef &def : dataSet->FieldDefs())
                fieldCache_.push_back({dataSet->objectName(), def.name, def.DisplayName()});
        }
    }
}

void TRepFormDB::showEvent(QShowEvent *event)
{
    AppHelpFile = qApp->property(HelpFileProperty).toString();
    // The window's help file takes over the application's property; the earlier value waits in
    // AppHelpFile for closeEvent.
    qApp->setProperty(HelpFileProperty, QDir(ProgramFolder()).filePath(QStringLiteral("QRDUSER.HLP")));
    RefreshFields();
    QDialog::showEvent(event);
}

void TRepFormDB::keyPressEvent(QKeyEvent *event)
{
    // Escape belongs to the designer (it ends an insertion); the window closes through its menu and button only.
    if (event->key() == Qt::Key_Escape) {
        QRepDesigner1->SetState(DesignState::Normal);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TRepFormDB::closeEvent(QCloseEvent *event)
{
    bool close = true;
    // A return inside the lambda leaves just the lambda, with close still true, so the window goes
    // on closing.
    Guarded([&] {
        if (!QRepDesigner1->HasChanged() || gBoCreandoReporte)
            return;
        const MessageButton answer =
            ShowMessageBox(QStringLiteral("Grabar reporte %1?").arg(ReportFileName), MessageKind::Confirmation,
                           MessageButton::Yes | MessageButton::No | MessageButton::Cancel, windowTitle(), this);
        if (answer == MessageButton::Cancel) {
            close = false;
        } else if (answer == MessageButton::Yes) {
            if (!ReportFileName.isEmpty())
                SaveReport(ReportFileName);
            else if (!SaveThroughDialog())
                close = false;
        }
    });
    // Decided before the help file is put back: after Cancel the window stays open and still needs
    // its own.
    if (!close) {
        event->ignore();
        return;
    }
    if (!AppHelpFile.isEmpty())
        qApp->setProperty(HelpFileProperty, AppHelpFile);
    QDialog::closeEvent(event);
}

} // namespace tavrin
