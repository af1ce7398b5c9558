/*
 * Checks task windows, program starting and machine names against real processes. The window tests
 * pair this process with the desktop-peer program, which either holds a window that answers with a
 * sum or sends one message, and reports through its standard output. Constructing a peer blocks
 * until its handle has been read, while sending from a peer needs this process to turn its event
 * loop, because the receiving window lives here. The program tests start a recorder by name and
 * compare the arguments it received.
 */
#include "platform/core/Errors.h"
#include "platform/desktop/Machine.h"
#include "platform/desktop/Programs.h"
#include "platform/desktop/TaskWindow.h"

#include "tests/support/core/Sandbox.h"
#include "tests/support/recorder/ProgramRecorder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gmock/gmock.h>

#include <unistd.h>

namespace tavrin {
namespace {

/// The peer program with a window of its own, until it is told to end.
class PeerWindow {
public:
    explicit PeerWindow(const QString &className)
    {
        process_.start(BuiltPath(QStringLiteral("desktop-peer")), {QStringLiteral("window"), className});
        const QRegularExpression ready(QStringLiteral("ventana (\\d+)"));
        // The line can arrive in pieces, so each chunk is appended and the match runs over the
        // whole text. The loop ends without a handle after 10 s of silence or when the peer exits.
        while (process_.waitForReadyRead(10'000)) {
            output_ += QString::fromUtf8(process_.readAllStandardOutput());
            if (const auto match = ready.match(output_); match.hasMatch()) {
                handle_ = match.captured(1).toLongLong();
                return;
            }
        }
        // ADD_FAILURE, because the fatal assertions return a value-less result and cannot be used
        // in a constructor. The handle stays 0, which a test must check before relying on it.
        ADD_FAILURE() << "the peer opened no window: " << output_.toStdString();
    }
    // Message 0 makes the peer leave its event loop once it has answered. Waiting for the exit
    // guarantees that the window's process is gone when a scope with a peer ends.
    ~PeerWindow()
    {
        (void)SendTaskMessage(handle_, 0, 0, 0);
        if (!process_.waitForFinished(10'000))
            process_.kill();
    }

    [[nodiscard]] qint64 Handle() const { return handle_; }
    [[nodiscard]] qint64 Process() const { return process_.processId(); }
    /// Everything it printed, once what it printed so far has arrived.
    [[nodiscard]] QString Output()
    {
        // The peer flushes each line before it answers, so after an answered send the line is
        // already on its way. With nothing new to read this costs the full 200 ms.
        process_.waitForReadyRead(200);
        output_ += QString::fromUtf8(process_.readAllStandardOutput());
        return output_;
    }

private:
    QProcess process_;
    QString output_;
    qint64 handle_ = 0;
};

QString SendFromPeer(qint64 handle, int message, qint64 wParam, qint64 lParam)
{
    QProcess peer;
    peer.start(BuiltPath(QStringLiteral("desktop-peer")),
               {QStringLiteral("send"), QString::number(handle), QString::number(message), QString::number(wParam),
                QString::number(lParam)});
    // The window of this process answers only while its events are processed.
    QElapsedTimer clock;
    clock.start();
    // Both steps are short so that neither side starves: one lets the window here answer, the
    // other notices the peer's exit. After 20 s the loop gives up and the caller compares whatever
    // was printed.
    while (peer.state() != QProcess::NotRunning && clock.elapsed() < 20'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        peer.waitForFinished(10);
    }
    return QString::fromUtf8(peer.readAllStandardOutput()).trimmed();
}

TEST(TaskWindow, AnswersMessagesFromAnotherProcessOfTheUser)
{
    PeerWindow peer(QStringLiteral("TFrmPrueba"));
    ASSERT_GT(peer.Handle(), 0);
    EXPECT_LE(peer.Handle(), 0x7FFFFFFF) << "the handle must fit an integer value of the registry";

    const struct {
        int message;
        qint64 wParam, lParam;
    } cases[] = {{WM_USER + 5, 0x12345678, 0}, {WM_USER + 6, 7, -3}, {1, 5'000'000'000, 0}};
    // The last case needs more than 32 bits: 1 + 5000000000 + 0 must come back as 5000000001. The
    // second carries a negative lParam. Message 0 is left out because it would end the peer.
    for (const auto &[message, wParam, lParam] : cases) {
        const auto answer = SendTaskMessage(peer.Handle(), message, wParam, lParam);
        ASSERT_TRUE(answer.has_value()) << message;
        EXPECT_EQ(*answer, message + wParam + lParam);
        EXPECT_THAT(
            peer.Output().toStdString(),
            testing::HasSubstr(QStringLiteral("mensaje %1 %2 %3").arg(message).arg(wParam).arg(lParam).toStdString()));
    }
}

TEST(TaskWindow, ReceivesAnotherProcessMessageWithItsSender)
{
    TaskWindow window(QStringLiteral("TFrmAdmon"));
    QList<TaskMessage> received;
    window.OnMessage = [&](const TaskMessage &message) {
        received.append(message);
        return qint64(41);
    };
    EXPECT_EQ(SendFromPeer(window.Handle(), WM_USER + 5, 987654, 0), "respuesta 41");
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].message, WM_USER + 5);
    EXPECT_EQ(received[0].wParam, 987654);
    EXPECT_GT(received[0].sender, 0);
    EXPECT_NE(received[0].sender, getpid()) << "the sender is the other process";

    // A window of this process is answered at once, on this thread.
    EXPECT_EQ(SendTaskMessage(window.Handle(), 3, 0, 0), 41);
    EXPECT_EQ(received.back().sender, getpid());
}

TEST(TaskWindow, IsFoundByClassOnlyWhileItLives)
{
    EXPECT_EQ(FindTaskWindow(QStringLiteral("TFrmAdmon")), 0);
    qint64 handle = 0;
    {
        PeerWindow older(QStringLiteral("TFrmAdmon"));
        // A window of another class is open too, so the search has to tell classes apart.
        TaskWindow other(QStringLiteral("TFrmOtra"));
        handle = older.Handle();
        EXPECT_EQ(FindTaskWindow(QStringLiteral("TFrmAdmon")), handle);
        EXPECT_TRUE(TaskWindowExists(handle));
        // A search with a path in the name finds nothing and does not throw, unlike the
        // constructor.
        EXPECT_EQ(FindTaskWindow(QStringLiteral("../TFrmAdmon")), 0);
    }
    // The peer has exited by now, so its old handle must give no answer at all, which is different
    // from an answer of 0.
    EXPECT_EQ(FindTaskWindow(QStringLiteral("TFrmAdmon")), 0);
    EXPECT_FALSE(TaskWindowExists(handle));
    EXPECT_FALSE(SendTaskMessage(handle, WM_USER + 5, 1, 0).has_value());
    EXPECT_FALSE(SendTaskMessage(0, WM_USER + 5, 1, 0).has_value()) << "handle 0 is no window";
}

TEST(TaskWindow, RefusesAClassNameThatIsNotOne)
{
    for (const QString &name : {QStringLiteral("a/b"), QStringLiteral("../x"), QString()})
        EXPECT_THROW(TaskWindow window(name), ResourceError) << name.toStdString();
}

TEST(StartProgram, HandsEveryArgumentOverAsItStandsWithoutAShell)
{
    const ProgramRecorder recorder(QStringLiteral("pantalla-prueba"));
    // A shell would split the first argument in two, strip the quotes, run the third and lose the
    // empty one.
    const QStringList arguments{QStringLiteral("uno dos"), QStringLiteral("\"comillas\""),
                                QStringLiteral("$(ls); rm x"), QString(), QStringLiteral("ñandú")};
    EXPECT_GT(StartProgram(QStringLiteral("pantalla-prueba"), arguments), 0);
    EXPECT_EQ(recorder.Arguments(), arguments);
}

TEST(StartProgram, NamesAProgramThatIsNotThere)
{
    try {
        (void)StartProgram(QStringLiteral("no-existe-este-programa"), {});
        FAIL() << "started a missing program";
    } catch (const ResourceError &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("No se encontró el programa no-existe-este-programa."));
    }
}

TEST(StartCalculator, StartsTheDesktopsCalculatorOrSaysThereIsNone)
{
    {
        const ProgramRecorder calculator(QStringLiteral("gnome-calculator"));
        EXPECT_GT(StartCalculator(), 0);
        EXPECT_EQ(calculator.Arguments(), QStringList());
    }
    const QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    // With an empty directory as the whole PATH, a calculator installed on the machine cannot be
    // found.
    qputenv("PATH", QFile::encodeName(empty.path()));
    try {
        (void)StartCalculator();
        // FAIL would return from here and leave the empty PATH to later tests.
        ADD_FAILURE() << "started a calculator from an empty PATH";
    } catch (const ResourceError &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("No hay una calculadora en este equipo."));
    }
    qputenv("PATH", path);
}

TEST(Machine, NamesTheUserAndTheComputer)
{
    EXPECT_FALSE(UserName().isEmpty());
    EXPECT_FALSE(ComputerName().isEmpty());
    EXPECT_FALSE(ComputerName().contains(u'.'));
    // A machine without addresses passes, since the loop then has nothing to check.
    for (const QString &address : LocalIPv4Addresses())
        EXPECT_EQ(address.count(u'.'), 3) << address.toStdString();
}

} // namespace
} // namespace tavrin
