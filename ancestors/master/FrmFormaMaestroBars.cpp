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

using Nav = TDBNavigator::Button;

namespace {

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

} // namespace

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
    Panel4 = MakeStatusPanel(status);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setMinimumWidth(90);
    PD = MakeStatusPanel(status);
    PD->setObjectName(QStringLiteral("PD"));
    QFont italic = PD->font();
    italic.setItalic(true);
    PD->setFont(italic);
    PD->setText(DefaultHint());
    pnlEmpresa_ = MakeStatusPanel(status);
    pnlEmpresa_->setObjectName(QStringLiteral("pnlEmpresa"));
    pnlEmpresa_->setMinimumWidth(80);
    auto *companyLayout = new QHBoxLayout(pnlEmpresa_);
    companyLayout->setContentsMargins(2, 0, 2, 0);
    dbtEmpresa = new SDBText(pnlEmpresa_);
    dbtEmpresa->setAlignment(Qt::AlignCenter);
    dbtEmpresa->SetDataSource(DtsGnEmpre);
    dbtEmpresa->SetDataField(QStringLiteral("INI_EMPR"));
    companyLayout->addWidget(dbtEmpresa);
    pnlUsuario = MakeStatusPanel(status);
    pnlUsuario->setObjectName(QStringLiteral("pnlUsuario"));
    pnlUsuario->setMinimumWidth(110);
    pnlPrograma = MakeStatusPanel(status);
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
        if (catalogue->title() == u"&Reportes")
            MnuReportes = catalogue;
        if (catalogue == MnuReportes || !options_.catalogueEntriesAtStart)
            continue;
        for (const char *item : {"&Insertar", "&Eliminar", "E&ditar"})
            catalogue->addAction(QString::fromUtf8(item))->setEnabled(false);
    }
    if (options_.catalogueEntriesAtStart)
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

} // namespace tavrin
