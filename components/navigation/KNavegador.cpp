/*
 * Dresses a database navigator in the product's pictures and keeps the set of shown buttons as a
 * bit mask. The mask is first read from the buttons themselves; later changes go through
 * SetVisibleButtons, which keeps mask and buttons in step.
 */
#include "components/navigation/KNavegador.h"

#include "components/navigation/GlyphIcon.h"

#include <QToolButton>

namespace tavrin {

TKNavegador::TKNavegador(QWidget *parent) : TDBNavigator(parent)
{
    for (int index = 0; index < ButtonCount; ++index) {
        const auto button = Button(index);
        QToolButton &tool = ButtonAt(button);
        const QString picture = PictureOf(button);
        tool.setIcon(picture.isEmpty() ? QIcon() : GlyphIcon(QStringLiteral(":/pictures/%1.svg").arg(picture)));
        tool.setEnabled(false);
        tool.setEnabled(true);
    }
    SetButtonHeight(24);
    // The bar starts with every button of the record shown; the buttons of pending changes are for cached datasets.
    visible_ = 0;
    for (int index = 0; index < ButtonCount; ++index) {
        // isVisible would not do here: it is false for a child until its window is shown.
        if (!ButtonAt(Button(index)).isHidden())
            visible_ |= 1 << index;
    }
}

TKNavegador::~TKNavegador() = default;

QString TKNavegador::PictureOf(Button button)
{
    const int index = int(button);
    if (index >= 10)
        return {};
    return QStringLiteral("DBN_") + QString::fromLatin1(BtnNombreOpcion[std::size_t(index)]);
}

int TKNavegador::VisibleButtons() const
{
    return visible_;
}

void TKNavegador::SetVisibleButtons(int buttons)
{
    // Bits beyond the last button are dropped. A mask of 5 shows the first and third buttons and
    // hides the others.
    visible_ = buttons & ((1 << ButtonCount) - 1);
    for (int index = 0; index < ButtonCount; ++index)
        SetButtonVisible(Button(index), visible_ & (1 << index));
}

void TKNavegador::SetButtonShown(Button button, bool shown)
{
    SetVisibleButtons(shown ? visible_ | Bit(button) : visible_ & ~Bit(button));
}

void TKNavegador::SetButtonHeight(int height)
{
    for (int index = 0; index < ButtonCount; ++index) {
        QToolButton &tool = ButtonAt(Button(index));
        tool.setFixedSize(height, height);
        // The icon leaves 8 pixels free but never falls below 12: height 28 gives 20, height 16
        // gives 12.
        const int icon = std::max(height - 8, 12);
        tool.setIconSize({icon, icon});
    }
}

} // namespace tavrin
