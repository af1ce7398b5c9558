#pragma once

#include <QProcess>
#include <QString>

namespace tavrin {

/// The password of the demonstration users in these tests.
inline const QString DemoPassword = QStringLiteral("Clave de prueba 2024");

/// The server program on loopback over a SQLite file with the demonstration data (users "ANALISTA" of type C,
/// "DIRECTOR" of type D, "AUDITOR" of type A; companies 1 and 2; program "KBiEmple"), registered as the server of
/// the computer "127.0.0.1", where the screens' connections look for it.
class MasterServer {
public:
    MasterServer();
    ~MasterServer();
    MasterServer(const MasterServer &) = delete;
    MasterServer &operator=(const MasterServer &) = delete;

    [[nodiscard]] quint16 Port() const { return port_; }

private:
    QProcess program_;
    quint16 port_ = 0;
};

} // namespace tavrin
