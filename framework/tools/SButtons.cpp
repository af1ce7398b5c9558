#include "framework/tools/SButtons.h"

#include <QPainter>

namespace tavrin {

TSButton::TSButton(QWidget *parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setStyleSheet(QStringLiteral("QToolBar { border: 1px solid palette(mid); }"));
}

SCorelSpeedButton::SCorelSpeedButton(QWidget *parent) : QToolButton(parent) {}

void SCorelSpeedButton::SetFlat2(bool flat2)
{
    flat2_ = flat2;
    if (flat2)
        setAutoRaise(true);
    update();
}

void SCorelSpeedButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    if (!flat2_ || !autoRaise())
        return;
    QPainter painter(this);
    const int w = width();
    const int h = height();
    // Lines end before their last point, as the desktop draws them.
    painter.setPen(Qt::white);
    painter.drawLine(1, 1, w - 2, 1);
    painter.drawLine(1, 1, 1, h - 2);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawLine(0, h - 2, w - 2, h - 2);
    painter.drawLine(w - 2, 1, w - 2, h - 3);
}

TSListBox::TSListBox(QWidget *parent) : QListWidget(parent) {}

QString TSListBox::CurrentCode() const
{
    return codigos_.value(currentRow());
}

} // namespace tavrin
