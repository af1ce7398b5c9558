#pragma once

#include "platform/core/Export.h"

#include <QObject>

namespace tavrin {

class TaskWindow;

/// Limits how many copies of a screen program run at once for the user: two may run side by side; a third brings
/// one of the running copies to the front, restored when it was minimised, and ends its own process while its form
/// is still being made. Copies are the programs whose application windows have the same class and title; a copy
/// that crashed has no live window and does not count.
class TAVRIN_API TPBJustOne : public QObject {
    Q_OBJECT

public:
    /// Does all its work here; it does not return when this process is one copy too many.
    explicit TPBJustOne(QObject *owner = nullptr);

    /// The window of another copy to bring forward when this process is one too many; 0 when it may run. Every copy
    /// counts this process's own window too.
    [[nodiscard]] static qint64 OtherCopy();
    /// Asks that copy's application to bring its active window to the front, restored when minimised.
    static void BringForward(qint64 window);
};

/// The window through which the user's other programs see this one: class "TApplication", titled with the
/// application's display name. Made at first use, on the user-interface thread; it lives as long as the
/// application.
[[nodiscard]] TAVRIN_API TaskWindow &ApplicationWindow();

} // namespace tavrin
