#pragma once

#include <QApplication>

namespace tavrin {

/// The hourglass while it lives; the earlier cursor comes back also when the work fails.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    Q_DISABLE_COPY_MOVE(WaitCursor)
};

} // namespace tavrin
