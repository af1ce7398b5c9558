#pragma once

#include "platform/remoting/ConnectionError.h"

#include "platform/data/Provider.h"

#include <QCborMap>
#include <QElapsedTimer>

#include <map>
#include <memory>

class QSslSocket;

namespace tavrin {

namespace wire {
class FrameReader;
}

/// A client's connection to an application server over TLS. It refuses a server whose certificate is not the trusted
/// one, and gives up on a server that says nothing for `Timeout` milliseconds. While it waits, pending events are
/// processed but keys and clicks wait, so that the windows stay painted and the user cannot start something else.
/// Calls run one at a time on the thread that owns the connection.
class TAVRIN_API TSocketConnection : public TRemoteServer {
    Q_OBJECT
    Q_PROPERTY(QString Host READ Host WRITE SetHost)
    Q_PROPERTY(int Port READ Port WRITE SetPort)
    Q_PROPERTY(QString ClassName READ ClassName WRITE SetClassName)
    Q_PROPERTY(QString TrustedCertificate READ TrustedCertificate WRITE SetTrustedCertificate)
    Q_PROPERTY(int Timeout READ Timeout WRITE SetTimeout)

public:
    static constexpr int DefaultTimeout = 60'000;

    explicit TSocketConnection(QObject *parent = nullptr);
    ~TSocketConnection() override;

    // Changing where to connect closes an open connection.
    [[nodiscard]] const QString &Host() const { return host_; }
    void SetHost(const QString &host);
    [[nodiscard]] int Port() const { return port_; }
    void SetPort(int port);
    /// The class that the server makes for this client.
    [[nodiscard]] const QString &ClassName() const { return className_; }
    void SetClassName(const QString &name);
    /// A PEM file with the certificate that the server must present.
    [[nodiscard]] const QString &TrustedCertificate() const { return trustedCertificate_; }
    void SetTrustedCertificate(const QString &path);
    [[nodiscard]] int Timeout() const { return timeout_; }
    void SetTimeout(int milliseconds) { timeout_ = milliseconds; }

    [[nodiscard]] bool Connected() const override;
    void SetConnected(bool connected) override;
    [[nodiscard]] Dispatch &AppServer() override;
    [[nodiscard]] DataProvider &Provider(const QString &name) override;

    /// Sends one request and answers its reply; an error reply raises the server's error. Connects first when needed.
    QCborMap Request(const QCborMap &message);
    /// For a request answered by several frames: sends it, then hands each reply to `take` until it answers false.
    void Stream(const QCborMap &message, const std::function<bool(const QCborMap &reply)> &take);

protected:
    /// Runs before a connection is opened, so that a derived class can fill in where to connect.
    virtual void PrepareConnection() {}

private:
    class RemoteDispatch;
    class RemoteProvider;

    void Open();
    void Close();
    [[noreturn]] void Lose(const QString &message);
    void Send(const QCborMap &message);
    [[nodiscard]] QCborMap Receive();
    void WaitUntil(const std::function<bool()> &done, const char *phase);
    [[nodiscard]] QString Where() const;

    /// Reads a reply; a damaged one leaves the connection out of step, so it is closed.
    template <typename Read>
    auto Decoding(Read &&read) -> decltype(read())
    {
        try {
            return read();
        } catch (const ConversionError &) {
            Close();
            throw;
        }
    }

    QString host_ = QStringLiteral("localhost");
    int port_ = 0;
    QString className_;
    QString trustedCertificate_;
    int timeout_ = DefaultTimeout;

    /// Since the event loop last turned while a call waited.
    QElapsedTimer turned_;
    std::unique_ptr<QSslSocket> socket_;
    std::unique_ptr<wire::FrameReader> reader_;
    bool busy_ = false;
    bool greeted_ = false;
    std::unique_ptr<RemoteDispatch> dispatch_;
    std::map<QString, std::unique_ptr<RemoteProvider>> providers_;
};

} // namespace tavrin
