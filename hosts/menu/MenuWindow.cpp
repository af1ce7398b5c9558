/*
 * Starts screens as programs of their own and follows them in a task list, with one hand-over
 * under way at a time. `Start` either launches at once or queues the code in `waiting_`; `Launch`
 * prepares the hand-over, starts the program and records it in `started_`. The screen reports back
 * through `Receive`, which finds its task by the sending process. A timer runs `Watch`, which
 * marks ended programs and lets the next queued code go. Tasks stay in `started_` and in the list
 * after their program has ended.
 */
#include "hosts/menu/MenuWindow.h"

#include "ancestors/session/PermissionText.h"
#include "hosts/menu/MenuSession.h"
#include "platform/core/Errors.h"
#include "platform/desktop/Programs.h"
#include "platform/desktop/TaskWindow.h"
#include "platform/widgets/MessageBox.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <limits>

namespace tavrin {
namespace {

// A screen that has not taken its hand-over by then is not waited for any longer.
constexpr qint64 HandOverWait = 20'000;

// Made without a parent: the window's layout takes the list over when it is added.
QTreeWidget *NewList(const QStringList &columns)
{
    auto *list = new QTreeWidget;
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);
    list->setUniformRowHeights(true);
    list->header()->setStretchLastSection(true);
    return list;
}

} // namespace

// The session is kept by reference and must outlive the window.
MenuWindow::MenuWindow(MenuSession &session, QWidget *parent)
    : QMainWindow(parent), session_(session),
      window_(std::make_unique<TaskWindow>(QString::fromUtf16(MenuHandOver::TaskWindowClass))),
      screens_(NewList({QStringLiteral("Código"), QStringLiteral("Pantalla")})),
      tasks_(NewList({QStringLiteral("Pantalla"), QStringLiteral("Tarea"), QStringLiteral("Estado")})),
      status_(new QLabel), watch_(new QTimer(this))
{
    setWindowTitle(QStringLiteral("Menú de Tavrin"));
    // The result goes back as the answer to the message: 1 when `Receive` handled it, 0 when it is
    // none of its own.
    window_->OnMessage = [this](const TaskMessage &message) { return Receive(message); };

    auto *screensLabel = new QLabel(QStringLiteral("&Pantallas:"));
    screensLabel->setBuddy(screens_);
    auto *tasksLabel = new QLabel(QStringLiteral("&Tareas:"));
    tasksLabel->setBuddy(tasks_);
    screens_->setObjectName(QStringLiteral("Pantallas"));
    tasks_->setObjectName(QStringLiteral("Tareas"));
    auto *open = new QPushButton(QStringLiteral("&Abrir"));
    auto *refresh = new QPushButton(QStringLiteral("A&ctualizar"));
    connect(open, &QPushButton::clicked, this, &MenuWindow::StartSelected);
    connect(refresh, &QPushButton::clicked, this, [this] { Guarded([this] { LoadScreens(); }); });
    connect(screens_, &QTreeWidget::itemActivated, this, [this] { StartSelected(); });
    screens_->setColumnWidth(0, 120);
    tasks_->setColumnWidth(0, 200);
    tasks_->setColumnWidth(1, 110);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(open);
    buttons->addWidget(refresh);
    buttons->addStretch();
    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->addWidget(screensLabel);
    layout->addWidget(screens_, 3);
    layout->addLayout(buttons);
    layout->addWidget(tasksLabel);
    layout->addWidget(tasks_, 2);
    setCentralWidget(central);
    statusBar()->addWidget(status_, 1);
    status_->setText(QStringLiteral("Usuario: %1    Servidor: %2").arg(session_.User(), session_.Computer()));
    setTabOrder(screens_, open);
    setTabOrder(open, refresh);
    setTabOrder(refresh, tasks_);
    resize(560, 480);

    // The queue depends on this timer: a waiting screen starts from here, up to 300 ms after the
    // one before it is done.
    connect(watch_, &QTimer::timeout, this, [this] { Guarded([this] { Watch(); }); });
    watch_->start(300);
}

// Defined here because `TaskWindow` is only declared in the header, and `unique_ptr` needs the
// whole type to delete it.
MenuWindow::~MenuWindow() = default;

qint64 MenuWindow::TaskWindowHandle() const
{
    return window_->Handle();
}

void MenuWindow::LoadScreens()
{
    // Cleared before the server is asked, so a failed query leaves the list empty rather than out
    // of date.
    screens_->clear();
    for (const MenuScreen &screen : session_.Screens()) {
        auto *item = new QTreeWidgetItem(screens_, {screen.code, screen.name});
        // A screen without its program stays visible but cannot be started. The note goes into the
        // name column, since `StartSelected` takes the code from column 0.
        if (session_.ProgramOf(screen.code).isEmpty()) {
            item->setText(1, screen.name + QStringLiteral(" (no instalada)"));
            item->setDisabled(true);
        }
    }
    if (screens_->topLevelItemCount() > 0)
        screens_->setCurrentItem(screens_->topLevelItem(0));
}

void MenuWindow::StartSelected()
{
    const QTreeWidgetItem *item = screens_->currentItem();
    // The first row is made current after loading even when it is disabled, so that has to be
    // tested here too.
    if (!item || item->isDisabled())
        return;
    Start(item->text(0));
}

void MenuWindow::Start(const QString &code)
{
    // A screen takes its launch text and registry values from one place: the next one waits until they are taken.
    if (HandOverInProgress() || !waiting_.empty()) {
        // The clock starts with the first code in the queue; later ones must not push the limit
        // back. Testing the queue above as well keeps the order: a new code cannot overtake those
        // already waiting.
        if (waiting_.empty())
            waitingSince_ = QDateTime::currentMSecsSinceEpoch();
        waiting_.push_back(code);
        status_->setText(QStringLiteral("Esperando que se abra la pantalla anterior..."));
        return;
    }
    Guarded([&] { Launch(code); });
}

bool MenuWindow::HandOverInProgress() const
{
    // A program that ended without reporting no longer holds up the others, and neither does one
    // whose hand-over the launcher no longer counts as pending.
    const bool starting = std::any_of(started_.begin(), started_.end(), [](const Task &task) {
        return !task.handedOver && ProgramRunning(task.process);
    });
    return starting && launcher_.Pending();
}

void MenuWindow::Launch(const QString &code)
{
    const QString program = session_.ProgramOf(code);
    if (program.isEmpty()) {
        ShowMessageBox(QStringLiteral("No está instalado el programa de la pantalla %1.").arg(code), MessageKind::Error,
                       unsigned(MessageButton::Ok), {}, this);
        return;
    }
    const tavrin::PermissionText text = tavrin::PermissionText::Parse(session_.PermissionText());
    Task task;
    task.code = code;
    // The upper bound is excluded, so numbers run from 1 to 2147483646.
    task.number = int(QRandomGenerator::system()->bounded(1, std::numeric_limits<int>::max()));
    // The same number goes two ways, within the permission text on the command line and through
    // the launcher, so both must come from `task.number`.
    const MenuHandOver::ScreenArguments arguments{session_.Computer(), session_.User(),
                                                  tavrin::PermissionText::WithTaskNumber(session_.PermissionText(),
                                                                                         text.typePosition,
                                                                                         QString::number(task.number))};
    // Prepared before the program starts, because the screen may look for its hand-over as soon as
    // it runs.
    launcher_.Prepare(code, task.number, window_->Handle(), session_.Password());
    // `Receive` compares this process with the sender of a message. The row is made only
    // afterwards, so a start that raises an error leaves no task behind.
    task.process = StartProgram(program, arguments.ToList());
    task.item = new QTreeWidgetItem(tasks_, {code, QString::number(task.number), QString()});
    started_.push_back(task);
    Show(started_.back(), QStringLiteral("Iniciando..."));
    // Puts back the text that `Start` replaced while the screen was waiting.
    status_->setText(QStringLiteral("Usuario: %1    Servidor: %2").arg(session_.User(), session_.Computer()));
}

void MenuWindow::LaunchWaiting()
{
    if (waiting_.empty())
        return;
    // Goes on when the hand-over is done or after 20 seconds. If A hangs and B and C are queued at
    // second 1, B starts at about 21; the clock is then set again, so C waits for B until about 41
    // at the latest.
    if (HandOverInProgress() && QDateTime::currentMSecsSinceEpoch() - waitingSince_ < HandOverWait)
        return;
    const QString code = waiting_.front();
    // Taken out before the launch, so a code whose launch raises an error is not tried again at
    // each tick.
    waiting_.pop_front();
    waitingSince_ = QDateTime::currentMSecsSinceEpoch();
    Launch(code);
}

qint64 MenuWindow::Receive(const TaskMessage &message)
{
    if (message.message == MenuHandOver::SystemCommand && message.wParam == MenuHandOver::RestoreCommand) {
        // A screen's "Administrador de Tareas": the menu comes forward with its tasks.
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        show();
        raise();
        activateWindow();
        return 1;
    }
    // Messages of other kinds are left unanswered and change no task.
    if (message.message != MenuHandOver::ScreenStarted && message.message != MenuHandOver::ScreenStartedByLink)
        return 0;
    const auto found = std::find_if(started_.begin(), started_.end(),
                                    [&](const Task &task) { return task.process == message.sender; });
    if (found == started_.end()) {
        // A screen that a link started in another program also reports here.
        Task task;
        task.code = QStringLiteral("(vínculo)");
        task.process = message.sender;
        task.item = new QTreeWidgetItem(tasks_, {task.code, QString(), QString()});
        started_.push_back(task);
    }
    Task &task = found == started_.end() ? started_.back() : *found;
    // Ends the wait in `HandOverInProgress` for this task and decides which closing text `Watch`
    // shows later.
    task.handedOver = true;
    task.window = message.wParam;
    Show(task, message.message == MenuHandOver::ScreenStarted ? QStringLiteral("Abierta")
                                                              : QStringLiteral("Abierta por vínculo"));
    return 1;
}

void MenuWindow::Watch()
{
    for (Task &task : started_) {
        if (task.process && !ProgramRunning(task.process)) {
            // Zero marks the end as noted, so the state is written once. It also keeps a later
            // program that gets the same process number from being taken for this task.
            task.process = 0;
            // The two texts tell a screen that opened and was closed from one that ended before it
            // reported.
            Show(task, task.handedOver ? QStringLiteral("Cerrada") : QStringLiteral("Terminó sin abrirse"));
        }
    }
    LaunchWaiting();
}

void MenuWindow::Show(Task &task, const QString &state)
{
    task.item->setText(2, state);
}

} // namespace tavrin
