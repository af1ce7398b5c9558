#pragma once

#include "platform/remoting/ApplicationServer.h"
#include "platform/remoting/SocketConnection.h"

#include <QSslSocket>
#include <gmock/gmock.h>

#include <memory>

namespace tavrin {

/// An application server on loopback that serves the class "Test", with a certificate of its own made on start.
class ServerTest : public testing::Test {
protected:
    void SetUp() override;

    [[nodiscard]] std::unique_ptr<TSocketConnection> Client(const QString &className = QStringLiteral("Test")) const;
    /// A TLS connection that trusts the server and sends whatever the test writes.
    [[nodiscard]] std::unique_ptr<QSslSocket> RawClient() const;

    QString certificate_;
    QString key_;
    std::unique_ptr<ApplicationServer> server_;
    quint16 port_ = 0;
};

/// Waits, processing events, until the socket is closed by its peer or the time is up; answers whether it closed.
bool ClosedByPeer(QAbstractSocket &socket, int milliseconds = 15'000);

} // namespace tavrin
