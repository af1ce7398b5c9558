/*
 * Sends the server damaged frames, plain bytes and calls made before signing on, and has a client
 * meet a certificate it does not trust. A well-behaved client signs on in SetUp, and after each
 * kind of trouble it reads the employees again, which shows that the server still serves others.
 * The five sample rows double as the check that no refused delete reached the table.
 */
#include "tests/endtoend/EndToEnd.h"

#include "hosts/server/module/ServerModule.h"
#include "platform/core/Value.h"
#include "platform/remoting/Certificates.h"
#include "platform/remoting/Wire.h"
#include "tests/support/core/Printers.h"
#include "tests/support/core/Sandbox.h"

#include <QCborMap>
#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QtEndian>

#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::HasSubstr;

class Hostile : public EndToEnd {
protected:
    void SetUp() override
    {
        EndToEnd::SetUp();
        AddEmployees(Database().Sql());
        Server().Start();
        good_ = Server().SignedOn();
    }

    /// What a screen signed on before the trouble began still reads.
    int RowsTheGoodClientReads()
    {
        // A new dataset is opened at each call, so the rows come from the server every time and
        // not from an earlier read.
        const auto employees =
            ScreenDataSet(*good_, QStringLiteral("SELECT * FROM BI_EMPLE"), QStringLiteral("BI_EMPLE"));
        employees->Open();
        return employees->RecordCount();
    }

    /// A TLS connection that says nothing yet, trusting the server's certificate.
    std::unique_ptr<QSslSocket> Raw()
    {
        auto socket = std::make_unique<QSslSocket>();
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        // The server's own certificate is the only authority accepted, so the handshake succeeds
        // with this server and no other.
        configuration.setCaCertificates({ReadCertificate(Server().Certificate())});
        configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
        socket->setSslConfiguration(configuration);
        socket->connectToHostEncrypted(QStringLiteral("localhost"), Server().Port());
        EXPECT_TRUE(socket->waitForEncrypted(20'000)) << socket->errorString().toStdString();
        return socket;
    }

    std::unique_ptr<TSocketConnection> good_;
};
TAVRIN_END_TO_END_ON_BOTH(Hostile);

// The prefix that announces a frame's size: four bytes, highest first. Length(1000) gives 00 00 03
// e8.
QByteArray Length(quint32 length)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(length, bytes.data());
    return bytes;
}

QByteArray RandomBytes(int count)
{
    QByteArray bytes(count, '\0');
    // The seed is fixed, so each run sends the same bytes and a failure can be repeated. A shorter
    // request gives the beginning of a longer one.
    QRandomGenerator generator(20240315);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

/// Waits, for a bounded time, until the server has dropped the connection.
bool DroppedByServer(QAbstractSocket &socket)
{
    // One deadline covers the whole loop, however often the wait returns early. At least 1 ms is
    // passed on, in case the time runs out between the check and the call.
    const QDeadlineTimer deadline(20'000);
    while (socket.state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired())
        socket.waitForDisconnected(int(qMax<qint64>(1, deadline.remainingTime())));
    return socket.state() == QAbstractSocket::UnconnectedState;
}

TEST_P(Hostile, DamagedFramesAreDroppedWhileOtherClientsAreServed)
{
    // The cases go from bytes that make no sense as a frame to well-formed messages that come at
    // the wrong moment. The first announces 2147483647 bytes and sends 64, so the server has to
    // refuse it by the length alone. The byte 01 is valid CBOR, but it is the integer 1 and not a
    // map.
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"a frame larger than any the server reads", Length(0x7fffffffu) + RandomBytes(64)},
        {"random bytes", RandomBytes(4096)},
        {"a frame of random bytes", Length(64) + RandomBytes(64)},
        {"a frame that holds no map", Length(1) + QByteArray(1, '\x01')},
        {"a hello for a class that the server does not have",
         wire::Frame(QCborMap{{QStringLiteral("k"), QStringLiteral("hello")},
                              {QStringLiteral("class"), QStringLiteral("Otro.Servidor")},
                              {QStringLiteral("version"), 1}})},
        {"a call before the hello", wire::Frame(QCborMap{{QStringLiteral("k"), QStringLiteral("invoke")},
                                                         {QStringLiteral("method"), QStringLiteral("EjecutarSQL")}})},
    };
    for (const auto &[what, bytes] : cases) {
        const auto socket = Raw();
        socket->write(bytes);
        socket->flush();
        // The drop is awaited first, so the good client's read shows the state after the server
        // has dealt with the damage.
        EXPECT_TRUE(DroppedByServer(*socket)) << what;
        EXPECT_EQ(RowsTheGoodClientReads(), 5) << what;
    }

    // A frame cut short keeps its connection waiting for the rest, and nobody else waits with it.
    const auto cut = Raw();
    // Announces 1000 bytes and sends 10. The socket stays open during the next read, so a server
    // that blocked on the missing 990 would keep the good client waiting too.
    cut->write(Length(1000) + RandomBytes(10));
    cut->flush();
    EXPECT_EQ(RowsTheGoodClientReads(), 5);
    cut->abort();

    // Bytes that are not TLS at all.
    QTcpSocket plain;
    plain.connectToHost(QStringLiteral("127.0.0.1"), Server().Port());
    ASSERT_TRUE(plain.waitForConnected(20'000));
    plain.write(Length(16) + RandomBytes(16));
    plain.flush();
    EXPECT_TRUE(DroppedByServer(plain));

    EXPECT_EQ(RowsTheGoodClientReads(), 5);
    EXPECT_TRUE(Server().Running());
    EXPECT_EQ(Database().Count(QStringLiteral("SELECT COUNT(*) FROM BI_EMPLE")), 5);
}

TEST_P(Hostile, AServerWithAnotherCertificateIsRefused)
{
    // Only the files of this second identity matter, so the returned value is dropped. The client
    // is told to trust that certificate while the server still presents its own, and the refusal
    // therefore comes from the client.
    const QString otherFolder = ScratchPath(QStringLiteral("otro"));
    (void)LoadOrMakeIdentity(otherFolder + QStringLiteral("/servidor.crt"),
                             otherFolder + QStringLiteral("/servidor.key"));
    const auto connection = Server().Client(QString::fromUtf16(MasterServerClass));
    connection->SetTrustedCertificate(otherFolder + QStringLiteral("/servidor.crt"));
    EXPECT_THAT(ErrorOf<ConnectionError>([&] { return SignOn(*connection, QStringLiteral("CLERK"), 1); }).toStdString(),
                HasSubstr("certificado que no es el de confianza"));
    EXPECT_FALSE(connection->Connected());
    EXPECT_EQ(RowsTheGoodClientReads(), 5);
}

TEST_P(Hostile, NothingButTheSignOnIsServedBeforeIt)
{
    const auto stranger = Server().Client(QString::fromUtf16(MasterServerClass));
    QVariantList statement{QVariantList{QStringLiteral("DELETE FROM BI_EMPLE")}, QVariant(), QString()};
    EXPECT_THAT(ErrorOf<DatabaseError>([&] {
                    return stranger->AppServer().Invoke(QStringLiteral("EjecutarSQL"), statement);
                }).toStdString(),
                HasSubstr("No se ha iniciado sesión"));

    // The dataset takes another way in, through a provider instead of a named method, and that way
    // must ask for a sign-on as well.
    const auto employees =
        ScreenDataSet(*stranger, QStringLiteral("SELECT * FROM BI_EMPLE"), QStringLiteral("BI_EMPLE"));
    EXPECT_THROW(employees->Open(), DatabaseError);
    EXPECT_FALSE(employees->Active());

    // The dataset could not open and so has no changes to send; the delta is built by hand and
    // given straight to the provider. Its values 1 and 1.0 follow the order of the fields and name
    // employee 1 of company 1, a row that exists, so a served delete would show in the count
    // below.
    Delta delta;
    delta.commandText = QStringLiteral("SELECT * FROM BI_EMPLE");
    delta.fields = {{QStringLiteral("COD_EMPR"), FieldType::SmallInt}, {QStringLiteral("COD_EMPL"), FieldType::Float}};
    delta.changes = {RowChange{UpdateKind::Delete, {1, 1.0}, {}}};
    EXPECT_THROW((void)stranger->Provider(QStringLiteral("DtsPTemporal")).ApplyUpdates(delta, -1), DatabaseError);

    // A wrong password gets no further.
    QVariantList login{QVariantList{QStringLiteral("TAVRIN"), QStringLiteral("CLERK"), QStringLiteral("otra clave"),
                                    QStringLiteral("C"), 1, ServerProgram},
                       QVariantList(), QString()};
    // A wrong password is reported as a result other than zero and not as an exception, so the
    // next line checks that the session is still closed.
    EXPECT_NE(ToInteger(stranger->AppServer().Invoke(QStringLiteral("ProgramLogin"), login)), 0);
    EXPECT_THROW(employees->Open(), DatabaseError);

    EXPECT_EQ(Database().Count(QStringLiteral("SELECT COUNT(*) FROM BI_EMPLE")), 5);
    EXPECT_EQ(RowsTheGoodClientReads(), 5);
}

} // namespace
} // namespace tavrin
