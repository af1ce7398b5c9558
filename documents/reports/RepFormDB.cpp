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

QString Plain(QString text)
{
    return text.remove(u'&').trimmed();
}

QString ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

/// The help file of the application, which the class library keeps as a property of the application.
const char HelpFileProperty[] = "HelpFile";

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
    QRepDesigner1->SetChanged(false);
}

TRepFormDB::~TRepFormDB()
{
    QRepDesigner1->SetReport(nullptr);
    for (auto &dataSet : dataSets_)
        dataSet->SetMasterSource(nullptr);
}

QMenu *TRepFormDB::Menu(const QString &caption) const
{
    auto found = menus_.find(Plain(caption));
    return found == menus_.end() ? nullptr : found->second;
}

QAction *TRepFormDB::Action(const QString &text) const
{
    auto found = actions_.find(Plain(text));
    return found == actions_.end() ? nullptr : found->second;
}

void TRepFormDB::Build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    MainMenu = new QMenuBar(this);
    outer->addWidget(MainMenu);
    body_ = new QWidget(this);
    outer->addWidget(body_, 1);

    QRepDesigner1 = new ReportDesigner(this);
    QRepDesigner1->setObjectName(QStringLiteral("QRepDesigner1"));
    QRepDesigner1->setAccessibleName(QStringLiteral("Diseño del reporte"));
    RulerPanel1 = new ReportRuler(this);
    canvasArea_ = new QWidget(this);
    auto *canvasLayout = new QVBoxLayout(canvasArea_);
    canvasLayout->setContentsMargins(0, 0, 0, 0);
    canvasLayout->setSpacing(0);
    canvasLayout->addWidget(RulerPanel1);
    canvasLayout->addWidget(QRepDesigner1, 1);

    auto *toolbar = new QToolBar(this);
    ToolbarPanel = toolbar;
    auto *properties = new QToolBar(this);
    PropertyPanel = properties;
    auto *elements = new QToolBar(this);
    ElementPanel = elements;
    StatusPanel = new QWidget(this);
    auto *status = new QHBoxLayout(StatusPanel);
    status->setContentsMargins(6, 2, 6, 2);
    NameLabel = new QLabel(StatusPanel);
    XPosLabel = new QLabel(StatusPanel);
    YPosLabel = new QLabel(StatusPanel);
    NameLabel->setMinimumWidth(200);
    XPosLabel->setMinimumWidth(110);
    YPosLabel->setMinimumWidth(110);
    status->addWidget(NameLabel);
    status->addSpacing(20);
    status->addWidget(XPosLabel);
    status->addWidget(new QLabel(QStringLiteral("/"), StatusPanel));
    status->addWidget(YPosLabel);
    status->addStretch();

    BuildMenus();
    BuildToolbar(ToolbarPanel);
    BuildPropertyBar(PropertyPanel);
    BuildElementBar(ElementPanel);
    Arrange();

    connect(QRepDesigner1, &ReportDesigner::SelectionChanged, this,
            [this] { Guarded([this] { QRepDesigner1SelectionChanged(); }); });
    connect(QRepDesigner1, &ReportDesigner::ShowInfo, this, [this] { QRepDesigner1ShowInfo(); });
    connect(QRepDesigner1, &ReportDesigner::EditProperties, this, [this](ReportElement *element, ReportBand *band) {
        Guarded([&] { QRepDesigner1EditProperties(element, band); });
    });
    connect(QRepDesigner1, &ReportDesigner::StateChanged, this, [this](DesignState state) {
        for (auto &[key, button] : elementButtons_)
            button->setChecked(key == state);
        NormalSpeedButton->setChecked(state == DesignState::Normal);
    });
    QRepDesigner1->fields = [this] { return Fields(); };
}

void TRepFormDB::BuildMenus()
{
    auto menu = [&](const QString &caption) {
        QMenu *m = MainMenu->addMenu(caption);
        menus_[Plain(caption)] = m;
        return m;
    };
    auto item = [&](QMenu *m, const QString &caption, auto handler) {
        QAction *action = m->addAction(caption);
        actions_.emplace(Plain(caption), action);
        connect(action, &QAction::triggered, this, [this, handler] { Guarded([&] { handler(); }); });
        return action;
    };
    QMenu *file = menu(QStringLiteral("&Archivo"));
    item(file, QStringLiteral("&Nuevo"), [this] { NewMIClick(); });
    item(file, QStringLiteral("&Abrir"), [this] { LoadSpeedButtonClick(); });
    item(file, QStringLiteral("&Grabar"), [this] { SaveSpeedButtonClick(); });
    item(file, QStringLiteral("Grabar &como..."), [this] { SaveAsMIClick(); });
    file->addSeparator();
    item(file, QStringLiteral("&Presentación preliminar"), [this] { PreviewSpeedButtonClick(); });
    file->addSeparator();
    item(file, QStringLiteral("&Imprimir"), [this] { PrintSpeedButtonClick(); });
    item(file, QStringLiteral("Confi&gurar impresora"), [this] { PrinterSetupMIClick(); });
    file->addSeparator();
    item(file, QStringLiteral("&Salir"), [this] { ExitMIClick(); });

    QMenu *edit = menu(QStringLiteral("&Edición"));
    QMenu *insert = edit->addMenu(QStringLiteral("&Nuevo"));
    menus_[QStringLiteral("Edición.Nuevo")] = insert;
    const std::pair<const char *, DesignState> inserts[] = {
        {"&Banda", DesignState::Band},
        {"Banda hija", DesignState::Child},
        {"Banda subdetalle", DesignState::SubDetail},
        {"Banda de grupo", DesignState::Group},
        {"&Etiqueta", DesignState::Label},
        {"&Campo de datos", DesignState::DataField},
        {"&Expresión", DesignState::Expression},
        {"Campo del &sistema", DesignState::SystemField},
        {"&Figura", DesignState::Shape},
        {"&Imagen", DesignState::Image},
        {"Imagen desde un campo de datos", DesignState::DataImage},
        {"&Memo", DesignState::Memo},
    };
    for (const auto &[caption, state] : inserts) {
        QAction *action = insert->addAction(QString::fromUtf8(caption));
        actions_.emplace(QStringLiteral("Nuevo ") + Plain(QString::fromUtf8(caption)), action);
        const DesignState chosen = state;
        connect(action, &QAction::triggered, this, [this, chosen] { SetDesignState(chosen); });
    }
    edit->addSeparator();
    item(edit, QStringLiteral("Cortar"), [this] { QRepDesigner1->Cut(); })->setShortcut(QKeySequence::Cut);
    item(edit, QStringLiteral("Copiar"), [this] { QRepDesigner1->Copy(); })->setShortcut(QKeySequence::Copy);
    item(edit, QStringLiteral("Pegar"), [this] { QRepDesigner1->Paste(); })->setShortcut(QKeySequence::Paste);
    item(edit, QStringLiteral("Borrar"), [this] { QRepDesigner1->DeleteSelection(); });
    edit->addSeparator();
    auto sub = [&](const QString &caption, const QString &key,
                   std::initializer_list<std::pair<const char *, Alignment>> entries) {
        QMenu *m = edit->addMenu(caption);
        menus_[Plain(caption)] = m;
        for (const auto &[text, alignment] : entries) {
            QAction *action = m->addAction(QString::fromUtf8(text));
            actions_.emplace(key + u' ' + Plain(QString::fromUtf8(text)), action);
            const Alignment chosen = alignment;
            connect(action, &QAction::triggered, this,
                    [this, chosen] { Guarded([&] { QRepDesigner1->Align(chosen); }); });
        }
    };
    sub(QStringLiteral("&Alinear"), QStringLiteral("Alinear"),
        {{"&Izquierda", Alignment::Left},
         {"&Derecha", Alignment::Right},
         {"&Arriba", Alignment::Top},
         {"&Abajo", Alignment::Bottom}});
    sub(QStringLiteral("&Centrar elementos"), QStringLiteral("Centrar elementos"),
        {{"&Horizontal", Alignment::CenterHorizontally}, {"&Vertical", Alignment::CenterVertically}});
    sub(QStringLiteral("Centrar en la banda"), QStringLiteral("Centrar en la banda"),
        {{"&Horizontal", Alignment::CenterInBandHorizontally}, {"&Vertical", Alignment::CenterInBandVertically}});
    sub(QStringLiteral("&Espacios iguales"), QStringLiteral("Espacios iguales"),
        {{"&Horizontal", Alignment::SpaceHorizontally}, {"&Vertical", Alignment::SpaceVertically}});
    edit->addSeparator();
    item(edit, QStringLiteral("Enviar hacia atrás"), [this] { QRepDesigner1->SendToBack(); });
    item(edit, QStringLiteral("Traer al frente"), [this] { QRepDesigner1->BringToFront(); });

    QMenu *view = menu(QStringLiteral("&Ver"));
    for (const auto &[caption, handler] : std::initializer_list<std::pair<const char *, void (TRepFormDB::*)()>>{
             {"Barra de herramientas", &TRepFormDB::Toolbar1Click},
             {"Barra de fuentes", &TRepFormDB::Fonttoolbar1Click},
             {"Barra de elementos", &TRepFormDB::Elementtoolbar1Click},
             {"Linea de estado", &TRepFormDB::Statusline1Click}}) {
        QAction *action = view->addAction(QString::fromUtf8(caption));
        action->setCheckable(true);
        action->setChecked(true);
        actions_.emplace(Plain(QString::fromUtf8(caption)), action);
        const auto chosen = handler;
        connect(action, &QAction::triggered, this, [this, chosen] { (this->*chosen)(); });
    }
    view->addSeparator();
    QMenu *zoom = view->addMenu(QStringLiteral("Ampliar"));
    menus_[QStringLiteral("Ampliar")] = zoom;
    item(zoom, QStringLiteral("Tamaño por defecto"), [this] { Normalgre1Click(); });
    item(zoom, QStringLiteral("Incrementar"), [this] { Vergrern1Click(); });
    item(zoom, QStringLiteral("Decrementar"), [this] { Verkleinern1Click(); });
    view->addSeparator();
    actions_.emplace(QStringLiteral("Ver Opciones"), nullptr);
    actions_[QStringLiteral("Ver Opciones")] = view->addAction(QStringLiteral("&Opciones"));
    connect(actions_[QStringLiteral("Ver Opciones")], &QAction::triggered, this,
            [this] { Guarded([this] { Options2Click(); }); });

    QMenu *report = menu(QStringLiteral("&Reporte"));
    actions_[QStringLiteral("Reporte Opciones")] = report->addAction(QStringLiteral("&Opciones"));
    connect(actions_[QStringLiteral("Reporte Opciones")], &QAction::triggered, this,
            [this] { Guarded([this] { OptionsSpeedButtonClick(); }); });
    report->addSeparator();
    item(report, QStringLiteral("&Bases de datos..."), [this] { Databases1Click(); });

    QMenu *help = menu(QStringLiteral("&Ayuda"));
    actions_[QStringLiteral("Ayuda Ayuda")] = help->addAction(QStringLiteral("&Ayuda"));
    connect(actions_[QStringLiteral("Ayuda Ayuda")], &QAction::triggered, this,
            [this] { Guarded([this] { Help1Click(); }); });
    help->addSeparator();
    actions_[QStringLiteral("Información")] = help->addAction(QStringLiteral("Información"));
}

void TRepFormDB::BuildToolbar(QWidget *panel)
{
    auto *bar = static_cast<QToolBar *>(panel);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto button = [&](const QString &text, const QString &hint, auto handler) {
        QAction *action = bar->addAction(text);
        action->setToolTip(hint);
        actions_.emplace(hint, action);
        connect(action, &QAction::triggered, this, [this, handler] { Guarded([&] { handler(); }); });
    };
    button(QStringLiteral("Imprimir"), QStringLiteral("Imprimir reporte"), [this] { PrintSpeedButtonClick(); });
    button(QStringLiteral("Vista"), QStringLiteral("Presentación Preliminar"), [this] { PreviewSpeedButtonClick(); });
    button(QStringLiteral("Atrás"), QStringLiteral("Enviar elemento hacia atrás"),
           [this] { QRepDesigner1->SendToBack(); });
    button(QStringLiteral("Grabar"), QStringLiteral("Grabar reporte actual"), [this] { SaveSpeedButtonClick(); });
    button(QStringLiteral("Abrir"), QStringLiteral("Abrir un reporte"), [this] { LoadSpeedButtonClick(); });
    button(QStringLiteral("Nuevo"), QStringLiteral("Crear un nuevo reporte"), [this] { NewMIClick(); });
    button(QStringLiteral("Cortar"), QStringLiteral("Cortar al portapapeles"), [this] { QRepDesigner1->Cut(); });
    button(QStringLiteral("Copiar"), QStringLiteral("Copiar al portapapeles"), [this] { QRepDesigner1->Copy(); });
    button(QStringLiteral("Pegar"), QStringLiteral("Pegar desde el portapapeles"), [this] { QRepDesigner1->Paste(); });
    button(QStringLiteral("Frente"), QStringLiteral("Traer elemento al frente"),
           [this] { QRepDesigner1->BringToFront(); });
    bar->addSeparator();
    const std::tuple<const char *, const char *, Alignment> alignments[] = {
        {"Izq.", "Alinear bordes izquierdos", Alignment::Left},
        {"Centro H", "Alinear horizontalmente al centro", Alignment::CenterHorizontally},
        {"Der.", "Alinear bordes derechos", Alignment::Right},
        {"Esp. H", "Espacios iguales horizontalmente", Alignment::SpaceHorizontally},
        {"Banda H", "Centrar horizontalmente", Alignment::CenterInBandHorizontally},
        {"Arriba", "Alinear bordes superiores", Alignment::Top},
        {"Centro V", "Alinear verticalmente al centro", Alignment::CenterVertically},
        {"Abajo", "Alinear bordes inferiores", Alignment::Bottom},
        {"Esp. V", "Espacios iguales verticalmente", Alignment::SpaceVertically},
        {"Banda V", "Centrar verticalmente", Alignment::CenterInBandVertically},
    };
    for (const auto &[text, hint, alignment] : alignments) {
        const Alignment chosen = alignment;
        button(QString::fromUtf8(text), QString::fromUtf8(hint), [this, chosen] { QRepDesigner1->Align(chosen); });
    }
    bar->addSeparator();
    button(QStringLiteral("Salir"), QStringLiteral("Salir del diseñador de reportes"), [this] { ExitMIClick(); });
}

void TRepFormDB::BuildPropertyBar(QWidget *panel)
{
    auto *bar = static_cast<QToolBar *>(panel);
    TypeLabel = new QLabel(QStringLiteral("Campo calculado"), bar);
    TypeLabel->setMinimumWidth(140);
    bar->addWidget(TypeLabel);
    AllComboBox = new QComboBox(bar);
    AllComboBox->setToolTip(QStringLiteral("Tipo de elemento"));
    AllComboBox->setMaxVisibleItems(10);
    AllComboBox->setMinimumWidth(180);
    AllEdit = new QLineEdit(bar);
    AllEdit->setToolTip(QStringLiteral("Elementtext"));
    AllEdit->setAccessibleName(QStringLiteral("Texto del elemento"));
    AllEdit->setMinimumWidth(180);
    QAction *comboAction = bar->addWidget(AllComboBox);
    QAction *editAction = bar->addWidget(AllEdit);
    comboAction->setVisible(false);
    editAction->setVisible(false);
    AllComboBox->setProperty("action", QVariant::fromValue(static_cast<QObject *>(comboAction)));
    AllEdit->setProperty("action", QVariant::fromValue(static_cast<QObject *>(editAction)));
    FontComboBox = new QComboBox(bar);
    FontComboBox->setToolTip(QStringLiteral("Fuente"));
    QStringList families = QFontDatabase::families();
    // The fonts that generated reports name are offered even where the system prints them with a metric twin.
    for (const QString &family : {QStringLiteral("Arial"), QStringLiteral("Courier New")})
        if (!families.contains(family, Qt::CaseInsensitive))
            families.append(family);
    families.sort(Qt::CaseInsensitive);
    FontComboBox->addItems(families);
    FontComboBox->setCurrentText(QStringLiteral("Arial"));
    bar->addWidget(FontComboBox);
    FontSizeComboBox = new QComboBox(bar);
    FontSizeComboBox->setEditable(true);
    FontSizeComboBox->setToolTip(QStringLiteral("Tamaño de la fuente"));
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        FontSizeComboBox->addItem(QString::number(size));
    FontSizeComboBox->setCurrentText(QStringLiteral("10"));
    bar->addWidget(FontSizeComboBox);
    auto toggle = [&](const QString &text, const QString &hint) {
        auto *button = new QToolButton(bar);
        button->setText(text);
        button->setToolTip(hint);
        button->setCheckable(true);
        bar->addWidget(button);
        return button;
    };
    BoldSpeedButton = toggle(QStringLiteral("N"), QStringLiteral("Negrita"));
    ItalicSpeedButton = toggle(QStringLiteral("I"), QStringLiteral("Italica"));
    UnderlineSpeedButton = toggle(QStringLiteral("S"), QStringLiteral("Subrayado"));
    TextLeftAlignButton = toggle(QStringLiteral("Izquierda"), QStringLiteral("Alinear a la izquierda"));
    TextCenterAlignButton = toggle(QStringLiteral("Centro"), QStringLiteral("Alinear al centro"));
    TextRightAlignButton = toggle(QStringLiteral("Derecha"), QStringLiteral("Alinear a la derecha"));
    for (QToolButton *button : {TextLeftAlignButton, TextCenterAlignButton, TextRightAlignButton})
        button->setEnabled(false);
    auto *frame = new QToolButton(bar);
    frame->setText(QStringLiteral("Marco"));
    frame->setToolTip(QStringLiteral("Configurar marco"));
    bar->addWidget(frame);
    connect(frame, &QToolButton::clicked, this, [this] { Guarded([this] { FrameSpeedButtonClick(); }); });
    connect(AllEdit, &QLineEdit::textEdited, this, [this] { Guarded([this] { AllEditChange(); }); });
    connect(AllComboBox, &QComboBox::activated, this, [this] { Guarded([this] { AllComboBoxChange(); }); });
    connect(FontComboBox, &QComboBox::textActivated, this,
            [this](const QString &family) { Guarded([&] { QRepDesigner1->SetFontFamily(family); }); });
    connect(FontSizeComboBox, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        bool ok = false;
        const double size = text.toDouble(&ok);
        if (ok && QRepDesigner1->ChildCount() > 0)
            Guarded([&] { QRepDesigner1->SetFontSize(size); });
    });
    connect(BoldSpeedButton, &QToolButton::clicked, this, [this](bool on) { QRepDesigner1->SetBold(on); });
    connect(ItalicSpeedButton, &QToolButton::clicked, this, [this](bool on) { QRepDesigner1->SetItalic(on); });
    connect(UnderlineSpeedButton, &QToolButton::clicked, this, [this](bool on) { QRepDesigner1->SetUnderline(on); });
    const std::pair<QToolButton *, Qt::Alignment> alignments[] = {{TextLeftAlignButton, Qt::AlignLeft},
                                                                  {TextCenterAlignButton, Qt::AlignHCenter},
                                                                  {TextRightAlignButton, Qt::AlignRight}};
    for (const auto &[button, alignment] : alignments) {
        const Qt::Alignment chosen = alignment;
        QToolButton *self = button;
        connect(button, &QToolButton::clicked, this, [this, chosen, self] {
            for (QToolButton *other : {TextLeftAlignButton, TextCenterAlignButton, TextRightAlignButton})
                other->setChecked(other == self);
            QRepDesigner1->SetTextAlignment(chosen);
        });
    }
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this, [this, bar](const QPoint &at) {
        QMenu popup(this);
        QAction *top = popup.addAction(QStringLiteral("Arriba"));
        top->setCheckable(true);
        top->setChecked(propertyOnTop_);
        QAction *bottom = popup.addAction(QStringLiteral("Abajo"));
        bottom->setCheckable(true);
        bottom->setChecked(!propertyOnTop_);
        popup.addSeparator();
        QAction *visible = popup.addAction(QStringLiteral("Visible"));
        visible->setCheckable(true);
        visible->setChecked(true);
        QAction *chosen = popup.exec(bar->mapToGlobal(at));
        if (chosen == top)
            PropMenuTopClick();
        else if (chosen == bottom)
            PropMenuBottomClick();
        else if (chosen == visible)
            Fonttoolbar1Click();
    });
}

void TRepFormDB::BuildElementBar(QWidget *panel)
{
    auto *bar = static_cast<QToolBar *>(panel);
    bar->setOrientation(Qt::Vertical);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    NormalSpeedButton = new QToolButton(bar);
    NormalSpeedButton->setText(QStringLiteral("Selección"));
    NormalSpeedButton->setToolTip(QStringLiteral("Seleccionar y mover elementos"));
    NormalSpeedButton->setCheckable(true);
    NormalSpeedButton->setChecked(true);
    bar->addWidget(NormalSpeedButton);
    connect(NormalSpeedButton, &QToolButton::clicked, this, [this] { SetDesignState(DesignState::Normal); });
    const std::tuple<const char *, const char *, DesignState> buttons[] = {
        {"Banda", "Adiciona nueva banda", DesignState::Band},
        {"Etiqueta", "Adiciona nueva etiqueta", DesignState::Label},
        {"Campo", "Adiciona nuevo campo de datos", DesignState::DataField},
        {"Expresión", "Adiciona nuevo campo expresión", DesignState::Expression},
        {"Sistema", "Adiciona nuevo campo del sistema", DesignState::SystemField},
        {"Figura", "Adiciona nueva figura", DesignState::Shape},
        {"Imagen", "Adiciona nueva imágen", DesignState::Image},
        {"Imagen campo", "Adiciona nueva imagen desde el campo de datos", DesignState::DataImage},
        {"Memo", "Adiciona nuevo memo", DesignState::Memo},
        {"Texto enr.", "Adiciona nuevo texto enriquecido", DesignState::RichText},
        {"Texto enr. campo", "Adiciona nuevo texto enriquecido desde el campo de datos", DesignState::DataRichText},
        {"Subdetalle", "Adiciona nueva banda subdetalle", DesignState::SubDetail},
        {"Grupo", "Adiciona nueva banda de grupo", DesignState::Group},
        {"Hija", "Adiciona nueva banda hija", DesignState::Child},
        {"Gráfico", "Adicionar nuevo gráfico", DesignState::Chart},
    };
    for (const auto &[text, hint, state] : buttons) {
        auto *button = new QToolButton(bar);
        button->setText(QString::fromUtf8(text));
        button->setToolTip(QString::fromUtf8(hint));
        button->setCheckable(true);
        QAction *action = bar->addWidget(button);
        elementButtons_[state] = button;
        const DesignState chosen = state;
        // Shift held while pressing keeps inserting elements of the kind, one a click.
        connect(button, &QToolButton::pressed, this,
                [this] { QRepDesigner1->addMultipleElements = QApplication::keyboardModifiers() & Qt::ShiftModifier; });
        connect(button, &QToolButton::clicked, this, [this, chosen] { SetDesignState(chosen); });
        if (state == DesignState::Chart) {
            TeechartSpeedButton = button;
            connect(button, &QObject::destroyed, action, [] {});
            button->setProperty("action", QVariant::fromValue(static_cast<QObject *>(action)));
        }
    }
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this, [this, bar](const QPoint &at) {
        QMenu popup(this);
        QAction *top = popup.addAction(QStringLiteral("Arriba"));
        top->setCheckable(true);
        top->setChecked(!elementOnLeft_);
        QAction *left = popup.addAction(QStringLiteral("Izquierda"));
        left->setCheckable(true);
        left->setChecked(elementOnLeft_);
        popup.addSeparator();
        QAction *visible = popup.addAction(QStringLiteral("Visible"));
        visible->setCheckable(true);
        visible->setChecked(true);
        QAction *chosen = popup.exec(bar->mapToGlobal(at));
        if (chosen == top)
            TopElementPanelMIClick();
        else if (chosen == left)
            LeftElementPanelMIClick();
        else if (chosen == visible)
            Elementtoolbar1Click();
    });
}

void TRepFormDB::Arrange()
{
    // The panels are laid out again in their order: tool bar at the very top, the status line at the very bottom.
    delete body_->layout();
    auto *layout = new QVBoxLayout(body_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolbarPanel);
    if (propertyOnTop_)
        layout->addWidget(PropertyPanel);
    auto *element = static_cast<QToolBar *>(ElementPanel);
    element->setOrientation(elementOnLeft_ ? Qt::Vertical : Qt::Horizontal);
    if (!elementOnLeft_)
        layout->addWidget(ElementPanel);
    auto *middle = new QHBoxLayout;
    middle->setSpacing(0);
    if (elementOnLeft_)
        middle->addWidget(ElementPanel);
    middle->addWidget(canvasArea_, 1);
    layout->addLayout(middle, 1);
    if (!propertyOnTop_)
        layout->addWidget(PropertyPanel);
    layout->addWidget(StatusPanel);
}

void TRepFormDB::SetDesignState(DesignState state)
{
    QRepDesigner1->SetState(state);
}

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

void TRepFormDB::MakeLiveDataSets()
{
    // Datasets whose definition went away go; new definitions get a dataset; the others keep theirs.
    for (auto it = dataSets_.begin(); it != dataSets_.end();) {
        if (!report_.FindDataSet((*it)->objectName())) {
            for (auto &other : dataSets_)
                if (other->MasterSource() && other->MasterSource()->DataSet() == it->get())
                    other->SetMasterSource(nullptr);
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
        if (live->ProviderName() != def.provider)
            live->SetProviderName(def.provider);
        if (live->CommandText() != def.commandText)
            live->SetCommandText(def.commandText);
        for (const auto &[param, type] : def.params)
            if (TParam *found = live->Params().FindParam(param))
                found->SetDataType(type);
    }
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
        if (!master || master == live) {
            live->SetMasterSource(nullptr);
            continue;
        }
        auto source = std::make_unique<TDataSource>();
        source->SetDataSet(master);
        live->SetMasterFields(def.masterFields);
        live->SetIndexFieldNames(def.indexFields.isEmpty() ? def.masterFields : def.indexFields);
        live->SetMasterSource(source.get());
        sources_.push_back(std::move(source));
    }
}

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
    for (DataSetDef &def : report_.dataSets)
        if (SClientDataSet *live = FindDataSet(def.name))
            def.commandText = live->CommandText();
    SaveReportDefinition(report_, path, true);
    QRepDesigner1->SetChanged(false);
}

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
        QRepDesigner1->SetChanged(true);
    }
}

void TRepFormDB::RememberFile(const QString &path)
{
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
    const int index = int(installed.indexOf(current));
    if (index >= 0)
        setProperty("printerIndex", index);
}

void TRepFormDB::ExitMIClick()
{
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
    QRepDesigner1->SetZoom(std::min(300, QRepDesigner1->Zoom() * 2));
    RulerPanel1->Attach(QRepDesigner1);
}

void TRepFormDB::Verkleinern1Click()
{
    // Halves round to the nearest integer, halves to even, and the zoom stops above 10.
    const int half = int(std::nearbyint(QRepDesigner1->Zoom() / 2.0));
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
        ElementFrame frame =
            report_.bands[size_t(selection.front().band)].elements[size_t(selection.front().element)].frame;
        if (!EditFrame(this, frame))
            return;
        for (const ElementRef &ref : selection)
            report_.bands[size_t(ref.band)].elements[size_t(ref.element)].frame = frame;
    } else {
        ReportBand *band = QRepDesigner1->SelectedBand();
        if (!band) {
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
    QAction *action = Action(QStringLiteral("Barra de herramientas"));
    ToolbarPanel->setVisible(action->isChecked());
    Arrange();
}

void TRepFormDB::Fonttoolbar1Click()
{
    QAction *action = Action(QStringLiteral("Barra de fuentes"));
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

namespace {

void ShowOnBar(QWidget *widget, bool shown)
{
    if (auto *action = qobject_cast<QAction *>(widget->property("action").value<QObject *>()))
        action->setVisible(shown);
}

} // namespace

void TRepFormDB::QRepDesigner1SelectionChanged()
{
    for (const QString &caption : {QStringLiteral("Alinear"), QStringLiteral("Centrar elementos"),
                                   QStringLiteral("Centrar en la banda"), QStringLiteral("Espacios iguales")}) {
        QMenu *menu = Menu(caption);
        const bool any = QRepDesigner1->ChildCount() > 0;
        for (QAction *action : menu->actions())
            action->setEnabled(any);
        menu->menuAction()->setEnabled(!menu->actions().isEmpty() && menu->actions().first()->isEnabled());
    }
    for (QToolButton *button : {TextLeftAlignButton, TextCenterAlignButton, TextRightAlignButton}) {
        button->setChecked(false);
        button->setEnabled(QRepDesigner1->ChildCount() > 0);
    }
    comboTargets_.clear();
    ReportElement *element = QRepDesigner1->SelectedElement();
    ReportBand *band = QRepDesigner1->SelectedBand();
    auto showEdit = [&](const QString &text) {
        AllEdit->setText(text);
        ShowOnBar(AllEdit, true);
        ShowOnBar(AllComboBox, false);
    };
    auto showCombo = [&](const QStringList &items, int current) {
        AllComboBox->clear();
        AllComboBox->addItems(items);
        AllComboBox->setCurrentIndex(current);
        ShowOnBar(AllComboBox, true);
        ShowOnBar(AllEdit, false);
    };
    auto hideBoth = [&] {
        ShowOnBar(AllComboBox, false);
        ShowOnBar(AllEdit, false);
    };
    if (element) {
        if (element->IsText()) {
            const Qt::Alignment horizontal = element->alignment & Qt::AlignHorizontal_Mask;
            (horizontal & Qt::AlignHCenter ? TextCenterAlignButton
             : horizontal & Qt::AlignRight ? TextRightAlignButton
                                           : TextLeftAlignButton)
                ->setChecked(true);
            BoldSpeedButton->setChecked(element->font.bold);
            ItalicSpeedButton->setChecked(element->font.italic);
            UnderlineSpeedButton->setChecked(element->font.underline);
            const QSignalBlocker blockFont(FontComboBox);
            const QSignalBlocker blockSize(FontSizeComboBox);
            if (FontComboBox->findText(element->font.family) < 0)
                FontComboBox->insertItem(0, element->font.family);
            FontComboBox->setCurrentText(element->font.family);
            FontSizeComboBox->setCurrentText(QString::number(element->font.size));
        }
        switch (element->kind) {
        case ElementKind::Label:
            TypeLabel->setText(QStringLiteral("Etiqueta"));
            showEdit(element->text);
            break;
        case ElementKind::Expression:
            TypeLabel->setText(QStringLiteral("Expresión"));
            showEdit(element->text);
            break;
        case ElementKind::DataField:
        case ElementKind::DataImage: {
            TypeLabel->setText(element->kind == ElementKind::DataField
                                   ? QStringLiteral("Campo de datos")
                                   : QStringLiteral("Imagen desde un campo de datos"));
            RefreshFields();
            QStringList labels;
            int current = 0;
            for (const DesignerField &field : fieldCache_)
                if (field.dataSet.compare(element->dataSet, Qt::CaseInsensitive) == 0) {
                    if (field.name.compare(element->field, Qt::CaseInsensitive) == 0)
                        current = int(labels.size());
                    labels.append(field.label);
                }
            showCombo(labels, labels.isEmpty() ? -1 : current);
            break;
        }
        case ElementKind::Memo:
            TypeLabel->setText(QStringLiteral("Memo"));
            hideBoth();
            break;
        case ElementKind::Image:
            TypeLabel->setText(QStringLiteral("Imagen"));
            hideBoth();
            break;
        case ElementKind::Shape:
            TypeLabel->setText(QStringLiteral("Figura"));
            // The order of the list is the designer's own: circle first.
            showCombo({ShapeKindName(ShapeKind::Circle), ShapeKindName(ShapeKind::HorizontalLine),
                       ShapeKindName(ShapeKind::Rectangle), ShapeKindName(ShapeKind::LeftRightLines),
                       ShapeKindName(ShapeKind::TopBottomLines), ShapeKindName(ShapeKind::VerticalLine)},
                      [&] {
                          switch (element->shape) {
                          case ShapeKind::Circle:
                              return 0;
                          case ShapeKind::HorizontalLine:
                              return 1;
                          case ShapeKind::Rectangle:
                              return 2;
                          case ShapeKind::LeftRightLines:
                              return 3;
                          case ShapeKind::TopBottomLines:
                              return 4;
                          case ShapeKind::VerticalLine:
                              return 5;
                          }
                          return 2;
                      }());
            break;
        case ElementKind::SystemField:
            // The designer's table has no text for it, so the type stays unnamed.
            TypeLabel->clear();
            showCombo({SystemDataName(SystemData::Date), SystemDataName(SystemData::Time),
                       SystemDataName(SystemData::DateTime), SystemDataName(SystemData::DetailCount),
                       SystemDataName(SystemData::DetailNumber), SystemDataName(SystemData::PageNumber),
                       SystemDataName(SystemData::ReportTitle)},
                      int(element->system));
            break;
        default:
            TypeLabel->setText(ElementKindName(element->kind));
            hideBoth();
            break;
        }
    } else if (band && QRepDesigner1->ChildCount() == 0) {
        switch (band->type) {
        case BandType::Child:
            TypeLabel->setText(QStringLiteral("Banda hija"));
            hideBoth();
            break;
        case BandType::SubDetail:
            TypeLabel->setText(QStringLiteral("Banda subdetalle"));
            hideBoth();
            break;
        case BandType::GroupHeader:
            TypeLabel->setText(QStringLiteral("Banda de grupo"));
            hideBoth();
            break;
        default: {
            TypeLabel->setText(QStringLiteral("Banda"));
            static const BandType types[] = {BandType::ColumnHeader, BandType::Detail,     BandType::GroupFooter,
                                             BandType::GroupHeader,  BandType::PageHeader, BandType::PageFooter,
                                             BandType::Summary,      BandType::Title};
            int current = -1;
            QStringList items;
            for (int i = 0; i < 8; ++i) {
                items.append(BandTypeName(types[i]));
                if (types[i] == band->type)
                    current = i;
            }
            showCombo(items, current);
            break;
        }
        }
    } else {
        hideBoth();
        TypeLabel->setText(QRepDesigner1->ChildCount() == 0 ? QStringLiteral("Report") : QString());
    }
    RulerPanel1->update();
}

void TRepFormDB::QRepDesigner1ShowInfo()
{
    ReportElement *element = QRepDesigner1->SelectedElement();
    if (!element) {
        NameLabel->clear();
        XPosLabel->clear();
        YPosLabel->clear();
        return;
    }
    NameLabel->setText(element->name);
    auto place = [](double value) {
        return QStringLiteral("%1 (%2 cm)").arg(int(value)).arg(value / UnitsPerInch * 2.54, 0, 'f', 2);
    };
    XPosLabel->setText(place(element->rect.left()));
    YPosLabel->setText(place(element->rect.top()));
}

void TRepFormDB::AllEditChange()
{
    ReportElement *element = QRepDesigner1->SelectedElement();
    if (!element || element->text == AllEdit->text())
        return;
    element->text = AllEdit->text();
    // An element that sizes itself shows the width it will print with, and its handles follow.
    if (element->autoSize && element->kind == ElementKind::Label) {
        element->FitWidthToText();
        QRepDesigner1->Rebuild();
    }
    QRepDesigner1->SetChanged(true);
    QRepDesigner1->viewport()->update();
}

void TRepFormDB::AllComboBoxChange()
{
    const int index = AllComboBox->currentIndex();
    if (index < 0)
        return;
    if (ReportElement *element = QRepDesigner1->SelectedElement()) {
        switch (element->kind) {
        case ElementKind::DataField:
        case ElementKind::DataImage:
            // Each field whose label matches is taken in turn, so the last of them wins.
            for (const DesignerField &field : fieldCache_)
                if (field.dataSet.compare(element->dataSet, Qt::CaseInsensitive) == 0
                    && field.label == AllComboBox->currentText())
                    element->field = field.name;
            break;
        case ElementKind::Shape: {
            static const ShapeKind shapes[] = {ShapeKind::Circle,         ShapeKind::HorizontalLine,
                                               ShapeKind::Rectangle,      ShapeKind::LeftRightLines,
                                               ShapeKind::TopBottomLines, ShapeKind::VerticalLine};
            if (index < 6)
                element->shape = shapes[index];
            break;
        }
        case ElementKind::SystemField:
            if (index < 7)
                element->system = SystemData(index);
            break;
        default:
            return;
        }
    } else if (ReportBand *band = QRepDesigner1->SelectedBand()) {
        static const BandType types[] = {BandType::ColumnHeader, BandType::Detail,     BandType::GroupFooter,
                                         BandType::GroupHeader,  BandType::PageHeader, BandType::PageFooter,
                                         BandType::Summary,      BandType::Title};
        if (index >= 8)
            return;
        band->type = types[index];
    } else {
        return;
    }
    QRepDesigner1->SetChanged(true);
    const std::vector<ElementRef> selection = QRepDesigner1->Selection();
    const int band = QRepDesigner1->SelectedBand() ? int(QRepDesigner1->SelectedBand() - report_.bands.data()) : -1;
    QRepDesigner1->Rebuild();
    if (band >= 0)
        QRepDesigner1->SelectBand(band);
    else
        QRepDesigner1->Select(selection);
}

bool TRepFormDB::QRepDesigner1EditProperties(ReportElement *element, ReportBand *band)
{
    RefreshFields();
    bool changed = false;
    if (element)
        changed = EditElementProperties(this, *element, fieldCache_);
    else if (band)
        changed = EditBandProperties(this, *band, report_);
    else
        changed = EditReportProperties(this, report_);
    if (changed) {
        QRepDesigner1->SetChanged(true);
        const std::vector<ElementRef> selection = QRepDesigner1->Selection();
        QRepDesigner1->Rebuild();
        QRepDesigner1->Select(selection);
    }
    return changed;
}

void TRepFormDB::showEvent(QShowEvent *event)
{
    AppHelpFile = qApp->property(HelpFileProperty).toString();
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
    if (!close) {
        event->ignore();
        return;
    }
    if (!AppHelpFile.isEmpty())
        qApp->setProperty(HelpFileProperty, AppHelpFile);
    QDialog::closeEvent(event);
}

} // namespace tavrin
