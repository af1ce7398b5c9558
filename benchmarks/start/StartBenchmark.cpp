// From the start of the employee screen's process, as the menu starts it, to the moment it does what a key asks,
// against an empty Qt window measured the same way. The screen's start-up holds keys back until it is done, so the
// first key that it answers (F3, which opens its query window) marks the usable screen. The server's password hash,
// which is there to be slow, is measured apart and left out.
//
// Both programs run on a display of their own; this program watches the display for the windows they map.

#include "ancestors/session/MenuHandOver.h"
#include "benchmarks/support/Ratio.h"
#include "hosts/server/module/PasswordHash.h"
#include "platform/core/Errors.h"
#include "platform/desktop/TaskWindow.h"
#include "platform/remoting/ServerConnection.h"
#include "tests/support/core/Sandbox.h"
#include "tests/walk/Site.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tavrin {
namespace {

/// A display of its own, and a connection that hears of every top-level window mapped on it.
class Display {
public:
    Display()
    {
        server_.start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp")});
        QElapsedTimer clock;
        clock.start();
        while (!server_.canReadLine() && clock.elapsed() < 20'000)
            server_.waitForReadyRead(100);
        name_ = u':' + QString::fromLatin1(server_.readLine()).trimmed();
        if (name_.size() < 2)
            throw ResourceError(QStringLiteral("Xvfb no arrancó"));
        connection_ = xcb_connect(qPrintable(name_), nullptr);
        if (xcb_connection_has_error(connection_))
            throw ResourceError(QStringLiteral("No se pudo abrir la pantalla %1").arg(name_));
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~Display()
    {
        xcb_disconnect(connection_);
        server_.terminate();
        server_.waitForFinished(10'000);
    }
    Display(const Display &) = delete;
    Display &operator=(const Display &) = delete;

    [[nodiscard]] QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), name_);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return environment;
    }

    /// Waits for the next top-level window to be mapped, letting this program's events run meanwhile (the screen
    /// tells the menu's task window, which lives here, that it is up). Answers 0 after `milliseconds`.
    xcb_window_t NextMapped(int milliseconds = 60'000)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(connection_)) {
                const auto kind = event->response_type & ~0x80;
                xcb_window_t window = 0;
                if (kind == XCB_MAP_NOTIFY) {
                    const auto *mapped = reinterpret_cast<xcb_map_notify_event_t *>(event);
                    if (!mapped->override_redirect)
                        window = mapped->window;
                }
                std::free(event);
                if (window)
                    return window;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            QThread::usleep(200);
        }
        return 0;
    }

    /// Gives the window the keyboard and presses a key on it, as a person does.
    void Press(xcb_window_t window, const QString &key)
    {
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        xcb_flush(connection_);
        QProcess::startDetached(QStringLiteral("env"), {QStringLiteral("DISPLAY=") + name_, QStringLiteral("xdotool"),
                                                        QStringLiteral("key"), key});
    }

    /// Forgets what was mapped before.
    void Drain()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection_))
            std::free(event);
    }

private:
    QProcess server_;
    QString name_;
    xcb_connection_t *connection_ = nullptr;
    xcb_window_t root_ = 0;
};

/// Starts the program, waits for its window, presses the key, and answers the seconds until the window that the
/// key opens is mapped.
double TimeToAnswer(Display &display, const QString &program, const QStringList &arguments, const QString &key)
{
    display.Drain();
    QProcess process;
    process.setProcessEnvironment(display.Environment());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    const xcb_window_t window = display.NextMapped();
    if (!window)
        throw ResourceError(QStringLiteral("%1 no mostró su ventana").arg(program));
    display.Press(window, key);
    if (!display.NextMapped())
        throw ResourceError(QStringLiteral("%1 no respondió a la tecla %2").arg(program, key));
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    process.terminate();
    if (!process.waitForFinished(10'000))
        process.kill();
    process.waitForFinished();
    return seconds;
}

void MeasureStart()
{
    Site site(Engine::SQLite);
    if (!site.Ready())
        throw ResourceError(QStringLiteral("El servidor de aplicaciones no arrancó"));
    ServerSettings settings = ReadServerSettings(QStringLiteral("127.0.0.1"));
    settings.port = site.Port();
    settings.certificate = site.Certificate();
    WriteServerSettings(QStringLiteral("127.0.0.1"), settings);
    Display display;

    // What the server does for the sign-on that is there to be slow.
    const QString hash = PasswordHash::Make(site.Password());
    const auto hashSeconds = [&] { return SecondsOf([&] { (void)PasswordHash::Matches(site.Password(), hash); }); };

    // This program stands for the menu: its task window hears the screen, and it leaves the hand-over before each
    // start.
    TaskWindow menu(QString::fromUtf16(MenuHandOver::TaskWindowClass));
    menu.OnMessage = [](const TaskMessage &) { return qint64(1); };
    MenuHandOver::Launcher launcher;
    int task = 0;
    const Measurement screen = [&] {
        ++task;
        launcher.Prepare(QStringLiteral("KBiEmple"), task, menu.Handle(), site.Password());
        const double seconds = TimeToAnswer(
            display, BuiltPath(QStringLiteral("KBiEmple")),
            {QStringLiteral("127.0.0.1"), QStringLiteral("ANALISTA"), QStringLiteral("1CNNNNNNNNN%1").arg(task)},
            QStringLiteral("F3"));
        return seconds - hashSeconds();
    };
    const Measurement window = [&] {
        return TimeToAnswer(display, BuiltPath(QStringLiteral("start-empty-window")), {}, QStringLiteral("F3"));
    };
    PrintRatio(QStringLiteral("start"), screen, window, 7,
               [&] { return QStringLiteral("hash %1 s left out").arg(hashSeconds(), 0, 'f', 3); });
}

} // namespace

void RunBenchmark(const QString &name)
{
    if (name == u"start")
        MeasureStart();
    else
        throw ResourceError(QStringLiteral("No hay caso «%1».").arg(name));
}

} // namespace tavrin
