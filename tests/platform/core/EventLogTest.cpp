/*
 * Exercises ReportEvent against a datagram socket that stands in for the system log. Listener
 * binds the socket and points TAVRIN_SYSLOG_SOCKET at it; a reported event then waits in the
 * socket's queue until Next reads it.
 */
#include "platform/core/EventLog.h"

#include "tests/support/core/Sandbox.h"

#include <QRegularExpression>
#include <gmock/gmock.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace tavrin {
namespace {

// A log daemon of our own: one datagram socket in the scratch folder.
class Listener {
public:
    Listener() : path_(ScratchPath("log.sock").toUtf8())
    {
        descriptor_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        // Zero-initialising the address leaves null bytes after the copied path, which end it as a
        // string.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path_.constData(), path_.size());
        EXPECT_EQ(::bind(descriptor_, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        // Two seconds at most: without a receive timeout, Next would hang the test when no event
        // arrives. On expiry recv returns -1 and Next gives "(nothing)".
        timeval wait{2, 0};
        ::setsockopt(descriptor_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        qputenv("TAVRIN_SYSLOG_SOCKET", path_);
    }
    ~Listener()
    {
        qunsetenv("TAVRIN_SYSLOG_SOCKET");
        ::close(descriptor_);
    }
    QString Next()
    {
        char buffer[8192];
        const ssize_t size = ::recv(descriptor_, buffer, sizeof buffer, 0);
        return size < 0 ? QString("(nothing)") : QString::fromUtf8(buffer, size);
    }

private:
    QByteArray path_;
    int descriptor_ = -1;
};

TEST(EventLog, WritesOneSyslogLinePerEvent)
{
    Listener log;
    // The priority is the syslog facility times 8 plus the severity. With the user facility, 1,
    // information is 8 + 6 = 14, warning 8 + 4 = 12 and error 8 + 3 = 11. A line break in the text
    // becomes a space, so that one event stays one line.
    const struct {
        EventKind kind;
        const char *text;
        const char *priority;
        const char *shown;
    } cases[] = {
        {EventKind::Information, "Error en LogSentencias: sin conexión", "<14>",
         "Error en LogSentencias: sin conexión"},
        {EventKind::Error, "dos\nlíneas", "<11>", "dos líneas"},
        {EventKind::Warning, "aviso", "<12>", "aviso"},
    };
    for (const auto &[kind, text, priority, shown] : cases) {
        ReportEvent("NOLVO ERP LogSentenciasHilo", kind, QString::fromUtf8(text));
        const QString line = log.Next();
        // The timestamp can only be matched by shape; the day may be padded with a space.
        const QRegularExpression form(QStringLiteral("^%1[A-Z][a-z]{2} [ 1-3][0-9] \\d\\d:\\d\\d:\\d\\d "
                                                     "NOLVO ERP LogSentenciasHilo\\[%2\\]: %3$")
                                          .arg(QRegularExpression::escape(priority))
                                          .arg(::getpid())
                                          .arg(QRegularExpression::escape(QString::fromUtf8(shown))));
        EXPECT_TRUE(form.match(line).hasMatch()) << line;
    }
}

TEST(EventLog, LosesTheEventQuietlyWhenNoLogTakesIt)
{
    // Nothing is bound to this path, so sending has no receiver.
    qputenv("TAVRIN_SYSLOG_SOCKET", ScratchPath("nadie.sock").toUtf8());
    EXPECT_NO_THROW(ReportEvent("Tavrin", EventKind::Error, "sin escucha"));
    qunsetenv("TAVRIN_SYSLOG_SOCKET");

    // A log that reads nothing fills its queue after a few events; the rest are dropped, not waited on.
    Listener deaf;
    for (int event = 0; event < 1'000; ++event)
        ReportEvent("Tavrin", EventKind::Error, QStringLiteral("evento %1").arg(event));
    // The oldest event survives, so a full queue costs the newer ones.
    EXPECT_THAT(deaf.Next().toStdString(), testing::EndsWith(": evento 0"));
}

} // namespace
} // namespace tavrin
