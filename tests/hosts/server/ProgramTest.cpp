/*
 * Runs the built tavrin-server as a process of its own and talks to it over a real socket.
 * RunningServer starts it and learns its port from the line it prints when ready; the main test
 * then connects two clients, checks the key file and stops the server with SIGTERM. The order
 * counts: the certificate that the clients trust is in the server's data folder, and the output
 * can be judged in full only after the process has ended.
 */
#include "hosts/server/module/Schema.h"

#include "platform/remoting/SocketConnection.h"

#include "tests/hosts/server/ServerFixture.h"
#include "tests/support/core/Printers.h"
#include "tests/support/core/Sandbox.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>

namespace tavrin {
namespace {

/// The server program, started on loopback with a free port, over the database given.
class RunningServer {
public:
    explicit RunningServer(const DatabaseTarget &target)
    {
        EndWithTheTest(program_);
        program_.setProgram(BuiltPath(QStringLiteral("tavrin-server")));
        // Port 0 lets the system pick a free one, so runs side by side don't collide. An SQLite
        // database is given by its file, another by its description.
        program_.setArguments({"--database",
                               target.kind == DatabaseTarget::Kind::SQLite ? target.database : target.Describe(),
                               "--listen", "127.0.0.1:0", "--data", ScratchPath(QStringLiteral("servidor"))});
        program_.start();
        const QRegularExpression ready(QStringLiteral("escuchando en 127\\.0\\.0\\.1:(\\d+)"));
        // Output may arrive in pieces, so it is gathered and searched again as a whole after each
        // read. Each wait lasts up to 30 seconds and ends early if the program does.
        while (program_.waitForReadyRead(30'000) || program_.canReadLine()) {
            output_ += program_.readAll();
            const auto match = ready.match(QString::fromUtf8(output_));
            if (match.hasMatch()) {
                port_ = quint16(match.captured(1).toUInt());
                return;
            }
        }
        // Reached only without a ready line: the port stays 0, which the test asserts on, and the
        // error output goes into the failure.
        output_ += program_.readAllStandardError();
        ADD_FAILURE() << "the server did not start: " << output_.toStdString();
    }
    // Matters when a test leaves early; after an orderly stop the process is no longer running and
    // nothing is killed.
    ~RunningServer()
    {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished();
        }
    }

    [[nodiscard]] quint16 Port() const { return port_; }
    [[nodiscard]] QProcess &Program() { return program_; }
    /// Everything that it printed so far.
    [[nodiscard]] QByteArray Output()
    {
        // Reading takes the bytes out of the process's buffers, so they are kept here for later
        // calls.
        output_ += program_.readAllStandardOutput() + program_.readAllStandardError();
        return output_;
    }

private:
    QProcess program_;
    QByteArray output_;
    quint16 port_ = 0;
};

class ProgramTest : public OnBothDatabases {};
TAVRIN_ON_BOTH_DATABASES(ProgramTest);

TEST_P(ProgramTest, ListensOnLoopbackAndStopsCleanlyOnSigterm)
{
    RunningServer server(database_->Target());
    ASSERT_NE(server.Port(), 0);

    // A screen of each kind signs on over the wire and works, each on a connection of its own.
    std::unique_ptr<TSocketConnection> clients[2];
    const QString classes[] = {QString::fromUtf16(MasterServerClass), QString::fromUtf16(ProcessServerClass)};
    for (int index = 0; index < 2; ++index) {
        auto &client = clients[index];
        client = std::make_unique<TSocketConnection>();
        client->SetHost(QStringLiteral("localhost"));
        client->SetPort(server.Port());
        client->SetClassName(classes[index]);
        client->SetTrustedCertificate(ScratchPath(QStringLiteral("servidor/servidor.crt")));
        client->SetTimeout(20'000);
        QVariantList login{QVariantList{"TAVRIN", "CLERK", FixturePassword, "C", 1, "KBiEmple"}, QVariantList(),
                           QString()};
        ASSERT_EQ(ToInteger(client->AppServer().Invoke(QStringLiteral("ProgramLogin"), login)), 0) << ToText(login[2]);
        EXPECT_EQ(login[1].toList().value(11), "1CSNSSNNNNN0");
        QVariantList broken{QVariantList{"DELETE FROM GN_NADA"}, QVariant(), QString()};
        // Both calls fail, yet the first class answers 0 and the second 1. The message is what
        // tells a failure in either.
        EXPECT_EQ(ToInteger(client->AppServer().Invoke(QStringLiteral("EjecutarSQL"), broken)), index == 0 ? 0 : 1);
        EXPECT_FALSE(ToText(broken[2]).isEmpty());
    }
    RowSet companies;
    // Records are handed over in batches, so they are appended until the call returns.
    clients[0]->Provider(QStringLiteral("DtsGnEmpre")).GetRecords({{}, {{"PSM_COD_EMPR", 2}}}, [&](RowSet batch) {
        companies.Append(std::move(batch));
    });
    ASSERT_EQ(companies.RowCount(), 1);
    EXPECT_EQ(companies.Value(0, IndexOfField(companies.Fields(), u"NOM_EMPR")), "Empresa Dos");
    for (auto &client : clients)
        client->SetConnected(false);

    // The key that the server made for itself is for its owner's eyes only.
    QFile key(ScratchPath(QStringLiteral("servidor/servidor.key")));
    ASSERT_TRUE(key.exists());
    // The mask keeps just the bits of group and others; a single one left over fails the check.
    EXPECT_EQ(key.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);

    // Id 0, that of an ended program, would stop every process of the test's group.
    const auto pid = pid_t(server.Program().processId());
    ASSERT_GT(pid, 0) << "the server has ended: " << server.Output().toStdString();
    ::kill(pid, SIGTERM);
    ASSERT_TRUE(server.Program().waitForFinished(20'000));
    // A process that SIGTERM simply killed would count as crashed, so this shows that the server
    // handled the signal.
    EXPECT_EQ(server.Program().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.Program().exitCode(), 0);
    const QByteArray output = server.Output();
    EXPECT_TRUE(output.contains("tavrin-server detenido")) << output.toStdString();
    EXPECT_FALSE(output.contains(FixturePassword.toUtf8()));
    // An empty text is contained in any output, so the check makes sense only when the variable is
    // set.
    if (!qEnvironmentVariable("PGPASSWORD").isEmpty()) {
        EXPECT_FALSE(output.contains(qgetenv("PGPASSWORD")));
    }
}

// The port in "todas:80" is fine but the host is a word. The program must end by itself with code
// 1 and name the expected form.
TEST(ServerProgram, RefusesToListenOnAnAddressThatIsNotOne)
{
    QProcess program;
    program.start(BuiltPath(QStringLiteral("tavrin-server")), {"--database", ScratchPath(QStringLiteral("x.db")),
                                                               "--listen", "todas:80", "--data", ScratchPath("datos")});
    ASSERT_TRUE(program.waitForFinished(20'000));
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(program.readAllStandardError().contains("dirección:puerto"));
}

} // namespace
} // namespace tavrin
