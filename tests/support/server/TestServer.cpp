/*
 * Sets up a database with the server's schema, users who can sign on, and a server process over
 * that database which a test can start, pause, stop and kill. The order is database, users,
 * `Start`, then clients, because a client takes the port that `Start` read and the certificate in
 * the data folder. A failed start or a refused `SignedOn` throws, while `SignOn` and `Stop` answer
 * a number.
 */
#include "tests/support/server/TestServer.h"

#include "hosts/server/module/PasswordHash.h"
#include "hosts/server/module/Schema.h"
#include "hosts/server/module/ServerModule.h"

#include "platform/core/Errors.h"
#include "platform/core/Value.h"
#include "tests/support/core/Sandbox.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <csignal>

namespace tavrin {

ServerTestDatabase::ServerTestDatabase(Engine engine) : engine_(engine)
{
    const QString name = QStringLiteral("tavrin_%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
    if (engine == Engine::SQLite) {
        target_ = DatabaseTarget::Parse(ScratchPath(name + QStringLiteral(".db")));
    } else {
        const QString url = qEnvironmentVariable("TAVRIN_TEST_POSTGRES");
        if (url.isEmpty())
            throw DatabaseError(QStringLiteral("TAVRIN_TEST_POSTGRES is not set: start a private PostgreSQL cluster as "
                                               "scripts/test does (scripts/common.sh, start_postgres)"));
        admin_ = std::make_unique<ServerDatabase>(DatabaseTarget::Parse(url));
        // The new database keeps the server and user of the administrative target; only its name
        // differs. It has to exist before `sql_` is made for it.
        target_ = admin_->Target();
        target_.database = name;
        admin_->Execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name));
    }
    sql_ = std::make_unique<ServerDatabase>(target_);
    CreateSchema(*sql_);
}

ServerTestDatabase::~ServerTestDatabase()
{
    // The session on the test database is closed before `admin_` drops that database. With SQLite
    // there is no `admin_` and nothing to drop.
    sql_.reset();
    if (!admin_)
        return;
    try {
        admin_->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(target_.database));
    } catch (const std::exception &error) {
        ADD_FAILURE() << "Could not drop " << target_.database.toStdString() << ": " << error.what();
    }
}

qint64 ServerTestDatabase::Count(const QString &sql, const TParams &params)
{
    // Reads the first column of the first row, so the statement must return at least one row, as a
    // SELECT COUNT(*) does.
    return ToLargeInteger(sql_->Select(sql, params).front().at(0));
}

void AddServerUsers(ServerDatabase &sql)
{
    const QString hash = PasswordHash::Make(ServerUserPassword);
    sql.Execute(QStringLiteral("INSERT INTO GN_EMPRE (COD_EMPR, NOM_EMPR) VALUES (1, 'Uno'), (2, 'Empresa Dos')"));
    for (const char *user : {"CLERK", "CHIEF"}) {
        // Both names begin with C, so the second letter decides the type: the L of CLERK gives
        // "C", the H of CHIEF gives "D". In all else the two users have the same rights and
        // password.
        sql.Execute(QStringLiteral("INSERT INTO GN_USUAR (COD_USUA, NOM_USUA, TIP_USUA, EST_USUA, CLA_USUA) "
                                   "VALUES (:USUA, :USUA, :TIPO, 'A', :CLAVE)"),
                    {{"USUA", user}, {"TIPO", user[1] == 'L' ? "C" : "D"}, {"CLAVE", hash}});
        sql.Execute(QStringLiteral("INSERT INTO GN_UEMPR (COD_USUA, COD_EMPR) VALUES (:USUA, 1), (:USUA, 2)"),
                    {{"USUA", user}});
        sql.Execute(QStringLiteral("INSERT INTO GN_UPROG (COD_USUA, COD_PROG, PER_PROG) VALUES (:USUA, :PROG, "
                                   "'SSSSSSSSS')"),
                    {{"USUA", user}, {"PROG", ServerProgram}});
    }
}

ServerProcess::ServerProcess(const DatabaseTarget &target, const QString &dataFolder)
    : target_(target), dataFolder_(dataFolder.isEmpty() ? ScratchPath(QStringLiteral("servidor")) : dataFolder)
{
    // Errors printed at start-up land in the same buffer as the ready line, and so in the
    // exception that `Start` throws.
    program_.setProcessChannelMode(QProcess::MergedChannels);
}

ServerProcess::~ServerProcess()
{
    if (Running())
        (void)Stop();
}

// Blocks until the server announces its port, or throws with what it printed. Database and data
// folder stay with the object, so a server started again after `Stop` finds its earlier data. The
// output of the previous run is dropped.
void ServerProcess::Start(quint16 port)
{
    output_.clear();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The zone is set for the server alone; the test process keeps its own.
    if (!zone_.isEmpty())
        environment.insert(QStringLiteral("TZ"), zone_);
    program_.setProcessEnvironment(environment);
    EndWithTheTest(program_);
    program_.setProgram(BuiltPath(QStringLiteral("tavrin-server")));
    program_.setArguments({QStringLiteral("--database"),
                           target_.kind == DatabaseTarget::Kind::SQLite ? target_.database : target_.Describe(),
                           QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(port),
                           QStringLiteral("--data"), dataFolder_});
    program_.start();
    const QRegularExpression ready(QStringLiteral("escuchando en 127\\.0\\.0\\.1:(\\d+)"));
    const QDeadlineTimer deadline(60'000);
    // A wait may end without output while the server is still coming up, so `Running` keeps the
    // loop going until the 60 seconds are over. A server that prints and then ends still has that
    // output searched before the loop is left.
    while (!deadline.hasExpired() && (program_.waitForReadyRead(int(deadline.remainingTime())) || Running())) {
        output_ += program_.readAll();
        const QRegularExpressionMatch match = ready.match(QString::fromUtf8(output_));
        if (match.hasMatch()) {
            port_ = quint16(match.captured(1).toUInt());
            return;
        }
        if (!Running())
            break;
    }
    // Collects the last words of a server that has ended, for the message. One that runs but never
    // announced itself is killed, so the exception leaves no process behind.
    output_ += program_.readAll();
    if (Running())
        Kill();
    throw ResourceError(QStringLiteral("The server did not start: ") + QString::fromUtf8(output_));
}

// Answers the exit code, or -1 when a signal ended the server or it had to be killed after 30
// seconds. SIGCONT goes first because a paused process does not act on SIGTERM until it continues.
int ServerProcess::Stop()
{
    if (!Running())
        return program_.exitCode();
    ::kill(pid_t(program_.processId()), SIGCONT);
    ::kill(pid_t(program_.processId()), SIGTERM);
    if (program_.waitForFinished(30'000))
        return program_.exitStatus() == QProcess::NormalExit ? program_.exitCode() : -1;
    Kill();
    return -1;
}

void ServerProcess::Kill()
{
    if (!Running())
        return;
    ::kill(pid_t(program_.processId()), SIGKILL);
    // SIGKILL also ends a paused process. The wait lets QProcess notice the end, without which it
    // could not be started again.
    program_.waitForFinished(30'000);
}

// The frozen server keeps its sockets open, so a client meets silence instead of a lost
// connection, until `Resume`.
void ServerProcess::Pause()
{
    ::kill(pid_t(program_.processId()), SIGSTOP);
}

void ServerProcess::Resume()
{
    ::kill(pid_t(program_.processId()), SIGCONT);
}

QString ServerProcess::Certificate() const
{
    return dataFolder_ + QStringLiteral("/servidor.crt");
}

// Answers everything since `Start`, not just what is new. Before the first start there is nothing
// to read, and the condition skips it.
QByteArray ServerProcess::Output()
{
    if (program_.state() != QProcess::NotRunning || program_.bytesAvailable() > 0)
        output_ += program_.readAll();
    return output_;
}

// The connection is set up but not opened here. It takes the port of this moment, so a server
// started again on another port needs a new client.
std::unique_ptr<TSocketConnection> ServerProcess::Client(const QString &className, int timeout) const
{
    auto connection = std::make_unique<TSocketConnection>();
    connection->SetHost(QStringLiteral("127.0.0.1"));
    connection->SetPort(port_);
    connection->SetClassName(className);
    connection->SetTrustedCertificate(Certificate());
    connection->SetTimeout(timeout);
    return connection;
}

std::unique_ptr<TSocketConnection> ServerProcess::SignedOn(const QString &user, int company, int timeout) const
{
    auto connection = Client(QString::fromUtf16(MasterServerClass), timeout);
    QString message;
    const int result = SignOn(*connection, user, company, &message);
    // `SignOn` reports a refusal by its result; here it becomes an exception with user, code and
    // message, so a returned connection is signed on.
    if (result != 0)
        throw DatabaseError(QStringLiteral("Sign-on of %1 refused (%2): %3").arg(user).arg(result).arg(message));
    return connection;
}

int SignOn(TSocketConnection &connection, const QString &user, int company, QString *message)
{
    QVariantList arguments{
        QVariantList{QStringLiteral("TAVRIN"), user, ServerUserPassword, QStringLiteral("C"), company, ServerProgram},
        QVariantList(), QString()};
    const int result = ToInteger(connection.AppServer().Invoke(QStringLiteral("ProgramLogin"), arguments));
    // The call writes its answers back into `arguments`, so the message can be read only after it.
    // A caller that needs just the code passes null.
    if (message)
        *message = ToText(arguments.value(2));
    return result;
}

} // namespace tavrin
