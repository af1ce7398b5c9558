#include "components/instance/PBJustOne.h"

#include "platform/core/Component.h"
#include "platform/desktop/TaskWindow.h"

#include <QApplication>
#include <QWidget>

#include <cstdlib>

namespace tavrin {
namespace {

const QString ApplicationClass = QStringLiteral("TApplication");
// Copies compare titles of at most this many characters, as they keep them.
constexpr int TitleLength = 255;
/// The message that asks an application to show its active window.
constexpr int BringForwardMessage = WM_USER + 0x7A0;
// More than this many copies, this process's own window included, is too many.
constexpr int AllowedCopies = 2;

/// The window that the user last worked in: a modal dialog when one is open, else the active or the first visible
/// top-level window.
QWidget *LastActiveWindow()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() || widget->isMinimized())
            return widget;
    }
    return nullptr;
}

qint64 ShowLastActiveWindow()
{
    QWidget *window = LastActiveWindow();
    if (!window)
        return 0;
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
    return 1;
}

} // namespace

TaskWindow &ApplicationWindow()
{
    static TaskWindow *window = [] {
        auto *created = new TaskWindow(ApplicationClass, qApp);
        created->SetTitle(QGuiApplication::applicationDisplayName().left(TitleLength));
        created->OnMessage = [](const TaskMessage &message) -> qint64 {
            return message.message == BringForwardMessage ? ShowLastActiveWindow() : 0;
        };
        return created;
    }();
    return *window;
}

qint64 TPBJustOne::OtherCopy()
{
    const TaskWindow &own = ApplicationWindow();
    const QString title = own.Title();
    if (title.isEmpty())
        return 0;
    int count = 0;
    qint64 other = 0;
    for (const qint64 handle : TaskWindows(own.ClassName())) {
        const std::optional<QString> candidate = TaskWindowTitle(handle);
        if (!candidate || candidate->isEmpty() || *candidate != title)
            continue;
        ++count;
        // The last match wins; the windows come newest first, so that is the copy that has run the longest.
        if (handle != own.Handle())
            other = handle;
    }
    return count > AllowedCopies ? other : 0;
}

void TPBJustOne::BringForward(qint64 window)
{
    // The answer does not matter: this process ends whether the other copy came forward or not.
    (void)SendTaskMessage(window, BringForwardMessage, 0, 0);
}

TPBJustOne::TPBJustOne(QObject *owner) : QObject(owner)
{
    // On a form in the designer the guard must not end the designer that places it.
    if (IsDesignTime())
        return;
    if (const qint64 other = OtherCopy()) {
        BringForward(other);
        std::exit(EXIT_SUCCESS);
    }
}

} // namespace tavrin
