/*
 * Fifty clients on threads of their own each insert 200 employees through one server process over
 * PostgreSQL, and the test then compares what reached the table and the audit trail with what was
 * sent. A client that runs into trouble only adds a message to a shared list, which the test
 * checks after the run. The audit trail is counted once the server has stopped, not before.
 */
#include "tests/endtoend/EndToEnd.h"

#include "platform/core/Value.h"
#include "tests/support/core/Printers.h"
#include "tests/support/core/Together.h"

#include <atomic>
#include <mutex>

namespace tavrin {
namespace {

TEST(ManyClients, FiftyClientsPostingTogetherWriteEveryRowAndEveryAuditEntryOnce)
{
    constexpr int clients = 50;
    constexpr int rowsEach = 200;
    std::unique_ptr<ServerTestDatabase> database;
    try {
        database = std::make_unique<ServerTestDatabase>(Engine::PostgreSQL);
    } catch (const std::exception &error) {
        FAIL() << error.what();
    }
    AddServerUsers(database->Sql());
    ServerProcess server(database->Target());
    server.Start();

    std::mutex mutex;
    QStringList failures;
    std::atomic<int> refused = 0;
    // Each client is a screen of its own: its own thread, connection and dataset.
    const auto client = [&](int number) {
        try {
            const auto connection =
                server.SignedOn(number % 2 ? QStringLiteral("CLERK") : QStringLiteral("CHIEF"), 1, 120'000);
            const auto employees =
                ScreenDataSet(*connection, QStringLiteral("SELECT * FROM BI_EMPLE"), QStringLiteral("BI_EMPLE"));
            // A refused row is counted and skipped. The counter is atomic and needs no lock, but
            // the list of messages is shared by all the clients and does.
            employees->OnReconcileError = [&](TDataSet &, Refusal &refusal, ReconcileAction &action) {
                ++refused;
                const std::lock_guard lock(mutex);
                failures.append(refusal.message);
                action = ReconcileAction::Skip;
            };
            // No employee number is below zero here, so the screen opens empty and reads none of
            // the rows that the other clients are adding.
            employees->SetCriteria(QStringLiteral("cod_empl < 0"));
            employees->Open();
            employees->SetAutoApply(false);
            // Each client has a range of keys wider than its 200 rows, so no two can collide:
            // client 3 writes 4000 to 4199 and client 4 starts at 5000.
            for (int row = 0; row < rowsEach; ++row) {
                employees->Append();
                (*employees)["COD_EMPR"].SetAsInteger(1);
                (*employees)["COD_EMPL"].SetAsInteger(1000 * (number + 1) + row);
                (*employees)["NOM_EMPL"].SetAsString(QStringLiteral("Cliente %1 ñ").arg(number));
                (*employees)["APE_EMPL"].SetAsString(QStringLiteral("Fila %1").arg(row));
                employees->Post();
            }
            // The error thrown here lands in the handler below, which records it under the lock
            // like any other failure.
            if (employees->ApplyUpdates(-1) != 0 || employees->ChangeCount() != 0)
                throw DatabaseError(
                    QStringLiteral("client %1 kept %2 changes").arg(number).arg(employees->ChangeCount()));
            employees->Close();
            connection->SetConnected(false);
        } catch (const std::exception &error) {
            const std::lock_guard lock(mutex);
            failures.append(QStringLiteral("client %1: %2").arg(number).arg(QString::fromUtf8(error.what())));
        }
    };
    ASSERT_TRUE(RunTogether(clients, client, 180'000));
    EXPECT_EQ(failures, QStringList());
    EXPECT_EQ(refused, 0);

    // Stopping waits for the audit entries still being written.
    EXPECT_EQ(server.Stop(), 0) << server.Output().toStdString();
    EXPECT_EQ(database->Count(QStringLiteral("SELECT COUNT(*) FROM BI_EMPLE WHERE COD_EMPL >= 1000")),
              clients * rowsEach);
    EXPECT_EQ(
        database->Count(QStringLiteral("SELECT COUNT(*) FROM LG_AUDIT WHERE TIP_OPER = 'I' AND NOM_TABL = 'BI_EMPLE'")),
        clients * rowsEach);
    // Counting distinct contents catches an entry written twice in place of a lost one, which the
    // plain totals would let through.
    EXPECT_EQ(database->Count(QStringLiteral("SELECT COUNT(DISTINCT CAM_AFEC) FROM LG_AUDIT")), clients * rowsEach);
    EXPECT_EQ(database->Count(QStringLiteral("SELECT COUNT(*) FROM LG_AUDIT")), clients * rowsEach);
}

} // namespace
} // namespace tavrin
