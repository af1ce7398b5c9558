#include "documents/reports/OptionsForm.h"

#include "platform/widgets/KeyFilter.h"
#include "platform/widgets/MessageBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

/// Takes the digits and nothing else, not even backspace, as the edits of the grid steps always have.
bool DigitKey(const QKeyEvent &key)
{
    switch (key.key()) {
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        break;
    }
    const QString text = key.text();
    return text.size() == 1 && text[0] >= u'0' && text[0] <= u'9';
}

std::optional<int> WholeNumber(const QLineEdit &edit)
{
    bool ok = false;
    const int value = edit.text().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

TOptionsForm::TOptionsForm(ReportDefinition &report, ReportDesigner &designer, QWidget *parent)
    : QDialog(parent), report_(report), designer_(designer)
{
    setObjectName(QStringLiteral("OptionsForm"));
    setWindowTitle(QStringLiteral("Opciones"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);
    RulerCheckBox = new QCheckBox(QStringLiteral("mostrar regleta"), this);
    layout->addWidget(RulerCheckBox);
    auto *units = new QHBoxLayout;
    UnitsComboBox = new QComboBox(this);
    UnitsComboBox->addItems({QStringLiteral("MM"), QStringLiteral("Inches"), QStringLiteral("Characters")});
    auto *unitsLabel = new QLabel(QStringLiteral("&Unidades:"), this);
    unitsLabel->setBuddy(UnitsComboBox);
    units->addWidget(unitsLabel);
    units->addWidget(UnitsComboBox, 1);
    layout->addLayout(units);
    auto *bandNames = new QHBoxLayout;
    BandnameCheckBox = new QCheckBox(QStringLiteral("mostrar nombres de bandas"), this);
    auto *fontButton = new QPushButton(QStringLiteral("&Fuente..."), this);
    fontButton->setObjectName(QStringLiteral("BandnameFontButton"));
    bandNames->addWidget(BandnameCheckBox, 1);
    bandNames->addWidget(fontButton);
    layout->addLayout(bandNames);
    FrameCheckBox = new QCheckBox(QStringLiteral("mostrar marco del componente en tiempo de diseño"), this);
    layout->addWidget(FrameCheckBox);
    auto *styleBox = new QGroupBox(QStringLiteral("Linea"), this);
    auto *styleLayout = new QHBoxLayout(styleBox);
    StyleRadioGroup = new QButtonGroup(this);
    const QString styles[] = {QStringLiteral("sólido"), QStringLiteral("rayado"), QStringLiteral("punteado")};
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(styles[i], styleBox);
        StyleRadioGroup->addButton(radio, i);
        styleLayout->addWidget(radio);
    }
    auto *colourButton = new QPushButton(QStringLiteral("&Color"), styleBox);
    colourButton->setObjectName(QStringLiteral("BitBtn7"));
    styleLayout->addWidget(colourButton);
    layout->addWidget(styleBox);
    auto *grid = new QGroupBox(QStringLiteral("Alinear automáticamente elementos del grid:"), this);
    auto *gridLayout = new QGridLayout(grid);
    auto *filter = new KeyFilter(DigitKey, this);
    const QString captions[] = {QStringLiteral("Tamaño de la rejilla Eje &X:"),
                                QStringLiteral("Tamaño de la rejilla Eje &Y:"),
                                QStringLiteral("Tamaño de la rejilla para el teclado Eje &X:"),
                                QStringLiteral("Tamaño de la rejilla para el teclado Eje &Y:")};
    QLineEdit **edits[] = {&GridXEdit, &GridYEdit, &KeyXEdit, &KeyYEdit};
    for (int i = 0; i < 4; ++i) {
        *edits[i] = new QLineEdit(QStringLiteral("1"), grid);
        QLineEdit *edit = *edits[i];
        edit->installEventFilter(filter);
        auto *label = new QLabel(captions[i], grid);
        label->setBuddy(edit);
        auto *up = new QToolButton(grid);
        up->setText(QStringLiteral("▲"));
        up->setToolTip(QStringLiteral("Aumentar"));
        auto *down = new QToolButton(grid);
        down->setText(QStringLiteral("▼"));
        down->setToolTip(QStringLiteral("Disminuir"));
        connect(up, &QToolButton::clicked, this, [edit] { SpinButtonUp(*edit); });
        connect(down, &QToolButton::clicked, this, [edit] { SpinButtonDown(*edit); });
        gridLayout->addWidget(label, i, 0);
        gridLayout->addWidget(edit, i, 1);
        gridLayout->addWidget(up, i, 2);
        gridLayout->addWidget(down, i, 3);
    }
    layout->addWidget(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *accept = new QPushButton(QStringLiteral("Aceptar"), this);
    accept->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(fontButton, &QPushButton::clicked, this, [this] { BandnameFontButtonClick(); });
    connect(colourButton, &QPushButton::clicked, this, [this] { BitBtn7Click(); });

    BandnameCheckBox->setChecked(designer.showBandNames);
    fontDialogFont = designer.bandNameFont;
    FrameCheckBox->setChecked(designer.showComponentFrames);
    GridXEdit->setText(QString::number(int(designer.gridX)));
    GridYEdit->setText(QString::number(int(designer.gridY)));
    KeyXEdit->setText(QString::number(int(designer.keyboardX)));
    KeyYEdit->setText(QString::number(int(designer.keyboardY)));
    const int style = designer.componentFrameStyle == Qt::SolidLine  ? 0
                      : designer.componentFrameStyle == Qt::DashLine ? 1
                      : designer.componentFrameStyle == Qt::DotLine  ? 2
                                                                     : -1;
    if (style >= 0)
        StyleRadioGroup->button(style)->setChecked(true);
    RulerCheckBox->setChecked(report.showRuler);
    UnitsComboBox->setCurrentIndex(int(report.units));
    FrameColor = designer.componentFrameColor;
}

void TOptionsForm::BandnameFontButtonClick()
{
    bool ok = false;
    const QFont chosen =
        QFontDialog::getFont(&ok, fontDialogFont, this, QStringLiteral("Fuente"), QFontDialog::DontUseNativeDialog);
    if (ok)
        fontDialogFont = chosen;
}

void TOptionsForm::BitBtn7Click()
{
    const QColor chosen =
        QColorDialog::getColor(FrameColor, this, QStringLiteral("Color"), QColorDialog::DontUseNativeDialog);
    if (chosen.isValid())
        FrameColor = chosen;
}

void TOptionsForm::SpinButtonUp(QLineEdit &edit)
{
    if (const auto value = WholeNumber(edit))
        edit.setText(QString::number(*value + 1));
}

void TOptionsForm::SpinButtonDown(QLineEdit &edit)
{
    if (const auto value = WholeNumber(edit); value && *value > 0)
        edit.setText(QString::number(*value - 1));
}

void TOptionsForm::Apply()
{
    report_.showRuler = RulerCheckBox->isChecked();
    if (UnitsComboBox->currentIndex() >= 0)
        report_.units = MeasureUnits(UnitsComboBox->currentIndex());
    designer_.bandNameFont = fontDialogFont;
    if (const auto value = WholeNumber(*GridXEdit))
        designer_.gridX = *value;
    if (const auto value = WholeNumber(*GridYEdit))
        designer_.gridY = *value;
    if (const auto value = WholeNumber(*KeyXEdit))
        designer_.keyboardX = *value;
    if (const auto value = WholeNumber(*KeyYEdit))
        designer_.keyboardY = *value;
    designer_.componentFrameColor = FrameColor;
    designer_.showBandNames = BandnameCheckBox->isChecked();
    designer_.showComponentFrames = FrameCheckBox->isChecked();
    static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine};
    if (StyleRadioGroup->checkedId() >= 0)
        designer_.componentFrameStyle = styles[StyleRadioGroup->checkedId()];
    designer_.ApplyOptions();
}

void ShowDesignerOptions(ReportDefinition &report, ReportDesigner &designer, QWidget *owner)
{
    TOptionsForm form(report, designer, owner);
    if (ShowModal(form) == QDialog::Accepted)
        form.Apply();
}

} // namespace tavrin
