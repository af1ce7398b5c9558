/*
 * Connects to an application server running inside the test process, and checks how connections
 * succeed, fail and drop, and how a class name and its identifier are kept in step. The fixture
 * starts the server, writes the settings that lead to it and registers a class in this process, so
 * that lookups by name or identifier have something to find. Calls made through AppServer end in a
 * module that counts them, and the number returned shows which session answered. The remaining
 * tests call a setter and then read the paired property or the connected state.
 */
#include "framework/dataaccess/SDCOMConnection.h"
#include "platform/core/Component.h"
#include "platform/remoting/ApplicationServer.h"
#include "platform/remoting/InProcess.h"
#include "platform/remoting/enlace/Enlace.h"
#include "tests/support/core/Sandbox.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

const QUuid Registered = QUuid::fromString(QStringLiteral("{5B2F7E10-8C3A-4D61-9E0F-1A2B3C4D5E6F}"));
// Braces and upper case are the form in which ServerGUIDNet hands an identifier back, so results
// are compared with this text.
const QString RegisteredText = QStringLiteral("{5B2F7E10-8C3A-4D61-9E0F-1A2B3C4D5E6F}");
// Well formed, so the setter accepts it, but no class is registered under it and the lookup finds
// no name.
const QString Unregistered = QStringLiteral("{11111111-2222-3333-4444-555555555555}");

/// Counts its calls, so that a test can tell one session from the next.
class CountingModule : public RemoteModule {
public:
    // Ignores the method name and arguments and returns 1, 2, 3 and so on. A 1 therefore means the
    // first call on a new module.
    QVariant Invoke(const QString &, QVariantList &) override { return ++calls_; }
    DataProvider &Provider(const QString &name) override
    {
        throw DatabaseError(QStringLiteral("No existe el proveedor %1").arg(name));
    }

private:
    int calls_ = 0;
};

/// A server on this computer that serves "Nomina.Servidor", and the settings that lead there.
class ConnectionTest : public testing::Test {
protected:
    void SetUp() override
    {
        const QString certificate = ScratchPath(QStringLiteral("server.pem"));
        // Port 0 lets the system pick a free port, so tests running side by side do not collide.
        server_ = std::make_unique<ApplicationServer>(
            ServerOptions{QHostAddress::LocalHost, 0, certificate, ScratchPath(QStringLiteral("server.key"))});
        // The function makes a new module whenever it is called, and its count starts from 0.
        server_->RegisterClass(QStringLiteral("Nomina.Servidor"), [] { return std::make_unique<CountingModule>(); });
        // Listen has to come before the settings are written, since the port is not known until
        // then.
        const quint16 port = server_->Listen();
        WriteServerSettings(QStringLiteral("localhost"),
                            {port, certificate, QStringLiteral("Nomina.Servidor"), 10'000});
        // Links this name and identifier in the registry of classes, which the lookups of
        // ServerGUIDNet and ServerNameNet search.
        RegisterInProcessClass({QStringLiteral("Nomina.Enlace"), Registered, enlace::LibraryName});
        // The object name appears in the text of a failed connection.
        connection_.setObjectName(QStringLiteral("DCOMCnction"));
    }

    // Needs the settings written by SetUp. A failed ASSERT leaves just this helper; the calling
    // test goes on.
    void Connect()
    {
        connection_.SetComputerName(QStringLiteral("localhost"));
        connection_.SetServerName(QStringLiteral("Nomina.Servidor"));
        connection_.SetConnected(true);
        ASSERT_TRUE(connection_.Connected());
    }

    // Declared before the connection, so the connection is destroyed first, while its server still
    // exists.
    std::unique_ptr<ApplicationServer> server_;
    SDCOMConnection connection_;
};

// Returns a fixed text when no error comes, so that a connection that succeeds against expectation
// fails the comparison and shows why.
QString FailureOf(SDCOMConnection &connection)
{
    try {
        connection.SetConnected(true);
    } catch (const Error &error) {
        return error.Message();
    }
    return QStringLiteral("(no error)");
}

TEST_F(ConnectionTest, AFailedConnectionNamesTheComputerAndTheServer)
{
    // Character 13, the carriage return, is the line break used inside the message.
    const QString cr(QChar(13));
    // A computer name that is empty or just blanks is shown as LocalMachine in the message, while
    // the connection itself goes to localhost, as the cause shows.
    const struct {
        QString computer;
        QString shown;
        QString cause;
    } cases[] = {
        {QStringLiteral("SRV01"), QStringLiteral("ComputerName: SRV01"),
         QStringLiteral("No se indicó el certificado de confianza del servidor SRV01:8211")},
        {QString(), QStringLiteral("ComputerName: LocalMachine"),
         QStringLiteral("No se indicó el certificado de confianza del servidor localhost:8211")},
        {QStringLiteral("   "), QStringLiteral("ComputerName: LocalMachine"),
         QStringLiteral("No se indicó el certificado de confianza del servidor localhost:8211")},
    };
    // Replaces the settings from SetUp with empty ones. With no certificate named, the attempts
    // end with that error, and the message shows port 8211 instead of the one the server listens
    // on.
    WriteServerSettings(QStringLiteral("localhost"), {});
    for (const auto &[computer, shown, cause] : cases) {
        connection_.SetComputerName(computer);
        connection_.SetServerName(QStringLiteral("X.Y"));
        EXPECT_EQ(FailureOf(connection_), "SDCOM DCOMCnction. Non successful connection Server!" + cr + cr + shown + cr
                                              + "Server Name: X.Y" + cr + cr + "Error message:" + cr + cause)
            << computer;
        EXPECT_FALSE(connection_.Connected());
    }
}

TEST_F(ConnectionTest, AServerErrorDuringTheGreetingIsReportedTheSameWay)
{
    connection_.SetComputerName(QStringLiteral("localhost"));
    // The settings are good here, so the server is reached and it is the server that turns down
    // the class. Its text has to arrive inside the same frame as a local failure.
    connection_.SetServerName(QStringLiteral("Otra.Clase"));
    EXPECT_THAT(FailureOf(connection_).toStdString(),
                testing::EndsWith("Error message:\rLa clase Otra.Clase no está registrada en el servidor"));
}

TEST_F(ConnectionTest, ConnectsToTheServerOfTheComputer)
{
    Connect();
    // Both calls reach the same module: the count goes on from 1 to 2 whatever method is named.
    EXPECT_EQ(connection_.AppServer().Call(QStringLiteral("ProgramLogin")), QVariant(1));
    EXPECT_EQ(connection_.AppServer().Call(QStringLiteral("AsignaEmpresa")), QVariant(2));
}

TEST_F(ConnectionTest, WithAnotherProtocolTheLocalClassReachesTheServer)
{
    // What a screen's start-up does when its protocol is not the product's own.
    connection_.SetComputerName({});
    // With no computer name, connecting creates the class registered in this process.
    // Set_Appserver then tells that object which server to pass calls to.
    connection_.SetServerGUID(RegisteredText);
    connection_.SetServerName(QStringLiteral("Nomina.Enlace"));
    connection_.SetServerGUIDNet(RegisteredText);
    connection_.SetServerNameNet(QStringLiteral("Nomina.Enlace"));
    connection_.SetConnected(true);
    connection_.AppServer().Call(QStringLiteral("Set_Appserver"), {QStringLiteral("tcp"), QStringLiteral("localhost")});
    // The answer 1 shows that ProgramLogin was the first call the server's module received;
    // Set_Appserver was handled locally.
    EXPECT_EQ(connection_.AppServer().Call(QStringLiteral("ProgramLogin")), QVariant(1));
}

TEST_F(ConnectionTest, ServerGUIDNetFindsTheRegisteredName)
{
    connection_.SetServerNameNet(QStringLiteral("Anterior"));
    // An identifier without a registered class is stored, and the name set earlier stays.
    connection_.SetServerGUIDNet(Unregistered);
    EXPECT_EQ(connection_.ServerGUIDNet(), Unregistered);
    EXPECT_EQ(connection_.ServerNameNet(), "Anterior");

    // Lower case is accepted and read back in upper case; the lookup then replaces the earlier
    // name.
    connection_.SetServerGUIDNet(RegisteredText.toLower());
    EXPECT_EQ(connection_.ServerGUIDNet(), RegisteredText);
    EXPECT_EQ(connection_.ServerNameNet(), "Nomina.Enlace");

    // Clearing the identifier leaves the name as it was.
    connection_.SetServerGUIDNet({});
    EXPECT_EQ(connection_.ServerGUIDNet(), "");
    EXPECT_EQ(connection_.ServerNameNet(), "Nomina.Enlace");
}

TEST_F(ConnectionTest, AnInvalidServerGUIDNetChangesNothing)
{
    connection_.SetServerGUIDNet(RegisteredText);
    // Missing braces, missing groups and plain words are all refused. The setter must raise its
    // error before it stores anything, or the earlier pair would be lost.
    for (const char *text : {"5B2F7E10-8C3A-4D61-9E0F-1A2B3C4D5E6F", "{5B2F7E10}", "nada"}) {
        EXPECT_THROW(connection_.SetServerGUIDNet(QString::fromLatin1(text)), ConversionError) << text;
        EXPECT_EQ(connection_.ServerGUIDNet(), RegisteredText) << text;
        EXPECT_EQ(connection_.ServerNameNet(), "Nomina.Enlace") << text;
    }
}

TEST_F(ConnectionTest, AnIdentifierWhoseFirstGroupsAreZeroReadsEmpty)
{
    // Here the 1 stands in the fourth group, so the first three are zero and the identifier reads
    // as empty. In the second value the 1 stands in the third group, which is enough for it to be
    // kept.
    connection_.SetServerGUIDNet(QStringLiteral("{00000000-0000-0000-0001-000000000000}"));
    EXPECT_EQ(connection_.ServerGUIDNet(), "");
    connection_.SetServerGUIDNet(QStringLiteral("{00000000-0000-0001-0000-000000000000}"));
    EXPECT_EQ(connection_.ServerGUIDNet(), "{00000000-0000-0001-0000-000000000000}");
}

TEST_F(ConnectionTest, ServerNameNetFindsTheRegisteredIdentifier)
{
    connection_.SetServerNameNet(QStringLiteral("Nomina.Enlace"));
    EXPECT_EQ(connection_.ServerGUIDNet(), RegisteredText);
    // Unlike an unknown identifier, which leaves the name alone, an unknown name clears the
    // identifier.
    connection_.SetServerNameNet(QStringLiteral("Desconocida"));
    EXPECT_EQ(connection_.ServerNameNet(), "Desconocida");
    EXPECT_EQ(connection_.ServerGUIDNet(), "");
}

TEST_F(ConnectionTest, TheSettersDisconnectExceptWhileAFormLoads)
{
    const struct {
        const char *what;
        std::function<void(SDCOMConnection &)> set;
    } cases[] = {
        {"ServerGUIDNet", [](SDCOMConnection &c) { c.SetServerGUIDNet(Unregistered); }},
        {"ServerGUIDNet emptied", [](SDCOMConnection &c) { c.SetServerGUIDNet({}); }},
        {"ServerNameNet", [](SDCOMConnection &c) { c.SetServerNameNet(QStringLiteral("Otra")); }},
    };
    for (const auto &[what, set] : cases) {
        Connect();
        {
            // Counts as loading until the end of the block, so just the setter call inside it is
            // affected.
            const FormLoading loading;
            set(connection_);
        }
        EXPECT_TRUE(connection_.Connected()) << what;
        // Gives the setters a real change to make. "Otra" was already stored during loading, and
        // setting the same name again does nothing. This call also disconnects, hence the second
        // Connect.
        connection_.SetServerNameNet(QStringLiteral("Inicial"));
        Connect();
        set(connection_);
        EXPECT_FALSE(connection_.Connected()) << what;
    }
}

TEST_F(ConnectionTest, TheSameServerNameNetLeavesTheConnectionAlone)
{
    // Set before connecting, because a changed name would drop the connection.
    connection_.SetServerNameNet(QStringLiteral("Nomina.Enlace"));
    Connect();
    connection_.SetServerNameNet(QStringLiteral("Nomina.Enlace"));
    EXPECT_TRUE(connection_.Connected());
}

TEST_F(ConnectionTest, WhileAFormLoadsServerNameNetIsOnlyStored)
{
    {
        const FormLoading loading;
        connection_.SetServerNameNet(QStringLiteral("Nomina.Enlace"));
    }
    EXPECT_EQ(connection_.ServerNameNet(), "Nomina.Enlace");
    // The name is registered, yet no lookup ran while loading, so the identifier stays empty.
    EXPECT_EQ(connection_.ServerGUIDNet(), "");
}

} // namespace
} // namespace tavrin
