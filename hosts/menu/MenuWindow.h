#pragma once

#include "ancestors/session/MenuHandOver.h"
#include "platform/core/Export.h"

#include <QMainWindow>

#include <deque>
#include <memory>

class QLabel;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace tavrin {

class MenuSession;
class TaskWindow;
struct TaskMessage;

/// The screens the user may start and the tasks started, with the state that their messages tell.
class TAVRIN_API MenuWindow : public QMainWindow {
    Q_OBJECT

public:
    MenuWindow(MenuSession &session, QWidget *parent = nullptr);
    ~MenuWindow() override;

    /// Reads the screens from the server.
    void LoadScreens();
    /// Starts the screen selected in the list.
    void StartSelected();
    /// Starts a screen; when another one is still taking its hand-over, after it.
    void Start(const QString &code);

    [[nodiscard]] qint64 TaskWindowHandle() const;
    [[nodiscard]] QTreeWidget &Screens() const { return *screens_; }
    [[nodiscard]] QTreeWidget &Tasks() const { return *tasks_; }

private:
    struct Task {
        QString code;
        int number = 0;
        qint64 process = 0;
        qint64 window = 0;
        bool handedOver = false;
        QTreeWidgetItem *item = nullptr;
    };

    void Launch(const QString &code);
    void LaunchWaiting();
    qint64 Receive(const TaskMessage &message);
    void Watch();
    void Show(Task &task, const QString &state);
    [[nodiscard]] bool HandOverInProgress() const;

    MenuSession &session_;
    MenuHandOver::Launcher launcher_;
    std::unique_ptr<TaskWindow> window_;
    QTreeWidget *screens_;
    QTreeWidget *tasks_;
    QLabel *status_;
    QTimer *watch_;
    std::vector<Task> started_;
    std::deque<QString> waiting_;
    qint64 waitingSince_ = 0;
};

} // namespace tavrin
