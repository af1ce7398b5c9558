/*
 * Lets the user pick fields of a screen's dataset and turns them into a report that can be
 * previewed, designed and stored in a catalogue table, and also reopens, deletes and edits stored
 * reports. The KD methods are the entry points: they copy their arguments into the form's fields,
 * give the server to both queries through Prepare and then run a modal window. Generating fills
 * RForm, which preview, design and save then use, so these three buttons stay disabled until a
 * report exists. QrDRepo holds the catalogue rows of one program, while QrTemporal serves the
 * scratch query for the next report number.
 */
#include "documents/reports/FrmCampos.h"

#include "documents/reports/FrmCatalogo.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Library.h"
#include "platform/core/Value.h"
#include "platform/core/WideString.h"
#include "platform/data/DataSource.h"
#include "platform/report/FileChoice.h"
#include "platform/report/ReportPreview.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/WaitCursor.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <new>

namespace tavrin {

// Set at the end of the constructor to the form made last. The destructor clears it only when it
// still points to the form being destroyed.
TFrmCampos *FrmCampos = nullptr;

namespace {

// Both sides are upper-cased, so a program name finds its rows whatever the case it was stored or
// passed in.
const QString CatalogueSql =
    QStringLiteral("SELECT *\r\nFROM GN_DREPO\r\nWHERE UPPER (FOR_DREP) = UPPER (:FORDREP)\r\n");
const QString MaximumSql = QStringLiteral("SELECT MAX(RMT_DREP) AS MAXIMO FROM GN_DREPO WHERE FOR_DREP = :FORDREP ");
const QString DefaultCompanySql = QStringLiteral(
    " SELECT COD_EMPR, INI_EMPR, NOM_EMPR, BMP_REPO, NIT_EMPR, PAI_EMPR  FROM GN_EMPRE  WHERE (EMP_DEFA='S')");
const QString CompanySql = QStringLiteral("SELECT * FROM GN_EMPRE WHERE COD_EMPR = :PSM_COD_EMPR");
// The parameters have the names of the master fields that FormaQuickDesigner links, so each detail
// row gives the company and employee to look up.
const QString EmployeeSqlGenerating = QStringLiteral(
    "SELECT COD_EMPL, NOM_EMPL, APE_EMPL, COD_EMPR FROM BI_EMPLE WHERE COD_EMPR = :cod_empr and COD_EMPL = :cod_empl");
// Has the same parameters as the generating statement but does not select COD_EMPR.
// KDAbrirReporteDinamico compares a loaded query with this text and replaces it when they differ.
const QString EmployeeSqlReopening = QStringLiteral(
    "SELECT COD_EMPL, NOM_EMPL, APE_EMPL FROM BI_EMPLE WHERE COD_EMPR = :cod_empr and COD_EMPL = :cod_empl");

using ShowError = void(QWidget *, TavrinWideString, TavrinWideString, int, const std::exception *);

/// The error library, loaded at the first error and kept for the rest of the library's life.
SharedLibrary &ErrorLibrary()
{
    // Nothing is loaded here. AppException asks Loaded() each time, so a load that failed is tried
    // again at the next error.
    static SharedLibrary library;
    return library;
}

// Gives the one-letter kind that the error library receives along with the error. The first cast
// that succeeds decides, so the order of the tests matters for an error that fits more than one; a
// plain std::exception fits none and gives X.
QString KindOf(const std::exception *error)
{
    if (!error)
        return QStringLiteral("G");
    if (dynamic_cast<const ResourceError *>(error))
        return QStringLiteral("R");
    if (dynamic_cast<const DatabaseError *>(error))
        return QStringLiteral("D");
    if (dynamic_cast<const ConversionError *>(error))
        return QStringLiteral("C");
    return QStringLiteral("X");
}

/// The fields of a dataset that are marked in the list, walked from the top: the index stays while the list shrinks.
template <typename Move>
void MoveMarked(CodeList &list, Move move)
{
    // The callback must remove the row it is given, or the loop would not end. With rows A, B, C
    // and A, B marked, index 0 moves A, then B, which has slid up to 0; C is unmarked, so the
    // index becomes 1 and equals the count.
    int index = 0;
    while (index < list.count()) {
        if (list.item(index)->isSelected())
            move(index);
        else
            ++index;
    }
}

TField &Field(TDataSet &dataSet, const char *name)
{
    return dataSet.FieldByName(QString::fromLatin1(name));
}

// Makes an element with the 60 by 17 size that the bands start from. The text of a label is still
// unset when its width is fitted here, so callers fit it again after giving it a text, or set a
// fixed width.
ReportElement Element(ElementKind kind, const QString &name, QPointF at, const QString &family, double size, bool bold)
{
    ReportElement element;
    element.kind = kind;
    element.name = name;
    element.rect = QRectF(at, QSizeF(60, 17));
    element.font.family = family;
    element.font.size = size;
    element.font.bold = bold;
    element.autoSize = true;
    if (kind == ElementKind::Label || kind == ElementKind::SystemField)
        element.FitWidthToText();
    return element;
}

/// The catalogue and the scratch query close when a call of the library ends, also when it fails.
struct QueriesClosing {
    TFrmCampos &form;
    ~QueriesClosing()
    {
        form.QrDRepo.Close();
        form.QrTemporal.Close();
    }
};

} // namespace

TFrmCampos::TFrmCampos(QWidget *parent)
    : QDialog(parent), QrDRepo(nullptr, DataSetEdition::ReportsLibrary()),
      QrTemporal(nullptr, DataSetEdition::ReportsLibrary())
{
    setObjectName(QStringLiteral("FrmCampos"));
    setWindowTitle(QStringLiteral("Tavrin - Reportes Dinámicos"));
    setWindowFlag(Qt::Tool);
    QrDRepo.setObjectName(QStringLiteral("QrDRepo"));
    QrTemporal.setObjectName(QStringLiteral("QrTemporal"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(CatalogueHeader(this, QStringLiteral("Generación de "), QStringLiteral("Reportes Dinámicos")));
    auto *lists = new QGridLayout;
    auto *available = new QLabel(QStringLiteral("Campos Disponibles"), this);
    auto *chosen = new QLabel(QStringLiteral("Campos Seleccionados"), this);
    KLCDisp = new CodeList(this);
    KLCSele = new CodeList(this);
    available->setBuddy(KLCDisp);
    chosen->setBuddy(KLCSele);
    for (CodeList *list : {KLCDisp, KLCSele}) {
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setMinimumSize(200, 220);
    }
    auto *arrows = new QVBoxLayout;
    arrows->addStretch();
    // The order of this table is the order of the buttons: the connections further down pair index
    // 0 to 3 with SpeedButton1Click to SpeedButton4Click. Moving a row here means moving its
    // connection too.
    const std::pair<const char *, const char *> arrowTexts[] = {{">", "Pasar los campos marcados"},
                                                                {">>", "Pasar todos los campos"},
                                                                {"<", "Devolver los campos marcados"},
                                                                {"<<", "Devolver todos los campos"}};
    QToolButton *arrowButtons[4];
    for (int i = 0; i < 4; ++i) {
        arrowButtons[i] = new QToolButton(this);
        arrowButtons[i]->setText(QString::fromLatin1(arrowTexts[i].first));
        arrowButtons[i]->setToolTip(QString::fromUtf8(arrowTexts[i].second));
        arrowButtons[i]->setMinimumWidth(40);
        arrows->addWidget(arrowButtons[i]);
    }
    arrows->addStretch();
    lists->addWidget(available, 0, 0);
    lists->addWidget(chosen, 0, 2);
    lists->addWidget(KLCDisp, 1, 0);
    lists->addLayout(arrows, 1, 1);
    lists->addWidget(KLCSele, 1, 2);
    layout->addLayout(lists, 1);
    auto *nameRow = new QHBoxLayout;
    auto *nameLabel = new QLabel(QStringLiteral("Nombre :"), this);
    EdtNomRepo = new QLineEdit(QStringLiteral("Reporte Dinámico 1"), this);
    EdtNomRepo->setMaxLength(50);
    nameLabel->setBuddy(EdtNomRepo);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(EdtNomRepo, 1);
    layout->addLayout(nameRow);
    auto *buttons = new QHBoxLayout;
    BitBtn5 = new QPushButton(QStringLiteral("&Generar"), this);
    BitBtnPreview = new QPushButton(QStringLiteral("&Preview"), this);
    BitBtnPreview->setDefault(true);
    BitBtnDiseno = new QPushButton(QStringLiteral("&Diseño"), this);
    BitBtnGuardar = new QPushButton(QStringLiteral("&Guardar"), this);
    BitBtnGuardar->setToolTip(QStringLiteral("Guardar en el Menú"));
    BitBtn2 = new QPushButton(QStringLiteral("&Salir"), this);
    for (QPushButton *button : {BitBtn5, BitBtnPreview, BitBtnDiseno, BitBtnGuardar, BitBtn2})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    // Preview, design and save work on RForm, which does not exist before the first successful
    // press of the generate button.
    SetReportButtons(false);

    // Wraps a handler so that it runs inside Guarded. The returned lambda holds copies of the form
    // pointer and the method pointer, so it stays valid after the constructor has ended.
    auto guarded = [this](void (TFrmCampos::*handler)()) {
        return [this, handler] { Guarded([&] { (this->*handler)(); }); };
    };
    connect(arrowButtons[0], &QToolButton::clicked, this, guarded(&TFrmCampos::SpeedButton1Click));
    connect(arrowButtons[1], &QToolButton::clicked, this, guarded(&TFrmCampos::SpeedButton2Click));
    connect(arrowButtons[2], &QToolButton::clicked, this, guarded(&TFrmCampos::SpeedButton3Click));
    connect(arrowButtons[3], &QToolButton::clicked, this, guarded(&TFrmCampos::SpeedButton4Click));
    connect(KLCDisp, &QListWidget::itemDoubleClicked, this, guarded(&TFrmCampos::SpeedButton1Click));
    connect(KLCSele, &QListWidget::itemDoubleClicked, this, guarded(&TFrmCampos::SpeedButton3Click));
    connect(BitBtn5, &QPushButton::clicked, this, guarded(&TFrmCampos::BitBtn5Click));
    connect(BitBtnPreview, &QPushButton::clicked, this, guarded(&TFrmCampos::BitBtnPreviewClick));
    connect(BitBtnDiseno, &QPushButton::clicked, this, guarded(&TFrmCampos::BitBtnDisenoClick));
    connect(BitBtnGuardar, &QPushButton::clicked, this, guarded(&TFrmCampos::BitBtnGuardarClick));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 460);

    // Every error while a window of the library is open comes here, for as long as the form lives.
    gQrPrinc = &placeholder_;
    // The handler captures this form, so it must not outlive it. The one that was in place is kept
    // and put back by the destructor, which lets forms nest as long as they go in the reverse
    // order of their making.
    previousHandler_ = SetErrorHandler([this](const std::exception &error) { AppException(error); });
    FrmCampos = this;
}

TFrmCampos::~TFrmCampos()
{
    // The report window goes first, while the server connection and both queries of this form
    // still exist. Restoring the previous handler must happen here as well, since the installed
    // one would otherwise point to a destroyed form.
    RForm.reset();
    QrDRepo.Close();
    QrTemporal.Close();
    SetErrorHandler(previousHandler_);
    if (FrmCampos == this)
        FrmCampos = nullptr;
}

void TFrmCampos::AppException(const std::exception &error)
{
    // The destructor runs on each way out of this method, early returns included. Override cursors
    // form a stack in Qt, so a single restore would leave the pointer busy after two nested waits;
    // the loop empties the stack.
    struct NormalCursor {
        ~NormalCursor()
        {
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
        }
    } normal;
    // Lack of memory is told with a plain message box, before any attempt to load a further
    // library.
    if (dynamic_cast<const std::bad_alloc *>(&error)) {
        ShowMessageBox(QStringLiteral("No hay memoria suficiente para continuar."), MessageKind::Error,
                       unsigned(MessageButton::Ok), QStringLiteral("Reportes Dinámicos"), this);
        return;
    }
    SharedLibrary &library = ErrorLibrary();
    if (!library.Loaded() && !library.Load(QStringLiteral("Istrel.dll"))) {
        // The error that the library was to show is not lost: it goes out with the reason it could not be shown.
        ShowMessageBox(QStringLiteral("No se ha sido posible cargar la librería de Errores: Istrel.dll.\n\n")
                           + MessageOf(error),
                       MessageKind::Error, unsigned(MessageButton::Ok), QStringLiteral("Reportes Dinámicos"), this);
        return;
    }
    auto *show = library.Resolve<ShowError>("PGnMostrarError");
    if (!show)
        return;
    // The named objects keep both texts alive until the library has returned from showing the
    // error.
    const WideText title(QStringLiteral("Reportes Dinámicos"));
    const WideText kind(KindOf(&error));
    // The topmost modal window becomes the owner, so the message does not open behind a dialog
    // that blocks the rest. With no modal window, the owner is the caller's window.
    QWidget *window = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : parentWidget();
    show(window, title.Get(), kind.Get(), 0, &error);
}

void TFrmCampos::SetReportButtons(bool enabled)
{
    BitBtnPreview->setEnabled(enabled);
    BitBtnDiseno->setEnabled(enabled);
    BitBtnGuardar->setEnabled(enabled);
}

// Must run before any query is opened: it gives both datasets their connection and provider. They
// are closed first because they are about to change server. A null connection is refused here,
// before either dataset is touched.
void TFrmCampos::Prepare(TRemoteServer *server)
{
    if (!server)
        throw ResourceError(QStringLiteral("Reportes Dinámicos: no se recibió la conexión con el servidor."));
    for (SClientDataSet *dataSet : {&QrDRepo, &QrTemporal}) {
        dataSet->Close();
        dataSet->SetRemoteServer(server);
        dataSet->SetProviderName(QStringLiteral("DtsPTemporal"));
    }
}

// Reopens QrDRepo with the rows of gStNombProg, so that field and the connection from Prepare must
// be set before. Calling it again rereads the table.
void TFrmCampos::OpenCatalogue()
{
    QrDRepo.Close();
    QrDRepo.SetCommandText(CatalogueSql);
    QrDRepo.ParamByName(QStringLiteral("FORDREP")).SetAsString(gStNombProg);
    QrDRepo.Open();
}

void TFrmCampos::ProposeName()
{
    // Tries 1, 2, 3 and so on until the filter leaves no row, so gaps are filled: with numbers 1
    // and 3 in the catalogue, the name ends in 2. The catalogue must be open, and only the rows of
    // the current program count.
    for (int n = 1;; ++n) {
        QrDRepo.SetFilter(QStringLiteral("NOM_DREP = 'Reporte Dinámico %1'").arg(n));
        QrDRepo.SetFiltered(true);
        if (QrDRepo.RecordCount() == 0) {
            EdtNomRepo->setText(QStringLiteral("Reporte Dinámico %1").arg(n));
            break;
        }
    }
    // The filter is lifted so that later work on QrDRepo sees all rows of the program again.
    QrDRepo.SetFiltered(false);
    QrDRepo.SetFilter(QString());
}

void TFrmCampos::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (creating_) {
        // Cleared before the work starts, so that showing the window again neither rereads the
        // catalogue nor replaces a name the user has typed. KDCrearReporteDinamico sets it just
        // before the window opens.
        creating_ = false;
        Guarded([this] {
            OpenCatalogue();
            ProposeName();
        });
    }
}

void TFrmCampos::AsignarSQL()
{
    // The screen's search fixes its command text, so the report lists what the screen lists.
    if (auto *client = qobject_cast<TClientDataSet *>(gQrPrinc))
        gStSQL = client->CommandText();
}

// Fills the available list from the screen's dataset and empties the chosen one. In both lists
// entry i of Codigos() is the field name of row i, while the row shows the display label, so the
// two must always change together. The names of the employee and company fields are noted on the
// way, as FormaQuickDesigner needs both to add the employee query.
void TFrmCampos::CargarCampos()
{
    KLCDisp->clear();
    KLCDisp->Codigos().clear();
    KLCSele->clear();
    KLCSele->Codigos().clear();
    gStCodEmpl.clear();
    if (!gQrPrinc)
        return;
    for (TField *field : gQrPrinc->Fields()) {
        // Fields that do not come from the statement itself, such as calculated ones, are not
        // offered.
        if (field->Kind() != FieldKind::Data)
            continue;
        // Trimmed and upper-cased for the comparisons only; the lists keep the field name as the
        // dataset spells it.
        const QString name = field->FieldName().trimmed().toUpper();
        if (name == u"CAS_CONT")
            continue;
        // The company code and the audit columns are offered to audit users alone.
        if (!gBoUsuaAudi && (name == u"COD_EMPR" || name == u"ACT_USUA" || name == u"ACT_HORA" || name == u"ACT_ESTA"))
            continue;
        if (name == u"COD_EMPL")
            gStCodEmpl = field->FieldName();
        else if (name == u"COD_EMPR")
            gStCodEmpr = field->FieldName();
        KLCDisp->Codigos().append(field->FieldName());
        KLCDisp->addItem(field->DisplayLabel());
    }
}

void TFrmCampos::SeleccionarCampo(int item)
{
    // An index out of range is ignored. The text and code are copied to the other list before the
    // row is removed, since removal shifts the rows below it. takeItem hands over ownership, so
    // the item has to be deleted here.
    if (item < 0 || item >= KLCDisp->count())
        return;
    KLCSele->addItem(KLCDisp->item(item)->text());
    KLCSele->Codigos().append(KLCDisp->Codigos().value(item));
    delete KLCDisp->takeItem(item);
    KLCDisp->Codigos().removeAt(item);
}

void TFrmCampos::DisponerCampo(int item)
{
    if (item < 0 || item >= KLCSele->count())
        return;
    const QString code = KLCSele->Codigos().value(item);
    // These two codes are not put back among the available fields; their rows just leave the
    // chosen list.
    if (code != u"DtfNmbEmpleado" && code != u"DtfApeEmpleado") {
        KLCDisp->addItem(KLCSele->item(item)->text());
        KLCDisp->Codigos().append(code);
    }
    delete KLCSele->takeItem(item);
    KLCSele->Codigos().removeAt(item);
}

void TFrmCampos::SpeedButton1Click()
{
    MoveMarked(*KLCDisp, [this](int index) { SeleccionarCampo(index); });
}

void TFrmCampos::SpeedButton2Click()
{
    // Taking row 0 each time keeps the order of the fields and ends, because each call shortens
    // the list by one.
    while (KLCDisp->count() > 0)
        SeleccionarCampo(0);
}

void TFrmCampos::SpeedButton3Click()
{
    MoveMarked(*KLCSele, [this](int index) { DisponerCampo(index); });
}

void TFrmCampos::SpeedButton4Click()
{
    while (KLCSele->count() > 0)
        DisponerCampo(0);
}

void TFrmCampos::KDCrearReporteDinamico(TRemoteServer *server, int company, const QString &program, const QString &user,
                                        const QString &password, const QString &formName, const QString &title,
                                        bool auditor, TDataSet *dataSet, const QString &sql, bool &created)
{
    created = false;
    gStCodiUsua = user;
    gStNombProg = program;
    gBoUsuaAudi = auditor;
    gStPassUsua = password;
    // The server is checked before the fields are loaded and the window opens, so a missing
    // connection ends the call with an exception instead of an empty window.
    Prepare(server);
    gSmCodiEmpr = company;
    gStForma = formName;
    gStTituloForma = title;
    if (dataSet)
        gQrPrinc = dataSet;
    gBoCreoReporte = false;
    gBoGeneroReporte = false;
    gStSQL = sql;
    if (gStSQL.trimmed().isEmpty())
        AsignarSQL();
    // Needs gQrPrinc and gBoUsuaAudi, which are set above: the first gives the fields, the second
    // decides which are hidden.
    CargarCampos();
    setWindowTitle(QStringLiteral("Tavrin - ") + title);
    creating_ = true;
    // Copies the result out and drops the report window before the queries close, also when the
    // modal loop ends in an exception.
    struct Finish {
        TFrmCampos &form;
        bool &created;
        ~Finish()
        {
            created = form.gBoCreoReporte;
            form.RForm.reset();
            form.QrDRepo.Close();
            form.QrTemporal.Close();
        }
    } finish{*this, created};
    ShowModal(*this);
}

void TFrmCampos::BitBtn5Click()
{
    const WaitCursor wait;
    // Both checks come before the old report is dropped, so a refused press leaves the last
    // generated report usable.
    if (KLCSele->count() == 0)
        throw Error(QStringLiteral("No Ha Seleccionado ningun Campo."));
    if (gStSQL.trimmed().isEmpty())
        throw Error(QStringLiteral("Sentencia SQL No Definida."));
    // The old window is destroyed before the new one is built; a plain assignment would have both
    // alive for a moment.
    RForm.reset();
    RForm = std::make_unique<TRepFormDB>(parentWidget());
    // The connection is read back from the catalogue query, where Prepare has put it.
    RForm->SetServer(QrDRepo.RemoteServer());
    RForm->gBoCreandoReporte = true;
    FormaQuickDesigner();
    gBoGeneroReporte = true;
    // Reached only when the layout was built without an exception.
    SetReportButtons(true);
}

// Opens the company row that fills the report heading. Company 0 stands for none given and takes
// the row marked as default; any other number is looked up by its code.
void TFrmCampos::OpenCompany(SClientDataSet &company)
{
    company.Close();
    if (gSmCodiEmpr != 0) {
        company.SetCommandText(CompanySql);
        company.ParamByName(QStringLiteral("PSM_COD_EMPR")).SetAsSmallInt(gSmCodiEmpr);
    } else {
        company.SetCommandText(DefaultCompanySql);
    }
    company.Open();
}

// Builds the whole layout in RForm, which BitBtn5Click has just made. The data is opened first,
// then the definition is reset, the bands are put together as local values, and at the end they
// are assigned to the report and shown in the designer.
void TFrmCampos::FormaQuickDesigner()
{
    TRepFormDB &form = *RForm;
    std::vector<TStringK> UsedFieldsListbox;
    int n = 1;
    while (!form.UniqueComponentName(QStringLiteral("Query%1").arg(n)))
        ++n;
    const QString dataName = QStringLiteral("Query%1").arg(n);
    SClientDataSet &DSet = form.AddDataSet(dataName, QStringLiteral("DtsPTemporal"), gStSQL);
    // A statement that fails must not leave its dataset behind in the form, so it is removed
    // before the error goes on.
    try {
        DSet.Open();
    } catch (...) {
        form.RemoveDataSet(dataName);
        throw;
    }
    // The columns follow the order of the fields in the statement, not the order in which the user
    // picked them. Names are matched without regard to case. The labels of the screen are copied
    // over, so the report speaks of a field as the screen does.
    for (TField *field : DSet.Fields()) {
        if (KLCSele->Codigos().contains(field->FieldName(), Qt::CaseInsensitive))
            UsedFieldsListbox.emplace_back(field->FieldName());
        if (gQrPrinc)
            if (TField *screen = gQrPrinc->FindField(field->FieldName()))
                field->SetDisplayLabel(screen->DisplayLabel());
    }
    // The employee query is added only when the screen has both fields. It is tied to the main
    // query as its master, and its parameter types are set twice: in the definition that belongs
    // to the report and in the live dataset.
    if (!gStCodEmpl.isEmpty() && !gStCodEmpr.isEmpty()) {
        SClientDataSet &BSet =
            form.AddDataSet(QStringLiteral("QrEmple"), QStringLiteral("DtsPTemporal"), EmployeeSqlGenerating);
        DataSetDef &def = *form.QuickReport().FindDataSet(QStringLiteral("QrEmple"));
        def.masterSource = dataName;
        def.masterFields = def.indexFields = QStringLiteral("cod_empr;cod_empl");
        def.params = {{QStringLiteral("cod_empr"), FieldType::SmallInt},
                      {QStringLiteral("cod_empl"), FieldType::Float}};
        BSet.ParamByName(QStringLiteral("cod_empr")).SetDataType(FieldType::SmallInt);
        BSet.ParamByName(QStringLiteral("cod_empl")).SetDataType(FieldType::Float);
    }

    ReportDefinition &report = form.QuickReport();
    // The definition is reset to its defaults, but the datasets added above must survive, so they
    // are copied out and back. The report object itself stays the same, which keeps the reference
    // and the designer's pointer valid.
    const std::vector<DataSetDef> sets = report.dataSets;
    report = ReportDefinition{};
    report.dataSets = sets;
    form.QRepDesigner1->SetReport(&report);
    form.QRepDesigner1->Clear();
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    // Without a default printer, or with one that names no valid page size, the default paper of
    // the definition stays.
    if (!printer.isNull()) {
        const QPageSize size = printer.defaultPageSize();
        if (size.isValid())
            report.page.paperMm = size.size(QPageSize::Millimeter);
    }
    report.page.columns = 1;
    report.page.columnSpaceMm = 0;

    ReportBand TBand;
    TBand.type = BandType::PageHeader;
    TBand.name = QStringLiteral("BandaTitulo");
    TBand.height = 93;
    const QString companyName = QStringLiteral("QrEmpre");
    SClientDataSet &ESet = form.AddDataSet(companyName, QStringLiteral("DtsGnEmpre"), QString());
    try {
        OpenCompany(ESet);
    } catch (...) {
        form.RemoveDataSet(companyName);
        throw;
    }
    // OpenCompany chooses the statement only after the dataset was added, so it is copied into the
    // definition here.
    form.QuickReport().FindDataSet(companyName)->commandText = ESet.CommandText();
    ReportElement logo;
    logo.kind = ElementKind::DataImage;
    logo.name = QStringLiteral("LogoEmpresa");
    logo.rect = QRectF(1, 1, 86, 86);
    logo.dataSet = companyName;
    logo.field = QStringLiteral("bmp_repo");
    TBand.elements.push_back(logo);
    ReportElement companyText =
        Element(ElementKind::DataField, QStringLiteral("NombreEmpresa"), {90, 15}, QStringLiteral("Arial"), 11, true);
    companyText.dataSet = companyName;
    companyText.field = QStringLiteral("nom_empr");
    companyText.rect.setWidth(340);
    TBand.elements.push_back(companyText);
    ReportElement nit = Element(ElementKind::Label, QString(), {441, 18}, QStringLiteral("Arial"), 8, true);
    nit.text = QStringLiteral("NIT:");
    nit.FitWidthToText();
    TBand.elements.push_back(nit);
    ReportElement nitText =
        Element(ElementKind::DataField, QStringLiteral("NitEmpresa"), {470, 18}, QStringLiteral("Arial"), 8, true);
    nitText.dataSet = companyName;
    nitText.field = QStringLiteral("nit_empr");
    nitText.rect.setWidth(120);
    TBand.elements.push_back(nitText);
    ReportElement name = Element(ElementKind::Label, QString(), {90, 35}, QStringLiteral("Arial"), 9, true);
    name.text = EdtNomRepo->text();
    name.FitWidthToText();
    TBand.elements.push_back(name);
    const std::tuple<const char *, double, SystemData> system[] = {
        {"Página:", 5, SystemData::PageNumber}, {"Fecha:", 20, SystemData::Date}, {"Hora:", 35, SystemData::Time}};
    // Three rows, 15 apart, each with its caption at 661 and the value at 695. The captions are
    // read as UTF-8 because one carries an accent.
    for (const auto &[caption, top, data] : system) {
        ReportElement label = Element(ElementKind::Label, QString(), {661, top}, QStringLiteral("Arial"), 7, false);
        label.text = QString::fromUtf8(caption);
        label.FitWidthToText();
        TBand.elements.push_back(label);
        ReportElement value =
            Element(ElementKind::SystemField, QString(), {695, top}, QStringLiteral("Arial"), 7, false);
        value.system = data;
        TBand.elements.push_back(value);
    }

    ReportBand FBand;
    FBand.type = BandType::PageFooter;
    FBand.name = QStringLiteral("PiePagina");
    FBand.height = 50;
    // The two named labels are found again by KDAbrirReporteDinamico, which writes the current
    // user and program into them; renaming them here would break that. The user and the date
    // format are fixed as text when the report is generated.
    const std::tuple<double, const char *, QString> footer[] = {
        {12, "", QStringLiteral("Tavrin:")},         {66, "LblProgr", QStringLiteral("Nombre Programa")},
        {153, "", QStringLiteral("Usuario:")},       {214, "LblUsuario", gStCodiUsua},
        {360, "", QStringLiteral("Formato Fecha:")}, {465, "", Formats().shortDateFormat},
        {617, "", QStringLiteral("Tessaryn")},
    };
    for (const auto &[left, elementName, caption] : footer) {
        ReportElement label = Element(ElementKind::Label, QString::fromLatin1(elementName), {left, 7},
                                      QStringLiteral("Courier New"), 8, false);
        label.text = caption;
        label.font.italic = caption == u"Tessaryn";
        label.FitWidthToText();
        FBand.elements.push_back(label);
    }

    report.dataSet = dataName;
    ReportBand DBand;
    DBand.type = BandType::Detail;
    DBand.name = QStringLiteral("BandaDetalle");
    DBand.height = 26;
    DBand.forceNewPage = false;
    const int count = int(UsedFieldsListbox.size());
    // BandWidth depends on the paper and the columns set above, so it is read after them.
    const int width = int(report.page.BandWidth());
    std::vector<ReportElement> DBTList;
    for (int i = 0; i < count; ++i) {
        ReportElement text;
        text.kind = ElementKind::DataField;
        text.name = QStringLiteral("DBText%1").arg(i + 1);
        text.dataSet = dataName;
        text.field = UsedFieldsListbox[size_t(i)].lStField;
        // Integer division gives equal columns with a gap of 5 before each. A width of 750 with 4
        // fields gives 187: the texts start at 5, 192, 379 and 566 and are 182 wide. With no
        // matching field the loop does not run, so nothing is divided by 0.
        const int columnWidth = width / count;
        const int top = (26 - 17) / 2;
        text.rect = QRectF(columnWidth * i + 5, top, columnWidth - 5, 17);
        DBTList.push_back(text);
    }
    DBand.elements = DBTList;

    ReportBand HBand;
    HBand.type = BandType::ColumnHeader;
    HBand.name = QStringLiteral("TituloPagina");
    HBand.height = 40;
    for (double top : {1.0, 36.0}) {
        ReportElement line;
        line.kind = ElementKind::Shape;
        line.shape = ShapeKind::HorizontalLine;
        line.rect = QRectF(1, top, 750, 3);
        HBand.elements.push_back(line);
    }
    // Each title takes the left edge and width of its data field, so it stands right above its
    // column. At top 14 and height 17 it ends at 31, between the lines at 1 and 36. A field that
    // the screen lacks is headed by its own name.
    for (size_t i = 0; i < DBTList.size(); ++i) {
        ReportElement label;
        label.kind = ElementKind::Label;
        label.name = QStringLiteral("Titulo%1").arg(i + 1);
        label.rect = QRectF(DBTList[i].rect.left(), 14, DBTList[i].rect.width(), 17);
        TField *screen = gQrPrinc ? gQrPrinc->FindField(DBTList[i].field) : nullptr;
        label.text = screen ? screen->DisplayLabel() : DBTList[i].field;
        label.fixBottom = true;
        HBand.elements.push_back(label);
    }

    ReportBand SBand;
    SBand.type = BandType::Summary;
    SBand.name = QStringLiteral("Sumario");
    SBand.height = 50;

    // The bands are copied here, so an element added to one of the local bands after this line
    // would not reach the report.
    report.bands = {TBand, HBand, DBand, FBand, SBand};
    report.dataSet = dataName;
    form.setWindowTitle(EdtNomRepo->text());
    report.title = EdtNomRepo->text();
    if (!DSet.Active())
        DSet.Open();
    // The designer was given the report while it had no bands, so it gets it again now. The
    // changed mark is cleared last, so a freshly generated layout counts as unedited.
    form.QRepDesigner1->SetReport(&report);
    form.QRepDesigner1->SetEnabled(true);
    form.QRepDesigner1->SetChanged(false);
}

void TFrmCampos::BitBtnPreviewClick()
{
    if (!RForm)
        return;
    // DoneReportPrint belongs to a preparation that succeeded; when it returns false, neither the
    // preview nor the closing step runs.
    if (RForm->PrepareReportPrint()) {
        RForm->Preview();
        RForm->DoneReportPrint();
    }
}

void TFrmCampos::BitBtnDisenoClick()
{
    if (RForm)
        ShowModal(*RForm);
}

// Gives the number for the next report of the program. MAX over no rows yields null, so the first
// report gets 1; a highest number of 7 gives 8. The value is read before the query closes, and
// QrDRepo is not disturbed because the work is done in QrTemporal.
int TFrmCampos::MaximoForma(const QString &program)
{
    QrTemporal.Close();
    QrTemporal.SetCommandText(MaximumSql);
    QrTemporal.ParamByName(QStringLiteral("FORDREP")).SetAsString(program);
    QrTemporal.Open();
    const QVariant maximum = QrTemporal.FieldByName(QStringLiteral("MAXIMO")).Value();
    QrTemporal.Close();
    return (HasValue(maximum) ? ToInteger(maximum) : 0) + 1;
}

// Saves the layout to a file first and then adds its row to the catalogue. RForm must exist, which
// the disabled save button ensures until a report was generated. Declining the question or
// choosing no file ends the method with nothing stored.
void TFrmCampos::GuardarReporte()
{
    if (ShowMessageBox(QStringLiteral("Desea Guardar Este Diseño de Reporte?"), MessageKind::Confirmation,
                       MessageButton::Yes | MessageButton::No, gStTituloForma, this)
        != MessageButton::Yes)
        return;
    FileChoice choice{QStringLiteral("Guardar Reporte"), QStringLiteral("QuickReport (*.QR2)"), QStringLiteral("QR2"),
                      true};
    const QString path = ChooseFile(this, choice);
    if (path.isEmpty())
        return;
    // An existing file is not overwritten; the user has to choose another name.
    if (QFileInfo::exists(path))
        throw Error(QStringLiteral("Reporte Ya Existe. Por Favor Cambie el Nombre del Archivo."));
    TRepFormDB &form = *RForm;
    // The file is to hold the layout without the statement of the moment, so both queries get a
    // placeholder before saving. KDAbrirReporteDinamico looks them up by these same names and
    // gives them live statements again.
    for (const QString &name : {QStringLiteral("Query1"), QStringLiteral("QrEmple")})
        if (SClientDataSet *dataSet = form.FindDataSet(name)) {
            dataSet->Close();
            dataSet->SetCommandText(PlaceholderSql);
        }
    form.SaveReport(path);
    bool stored = false;
    try {
        const int number = MaximoForma(gStNombProg);
        OpenCatalogue();
        QrDRepo.Append();
        Field(QrDRepo, "ACT_USUA").SetAsString(gStCodiUsua);
        // The time of the row comes from the server, not from the clock of this machine.
        Field(QrDRepo, "ACT_HORA")
            .SetAsDateTime(ToDateTime(QrDRepo.RemoteServer()->AppServer().Call(QStringLiteral("BuscarFechaServidor"))));
        Field(QrDRepo, "ACT_ESTA").SetAsString(QStringLiteral("A"));
        Field(QrDRepo, "FOR_DREP").SetAsString(gStNombProg);
        Field(QrDRepo, "RMT_DREP").SetAsInteger(number);
        Field(QrDRepo, "NOM_DREP").SetAsString(EdtNomRepo->text());
        Field(QrDRepo, "RUT_DREP").SetAsString(path);
        // Posting can be refused without an exception, so the result is kept and decides below
        // whether the caller hears of a new report.
        stored = ApplyCatalogueChange(this, [this] { QrDRepo.Post(); });
    } catch (const std::exception &error) {
        // A failure between Append and Post leaves a half-filled row in edit state; it is
        // cancelled before the error goes on with its prefix.
        if (QrDRepo.Editing())
            QrDRepo.Cancel();
        throw Error(QStringLiteral("Error al guardar el Reporte Dinámico: ") + MessageOf(error));
    }
    // A refused row leaves the report out of the catalogue, so the caller's menu has nothing new to list.
    if (stored)
        gBoCreoReporte = true;
}

// Runs a change on the catalogue and returns whether it was accepted. Changes still pending
// afterwards count as refused: they are dropped, the reason is shown and the result is false.
// Exceptions from the change itself pass through to the caller.
bool TFrmCampos::ApplyCatalogueChange(QWidget *owner, const std::function<void()> &change)
{
    // This edition of the dataset offers no correction of a refused row; the refusal is kept to be told.
    QString refusal;
    {
        // The hook writes into the local text above, so it is confined to this block and lasts
        // just for the change. When several rows are refused, the last message is the one shown.
        const EventHook hook = QrDRepo.OnReconcileError.Hook(
            [&refusal](TDataSet &, Refusal &refused, ReconcileAction &) { refusal = refused.message; });
        change();
    }
    if (QrDRepo.ChangeCount() == 0)
        return true;
    QrDRepo.CancelUpdates();
    ShowMessageBox(QrDRepo.objectName() + QStringLiteral(": ") + refusal, MessageKind::Error,
                   unsigned(MessageButton::Yes), gStTituloForma, owner);
    return false;
}

void TFrmCampos::BitBtnGuardarClick()
{
    // Runs whether the report was saved, declined or failed. After saving, the queries of RForm
    // hold the placeholder, so preview and design must not be offered until a new report is
    // generated.
    struct Reset {
        TFrmCampos &form;
        ~Reset()
        {
            form.KLCSele->clear();
            form.KLCSele->Codigos().clear();
            form.SetReportButtons(false);
        }
    } reset{*this};
    GuardarReporte();
}

void TFrmCampos::KDAbrirReporteDinamico(TRemoteServer *server, int company, const QString &program, const QString &user,
                                        const QString &password, const QString &title, int number, TDataSet *dataSet,
                                        const QString &sql)
{
    gStForma = title;
    if (dataSet)
        gQrPrinc = dataSet;
    gSmCodiEmpr = company;
    gStNombProg = program;
    gStCodiUsua = user;
    gStPassUsua = password;
    // The catalogue needs the connection and the program name, so both are in place before it
    // opens.
    Prepare(server);
    OpenCatalogue();
    gStSQL = sql;
    if (gStSQL.trimmed().isEmpty())
        AsignarSQL();
    const QueriesClosing close{*this};
    // The designer goes before the queries that it shows are closed.
    struct DesignerDropping {
        TFrmCampos &form;
        ~DesignerDropping() { form.RForm.reset(); }
    } const drop{*this};
    // Without a row of that number for the program, the call ends and no window is shown. A row
    // whose file is missing raises an error instead.
    if (!QrDRepo.Locate(QStringLiteral("RMT_DREP"), number))
        return;
    const QString path = Field(QrDRepo, "RUT_DREP").AsString();
    const QString reportName = Field(QrDRepo, "NOM_DREP").AsString();
    if (!QFileInfo::exists(path))
        throw Error(QStringLiteral("Archivo de Reporte ") + path + QStringLiteral(" no Encontrato."));
    RForm = std::make_unique<TRepFormDB>(parentWidget());
    TRepFormDB &form = *RForm;
    form.SetServer(server);
    int n = 1;
    while (!form.UniqueComponentName(QStringLiteral("Query%1").arg(n)))
        ++n;
    const QString dataName = QStringLiteral("Query%1").arg(n);
    // The data is opened before the layout is loaded, so a statement that fails is reported before
    // the file is read.
    SClientDataSet &DSet = form.AddDataSet(dataName, QStringLiteral("DtsPTemporal"), gStSQL);
    try {
        DSet.Open();
    } catch (...) {
        form.RemoveDataSet(dataName);
        throw;
    }
    SClientDataSet &ESet = form.AddDataSet(QStringLiteral("QrEmpre"), QStringLiteral("DtsGnEmpre"), QString());
    try {
        OpenCompany(ESet);
    } catch (...) {
        form.RemoveDataSet(QStringLiteral("QrEmpre"));
        throw;
    }
    form.gBoCreandoReporte = false;
    // A file that cannot be read is reported: the window would otherwise hold an empty layout that a save would
    // write over the stored report.
    form.LoadReport(path);
    form.RememberFile(path);
    form.ReportFileName = path;
    form.setWindowTitle(reportName);
    form.RulerPanel1->Attach(form.QRepDesigner1);
    form.openFolder = QFileInfo(path).absolutePath();
    form.openFileName = QFileInfo(path).fileName();

    // The loaded layout can carry the placeholder that GuardarReporte stored, so the query is
    // closed and reopened with the statement of this call.
    if (SClientDataSet *query = form.FindDataSet(QStringLiteral("Query1"))) {
        query->Close();
        query->SetCommandText(gStSQL);
        query->Open();
    }
    if (SClientDataSet *employee = form.FindDataSet(QStringLiteral("QrEmple")))
        if (employee->CommandText().trimmed() != EmployeeSqlReopening) {
            employee->Close();
            employee->SetCommandText(EmployeeSqlReopening);
            // The stored layout may lack either parameter, so each is looked up and typed only
            // when found. The types have to be set before the query opens.
            if (TParam *param = employee->Params().FindParam(u"cod_empr"))
                param->SetDataType(FieldType::SmallInt);
            if (TParam *param = employee->Params().FindParam(u"cod_empl"))
                param->SetDataType(FieldType::Float);
            employee->Open();
        }
    // The heading shows the company of this call, even when the report was stored while another
    // one was in use.
    if (SClientDataSet *companyData = form.FindDataSet(QStringLiteral("QrEmpre")))
        OpenCompany(*companyData);
    // Brings the user and program in the footer up to date. A label that the designer removed is
    // skipped, and one with a fixed size keeps its width.
    for (const auto &[name, caption] :
         {std::pair{QStringLiteral("LblUsuario"), gStCodiUsua}, std::pair{QStringLiteral("LblProgr"), gStNombProg}})
        if (ReportElement *label = form.QuickReport().FindElement(name)) {
            label->text = caption;
            if (label->autoSize)
                label->FitWidthToText();
        }
    // Rebuild lets the designer show the changed texts; clearing the mark after it keeps these
    // automatic changes from counting as edits.
    form.QRepDesigner1->Rebuild();
    form.QRepDesigner1->SetChanged(false);

    TFrmDialog dialog(parentWidget());
    const int answer = ShowModal(dialog);
    // Accepting previews the report and the Design result opens the designer; any other answer
    // closes without showing it.
    if (answer == QDialog::Accepted) {
        if (form.PrepareReportPrint()) {
            form.Preview();
            form.DoneReportPrint();
        }
    } else if (answer == TFrmDialog::Design) {
        ShowModal(form);
    }
}

void TFrmCampos::KDEliminarReporteDinamico(TRemoteServer *server, int company, const QString &program,
                                           const QString &user, const QString &password, const QString &,
                                           const QString &title, bool &deleted)
{
    gStForma = program;
    gStTituloForma = title;
    gBoEliminoReporte = false;
    gSmCodiEmpr = company;
    gStNombProg = program;
    gStCodiUsua = user;
    gStPassUsua = password;
    // Set up before Prepare, so the queries are closed even when the connection is refused or the
    // catalogue fails to open.
    const QueriesClosing close{*this};
    Prepare(server);
    OpenCatalogue();
    {
        TFrmEliminar dialog(parentWidget());
        ShowModal(dialog);
    }
    // The flag was cleared at the start and is read after the dialog is gone, so it tells what
    // happened during this call.
    deleted = gBoEliminoReporte;
}

void TFrmCampos::KDEditarReporteDinamico(TRemoteServer *server, int company, const QString &program,
                                         const QString &user, const QString &password, const QString &,
                                         const QString &title)
{
    gStForma = gStTituloForma = title;
    gSmCodiEmpr = company;
    gStNombProg = program;
    gStCodiUsua = user;
    gStPassUsua = password;
    const QueriesClosing close{*this};
    Prepare(server);
    OpenCatalogue();
    TFrmEditar dialog(parentWidget());
    dialog.EdtNomRepo->clear();
    dialog.EdtRutRepo->clear();
    dialog.KLC->clear();
    dialog.KLC->Codigos().clear();
    dialog.setWindowTitle(QStringLiteral("Tavrin - ") + title);
    // The number goes to Codigos() and the name to the row in the same step, so row i and code i
    // describe the same report. An empty catalogue gives an empty list.
    for (QrDRepo.First(); !QrDRepo.Eof(); QrDRepo.Next()) {
        dialog.KLC->Codigos().append(Field(QrDRepo, "RMT_DREP").AsString());
        dialog.KLC->addItem(Field(QrDRepo, "NOM_DREP").AsString());
    }
    // Raised only once the list is complete and just before the dialog is shown.
    dialog.gBoEnabled = true;
    ShowModal(dialog);
}

} // namespace tavrin
