/*
 * Answering true from an event filter ends delivery, so a refused key press never reaches the
 * control.
 */
#include "platform/widgets/KeyFilter.h"

#include <QKeyEvent>

namespace tavrin {

bool KeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && !accepts_(static_cast<const QKeyEvent &>(*event)))
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace tavrin
