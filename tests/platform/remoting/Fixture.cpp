/*
 * Sets up a TLS application server on loopback for each test and hands out clients that trust its
 * certificate. SetUp has to run first, because it fills in the port and the certificate path that
 * Client and RawClient use. ClosedByPeer serves tests that expect the server to hang up.
 */
#include "tests/platform/remoting/Fixture.h"

#include "platform/remoting/Certificates.h"
#include "tests/platform/remoting/TestModule.h"
#include "tests/support/core/Sandbox.h"

#include <QDeadlineTimer>
#include <QSslConfiguration>
#include <QTest>

namespace tavrin {

void ServerTest::SetUp()
{
    certificate_ = ScratchPath(QStringLiteral("server.pem"));
    key_ = ScratchPath(QStringLiteral("server.key"));
    // Port 0 lets the system pick a free one, and Listen answers which it was.
    server_ = std::make_unique<ApplicationServer>(ServerOptions{QHostAddress::LocalHost, 0, certificate_, key_});
    server_->RegisterClass(QStringLiteral("Test"), [] { return std::make_unique<TestModule>(); });
    port_ = server_->Listen();
}

std::unique_ptr<TSocketConnection> ServerTest::Client(const QString &className) const
{
    auto client = std::make_unique<TSocketConnection>();
    client->SetHost(QStringLiteral("localhost"));
    client->SetPort(port_);
    client->SetClassName(className);
    client->SetTrustedCertificate(certificate_);
    client->SetTimeout(10'000);
    return client;
}

std::unique_ptr<QSslSocket> ServerTest::RawClient() const
{
    auto socket = std::make_unique<QSslSocket>();
    QSslConfiguration configuration = socket->sslConfiguration();
    // The list of authorities is replaced, not extended, and before connecting, so the handshake
    // accepts only what this certificate vouches for.
    configuration.setCaCertificates({ReadCertificate(certificate_)});
    socket->setSslConfiguration(configuration);
    socket->connectToHostEncrypted(QStringLiteral("localhost"), port_);
    // A failed handshake is recorded, but the socket is still returned.
    EXPECT_TRUE(socket->waitForEncrypted(10'000)) << socket->errorString();
    return socket;
}

bool ClosedByPeer(QAbstractSocket &socket, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (socket.state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired()) {
        // Waiting in slices of 50 ms lets the socket notice the disconnection while the deadline
        // is still checked. Whatever arrives meanwhile is thrown away.
        socket.waitForReadyRead(50);
        socket.readAll();
    }
    return socket.state() == QAbstractSocket::UnconnectedState;
}

} // namespace tavrin
