/*
 * Opens a client data set over the TLS connection, edits a row and applies the change to the
 * server. One test runs against the fixture's server and sees the change accepted; the other uses
 * a server in a child process, which can go down during the apply without taking the test with it.
 */
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "tests/platform/remoting/Fixture.h"
#include "tests/support/core/Sandbox.h"

#include <QProcess>

#include <signal.h>

namespace tavrin {
namespace {

void OpenRows(TClientDataSet &rows, TRemoteServer &server, int count)
{
    rows.SetRemoteServer(&server);
    rows.SetProviderName(QStringLiteral("Rows"));
    // The row count travels as a parameter, so a test chooses the size of the answer through
    // P_ROWS.
    rows.SetCommandText(QStringLiteral("SELECT * FROM BI_EMPLE WHERE :P_ROWS > 0"));
    rows.ParamByName(QStringLiteral("P_ROWS")).SetValue(count);
    rows.Open();
}

TEST_F(ServerTest, AClientDataSetOpensAndAppliesThroughTheServer)
{
    const auto client = Client();
    TClientDataSet rows;
    OpenRows(rows, *client, 3'000);
    EXPECT_EQ(rows.RecordCount(), 3'000);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("NOM_EMPL")).AsString(), "Empleado ñandú 0");
    rows.Edit();
    rows.FieldByName(QStringLiteral("NOM_EMPL")).SetAsString(QStringLiteral("Nuevo nombre"));
    rows.Post();
    EXPECT_EQ(rows.ApplyUpdates(0), 0);
    // An accepted change leaves the log of pending changes; compare the lost server below, where
    // it stays.
    EXPECT_EQ(rows.ChangeCount(), 0);
}

TEST(ClientDataSetOverTheWire, LosingTheServerDuringAnApplyKeepsTheChanges)
{
    const QString certificate = ScratchPath(QStringLiteral("child.pem"));
    QProcess process;
    EndWithTheTest(process);
    process.start(BuiltPath(QStringLiteral("remoting-test-server")),
                  {certificate, ScratchPath(QStringLiteral("child.key"))});
    // The first line the child prints is its port, so the client can be set up only after this
    // wait.
    ASSERT_TRUE(process.waitForReadyRead(20'000));
    TSocketConnection client;
    client.SetPort(process.readLine().trimmed().toUShort());
    client.SetClassName(QStringLiteral("Test"));
    client.SetTrustedCertificate(certificate);

    TClientDataSet rows;
    OpenRows(rows, client, 10);
    rows.Edit();
    rows.FieldByName(QStringLiteral("NOM_EMPL")).SetAsString(QStringLiteral("crash"));
    rows.Post();
    // The edited name is what brings the server down during the apply. The client must report a
    // lost connection and keep both the pending change and the new value.
    EXPECT_THROW(rows.ApplyUpdates(0), ConnectionError);
    EXPECT_EQ(rows.ChangeCount(), 1);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("NOM_EMPL")).AsString(), "crash");
    process.waitForFinished();
}

} // namespace
} // namespace tavrin
