/*
 * Draws a check box with its caption and toggles it by mouse, Space or accelerator. The checked
 * state lives in the base class; this class adds the hover and press flags, the colour and the
 * side of the box. User input ends in Toggle(), which changes the state and emits clicked, while
 * SetChecked() changes the state without that signal. Painting reads all of this and leaves the
 * caption to DrawCaption().
 */
#include "components/buttons/XpCheckBox.h"

#include "components/buttons/XpButton.h"
#include "components/buttons/XpGraphUtil.h"

#include <QKeyEvent>
#include <QPainter>

namespace tavrin {

TxpCheckBox::TxpCheckBox(QWidget *parent) : QAbstractButton(parent), color_(palette().color(QPalette::Button))
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    resize(97, 17);
    SetCaption(QStringLiteral("XP Checkbox"));
}

QSize TxpCheckBox::sizeHint() const
{
    const QFontMetrics metrics(font());
    QString shown = caption_;
    // Without a mark the index is -1 but the count is 0, so nothing is removed.
    shown.remove(shown.indexOf(u'&'), caption_.contains(u'&') ? 1 : 0);
    // The extra 28 pixels hold the box and the gaps. A text 60 wide asks for 88, and painting then
    // leaves it a clip of 88 - 22 = 66.
    return {metrics.horizontalAdvance(shown) + 28, std::max(17, metrics.height() + 4)};
}

void TxpCheckBox::SetCaption(const QString &caption)
{
    caption_ = caption;
    const qsizetype mark = caption.indexOf(u'&');
    hotKey_ = mark >= 0 && mark + 1 < caption.size() ? caption[mark + 1].toUpper() : QChar();
    setText(caption);
    // The preferred width depends on the caption, so layouts must ask for it again.
    updateGeometry();
    update();
}

void TxpCheckBox::SetChecked(bool checked)
{
    if (checked != isChecked()) {
        // The base class emits toggled for the change; clicked stays reserved for the user's
        // actions.
        setChecked(checked);
        update();
    }
}

void TxpCheckBox::SetColor(const QColor &color)
{
    if (color != color_) {
        color_ = color;
        update();
    }
}

void TxpCheckBox::SetAlignment(TCheckBoxAlignment alignment)
{
    if (alignment != alignment_) {
        alignment_ = alignment;
        update();
    }
}

void TxpCheckBox::Toggle()
{
    // The state changes before clicked is emitted, so handlers already read the new value.
    // Emitting comes last, and no member is touched after the handlers ran.
    setChecked(!isChecked());
    update();
    Q_EMIT clicked(isChecked());
}

bool TxpCheckBox::event(QEvent *event)
{
    if (event->type() == QEvent::Shortcut) {
        if (isEnabled()) {
            if (!hasFocus())
                setFocus(Qt::ShortcutFocusReason);
            Toggle();
        }
        // The accelerator counts as handled even when the box is disabled, so the base class does
        // not act on it.
        return true;
    }
    return QAbstractButton::event(event);
}

void TxpCheckBox::enterEvent(QEnterEvent *)
{
    if (!active_) {
        active_ = true;
        update();
    }
}

void TxpCheckBox::leaveEvent(QEvent *)
{
    if (active_) {
        active_ = false;
        update();
    }
}

void TxpCheckBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !downed_) {
        downed_ = true;
        if (!hasFocus() && isEnabled())
            setFocus(Qt::MouseFocusReason);
        update();
    }
}

void TxpCheckBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && downed_) {
        // Cleared wherever the pointer is, so a release outside the box ends the press without
        // toggling.
        downed_ = false;
        update();
        if (rect().contains(event->position().toPoint()))
            Toggle();
    }
}

void TxpCheckBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Toggle();
}

void TxpCheckBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space) {
        if (!downed_ && !event->isAutoRepeat()) {
            downed_ = true;
            update();
        }
        // Repeats of Space are swallowed too; other keys go to QWidget, which passes them on to
        // the parent.
        return;
    }
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): the keys are handled here, not by the base button
    QWidget::keyPressEvent(event);
}

void TxpCheckBox::keyReleaseEvent(QKeyEvent *event)
{
    if (!event->isAutoRepeat() && downed_) {
        // Toggle() asks for the repaint, so clearing the flag first is enough to show the box
        // released.
        downed_ = false;
        Toggle();
        return;
    }
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): the keys are handled here, not by the base button
    QWidget::keyReleaseEvent(event);
}

void TxpCheckBox::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
}

void TxpCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const bool enabled = isEnabled();
    painter.fillRect(rect(), color_);

    // The box is 14 pixels square and centred in height: at the default size of 97 by 17 it starts
    // at y 1, and at x 1 or 82 depending on the side.
    const QRect box =
        alignment_ == TCheckBoxAlignment::cbaRight ? QRect(1, h / 2 - 7, 14, 14) : QRect(w - 15, h / 2 - 7, 14, 14);
    if (enabled) {
        // Pressed takes precedence over hovered.
        if (downed_) {
            GradientFillRect(painter, box, QColor(176, 176, 167), QColor(241, 239, 223), TFillDirection::fdTopToBottom,
                             10);
        } else if (active_) {
            GradientFillRect(painter, box, QColor(255, 240, 207), QColor(248, 179, 48), TFillDirection::fdTopToBottom,
                             10);
            // Filling the inside with the background colour leaves the orange gradient as a ring
            // two pixels wide.
            painter.fillRect(box.adjusted(2, 2, -2, -2), color_);
        } else {
            GradientFillRect(painter, box, QColor(220, 220, 215), QColor(255, 255, 255), TFillDirection::fdTopToBottom,
                             10);
        }
        painter.setPen(QColor(28, 81, 128));
        painter.setBrush(Qt::NoBrush);
    } else {
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.setBrush(Qt::white);
    }
    // An outline is drawn one pixel wider and higher than its rectangle, so the rectangle is
    // shrunk to keep the frame within the box.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (isChecked()) {
        painter.setPen(QPen(enabled ? QColor(0, 160, 0) : QColor(0xC0, 0xC0, 0xC0), 3));
        // These edges lie one past the last pixel, unlike QRect::right() and bottom(). For a box
        // at (1, 1) the tick runs through (4, 7), (6, 10) and (10, 5).
        const int right = box.left() + box.width();
        const int bottom = box.top() + box.height();
        const QPoint tick[] = {
            {box.left() + 3, box.top() + 6}, {box.left() + 5, bottom - 5}, {right - 5, box.top() + 4}};
        painter.drawPolyline(tick, 3);
    }

    painter.setFont(font());
    painter.setPen(enabled ? palette().color(QPalette::WindowText) : QColor(0x80, 0x80, 0x80));
    const QFontMetrics metrics(font());
    QString shown = caption_;
    if (shown.contains(u'&'))
        shown.remove(shown.indexOf(u'&'), 1);
    const int textWidth = metrics.horizontalAdvance(shown);
    const int x = alignment_ == TCheckBoxAlignment::cbaRight ? 20 : 2;
    // The clip stops short of the box on either side, so a long caption is cut off and does not
    // run over it.
    const QRect clip = alignment_ == TCheckBoxAlignment::cbaRight ? QRect(20, 0, w - 22, h) : QRect(2, 0, w - 22, h);
    DrawCaption(painter, caption_, QPoint(x, (h - metrics.height()) / 2), clip);
    if (enabled && hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        if (alignment_ == TCheckBoxAlignment::cbaRight)
            painter.drawRect(QRect(17, 1, textWidth + 7, h - 3));
        else
            painter.drawRect(QRect(1, 1, textWidth + 6, h - 3));
    }
}

} // namespace tavrin
