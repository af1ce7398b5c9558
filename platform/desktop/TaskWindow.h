#pragma once

#include "platform/core/Export.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tavrin {

/// The first message number that programs define for themselves.
inline constexpr int WM_USER = 0x0400;

/// One message that reached a task window.
struct TaskMessage {
    int message = 0;
    qint64 wParam = 0;
    qint64 lParam = 0;
    /// The process that sent it, as the system vouches for it.
    qint64 sender = 0;
};

/// A window that other processes of the same user find by its handle or by its class name, and send numbered
/// messages to. It lives as a local socket in a folder that only the user can enter; the handle is a positive 32-bit
/// number, so that it fits an integer value of the registry, unique among the user's windows while this one lives.
///
/// Messages are answered on the thread that owns the window, one at a time, in the order they arrive.
class TAVRIN_API TaskWindow : public QObject {
    Q_OBJECT

public:
    /// `className` is made of letters, digits and "_". Raises a resource error when the window cannot be opened.
    explicit TaskWindow(const QString &className, QObject *parent = nullptr);
    ~TaskWindow() override;

    [[nodiscard]] qint64 Handle() const { return handle_; }
    [[nodiscard]] const QString &ClassName() const { return className_; }
    /// The window's title, which other processes read with `TaskWindowTitle`; empty by default.
    [[nodiscard]] QString Title() const;
    void SetTitle(const QString &title);

    /// Answers each message; its result goes back to the sender. An error it raises goes to the error handler and
    /// answers 0.
    std::function<qint64(const TaskMessage &)> OnMessage;

    /// Answers a message as if it had arrived; the senders of this process use it.
    qint64 Dispatch(const TaskMessage &message);

private:
    void Accept();

    QString className_;
    qint64 handle_ = 0;
    struct Private;
    std::unique_ptr<Private> d_;
};

/// The handle of a live window of that class, the newest first; 0 when there is none.
[[nodiscard]] TAVRIN_API qint64 FindTaskWindow(const QString &className);

/// The handles of every live window of that class, the newest first.
[[nodiscard]] TAVRIN_API QList<qint64> TaskWindows(const QString &className);

/// The title of a live window; nothing when there is no such window or it did not answer in time.
[[nodiscard]] TAVRIN_API std::optional<QString> TaskWindowTitle(qint64 handle, int timeout = 2000);

/// Whether a live window has that handle.
[[nodiscard]] TAVRIN_API bool TaskWindowExists(qint64 handle);

/// Sends a message and waits until the window has answered it, as a window procedure answers, at most `timeout`
/// milliseconds. Nothing when there is no such window, it went away or it did not answer in time; handle 0 is no
/// window. A window of this process is answered at once, without leaving the thread.
TAVRIN_API std::optional<qint64> SendTaskMessage(qint64 handle, int message, qint64 wParam, qint64 lParam,
                                                 int timeout = 5000);

} // namespace tavrin
