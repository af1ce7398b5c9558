/*
 * Builds and runs the main window of a report screen: company selector, parameter area, preview
 * and print buttons, export menu and status line. The first show queues FormCreate, which makes
 * the start-up object and runs it once; company changes are passed to that object only after it
 * has answered Ready. The session is held by reference and shared with whoever supplied it, while
 * translates_ picks between two sets of behaviour, such as the company query and the about box.
 * SetupEventosForma routes errors to AppException until the destructor puts the previous handler
 * back. On closing, changed grid colours may be saved before the start-up object is closed.
 */
#include "ancestors/report/UPARAREP.h"

#include "ancestors/report/ReportStartUp.h"
#include "ancestors/session/FormPieces.h"
#include "ancestors/session/MenuHandOver.h"
#include "companions/mordrel/Mordrel.h"
#include "components/about/Gn_acerc.h"
#include "components/grid/DesktopColor.h"
#include "components/lookups/KPField.h"
#include "components/navigation/ComponentPictures.h"
#include "components/navigation/GlyphIcon.h"
#include "components/navigation/KNavegador.h"
#include "framework/controls/SDBControls.h"
#include "platform/core/Files.h"
#include "platform/core/Format.h"
#include "platform/core/Library.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/core/WideString.h"
#include "platform/data/Field.h"
#include "platform/desktop/Machine.h"
#include "platform/desktop/Programs.h"
#include "platform/desktop/TaskWindow.h"
#include "platform/report/ReportComponent.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/WaitCursor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrin {

namespace Upararep {
// A form keeps a reference to the session it is given, so that object has to outlive the form;
// this one lasts until the process ends.
SessionVariables Session;
} // namespace Upararep

namespace {

// Loading and saving the colours both pass this through LocalPath, so they refer to the same file.
const QString TextosIni = QStringLiteral("c:\\Tavrin\\Version\\textos.ini");
QPushButton *Button(QWidget &parent, const char *name, const QString &caption, const QString &hint)
{
    auto *button = new QPushButton(caption, &parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setMinimumWidth(75);
    return button;
}

} // namespace

// The order matters: the connection exists before the datasets that use it, and the buttons exist
// before BuildMenus connects to them. translates has to be known here because it decides whether
// the component list is made and which company statement is used.
TfrmFormaReporte::TfrmFormaReporte(SessionVariables &session, QWidget *parent, bool translates)
    : TFrmCliAncestro(parent), session_(session), translates_(translates)
{
    setObjectName(QStringLiteral("frmFormaReporte"));
    setWindowTitle(QStringLiteral("GESTION FINANCIERA - Modulo - programa"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(8);
    setFont(arial);

    if (translates_) {
        gRntmComps_ = std::make_unique<TKListComponents>();
        // Made without a parent because the list owns it. As a child of the form it would also
        // turn up in the findChildren loops of AsignarIdioma and Traducir and be handled twice.
        auto *language = new TKLngDefi;
        // RuntimeLanguage looks the component up by this name; the two must change together.
        language->setObjectName(QStringLiteral("KLngDefiTavrin"));
        gRntmComps_->Add(language);
    }

    DCOMCnction = new SDCOMConnection(this);
    DCOMCnction->setObjectName(QStringLiteral("DCOMCnction"));
    DtsFrm = new SDataSource(this);
    CdsGnEmpre = new SClientDataSet(this);
    CdsGnEmpre->setObjectName(QStringLiteral("CdsGnEmpre"));
    CdsGnEmpre->SetProviderName(QStringLiteral("DtsPTemporal"));
    CdsGnEmpre->SetRemoteServer(DCOMCnction);
    // When translating, the statement reads one company and needs its code; otherwise it reads all
    // of them and takes no parameter.
    CdsGnEmpre->SetCommandText(translates_ ? QStringLiteral("SELECT COD_EMPR, INI_EMPR, NOM_EMPR, BMP_REPO, NIT_EMPR, "
                                                            "PAI_EMPR FROM GN_EMPRE WHERE COD_EMPR = :PSM_COD_EMPR")
                                           : QStringLiteral("SELECT COD_EMPR, INI_EMPR, NOM_EMPR FROM GN_EMPRE"));
    // Declares the type but no value; the company code has to be set before the dataset is opened.
    if (translates_)
        CdsGnEmpre->Params().Add(QStringLiteral("PSM_COD_EMPR"), QVariant(), FieldType::SmallInt);
    DtsGnEmpre = new SDataSource(this);
    DtsGnEmpre->SetDataSet(CdsGnEmpre);
    QryGnUempr = new SClientDataSet(this);
    QryGnUempr->setObjectName(QStringLiteral("QryGnUempr"));
    QryGnUempr->SetProviderName(QStringLiteral("DtsPGnUempr"));
    QryGnUempr->SetRemoteServer(DCOMCnction);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *gridPanel = new QWidget(central);
    gridPanel->setObjectName(QStringLiteral("GridPanel1"));
    gridPanel->setFixedHeight(63);
    auto *top = new QHBoxLayout(gridPanel);
    top->setContentsMargins(0, 0, 0, 0);
    PnlMenu = new QWidget(gridPanel);
    PnlMenu->setObjectName(QStringLiteral("PnlMenu"));
    auto *menuRow = new QHBoxLayout(PnlMenu);
    menuRow->setContentsMargins(8, 4, 4, 4);
    cmbEmpresa = new TKsCmbCodigo(PnlMenu);
    cmbEmpresa->setObjectName(QStringLiteral("cmbEmpresa"));
    cmbEmpresa->setAccessibleName(QStringLiteral("Empresa"));
    cmbEmpresa->setToolTip(QStringLiteral("Empresa"));
    cmbEmpresa->setMinimumWidth(360);
    QPalette look = cmbEmpresa->palette();
    look.setColor(QPalette::Base, QColor::fromRgb(SystemColor::InfoBk));
    look.setColor(QPalette::Button, QColor::fromRgb(SystemColor::InfoBk));
    cmbEmpresa->setPalette(look);
    QFont bold = cmbEmpresa->font();
    bold.setBold(true);
    cmbEmpresa->setFont(bold);
    NotasTavrin = new TKNotas(PnlMenu);
    NotasTavrin->setObjectName(QStringLiteral("NotasTavrin"));
    NotasTavrin->setToolTip(QStringLiteral("Notas Tavrin"));
    NotasTavrin->setAccessibleName(QStringLiteral("Notas Tavrin"));
    NotasTavrin->setFixedSize(28, 28);
    NotasTavrin->setAutoRaise(true);
    NotasTavrin->setFocusPolicy(Qt::NoFocus);
    menuRow->addWidget(cmbEmpresa);
    menuRow->addWidget(NotasTavrin);
    menuRow->addStretch(1);
    top->addWidget(PnlMenu, 1);
    auto *pnlTavrin = new QWidget(gridPanel);
    pnlTavrin->setObjectName(QStringLiteral("PnlTavrin"));
    pnlTavrin->setFixedWidth(185);
    auto *logoLayout = new QHBoxLayout(pnlTavrin);
    logoLayout->setContentsMargins(0, 0, 0, 0);
    ImgTavrin = MakeProductLogo(pnlTavrin, 185, 63);
    logoLayout->addWidget(ImgTavrin);
    top->addWidget(pnlTavrin);
    layout->addWidget(gridPanel);

    auto *principal = new QWidget(central);
    principal->setObjectName(QStringLiteral("PnlFrmPrncpal"));
    auto *principalLayout = new QVBoxLayout(principal);
    principalLayout->setContentsMargins(6, 4, 6, 4);
    ScBFrm = new QScrollArea(principal);
    ScBFrm->setObjectName(QStringLiteral("ScBFrm"));
    ScBFrm->setFrameShape(QFrame::NoFrame);
    ScBFrm->setWidgetResizable(true);
    ScBFrm->setFocusPolicy(Qt::NoFocus);
    // Needs no parent here: setWidget below hands it to the scroll area, which then owns it.
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("Panel2"));
    auto *areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    auto *titleRow = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Subtítulo Reporte"), area);
    Label1->setObjectName(QStringLiteral("Label1"));
    EdtTitulo = new QLineEdit(area);
    EdtTitulo->setObjectName(QStringLiteral("EdtTitulo"));
    Label1->setBuddy(EdtTitulo);
    titleRow->addWidget(Label1);
    titleRow->addWidget(EdtTitulo, 1);
    areaLayout->addLayout(titleRow);
    DBGFrm = new TTavrinDBgrid(area);
    DBGFrm->setObjectName(QStringLiteral("DBGFrm"));
    DBGFrm->SetDataSource(DtsFrm);
    DBGFrm->SetColorFilaA(Qt::white);
    DBGFrm->SetColorFilaB(Qt::white);
    DBGFrm->SetColorFoco(Qt::blue);
    areaLayout->addWidget(DBGFrm, 1);
    ScBFrm->setWidget(area);
    principalLayout->addWidget(ScBFrm, 1);

    PnlOkCancel = new QWidget(principal);
    PnlOkCancel->setObjectName(QStringLiteral("PnlOkCancel"));
    auto *buttons = new QHBoxLayout(PnlOkCancel);
    buttons->setContentsMargins(0, 6, 0, 6);
    BitBtnPrelimin = Button(*PnlOkCancel, "BitBtnPrelimin", QStringLiteral("&Preliminar"),
                            QStringLiteral("Presentación Preliminar"));
    BitBtnPrelimin->setDefault(true);
    BitBtnImprimir = Button(*PnlOkCancel, "BitBtnImprimir", QStringLiteral("&Imprimir"), QStringLiteral("Imprimir"));
    DBQbe1 = new TKSDBQbe(PnlOkCancel);
    DBQbe1->setObjectName(QStringLiteral("DBQbe1"));
    DBQbe1->setText(QStringLiteral("&Selección"));
    DBQbe1->setToolTip(QStringLiteral("Selección y ordenamientos"));
    DBQbe1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // This is a tool button among push buttons, so it borrows their height as its minimum to line
    // up with them; BitBtnPrelimin must exist by now.
    DBQbe1->setMinimumSize(75, BitBtnPrelimin->sizeHint().height());
    DBQbe1->SetPermiteFiltro(false);
    BitBtnAyuda = Button(*PnlOkCancel, "BitBtnAyuda", QStringLiteral("Ay&uda"), QStringLiteral("Ayuda"));
    // Hidden but still connected below, so a screen that wants the button only has to show it. The
    // same goes for BitBtnCancelar.
    BitBtnAyuda->hide();
    BitBtnCancelar =
        Button(*PnlOkCancel, "BitBtnCancelar", QStringLiteral("&Cancelar"), QStringLiteral("Cancelar Proceso"));
    BitBtnCancelar->hide();
    buttons->addStretch(1);
    for (QWidget *button :
         std::initializer_list<QWidget *>{BitBtnPrelimin, BitBtnImprimir, DBQbe1, BitBtnAyuda, BitBtnCancelar})
        buttons->addWidget(button);
    buttons->addStretch(1);
    principalLayout->addWidget(PnlOkCancel);
    layout->addWidget(principal, 1);

    auto *status = new QWidget(central);
    status->setObjectName(QStringLiteral("PnlStatus"));
    status->setFixedHeight(22);
    auto *panels = new QHBoxLayout(status);
    panels->setContentsMargins(0, 0, 0, 0);
    panels->setSpacing(1);
    PnlHint = MakeStatusPanel(*status, QStringLiteral("PnlHint"));
    QFont italic = PnlHint->font();
    italic.setItalic(true);
    PnlHint->setFont(italic);
    PnlHint->setText(DefaultHint());
    pnlEmpresa = MakeStatusPanel(*status, QStringLiteral("pnlEmpresa"));
    pnlEmpresa->setMinimumWidth(80);
    auto *companyLayout = new QHBoxLayout(pnlEmpresa);
    companyLayout->setContentsMargins(2, 0, 2, 0);
    dbtEmpresa = new SDBText(pnlEmpresa);
    dbtEmpresa->setAlignment(Qt::AlignCenter);
    // The status line takes its initials from the current row of the company dataset, so no code
    // here has to copy them.
    dbtEmpresa->SetDataSource(DtsGnEmpre);
    dbtEmpresa->SetDataField(QStringLiteral("INI_EMPR"));
    companyLayout->addWidget(dbtEmpresa);
    pnlUsuario = MakeStatusPanel(*status, QStringLiteral("pnlUsuario"));
    pnlUsuario->setMinimumWidth(110);
    pnlPrograma = MakeStatusPanel(*status, QStringLiteral("pnlPrograma"));
    pnlPrograma->setMinimumWidth(80);
    pnlMotor = MakeStatusPanel(*status, QStringLiteral("pnlMotor"));
    pnlMotor->setFixedWidth(14);
    panels->addWidget(PnlHint, 1);
    panels->addWidget(pnlEmpresa);
    panels->addWidget(pnlUsuario);
    panels->addWidget(pnlPrograma);
    panels->addWidget(pnlMotor);
    layout->addWidget(status);

    setCentralWidget(central);
    // Comes after the buttons, since menu entries are connected to them, and before resize, which
    // adds the height of the finished menu bar.
    BuildMenus();

    // These controls show their tool tip in the status line through eventFilter. Lookups, notes
    // and navigator buttons that a screen adds are hooked later, in AsignarIconos.
    for (QWidget *watched :
         std::initializer_list<QWidget *>{DBQbe1, BitBtnImprimir, BitBtnPrelimin, NotasTavrin, ImgTavrin, cmbEmpresa})
        watched->installEventFilter(this);
    // activated fires when the user picks an item, even the same one again, and not when code sets
    // the index; filling the selector therefore starts no company change.
    connect(cmbEmpresa, qOverload<int>(&QComboBox::activated), this,
            [this] { Guarded([this] { cmbEmpresaChange(); }); });
    connect(ImgTavrin, &QToolButton::clicked, this, [this] { Guarded([this] { ImgTavrinClick(); }); });
    connect(BitBtnAyuda, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtnAyudaClick(); }); });
    connect(BitBtnCancelar, &QPushButton::clicked, this, &QWidget::close);
    connect(NotasTavrin, &QToolButton::clicked, this, [this] { Guarded([this] { ActualizarBitMapNota(); }); });
    setTabOrder(cmbEmpresa, EdtTitulo);
    setTabOrder(EdtTitulo, DBGFrm);
    setTabOrder(DBGFrm, BitBtnPrelimin);
    setTabOrder(BitBtnPrelimin, BitBtnImprimir);
    setTabOrder(BitBtnImprimir, DBQbe1);
    // The menu bar takes its height from the window, so it is added on top: with a bar of 22 the
    // window is 472 high and the contents keep 450.
    resize(690, 450 + menuBar()->sizeHint().height());
}

TfrmFormaReporte::~TfrmFormaReporte()
{
    // The installed handler captures this form, so leaving it in place would call into a destroyed
    // object. Without the flag, a form that never installed one would overwrite the current
    // handler with an empty one.
    if (handlerSet_)
        SetErrorHandler(previousHandler_);
}

void TfrmFormaReporte::BuildMenus()
{
    QMenuBar &bar = *menuBar();
    MnArchivo = bar.addMenu(QStringLiteral("&Archivo"));
    MnArchivo->setObjectName(QStringLiteral("Archivo1"));
    QAction *preview = MnArchivo->addAction(QStringLiteral("Presentación Preliminar"));
    preview->setObjectName(QStringLiteral("PresentacionPreliminar1"));
    QAction *page = MnArchivo->addAction(QStringLiteral("Preparar Página ..."));
    page->setObjectName(QStringLiteral("PrepararPagina1"));
    QAction *print = MnArchivo->addAction(QStringLiteral("Imprimir ..."));
    print->setObjectName(QStringLiteral("Imprimir1"));
    // They do what the screen's own buttons do.
    connect(preview, &QAction::triggered, BitBtnPrelimin, &QPushButton::click);
    // click does nothing on a disabled button, so disabling the button also stops its menu entry.
    connect(print, &QAction::triggered, BitBtnImprimir, &QPushButton::click);
    page->setEnabled(false);
    MnExportar = bar.addMenu(QStringLiteral("E&xportar"));
    MnExportar->setObjectName(QStringLiteral("Exportar1"));
    Texto1 = MnExportar->addAction(QStringLiteral("Texto"));
    Texto1->setObjectName(QStringLiteral("Texto1"));
    connect(Texto1, &QAction::triggered, this, [this] { Guarded([this] { Texto1Click(); }); });
    QAction *xml = MnExportar->addAction(QStringLiteral("XML"));
    xml->setObjectName(QStringLiteral("Xml1"));
    connect(xml, &QAction::triggered, this, [this] {
        Guarded([this] {
            const QString file = TFileDialog(this, QStringLiteral("Tavrin - Exportar "), QFileDialog::AcceptSave,
                                             QStringLiteral("XML|*.xml"), QStringLiteral("xml"))
                                     .Run();
            // An empty name ends the export without writing. The 2 selects the branch of
            // ExportarCDS that saves the dataset itself; the text entry passes 1.
            if (!file.isEmpty())
                ExportarCDS(2, file);
        });
    });
    // The grid's colours; a screen that wants them attaches this menu to its grid.
    PpMGrilla = new QMenu(this);
    PpMGrilla->setObjectName(QStringLiteral("PpMGrilla"));
    // Each row ties an object name and a caption to the method to run, so another colour command
    // needs one more row and no change to the loop.
    const struct {
        const char *name;
        const char16_t *caption;
        void (TfrmFormaReporte::*run)();
    } colours[] = {
        {"ColorFoco1", u"Color Foco", &TfrmFormaReporte::ColorFoco1Click},
        {"DesactivarColores1", u"Desactivar Colores", &TfrmFormaReporte::DesactivarColores1Click},
        {"ColoresDefault1", u"Colores Default", &TfrmFormaReporte::ColoresDefault1Click},
        {"ColorFilaA1", u"Color Fila A", &TfrmFormaReporte::ColorFilaA1Click},
        {"ColorFilaB1", u"Color Fila B", &TfrmFormaReporte::ColorFilaB1Click},
    };
    for (const auto &[name, caption, run] : colours) {
        QAction *item = PpMGrilla->addAction(QString::fromUtf16(caption));
        item->setObjectName(QString::fromLatin1(name));
        // The method pointer is copied into the lambda because the table is gone by the time the
        // item is triggered.
        connect(item, &QAction::triggered, this, [this, run = run] { Guarded([this, run] { (this->*run)(); }); });
    }
    // A disabled action placed directly on the bar serves as a text label; ShowDatabaseInformation
    // fills it in.
    InfoBde = bar.addAction(QString());
    InfoBde->setObjectName(QStringLiteral("InfoBde"));
    InfoBde->setEnabled(false);
}

QString TfrmFormaReporte::DefaultHint()
{
    return QStringLiteral("Tavrin: gestión humana y nómina");
}

std::unique_ptr<SessionStartUp> TfrmFormaReporte::MakeStartUp()
{
    return std::make_unique<ReportStartUp>(*this);
}

// Asking for winId makes Qt create the native window when there is none yet, so this is more than
// a plain read.
qint64 TfrmFormaReporte::WindowHandle() const
{
    return qint64(const_cast<TfrmFormaReporte *>(this)->winId());
}

// The title for error messages, previews and the error library: the one held by the notes button
// when it is filled, else the application's display name.
QString TfrmFormaReporte::ApplicationTitle() const
{
    return NotasTavrin->FTituloForma.isEmpty() ? QApplication::applicationDisplayName() : NotasTavrin->FTituloForma;
}

void TfrmFormaReporte::ShowError(const QString &text)
{
    ShowFormError(*this, text, ApplicationTitle());
}

void TfrmFormaReporte::Terminate()
{
    // Set before quitting is requested, so that FormCreate does not report a successful start when
    // start-up itself asked for the end.
    terminated_ = true;
    QuitOnceIdle();
}

void TfrmFormaReporte::ShowUser(const QString &text)
{
    pnlUsuario->setText(text);
    // The panel shows the text it is given, but the notes button needs the user code, so the
    // session must already hold it when this is called.
    NotasTavrin->FUsuario = session_.gStCodiUsua;
}

void TfrmFormaReporte::LoadCompanies(const QStringList &codes, const QStringList &names)
{
    FillCompanySelector(*cmbEmpresa, cmbEmpresa->Codigos(), codes, names);
}

void TfrmFormaReporte::SelectCompany(qsizetype index)
{
    // Silences the selector, currentIndexChanged included, until the end of the scope, so that
    // placing the selection from code sets off no listener.
    const QSignalBlocker quiet(cmbEmpresa);
    cmbEmpresa->setCurrentIndex(int(index));
}

void TfrmFormaReporte::SetQueryDateFormat(const QString &format)
{
    DBQbe1->SetFormatoFecha(format);
}

QString TfrmFormaReporte::NotesFormKey() const
{
    return NotasTavrin->FForma;
}

void TfrmFormaReporte::ShowNotesPicture(bool notes)
{
    NotasTavrin->SetGlyph(notes);
}

void TfrmFormaReporte::ShowDatabaseInformation(const QString &caption, const QColor &colour)
{
    InfoBde->setText(caption);
    PaintEngineLight(*pnlMotor, colour);
}

void TfrmFormaReporte::showEvent(QShowEvent *event)
{
    TFrmCliAncestro::showEvent(event);
    if (startTried_)
        return;
    // Queued so that start-up runs from the event loop, once the show event has been dealt with.
    // Showing the window twice before then can queue two calls; the test at the top of FormCreate
    // lets only the first one do the work.
    QMetaObject::invokeMethod(
        this, [this] { (void)FormCreate(); }, Qt::QueuedConnection);
}

// Answers true only when start-up came back Ready, nobody called Terminate meanwhile and Guarded
// reported success. A later call repeats the stored outcome.
bool TfrmFormaReporte::FormCreate()
{
    if (startTried_)
        return started_;
    // Set before the start and not after it, so a call that arrives while Start is running does
    // not begin a second one, and a failed start is not retried.
    startTried_ = true;
    startUp_ = MakeStartUp();
    const bool done = Guarded([this] {
        const WaitCursor wait;
        started_ = startUp_->Start() == SessionStartUp::Outcome::Ready && !terminated_;
    });
    return done && started_;
}

// Meant to run once for a form: a second call would save this form's own handler as the previous
// one, and the destructor would then put that back.
void TfrmFormaReporte::SetupEventosForma()
{
    previousHandler_ = SetErrorHandler([this](const std::exception &error) { AppException(error); });
    handlerSet_ = true;
}

void TfrmFormaReporte::SetupControlesFoma()
{
    // Takes one override cursor off Qt's stack; with none there the call has no effect.
    QApplication::restoreOverrideCursor();
    pnlPrograma->setText(session_.gStNombProg);
    // The named entry shows that this has run before. addAction makes the menu the parent of the
    // action, which is why findChild sees it and the entries are not added twice.
    if (MnExportar->findChild<QAction *>(QStringLiteral("AdmonTareas1")))
        return;
    QAction *tasks = MnExportar->addAction(QStringLiteral("Administrador de Tareas"));
    tasks->setObjectName(QStringLiteral("AdmonTareas1"));
    tasks->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Q));
    connect(tasks, &QAction::triggered, this, &TfrmFormaReporte::MostrarAdmonTareas);
    QAction *qbe = MnExportar->addAction(QStringLiteral("QBE"));
    qbe->setObjectName(QStringLiteral("QBE1"));
    qbe->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(qbe, &QAction::triggered, this, &TfrmFormaReporte::ActivarQBE);
}

void TfrmFormaReporte::MostrarAdmonTareas()
{
    BringMenuForward(session_.gHandleTareas);
}

void TfrmFormaReporte::AsignarIconos()
{
    DBQbe1->setAutoRaise(false);
    // The screen's own lookups, searches and notes show their hints in the status line too.
    AssignComponentPictures(*this, {DBQbe1, NotasTavrin},
                            [this](QToolButton &button) { button.installEventFilter(this); });
    for (TKNavegador *navigator : findChildren<TKNavegador *>()) {
        navigator->SetButtonHeight(28);
        // One button with a tool tip of its own is enough to keep the navigator's hints as the
        // screen set them, even where others are blank; the standard texts go in only when all are
        // blank.
        bool hinted = false;
        for (int button = 0; button < TDBNavigator::ButtonCount; ++button)
            hinted = hinted || !navigator->ButtonAt(TDBNavigator::Button(button)).toolTip().isEmpty();
        for (int button = 0; button < TDBNavigator::ButtonCount; ++button) {
            QToolButton &shown = navigator->ButtonAt(TDBNavigator::Button(button));
            // Indexed by button number, so BtnHintOpcion needs a text for each navigator button,
            // in the same order.
            if (!hinted)
                shown.setToolTip(Mordrel::BtnHintOpcion[size_t(button)]);
            shown.installEventFilter(this);
        }
    }
}

void TfrmFormaReporte::ActualizarBitMapNota()
{
    // The notes are looked up only when translating; otherwise the picture stays as
    // ShowNotesPicture left it.
    if (translates_)
        NotasTavrin->SetGlyph(Mordrel::ExistenNotas(*NotasTavrin));
}

void TfrmFormaReporte::DwAsignarRptPreview(const QList<QObject *> &components)
{
    for (QObject *component : components) {
        // findChildren looks below each component and not at the component itself, so pass the
        // owner of the reports, not a report. Entries must not be null. The callback captures this
        // form, which therefore has to outlive any preview.
        for (TReportComponent *report : component->findChildren<TReportComponent *>())
            report->OnPreview = [this](ReportPreview &preview) { DwRptPreview(preview); };
    }
}

void TfrmFormaReporte::DwRptPreview(QWidget &preview) const
{
    preview.setWindowTitle(ApplicationTitle());
    // Qt hides a visible window when its flags change, so this suits a preview that has not been
    // shown yet.
    preview.setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
}

void TfrmFormaReporte::cmbEmpresaChange()
{
    // Before FormCreate has run there is no start-up object, and after a failed start it must not
    // be asked to change company; in both cases the choice is ignored.
    if (!startUp_ || !started_)
        return;
    startUp_->ChangeCompany(cmbEmpresa->SelectedCode());
}

void TfrmFormaReporte::IniciarIdioma()
{
    if (!translates_)
        return;
    const WaitCursor wait;
    try {
        // A dataset of its own, because InicLanguage closes the one it gets and replaces its
        // statement; the form's datasets keep theirs.
        SClientDataSet temporal;
        temporal.SetRemoteServer(DCOMCnction);
        temporal.SetProviderName(QStringLiteral("DtsPTemporal"));
        InicLanguage(&temporal, qint16(ToInteger(session_.gStCodiEmpr)), session_.gStNombProg);
        // Inside the same try block as the loading, so when reading the language raises an error
        // no translation is attempted.
        Traducir(*this);
    } catch (const std::exception &) {
        // The screen keeps its texts.
    }
}

int TfrmFormaReporte::ExecRemoteFunction(const QString &FunctionName, const QVariant &pDataIn, QVariant &pDataOut,
                                         QString &pStError)
{
    return ExecRemoteFunctionTS(*DCOMCnction, FunctionName, pDataIn, pDataOut, pStError);
}

void TfrmFormaReporte::FormatoFechaQBE(const QString &format)
{
    // The session's client date was written in the old format, so the old settings are copied
    // before the change. The date is read with them and written back in the new format.
    const FormatSettings previous = Formats();
    Formats().shortDateFormat = format;
    DBQbe1->SetFormatoFecha(format);
    // A text that does not read as a date in the old format stays as it is.
    if (const std::optional<DateTime> date = ParseDateTime(session_.gStFechaCliente, previous))
        session_.gStFechaCliente = DateTimeToText(*date);
    // The format settings belong to the process, so search buttons in the other top-level windows,
    // hidden ones included, have to follow.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        for (TKSDBQbe *search : window->findChildren<TKSDBQbe *>())
            search->SetFormatoFecha(format);
    }
}

// Sets an upper limit and not the size itself: with Alto at 768 the window can be at most 750
// high, and it shrinks only if it is taller at the time.
void TfrmFormaReporte::CambiarAltura(int Alto)
{
    setMaximumHeight(Alto - 18);
}

void TfrmFormaReporte::CambiarTamano(int Alto, int Ancho)
{
    setMaximumHeight(Alto - 18);
    setMaximumWidth(Ancho - 2);
}

void TfrmFormaReporte::DibujarPanels(const QColor &colour)
{
    PaintPanels({PnlHint, pnlUsuario, pnlPrograma, pnlEmpresa}, colour);
}

bool TfrmFormaReporte::eventFilter(QObject *watched, QEvent *event)
{
    // Only watches: the result comes from the base class, so the control still receives its own
    // enter and leave events.
    if (event->type() == QEvent::Enter)
        MostrarHint(watched);
    else if (event->type() == QEvent::Leave)
        KillHint();
    return TFrmCliAncestro::eventFilter(watched, event);
}

void TfrmFormaReporte::MostrarHint(const QObject *control)
{
    // A control without a tool tip leaves the text already shown in place.
    if (auto *widget = qobject_cast<const QWidget *>(control); widget && !widget->toolTip().isEmpty())
        PnlHint->setText(widget->toolTip());
}

void TfrmFormaReporte::KillHint()
{
    PnlHint->setText(DefaultHint());
}

void TfrmFormaReporte::InformacionBDE(const QString &driver, const QString &database, const QString &server)
{
    // The report screens write a blank after "Base :", unlike the master forms; the engine's colour is theirs.
    QString caption = QStringLiteral("    Motor :") + driver;
    // For "ORA" the database name stands in the server's place and the base stays blank: database
    // "X" reads "Base :   Servidor : X". For other drivers, database "X" on server "Y" reads "Base
    // : X  Servidor : Y".
    if (driver == u"ORA")
        caption += QStringLiteral("  Base :   Servidor : ") + database;
    else
        caption += QStringLiteral("  Base : ") + database + QStringLiteral("  Servidor : ") + server;
    if (translates_)
        caption += QStringLiteral("     Protocolo: ") + session_.gStProtocolo;
    // The session gets both names for every driver, including the server that the caption leaves
    // out for "ORA".
    session_.gStSrvDB = server;
    session_.gStNomDB = database;
    // With gBoTraza on, a fixed yellow takes the place of the engine's colour, so the light then
    // tells nothing about the database.
    ShowDatabaseInformation(caption, gBoTraza ? QColor(0xFF, 0xFF, 0x06)
                                              : DatabaseInformation::Of(driver, database, server).colour);
}

QStringList TfrmFormaReporte::GetLocalIP()
{
    return LocalIPv4Addresses();
}

void TfrmFormaReporte::QBE1Click()
{
    // animateClick returns at once and the click follows from the event loop, so a caller cannot
    // count on the search having opened on return.
    if (DBQbe1->isEnabled())
        DBQbe1->animateClick();
}

void TfrmFormaReporte::Texto1Click()
{
    const QString file = TFileDialog(this, QStringLiteral("Tavrin - Exportar "), QFileDialog::AcceptSave,
                                     QStringLiteral("Texto|*.txt"), QStringLiteral("txt"))
                             .Run();
    if (!file.isEmpty())
        ExportarCDS(1, file);
}

bool TfrmFormaReporte::event(QEvent *event)
{
    // Qt tells a window that a modal window now blocks it, and when that window is gone.
    if (event->type() == QEvent::WindowBlocked)
        ApplicationEventsModalBegin();
    else if (event->type() == QEvent::WindowUnblocked)
        ApplicationEventsModalEnd();
    return TFrmCliAncestro::event(event);
}

void TfrmFormaReporte::ApplicationEventsModalBegin()
{
    // The form's contents, not the form: a dialog that the form owns would be disabled with it.
    for (QWidget *part : {centralWidget(), static_cast<QWidget *>(menuBar())})
        part->setEnabled(false);
    for (TDBGrid *grid : findChildren<TDBGrid *>())
        grid->setEnabled(false);
}

void TfrmFormaReporte::ApplicationEventsModalEnd()
{
    for (QWidget *part : {centralWidget(), static_cast<QWidget *>(menuBar())})
        part->setEnabled(true);
    // Each grid was disabled on its own account, not just through its parent, so enabling the
    // central widget does not bring it back; it has to be enabled here.
    for (TDBGrid *grid : findChildren<TDBGrid *>())
        grid->setEnabled(true);
}

void TfrmFormaReporte::AppException(const std::exception &error)
{
    // The destructor runs on each way out, early returns included. It empties the whole stack of
    // override cursors, because the error may have skipped the code that would have restored them.
    struct NormalCursor {
        ~NormalCursor()
        {
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
        }
    } const normal;
    // Handled before anything else, with a plain message, because loading a library or preparing
    // more text needs memory too.
    if (dynamic_cast<const std::bad_alloc *>(&error)) {
        ShowMessageBox(QStringLiteral("No hay memoria suficiente para continuar."), MessageKind::Error,
                       unsigned(MessageButton::Ok), ApplicationTitle(), this);
        return;
    }
    // Loaded by name at the first error and kept for the life of the process.
    static SharedLibrary library;
    // A failed load leaves the object unloaded, so the next error tries again.
    if (!library.Loaded() && !library.Load(QStringLiteral("Istrel.dll"))) {
        // The error that the library was to show is not lost: it goes out with the reason it could not be shown.
        ShowMessageBox(QStringLiteral("No se ha sido posible cargar la librería de Errores: Istrel.dll.\n\n")
                           + MessageOf(error),
                       MessageKind::Error, unsigned(MessageButton::Ok), ApplicationTitle(), this);
        return;
    }
    gHIstrel = true;
    using ShowError = void(QWidget *, TavrinWideString, TavrinWideString, int, const std::exception *);
    // The type must match the exported function exactly: the lookup goes by name alone and cannot
    // detect a wrong signature.
    auto *show = library.Resolve<ShowError>("PGnMostrarError");
    if (!show)
        return;
    // The title and the kind are named objects so that what Get returns stays valid throughout the
    // call.
    const WideText title(ApplicationTitle());
    // The older build knows no kind of its own for resources.
    const QString letter = ErrorKindLetter(error);
    // With translates_ off, "R" goes out as "X"; the other letters pass unchanged.
    const WideText kind(!translates_ && letter == u'R' ? QStringLiteral("X") : letter);
    show(this, title.Get(), kind.Get(), 0, &error);
}

void TfrmFormaReporte::ImgTavrinClick()
{
    if (!translates_) {
        // The older build names the screen by its caption, in the product's common about box.
        ShowAboutBox(this, windowTitle(), session_.gStNombProg, session_.gStFechaCliente, session_.gStVersionCliente,
                     session_.gStSvrDate, session_.gStSvrVersion);
        return;
    }
    AboutBoxOptions options;
    options.caption = QStringLiteral("Acerca de TAVRIN HCM");
    options.fileAsGiven = true;
    ShowAboutBox(this, NotasTavrin->FTituloForma, session_.gStNombProg, session_.gStFechaCliente,
                 session_.gStVersionCliente, session_.gStSvrDate, session_.gStSvrVersion, options);
}

void TfrmFormaReporte::BitBtnAyudaClick()
{
    // An empty answer means there is no help to open. A name that contains "://" is handed on as
    // it stands, while a plain path goes through LocalPath first.
    const QString file = ModuleHelpFile(*this, session_.gStNombProg);
    if (file.isEmpty())
        return;
    (void)StartProgram(QStringLiteral("xdg-open"), {file.contains(QLatin1String("://")) ? file : LocalPath(file)});
}

// Decides for the text export whether a column is written, from the session's gBoUsuaAudi flag and
// the statement held by the search button.
bool TfrmFormaReporte::pGFiltrarCopia(const TField &field) const
{
    return ExportsField(field, session_.gBoUsuaAudi, DBQbe1->SQLUpperCase());
}

// Kind 2 saves the dataset's own file and needs a TClientDataSet; any other kind is written as
// text. The column filter applies to the text only, so kind 2 does not pass through
// pGFiltrarCopia.
void TfrmFormaReporte::ExportarCDS(int kind, const QString &fileName)
{
    TDataSet *data = DtsFrm->DataSet();
    if (!data)
        return;
    const WaitCursor wait;
    if (kind == 2) {
        if (auto *client = qobject_cast<TClientDataSet *>(data))
            client->SaveToFile(fileName);
        return;
    }
    ExportText(
        *data, fileName, [this](const TField &field) { return pGFiltrarCopia(field); }, ExportBytes::CodePage);
}

void TfrmFormaReporte::EstablecerColoresGrilla()
{
    DBGFrm->LeerColores(LocalPath(TextosIni));
}

void TfrmFormaReporte::GuardarColoresGrilla()
{
    DBGFrm->GuardarColores(LocalPath(TextosIni));
}

void TfrmFormaReporte::CustomColor(QChar kind, const QColor &chosen)
{
    // Only a true answer from ElegirColor marks the colours as changed, and that mark is what
    // makes closeEvent offer to save them.
    if (DBGFrm->ElegirColor(kind, chosen, this))
        gBoCambioGrilla = true;
}

void TfrmFormaReporte::ColoresDefault1Click()
{
    DBGFrm->EstablecerColores(false, u'G', QVariant());
    gBoCambioGrilla = true;
}

void TfrmFormaReporte::DesactivarColores1Click()
{
    // The same call as in ColoresDefault1Click apart from the first argument, which is true to
    // switch the colours off and false to set the default ones.
    DBGFrm->EstablecerColores(true, u'G', QVariant());
    gBoCambioGrilla = true;
}

void TfrmFormaReporte::closeEvent(QCloseEvent *event)
{
    // The flag is tested first, so the question appears only after a colour change. Any answer but
    // Yes leaves the stored colours as they were.
    if (gBoCambioGrilla
        && ShowMessageBox(QStringLiteral("Desea Guardar La Nueva Configuración de Colores de La Grilla"),
                          MessageKind::Confirmation, MessageButton::Yes | MessageButton::No, {}, this)
               == MessageButton::Yes)
        Guarded([this] { GuardarColoresGrilla(); });
    // Cleared whatever the answer was, so closing again does not repeat the question.
    gBoCambioGrilla = false;
    // There is no start-up object when the window closes before FormCreate has run.
    if (startUp_)
        startUp_->Close();
    TFrmCliAncestro::closeEvent(event);
}

} // namespace tavrin
