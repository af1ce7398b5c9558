#pragma once

#include "hosts/server/module/ServerDatabase.h"
#include "platform/remoting/SocketConnection.h"
#include "tests/support/database/TestDatabase.h"

#include <QProcess>

#include <memory>

namespace tavrin {

/// The password of every user that `AddServerUsers` makes.
inline const QString ServerUserPassword = QStringLiteral("Clave de prueba ñ 2024");
/// The program that the users may work in.
inline const QString ServerProgram = QStringLiteral("KBiEmple");

/// A database of the test's own with the product's tables: a new SQLite file in the scratch folder, or a new database
/// on the PostgreSQL cluster that TAVRIN_TEST_POSTGRES names, dropped again at the end. Without that variable a
/// PostgreSQL test fails saying so; it is never skipped.
class ServerTestDatabase {
public:
    explicit ServerTestDatabase(Engine engine);
    ~ServerTestDatabase();
    ServerTestDatabase(const ServerTestDatabase &) = delete;
    ServerTestDatabase &operator=(const ServerTestDatabase &) = delete;

    [[nodiscard]] Engine Kind() const { return engine_; }
    [[nodiscard]] const DatabaseTarget &Target() const { return target_; }
    /// A connection of the test's own, to set up rows and to look at what the server wrote.
    [[nodiscard]] ServerDatabase &Sql() { return *sql_; }
    [[nodiscard]] qint64 Count(const QString &sql, const TParams &params = {});

private:
    Engine engine_;
    DatabaseTarget target_;
    std::unique_ptr<ServerDatabase> admin_;
    std::unique_ptr<ServerDatabase> sql_;
};

/// Companies 1 "Uno" and 2 "Empresa Dos"; users "CLERK" (C) and "CHIEF" (D), both in both companies and allowed
/// everything in `ServerProgram`.
void AddServerUsers(ServerDatabase &sql);

/// The server program over a database, on loopback with a free port and a data folder of its own. It is stopped with
/// SIGTERM at the end, or killed when it does not stop.
class ServerProcess {
public:
    explicit ServerProcess(const DatabaseTarget &target, const QString &dataFolder = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    /// The zone that the program runs in; the test's own by default.
    void SetTimeZone(const QString &zone) { zone_ = zone; }
    /// Starts the program and waits until it listens; 0 takes a free port. Raises an error with what it printed
    /// when it does not come up.
    void Start(quint16 port = 0);
    /// SIGTERM, and waits; answers the exit code, or -1 when it had to be killed.
    int Stop();
    void Kill();
    /// SIGSTOP and SIGCONT: a server that stops answering without going away.
    void Pause();
    void Resume();
    [[nodiscard]] bool Running() const { return program_.state() != QProcess::NotRunning; }

    [[nodiscard]] quint16 Port() const { return port_; }
    /// The certificate that clients must trust, which the program made at its first start.
    [[nodiscard]] QString Certificate() const;
    /// Everything that it printed so far.
    [[nodiscard]] QByteArray Output();

    /// A connection to this server for that class, not yet connected.
    [[nodiscard]] std::unique_ptr<TSocketConnection> Client(const QString &className, int timeout = 30'000) const;
    /// A connection of a master screen, signed on as that user of `ServerProgram` in that company; raises an error
    /// with the server's message when refused.
    [[nodiscard]] std::unique_ptr<TSocketConnection> SignedOn(const QString &user = QStringLiteral("CLERK"),
                                                              int company = 1, int timeout = 30'000) const;

private:
    DatabaseTarget target_;
    QString dataFolder_;
    QString zone_;
    QProcess program_;
    QByteArray output_;
    quint16 port_ = 0;
};

/// Signs the connection on; answers the server's result and leaves its message in `message`.
int SignOn(TSocketConnection &connection, const QString &user, int company, QString *message = nullptr);

} // namespace tavrin
