/*
 * Builds the main window that shows one dataset's records in a grid and a record view, and runs
 * its session. The constructor creates the controls without starting the session; the first
 * showEvent queues FormCreate, which runs MasterStartUp once. That start-up and the form call each
 * other: it binds components, and the form takes in companies, access rights and available
 * libraries. Rights and library flags are stored, and UpdateToolButtons derives the tools' state
 * from them. Event handlers are chained onto the datasets through hooks the form keeps and drops
 * in its destructor.
 */
#include "ancestors/master/FrmFormaMaestro.h"
#include "ancestors/master/MasterStatements.h"

#include "ancestors/session/FormPieces.h"
#include "ancestors/session/PermissionText.h"
#include "ancestors/session/SessionStartUp.h"
#include "companions/harrowin/Harrowin.h"
#include "companions/istrel/PGnMostrarError.h"
#include "companions/jorvane/GenerarSonido.h"
#include "components/attachments/AdjButton.h"
#include "components/audit/KLogCampo.h"
#include "components/buttons/KsFecha.h"
#include "components/grid/DesktopColor.h"
#include "components/lookups/KPField.h"
#include "components/lookups/KPQuery.h"
#include "components/navigation/ComponentPictures.h"
#include "components/navigation/GlyphIcon.h"
#include "components/pickers/KsDivPol.h"
#include "components/trees/KsNivel.h"
#include "documents/reports/Castrove.h"
#include "documents/viewer/MostrarPantalla.h"
#include "framework/controls/SDBControls.h"
#include "framework/controls/SDBEdit.h"
#include "notes/mail/UCorreo.h"
#include "platform/core/Errors.h"
#include "platform/core/Files.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/core/WideString.h"
#include "platform/data/Field.h"
#include "platform/data/SqlChecker.h"
#include "platform/desktop/Programs.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/WaitCursor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrin {

namespace Ugnnorma {
// The session used by each form whose options name none; such forms share its user, company and
// permissions.
SessionVariables Session;
// Becomes null by itself when the form is destroyed, so it can be tested before use.
QPointer<TfrmFormaMaestro> frmFormaMaestro;
} // namespace Ugnnorma

using Nav = TDBNavigator::Button;

/// The master form's start-up: the shared one, with the form's own steps where the form's controls take part.
class MasterStartUp : public SessionStartUp {
public:
    // The form owns this object through startUp_, which is why a plain reference back to it is
    // enough.
    explicit MasterStartUp(TfrmFormaMaestro &form)
        : SessionStartUp(form.Session(), *form.DCOMCnction, form), form_(form)
    {}

protected:
    void BindComponents() override
    {
        // The search goes through all levels of children, so lookups placed on inner panels get
        // the connection too.
        for (TKPField *lookup : form_.findChildren<TKPField *>())
            lookup->SetServidor(form_.DCOMCnction);
        for (TKPQuery *lookup : form_.findChildren<TKPQuery *>())
            lookup->SetServidor(form_.DCOMCnction);
        // User and form key are overwritten for each notes button; a key given before start-up
        // does not survive this loop.
        for (TKNotas *notes : form_.findChildren<TKNotas *>()) {
            notes->SetServidor(form_.DCOMCnction);
            notes->FUsuario = Session().gStCodiUsua;
            notes->FForma = form_.objectName();
        }
        // The attachments and the field trail of the screen's records: of the main dataset and its table unless the
        // screen named others. The company follows every change of it.
        TDataSet *main = form_.dtsFrm->DataSet();
        const auto *client = qobject_cast<const SClientDataSet *>(main);
        // Only a client dataset has a statement to read the table from. With another kind, or with
        // no dataset, the name is empty and a button without its own table gets that.
        const QString mainTable = client ? TKLogCampo::MainTableOf(client->CommandText()) : QString();
        for (TAdjButton *button : form_.findChildren<TAdjButton *>()) {
            button->Bind(form_.DCOMCnction, button->Dataset() ? button->Dataset() : main,
                         button->Table.isEmpty() ? mainTable : button->Table, Session().gStNombProg,
                         Session().gStCodiUsua, Session().gStTipoUsuario, Session().applicationTag);
        }
        for (TKLogCampo *trail : form_.findChildren<TKLogCampo *>()) {
            // A trail keeps a server and dataset of its own, while its user and program are
            // replaced by the session's in any case.
            if (!trail->RemoteServer())
                trail->SetRemoteServer(form_.DCOMCnction);
            if (!trail->DataSet())
                trail->SetDataSet(main);
            trail->Usuario = Session().gStCodiUsua;
            trail->Programa = Session().gStNombProg;
        }
    }

    void SetUpForm() override
    {
        AssignPictures();
        SessionStartUp::SetUpForm();
        form_.pnlPrograma->setText(Session().gStNombProg);
        // From here on, errors go to AppException and the query dataset's events pass through the
        // form.
        form_.SetupEventosForma();
    }

    [[nodiscard]] QString TaskNumber() const override
    {
        if (!form_.options_.taskNumberFromCommandLine)
            return SessionStartUp::TaskNumber();
        // Index 0 is the program, so this is the third argument after it. With fewer arguments
        // value() gives an empty text instead of failing.
        return PermissionText::TaskNumber(QCoreApplication::arguments().value(3), Session().gSmPosTipUs);
    }

    void ApplyPermissions() override
    {
        if (form_.options_.wholePermissionsOnly) {
            SessionVariables &session = Session();
            session.gBoUsuaAudi = false;
            const QString &text = Reply().permissionText;
            if (!Permissions::AcceptedWithoutCompany(text, session.gSmPosTipUs, !session.gStCodiUsua.isEmpty())) {
                // The rest of the start-up would run with no permissions applied, which the form reads as all of
                // them; the screen stops here and the program ends.
                ShowMessageBox(QStringLiteral("El usuario no tiene permiso para acceder al programa"),
                               MessageKind::Information, unsigned(MessageButton::Ok), {}, &form_);
                form_.Terminate();
                // The exception leaves Start before its result is assigned, so started_ stays
                // false and FormCreate reports failure.
                throw Abort();
            }
        }
        SessionStartUp::ApplyPermissions();
    }

    bool LoadCompanies() override
    {
        // Without a selector the company is the one the host put in the application's tag.
        return form_.options_.companySelector ? SessionStartUp::LoadCompanies() : true;
    }

    void SetUpQuery() override
    {
        // No colour change is pending at this point; closeEvent offers to save the colours only
        // when this flag is set.
        form_.gBoCambioGrilla_ = false;
        form_.EstablecerColoresGrilla();
        form_.DBQbe1->Inicializar(Session().gBoUsuaAudi);
        // With the selector off, the shared query set-up is skipped and only the form's own step
        // runs.
        if (!form_.options_.companySelector) {
            form_.SetupQueryForm();
            return;
        }
        // The query component must know the company before the shared set-up and the form's step
        // work with it.
        form_.DBQbe1->FCodEmpr = form_.cmbEmpresa->SelectedCode();
        // A screen started by a link keeps the company of the sign-on, which no company change announces.
        for (TAdjButton *button : form_.findChildren<TAdjButton *>())
            button->Empresa = Session().applicationTag;
        SessionStartUp::SetUpQuery();
        form_.SetupQueryForm();
    }

    void SetUpTools() override
    {
        SessionStartUp::SetUpTools();
        // Takes off one override cursor; Qt ignores the call when none is set.
        QApplication::restoreOverrideCursor();
        if (TDataSet *main = form_.dtsFrm->DataSet()) {
            form_.KDtstLgFrm->SetDataSet(main);
            form_.KDtstLgFrm->SetEnabled(true);
            form_.KDtstLgFrm->Usuario = Session().gStCodiUsua;
        }
        if (form_.options_.gridColourMenu)
            form_.GenerarListaCamposGrilla();
        // The form keeps ownership of the list. The dataset passed is null when the main one is
        // missing or is no client dataset.
        PLsGn_GenerarEstructura(qobject_cast<SClientDataSet *>(form_.dtsFrm->DataSet()), form_.lista_.get(),
                                form_.DBQbe1->SQLUpperCase());
    }

    void CompanyChanged(const QString &code) override
    {
        // The form's step comes first; the buttons then take whatever tag the session holds after
        // it.
        form_.CompanyChanged(code);
        for (TAdjButton *button : form_.findChildren<TAdjButton *>())
            button->Empresa = Session().applicationTag;
    }

    /// The screen's pickers and extra search and notes buttons look like the toolbar's, whatever their design gave
    /// them; those that the status bar explains show their hint there. The form's own search and notes buttons keep
    /// theirs; the notes button's tells whether there are notes.
    void AssignPictures()
    {
        AssignComponentPictures(form_, {form_.DBQbe1, form_.NotasTavrin},
                                [this](QToolButton &button) { form_.WatchHints(button); });
    }

private:
    TfrmFormaMaestro &form_;
};

TfrmFormaMaestro::TfrmFormaMaestro(QWidget *parent) : TfrmFormaMaestro(parent, MasterOptions{&Ugnnorma::Session}) {}

TfrmFormaMaestro::TfrmFormaMaestro(QWidget *parent, const MasterOptions &options)
    : QMainWindow(parent), options_(options)
{
    // options_ is the form's own copy, so filling in the missing session leaves the caller's
    // options as they were.
    if (!options_.session)
        options_.session = &Ugnnorma::Session;
    lista_ = std::make_unique<TLsEstructura>();
    setObjectName(QStringLiteral("frmFormaMaestro"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(8);
    setFont(arial);

    // The connection, sources and datasets are children of the form, so Qt deletes them after the
    // destructor's body has run. That leaves the destructor time to drop the hooks first.
    DCOMCnction = new SDCOMConnection(this);
    DCOMCnction->setObjectName(QStringLiteral("DCOMCnction"));
    dtsFrm = new SDataSource(this);
    CdsTemporal = new SClientDataSet(this);
    CdsTemporal->setObjectName(QStringLiteral("CdsTemporal"));
    CdsTemporal->SetProviderName(QStringLiteral("DtsPTemporal"));
    CdsTemporal->SetRemoteServer(DCOMCnction);
    CdsGnEmpre = new SClientDataSet(this);
    CdsGnEmpre->setObjectName(QStringLiteral("CdsGnEmpre"));
    CdsGnEmpre->SetProviderName(QStringLiteral("DtsGnEmpre"));
    CdsGnEmpre->SetRemoteServer(DCOMCnction);
    // The company parameter is declared with its type but without a value, so it has to be given
    // one before the dataset is opened for a company.
    CdsGnEmpre->Params().Add(QStringLiteral("PSM_COD_EMPR"), QVariant(), FieldType::SmallInt);
    DtsGnEmpre = new SDataSource(this);
    DtsGnEmpre->SetDataSet(CdsGnEmpre);
    CdsGnUempr = new SClientDataSet(this);
    CdsGnUempr->setObjectName(QStringLiteral("CdsGnUempr"));
    CdsGnUempr->SetProviderName(QStringLiteral("DtsPGnUempr"));
    CdsGnUempr->SetRemoteServer(DCOMCnction);
    CdsGnUempr->SetCommandText(QStringLiteral("select * from gn_uempr where cod_usua = :P_COD_USUA"));
    KDtstLgFrm = new TKDatasetLog(this);
    KDtstLgFrm->setObjectName(QStringLiteral("KDtstLgFrm"));

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *gridPanel = new QWidget(central);
    gridPanel->setObjectName(QStringLiteral("GridPanel1"));
    gridPanel->setFixedHeight(65);
    auto *top = new QHBoxLayout(gridPanel);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    PnlMenu = new QWidget(gridPanel);
    PnlMenu->setObjectName(QStringLiteral("PnlMenu"));
    BuildToolbar(*PnlMenu);
    top->addWidget(PnlMenu, 1);
    auto *pnlTavrin = new QWidget(gridPanel);
    pnlTavrin->setObjectName(QStringLiteral("PnlTavrin"));
    pnlTavrin->setFixedWidth(185);
    auto *logoLayout = new QHBoxLayout(pnlTavrin);
    logoLayout->setContentsMargins(0, 0, 0, 0);
    ImgTavrin = MakeProductLogo(pnlTavrin, 185, 65);
    logoLayout->addWidget(ImgTavrin);
    top->addWidget(pnlTavrin);
    layout->addWidget(gridPanel);

    auto *principal = new QWidget(central);
    principal->setObjectName(QStringLiteral("PnlFrmPrncpal"));
    auto *principalLayout = new QVBoxLayout(principal);
    principalLayout->setContentsMargins(4, 4, 4, 4);
    views_ = new QStackedWidget(principal);
    views_->setObjectName(QStringLiteral("PnlGrdFrm"));
    DBGFrm = new TTavrinDBgrid(views_);
    DBGFrm->setObjectName(QStringLiteral("DBGFrm"));
    DBGFrm->SetDataSource(dtsFrm);
    DBGFrm->SetColor(Qt::white);
    DBGFrm->SetColorFilaA(QColor(0xFB, 0xFB, 0xFB));
    DBGFrm->SetColorFilaB(QColor::fromRgb(SystemColor::InfoBk));
    DBGFrm->SetColorFoco(QColor(0x00, 0x80, 0xFF));
    DBGFrm->setContextMenuPolicy(Qt::CustomContextMenu);
    DBGFrm->installEventFilter(this);
    // An event filter sees only the events of the object it is installed on. The grid's editors
    // are widgets of their own, so each one gets the filter as it is created.
    hooks_.push_back(DBGFrm->OnEditorCreated.Hook([this](QLineEdit &editor) { editor.installEventFilter(this); }));
    // The first widget added to the stack becomes the current one, so the form opens on the grid.
    views_->addWidget(DBGFrm);
    ScBFrm = new QScrollArea(views_);
    ScBFrm->setObjectName(QStringLiteral("ScBFrm"));
    ScBFrm->setFrameShape(QFrame::NoFrame);
    ScBFrm->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScBFrm->setWidgetResizable(true);
    // Tab goes from control to control of the record; the area that holds them is no stop of its own.
    ScBFrm->setFocusPolicy(Qt::NoFocus);
    recordView_ = new QWidget;
    recordView_->setObjectName(QStringLiteral("ScBFrmVista"));
    // The scroll area takes ownership of the view, which is why it was created without a parent.
    ScBFrm->setWidget(recordView_);
    views_->addWidget(ScBFrm);
    principalLayout->addWidget(views_, 1);
    layout->addWidget(principal, 1);

    auto *auditor = new QWidget(central);
    auditor->setObjectName(QStringLiteral("pnlAuditor"));
    auditor->setFixedHeight(35);
    auto *auditLayout = new QHBoxLayout(auditor);
    auditLayout->setContentsMargins(6, 2, 6, 2);
    auto *userLabel = new QLabel(QStringLiteral("Usuario"), auditor);
    DBEUsuario = new SDBEdit(auditor);
    DBEUsuario->SetDataSource(dtsFrm);
    DBEUsuario->SetDataField(QStringLiteral("act_usua"));
    DBEUsuario->setMaxLength(8);
    // The audit controls only display the current record, hence disabled; the time itself is
    // written to the field by BeforePostMaestro.
    DBEUsuario->setEnabled(false);
    DBEUsuario->setFixedWidth(90);
    userLabel->setBuddy(DBEUsuario);
    auto *dateLabel = new QLabel(QStringLiteral("Fecha/Hora"), auditor);
    DBEFecha = new SDBEdit(auditor);
    DBEFecha->SetDataSource(dtsFrm);
    DBEFecha->SetDataField(QStringLiteral("act_hora"));
    DBEFecha->setEnabled(false);
    DBEFecha->setFixedWidth(140);
    dateLabel->setBuddy(DBEFecha);
    dbrgAuditor = new SDBRadioGroup(auditor);
    // Three columns side by side, as the panel is one line high.
    delete dbrgAuditor->layout();
    // A widget accepts a single layout: with the old one still in place Qt would refuse this one
    // with a warning.
    auto *choices = new QHBoxLayout(dbrgAuditor);
    choices->setContentsMargins(6, 0, 6, 0);
    dbrgAuditor->SetItems({QStringLiteral("Adicionó"), QStringLiteral("Modificó"), QStringLiteral("Temporal")});
    // Values pair with the captions by position: a record whose act_esta is M lights the second
    // button, Modificó.
    dbrgAuditor->SetValues({QStringLiteral("A"), QStringLiteral("M"), QStringLiteral("T")});
    dbrgAuditor->SetDataSource(dtsFrm);
    dbrgAuditor->SetDataField(QStringLiteral("act_esta"));
    dbrgAuditor->setEnabled(false);
    auditLayout->addWidget(userLabel);
    auditLayout->addWidget(DBEUsuario);
    auditLayout->addSpacing(12);
    auditLayout->addWidget(dateLabel);
    auditLayout->addWidget(DBEFecha);
    auditLayout->addSpacing(12);
    auditLayout->addWidget(dbrgAuditor, 1);
    layout->addWidget(auditor);

    auto *status = new QWidget(central);
    status->setObjectName(QStringLiteral("PnlStatus"));
    status->setFixedHeight(22);
    BuildStatus(*status);
    layout->addWidget(status);

    setCentralWidget(central);
    BuildMenus();
    BuildShortcuts();

    // With the option off nobody listens to the signal, and a right click on the grid shows no
    // menu. For scroll areas Qt gives the position relative to the viewport, hence the mapping
    // through it.
    if (options_.gridColourMenu)
        connect(DBGFrm, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &at) { PpMGrilla->popup(DBGFrm->viewport()->mapToGlobal(at)); });
    connect(DBGFrm, &QAbstractItemView::doubleClicked, this, [this] { Guarded([this] { SpeedButton1Click(); }); });
    // activated comes only from a choice by the user. Setting the index from code, as
    // SelectCompany does, does not get here.
    connect(cmbEmpresa, qOverload<int>(&QComboBox::activated), this,
            [this] { Guarded([this] { CmbEmpresaChange(); }); });

    WireRecordTools();
    if (!options_.companySelector) {
        cmbEmpresa->hide();
        dbtEmpresa->hide();
    }
    setTabOrder(cmbEmpresa, DBGFrm);
    // The menu bar takes its height from the window, so it is added on top: with a bar 22 pixels
    // high the window is 549 high.
    resize(816, 527 + menuBar()->sizeHint().height());
    UpdateToolButtons();
}

TfrmFormaMaestro::~TfrmFormaMaestro()
{
    // Only a form that got as far as SetupEventosForma has replaced the handler. Its replacement
    // points to this form, so it must not stay installed after it.
    if (handlerSet_)
        SetErrorHandler(previousHandler_);
    // The audit trail and the hooks go before the datasets they are chained onto.
    hooks_.clear();
    listaBeforePost_.clear();
}

qint64 TfrmFormaMaestro::WindowHandle() const
{
    return HoldingWindowHandle(*this);
}

QString TfrmFormaMaestro::ApplicationTitle() const
{
    return ApplicationOrFormTitle(*this);
}

QStringList TfrmFormaMaestro::QueryFieldNames() const
{
    return QueryFieldNamesOf(DBQbe1->Dataset());
}

void TfrmFormaMaestro::ShowError(const QString &text)
{
    ShowFormError(*this, text);
}

void TfrmFormaMaestro::Terminate()
{
    QuitOnceIdle();
}

void TfrmFormaMaestro::ShowUser(const QString &text)
{
    pnlUsuario->setText(text);
}

// Stores the rights and applies them to the navigator, the data source and the group menus. The
// navigator's mask starts from its current buttons, so those not named here keep their state; with
// browse off, for instance, the bits of First, Prior, Next and Last are cleared and the others
// stay.
void TfrmFormaMaestro::ApplyAccess(const ScreenAccess &access)
{
    access_ = access;
    accessApplied_ = true;
    int visible = KNvgdrFrm->VisibleButtons();
    const auto set = [&](Nav button, bool shown) {
        visible = shown ? visible | TKNavegador::Bit(button) : visible & ~TKNavegador::Bit(button);
    };
    for (const Nav button : {Nav::First, Nav::Prior, Nav::Next, Nav::Last})
        set(button, access.browse);
    set(Nav::Edit, access.edit);
    set(Nav::Insert, access.insert);
    set(Nav::Delete, access.remove);
    set(Nav::Post, access.postAndCancel);
    set(Nav::Cancel, access.postAndCancel);
    KNvgdrFrm->SetVisibleButtons(visible);
    dtsFrm->SetAutoEdit(access.edit);
    // Without Post and Cancel a change could be neither saved nor undone, so the dataset itself
    // refuses changes.
    if (!access.postAndCancel) {
        if (TDataSet *main = dtsFrm->DataSet())
            main->SetReadOnly(true);
    }
    // A submenu is hidden through the action that opens it; the entries inside have their own
    // visibility.
    BorradoGrupo1->menuAction()->setVisible(access.groupDeleteMenu);
    BorradoLogRegistro1->setVisible(access.groupDeleteByRecord);
    BorradoLogGeneral1->setVisible(access.groupDeleteGeneral);
    ActualizacionGrupo1->menuAction()->setVisible(access.groupUpdateMenu);
    ActualizacionLogRegistro1->setVisible(access.groupUpdateByRecord);
    ActualizacionLogGeneral1->setVisible(access.groupUpdateGeneral);
    UpdateToolButtons();
}

void TfrmFormaMaestro::UpdateToolButtons()
{
    // Until ApplyAccess has run there are no rights to consult, and reports and browsing count as
    // allowed. The constructor's call relies on this.
    const bool reports = !accessApplied_ || access_.reports;
    const bool browse = !accessApplied_ || access_.browse;
    DBQbe1->setEnabled(browse);
    Qbe1->setEnabled(browse);
    spbReporte->setEnabled(reports);
    spbPreview->setEnabled(reports);
    PresentacionPreliminar1->setEnabled(reports);
    Imprimir1->setEnabled(reports);
    // Their libraries come later; until then they stay off, whatever the user may do.
    SpdBttnGraph->setEnabled(reports && cubesWired_);
    SpdBttnReportes->setEnabled(reports);
    MnuReportes->menuAction()->setEnabled(reports);
    UpdateRecordTools();
    SpBAyuda->setEnabled(mergeWired_);
    ImgTavrin->setEnabled(true);
    // Has to follow the graph button's line above, because the cubes submenu reads that button's
    // state.
    UpdateCatalogueMenus();
}

void TfrmFormaMaestro::LoadCompanies(const QStringList &codes, const QStringList &names)
{
    FillCompanySelector(*cmbEmpresa, cmbEmpresa->Codigos(), codes, names);
}

void TfrmFormaMaestro::SelectCompany(qsizetype index)
{
    // Silences the selector until the function ends, so that a selection made by code is not
    // announced to its listeners.
    const QSignalBlocker quiet(cmbEmpresa);
    cmbEmpresa->setCurrentIndex(int(index));
}

void TfrmFormaMaestro::CmbEmpresaChange()
{
    DBQbe1->FCodEmpr = cmbEmpresa->SelectedCode();
    // The query component gets the code at once, but the session changes company only after a
    // successful start; before that, start-up itself sets the company.
    if (startUp_ && started_)
        startUp_->ChangeCompany(DBQbe1->FCodEmpr);
}

void TfrmFormaMaestro::SetQueryDateFormat(const QString &format)
{
    DBQbe1->SetPermiteFiltro(true);
    DBQbe1->SetFormatoFecha(format);
}

// Records whether a library is available and recalculates the tools. The cubes button needs its
// flag and the reports right together, so either may arrive first.
void TfrmFormaMaestro::SetToolEnabled(SessionTool tool, bool enabled)
{
    switch (tool) {
    case SessionTool::Reports:
        reportsWired_ = enabled;
        break;
    case SessionTool::Cubes:
        cubesWired_ = enabled;
        break;
    case SessionTool::MailMerge:
        mergeWired_ = enabled;
        break;
    }
    UpdateToolButtons();
}

void TfrmFormaMaestro::ShowDatabaseInformation(const QString &caption, const QColor &colour)
{
    InfoBde->setText(caption);
    PaintEngineLight(*ShpMotor, colour);
}

QString TfrmFormaMaestro::NotesFormKey() const
{
    return NotasTavrin->FForma;
}

void TfrmFormaMaestro::ShowNotesPicture(bool notes)
{
    NotasTavrin->SetGlyph(notes);
}

void TfrmFormaMaestro::SpdBttnCorreoClick()
{
    const SessionVariables &session = Session();
    const auto *main = qobject_cast<const SClientDataSet *>(dtsFrm->DataSet());
    const WideText program(session.gStNombProg);
    const WideText user(session.gStCodiUsua);
    const WideText password(session.gStPassUsua);
    // Stays an empty text when the main dataset is missing or is no client dataset.
    const WideText statement(main ? main->CommandText() : QString());
    FGenerarCorreo(this, DCOMCnction, program.Get(), user.Get(), password.Get(), statement.Get());
}

void TfrmFormaMaestro::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A window can be shown many times, but the session starts once. The flag is set only in
    // FormCreate, so two shows in quick succession may queue two calls; the second finds the flag
    // and returns.
    if (startTried_)
        return;
    // The session starts once control is back in the event loop, so that the window is up when it asks.
    QMetaObject::invokeMethod(
        this, [this] { (void)FormCreate(); }, Qt::QueuedConnection);
}

bool TfrmFormaMaestro::FormCreate()
{
    // A repeated call gives the result of the first attempt; a failed start is not tried again.
    if (startTried_)
        return started_;
    // Set before starting, because the start-up may open message boxes, and these let further
    // events reach the form.
    startTried_ = true;
    startUp_ = std::make_unique<MasterStartUp>(*this);
    const bool done = Guarded([this] {
        const WaitCursor wait;
        started_ = startUp_->Start() == SessionStartUp::Outcome::Ready;
    });
    return done && started_;
}

void TfrmFormaMaestro::SetupEventosForma()
{
    // The earlier handler is kept so that the destructor can put it back.
    previousHandler_ = SetErrorHandler([this](const std::exception &error) { AppException(error); });
    handlerSet_ = true;
    // The form asks before each delete itself; without its question the navigator keeps its own, so that no record
    // goes without one.
    if (options_.confirmDeletes)
        KNvgdrFrm->SetConfirmDelete(false);
    gBoActivarSound_ = false;
    hooks_.push_back(dtsFrm->OnDataChange.Hook([this](TField *) { DtsFrmDataChange(); }));
    if (TDataSet *query = DBQbe1->Dataset()) {
        // Wrap hands over the handler that was there before. The form sets auto-edit and the
        // record count first and then calls it, so a screen's own handler sees both up to date.
        hooks_.push_back(query->AfterOpen.Wrap([this](const auto &earlier, TDataSet &set) {
            AfterOpenMaestro(set);
            earlier(set);
            if (!options_.soundAfterOpen)
                return;
            // The first opening is silent and only arms the flag; the second and later ones play
            // the sound.
            if (gBoActivarSound_)
                GenerarSonido(this, 6);
            else
                gBoActivarSound_ = true;
        }));
        if (options_.confirmDeletes) {
            // The question comes before the earlier handler, so a refused delete never reaches
            // that handler.
            hooks_.push_back(query->BeforeDelete.Wrap([this](const auto &earlier, TDataSet &set) {
                BeforeDeleteMaestro(set);
                earlier(set);
            }));
        }
    }
}

void TfrmFormaMaestro::AfterOpenMaestro(TDataSet &dataSet)
{
    // Only an exact N takes the right away; an empty or any other value leaves it.
    const bool modify = Session().gpStPerMod != u"N";
    dtsFrm->SetAutoEdit(modify && !dataSet.IsEmpty());
    Panel4->setText(QStringLiteral("Registros: %1").arg(dataSet.RecordCount()));
}

// Recalculates auto-edit at each data change, so it goes off when the last row is gone and on
// again when one appears. Beyond AfterOpenMaestro's test it also asks for the edit right, once
// rights have been applied.
void TfrmFormaMaestro::DtsFrmDataChange()
{
    const TDataSet *main = dtsFrm->DataSet();
    const bool modify = Session().gpStPerMod != u"N" && (!accessApplied_ || access_.edit);
    dtsFrm->SetAutoEdit(modify && main && !main->IsEmpty());
}

void TfrmFormaMaestro::BeforeDeleteMaestro(TDataSet &)
{
    const MessageButton answer =
        ShowMessageBox(QStringLiteral("Eliminar Registro ?"), MessageKind::Confirmation,
                       MessageButton::Ok | MessageButton::Cancel, QStringLiteral("Confirmación"), this);
    // Any answer but Ok stops the delete. The handler returns nothing, so throwing is its way to
    // refuse.
    if (answer != MessageButton::Ok)
        throw Abort();
}

// Chains the time stamp in front of the dataset's own BeforePost handler. The hook lives in
// listaBeforePost_ and works until the destructor clears that list; adding a dataset twice would
// stamp it twice at each post.
void TfrmFormaMaestro::AddBeforePost(TDataSet &dataSet)
{
    TBeforePost entry;
    entry.dataSet = &dataSet;
    entry.hook = dataSet.BeforePost.Wrap([this](const auto &earlier, TDataSet &set) {
        BeforePostMaestro(set);
        earlier(set);
    });
    listaBeforePost_.push_back(std::move(entry));
}

void TfrmFormaMaestro::BeforePostMaestro(TDataSet &dataSet)
{
    // The time comes from the server, so records saved on machines with different clocks can be
    // compared; the audit-date filter selects on this same column. A dataset without the field
    // makes no call, and a call that throws keeps the record from being posted.
    if (TField *hora = dataSet.FindField(QStringLiteral("ACT_HORA")))
        hora->SetAsDateTime(ToDateTime(DCOMCnction->AppServer().Call(QStringLiteral("BuscarFechaServidor"))));
}

void TfrmFormaMaestro::AppException(const std::exception &error)
{
    // Running out of memory ends here without a window, since showing one would need memory too.
    if (dynamic_cast<const std::bad_alloc *>(&error))
        return;
    const WideText title(ApplicationTitle());
    const WideText kind(ErrorKindLetter(error));
    // The library gets the address of the exception being handled, which is valid only during this
    // call.
    PGnMostrarError(this, title.Get(), kind.Get(), 0, &error);
}

void TfrmFormaMaestro::closeEvent(QCloseEvent *event)
{
    // The question appears only when colours were changed. Saving runs inside Guarded, so the
    // steps below still follow if it fails.
    if (gBoCambioGrilla_
        && ShowMessageBox(QStringLiteral("Desea Guardar La Nueva Configuración de Colores de La Grilla"),
                          MessageKind::Confirmation, MessageButton::Yes | MessageButton::No, {}, this)
               == MessageButton::Yes)
        Guarded([this] { GuardarColoresGrilla(); });
    // Cleared whatever the answer was, so that a second close does not ask again.
    gBoCambioGrilla_ = false;
    // Null when the window is closed before its session was ever started.
    if (startUp_)
        startUp_->Close();
    QMainWindow::closeEvent(event);
}

} // namespace tavrin

// Creates the form without showing it; its session starts with the first show. The given widget
// becomes the parent and deletes the form with itself. A second call points the global at the new
// form, while the earlier one stays with its parent.
void PFormCreate(QWidget *application)
{
    tavrin::Ugnnorma::frmFormaMaestro = new tavrin::TfrmFormaMaestro(application);
}
