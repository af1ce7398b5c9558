/*
 * Builds the window's menus, bars and status line, connects them to the handlers and places the
 * panels. Build creates the designer and the empty panels, has the builders fill them, arranges
 * the result and connects the designer's signals last, because the state handler uses buttons that
 * the builders create. Menu entries and tool buttons are registered in actions_ and menus_, where
 * handlers find them again by caption or hint. Clicks travel to the handlers or the designer; the
 * designer's state comes back through StateChanged and sets the check marks.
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

// Makes the key under which menus_ and actions_ are searched: "Grabar &como..." becomes "Grabar
// como...". Case, accents and dots stay, so a lookup has to spell them as the caption does.
QString Plain(QString text)
{
    return text.remove(u'&').trimmed();
}

} // namespace

// Answers null for an unknown caption. The submenu for new elements is found as "Edición.Nuevo",
// not by its bare caption.
QMenu *TRepFormDB::Menu(const QString &caption) const
{
    auto found = menus_.find(Plain(caption));
    return found == menus_.end() ? nullptr : found->second;
}

// Captions that occur in several menus carry a prefix, such as "Ver Opciones" and "Reporte
// Opciones", and the tool bar's buttons go by their hints. An unknown text answers null, so a
// caller that uses the result directly depends on the exact caption.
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
    // The stretch leaves the menu bar its natural height and gives the rest of the window to
    // body_.
    outer->addWidget(body_, 1);

    QRepDesigner1 = new ReportDesigner(this);
    QRepDesigner1->setObjectName(QStringLiteral("QRepDesigner1"));
    QRepDesigner1->setAccessibleName(QStringLiteral("Diseño del reporte"));
    RulerPanel1 = new ReportRuler(this);
    // Ruler and designer share one widget, so Arrange can move them as a unit and the ruler stays
    // directly above the canvas.
    canvasArea_ = new QWidget(this);
    auto *canvasLayout = new QVBoxLayout(canvasArea_);
    canvasLayout->setContentsMargins(0, 0, 0, 0);
    canvasLayout->setSpacing(0);
    canvasLayout->addWidget(RulerPanel1);
    canvasLayout->addWidget(QRepDesigner1, 1);

    auto *toolbar = new QToolBar(this);
    // The member is a plain QWidget pointer, but the builders cast their panel back to QToolBar
    // with static_cast, as Arrange does with the element bar. These three panels must therefore be
    // created as tool bars; the cast would not notice another type.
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
    // The check marks follow the designer's signal and not the click, so they also fit when the
    // state changes without a button, as when Escape ends an insertion. NormalSpeedButton is not
    // in elementButtons_ and is set separately.
    connect(QRepDesigner1, &ReportDesigner::StateChanged, this, [this](DesignState state) {
        for (auto &[key, button] : elementButtons_)
            button->setChecked(key == state);
        NormalSpeedButton->setChecked(state == DesignState::Normal);
    });
    // A callback and not a list: whenever the designer calls it, it gets the field cache as
    // RefreshFields last left it.
    QRepDesigner1->fields = [this] { return Fields(); };
}

void TRepFormDB::BuildMenus()
{
    auto menu = [&](const QString &caption) {
        QMenu *m = MainMenu->addMenu(caption);
        menus_[Plain(caption)] = m;
        return m;
    };
    // Adds, registers and connects one entry. The handler is captured by value because it runs
    // long after this function has returned, while Guarded calls the inner lambda at once and can
    // take it by reference. emplace keeps the first action under a key, so a second entry with the
    // same plain caption would not be found by Action. The action is returned so that a shortcut
    // can be set on it.
    auto item = [&](QMenu *m, const QString &caption, auto handler) {
        QAction *action = m->addAction(caption);
        actions_.emplace(Plain(caption), action);
        connect(action, &QAction::triggered, this, [handler] { Guarded([&] { handler(); }); });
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
    // Keyed together with its parent, which tells it from the entry "Nuevo" in the menu Archivo.
    menus_[QStringLiteral("Edición.Nuevo")] = insert;
    // Rich text and charts have no entry here; they are reached through the buttons of
    // BuildElementBar.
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
        // The prefix keeps these keys apart from other captions: "&Banda" is found as "Nuevo
        // Banda".
        actions_.emplace(QStringLiteral("Nuevo ") + Plain(QString::fromUtf8(caption)), action);
        // By the time of the click the array is gone, so the lambda takes its own copy of the
        // state.
        const DesignState chosen = state;
        connect(action, &QAction::triggered, this, [this, chosen] { SetDesignState(chosen); });
    }
    edit->addSeparator();
    item(edit, QStringLiteral("Cortar"), [this] { QRepDesigner1->Cut(); })->setShortcut(QKeySequence::Cut);
    item(edit, QStringLiteral("Copiar"), [this] { QRepDesigner1->Copy(); })->setShortcut(QKeySequence::Copy);
    item(edit, QStringLiteral("Pegar"), [this] { QRepDesigner1->Paste(); })->setShortcut(QKeySequence::Paste);
    item(edit, QStringLiteral("Borrar"), [this] { QRepDesigner1->DeleteSelection(); });
    edit->addSeparator();
    // Does for the alignment submenus what item does for single entries. Their captions repeat,
    // "&Horizontal" standing in three of them, so the key starts with the submenu's name: "Centrar
    // elementos Horizontal" and "Espacios iguales Horizontal" are two different actions.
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
    // Toolbar1Click and the other three handlers look up their own action by these captions and
    // use it without a null test. A caption changed here has to be changed in its handler as well.
    for (const auto &[caption, handler] : std::initializer_list<std::pair<const char *, void (TRepFormDB::*)()>>{
             {"Barra de herramientas", &TRepFormDB::Toolbar1Click},
             {"Barra de fuentes", &TRepFormDB::Fonttoolbar1Click},
             {"Barra de elementos", &TRepFormDB::Elementtoolbar1Click},
             {"Linea de estado", &TRepFormDB::Statusline1Click}}) {
        QAction *action = view->addAction(QString::fromUtf8(caption));
        action->setCheckable(true);
        // The panels start out visible, so the marks start out set. setChecked does not raise
        // triggered, so setting a mark from code, as Fonttoolbar1Click does, never calls the
        // handler again.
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
    // "&Opciones" stands in this menu and in Reporte, so both are registered by hand under a key
    // that names the menu, instead of through item.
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
    // Buttons are registered by hint because their texts repeat menu captions, such as "Grabar"
    // and "Abrir", and emplace would drop the second one. Keys keep their case: "Presentación
    // Preliminar" is this button, "Presentación preliminar" the menu entry. The hint goes in
    // without Plain, so it must hold no "&" and no outer spaces, or Action could not find it.
    auto button = [&](const QString &text, const QString &hint, auto handler) {
        QAction *action = bar->addAction(text);
        action->setToolTip(hint);
        actions_.emplace(hint, action);
        connect(action, &QAction::triggered, this, [handler] { Guarded([&] { handler(); }); });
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
    // These buttons end in the same Align call as the submenus of Edición, so an alignment behaves
    // alike from both places.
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
    // The fixed minimum keeps the controls to the right from shifting as short type names come and
    // go.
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
    // Inside a tool bar a widget is shown and hidden through the action that addWidget answers,
    // not through its own setVisible. Both editors start hidden this way.
    QAction *comboAction = bar->addWidget(AllComboBox);
    QAction *editAction = bar->addWidget(AllEdit);
    comboAction->setVisible(false);
    editAction->setVisible(false);
    // Keeps that action with the widget, so code that holds just the combo box or the edit can
    // still switch its visibility. It is stored as a QObject pointer, so a reader has to ask for
    // that type and cast it back.
    AllComboBox->setProperty("action", QVariant::fromValue(static_cast<QObject *>(comboAction)));
    AllEdit->setProperty("action", QVariant::fromValue(static_cast<QObject *>(editAction)));
    FontComboBox = new QComboBox(bar);
    FontComboBox->setToolTip(QStringLiteral("Fuente"));
    QStringList families = QFontDatabase::families();
    // The fonts that generated reports name are offered even where the system prints them with a metric twin.
    for (const QString &family : {QStringLiteral("Arial"), QStringLiteral("Courier New")})
        if (!families.contains(family, Qt::CaseInsensitive))
            families.append(family);
    // Sorted after the additions, so that an added family stands in its alphabetical place and not
    // at the end.
    families.sort(Qt::CaseInsensitive);
    FontComboBox->addItems(families);
    // A combo box that is not editable accepts a current text only when an item matches, so this
    // has to come after addItems.
    FontComboBox->setCurrentText(QStringLiteral("Arial"));
    bar->addWidget(FontComboBox);
    FontSizeComboBox = new QComboBox(bar);
    FontSizeComboBox->setEditable(true);
    FontSizeComboBox->setToolTip(QStringLiteral("Tamaño de la fuente"));
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        FontSizeComboBox->addItem(QString::number(size));
    // Set before the signal is connected further down, so the default does not reach the designer
    // as a change of size.
    FontSizeComboBox->setCurrentText(QStringLiteral("10"));
    bar->addWidget(FontSizeComboBox);
    // Creates the button without connecting it; the style buttons and the alignment buttons get
    // different handlers below.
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
    // textEdited, activated and textActivated report user input alone, so code that fills these
    // controls from a selection does not write the values back into the report.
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
    // clicked brings the new check state and is not raised by setChecked, so showing a selection's
    // style on the buttons leaves the report as it is.
    connect(BoldSpeedButton, &QToolButton::clicked, this, [this](bool on) { QRepDesigner1->SetBold(on); });
    connect(ItalicSpeedButton, &QToolButton::clicked, this, [this](bool on) { QRepDesigner1->SetItalic(on); });
    connect(UnderlineSpeedButton, &QToolButton::clicked, this, [this](bool on) { QRepDesigner1->SetUnderline(on); });
    const std::pair<QToolButton *, Qt::Alignment> alignments[] = {{TextLeftAlignButton, Qt::AlignLeft},
                                                                  {TextCenterAlignButton, Qt::AlignHCenter},
                                                                  {TextRightAlignButton, Qt::AlignRight}};
    for (const auto &[button, alignment] : alignments) {
        const Qt::Alignment chosen = alignment;
        QToolButton *self = button;
        // Keeps one of the three buttons checked. A click on the one already checked would switch
        // it off, so it is checked again here; setChecked raises no clicked, so the handler does
        // not call itself.
        connect(button, &QToolButton::clicked, this, [this, chosen, self] {
            for (QToolButton *other : {TextLeftAlignButton, TextCenterAlignButton, TextRightAlignButton})
                other->setChecked(other == self);
            QRepDesigner1->SetTextAlignment(chosen);
        });
    }
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built anew for each request, so its marks show the side on which the bar stands
    // now.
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
        // A bar has to be visible to be clicked, so this mark is constant. Choosing the entry
        // hides the bar, and the menu Ver brings it back.
        visible->setChecked(true);
        // Dismissing the menu answers null, which fits none of the branches and changes nothing.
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
    // Set by hand because StateChanged is connected only after the builders have run.
    NormalSpeedButton->setChecked(true);
    bar->addWidget(NormalSpeedButton);
    connect(NormalSpeedButton, &QToolButton::clicked, this, [this] { SetDesignState(DesignState::Normal); });
    // A state may stand here once: elementButtons_ is keyed by it, so a second button for the same
    // state would take the first one's place and the first would no longer have its mark updated.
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
        // pressed comes before clicked, so the choice made with Shift is already in place when the
        // insertion state begins.
        connect(button, &QToolButton::clicked, this, [this, chosen] { SetDesignState(chosen); });
        if (state == DesignState::Chart) {
            TeechartSpeedButton = button;
            connect(button, &QObject::destroyed, action, [] {});
            // As with the editors of the property bar, the action travels with the button, since
            // the tool bar decides visibility by the action.
            button->setProperty("action", QVariant::fromValue(static_cast<QObject *>(action)));
        }
    }
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    // Works like the menu of the property bar, with top and left as the places. Both handlers
    // return at once when the bar is already there, so choosing the current side does not lay the
    // window out again.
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

// Needs body_, canvasArea_ and the four panels, and can be called as often as a place or a
// visibility changes. With both flags true the order is tool bar, property bar, element bar beside
// the canvas, status line; with both false it is tool bar, element bar, canvas, property bar,
// status line.
void TRepFormDB::Arrange()
{
    // The panels are laid out again in their order: tool bar at the very top, the status line at the very bottom.
    delete body_->layout();
    // Qt allows a widget one layout, hence the delete above, which does nothing on the first call.
    // Deleting a layout leaves its widgets alive, so the panels are simply placed again, and
    // adding them here makes them children of body_.
    auto *layout = new QVBoxLayout(body_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolbarPanel);
    if (propertyOnTop_)
        layout->addWidget(PropertyPanel);
    auto *element = static_cast<QToolBar *>(ElementPanel);
    // Beside the canvas the buttons run downwards, above it they run across, so the orientation
    // has to change together with the place.
    element->setOrientation(elementOnLeft_ ? Qt::Vertical : Qt::Horizontal);
    if (!elementOnLeft_)
        layout->addWidget(ElementPanel);
    auto *middle = new QHBoxLayout;
    middle->setSpacing(0);
    if (elementOnLeft_)
        middle->addWidget(ElementPanel);
    // The canvas has the row's only stretch factor and takes the width that the element bar
    // leaves.
    middle->addWidget(canvasArea_, 1);
    // This row alone stretches in height; the bars and the status line keep theirs when the window
    // grows.
    layout->addLayout(middle, 1);
    if (!propertyOnTop_)
        layout->addWidget(PropertyPanel);
    layout->addWidget(StatusPanel);
}

} // namespace tavrin
