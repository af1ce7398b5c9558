/*
 * Draws a push button and turns mouse, keyboard, accelerator and shortcut input into clicks. The
 * input handlers keep the pressed, hovered and focused flags, which painting reads back. A press
 * sets downed_; its release clears the flag and ends in PerformClick(), which emits clicked and
 * then lets CloseWithResult() end the surrounding dialog. Double clicks, accelerators and the
 * Enter and Escape shortcuts go to PerformClick() directly. A click made through the base class
 * reaches CloseWithResult() by the connection in the constructor, and performing_ keeps the two
 * paths apart.
 */
#include "components/buttons/XpButton.h"

#include "components/buttons/XpGraphUtil.h"
#include "platform/core/Errors.h"

#include <QBitmap>
#include <QDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcut>

namespace tavrin {
namespace {

// Removes the first "&" and keeps later ones, so "&Aceptar" is measured and drawn as "Aceptar".
QString WithoutMark(const QString &caption)
{
    QString shown = caption;
    const qsizetype mark = shown.indexOf(u'&');
    if (mark >= 0)
        shown.remove(mark, 1);
    return shown;
}

void Line(QPainter &painter, QColor color, int x1, int y1, int x2, int y2)
{
    // The end point is left out, as the desktop's line drawing does.
    painter.setPen(color);
    // Pulls the end back one pixel towards the start on each axis, because drawLine() paints both
    // end points. From x 3 to 72 the pixels 3 to 71 are painted; a line drawn upwards from y 21 to
    // 2 stops at 3.
    const int dx = x2 > x1 ? -1 : (x2 < x1 ? 1 : 0);
    const int dy = y2 > y1 ? -1 : (y2 < y1 ? 1 : 0);
    painter.drawLine(x1, y1, x2 + dx, y2 + dy);
}

} // namespace

void DrawCaption(QPainter &painter, const QString &caption, QPoint at, const QRect &clip)
{
    const QString shown = WithoutMark(caption);
    const QFontMetrics metrics(painter.font());
    painter.save();
    painter.setClipRect(clip);
    painter.setBrush(Qt::NoBrush);
    // The caller gives the top of the text, while drawText() expects the baseline, hence the added
    // ascent.
    painter.drawText(QPoint(at.x(), at.y() + metrics.ascent()), shown);
    const qsizetype mark = caption.indexOf(u'&');
    // Once the mark is removed, its index is that of the accelerator letter. A caption that ends
    // in "&", such as "Ok&", has index 2 in a text of length 2 and gets no underline.
    if (mark >= 0 && mark < shown.size()) {
        const int from = at.x() + metrics.horizontalAdvance(shown.left(mark));
        const int to = at.x() + metrics.horizontalAdvance(shown.left(mark + 1));
        const int y = at.y() + metrics.height() - 1;
        painter.setPen(QPen(painter.pen().color(), 1));
        painter.drawLine(from, y, to - 1, y);
    }
    painter.restore();
}

TxpButton::TxpButton(QWidget *parent) : QAbstractButton(parent)
{
    resize(75, 25);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    SetCaption(QStringLiteral("XP Button"));
    // A click that a program makes through the base class still hands its result to the dialog.
    connect(this, &QAbstractButton::clicked, this, [this] {
        // This connection is made before a user of the button can add one, so it runs ahead of
        // their handlers. While PerformClick() is emitting it must hold back, or the dialog would
        // get its result before those handlers ran.
        if (!performing_)
            CloseWithResult();
    });
}

void TxpButton::SetCaption(const QString &caption)
{
    // An equal caption is skipped only when the base already has a text; otherwise the work below
    // still has to fill it.
    if (caption == caption_ && !text().isEmpty())
        return;
    caption_ = caption;
    const qsizetype mark = caption.indexOf(u'&');
    // The letter after the mark is kept in upper case, so "&ok" gives "O". Without a mark, or with
    // one at the very end, the hot key is a null character.
    hotKey_ = mark >= 0 && mark + 1 < caption.size() ? caption[mark + 1].toUpper() : QChar();
    // The text of the base gives the accelerator and lets assistive tools read the caption.
    setText(caption);
    update();
}

void TxpButton::SetGlyph(const QPixmap &glyph)
{
    glyph_ = glyph;
    // A picture that has an alpha channel keeps its own transparency; the colour mask is made just
    // for one without.
    if (!glyph_.isNull() && !glyph_.hasAlphaChannel())
        glyph_.setMask(glyph_.createMaskFromColor(QColor(255, 0, 255)));
}

void TxpButton::SetCancel(bool cancel)
{
    cancel_ = cancel;
    UpdateShortcuts();
}

void TxpButton::SetDefault(bool isDefault)
{
    default_ = isDefault;
    UpdateShortcuts();
}

void TxpButton::UpdateShortcuts()
{
    // Brings one shortcut in line with its flag: it is created when wanted and missing, deleted
    // when present and unwanted, and otherwise left alone, so repeated calls add no duplicates.
    // The pointer is taken by reference because the member itself must be set, and must become
    // null after the deletion.
    auto make = [this](QShortcut *&shortcut, bool wanted, Qt::Key key) {
        if (wanted && !shortcut) {
            shortcut = new QShortcut(QKeySequence(key), this);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, [this] {
                if (isEnabled())
                    PerformClick();
            });
        } else if (!wanted && shortcut) {
            delete shortcut;
            shortcut = nullptr;
        }
    };
    // Qt reports the main Enter key and the one on the keypad as different keys, so the default
    // button needs two shortcuts.
    make(enter_, default_, Qt::Key_Return);
    make(keypadEnter_, default_, Qt::Key_Enter);
    make(escape_, cancel_, Qt::Key_Escape);
}

void TxpButton::PerformClick()
{
    // The screen's handlers run first, then the result closes the dialog that the button is on.
    const QPointer<TxpButton> alive(this);
    performing_ = true;
    Q_EMIT clicked(false);
    if (!alive)
        return;
    performing_ = false;
    CloseWithResult();
}

void TxpButton::CloseWithResult()
{
    // A result of 0 means that the click leaves the dialog open. With any other value, a button
    // whose window is not a QDialog closes nothing either.
    if (modalResult_ == 0)
        return;
    if (auto *dialog = qobject_cast<QDialog *>(window()))
        dialog->done(modalResult_);
}

void TxpButton::Click()
{
    if (!downed_)
        return;
    // The flag is cleared before the handlers run, so a nested call to Click() from one of them
    // finds the button released and does nothing.
    downed_ = false;
    update();
    PerformClick();
}

bool TxpButton::event(QEvent *event)
{
    // The base class registers the accelerator from the text and sends this event for it. Handling
    // it here takes the click through PerformClick(), without the base button's own pressed state.
    if (event->type() == QEvent::Shortcut) {
        PerformClick();
        return true;
    }
    return QAbstractButton::event(event);
}

void TxpButton::enterEvent(QEnterEvent *)
{
    if (!active_) {
        active_ = true;
        repaint();
    }
}

void TxpButton::leaveEvent(QEvent *)
{
    if (active_) {
        active_ = false;
        repaint();
    }
}

void TxpButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (!downed_) {
        downed_ = true;
        if (!hasFocus() && isEnabled())
            setFocus(Qt::MouseFocusReason);
        repaint();
    }
}

void TxpButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (downed_) {
        downed_ = false;
        repaint();
        // Letting go outside the button abandons the click; the button has already been redrawn as
        // released by then.
        if (rect().contains(event->position().toPoint()))
            PerformClick();
    }
}

void TxpButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends press, release, double click, release. The first release has already clicked, this
    // is the second click, and the last release does nothing because downed_ was not set again.
    if (event->button() == Qt::LeftButton)
        PerformClick();
}

void TxpButton::keyPressEvent(QKeyEvent *event)
{
    const bool pressKey =
        event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Auto-repeat is left out, so holding the key down presses the button once.
    if (!downed_ && pressKey && !event->isAutoRepeat()) {
        downed_ = true;
        update();
        return;
    }
    // Repeats of the three keys end here instead of travelling on to the parent, where a dialog
    // could act on Enter.
    if (pressKey)
        return;
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): the keys are handled here, not by the base button
    QWidget::keyPressEvent(event);
}

void TxpButton::keyReleaseEvent(QKeyEvent *event)
{
    if (event->isAutoRepeat())
        return;
    if (downed_) {
        downed_ = false;
        update();
        PerformClick();
        return;
    }
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): the keys are handled here, not by the base button
    QWidget::keyReleaseEvent(event);
}

void TxpButton::focusInEvent(QFocusEvent *event)
{
    if (!focused_) {
        focused_ = true;
        update();
    }
    QAbstractButton::focusInEvent(event);
}

void TxpButton::focusOutEvent(QFocusEvent *event)
{
    if (focused_) {
        focused_ = false;
        // Losing the focus drops a press in progress, so the later release makes no click.
        downed_ = false;
        update();
    }
    QAbstractButton::focusOutEvent(event);
}

void TxpButton::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
}

void TxpButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const QFontMetrics metrics(font());
    const QString shown = WithoutMark(caption_);
    const int textWidth = metrics.horizontalAdvance(shown);
    const int textHeight = metrics.height();
    const bool enabled = isEnabled();
    painter.setFont(font());

    if (enabled) {
        painter.setPen(QColor(214, 211, 211));
        painter.setBrush(QColor(214, 211, 211));
        painter.drawRoundedRect(QRectF(0, 0, w - 1, h - 1), 1.5, 1.5);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QColor(0, 60, 116));
        painter.drawRoundedRect(QRectF(1, 1, w - 3, h - 3), 2.5, 2.5);
        const QRect face(4, 4, w - 8, h - 8);
        // At the default height of 25 the face is 17 pixels high. At rest it gets 25 / 3 = 8
        // colours; pressed under the pointer it gets 12, with the gradient turned over.
        if (active_ && downed_)
            GradientFillRect(painter, face, QColor(253, 253, 253), QColor(205, 204, 223), TFillDirection::fdBottomToTop,
                             quint8(std::clamp(h / 2, 0, 255)));
        else
            GradientFillRect(painter, face, QColor(253, 253, 253), QColor(205, 204, 223), TFillDirection::fdTopToBottom,
                             quint8(std::clamp(h / 3, 0, 255)));
        Line(painter, QColor(206, 231, 255), 3, 2, w - 3, 2);
        Line(painter, QColor(105, 130, 238), 3, h - 3, w - 3, h - 3);
        painter.setPen(QColor(188, 212, 246));
        painter.drawRect(2, 3, w - 5, h - 7);
        Line(painter, Qt::white, 3, 4, 3, h - 4);
        Line(painter, Qt::white, w - 4, 4, w - 4, h - 4);
        Line(painter, Qt::white, 3, h - 1, w - 3, h - 1);
        Line(painter, Qt::white, w - 1, h - 4, w - 1, 2);
        if (active_) {
            painter.setPen(QColor(248, 179, 48));
            painter.drawRoundedRect(QRectF(3, 3, w - 7, h - 7), 1, 1);
        }
        painter.setPen(palette().color(QPalette::ButtonText));
        if (glyph_.isNull()) {
            // The pressed caption moves one pixel right and down.
            const int p = downed_ ? 1 : 0;
            DrawCaption(painter, caption_, QPoint((w - textWidth) / 2 + p, (h - textHeight) / 2 + p),
                        QRect(4, 4, w - 8, h - 8));
        } else {
            // Sizes are divided by the pixel ratio for placing, and multiplied again for the
            // source rectangle, which counts the pixmap's own pixels. Picture, a gap of 4 and text
            // are centred together: for a width of 75, a picture of 16 and a text of 30, the
            // picture starts at 12 and the text at 32.
            const qreal ratio = glyph_.devicePixelRatio();
            const int gw = int((numGlyph_ == 2 ? glyph_.width() / 2 : glyph_.width()) / ratio);
            const int gh = int(glyph_.height() / ratio);
            const int x0 = (w - (textWidth + gw + 4)) / 2;
            const int y0 = (h - gh) / 2;
            painter.drawPixmap(QRect(x0, y0, gw, gh), glyph_, QRect(0, 0, int(gw * ratio), int(gh * ratio)));
            const QPoint at(x0 + gw + 4, (h - textHeight) / 2);
            DrawCaption(painter, caption_, at, QRect(at, QSize(textWidth, textHeight)));
        }
        if (focused_) {
            QPen pen(Qt::white, 2, Qt::DotLine);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRect(4, 4, w - 9, h - 9));
        }
        return;
    }

    painter.setPen(QColor(214, 211, 211));
    painter.setBrush(QColor(241, 241, 237));
    painter.drawRoundedRect(QRectF(0, 0, w - 1, h - 1), 1.5, 1.5);
    // The four corner pixels take the palette's button colour, which makes the frame look rounded.
    const QColor faceColor = palette().color(QPalette::Button);
    painter.setPen(faceColor);
    for (const QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(w - 1, h - 1), QPoint(0, h - 1)})
        painter.drawPoint(corner);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QColor(196, 195, 191));
    painter.drawRoundedRect(QRectF(1, 1, w - 3, h - 3), 2.5, 2.5);
    painter.setPen(QColor(161, 161, 146));
    if (!glyph_.isNull()) {
        const qreal ratio = glyph_.devicePixelRatio();
        const int gw = int((numGlyph_ == 2 ? glyph_.width() / 2 : glyph_.width()) / ratio);
        // The disabled picture is the right half of a double one. It is drawn at a fixed place and
        // size, while the caption is placed by the same formula as in the enabled state and so
        // does not jump.
        const int sourceLeft = numGlyph_ == 2 ? gw : 0;
        if (numGlyph_ != 0)
            painter.drawPixmap(QRect(5, 4, 16, 16), glyph_,
                               QRect(int(sourceLeft * ratio), 0, int(gw * ratio), int(16 * ratio)));
        const int x0 = (w - (textWidth + gw + 4)) / 2;
        const QPoint at(x0 + gw + 4, (h - textHeight) / 2);
        DrawCaption(painter, caption_, at, QRect(at, QSize(textWidth, textHeight)));
    } else {
        DrawCaption(painter, caption_, QPoint((w - textWidth) / 2, (h - textHeight) / 2), QRect(4, 4, w - 8, h - 8));
    }
}

} // namespace tavrin
