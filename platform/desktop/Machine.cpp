#include "platform/desktop/Machine.h"

#include <QHostAddress>
#include <QHostInfo>

#include <pwd.h>
#include <unistd.h>

namespace tavrin {

QString ComputerName()
{
    const QString host = QHostInfo::localHostName();
    return host.left(host.indexOf(u'.'));
}

QString UserName()
{
    // The password database names the user that the process really runs as, whatever the environment says.
    if (const passwd *entry = getpwuid(geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

QStringList LocalIPv4Addresses()
{
    QStringList addresses;
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    for (const QHostAddress &address : info.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            addresses.append(address.toString());
    }
    return addresses;
}

} // namespace tavrin
