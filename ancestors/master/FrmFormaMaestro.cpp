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
SessionVariables Session;
QPointer<TfrmFormaMaestro> frmFormaMaestro;
} // namespace Ugnnorma

using Nav = TDBNavigator::Button;

/// The master form's start-up: the shared one, with the form's own steps where the form's controls take part.
class MasterStartUp : public SessionStartUp {
public:
    explicit MasterStartUp(TfrmFormaMaestro &form)
        : SessionStartUp(form.Session(), *form.DCOMCnction, form), form_(form)
    {}

protected:
    void BindComponents() override
    {
        for (TKPField *lookup : form_.findChildren<TKPField *>())
            lookup->SetServidor(form_.DCOMCnction);
        for (TKPQuery *lookup : form_.findChildren<TKPQuery *>())
            lookup->SetServidor(form_.DCOMCnction);
        for (TKNotas *notes : form_.findChildren<TKNotas *>()) {
            notes->SetServidor(form_.DCOMCnction);
            notes->FUsuario = Session().gStCodiUsua;
            notes->FForma = form_.objectName();
        }
        // The attachments and the field trail of the screen's records: of the main dataset and its table unless the
        // screen named others. The company follows every change of it.
        TDataSet *main = form_.dtsFrm->DataSet();
        const auto *client = qobject_cast<const SClientDataSet *>(main);
        const QString mainTable = client ? TKLogCampo::MainTableOf(client->CommandText()) : QString();
        for (TAdjButton *button : form_.findChildren<TAdjButton *>()) {
            button->Bind(form_.DCOMCnction, button->Dataset() ? button->Dataset() : main,
                         button->Table.isEmpty() ? mainTable : button->Table, Session().gStNombProg,
                         Session().gStCodiUsua, Session().gStTipoUsuario, Session().applicationTag);
        }
        for (TKLogCampo *trail : form_.findChildren<TKLogCampo *>()) {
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
        form_.SetupEventosForma();
    }

    [[nodiscard]] QString TaskNumber() const override
    {
        if (!form_.options_.taskNumberFromCommandLine)
            return SessionStartUp::TaskNumber();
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
        form_.gBoCambioGrilla_ = false;
        form_.EstablecerColoresGrilla();
        form_.DBQbe1->Inicializar(Session().gBoUsuaAudi);
        if (!form_.options_.companySelector) {
            form_.SetupQueryForm();
            return;
        }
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
        QApplication::restoreOverrideCursor();
        if (TDataSet *main = form_.dtsFrm->DataSet()) {
            form_.KDtstLgFrm->SetDataSet(main);
            form_.KDtstLgFrm->SetEnabled(true);
            form_.KDtstLgFrm->Usuario = Session().gStCodiUsua;
        }
        if (form_.options_.gridColourMenu)
            form_.GenerarListaCamposGrilla();
        PLsGn_GenerarEstructura(qobject_cast<SClientDataSet *>(form_.dtsFrm->DataSet()), form_.lista_.get(),
                                form_.DBQbe1->SQLUpperCase());
    }

    void CompanyChanged(const QString &code) override
    {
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

namespace {

const QString TextosIni = QStringLiteral("c:\\Tavrin\\Version\\textos.ini");

/// A flat toolbar button with a picture of two glyphs and a hint that the status bar shows.
QToolButton *SpeedButton(QWidget &parent, const QString &picture, const QString &hint)
{
    auto *button = new QToolButton(&parent);
    button->setAutoRaise(true);
    button->setFixedSize(28, 28);
    button->setIconSize({22, 22});
    button->setIcon(GlyphIcon(QStringLiteral(":/pictures/%1.svg").arg(picture)));
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    // Every button has its menu item or key; the Tab key goes through the data, not through the toolbar.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QLabel *StatusPanel(QWidget &parent)
{
    auto *panel = new QLabel(&parent);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAutoFillBackground(true);
    panel->setMargin(2);
    return panel;
}

QString KindOf(const std::exception &error)
{
    if (dynamic_cast<const ResourceError *>(&error))
        return QStringLiteral("R");
    if (dynamic_cast<const DatabaseError *>(&error))
        return QStringLiteral("D");
    if (dynamic_cast<const ConversionError *>(&error))
        return QStringLiteral("C");
    return QStringLiteral("X");
}

/// The pairs "field = value" of a hyperlink filter, blanks, UPPER, parentheses and quotes taken out.
std::vector<std::pair<QString, QString>> FilterPairs(const QString &filter)
{
    std::vector<std::pair<QString, QString>> pairs;
    QString rest = Trim(filter);
    bool more = true;
    while (more) {
        const qsizetype first = rest.indexOf(QLatin1String("AND"), 0, Qt::CaseInsensitive);
        if (first < 0)
            break;
        rest = rest.mid(first + 3);
        const qsizetype next = rest.indexOf(QLatin1String("AND"), 1, Qt::CaseInsensitive);
        QString pair;
        if (next >= 1) {
            pair = rest.left(next);
            rest = rest.mid(next);
        } else {
            pair = rest;
            more = false;
        }
        pair.remove(u' ');
        const qsizetype equals = pair.indexOf(u'=');
        QString name = equals < 0 ? pair : pair.left(equals);
        QString value = equals < 0 ? QString() : pair.mid(equals + 1);
        for (const char *drop : {"UPPER", "(", ")"}) {
            name.remove(QLatin1String(drop), Qt::CaseInsensitive);
            value.remove(QLatin1String(drop), Qt::CaseInsensitive);
        }
        value.remove(u'\'');
        pairs.emplace_back(name, value);
    }
    return pairs;
}

} // namespace

TfrmFormaMaestro::TfrmFormaMaestro(QWidget *parent) : TfrmFormaMaestro(parent, MasterOptions{&Ugnnorma::Session}) {}

TfrmFormaMaestro::TfrmFormaMaestro(QWidget *parent, const MasterOptions &options)
    : QMainWindow(parent), options_(options)
{
    if (!options_.session)
        options_.session = &Ugnnorma::Session;
    lista_ = std::make_unique<TLsEstructura>();
    setObjectName(QStringLiteral("frmFormaMaestro"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(8);
    setFont(arial);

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
    hooks_.push_back(DBGFrm->OnEditorCreated.Hook([this](QLineEdit &editor) { editor.installEventFilter(this); }));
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
    auto *choices = new QHBoxLayout(dbrgAuditor);
    choices->setContentsMargins(6, 0, 6, 0);
    dbrgAuditor->SetItems({QStringLiteral("Adicionó"), QStringLiteral("Modificó"), QStringLiteral("Temporal")});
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

    if (options_.gridColourMenu)
        connect(DBGFrm, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &at) { PpMGrilla->popup(DBGFrm->viewport()->mapToGlobal(at)); });
    connect(DBGFrm, &QAbstractItemView::doubleClicked, this, [this] { Guarded([this] { SpeedButton1Click(); }); });
    connect(cmbEmpresa, qOverload<int>(&QComboBox::activated), this,
            [this] { Guarded([this] { CmbEmpresaChange(); }); });

    WireRecordTools();
    if (!options_.companySelector) {
        cmbEmpresa->hide();
        dbtEmpresa->hide();
    }
    setTabOrder(cmbEmpresa, DBGFrm);
    resize(816, 527 + menuBar()->sizeHint().height());
    UpdateToolButtons();
}

TfrmFormaMaestro::~TfrmFormaMaestro()
{
    if (handlerSet_)
        SetErrorHandler(previousHandler_);
    // The audit trail and the hooks go before the datasets they are chained onto.
    hooks_.clear();
    listaBeforePost_.clear();
}

void TfrmFormaMaestro::BuildToolbar(QWidget &toolbar)
{
    auto *rows = new QVBoxLayout(&toolbar);
    rows->setContentsMargins(2, 2, 2, 2);
    rows->setSpacing(3);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    SpdBttnCorreo = SpeedButton(toolbar, QStringLiteral("correo"), QStringLiteral("Correo Electrónico"));
    SpeedButton2 = SpeedButton(toolbar, QStringLiteral("copiar"), QStringLiteral("Copiar Registro"));
    SpeedButton4 = SpeedButton(toolbar, QStringLiteral("pegar"), QStringLiteral("Pegar Registro"));
    spbReporte = SpeedButton(toolbar, QStringLiteral("printer"), QStringLiteral("Imprimir Reporte"));
    spbPreview = SpeedButton(toolbar, QStringLiteral("presentacion"), QStringLiteral("Presentación Preliminar"));
    KNvgdrFrm = new TKNavegador(&toolbar);
    KNvgdrFrm->setObjectName(QStringLiteral("KNvgdrFrm"));
    KNvgdrFrm->SetDataSource(dtsFrm);
    KNvgdrFrm->SetButtonHeight(28);
    KNvgdrFrm->SetVisibleButtons(
        TKNavegador::Bit(Nav::First) | TKNavegador::Bit(Nav::Prior) | TKNavegador::Bit(Nav::Next)
        | TKNavegador::Bit(Nav::Last) | TKNavegador::Bit(Nav::Insert) | TKNavegador::Bit(Nav::Delete)
        | TKNavegador::Bit(Nav::Edit) | TKNavegador::Bit(Nav::Post) | TKNavegador::Bit(Nav::Cancel));
    DBQbe1 = new TKSDBQbe(&toolbar);
    DBQbe1->setObjectName(QStringLiteral("DBQbe1"));
    DBQbe1->setAutoRaise(true);
    DBQbe1->setIconSize({22, 22});
    DBQbe1->setIcon(GlyphIcon(QStringLiteral(":/pictures/qbe.svg")));
    DBQbe1->setFocusPolicy(Qt::NoFocus);
    DBQbe1->SetPermiteFiltro(false);
    SpeedButton1 = SpeedButton(toolbar, QStringLiteral("formatabla"), QStringLiteral("Forma / Tabla"));
    SpdBttnGraph = SpeedButton(toolbar, QStringLiteral("graficas"), QStringLiteral("Cubo / Gráficas"));
    NotasTavrin = new TKNotas(&toolbar);
    NotasTavrin->setObjectName(QStringLiteral("NotasTavrin"));
    NotasTavrin->setToolTip(QStringLiteral("Notas"));
    NotasTavrin->setFocusPolicy(Qt::NoFocus);
    SpdBttnReportes = SpeedButton(toolbar, QStringLiteral("reportes"), QStringLiteral("Reportes Dinámicos"));
    SpBAyuda = SpeedButton(toolbar, QStringLiteral("combinacion"), QStringLiteral("Combinación con Word"));
    SpExportaExcel = SpeedButton(toolbar, QStringLiteral("excel"), QStringLiteral("Exportar Excel"));
    for (QWidget *widget : std::initializer_list<QWidget *>{SpdBttnCorreo, SpeedButton2, SpeedButton4, spbReporte,
                                                            spbPreview, KNvgdrFrm, DBQbe1, SpeedButton1, SpdBttnGraph,
                                                            NotasTavrin, SpdBttnReportes, SpBAyuda, SpExportaExcel})
        buttons->addWidget(widget);
    buttons->addStretch(1);
    rows->addLayout(buttons);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { Guarded([this] { SpeedButton1Click(); }); });
    connect(SpdBttnCorreo, &QToolButton::clicked, this, [this] { Guarded([this] { SpdBttnCorreoClick(); }); });
    // The screen's own step runs before the query-by-example dialog, which the button opens on its click.
    connect(DBQbe1, &QToolButton::pressed, this, [this] { Guarded([this] { DBQbe1Click(); }); });
    connect(SpdBttnReportes, &QToolButton::clicked, this, [this] { Guarded([this] { SpdBttnReportesClick(); }); });

    auto *second = new QHBoxLayout;
    second->setSpacing(4);
    second->setContentsMargins(9, 0, 0, 0);
    cmbEmpresa = new TKsCmbCodigo(&toolbar);
    cmbEmpresa->setObjectName(QStringLiteral("cmbEmpresa"));
    cmbEmpresa->setFixedWidth(400);
    cmbEmpresa->setAccessibleName(QStringLiteral("Empresa"));
    cmbEmpresa->setToolTip(QStringLiteral("Empresa"));
    QPalette look = cmbEmpresa->palette();
    look.setColor(QPalette::Base, QColor::fromRgb(SystemColor::InfoBk));
    look.setColor(QPalette::Button, QColor::fromRgb(SystemColor::InfoBk));
    look.setColor(QPalette::Text, QColor(0, 0, 0x80));
    look.setColor(QPalette::ButtonText, QColor(0, 0, 0x80));
    cmbEmpresa->setPalette(look);
    QFont bold = cmbEmpresa->font();
    bold.setBold(true);
    cmbEmpresa->setFont(bold);
    second->addWidget(cmbEmpresa);
    TBtnFiltro = SpeedButton(toolbar, QStringLiteral("EJECFILTRO"), QStringLiteral("Ejecutar Filtros"));
    TBtnFiltro->setFixedSize(28, 24);
    TBtnFiltro->setIconSize({18, 18});
    SpFiltroFecha =
        SpeedButton(toolbar, QStringLiteral("fechafiltro"), QStringLiteral("Seleccionar X Fecha Auditoria"));
    SpFiltroFecha->setFixedSize(28, 24);
    SpFiltroFecha->setIconSize({18, 18});
    second->addWidget(TBtnFiltro);
    second->addWidget(SpFiltroFecha);
    BuildDateFilter();
    second->addWidget(PnlFecFilt);
    second->addStretch(1);
    rows->addLayout(second);

    for (QToolButton *button : std::initializer_list<QToolButton *>{
             SpdBttnCorreo, SpeedButton2, SpeedButton4, spbReporte, spbPreview, DBQbe1, SpeedButton1, SpdBttnGraph,
             NotasTavrin, SpdBttnReportes, SpBAyuda, SpExportaExcel, TBtnFiltro, SpFiltroFecha})
        WatchHints(*button);
    for (int index = 0; index < TDBNavigator::ButtonCount; ++index)
        WatchHints(KNvgdrFrm->ButtonAt(Nav(index)));
    WatchHints(*cmbEmpresa);
}

void TfrmFormaMaestro::BuildStatus(QWidget &status)
{
    auto *panels = new QHBoxLayout(&status);
    panels->setContentsMargins(0, 0, 0, 0);
    panels->setSpacing(1);
    Panel4 = StatusPanel(status);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setMinimumWidth(90);
    PD = StatusPanel(status);
    PD->setObjectName(QStringLiteral("PD"));
    QFont italic = PD->font();
    italic.setItalic(true);
    PD->setFont(italic);
    PD->setText(DefaultHint());
    pnlEmpresa_ = StatusPanel(status);
    pnlEmpresa_->setObjectName(QStringLiteral("pnlEmpresa"));
    pnlEmpresa_->setMinimumWidth(80);
    auto *companyLayout = new QHBoxLayout(pnlEmpresa_);
    companyLayout->setContentsMargins(2, 0, 2, 0);
    dbtEmpresa = new SDBText(pnlEmpresa_);
    dbtEmpresa->setAlignment(Qt::AlignCenter);
    dbtEmpresa->SetDataSource(DtsGnEmpre);
    dbtEmpresa->SetDataField(QStringLiteral("INI_EMPR"));
    companyLayout->addWidget(dbtEmpresa);
    pnlUsuario = StatusPanel(status);
    pnlUsuario->setObjectName(QStringLiteral("pnlUsuario"));
    pnlUsuario->setMinimumWidth(110);
    pnlPrograma = StatusPanel(status);
    pnlPrograma->setObjectName(QStringLiteral("pnlPrograma"));
    pnlPrograma->setMinimumWidth(80);
    ShpMotor = new QFrame(&status);
    ShpMotor->setObjectName(QStringLiteral("ShpMotor"));
    ShpMotor->setFixedWidth(12);
    ShpMotor->setAutoFillBackground(true);
    QPalette engine = ShpMotor->palette();
    engine.setColor(QPalette::Window, Qt::black);
    ShpMotor->setPalette(engine);
    panels->addWidget(Panel4);
    panels->addWidget(PD, 1);
    panels->addWidget(pnlEmpresa_);
    panels->addWidget(pnlUsuario);
    panels->addWidget(pnlPrograma);
    panels->addWidget(ShpMotor);
}

void TfrmFormaMaestro::BuildMenus()
{
    QMenuBar &bar = *menuBar();
    const auto picture = [](const char *name) {
        return GlyphIcon(QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(name)));
    };

    QMenu *archivo = bar.addMenu(QStringLiteral("&Archivo"));
    PresentacionPreliminar1 = archivo->addAction(picture("presentacion"), QStringLiteral("Presentacion Preliminar"));
    PrepararPagina1 = archivo->addAction(picture("confprint"), QStringLiteral("Preparar Página ..."));
    Imprimir1 = archivo->addAction(picture("printer"), QStringLiteral("Imprimir ..."));
    GenerarReportes1 = archivo->addAction(QStringLiteral("Generar Reportes"));

    QMenu *edicion = bar.addMenu(QStringLiteral("&Edición"));
    CortarRegistro1 = edicion->addAction(picture("cortar"), QStringLiteral("Cortar Registro"));
    CortarRegistro1->setVisible(false);
    CopiarRegistro1 = edicion->addAction(picture("copiar"), QStringLiteral("Copiar Registro"));
    PegarRegistro1 = edicion->addAction(picture("pegar"), QStringLiteral("Pegar Registro"));
    edicion->addSeparator();
    Qbe1 = edicion->addAction(picture("qbe"), QStringLiteral("QBE"));
    Qbe1->setShortcut(QKeySequence(Qt::Key_F3));
    Tabla1 = edicion->addAction(picture("lista"), QStringLiteral("Tabla"));
    Tabla1->setShortcut(QKeySequence(Qt::Key_F4));
    edicion->addSeparator();
    BorradoGrupo1 = edicion->addMenu(QStringLiteral("Borrado en Grupo"));
    BorradoLogRegistro1 = BorradoGrupo1->addAction(QStringLiteral("Log Registro"));
    BorradoLogGeneral1 = BorradoGrupo1->addAction(QStringLiteral("Log General"));
    ActualizacionGrupo1 = edicion->addMenu(QStringLiteral("Actualizacion en Grupo"));
    ActualizacionLogRegistro1 = ActualizacionGrupo1->addAction(QStringLiteral("Log Registro"));
    ActualizacionLogGeneral1 = ActualizacionGrupo1->addAction(QStringLiteral("Log General"));
    connect(Qbe1, &QAction::triggered, this, [this] {
        if (DBQbe1->isEnabled())
            DBQbe1->animateClick();
    });
    if (options_.tableMenuSwitchesView)
        connect(Tabla1, &QAction::triggered, this, [this] { Guarded([this] { SpeedButton1Click(); }); });

    QMenu *exportar = bar.addMenu(QStringLiteral("E&xportar"));
    ExportarTexto1 = exportar->addAction(QStringLiteral("Texto"));
    ExportarXml1 = exportar->addAction(QStringLiteral("XML"));
    ExportarExcel1 = exportar->addAction(picture("excel"), QStringLiteral("&Exportar a Excel"));

    MnuHerramientas = bar.addMenu(QStringLiteral("&Herramientas"));
    Correo1 = MnuHerramientas->addAction(picture("correo"), QStringLiteral("&Correo"));
    connect(Correo1, &QAction::triggered, this, [this] {
        if (SpdBttnCorreo->isEnabled())
            SpdBttnCorreo->click();
    });
    MnuHerramientas->addSeparator();
    for (const auto &[caption, name] : {std::pair{"&Reportes", "reportes"}, std::pair{"&Graficas", "graficas"},
                                        std::pair{"Combinacion con &Word", "combinacion"}}) {
        QMenu *catalogue = MnuHerramientas->addMenu(picture(name), QString::fromUtf8(caption));
        if (catalogue->title() == u"&Reportes") {
            MnuReportes = catalogue;
            continue;
        }
        for (const char *item : {"&Insertar", "&Eliminar", "E&ditar"})
            catalogue->addAction(QString::fromUtf8(item))->setEnabled(false);
    }
    AsignarReportesDinamicos();
    MnuHerramientas->addSeparator();
    Sumatoria1 = MnuHerramientas->addAction(picture("sumatoria"), QStringLiteral("&Sumatoria Columna"));
    Calculadora1 = MnuHerramientas->addAction(picture("calculadora"), QStringLiteral("Calculadora"));
    Calculadora1->setShortcut(QKeySequence(Qt::Key_F12));

    QMenu *ayuda = bar.addMenu(QStringLiteral("&?"));
    Ayuda1 = ayuda->addAction(picture("ayuda"), QStringLiteral("Ayuda"));
    Ayuda1->setShortcut(QKeySequence(Qt::Key_F1));
    connect(Ayuda1, &QAction::triggered, this, [this] { Guarded([this] { Ayuda1Click(); }); });
    ayuda->addSeparator()->setVisible(false);
    ayuda->addAction(QStringLiteral("Calculadora"))->setVisible(false);
    ayuda->addSeparator();
    AcercaDe1 = ayuda->addAction(QStringLiteral("Acerca de Tavrin"));

    InfoBde = bar.addAction(QString());
    InfoBde->setEnabled(false);

    connect(GenerarReportes1, &QAction::triggered, this, [this] { Guarded([this] { GenerarReportes1Click(); }); });
    WireDocumentTools();

    PpMGrilla = new QMenu(this);
    PpMGrilla->setObjectName(QStringLiteral("PpMGrilla"));
    PpMGrilla->addAction(QStringLiteral("Color Foco"), this, [this] { Guarded([this] { CustomColor(u'F'); }); });
    PpMGrilla->addAction(QStringLiteral("Color Fila A"), this, [this] { Guarded([this] { CustomColor(u'A'); }); });
    PpMGrilla->addAction(QStringLiteral("Color Fila B"), this, [this] { Guarded([this] { CustomColor(u'B'); }); });
    PpMGrilla->addAction(QStringLiteral("Desactivar Colores"), this, [this] {
        DBGFrm->EstablecerColores(true, u'G', {});
        gBoCambioGrilla_ = true;
    });
    PpMGrilla->addAction(QStringLiteral("Colores Default"), this, [this] {
        DBGFrm->EstablecerColores(false, u'G', {});
        gBoCambioGrilla_ = true;
    });
}

void TfrmFormaMaestro::BuildShortcuts()
{
    // The navigator's buttons take no focus; these keys reach them, and only while the button is there for the user.
    const struct {
        QKeySequence keys;
        Nav button;
    } keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Home), Nav::First},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), Nav::Prior},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), Nav::Next},
        {QKeySequence(Qt::CTRL | Qt::Key_End), Nav::Last},
        {QKeySequence(Qt::Key_Insert), Nav::Insert},
        {QKeySequence(Qt::CTRL | Qt::Key_Delete), Nav::Delete},
        {QKeySequence(Qt::Key_F2), Nav::Edit},
        {QKeySequence(Qt::CTRL | Qt::Key_Return), Nav::Post},
        {QKeySequence(Qt::CTRL | Qt::Key_Backspace), Nav::Cancel},
    };
    for (const auto &[sequence, button] : keys) {
        auto *shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, this, [this, button = button] { ClickNavigator(button); });
    }
}

void TfrmFormaMaestro::ClickNavigator(TDBNavigator::Button button)
{
    if (!KNvgdrFrm->ButtonVisible(button) || !KNvgdrFrm->ButtonAt(button).isEnabled())
        return;
    Guarded([&] { KNvgdrFrm->BtnClick(button); });
}

void TfrmFormaMaestro::WatchHints(QWidget &control)
{
    control.installEventFilter(this);
}

QString TfrmFormaMaestro::DefaultHint()
{
    return QStringLiteral("Tavrin: gestión humana y nómina");
}

void TfrmFormaMaestro::ShowHint(const QString &hint)
{
    PD->setText(hint.isEmpty() ? DefaultHint() : hint);
}

void TfrmFormaMaestro::KillHint()
{
    PD->setText(DefaultHint());
}

bool TfrmFormaMaestro::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::FocusIn) {
        // A control whose hint shows only in the status panel carries it as its status tip.
        if (auto *control = qobject_cast<QWidget *>(watched)) {
            const QString hint = control->statusTip().isEmpty() ? control->toolTip() : control->statusTip();
            if (!hint.isEmpty())
                ShowHint(hint);
        }
    } else if (event->type() == QEvent::Leave) {
        if (qobject_cast<QAbstractButton *>(watched))
            KillHint();
    } else if (event->type() == QEvent::KeyPress && (watched == DBGFrm || qobject_cast<QLineEdit *>(watched))) {
        // A field tagged 1 takes its letters in upper case.
        auto *key = static_cast<QKeyEvent *>(event);
        const TField *field = DBGFrm->SelectedField();
        const QString text = key->text();
        if (field && field->Tag() == 1 && text.size() == 1 && text[0].isLower()) {
            QKeyEvent upper(QEvent::KeyPress, key->key(), key->modifiers(), text.toUpper(), key->isAutoRepeat());
            QCoreApplication::sendEvent(watched, &upper);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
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
    QString shown = text;
    shown.replace(u'\r', u'\n');
    ShowMessageBox(shown, MessageKind::Error, unsigned(MessageButton::Ok), {}, this);
}

void TfrmFormaMaestro::Terminate()
{
    QuitOnceIdle();
}

void TfrmFormaMaestro::ShowUser(const QString &text)
{
    pnlUsuario->setText(text);
}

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
    if (!access.postAndCancel) {
        if (TDataSet *main = dtsFrm->DataSet())
            main->SetReadOnly(true);
    }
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
    UpdateCatalogueMenus();
}

void TfrmFormaMaestro::LoadCompanies(const QStringList &codes, const QStringList &names)
{
    const QSignalBlocker quiet(cmbEmpresa);
    cmbEmpresa->clear();
    cmbEmpresa->Codigos().clear();
    for (qsizetype index = 0; index < codes.size(); ++index) {
        cmbEmpresa->Codigos().append(codes[index]);
        cmbEmpresa->addItem(index < names.size() ? names[index] : QString());
    }
}

void TfrmFormaMaestro::SelectCompany(qsizetype index)
{
    const QSignalBlocker quiet(cmbEmpresa);
    cmbEmpresa->setCurrentIndex(int(index));
}

void TfrmFormaMaestro::SetQueryDateFormat(const QString &format)
{
    DBQbe1->SetPermiteFiltro(true);
    DBQbe1->SetFormatoFecha(format);
}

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
    QPalette engine = ShpMotor->palette();
    engine.setColor(QPalette::Window, colour.isValid() ? colour : QColor(Qt::black));
    ShpMotor->setPalette(engine);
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
    const WideText statement(main ? main->CommandText() : QString());
    FGenerarCorreo(this, DCOMCnction, program.Get(), user.Get(), password.Get(), statement.Get());
}

void TfrmFormaMaestro::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (startTried_)
        return;
    // The session starts once control is back in the event loop, so that the window is up when it asks.
    QMetaObject::invokeMethod(
        this, [this] { (void)FormCreate(); }, Qt::QueuedConnection);
}

bool TfrmFormaMaestro::FormCreate()
{
    if (startTried_)
        return started_;
    startTried_ = true;
    startUp_ = std::make_unique<MasterStartUp>(*this);
    const bool done = Guarded([this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Cursor {
            ~Cursor() { QApplication::restoreOverrideCursor(); }
        } const cursor;
        started_ = startUp_->Start() == SessionStartUp::Outcome::Ready;
    });
    return done && started_;
}

void TfrmFormaMaestro::SetupEventosForma()
{
    previousHandler_ = SetErrorHandler([this](const std::exception &error) { AppException(error); });
    handlerSet_ = true;
    // The form asks before each delete itself; without its question the navigator keeps its own, so that no record
    // goes without one.
    if (options_.confirmDeletes)
        KNvgdrFrm->SetConfirmDelete(false);
    gBoActivarSound_ = false;
    hooks_.push_back(dtsFrm->OnDataChange.Hook([this](TField *) { DtsFrmDataChange(); }));
    if (TDataSet *query = DBQbe1->Dataset()) {
        hooks_.push_back(query->AfterOpen.Wrap([this](const auto &earlier, TDataSet &set) {
            AfterOpenMaestro(set);
            earlier(set);
            if (!options_.soundAfterOpen)
                return;
            if (gBoActivarSound_)
                GenerarSonido(this, 6);
            else
                gBoActivarSound_ = true;
        }));
        if (options_.confirmDeletes) {
            hooks_.push_back(query->BeforeDelete.Wrap([this](const auto &earlier, TDataSet &set) {
                BeforeDeleteMaestro(set);
                earlier(set);
            }));
        }
    }
}

void TfrmFormaMaestro::AfterOpenMaestro(TDataSet &dataSet)
{
    const bool modify = Session().gpStPerMod != u"N";
    dtsFrm->SetAutoEdit(modify && !dataSet.IsEmpty());
    Panel4->setText(QStringLiteral("Registros: %1").arg(dataSet.RecordCount()));
}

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
    if (answer != MessageButton::Ok)
        throw Abort();
}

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
    if (TField *hora = dataSet.FindField(QStringLiteral("ACT_HORA")))
        hora->SetAsDateTime(ToDateTime(DCOMCnction->AppServer().Call(QStringLiteral("BuscarFechaServidor"))));
}

void TfrmFormaMaestro::AppException(const std::exception &error)
{
    if (dynamic_cast<const std::bad_alloc *>(&error))
        return;
    const WideText title(ApplicationTitle());
    const WideText kind(KindOf(error));
    PGnMostrarError(this, title.Get(), kind.Get(), 0, &error);
}

void TfrmFormaMaestro::DBQbe1Click()
{
    // The catalogue entries come at the first search, when the screen's statement is known.
    if (!reportsListed_) {
        reportsListed_ = true;
        AsignarReportesDinamicos();
        Guarded([this] { AsignarGraficasDinamicas(); });
        Guarded([this] { AsignarCombinacionWord(); });
    }
    bandera_ = false;
    if (!options_.qbeShowsGrid)
        return;
    views_->setCurrentWidget(DBGFrm);
    DBGFrm->setFocus();
    OnClick();
    DBGFrm->viewport()->update();
}

bool TfrmFormaMaestro::RecordViewShown() const
{
    return views_->currentWidget() == ScBFrm;
}

void TfrmFormaMaestro::SpeedButton1Click()
{
    if (RecordViewShown()) {
        views_->setCurrentWidget(DBGFrm);
        DBGFrm->setFocus();
    } else {
        views_->setCurrentWidget(ScBFrm);
        // The first control of the record takes the focus.
        recordView_->setFocus();
        // The screen's controls join the form's chain after the form's own, and their labels are in it too.
        for (QWidget *next = recordView_->nextInFocusChain(); next != recordView_; next = next->nextInFocusChain()) {
            if (recordView_->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && next->isEnabled()
                && next->isVisibleTo(recordView_)) {
                next->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
}

void TfrmFormaMaestro::CmbEmpresaChange()
{
    DBQbe1->FCodEmpr = cmbEmpresa->SelectedCode();
    if (startUp_ && started_)
        startUp_->ChangeCompany(DBQbe1->FCodEmpr);
}

void TfrmFormaMaestro::CompanyChanged(const QString &code)
{
    const SessionVariables &session = Session();
    TDataSet *query = DBQbe1->Dataset();
    if (code != u"0") {
        if (KNvgdrFrm->Tag() != 0) {
            KNvgdrFrm->SetButtonShown(Nav::Insert, true);
            KNvgdrFrm->SetTag(0);
        }
        if (query)
            DBQbe1->Kquery(QStringLiteral(" AND 1=0"));
        DibujarPanels(session.gStCodiEmprOrg != session.gStCodiEmpr ? QColor::fromRgb(SystemColor::InfoBk)
                                                                    : QColor::fromRgb(SystemColor::BtnFace));
    } else {
        if (KNvgdrFrm->Tag() == 0) {
            KNvgdrFrm->SetTag(KNvgdrFrm->ButtonVisible(Nav::Insert) ? 1 : 0);
            KNvgdrFrm->SetButtonShown(Nav::Insert, false);
        }
        if (query)
            DBQbe1->Kquery(DBQbe1->Tag() != 0 ? QStringLiteral(" AND 1=0") : QStringLiteral(" WHERE 1=0"));
    }
    CdsGnEmpre->Close();
    CdsGnEmpre->ParamByName(QStringLiteral("PSM_COD_EMPR"))
        .SetAsSmallInt(ToInteger(DBQbe1->FCodEmpr.isEmpty() ? QStringLiteral("0") : DBQbe1->FCodEmpr));
    CdsGnEmpre->Open();
    if (auto *client = qobject_cast<SClientDataSet *>(query))
        Session().gStSqlOrig = client->CommandText();
}

void TfrmFormaMaestro::SetupQueryForm()
{
    SessionVariables &session = Session();
    TDataSet *main = dtsFrm->DataSet();
    if (!options_.companySelector) {
        if (auto *client = qobject_cast<SClientDataSet *>(DBQbe1->Dataset()))
            session.gStSqlOrig = client->CommandText();
    }
    if (!session.gBoParametro) {
        if (!options_.companySelector && DBQbe1->Dataset())
            DBQbe1->Kquery(DBQbe1->Tag() != 0 ? QStringLiteral(" AND 1=0") : QStringLiteral(" WHERE 1=0"));
        if (main && !main->Active())
            main->Open();
        if (session.gBoUsuaAudi)
            AppendAuditColumns();
        return;
    }
    auto *query = qobject_cast<SClientDataSet *>(DBQbe1->Dataset());
    if (query) {
        // The link's condition comes from another program: it may name only the query's fields and compare them with
        // values, and it stays one condition inside the company's.
        QString condition = Trim(session.gStParHpv);
        if (condition.startsWith(QLatin1String("AND"), Qt::CaseInsensitive))
            condition = Trim(condition.mid(3));
        CheckCondition(condition, QueryFieldNames(), QStringLiteral("Vínculo"));
        QString text = Trim(query->CommandText());
        if (options_.companySelector)
            text += (DBQbe1->Tag() != 0 ? QStringLiteral(" AND ") : QStringLiteral(" WHERE "))
                    + CompanyColumn(text, query->SMainTable()) + QStringLiteral(" = ")
                    + QString::number(ToInteger(session.gStCodiEmpr));
        else
            text += DBQbe1->Tag() != 0 ? QStringLiteral(" AND 1 = 1") : QStringLiteral(" WHERE 1 = 1");
        text += QStringLiteral(" AND (") + condition + u')';
        query->Close();
        query->SetCommandText(text);
        query->Open();
        if (query->IsEmpty()) {
            query->Append();
            for (const auto &[name, value] : FilterPairs(session.gStParHpv)) {
                if (TField *field = query->FindField(name)) {
                    if (IsTextType(field->DataType()))
                        field->SetAsString(value);
                    else
                        field->SetAsFloat(ToFloat(value));
                }
            }
        }
    }
    session.gBoParametro = false;
}

void TfrmFormaMaestro::AppendAuditColumns()
{
    std::vector<GridColumn> columns = DBGFrm->Columns();
    if (columns.empty()) {
        for (const GridColumn &shown : DBGFrm->Model().ShownColumns())
            columns.push_back(shown);
    }
    for (const char *name : {"act_usua", "act_hora", "act_esta"}) {
        const QString field = QString::fromLatin1(name);
        const bool present = std::any_of(columns.begin(), columns.end(), [&](const GridColumn &column) {
            return column.fieldName.compare(field, Qt::CaseInsensitive) == 0;
        });
        if (!present)
            columns.push_back({field, {}, {}, 0});
    }
    DBGFrm->SetColumns(std::move(columns));
}

void TfrmFormaMaestro::DibujarPanels(const QColor &colour)
{
    for (QLabel *panel : {Panel4, PD, pnlUsuario, pnlPrograma, pnlEmpresa_}) {
        QPalette look = panel->palette();
        look.setColor(QPalette::Window, colour);
        panel->setPalette(look);
    }
}

void TfrmFormaMaestro::EstablecerColoresGrilla()
{
    DBGFrm->LeerColores(LocalPath(TextosIni));
}

void TfrmFormaMaestro::GuardarColoresGrilla()
{
    DBGFrm->GuardarColores(LocalPath(TextosIni));
}

void TfrmFormaMaestro::CustomColor(QChar kind, const QColor &chosen)
{
    if (DBGFrm->ElegirColor(kind, chosen, this))
        gBoCambioGrilla_ = true;
}

void TfrmFormaMaestro::GenerarListaCamposGrilla()
{
    QStringList titles;
    const DataSetModel &model = DBGFrm->Model();
    for (int column = 0; column < model.columnCount(); ++column)
        titles.append(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    titles.sort(Qt::CaseInsensitive);
    PpMGrilla->addSeparator();
    for (const QString &title : std::as_const(titles)) {
        QString caption = title;
        caption.replace(u'&', QStringLiteral("&&"));
        PpMGrilla->addAction(caption, this, [this, title] {
            const DataSetModel &shown = DBGFrm->Model();
            for (int column = 0; column < shown.columnCount(); ++column) {
                if (Trim(shown.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()) == Trim(title)) {
                    const int row = std::max(DBGFrm->currentIndex().row(), 0);
                    DBGFrm->setCurrentIndex(shown.index(row, column));
                    DBGFrm->setFocus();
                    return;
                }
            }
        });
    }
}

namespace {

/// Whoever calls a library of reports hands it these, as wide texts that live for the call.
struct ReportArguments {
    WideText program;
    WideText user;
    WideText password;
    WideText form;
    WideText title;
    WideText noStatement;
    int16_t company;

    explicit ReportArguments(const TfrmFormaMaestro &screen)
        : program(screen.Session().gStNombProg), user(screen.Session().gStCodiUsua),
          password(screen.Session().gStPassUsua), form(screen.objectName()), title(screen.windowTitle()),
          company(int16_t(screen.Session().applicationTag & 0xFFFF))
    {}
};

} // namespace

int TfrmFormaMaestro::BuscarRmtHerramienta(const QString &caption)
{
    QString number = caption.section(u' ', 0, 0).trimmed();
    const qsizetype mark = number.indexOf(u'&');
    if (mark >= 0)
        number = number.left(mark).trimmed() + number.mid(mark + 1).trimmed();
    bool ok = false;
    const int value = number.toInt(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' no es un número entero válido").arg(number));
    return value;
}

void TfrmFormaMaestro::AsignarReportesDinamicos()
{
    MnuReportes->clear();
    QAction *insert = MnuReportes->addAction(QStringLiteral("&Insertar"));
    if (options_.catalogueShortcuts)
        insert->setShortcut(QKeySequence(Qt::ALT | Qt::Key_R));
    QAction *remove = MnuReportes->addAction(QStringLiteral("&Eliminar"));
    QAction *edit = MnuReportes->addAction(QStringLiteral("E&ditar"));
    connect(insert, &QAction::triggered, this, [this] { Guarded([this] { SpdBttnReportesClick(); }); });
    connect(remove, &QAction::triggered, this, [this] { Guarded([this] { EliminarReporteDinamicoClick(); }); });
    connect(edit, &QAction::triggered, this, [this] { Guarded([this] { EditarReporteDinamicoClick(); }); });
    struct NormalCursor {
        ~NormalCursor()
        {
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
        }
    } cursor;
    if (!DCOMCnction || !DCOMCnction->Connected())
        return;
    CdsTemporal->Close();
    CdsTemporal->SetCommandText(QStringLiteral(" SELECT * FROM GN_DREPO  WHERE FOR_DREP = :P_FOR_DREP "));
    CdsTemporal->ParamByName(QStringLiteral("P_FOR_DREP")).SetAsString(Session().gStNombProg);
    CdsTemporal->Open();
    if (!CdsTemporal->IsEmpty())
        MnuReportes->addSeparator();
    for (CdsTemporal->First(); !CdsTemporal->Eof(); CdsTemporal->Next()) {
        const QString caption = u'&' + CdsTemporal->FieldByName(QStringLiteral("RMT_DREP")).AsString() + u' '
                                + CdsTemporal->FieldByName(QStringLiteral("NOM_DREP")).AsString();
        QAction *entry = MnuReportes->addAction(caption);
        connect(entry, &QAction::triggered, this, [this, caption] { Guarded([&] { ClickReporteDinamico(caption); }); });
    }
    CdsTemporal->Close();
}

void TfrmFormaMaestro::SpdBttnReportesClick()
{
    const ReportArguments arguments(*this);
    bool created = false;
    CrearReporteDinamico(this, 0, DCOMCnction, arguments.company, arguments.program.Get(), arguments.user.Get(),
                         arguments.password.Get(), arguments.form.Get(), arguments.title.Get(), Session().gBoUsuaAudi,
                         dtsFrm->DataSet(), arguments.noStatement.Get(), &created);
    if (created)
        AsignarReportesDinamicos();
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void TfrmFormaMaestro::ClickReporteDinamico(const QString &caption)
{
    const int number = BuscarRmtHerramienta(caption);
    const ReportArguments arguments(*this);
    // The form's name stands where the report's title goes; the library shows no difference.
    AbrirReporteDinamico(this, 0, DCOMCnction, arguments.company, arguments.program.Get(), arguments.user.Get(),
                         arguments.password.Get(), arguments.form.Get(), number, dtsFrm->DataSet(),
                         arguments.noStatement.Get());
}

void TfrmFormaMaestro::EliminarReporteDinamicoClick()
{
    const ReportArguments arguments(*this);
    bool deleted = false;
    EliminarReporteDinamico(this, 0, DCOMCnction, arguments.company, arguments.program.Get(), arguments.user.Get(),
                            arguments.password.Get(), arguments.form.Get(), arguments.title.Get(), &deleted);
    if (deleted)
        AsignarReportesDinamicos();
}

void TfrmFormaMaestro::EditarReporteDinamicoClick()
{
    const ReportArguments arguments(*this);
    EditarReporteDinamico(this, 0, DCOMCnction, arguments.company, arguments.program.Get(), arguments.user.Get(),
                          arguments.password.Get(), arguments.form.Get(), arguments.title.Get());
    AsignarReportesDinamicos();
}

void TfrmFormaMaestro::GenerarReportes1Click()
{
    MostrarPantalla();
}

void TfrmFormaMaestro::Ayuda1Click()
{
    if (options_.helpPerModule) {
        AyudaModulo();
        return;
    }
    const Profile help(LocalPath(QStringLiteral("c:\\Tavrin\\Version\\help.ini")));
    const QString server = help.ReadString(u"AYUDAS", u"ServidorWeb", QStringLiteral("ERROR"));
    const QString base = server == u"ERROR" || server.isEmpty() ? QStringLiteral("C:\\Tavrin\\Ayuda")
                                                                : server + QStringLiteral("\\Ayudas");
    CdsTemporal->Close();
    CdsTemporal->SetCommandText(
        QStringLiteral(" select * from gn_progr  where upper (cod_prog) = upper(:P_COD_PROG) "));
    CdsTemporal->ParamByName(QStringLiteral("P_COD_PROG")).SetAsString(Session().gStNombProg);
    CdsTemporal->Open();
    const TField *file = CdsTemporal->FindField(QStringLiteral("rtf_help"));
    const QString name = file && !CdsTemporal->IsEmpty() ? Trim(file->AsString()) : QString();
    CdsTemporal->Close();
    if (!name.isEmpty()) {
        QString target = base + u'\\' + name;
        if (target.contains(QLatin1String("://")))
            target.replace(u'\\', u'/');
        else
            target = LocalPath(target);
        (void)StartProgram(QStringLiteral("xdg-open"), {target});
        return;
    }
    const QString page = LocalPath(QStringLiteral("c:\\tavrin\\kdblocal\\errayuda.html"));
    QDir().mkpath(QFileInfo(page).absolutePath());
    const QByteArray html = QStringLiteral("<html><head><title>Tessaryn </title></head><body bgcolor=\"#cbdbea\">"
                                           "<h1><font face=\"Arial\" size=\"3\"><b>No fue posible localizar el archivo "
                                           "de ayuda seleccionado</b></font>"
                                           "</h1><p><font face=\"Arial\" size=\"2\"></font></p></body></html>\r\n")
                                .toUtf8();
    ReplaceFile(page, html);
    ShowMessageBox(QStringLiteral("No fue posible localizar el archivo de ayuda seleccionado"),
                   MessageKind::Information, unsigned(MessageButton::Ok), {}, this);
}

void TfrmFormaMaestro::AyudaModulo()
{
    const QString module = Session().gStNombProg.mid(1, 2).toUpper();
    const QString stored = QStringLiteral("c:\\Tavrin\\Version\\help.ini");
    const auto inform = [this](const QString &text) {
        ShowMessageBox(QString(text).replace(u'\r', u'\n'), MessageKind::Information, unsigned(MessageButton::Ok), {},
                       this);
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    };
    const QString path = LocalPath(stored);
    if (!QFileInfo::exists(path)) {
        inform(QStringLiteral("Archivo ") + stored + QStringLiteral("\rNo Existe en el Disco Duro!!"));
        return;
    }
    const QString file = Trim(Profile(path).ReadString(u"AYUDAS", module));
    if (file.isEmpty()) {
        inform(QStringLiteral("No Existe Seccion en Archivo ") + stored + QStringLiteral("\rPara Modulo ") + module);
        return;
    }
    // The help file of the module, opened by the desktop at its first page: there is no topic number to pass on.
    qApp->setProperty("HelpFile", file);
    (void)StartProgram(QStringLiteral("xdg-open"), {file.contains(QLatin1String("://")) ? file : LocalPath(file)});
}

void TfrmFormaMaestro::closeEvent(QCloseEvent *event)
{
    if (gBoCambioGrilla_
        && ShowMessageBox(QStringLiteral("Desea Guardar La Nueva Configuración de Colores de La Grilla"),
                          MessageKind::Confirmation, MessageButton::Yes | MessageButton::No, {}, this)
               == MessageButton::Yes)
        Guarded([this] { GuardarColoresGrilla(); });
    gBoCambioGrilla_ = false;
    if (startUp_)
        startUp_->Close();
    QMainWindow::closeEvent(event);
}

} // namespace tavrin

void PFormCreate(QWidget *application)
{
    tavrin::Ugnnorma::frmFormaMaestro = new tavrin::TfrmFormaMaestro(application);
}
