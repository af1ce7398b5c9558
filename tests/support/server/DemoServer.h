#pragma once

#include "platform/remoting/SocketConnection.h"

#include <QProcess>

#include <memory>

namespace tavrin {

/// The password of the demonstration users in these tests.
inline const QString DemoPassword = QStringLiteral("Clave de prueba 2024");

/// The server program on loopback over a SQLite file with the demonstration data: users "ANALISTA" (C),
/// "DIRECTOR" (D) and "AUDITOR" (A), companies 1 and 2, program "KBiEmple", and that many employees. Given a
/// computer, it is registered as that computer's server once it listens.
class DemoServer {
public:
    explicit DemoServer(int employees = 10, const QString &computer = {});
    ~DemoServer();
    DemoServer(const DemoServer &) = delete;
    DemoServer &operator=(const DemoServer &) = delete;

    /// Registers it as the server of that computer, where the screens' connections look for it.
    void ServeComputer(const QString &computer) const;

    /// Runs a statement through the server on behalf of the director, outside any screen; fails the test with the
    /// server's message when it is refused.
    void Execute(const QString &statement, const QVariantList &values = {}) const;

    [[nodiscard]] quint16 Port() const { return port_; }
    [[nodiscard]] QString Certificate() const;

private:
    QProcess program_;
    quint16 port_ = 0;
};

/// A connection to the server that takes the computer it reaches from the start-up, as the screens' connection does.
class ScreenConnection : public TSocketConnection {
    Q_OBJECT
    Q_PROPERTY(QString ComputerName READ ComputerName WRITE SetComputerName)

public:
    ScreenConnection(quint16 port, const QString &certificate);

    [[nodiscard]] QString ComputerName() const { return Host(); }
    void SetComputerName(const QString &name) { SetHost(name); }
};

} // namespace tavrin
