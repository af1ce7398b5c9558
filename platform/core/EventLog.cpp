#include "platform/core/EventLog.h"

#include <QDateTime>
#include <QFile>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace tavrin {
namespace {

// Longer lines are cut: a datagram socket refuses what does not fit, and a log line is read by a person.
constexpr qsizetype lineLimit = 4000;

// The user facility, with the severity of each kind.
int Priority(EventKind kind)
{
    constexpr int user = 1 << 3;
    switch (kind) {
    case EventKind::Error:
        return user | 3;
    case EventKind::Warning:
        return user | 4;
    default:
        return user | 6;
    }
}

QString OneLine(QString text)
{
    for (QChar &c : text) {
        if (c.unicode() < u' ' || c.unicode() == 0x7F)
            c = u' ';
    }
    return text;
}

} // namespace

void ReportEvent(const QString &source, EventKind kind, const QString &text)
{
    const QByteArray socketPath =
        qEnvironmentVariableIsSet("TAVRIN_SYSLOG_SOCKET") ? qgetenv("TAVRIN_SYSLOG_SOCKET") : QByteArray("/dev/log");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.isEmpty() || std::size_t(socketPath.size()) >= sizeof address.sun_path)
        return;
    std::memcpy(address.sun_path, socketPath.constData(), socketPath.size());

    // The stamp of RFC 3164: "Mar  5 08:30:00", in English whatever the language of the process.
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDateTime now = QDateTime::currentDateTime();
    const QString stamp = QStringLiteral("%1 %2 %3")
                              .arg(QLatin1StringView(months[now.date().month() - 1]))
                              .arg(now.date().day(), 2, 10, QChar(u' '))
                              .arg(now.time().toString(QStringLiteral("HH:mm:ss")));
    QByteArray line = QStringLiteral("<%1>%2 %3[%4]: %5")
                          .arg(Priority(kind))
                          .arg(stamp, OneLine(source))
                          .arg(::getpid())
                          .arg(OneLine(text))
                          .toUtf8();
    if (line.size() > lineLimit)
        line.truncate(lineLimit);

    const int descriptor = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return;
    (void)::sendto(descriptor, line.constData(), std::size_t(line.size()), MSG_NOSIGNAL,
                   reinterpret_cast<const sockaddr *>(&address), sizeof address);
    ::close(descriptor);
}

} // namespace tavrin
