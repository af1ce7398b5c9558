/*
 * Gives one test its own X display, session bus and accessibility bus, then drives programs on
 * them from outside. The constructor starts these in order of need, since the accessibility
 * launcher needs both the display's number and the bus address; the destructor ends the processes
 * in reverse. Reading goes through walk-look, whose indented lines become Window snapshots, and
 * the waits poll such snapshots until one fits. Input goes through xdotool, and an action on a
 * whole window first turns its snapshot into an X window id. A snapshot does not follow the
 * screen, so after acting a caller has to wait for a new one.
 */
#include "tests/walk/Desktop.h"

#include "tests/support/core/Sandbox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

namespace tavrin {
namespace {

// The caption comes by value, so the marks are removed from a copy. "&Guardar" and "Guardar" then
// compare equal.
QString WithoutMarks(QString caption)
{
    return caption.remove(u'&');
}

/// Reads one line of the process's output within the time given.
QString ReadLine(QProcess &process, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    // A wake-up may bring just part of a line, so the loop asks for a whole one again after each
    // slice of at most 100 ms. When the time runs out, the caller may get an empty string, which
    // the constructor takes as a failed start.
    while (!process.canReadLine() && clock.elapsed() < milliseconds)
        process.waitForReadyRead(100);
    return QString::fromUtf8(process.readLine()).trimmed();
}

void Pause(int milliseconds)
{
    QThread::msleep(ulong(milliseconds));
}

} // namespace

// The result points into this window's own elements, so it dangles once the window is destroyed or
// assigned anew. Marks are dropped on both sides, but the role must match exactly.
const Element *Window::Find(const QString &role, const QString &name) const
{
    for (const Element &element : elements)
        if (element.role == role && WithoutMarks(element.name) == WithoutMarks(name))
            return &element;
    return nullptr;
}

// The pointer must come from this window's elements: they lie next to each other in memory, so
// adding one gives the next in reading order. Depth is not compared, so the answer may belong to
// another parent.
const Element *Window::After(const Element *element) const
{
    if (!element || element == &elements.back())
        return nullptr;
    return element + 1;
}

QString Window::Text() const
{
    // The title is the first line even when it is empty. A label "Nombre:" followed by its field
    // holding "Ana" gives "Nombre:" and "Ana", with the label read once.
    QStringList lines{title};
    for (const Element &element : elements) {
        // A field's name is its label's text, already read.
        if (!element.name.isEmpty() && element.role != u"text" && element.role != u"spin box"
            && element.role != u"combo box")
            lines.append(element.name);
        if (!element.text.isEmpty())
            lines.append(element.text);
    }
    return lines.join(u'\n');
}

Desktop::Desktop()
{
    const QProcessEnvironment plain = QProcessEnvironment::systemEnvironment();
    // With -displayfd 1 the server picks a free display number itself and writes it to its
    // standard output, so tests running side by side do not fight over one. An answer of "99"
    // makes the display ":99".
    QProcess &server =
        Background(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")},
                   plain);
    const QString number = ReadLine(server, 20'000);
    if (number.isEmpty()) {
        ADD_FAILURE() << "Xvfb did not start: " << server.readAllStandardError().toStdString();
        // Ready stays false. The object is still fully constructed, so its destructor runs and
        // ends whatever was started so far.
        return;
    }
    display_ = u':' + number;

    // Without forking, the daemon stays the very process held here, which the destructor can end.
    // Its address arrives on standard output, as the display's number did.
    QProcess &bus = Background(QStringLiteral("dbus-daemon"),
                               {QStringLiteral("--session"), QStringLiteral("--print-address=1"),
                                QStringLiteral("--nofork"), QStringLiteral("--nopidfile")},
                               plain);
    bus_ = ReadLine(bus, 20'000);
    if (bus_.isEmpty()) {
        ADD_FAILURE() << "dbus-daemon did not start: " << bus.readAllStandardError().toStdString();
        return;
    }
    // Taken just now, because Environment reads display_ and bus_, and both are known from here
    // on.
    QProcessEnvironment environment = Environment();
    Background(QStringLiteral("/usr/libexec/at-spi-bus-launcher"), {QStringLiteral("--launch-immediately")},
               environment);
    // The accessibility bus is there once the launcher answers for it.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20'000) {
        // A new process for each question; one still unanswered after five seconds is killed as it
        // goes out of scope. dbus-send exits with 0 when a reply came, so that code means the
        // launcher is on the bus.
        QProcess ask;
        ask.setProcessEnvironment(environment);
        ask.start(QStringLiteral("dbus-send"),
                  {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.a11y.Bus"),
                   QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus.GetAddress")});
        if (ask.waitForFinished(5000) && ask.exitCode() == 0) {
            ready_ = true;
            return;
        }
        Pause(50);
    }
    ADD_FAILURE() << "The accessibility bus did not start";
}

Desktop::~Desktop()
{
    // The programs first, then the buses and the display they were using.
    for (auto program = programs_.rbegin(); program != programs_.rend(); ++program) {
        QProcess &process = **program;
        if (process.state() == QProcess::NotRunning)
            continue;
        process.terminate();
        // Ten seconds to end by itself, then a kill, so that a hanging program cannot hold up the
        // test run for good.
        if (!process.waitForFinished(10'000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
}

QProcessEnvironment Desktop::Environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These replace what the test run itself inherited, so that a program does not show up on the
    // developer's own desktop or bus.
    environment.insert(QStringLiteral("DISPLAY"), display_);
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Makes a Qt program publish its accessible elements although no screen reader has announced
    // itself; without them there would be nothing to read.
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    // The server here was started without an authority file, so an inherited one has no bearing on
    // it.
    environment.remove(QStringLiteral("XAUTHORITY"));
    return environment;
}

QProcess &Desktop::Background(const QString &program, const QStringList &arguments,
                              const QProcessEnvironment &environment)
{
    auto process = std::make_unique<QProcess>();
    // Gently, so that the accessibility bus launcher ends the bus it started.
    EndWithTheTest(*process, SIGTERM);
    process->setProcessEnvironment(environment);
    process->start(program, arguments);
    if (!process->waitForStarted(10'000))
        ADD_FAILURE() << program.toStdString() << " did not start: " << process->errorString().toStdString();
    // The list holds pointers, so a reference handed out stays good when the vector grows. A
    // program that failed to start is kept too, and the caller still gets its reference.
    programs_.push_back(std::move(process));
    return *programs_.back();
}

QProcess &Desktop::Start(const QString &program, const QStringList &arguments, const QProcessEnvironment &extra)
{
    QProcessEnvironment environment = Environment();
    // Inserted last, so the caller's variables win over the desktop's where the names are the
    // same.
    environment.insert(extra);
    QProcess &process = Background(program, arguments, environment);
    return process;
}

bool Desktop::Run(const QString &program, const QStringList &arguments, const QByteArray &input,
                  QByteArray *output) const
{
    QProcess process;
    process.setProcessEnvironment(Environment());
    process.start(program, arguments);
    if (!process.waitForStarted(10'000))
        return false;
    if (!input.isEmpty())
        process.write(input);
    // Ends the program's standard input once what was written is delivered. xdotool reading from
    // "-" waits for that end and would otherwise sit there until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(30'000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    // Filled also when the exit code is not 0, but left untouched when the program did not start
    // or ran out of time.
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

std::vector<Window> Desktop::Windows() const
{
    QByteArray output;
    std::vector<Window> windows;
    if (!Run(BuiltPath(QStringLiteral("walk-look")), {QStringLiteral("read")}, {}, &output))
        return windows;
    QString program;
    for (const QString &line : QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts)) {
        // Two blanks a level, so four of them mean depth 2. The line ends with the place or a bar,
        // not with a blank, so the difference in length is the indent alone.
        const qsizetype indent = line.size() - QStringView(line).trimmed().size();
        const QStringList fields = line.trimmed().split(u'|');
        if (fields.size() < 4)
            continue;
        // Undone after the split, since a "|" brought back earlier would cut a name into two
        // fields.
        const auto restore = [](QString text) {
            return text.replace(QStringLiteral("¦"), QStringLiteral("|"))
                .replace(QStringLiteral("⏎"), QStringLiteral("\n"));
        };
        Element element{int(indent / 2), fields[0], restore(fields[1]), restore(fields[2]), {}};
        // An element without a place has an empty last field, which does not split into four
        // numbers; its place stays empty and it is dropped below.
        if (const QStringList numbers = fields[3].split(u','); numbers.size() == 4)
            element.place = QRect(numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt(), numbers[3].toInt());
        // Parents are printed before their children: depth 0 names the program, depth 1 opens a
        // window, and anything deeper joins the latest window in one flat list. Windows off the
        // screen are removed after the loop, because skipping one here would hand its elements to
        // the window before it.
        if (element.depth == 0)
            program = element.name;
        else if (element.depth == 1)
            windows.push_back({program, element.role, element.name, element.place, {}});
        else if (!windows.empty())
            windows.back().elements.push_back(element);
    }
    // A window that is not on the screen has no place there.
    std::erase_if(windows, [](const Window &window) { return window.place.isEmpty(); });
    for (Window &window : windows) {
        std::erase_if(window.elements, [](const Element &element) { return element.place.isEmpty(); });
    }
    return windows;
}

std::optional<Window> Desktop::WaitFor(const QString &title, const std::function<bool(const Window &)> &also,
                                       int milliseconds) const
{
    return WaitFor([&](const Window &window) { return window.title == title && (!also || also(window)); },
                   milliseconds);
}

std::optional<Window> Desktop::WaitFor(const std::function<bool(const Window &)> &which, int milliseconds) const
{
    // Reads at least once, even with a time of 0. The clock is looked at between reads, so a wait
    // may run over by the length of one read and pause.
    QElapsedTimer clock;
    clock.start();
    do {
        for (const Window &window : Windows())
            if (which(window))
                return window;
        Pause(100);
    } while (clock.elapsed() < milliseconds);
    return std::nullopt;
}

bool Desktop::WaitUntilGone(const QString &title, int milliseconds) const
{
    QElapsedTimer clock;
    clock.start();
    do {
        const std::vector<Window> windows = Windows();
        if (std::none_of(windows.begin(), windows.end(), [&](const Window &window) { return window.title == title; }))
            return true;
        Pause(100);
    } while (clock.elapsed() < milliseconds);
    return false;
}

QString Desktop::WindowId(const Window &window) const
{
    QByteArray output;
    // The display's title carries the program's name after the window's own.
    const QString pattern = u'^' + QRegularExpression::escape(window.title) + QStringLiteral("( — .*)?$");
    if (!Run(QStringLiteral("xdotool"),
             {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern}, {},
             &output))
        return {};
    // Of several windows with that title, the one where the screen reader placed it.
    const QStringList ids = QString::fromLatin1(output).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &id : ids) {
        QByteArray geometry;
        if (!Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id}, {},
                 &geometry))
            continue;
        const QString shell = QString::fromLatin1(geometry);
        // The geometry comes as lines such as "X=-5"; the multiline option lets ^ and $ match at
        // each of them. A missing line counts as 0.
        const auto value = [&](const char *name) {
            const QRegularExpression line(QStringLiteral("^%1=(-?\\d+)$").arg(QLatin1String(name)),
                                          QRegularExpression::MultilineOption);
            return line.match(shell).captured(1).toInt();
        };
        if (QRect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT")) == window.place)
            return id;
    }
    // When no geometry fits exactly, the last window found has to do; an empty answer means there
    // was none with that title.
    return ids.isEmpty() ? QString() : ids.back();
}

void Desktop::Focus(const Window &window) const
{
    const QString id = WindowId(window);
    EXPECT_FALSE(id.isEmpty()) << "no window «" << window.title.toStdString() << "» to give the keyboard to";
    // windowfocus sets the X input focus directly, which works without a window manager; this
    // desktop starts none.
    if (!id.isEmpty())
        Run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), id});
    Pause(100);
}

void Desktop::Type(const QString &text) const
{
    EXPECT_TRUE(Run(QStringLiteral("xdotool"),
                    {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), QStringLiteral("--file"),
                     QStringLiteral("-")},
                    text.toUtf8()));
    Pause(100);
}

void Desktop::Keys(const QStringList &keys) const
{
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")};
    arguments += keys;
    EXPECT_TRUE(Run(QStringLiteral("xdotool"), arguments)) << keys.join(u' ').toStdString();
    Pause(150);
}

void Desktop::Click(const Element &element) const
{
    // The place is in screen coordinates, as mousemove wants them. A place at 100,50 of size 80 by
    // 20 is clicked at 139,59. If the element has moved since the snapshot, the click lands where
    // it was.
    const QPoint middle = element.place.center();
    EXPECT_TRUE(
        Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(middle.x()),
                                        QString::number(middle.y()), QStringLiteral("click"), QStringLiteral("1")}))
        << element.name.toStdString();
    Pause(150);
}

void Desktop::Close(const Window &window) const
{
    // Returns once the request is sent, not when the window is gone; WaitUntilGone tells that.
    const QString id = WindowId(window);
    EXPECT_TRUE(!id.isEmpty() && Run(BuiltPath(QStringLiteral("walk-look")), {QStringLiteral("close"), id}))
        << "could not ask «" << window.title.toStdString() << "» to close";
}

QString Desktop::Capture(const Window &window, const QString &name) const
{
    const QString folder = QDir(QStringLiteral(TAVRIN_BUILD_FOLDER)).filePath(QStringLiteral("screenshots"));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("walk-%1.png").arg(name));
    const QString id = WindowId(window);
    EXPECT_TRUE(!id.isEmpty() && Run(BuiltPath(QStringLiteral("walk-look")), {QStringLiteral("capture"), id, path}))
        << "no picture of «" << window.title.toStdString() << "»";
    // The path is returned even when no picture was made; the test failure above reports that.
    return path;
}

} // namespace tavrin
