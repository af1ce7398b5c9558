/*
 * Checks how classes are registered by name and identifier, created from a library in this
 * process, and used to reach the application server. The registry tests need no server; the
 * EnlaceTest ones run on the fixture's server and register the bridge class on top of it. There a
 * call goes from the connection object through the in-process class and over TLS to the test
 * module. The last test follows how the settings of a server computer are put together from
 * several registry keys.
 */
#include "platform/remoting/InProcess.h"
#include "platform/core/Registry.h"
#include "platform/remoting/ServerConnection.h"
#include "platform/remoting/enlace/Enlace.h"
#include "tests/platform/remoting/Fixture.h"
#include "tests/support/core/Sandbox.h"

namespace tavrin {
namespace {

const QUuid OtherClass = QUuid::fromString(QStringLiteral("{0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9}"));

TEST(ClassRegistry, FindsAClassByEitherName)
{
    RegisterInProcessClass({QStringLiteral("Nomina.Enlace"), OtherClass, QStringLiteral("TavrinEnlace.dll")});
    // Registered with capitals and looked up without them: the name is matched regardless of case.
    EXPECT_EQ(ClassIdOf(QStringLiteral("nomina.enlace")), OtherClass);
    EXPECT_EQ(ProgramIdOf(OtherClass), "Nomina.Enlace");
    EXPECT_EQ(LibraryOf(OtherClass), "TavrinEnlace.dll");
    // Opening the key directly shows that the registration is kept at this place in the registry,
    // not merely that the functions above agree with each other.
    Registry registry;
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\Software\\Classes\\CLSID\\{0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9}"
                                                "\\InprocServer32"),
                                 false));

    EXPECT_TRUE(UnregisterInProcessClass(OtherClass));
    EXPECT_TRUE(ClassIdOf(QStringLiteral("Nomina.Enlace")).isNull());
    EXPECT_EQ(ProgramIdOf(OtherClass), "");
    // The second removal finds nothing left and says so.
    EXPECT_FALSE(UnregisterInProcessClass(OtherClass));
}

TEST(ClassRegistry, ReadsOnlyTheRegistrysFormOfAnIdentifier)
{
    EXPECT_EQ(ClassIdText(OtherClass), "{0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9}");
    EXPECT_EQ(ReadClassId(QStringLiteral("{0a1b2c3d-4e5f-4061-8273-94a5b6c7d8e9}")), OtherClass);
    // Rejected in turn: no braces, a last group one digit short, an empty text, braces with
    // nothing inside, and a letter that is not hexadecimal. Lower-case digits are accepted, as the
    // line above shows.
    for (const char *text : {"0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9", "{0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E}", "", "{}",
                             "{0A1B2C3D-4E5F-4061-8273-94A5B6C7D8EX}"})
        EXPECT_FALSE(ReadClassId(QString::fromLatin1(text))) << text;
}

TEST(InProcessClass, ReportsEachWayOfNotBeingThere)
{
    RegisterInProcessClass({QStringLiteral("Sin.Libreria"), OtherClass, QStringLiteral("Ninguna.dll")});
    // A second identifier keeps this registration apart from the one above, so each name leads to
    // its own library.
    const QUuid noFactory = QUuid::createUuid();
    RegisterInProcessClass({QStringLiteral("Sin.Fabrica"), noFactory, QStringLiteral("TavrinCore.dll")});
    // The cases fail one step further each time: no registration, a library that cannot be found,
    // and a library that loads but makes no classes. The last name contains the registry's key
    // separator and must be reported as unregistered, not followed as a path.
    const struct {
        QString programId;
        QString message;
    } cases[] = {
        {QStringLiteral("No.Registrada"),
         QStringLiteral("La clase No.Registrada no está registrada en este computador")},
        {QStringLiteral("Sin.Libreria"),
         QStringLiteral("No se pudo cargar la librería Ninguna.dll de la clase Sin.Libreria: "
                        "No se encontró la librería Ninguna.dll")},
        {QStringLiteral("Sin.Fabrica"),
         QStringLiteral("La librería TavrinCore.dll de la clase Sin.Fabrica no crea clases")},
        {QStringLiteral("Sin\\Fabrica"), QStringLiteral("La clase Sin\\Fabrica no está registrada en este computador")},
    };
    for (const auto &[programId, message] : cases)
        EXPECT_EQ(ErrorOf<ResourceError>([&] { return CreateInProcessModule(programId); }), message) << programId;
}

class EnlaceTest : public ServerTest {
protected:
    void SetUp() override
    {
        // The base goes first, because the settings written below need the port and the
        // certificate path it sets.
        ServerTest::SetUp();
        RegisterInProcessClass({enlace::ProgramId, enlace::ClassId, enlace::LibraryName});
        // The bridge is later told only the computer's name, so the port, the certificate and the
        // class to ask for come from these settings.
        WriteServerSettings(QStringLiteral("localhost"), {port_, certificate_, QStringLiteral("Test"), 10'000});
    }
};

TEST_F(EnlaceTest, ForwardsEveryCallToTheServerItIsGiven)
{
    TLocalConnection local;
    local.SetProgramId(enlace::ProgramId);
    // Until Set_Appserver names a computer, a call fails with a message that tells which step is
    // missing.
    EXPECT_THAT(ErrorOf<ResourceError>([&] { return local.AppServer().Call("Count"); }).toStdString(),
                testing::HasSubstr("falta Set_Appserver"));
    local.AppServer().Call(QStringLiteral("Set_Appserver"), {QStringLiteral("tcp"), QStringLiteral("localhost")});
    EXPECT_EQ(local.AppServer().Call(QStringLiteral("Count")), QVariant(1));
    // Invoke takes the list by reference. Swap answers 2, and the list {1, 2} comes back as {2,
    // 1}, so changed arguments survive the whole way back.
    QVariantList arguments = {1, 2};
    EXPECT_EQ(local.AppServer().Invoke(QStringLiteral("Swap"), arguments), QVariant(2));
    EXPECT_EQ(arguments, (QVariantList{2, 1}));
    // The rows may come in several batches, so they are added up instead of being counted in one.
    int rows = 0;
    DataCommand command;
    command.params.Add(QStringLiteral("P_ROWS"), 1'500);
    local.Provider(QStringLiteral("Rows")).GetRecords(command, [&](RowSet batch) { rows += batch.RowCount(); });
    EXPECT_EQ(rows, 1'500);
    // An error raised by the server's module keeps its type across both hops.
    EXPECT_THROW(local.AppServer().Call(QStringLiteral("Fail"), {QStringLiteral("x")}), DatabaseError);
}

TEST_F(EnlaceTest, ABlankComputerMakesARegisteredClassHere)
{
    // No computer is named here, so the registration alone decides. The bridge class is registered
    // and made in this process, which is why it still needs Set_Appserver.
    TServerConnection connection;
    connection.SetServerName(enlace::ProgramId);
    connection.SetConnected(true);
    connection.AppServer().Call(QStringLiteral("Set_Appserver"), {QStringLiteral("http"), QStringLiteral("localhost")});
    EXPECT_EQ(connection.AppServer().Call(QStringLiteral("Count")), QVariant(1));

    // A class that is not registered here goes to this computer's server over the wire.
    TServerConnection remote;
    remote.SetServerName(QStringLiteral("Test"));
    EXPECT_EQ(remote.AppServer().Call(QStringLiteral("Count")), QVariant(1));
    EXPECT_EQ(remote.Host(), "localhost");
    EXPECT_EQ(remote.Port(), port_);
}

TEST(ServerSettingsStore, TakesWhatAComputerLacksFromTheSharedKey)
{
    // Written without a computer name, these are the values shared by all computers.
    WriteServerSettings({}, {9000, QStringLiteral("C:\\Tavrin\\servidor.pem"), QStringLiteral("Nomina"), 30'000});
    Registry registry;
    registry.OpenKey(QStringLiteral("\\SOFTWARE\\TAVRIN\\Servidores\\SRV01"), true);
    // SRV01 gets a port of its own and nothing else. It therefore reads 9100 from its own key, and
    // the class and the 30,000 ms from the shared settings.
    registry.WriteString(QStringLiteral("Puerto"), QStringLiteral("9100"));
    const ServerSettings srv01 = ReadServerSettings(QStringLiteral("SRV01"));
    EXPECT_EQ(srv01.port, 9100);
    EXPECT_EQ(srv01.className, "Nomina");
    EXPECT_EQ(srv01.timeout, 30'000);
    EXPECT_TRUE(srv01.certificate.endsWith(QStringLiteral("servidor.pem")));
    // The path is stored with backslashes and must be read back without them.
    EXPECT_FALSE(srv01.certificate.contains(u'\\'));
    // A computer with no key of its own gets the shared port.
    EXPECT_EQ(ReadServerSettings(QStringLiteral("OTRO")).port, 9000);
    registry.CloseKey();
    registry.DeleteKey(QStringLiteral("\\SOFTWARE\\TAVRIN\\Servidores"));
    // With the shared key and those below it gone, the built-in defaults are what remains.
    EXPECT_EQ(ReadServerSettings(QStringLiteral("SRV01")).port, ServerSettings::DefaultPort);
    EXPECT_EQ(ReadServerSettings(QStringLiteral("SRV01")).timeout, TSocketConnection::DefaultTimeout);
}

} // namespace
} // namespace tavrin
