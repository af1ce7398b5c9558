/*
 * A bar that resizes its neighbour when dragged, a check box with no behaviour of its own, and an
 * object that styles the menus of its window. The bar keeps no pointer to the neighbour but looks
 * it up in the parent's layout on each press and move; only the press point and the starting size
 * carry over between the two. The menu object restyles whenever its state or colour is set, and
 * remembers the window it styled last.
 */
#include "components/design/OutsidePacks.h"

#include "platform/core/Component.h"

#include <QBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>

namespace tavrin {

TdfsGrabBar::TdfsGrabBar(QWidget *parent) : QWidget(parent)
{
    // orientation_ already starts as vertical; the call is for the cursor and the size policy that
    // go with it.
    SetOrientation(Qt::Vertical);
}

QString TdfsGrabBar::Version()
{
    return QStringLiteral("1.0");
}

void TdfsGrabBar::SetOrientation(Qt::Orientation orientation)
{
    orientation_ = orientation;
    setCursor(orientation == Qt::Vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
    setSizePolicy(orientation == Qt::Vertical ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                  orientation == Qt::Vertical ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    updateGeometry();
}

QWidget *TdfsGrabBar::Control() const
{
    const QLayout *layout = parentWidget() ? parentWidget()->layout() : nullptr;
    if (!layout)
        return nullptr;
    // indexOf() sees only this layout's own items: a bar inside a nested layout gives -1, the loop
    // never runs and the result is null, as it is for a bar that comes first.
    const int at = layout->indexOf(const_cast<TdfsGrabBar *>(this));
    for (int index = at - 1; index >= 0; --index) {
        if (QWidget *widget = layout->itemAt(index)->widget())
            return widget;
    }
    return nullptr;
}

QSize TdfsGrabBar::sizeHint() const
{
    return orientation_ == Qt::Vertical ? QSize(6, 40) : QSize(40, 6);
}

void TdfsGrabBar::mousePressEvent(QMouseEvent *event)
{
    // Global coordinates, because the bar itself moves as the control grows and a local position
    // would shift with it.
    pressedAt_ = event->globalPosition().toPoint();
    if (const QWidget *control = Control())
        startSize_ = orientation_ == Qt::Vertical ? control->width() : control->height();
}

void TdfsGrabBar::mouseMoveEvent(QMouseEvent *event)
{
    QWidget *control = Control();
    if (!control || !(event->buttons() & Qt::LeftButton) || IsDesignTime())
        return;
    const QPoint moved = event->globalPosition().toPoint() - pressedAt_;
    // Counted from the press and not from the previous move: a control 200 wide dragged by 30
    // becomes 230, and dragged by -250 it stops at 0.
    const int size = std::max(0, startSize_ + (orientation_ == Qt::Vertical ? moved.x() : moved.y()));
    if (orientation_ == Qt::Vertical)
        control->setFixedWidth(size);
    else
        control->setFixedHeight(size);
}

void TdfsGrabBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    // A raised edge, so that the bar is seen on a form of the same colour.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(rect().topLeft(), rect().topRight());
    painter.drawLine(rect().topLeft(), rect().bottomLeft());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(rect().bottomLeft(), rect().bottomRight());
    painter.drawLine(rect().topRight(), rect().bottomRight());
    const QPoint centre = rect().center();
    for (int step = -6; step <= 6; step += 3) {
        const QPoint dot = orientation_ == Qt::Vertical ? centre + QPoint(0, step) : centre + QPoint(step, 0);
        painter.drawPoint(dot);
    }
}

TPCheck::TPCheck(QWidget *parent) : QCheckBox(parent) {}

TXPMenu::TXPMenu(QObject *parent) : QObject(parent) {}

void TXPMenu::SetActive(bool active)
{
    active_ = active;
    Apply();
}

void TXPMenu::SetColor(const QColor &color)
{
    color_ = color;
    Apply();
}

QString TXPMenu::StyleSheet() const
{
    const QString back = color_.name();
    const QString lit = color_.darker(115).name();
    return QStringLiteral("QMenuBar { background: %1; } QMenuBar::item:selected { background: %2; }"
                          " QMenu { background: %1; border: 1px solid %3; }"
                          " QMenu::item:selected { background: %2; color: palette(text); }")
        .arg(back, lit, color_.darker(160).name());
}

void TXPMenu::Apply()
{
    // The designer draws its own menus; only a running window takes the look.
    if (IsDesignTime())
        return;
    QObject *owner = parent();
    // The owner need not be a widget: the nearest widget above it decides the window, and
    // isWidgetType() is what makes the cast below valid.
    while (owner && !owner->isWidgetType())
        owner = owner->parent();
    QWidget *window = owner ? static_cast<QWidget *>(owner)->window() : nullptr;
    // A change of window clears the menus left behind; styled_ is a QPointer and turns null if
    // that window was destroyed meanwhile.
    if (styled_ && styled_ != window) {
        for (QWidget *menu : styled_->findChildren<QWidget *>())
            if (qobject_cast<QMenuBar *>(menu) || qobject_cast<QMenu *>(menu))
                menu->setStyleSheet({});
    }
    styled_ = window;
    if (!window)
        return;
    for (QWidget *menu : window->findChildren<QWidget *>()) {
        if (qobject_cast<QMenuBar *>(menu) || qobject_cast<QMenu *>(menu))
            menu->setStyleSheet(active_ ? StyleSheet() : QString());
    }
}

} // namespace tavrin
