/*
 * Checks what a client gets from a remoting server over real connections: answers, typed errors,
 * streamed rows, refusals and timeouts. The `ServerTest` cases use a server inside the test
 * process, which they can stop through `server_` and whose held call they free through
 * `TestModule::Released()`. Damaged input is written by hand on a raw socket. The `ServerProcess`
 * cases start the server as a child, read its port from its output, then freeze or kill it. Count
 * often tells sessions apart, as it starts at 1 in a new one.
 */
#include "platform/remoting/Certificates.h"
#include "platform/remoting/Wire.h"
#include "tests/platform/remoting/Fixture.h"
#include "tests/platform/remoting/TestModule.h"
#include "tests/support/core/Sandbox.h"
#include "tests/support/core/Together.h"

#include <QCborArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace tavrin {
namespace {

MATCHER_P(HasSubstr, text, "contains " + testing::PrintToString(QString(text)))
{
    return arg.contains(QString(text));
}

// The four length bytes are big-endian and do not count themselves: 5 payload bytes give 00 00 00
// 05 and a frame of 9. The payload is not checked, so a damaged one can travel under a correct
// length.
QByteArray FrameOf(const QByteArray &payload)
{
    QByteArray frame(4, Qt::Uninitialized);
    qToBigEndian(quint32(payload.size()), frame.data());
    return frame + payload;
}

// Two parameters and no command text, which is why `Execute` answers 2 for it. The provider cuts
// the rows by `batch`: 2,300 rows at the default of 1,000 make batches of 1,000, 1,000 and 300.
DataCommand RowsCommand(int rows, int batch = 1000)
{
    DataCommand command;
    command.params.Add(QStringLiteral("P_ROWS"), rows);
    command.params.Add(QStringLiteral("P_BATCH"), batch);
    return command;
}

TEST_F(ServerTest, MethodsAnswerAndLeaveTheirArgumentsChanged)
{
    const auto client = Client();
    QVariantList arguments = {QStringLiteral("uno"), ToValue(DateTime(2024, 3, 15))};
    EXPECT_EQ(client->AppServer().Invoke(QStringLiteral("Swap"), arguments), QVariant(2));
    ASSERT_EQ(arguments.size(), 2);
    EXPECT_EQ(ToDateTime(arguments[0]), DateTime(2024, 3, 15));
    EXPECT_EQ(arguments[1], QVariant(QStringLiteral("uno")));
    EXPECT_TRUE(IsNull(client->AppServer().Call(QStringLiteral("Echo"), {NullValue()})));
    EXPECT_TRUE(client->Connected());
}

TEST_F(ServerTest, ErrorsOfAModuleComeBackTypedAndTheConnectionGoesOn)
{
    const auto client = Client();
    EXPECT_EQ(client->AppServer().Call(QStringLiteral("Count")), QVariant(1));
    try {
        client->AppServer().Call(QStringLiteral("Fail"), {QStringLiteral("Llave duplicada en GN_NOTAS")});
        ADD_FAILURE() << "no error";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.Message(), "Llave duplicada en GN_NOTAS");
        EXPECT_EQ(error.Why(), DatabaseError::Cause::DuplicateKey);
    }
    EXPECT_EQ(ErrorOf<ConversionError>([&] { return client->AppServer().Call("Convert", {QStringLiteral("Fecha")}); }),
              "Fecha");
    EXPECT_EQ(ErrorOf<DatabaseError>([&] { return client->Provider(QStringLiteral("Nadie")).Execute({}); }),
              "No existe el proveedor Nadie");
    // The same session, so the same module, answers on.
    EXPECT_EQ(client->AppServer().Call(QStringLiteral("Count")), QVariant(2));
}

TEST_F(ServerTest, ProvidersStreamRowsAndApplyChanges)
{
    const auto client = Client();
    DataProvider &provider = client->Provider(QStringLiteral("Rows"));
    RowSet rows;
    int batches = 0;
    provider.GetRecords(RowsCommand(25'000, 25'000), [&](RowSet batch) {
        ++batches;
        rows.Append(std::move(batch));
    });
    EXPECT_EQ(rows.RowCount(), 25'000);
    EXPECT_EQ(rows.Fields(), SampleRows(0).Fields());
    // A sample row depends only on its number, so rows 24,997 to 24,999 can be made afresh and
    // compared; a lost or repeated row before them would shift the end.
    const RowSet expected = SampleRows(3, 24'997);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(rows.Row(24'997 + row), expected.Row(row));

    // With no rows the sink is still called once, so that a reader learns the eight columns of an
    // empty result.
    int empty = 0;
    provider.GetRecords(RowsCommand(0), [&](RowSet batch) {
        ++empty;
        EXPECT_EQ(batch.RowCount(), 0);
        EXPECT_EQ(batch.ColumnCount(), 8);
    });
    EXPECT_EQ(empty, 1);

    EXPECT_EQ(provider.Execute(RowsCommand(1)), 2);
    EXPECT_EQ(ErrorOf<DatabaseError>([&] {
                  return provider.Execute({QStringLiteral("fail"), {}});
              }),
              "Instrucción rechazada");

    // One change that goes through and one that is refused, sent under two limits. With 0 errors
    // allowed, a single refusal is over the limit and the first change comes back as skipped; with
    // -1 there is no limit and it comes back as applied. The refused change returns its old
    // values.
    Delta delta{QStringLiteral("SELECT"), SampleRows(0).Fields(), {}};
    delta.changes.push_back({UpdateKind::Insert, {}, {QStringLiteral("ok"), 1}});
    delta.changes.push_back({UpdateKind::Modify, {1}, {QStringLiteral("refuse")}});
    const auto limited = provider.ApplyUpdates(delta, 0);
    ASSERT_EQ(limited.size(), 2U);
    EXPECT_EQ(limited[0].outcome, ChangeResult::Outcome::Skipped);
    EXPECT_EQ(limited[1].outcome, ChangeResult::Outcome::Refused);
    EXPECT_EQ(limited[1].cause, DatabaseError::Cause::Conflict);
    EXPECT_EQ(limited[1].values, QVariantList{1});
    const auto unlimited = provider.ApplyUpdates(delta, -1);
    EXPECT_EQ(unlimited[0].outcome, ChangeResult::Outcome::Applied);

    const QVariant request = QVariantList{QStringLiteral("NOLVO_PARAMETERS"), 1, true, QString(""), NullValue()};
    EXPECT_EQ(provider.DataRequest(request), request);
}

// The sink throws on the second of 50 batches. Its own exception must reach the caller of
// `GetRecords`, it must not be called again, and leftover batches must not be taken for the answer
// to the Echo that follows.
TEST_F(ServerTest, ARefusingSinkStopsTheReadButNotTheConnection)
{
    const auto client = Client();
    DataProvider &provider = client->Provider(QStringLiteral("Rows"));
    int seen = 0;
    EXPECT_THROW(provider.GetRecords(RowsCommand(5'000, 100),
                                     [&](const RowSet &) {
                                         if (++seen == 2)
                                             throw ConversionError(QStringLiteral("Valor inválido"));
                                     }),
                 ConversionError);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(client->AppServer().Call(QStringLiteral("Echo"), {7}), QVariant(7));
}

// The good client calls Count before the cases and after each of the six, so its answers must run
// from 1 to 7. A restart at 1 would mean that a bad neighbour had cost it its session.
TEST_F(ServerTest, ADamagedFrameDropsThatClientOnly)
{
    const QByteArray hello = wire::Frame({{QLatin1String("k"), QStringLiteral("hello")},
                                          {QLatin1String("class"), QStringLiteral("Test")},
                                          {QLatin1String("version"), wire::ProtocolVersion}});
    // `mid(4)` takes off the length, leaving a bare payload that can be halved, or sent without a
    // greeting, and framed anew by `FrameOf`.
    const QByteArray valid = wire::Frame({{QLatin1String("k"), QStringLiteral("invoke")},
                                          {QLatin1String("method"), QStringLiteral("Echo")},
                                          {QLatin1String("args"), QCborArray{1}}})
                                 .mid(4);
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"a length over the limit", hello + QByteArray("\x7f\xff\xff\xff", 4) + QByteArray(1000, 'x')},
        {"random bytes", hello + FrameOf("\x9f\x13\xc7\xff\x00\x41")},
        {"CBOR cut inside its frame", hello + FrameOf(valid.first(valid.size() / 2))},
        {"a request before the greeting", FrameOf(valid)},
        {"a request of no known kind", hello + wire::Frame({{QLatin1String("k"), QStringLiteral("format")}})},
        {"arguments of the wrong kind", hello
                                            + wire::Frame({{QLatin1String("k"), QStringLiteral("invoke")},
                                                           {QLatin1String("method"), QStringLiteral("Echo")},
                                                           {QLatin1String("args"), 5}})},
    };
    const auto good = Client();
    int calls = 0;
    EXPECT_EQ(good->AppServer().Call(QStringLiteral("Count")), QVariant(++calls));
    for (const auto &[what, bytes] : cases) {
        const auto bad = RawClient();
        bad->write(bytes);
        EXPECT_TRUE(ClosedByPeer(*bad)) << what;
        EXPECT_EQ(good->AppServer().Call(QStringLiteral("Count")), QVariant(++calls)) << what;
    }
}

TEST_F(ServerTest, AClientThatHangsUpInsideAFrameIsForgotten)
{
    const auto good = Client();
    {
        const auto bad = RawClient();
        // Announces 256 bytes and sends 7 of them. Leaving the block destroys the socket, so the
        // server is left with an unfinished frame.
        bad->write(QByteArray("\x00\x00\x01\x00partial", 11));
        bad->waitForBytesWritten(5'000);
    }
    EXPECT_EQ(good->AppServer().Call(QStringLiteral("Echo"), {1}), QVariant(1));
}

// The plain socket sends a frame where the server expects a TLS handshake. Echo is called both
// before and after the close is awaited, so the refusal may not hold up other clients.
TEST_F(ServerTest, APlainConnectionIsRefusedWhileOthersAreServed)
{
    const auto good = Client();
    QTcpSocket plain;
    plain.connectToHost(QStringLiteral("localhost"), port_);
    ASSERT_TRUE(plain.waitForConnected(5'000));
    plain.write(wire::Frame({{QLatin1String("k"), QStringLiteral("hello")}}));
    EXPECT_EQ(good->AppServer().Call(QStringLiteral("Echo"), {1}), QVariant(1));
    EXPECT_TRUE(ClosedByPeer(plain));
    EXPECT_EQ(good->AppServer().Call(QStringLiteral("Echo"), {2}), QVariant(2));
}

TEST_F(ServerTest, AServerWithAnotherCertificateIsRefused)
{
    const QString other = ScratchPath(QStringLiteral("other.pem"));
    (void)LoadOrMakeIdentity(other, ScratchPath(QStringLiteral("other.key")));
    const auto client = Client();
    client->SetTrustedCertificate(other);
    const QString message = ErrorOf<ConnectionError>([&] { return client->AppServer().Call("Echo"); });
    EXPECT_THAT(message, HasSubstr("certificado que no es el de confianza"));
    EXPECT_THAT(message, HasSubstr(QStringLiteral("localhost:%1").arg(port_)));
    EXPECT_FALSE(client->Connected());

    // An empty path counts as no certificate named and gets a message of its own; it does not mean
    // that any server will do.
    client->SetTrustedCertificate({});
    EXPECT_THAT(ErrorOf<ConnectionError>([&] { return client->AppServer().Call("Echo"); }),
                HasSubstr("No se indicó el certificado de confianza"));
    // The server goes on serving those that trust it.
    EXPECT_EQ(Client()->AppServer().Call(QStringLiteral("Echo"), {3}), QVariant(3));
}

TEST_F(ServerTest, TheTrustedCertificateHoldsUnderAnyNameOfTheComputer)
{
    const auto client = Client();
    client->SetHost(QStringLiteral("127.0.0.1"));
    EXPECT_EQ(client->AppServer().Call(QStringLiteral("Echo"), {1}), QVariant(1));
}

TEST_F(ServerTest, AClassThatTheServerDoesNotServeIsRefused)
{
    const auto client = Client(QStringLiteral("Nomina.Servidor"));
    EXPECT_EQ(ErrorOf<ResourceError>([&] { return client->AppServer().Call("Echo"); }),
              "La clase Nomina.Servidor no está registrada en el servidor");
    EXPECT_FALSE(client->Connected());
    // Class names are compared without regard to case.
    EXPECT_EQ(Client(QStringLiteral("TEST"))->AppServer().Call(QStringLiteral("Echo"), {1}), QVariant(1));
}

TEST_F(ServerTest, NoServerListeningGivesAConnectionError)
{
    const auto client = Client();
    server_->Stop();
    EXPECT_THAT(ErrorOf<ConnectionError>([&] { return client->AppServer().Call("Echo"); }),
                HasSubstr("No se pudo conectar con el servidor"));
}

// Hold blocks the server's thread on a semaphore, so only the client's limit of 1,000 ms ends the
// wait. The bounds of 900 and 3,000 ms leave room for timer error and a busy machine.
TEST_F(ServerTest, AServerThatStopsAnsweringGivesAnErrorWithinTheTimeout)
{
    const auto client = Client();
    client->SetTimeout(1'000);
    EXPECT_EQ(client->AppServer().Call(QStringLiteral("Echo"), {1}), QVariant(1));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(ErrorOf<ConnectionError>([&] { return client->AppServer().Call("Hold"); }),
              QStringLiteral("El servidor localhost:%1 no respondió en 1 segundos").arg(port_));
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_LT(clock.elapsed(), 3'000);
    EXPECT_FALSE(client->Connected());
    // Lets the abandoned Hold return: the semaphore starts without permits, so the server's thread
    // would otherwise stay blocked in `acquire`.
    TestModule::Released().release();
    // The next call opens a new session.
    EXPECT_EQ(client->AppServer().Call(QStringLiteral("Count")), QVariant(1));
}

// The client must run the event loop while it waits. A 20 ms timer could tick about 20 times
// during a Sleep of 400 ms; asking for 5 allows for a slow machine.
TEST_F(ServerTest, WhileWaitingTheApplicationsTimersRun)
{
    const auto client = Client();
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    EXPECT_EQ(client->AppServer().Call(QStringLiteral("Sleep"), {400}), QVariant(true));
    EXPECT_GE(ticks, 5);
}

// The timer fires 50 ms into a Sleep of 300 ms, so the nested call starts inside the wait of the
// outer one. The outer call must still get its own answer.
TEST_F(ServerTest, ACallMadeWhileAnotherWaitsIsRefused)
{
    const auto client = Client();
    QString nested;
    QTimer::singleShot(
        50, [&] { nested = ErrorOf<ConnectionError>([&] { return client->AppServer().Call("Echo", {1}); }); });
    EXPECT_EQ(client->AppServer().Call(QStringLiteral("Sleep"), {300}), QVariant(true));
    EXPECT_THAT(nested, HasSubstr("Hay otra petición en curso"));
    EXPECT_EQ(client->AppServer().Call(QStringLiteral("Echo"), {2}), QVariant(2));
}

// Count must answer 1 to 20 in order on each connection, which a module shared between sessions
// would break. Each client also asks for a different number of rows, 2,000 to 2,015, so rows sent
// to the wrong client would change a total.
TEST_F(ServerTest, ManyClientsAtOnceEachHaveTheirOwnModule)
{
    constexpr int clients = 16;
    std::atomic<int> failures = 0;
    const auto work = [&](int index) {
        try {
            const auto client = Client();
            for (int call = 1; call <= 20; ++call) {
                if (client->AppServer().Call(QStringLiteral("Count")) != QVariant(call))
                    ++failures;
            }
            int rows = 0;
            client->Provider(QStringLiteral("Rows")).GetRecords(RowsCommand(2'000 + index, 300), [&](RowSet batch) {
                rows += batch.RowCount();
            });
            if (rows != 2'000 + index)
                ++failures;
        } catch (const std::exception &error) {
            ADD_FAILURE() << error.what();
            ++failures;
        }
    };
    EXPECT_TRUE(RunTogether(clients, work, 60'000));
    EXPECT_EQ(failures, 0);
}

// Both clients call Echo first so that two sessions are really open. Stop must end them without
// waiting for the clients to hang up.
TEST_F(ServerTest, StopEndsEveryConnection)
{
    const auto first = Client();
    const auto second = Client();
    EXPECT_EQ(first->AppServer().Call(QStringLiteral("Echo"), {1}), QVariant(1));
    EXPECT_EQ(second->AppServer().Call(QStringLiteral("Echo"), {1}), QVariant(1));
    QElapsedTimer clock;
    clock.start();
    server_->Stop();
    EXPECT_LT(clock.elapsed(), 2'000);
    EXPECT_THROW(first->AppServer().Call(QStringLiteral("Echo"), {1}), ConnectionError);
}

TEST_F(ServerTest, AClientThatStopsReadingDoesNotHoldUpStop)
{
    const auto reader = RawClient();
    // The small read buffer and a thread that only sleeps keep the client from taking in the
    // answer. 300,000 rows are meant to be far more than the socket buffers hold, so that Stop
    // comes while the server still has rows to send.
    reader->setReadBufferSize(1024);
    reader->write(wire::Frame({{QLatin1String("k"), QStringLiteral("hello")},
                               {QLatin1String("class"), QStringLiteral("Test")},
                               {QLatin1String("version"), wire::ProtocolVersion}}));
    reader->write(wire::Frame({{QLatin1String("k"), QStringLiteral("records")},
                               {QLatin1String("provider"), QStringLiteral("Rows")},
                               {QLatin1String("command"), wire::EncodeCommand(RowsCommand(300'000, 5'000))}}));
    reader->waitForBytesWritten(5'000);
    QThread::msleep(500);
    QElapsedTimer clock;
    clock.start();
    server_->Stop();
    EXPECT_LT(clock.elapsed(), 2'000);
}

// The second call must load the certificate that the first one made, or clients trusting that file
// would be refused after a restart. The mode must be exactly 0600, so any permission for others
// fails.
TEST(ServerIdentity, IsMadeOnceWithAnOwnerOnlyKey)
{
    const QString certificate = ScratchPath(QStringLiteral("tls/server.pem"));
    const QString key = ScratchPath(QStringLiteral("tls/server.key"));
    const ServerIdentity made = LoadOrMakeIdentity(certificate, key);
    EXPECT_FALSE(made.certificate.isNull());
    EXPECT_FALSE(made.key.isNull());
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(key).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600U);
    EXPECT_EQ(LoadOrMakeIdentity(certificate, key).certificate, made.certificate);

    // A certificate without its key is an error. A newly made key would not belong to the
    // certificate that clients already hold, so none may be written.
    QFile::remove(key);
    EXPECT_THAT(ErrorOf<ResourceError>([&] { return LoadOrMakeIdentity(certificate, key); }), HasSubstr("Falta"));
    EXPECT_FALSE(QFile::exists(key));
}

/// The server in a process of its own, which the test can freeze and kill.
class ServerProcess : public testing::Test {
protected:
    // The child prints its port only after `Listen` has returned, so once the line is here clients
    // can connect. `toUShort` gives 0 for text that is not a port, which the last check catches.
    void SetUp() override
    {
        certificate_ = ScratchPath(QStringLiteral("child.pem"));
        EndWithTheTest(process_);
        process_.start(BuiltPath(QStringLiteral("remoting-test-server")),
                       {certificate_, ScratchPath(QStringLiteral("child.key"))});
        ASSERT_TRUE(process_.waitForReadyRead(20'000)) << process_.readAllStandardError().toStdString();
        port_ = process_.readLine().trimmed().toUShort();
        ASSERT_NE(port_, 0);
    }

    void TearDown() override
    {
        // A server that has ended has no id any more, and id 0 would wake every process of the test's group,
        // other tests' frozen servers among them.
        if (const auto pid = pid_t(process_.processId()); pid > 0)
            ::kill(pid, SIGCONT);
        process_.kill();
        process_.waitForFinished();
    }

    /// Returns once every thread of the server has stopped: the signal only starts the stop, and a thread that
    /// has not yet reached it goes on answering.
    void Freeze() const
    {
        const auto pid = pid_t(process_.processId());
        ASSERT_GT(pid, 0) << "the server has ended";
        ASSERT_EQ(::kill(pid, SIGSTOP), 0);
        // `WNOWAIT` leaves the child's state to be read again, so this wait does not use up what
        // `QProcess` may look for. A wait broken by a signal is tried anew; another error fails
        // the test.
        siginfo_t stopped{};
        while (::waitid(P_PID, id_t(pid), &stopped, WSTOPPED | WNOWAIT) == -1)
            ASSERT_EQ(errno, EINTR) << std::strerror(errno);
    }

    [[nodiscard]] std::unique_ptr<TSocketConnection> Client() const
    {
        auto client = std::make_unique<TSocketConnection>();
        client->SetPort(port_);
        client->SetClassName(QStringLiteral("Test"));
        client->SetTrustedCertificate(certificate_);
        client->SetTimeout(1'500);
        return client;
    }

    QProcess process_;
    QString certificate_;
    quint16 port_ = 0;
};

// The system keeps a frozen process's connection open, so the client sees no loss and must give up
// by its own timeout. The first Echo opens the session before the freeze.
TEST_F(ServerProcess, AFrozenServerGivesAnErrorWithinTheTimeout)
{
    const auto client = Client();
    EXPECT_EQ(client->AppServer().Call(QStringLiteral("Echo"), {1}), QVariant(1));
    Freeze();
    QElapsedTimer clock;
    clock.start();
    EXPECT_THAT(ErrorOf<ConnectionError>([&] { return client->AppServer().Call("Echo", {2}); }),
                HasSubstr("no respondió en 1,5 segundos"));
    EXPECT_LT(clock.elapsed(), 4'000);
}

// The timeout of 30 s and the Sleep of 20 s both lie far beyond the 5 s allowed, so an error in
// time can only come from noticing the loss. The timer can fire because the client runs the event
// loop while waiting.
TEST_F(ServerProcess, KillingTheServerDuringACallGivesAnError)
{
    const auto client = Client();
    client->SetTimeout(30'000);
    EXPECT_EQ(client->AppServer().Call(QStringLiteral("Echo"), {1}), QVariant(1));
    QTimer::singleShot(200, [&] { process_.kill(); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(ErrorOf<ConnectionError>([&] { return client->AppServer().Call("Sleep", {20'000}); }),
              QStringLiteral("Se perdió la conexión con el servidor localhost:%1").arg(port_));
    EXPECT_LT(clock.elapsed(), 5'000);
}

// The provider ends the process inside `ApplyUpdates`, so the request arrives but no result can.
// The client must raise, since a returned list could be taken for the outcome of the changes.
TEST_F(ServerProcess, LosingTheServerDuringAnApplyRaises)
{
    const auto client = Client();
    Delta delta{QStringLiteral("SELECT"), SampleRows(0).Fields(), {{UpdateKind::Insert, {}, {1}}}};
    EXPECT_THROW((void)client->Provider(QStringLiteral("Crash")).ApplyUpdates(delta, 0), ConnectionError);
    EXPECT_FALSE(client->Connected());
}

} // namespace
} // namespace tavrin
