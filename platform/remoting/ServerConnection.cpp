/*
 * Chooses between a module made in this process and a TLS connection to an application server,
 * behind one interface. TServerConnection decides at each opening: local_ holds the module in the
 * first case, and the TSocketConnection base does the work in the second. Before the base
 * connects, it calls PrepareConnection, which fills in host, port, certificate, timeout and class
 * from the registry. Settings are therefore read anew for each opening over the wire, and a change
 * takes effect at the next one.
 */
#include "platform/remoting/ServerConnection.h"

#include "platform/core/Paths.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/remoting/InProcess.h"

namespace tavrin {
namespace {

const QString SettingsKey = QStringLiteral("\\SOFTWARE\\TAVRIN\\Servidores");

/// The first of the keys that has the value, as text; empty when none has it.
QString Setting(const QStringList &keys, const QString &name)
{
    for (const Registry::Root root : {Registry::Root::CurrentUser, Registry::Root::LocalMachine}) {
        for (const QString &key : keys) {
            Registry registry(root);
            if (!registry.OpenKey(key, false) || !registry.ValueExists(name))
                continue;
            // A value may be stored as text or as a number: when it cannot be read as text, it is
            // read as an integer and converted.
            try {
                return registry.ReadString(name);
            } catch (const ResourceError &) {
                return QString::number(registry.ReadInteger(name));
            }
        }
    }
    return {};
}

int NumberSetting(const QStringList &keys, const QString &name, int fallback)
{
    const QString text = Trim(Setting(keys, name));
    bool valid = false;
    const int number = text.toInt(&valid);
    // Missing, malformed, zero and negative values all give the fallback: "abc", "0" and "-5" do,
    // while " 8300 " gives 8300.
    return valid && number > 0 ? number : fallback;
}

QString ComputerOf(const QString &computer)
{
    return IsBlank(computer) ? QStringLiteral("localhost") : Trim(computer);
}

} // namespace

ServerSettings ReadServerSettings(const QString &computer)
{
    const QString name = ComputerOf(computer);
    QStringList keys = {SettingsKey};
    // A name with a backslash would address another key of the store.
    if (!name.contains(u'\\'))
        keys.prepend(SettingsKey + u'\\' + name);
    ServerSettings settings;
    settings.port = NumberSetting(keys, QStringLiteral("Puerto"), ServerSettings::DefaultPort);
    const QString certificate = Trim(Setting(keys, QStringLiteral("Certificado")));
    settings.certificate = certificate.isEmpty() ? QString() : LocalPath(certificate);
    settings.className = Trim(Setting(keys, QStringLiteral("Clase")));
    // Stored in seconds, held in milliseconds: 90 in the registry becomes 90000.
    settings.timeout = NumberSetting(keys, QStringLiteral("Espera"), TSocketConnection::DefaultTimeout / 1000) * 1000;
    return settings;
}

void WriteServerSettings(const QString &computer, const ServerSettings &settings)
{
    Registry registry;
    registry.OpenKey(IsBlank(computer) ? SettingsKey : SettingsKey + u'\\' + Trim(computer), true);
    registry.WriteInteger(QStringLiteral("Puerto"), settings.port);
    registry.WriteString(QStringLiteral("Certificado"), settings.certificate);
    registry.WriteString(QStringLiteral("Clase"), settings.className);
    // Whole seconds only: 2500 milliseconds are stored as 2 and read back as 2000.
    registry.WriteInteger(QStringLiteral("Espera"), settings.timeout / 1000);
}

TServerConnection::~TServerConnection() = default;

void TServerConnection::SetComputerName(const QString &name)
{
    if (name == computerName_)
        return;
    // Closes before the name changes, whichever kind of connection is open, so that the next use
    // chooses again between module and server.
    SetConnected(false);
    computerName_ = name;
}

void TServerConnection::SetServerName(const QString &name)
{
    if (name == serverName_)
        return;
    SetConnected(false);
    serverName_ = name;
}

void TServerConnection::SetServerGUID(const QString &guid)
{
    if (guid == serverGuid_)
        return;
    SetConnected(false);
    serverGuid_ = guid;
}

bool TServerConnection::Connected() const
{
    return local_ != nullptr || TSocketConnection::Connected();
}

void TServerConnection::SetConnected(bool connected)
{
    if (!connected) {
        local_.reset();
        TSocketConnection::SetConnected(false);
        return;
    }
    // Keeps an open connection as it is, so AppServer and Provider can ask for one at every call.
    if (Connected())
        return;
    if (InProcess())
        local_ = CreateInProcessModule(serverName_, ReadClassId(serverGuid_).value_or(QUuid()));
    else
        TSocketConnection::SetConnected(true);
}

Dispatch &TServerConnection::AppServer()
{
    SetConnected(true);
    // The base is named explicitly; an unqualified call would come back to this override without
    // end.
    return local_ ? *local_ : TSocketConnection::AppServer();
}

DataProvider &TServerConnection::Provider(const QString &name)
{
    SetConnected(true);
    return local_ ? local_->Provider(name) : TSocketConnection::Provider(name);
}

void TServerConnection::PrepareConnection()
{
    // The base calls this after closing and before it makes a socket. The setters below close the
    // connection when a value differs, so they cannot run later than that.
    const ServerSettings settings = ReadServerSettings(computerName_);
    SetHost(ComputerOf(computerName_));
    SetPort(settings.port);
    SetTrustedCertificate(settings.certificate);
    SetTimeout(settings.timeout);
    SetClassName(IsBlank(serverName_) ? settings.className : serverName_);
}

bool TServerConnection::InProcess() const
{
    if (!IsBlank(computerName_))
        return false;
    const QUuid classId = ReadClassId(serverGuid_).value_or(QUuid());
    // A malformed or null identifier falls back to the program identifier. A class without a
    // registered library goes over the wire to "localhost".
    return !LibraryOf(classId.isNull() ? ClassIdOf(serverName_) : classId).isEmpty();
}

} // namespace tavrin
