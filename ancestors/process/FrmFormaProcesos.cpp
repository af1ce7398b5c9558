/*
 * Gives process screens their common window and the steps that start their session. The form's
 * constructor builds connection, datasets, controls and menus; showing it queues FormCreate, which
 * makes a ProcessStartUp and runs it once. That object works on the form and the session
 * variables: it binds lookups, applies permissions, enters the company and filters the selection.
 * User actions then arrive through slots, and a change of company goes back to the start-up
 * object. An application-wide event filter shows hints and greys the form while a modal window is
 * open.
 */
#include "ancestors/process/FrmFormaProcesos.h"

#include "ancestors/process/DlgSarnflags.h"
#include "ancestors/session/FormPieces.h"
#include "ancestors/session/MenuHandOver.h"
#include "ancestors/session/PermissionText.h"
#include "companions/istrel/PGnMostrarError.h"
#include "components/grid/DesktopColor.h"
#include "components/lookups/KPField.h"
#include "components/lookups/KPQuery.h"
#include "components/navigation/ComponentPictures.h"
#include "components/navigation/GlyphIcon.h"
#include "documents/office/Brenlak.h"
#include "platform/core/Errors.h"
#include "platform/core/Files.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/core/WideString.h"
#include "platform/data/Field.h"
#include "platform/data/QuietWalk.h"
#include "platform/data/SqlChecker.h"
#include "platform/desktop/Programs.h"
#include "platform/desktop/TaskWindow.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/WaitCursor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <malloc.h>

#include <array>
#include <functional>

namespace tavrin::UGnProce {

ProcessSessionVariables Session;
QStringList gArStSarnFlag;

ProcessStartUp::ProcessStartUp(ProcessSessionVariables &session, TFrmFormaProcesos &form)
    : SessionStartUp(session, *form.DCOMCnction, form), session_(session), form_(form)
{}

// The search goes through all descendants of the form, so controls that a derived screen has
// placed are bound as well. One created after this pass gets no server here.
void ProcessStartUp::BindComponents()
{
    for (TKPField *lookup : form_.findChildren<TKPField *>())
        lookup->SetServidor(form_.DCOMCnction);
    for (TKPQuery *lookup : form_.findChildren<TKPQuery *>())
        lookup->SetServidor(form_.DCOMCnction);
    for (TKNotas *notes : form_.findChildren<TKNotas *>()) {
        notes->SetServidor(form_.DCOMCnction);
        notes->FUsuario = session_.gStCodiUsua;
        // The form's object name becomes the key of its notes, which NotesFormKey reads back, so a
        // screen must carry its final name by now.
        notes->FForma = form_.objectName();
    }
}

void ProcessStartUp::SetUpForm()
{
    SessionStartUp::SetUpForm();
    // The previous handler is kept in the form, whose destructor puts it back. The lambda holds
    // this start-up object, so the handler must not outlive it.
    form_.previousHandler_ = SetErrorHandler([this](const std::exception &error) { form_.AppException(error); });
    form_.handlerSet_ = true;
}

QString ProcessStartUp::TaskNumber() const
{
    // The menu puts the permission text with the task number third on the screen's command line.
    return PermissionText::TaskNumber(QCoreApplication::arguments().value(3), session_.gSmPosTipUs);
}

// The auditor mark is cleared before the permissions are decoded and set again only after access
// is granted, so a refusal cannot leave an earlier mark in place. The permissions for single
// actions are copied only when there is a user code; without one the session keeps what it had.
void ProcessStartUp::ApplyPermissions()
{
    session_.gStDriver = Reply().driver;
    session_.gStParEmp = Reply().permissionText;
    session_.gBoUsuaAudi = false;
    const ProcessAccess access =
        ProcessAccess::Decode(session_.gStParEmp, session_.gSmPosTipUs, !session_.gStCodiUsua.isEmpty());
    if (!session_.gStCodiUsua.isEmpty()) {
        session_.gStParPerMod = access.modify;
        session_.gStParPerIns = access.insert;
        session_.gStParPerBor = access.remove;
        session_.gStParPerCon = access.query;
        session_.gStParPerRep = access.report;
    }
    if (!access.granted) {
        ShowMessageBox(QStringLiteral("El Usuario No Tiene Permiso Para Acceder Al Programa"), MessageKind::Information,
                       unsigned(MessageButton::Ok), {}, &form_);
        form_.Terminate();
        // Nothing more of the start-up runs for a user who may not be here: no company, no query.
        throw Abort();
    }
    session_.gBoUsuaAudi = access.auditor;
    form_.PEjePerm(access.run);
}

// The order counts: the selection is initialised, the company change sets its company and reopens
// it without rows, and only then does a link's condition go into the statement. Without a company
// selector the company change is skipped.
void ProcessStartUp::SetUpQuery()
{
    form_.KSDBQbe1->Inicializar(false);
    if (form_.cmbEmpresa)
        ChangeProcessCompany(form_.cmbEmpresa->SelectedCode());
    if (!session_.gBoParametro)
        return;
    // A non-zero tag joins the company with AND, for a statement that already has its WHERE;
    // otherwise the WHERE is added here. Company "7", tag 0 and the link "AND NUM_DOCU = 5" give
    // the base statement followed by " WHERE COD_EMPR = 7 AND (NUM_DOCU = 5)".
    ApplyHyperlinkFilter(
        (form_.KSDBQbe1->Tag() != 0 ? QStringLiteral(" AND COD_EMPR = ") : QStringLiteral(" WHERE COD_EMPR = "))
        + QString::number(ToInteger(session_.gStCodiEmpr)));
}

void ProcessStartUp::ApplyHyperlinkFilter(const QString &head)
{
    auto *query = qobject_cast<SClientDataSet *>(form_.KSDBQbe1->Dataset());
    if (!query)
        return;
    // The link's condition comes from another program: it may name only the selection's fields and compare them
    // with values, and it stays one condition after the ancestor's.
    QString condition = Trim(session_.gStParHpv);
    // A leading AND is taken off because the statement below supplies its own. The brackets put
    // round the condition there keep an OR inside it from reaching past the company condition.
    if (condition.startsWith(QLatin1String("AND"), Qt::CaseInsensitive))
        condition = Trim(condition.mid(3));
    CheckCondition(condition, form_.QueryFieldNames(), QStringLiteral("Vínculo"));
    // The company change has just reopened the selection empty; the link's rows are read from the statement as the
    // screen made it, not after that empty condition.
    const QString base =
        form_.KSDBQbe1->BaseStatement().isEmpty() ? query->CommandText() : form_.KSDBQbe1->BaseStatement();
    query->Close();
    query->SetCommandText(Trim(base) + head + QStringLiteral(" AND (") + condition + u')');
    query->Open();
    // The mark is cleared only once the rows are open, so a link is applied a single time; when
    // opening throws, the mark stays set.
    session_.gBoParametro = false;
}

// Each engine can have its own date format, looked up with the driver's name. A missing file or an
// empty entry leaves the format that the selection already has.
void ProcessStartUp::SetQueryDateFormat()
{
    const QString path = LocalPath(QStringLiteral("c:\\Tavrin\\Version\\textos.ini"));
    if (!QFileInfo::exists(path))
        return;
    const QString configured = Profile(path).ReadString(u"FechaQBE", Reply().driver);
    if (!configured.isEmpty())
        form_.KSDBQbe1->SetFormatoFecha(configured);
}

void ProcessStartUp::SetUpTools()
{
    form_.pnlPrograma->setText(session_.gStNombProg);
    ActualizarBitMapNota();
}

void ProcessStartUp::ShowDatabaseInformation()
{
    const SignOnInfo &reply = Reply();
    session_.gStSrvDB = reply.server;
    session_.gStNomDB = reply.database;
    // Oracle names its database where the others name their server.
    const QString caption = reply.driver == u"ORA"
                                ? QStringLiteral("    Motor :ORA  Base:                Servidor: ") + reply.database
                                : QStringLiteral("    Motor :") + reply.driver + QStringLiteral("  Base: ")
                                      + reply.database + QStringLiteral("  Servidor: ") + reply.server;
    form_.ShowDatabaseInformation(caption, DatabaseInformation::Of(reply.driver, reply.database, reply.server).colour);
}

// Used at start-up and again from cmbEmpresaChange. Session, server and selection must agree on
// the company, so all three are changed together here, and the selection is requeried last, when
// the other two already know the new code.
void ProcessStartUp::ChangeProcessCompany(const QString &code)
{
    if (code.isEmpty()) {
        form_.ShowError(QStringLiteral("Usuario No tiene permiso de acceso a ésta empresa!!!"));
        form_.Terminate();
        // The application ends: nothing is asked of the server for a company the user may not enter.
        throw Abort();
    }
    session_.gStCodiEmpr = code;
    session_.applicationTag = ToInteger(code);
    Connection().AppServer().Call(QStringLiteral("AsignaEmpresa"), {QVariantList{session_.applicationTag}});
    form_.KSDBQbe1->FCodEmpr = QString::number(session_.applicationTag);
    // The condition 1=0 holds for no row, so the former company's rows leave the screen and none
    // of the new company's are read yet.
    if (form_.KSDBQbe1->Dataset())
        form_.KSDBQbe1->Kquery(QStringLiteral(" And  1=0"));
    // The panels take the tool tip colour while the company differs from gStCodiEmprOrg, and the
    // normal face colour when both are the same.
    form_.DibujarPanels(session_.gStCodiEmprOrg != session_.gStCodiEmpr ? QColor::fromRgb(SystemColor::InfoBk)
                                                                        : QColor::fromRgb(SystemColor::BtnFace));
}

TFrmFormaProcesos::TFrmFormaProcesos(QWidget *parent) : TFrmFormaProcesos(parent, UGnProce::Session, Edition{}) {}

TFrmFormaProcesos::TFrmFormaProcesos(QWidget *parent, ProcessSessionVariables &session, const Edition &edition)
    : QMainWindow(parent), session_(session), edition_(edition)
{
    // Before anything is built: a copy too many ends here.
    PBJustOne1 = new TPBJustOne(this);
    setObjectName(QStringLiteral("FrmFormaProcesos"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(8);
    setFont(arial);

    DCOMCnction = new SDCOMConnection(this);
    DCOMCnction->setObjectName(edition_.company ? QStringLiteral("DCOMCnction") : QStringLiteral("DComCnction"));
    CdsTemporal = new SClientDataSet(this);
    CdsTemporal->setObjectName(QStringLiteral("CdsTemporal"));
    CdsTemporal->SetProviderName(QStringLiteral("DtsPTemporal"));
    CdsTemporal->SetRemoteServer(DCOMCnction);
    // Build makes the company selector on the same condition, so PCargarEmpresa, which uses both
    // this dataset and the selector, needs the edition with a company.
    if (edition_.company) {
        QryGnUempr = new SClientDataSet(this);
        QryGnUempr->setObjectName(QStringLiteral("QryGnUempr"));
        QryGnUempr->SetProviderName(QStringLiteral("DtsPGnUempr"));
        QryGnUempr->SetRemoteServer(DCOMCnction);
        QryGnUempr->SetCommandText(QStringLiteral("select * from gn_uempr where cod_usua  = :P_COD_USUA"));
    }
    DtsFrm = new SDataSource(this);
    // The numbering borrows CdsTemporal: a call to Leer_Consecutivo or Actualizar_Consecutivo
    // closes whatever a screen has open in it, so rows that are still needed must be copied first.
    numbering_ = std::make_unique<DocumentNumbering>(*CdsTemporal);
    Build();
}

// The handler goes back before the members are destroyed, because the installed one reaches this
// form through the start-up object. A form that never got as far as SetUpForm has installed none
// and leaves the current handler alone.
TFrmFormaProcesos::~TFrmFormaProcesos()
{
    if (handlerSet_)
        SetErrorHandler(previousHandler_);
}

QString TFrmFormaProcesos::DefaultHint()
{
    return QStringLiteral("Tavrin: procesos");
}

// Slots that may throw go through Guarded, since Qt does not support exceptions that pass through
// its signal delivery. The company selector is made only in the edition with a company, which is
// why LoadCompanies, SelectCompany and SetUpQuery test it first.
void TFrmFormaProcesos::Build()
{
    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *top = new QWidget(central);
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(4, 2, 4, 2);
    NotasTavrin = new TKNotas(top);
    NotasTavrin->setObjectName(QStringLiteral("NotasTavrin"));
    if (edition_.company)
        NotasTavrin->setToolTip(QStringLiteral("Notas Tavrin"));
    NotasTavrin->setAccessibleName(QStringLiteral("Notas Tavrin"));
    topLayout->addWidget(NotasTavrin);
    if (edition_.company) {
        cmbEmpresa = new TKsCmbCodigo(top);
        cmbEmpresa->setObjectName(QStringLiteral("cmbEmpresa"));
        cmbEmpresa->setMinimumWidth(400);
        cmbEmpresa->setAccessibleName(QStringLiteral("Empresa"));
        QFont bold = cmbEmpresa->font();
        bold.setBold(true);
        cmbEmpresa->setFont(bold);
        QPalette palette = cmbEmpresa->palette();
        palette.setColor(QPalette::Base, QColor::fromRgb(SystemColor::InfoBk));
        cmbEmpresa->setPalette(palette);
        // The activated signal is sent for a choice made by the user, not for an index set in
        // code, so filling or presetting the list does not change the company.
        connect(cmbEmpresa, &QComboBox::activated, this, [this] { Guarded([this] { cmbEmpresaChange(); }); });
        topLayout->addWidget(cmbEmpresa);
    }
    topLayout->addStretch();
    ImgTavrin = MakeProductLogo(top, 185, 65);
    connect(ImgTavrin, &QToolButton::clicked, this, [this] { Guarded([this] { ImgTavrinClick(); }); });
    topLayout->addWidget(ImgTavrin);
    outer->addWidget(top);

    ScBFrm = new QWidget(central);
    ScBFrm->setObjectName(QStringLiteral("ScBFrm"));
    auto *work = new QVBoxLayout(ScBFrm);
    PnlOkCancel = new QWidget(ScBFrm);
    auto *buttons = new QHBoxLayout(PnlOkCancel);
    buttons->setContentsMargins(0, 0, 0, 0);
    KSDBQbe1 = new TKSDBQbe(PnlOkCancel);
    KSDBQbe1->setObjectName(QStringLiteral("KSDBQbe1"));
    KSDBQbe1->setText(QStringLiteral("&Selección"));
    KSDBQbe1->setToolTip(QStringLiteral("Selección y ordenamientos"));
    KSDBQbe1->SetPermiteFiltro(false);
    KSDBQbe1->setAutoRaise(false);
    KSDBQbe1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Here the selection is a button with its caption, not the toolbar's square.
    KSDBQbe1->setMinimumSize(0, 0);
    KSDBQbe1->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    BitBtnAcepta = new QPushButton(QStringLiteral("&Aceptar"), PnlOkCancel);
    BitBtnAcepta->setObjectName(QStringLiteral("BitBtnAcepta"));
    BitBtnAcepta->setToolTip(QStringLiteral("Aceptar proceso"));
    BitBtnAcepta->setDefault(true);
    // The screen without company trims nothing; its Accept is the derived form's alone.
    if (edition_.company)
        connect(BitBtnAcepta, &QPushButton::clicked, this, [] { LiberarMemoria(); });
    BitBtnCancela = new QPushButton(QStringLiteral("&Cancelar"), PnlOkCancel);
    BitBtnCancela->setObjectName(QStringLiteral("BitBtnCancela"));
    BitBtnCancela->setToolTip(QStringLiteral("Cancelar proceso"));
    BitBtnCancela->hide();
    connect(BitBtnCancela, &QPushButton::clicked, this, &QWidget::close);
    BitBtnAyuda = new QPushButton(QStringLiteral("Ay&uda"), PnlOkCancel);
    BitBtnAyuda->setObjectName(QStringLiteral("BitBtnAyuda"));
    BitBtnAyuda->setToolTip(QStringLiteral("Ayuda"));
    BitBtnAyuda->hide();
    if (edition_.company)
        connect(BitBtnAyuda, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtnAyudaClick(); }); });
    buttons->addWidget(KSDBQbe1);
    buttons->addStretch();
    buttons->addWidget(BitBtnAcepta);
    buttons->addWidget(BitBtnCancela);
    buttons->addWidget(BitBtnAyuda);
    work->addStretch();
    work->addWidget(PnlOkCancel);
    ProgressBar1 = new QProgressBar(ScBFrm);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    ProgressBar1->setAccessibleName(QStringLiteral("Avance del proceso"));
    work->addWidget(ProgressBar1);
    outer->addWidget(ScBFrm, 1);

    auto *status = new QWidget(central);
    auto *statusLayout = new QHBoxLayout(status);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->setSpacing(1);
    PD = MakeStatusPanel(*status);
    PD->setText(DefaultHint());
    QFont italic = PD->font();
    italic.setItalic(true);
    PD->setFont(italic);
    pnlEmpresa = MakeStatusPanel(*status);
    pnlUsuario = MakeStatusPanel(*status);
    pnlPrograma = MakeStatusPanel(*status);
    auto *pnlMotor = MakeStatusPanel(*status);
    pnlMotor->setFixedWidth(12);
    ShpMotor = new QFrame(pnlMotor);
    ShpMotor->setGeometry(2, 3, 8, 12);
    ShpMotor->setAutoFillBackground(true);
    statusLayout->addWidget(PD, 3);
    statusLayout->addWidget(pnlEmpresa, 1);
    statusLayout->addWidget(pnlUsuario, 1);
    statusLayout->addWidget(pnlPrograma, 1);
    statusLayout->addWidget(pnlMotor);
    outer->addWidget(status);
    setCentralWidget(central);

    ExportarDatos1 = menuBar()->addMenu(QStringLiteral("E&xportar Datos"));
    Texto1 = ExportarDatos1->addAction(QStringLiteral("&Texto"));
    connect(Texto1, &QAction::triggered, this, [this] { Guarded([this] { AskExport(1); }); });
    if (edition_.xmlExport) {
        XML1 = ExportarDatos1->addAction(QStringLiteral("&XML"));
        connect(XML1, &QAction::triggered, this, [this] { Guarded([this] { AskExport(2); }); });
    }
    MnuParametros = menuBar()->addMenu(QStringLiteral("&Parámetros"));
    MnuIGnSarnf = MnuParametros->addAction(QStringLiteral("Sarn&Flags"));
    if (edition_.processVariables)
        connect(MnuIGnSarnf, &QAction::triggered, this, [this] { Guarded([this] { MnuIGnSarnfClick(); }); });
    // The blanks reserve room in the menu bar for the engine caption, which
    // ShowDatabaseInformation writes here later. The entry is disabled because it carries text and
    // no command.
    Vacio01 = menuBar()->addAction(QString(edition_.company ? 73 : 0, u' '));
    Vacio01->setEnabled(false);

    setWindowTitle(QApplication::applicationDisplayName());
    resize(640, 480);
    // Every modal window of the application, whoever opens it.
    qApp->installEventFilter(this);
}

// Records the handler that the dataset has at this moment. It must be called before
// BeforePostMaestro is assigned to that dataset, or the entry would lead back to BeforePostMaestro
// without end.
TBeforePost TBeforePost::Crear(TDataSet &pDataset)
{
    return {&pDataset, pDataset.BeforePost.Assigned()};
}

// Runs the handler recorded for the dataset. The first entry for a dataset decides, and a later
// duplicate is not reached; a dataset without an entry, or with an empty handler, passes without
// action.
void TFrmFormaProcesos::BeforePostMaestro(TDataSet &dataSet)
{
    for (const TBeforePost &entry : ListaBeforePost) {
        if (entry.FDataset == &dataSet) {
            if (entry.FEvent)
                entry.FEvent(dataSet);
            return;
        }
    }
}

void TFrmFormaProcesos::ShowHintOf(QWidget *control)
{
    const QString hint = control ? control->toolTip() : QString();
    PD->setText(hint.isEmpty() ? DefaultHint() : hint);
}

// Only the first modal window greys the form; one opened on top of it is just added to the list. A
// second Show of a listed window is ignored, so that it counts once.
void TFrmFormaProcesos::ModalBegin(QWidget &window)
{
    if (modalWindows_.contains(&window))
        return;
    modalWindows_.append(&window);
    if (modalWindows_.size() > 1)
        return;
    // The modal window may stand on a control of the form: its parents stay enabled, their other children do not.
    std::function<void(QWidget &)> grey = [&](QWidget &control) {
        if (control.isAncestorOf(&window)) {
            for (QWidget *child : control.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (!child->isWindow())
                    grey(*child);
            }
        } else if (control.isEnabled()) {
            // Only controls that were enabled are disabled and remembered. One that was already
            // off, such as Accept after PEjePerm(false), is not listed and so is not switched on
            // by ModalEnd.
            control.setEnabled(false);
            greyed_.append(&control);
        }
    };
    for (QWidget *part : {centralWidget(), static_cast<QWidget *>(menuBar())})
        if (part)
            grey(*part);
}

// Null entries stand for windows destroyed while still listed; they are dropped too, or the form
// would stay grey. With two modal windows open, closing one leaves the other in the list, and the
// controls stay off until that one closes as well.
void TFrmFormaProcesos::ModalEnd(QWidget &window)
{
    modalWindows_.removeAll(&window);
    modalWindows_.removeAll(nullptr);
    if (!modalWindows_.isEmpty())
        return;
    // The list is emptied before the first control is enabled, so a modal window opened in
    // reaction starts with an empty one. Controls deleted in the meantime are null and are
    // skipped.
    for (const QPointer<QWidget> &control : std::exchange(greyed_, {}))
        if (control)
            control->setEnabled(true);
}

bool TFrmFormaProcesos::eventFilter(QObject *watched, QEvent *event)
{
    if (watched->isWidgetType() && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        auto *window = static_cast<QWidget *>(watched);
        if (window != this && window->isWindow() && window->isModal()) {
            if (event->type() == QEvent::Show)
                ModalBegin(*window);
            else
                ModalEnd(*window);
        }
        return QMainWindow::eventFilter(watched, event);
    }
    // The application's hint is that of the control under the mouse; this form shows the hints of its own.
    if ((event->type() == QEvent::Enter || event->type() == QEvent::Leave) && watched->isWidgetType()
        && (watched == this || isAncestorOf(static_cast<QWidget *>(watched))))
        ShowHintOf(event->type() == QEvent::Enter ? static_cast<QWidget *>(watched) : nullptr);
    return QMainWindow::eventFilter(watched, event);
}

qint64 TFrmFormaProcesos::WindowHandle() const
{
    return HoldingWindowHandle(*this);
}

QString TFrmFormaProcesos::ApplicationTitle() const
{
    return ApplicationOrFormTitle(*this);
}

QStringList TFrmFormaProcesos::QueryFieldNames() const
{
    return QueryFieldNamesOf(KSDBQbe1->Dataset());
}

void TFrmFormaProcesos::ShowError(const QString &text)
{
    ShowFormError(*this, text);
}

void TFrmFormaProcesos::Terminate()
{
    QuitOnceIdle();
}

void TFrmFormaProcesos::ShowUser(const QString &text)
{
    pnlUsuario->setText(text);
}

void TFrmFormaProcesos::LoadCompanies(const QStringList &codes, const QStringList &names)
{
    if (!cmbEmpresa)
        return;
    FillCompanySelector(*cmbEmpresa, cmbEmpresa->Codigos(), codes, names);
}

// Signals are blocked while the index is set, so the company panel, which cmbEmpresaChange updates
// after a user's choice, is written here directly. An index of -1 clears the selection and empties
// the panel.
void TFrmFormaProcesos::SelectCompany(qsizetype index)
{
    if (!cmbEmpresa)
        return;
    const QSignalBlocker quiet(cmbEmpresa);
    cmbEmpresa->setCurrentIndex(int(index));
    pnlEmpresa->setText(cmbEmpresa->currentText());
}

void TFrmFormaProcesos::SetQueryDateFormat(const QString &format)
{
    KSDBQbe1->SetFormatoFecha(format);
}

QString TFrmFormaProcesos::NotesFormKey() const
{
    return NotasTavrin->FForma;
}

void TFrmFormaProcesos::ShowNotesPicture(bool notes)
{
    NotasTavrin->SetGlyph(notes);
    NotasTavrin->repaint();
}

void TFrmFormaProcesos::ShowDatabaseInformation(const QString &caption, const QColor &colour)
{
    Vacio01->setText(caption);
    PaintEngineLight(*ShpMotor, colour);
}

std::unique_ptr<ProcessStartUp> TFrmFormaProcesos::MakeStartUp()
{
    return std::make_unique<ProcessStartUp>(session_, *this);
}

void TFrmFormaProcesos::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (startTried_)
        return;
    // The session starts once control is back in the event loop, so that the window is up when it asks.
    QMetaObject::invokeMethod(
        this, [this] { (void)FormCreate(); }, Qt::QueuedConnection);
}

// The attempt is marked before the work begins, so a failed start is not repeated, a call made
// while it runs returns false, and a second queued call from showEvent does no harm. Later calls
// return the result of the first.
bool TFrmFormaProcesos::FormCreate()
{
    if (startTried_)
        return started_;
    startTried_ = true;
    startUp_ = MakeStartUp();
    const bool done = Guarded([this] {
        // The working set is trimmed after the cursor is back.
        struct Trim {
            bool trim;
            ~Trim()
            {
                if (trim)
                    LiberarMemoria();
            }
        } const release{edition_.company};
        // Locals are destroyed in reverse order, so this must stay declared after release for the
        // cursor to come back first.
        const WaitCursor wait;
        started_ = startUp_->Start() == SessionStartUp::Outcome::Ready;
    });
    return done && started_;
}

void TFrmFormaProcesos::PEjePerm(bool run)
{
    BitBtnAcepta->setEnabled(run);
    KSDBQbe1->setEnabled(run);
}

int TFrmFormaProcesos::Leer_Consecutivo(quint16 company, quint16 document, DateTime date) noexcept
{
    return numbering_->Leer_Consecutivo(company, document, date);
}

bool TFrmFormaProcesos::Actualizar_Consecutivo(quint16 company, quint16 document, DateTime date) noexcept
{
    return numbering_->Actualizar_Consecutivo(company, document, date);
}

void TFrmFormaProcesos::AskExport(int kind)
{
    const QString path = kind == 1 ? TFileDialog(this, QStringLiteral("Tavrin - Exportar "), QFileDialog::AcceptSave,
                                                 QStringLiteral("Texto|*.txt"), QStringLiteral("txt"))
                                         .Run()
                                   : TFileDialog(this, QStringLiteral("Tavrin - Exportar "), QFileDialog::AcceptSave,
                                                 QStringLiteral("Archivos XML|*.xml"), QStringLiteral("xml"))
                                         .Run();
    if (!path.isEmpty())
        ExportarCDS(kind, path);
}

// Works on the dataset behind DtsFrm and does nothing while there is none. Kind 2 saves through
// the client dataset itself; any other kind goes to the text export, where ExportsField chooses
// the columns with regard to the auditor mark.
void TFrmFormaProcesos::ExportarCDS(int kind, const QString &path)
{
    TDataSet *data = DtsFrm->DataSet();
    if (!data)
        return;
    const WaitCursor wait;
    if (kind == 2) {
        if (auto *client = qobject_cast<TClientDataSet *>(data))
            client->SaveToFile(path);
        return;
    }
    const bool auditor = session_.gBoUsuaAudi;
    ExportText(
        *data, path, [auditor](const TField &field) { return ExportsField(field, auditor, true, Qt::CaseInsensitive); },
        ExportBytes::Utf8);
}

// The dialog lives on the stack, so the global QPointer to it becomes null by itself when the
// method returns or when ObtSarnflags throws.
void TFrmFormaProcesos::MnuIGnSarnfClick()
{
    if (gArStSarnFlag.isEmpty())
        return;
    TDlgSarnflags dialog(this, DCOMCnction, gArStSarnFlag, session_.applicationTag);
    UDlgSarnflags::DlgSarnflags = &dialog;
    dialog.ObtSarnflags();
    dialog.exec();
}

void TFrmFormaProcesos::BitBtnAyudaClick()
{
    const QString help = ModuleHelpFile(*this, session_.gStNombProg);
    if (help.isEmpty())
        return;
    (void)StartProgram(QStringLiteral("xdg-open"), {LocalPath(help)});
}

void TFrmFormaProcesos::MostrarAdmonTareas()
{
    BringMenuForward(session_.gHandleTareas);
}

// malloc_trim(0) asks the C library to hand free heap memory back to the system without keeping a
// reserve at the top; memory in use is not touched.
void TFrmFormaProcesos::LiberarMemoria()
{
    malloc_trim(0);
}

// PGn_Acercade takes plain pointers, so the UTF-16 texts are kept in named locals that live until
// the call returns.
void TFrmFormaProcesos::ImgTavrinClick()
{
    const std::u16string caption = windowTitle().toStdU16String();
    const std::u16string program = session_.gStNombProg.toStdU16String();
    const std::u16string clientDate = session_.gStFechaCliente.toStdU16String();
    const std::u16string clientVersion = session_.gStVersionCliente.toStdU16String();
    const std::u16string serverDate = session_.gStSvrDate.toStdU16String();
    const std::u16string serverVersion = session_.gStSvrVersion.toStdU16String();
    PGn_Acercade(this, caption.c_str(), program.c_str(), clientDate.c_str(), clientVersion.c_str(), serverDate.c_str(),
                 serverVersion.c_str());
}

// Until the start-up has finished only the panel text changes, as SetUpQuery enters the selected
// company itself. For an empty code ChangeProcessCompany throws, and the panel keeps its former
// text.
void TFrmFormaProcesos::cmbEmpresaChange()
{
    if (startUp_ && started_)
        startUp_->ChangeProcessCompany(cmbEmpresa->SelectedCode());
    pnlEmpresa->setText(cmbEmpresa->currentText());
}

// Offers the companies that are both listed in drivers.ini and granted to the user in gn_uempr. It
// answers false only when the file yields no company; a user without a match gets true, with
// nothing added to the selector.
bool TFrmFormaProcesos::PCargarEmpresa()
{
    // The array has two halves, codes in slots 0 to 199 and names in slots 200 to 399: entry 3 has
    // its code in slot 3 and its name in slot 203. The guard below releases the strings on the
    // early return and on an exception from the query as well.
    std::array<TavrinWideString, 400> list{};
    struct Free {
        std::array<TavrinWideString, 400> &list;
        ~Free()
        {
            for (TavrinWideString &slot : list)
                TavrinFreeString(slot);
        }
    } const release{list};
    int16_t count = 0;
    const WideText file(QStringLiteral("C:\\Tavrin\\Version\\drivers.ini"));
    Pgn_LeerEmpresa(file.Get(), list.data(), &count);
    if (count <= 0) {
        ShowMessageBox(QStringLiteral("No Encontro El Archivo Del Sistema De Empresas. Verifique!!!"),
                       MessageKind::Information, unsigned(MessageButton::Ok), {}, this);
        return false;
    }
    QStringList mine;
    QryGnUempr->Close();
    QryGnUempr->ParamByName(QStringLiteral("P_COD_USUA")).SetValue(session_.gStCodiUsua);
    QryGnUempr->Open();
    const TField &company = QryGnUempr->FieldByName(QStringLiteral("COD_EMPR"));
    for (QryGnUempr->First(); !QryGnUempr->Eof(); QryGnUempr->Next())
        mine.append(QString::number(company.AsInteger()));
    QryGnUempr->Close();
    for (int index = 0; index < count && index < 200; ++index) {
        // Codes are compared as text, and the database side is written from a number: "7" in the
        // file matches company 7, while "007" does not.
        const QString code = Trim(FromWide(list[std::size_t(index)]));
        if (!mine.contains(code))
            continue;
        cmbEmpresa->Codigos().append(code);
        cmbEmpresa->addItem(FromWide(list[std::size_t(index) + 200]));
    }
    return true;
}

void TFrmFormaProcesos::CambiarAltura(int alto)
{
    setMaximumHeight(alto - 18);
}

// The limits lie a little below the size given: alto 768 and ancho 1024 allow at most 750 by 1022.
// These are maximums, so a smaller window keeps its size.
void TFrmFormaProcesos::CambiarTamano(int alto, int ancho)
{
    setMaximumHeight(alto - 18);
    setMaximumWidth(ancho - 2);
}

void TFrmFormaProcesos::DibujarPanels(const QColor &colour)
{
    PaintPanels({PD, pnlUsuario, pnlPrograma, pnlEmpresa}, colour);
}

// Reached through the handler that SetUpForm installs. Lack of memory is passed over in silence,
// as the display below has to allocate texts of its own.
void TFrmFormaProcesos::AppException(const std::exception &error)
{
    if (dynamic_cast<const std::bad_alloc *>(&error))
        return;
    const WideText title(ApplicationTitle());
    const WideText kind(ErrorKindLetter(error));
    PGnMostrarError(this, title.Get(), kind.Get(), 0, &error);
}

void TFrmFormaProcesos::keyPressEvent(QKeyEvent *event)
{
    // Tab goes through the screen's controls whatever panel holds them, except inside a grid.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        && !qobject_cast<QAbstractItemView *>(QApplication::focusWidget())) {
        focusNextPrevChild(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TFrmFormaProcesos::closeEvent(QCloseEvent *event)
{
    // FormCreate makes the start-up object, so a form closed before that has run has none to
    // close.
    if (startUp_)
        startUp_->Close();
    QMainWindow::closeEvent(event);
}

} // namespace tavrin::UGnProce
