#pragma once

#include "platform/remoting/RemoteModule.h"
#include "platform/remoting/SocketConnection.h"

namespace tavrin {

/// How this computer reaches the application server of another, read at each connection from the per-user registry
/// key "\SOFTWARE\TAVRIN\Servidores\<computer>", then from the same key of the machine, with what is missing taken
/// from "\SOFTWARE\TAVRIN\Servidores" itself (user, then machine):
///   Puerto        the port, as a number or a text; 8211 when none is given
///   Certificado   the PEM file of the certificate that the server must present; "C:\" paths are the product folder
///   Clase         the class asked for when the caller names none
///   Espera        the seconds after which a server that says nothing is given up; 60 when none is given
struct ServerSettings {
    static constexpr int DefaultPort = 8211;

    int port = DefaultPort;
    QString certificate;
    QString className;
    int timeout = TSocketConnection::DefaultTimeout;
};

/// An empty computer name is this computer, "localhost".
[[nodiscard]] TAVRIN_API ServerSettings ReadServerSettings(const QString &computer);
/// Writes the settings of one computer, or the shared ones for an empty name, for the current user.
TAVRIN_API void WriteServerSettings(const QString &computer, const ServerSettings &settings);

/// A connection to a class of an application server, named as the desktop names one: the computer and the class's
/// program identifier or identifier. A class registered in-process on this computer is made here when no computer is
/// named; anything else goes over the wire to the computer, "localhost" when none is named.
class TAVRIN_API TServerConnection : public TSocketConnection {
    Q_OBJECT
    Q_PROPERTY(QString ComputerName READ ComputerName WRITE SetComputerName)
    Q_PROPERTY(QString ServerName READ ServerName WRITE SetServerName)
    Q_PROPERTY(QString ServerGUID READ ServerGUID WRITE SetServerGUID)

public:
    using TSocketConnection::TSocketConnection;
    ~TServerConnection() override;

    // Changing any of them closes an open connection.
    [[nodiscard]] const QString &ComputerName() const { return computerName_; }
    void SetComputerName(const QString &name);
    [[nodiscard]] const QString &ServerName() const { return serverName_; }
    void SetServerName(const QString &name);
    /// The class identifier in the registry's text form; it decides over `ServerName` where both are given.
    [[nodiscard]] const QString &ServerGUID() const { return serverGuid_; }
    void SetServerGUID(const QString &guid);

    [[nodiscard]] bool Connected() const override;
    void SetConnected(bool connected) override;
    [[nodiscard]] Dispatch &AppServer() override;
    [[nodiscard]] DataProvider &Provider(const QString &name) override;

protected:
    void PrepareConnection() override;

private:
    [[nodiscard]] bool InProcess() const;

    QString computerName_;
    QString serverName_;
    QString serverGuid_;
    std::unique_ptr<RemoteModule> local_;
};

} // namespace tavrin
