/*
 * Checks DocumentNumbering through a real server process over a test database, once for each
 * engine. The fixture writes the sequences by direct SQL, starts the server on them and gives the
 * numbering a statement data set tied to a signed-on connection. Calls go from client to server to
 * database, while stored numbers are read back from the tables directly, past the server. The
 * cases of a test share the seeded rows, so in the advancing test their order matters.
 */
#include "ancestors/process/DocumentNumbering.h"
#include "platform/core/Value.h"
#include "platform/data/ClientDataSet.h"
#include "tests/support/core/Together.h"
#include "tests/support/server/TestServer.h"

#include <gtest/gtest.h>

#include <atomic>

namespace tavrin {
namespace {

/// Company 1's documents: 10 permanent (number 41), 20 yearly, 30 monthly, 40 not numbered, 50 numbered by a
/// sequence that does not exist, 60 by a sequence of an unknown period. The yearly sequence has 2024 at 7 of 9 and
/// 2023 at 10 of 9 (used up); the monthly one March 2024 at 11 of 10, April 2024 at 5 of 0 (no highest number) and
/// May 2024 at 3 of 3.
class Numbering : public testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        database_ = std::make_unique<ServerTestDatabase>(GetParam());
        AddServerUsers(database_->Sql());
        ServerDatabase &sql = database_->Sql();
        // Only the permanent sequence counts in GN_CONSE itself. The yearly and monthly ones keep
        // 0 there and count in GN_PERCO, one row a period, where a yearly row carries month 0.
        for (const char *statement : {
                 "INSERT INTO GN_CONSE (COD_EMPR, COD_CONS, NUM_CONS, PER_CONS) VALUES (1, 1, 41, 'P'), (1, 2, 0, 'A'),"
                 " (1, 3, 0, 'M'), (1, 6, 9, 'X')",
                 "INSERT INTO GN_PERCO (COD_EMPR, COD_CONS, ANO_PERI, MES_PERI, NUM_CONS, MAX_CONS) VALUES"
                 " (1, 2, 2024, 0, 7, 9), (1, 2, 2023, 0, 10, 9), (1, 3, 2024, 3, 11, 10), (1, 3, 2024, 4, 5, 0),"
                 " (1, 3, 2024, 5, 3, 3)",
                 "INSERT INTO GN_DOCUM (COD_EMPR, COD_DOCU, CON_LINE, COD_CONS) VALUES (1, 10, 'S', 1), (1, 20, 'S', "
                 "2),"
                 " (1, 30, 'S', 3), (1, 40, 'N', 1), (1, 50, 'S', 5), (1, 60, 'S', 6)",
             })
            sql.Execute(QString::fromLatin1(statement));
        server_ = std::make_unique<ServerProcess>(database_->Target());
        server_->Start();
        connection_ = server_->SignedOn();
        statements_ = std::make_unique<TClientDataSet>();
        statements_->SetRemoteServer(connection_.get());
        statements_->SetProviderName(QStringLiteral("DtsPTemporal"));
        numbering_ = std::make_unique<DocumentNumbering>(*statements_);
    }

    // Uses Count to fetch a stored number, not to count rows, so the condition must pick a single
    // row.
    [[nodiscard]] qint64 Number(const QString &table, const QString &where)
    {
        return database_->Count(QStringLiteral("SELECT NUM_CONS FROM ") + table + QStringLiteral(" WHERE ") + where);
    }

    // Each member uses the one before it: the numbering refers to the data set, which is given a
    // plain pointer to the connection. Members are destroyed in reverse order, so the users go
    // first and this order must stay.
    std::unique_ptr<ServerTestDatabase> database_;
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<TSocketConnection> connection_;
    std::unique_ptr<TClientDataSet> statements_;
    std::unique_ptr<DocumentNumbering> numbering_;
};

TEST_P(Numbering, ReadsTheCurrentNumberOrSaysWhyThereIsNone)
{
    // A number is readable up to and including the highest: 3 of 3 gives 3, while 10 of 9 is
    // exhausted and 5 of 0 has no limit. A missing period or sequence gives NoPeriod, but a
    // document without a row, such as 99 or company 2's 10, gives Failed.
    const struct {
        int company, document;
        DateTime date;
        int expected;
    } cases[] = {
        {1, 10, DateTime(2024, 3, 15), 41},
        {1, 20, DateTime(2024, 3, 15), 7},
        {1, 20, DateTime(2023, 6, 1), DocumentNumbering::Exhausted},
        {1, 20, DateTime(2022, 6, 1), DocumentNumbering::NoPeriod},
        {1, 30, DateTime(2024, 3, 31), DocumentNumbering::Exhausted},
        {1, 30, DateTime(2024, 4, 1), 5},
        {1, 30, DateTime(2024, 5, 1), 3},
        {1, 30, DateTime(2024, 6, 1), DocumentNumbering::NoPeriod},
        {1, 40, DateTime(2024, 3, 15), DocumentNumbering::NotNumbered},
        {1, 50, DateTime(2024, 3, 15), DocumentNumbering::NoPeriod},
        {1, 99, DateTime(2024, 3, 15), DocumentNumbering::Failed},
        {2, 10, DateTime(2024, 3, 15), DocumentNumbering::Failed},
    };
    for (const auto &[company, document, date, expected] : cases)
        EXPECT_EQ(numbering_->Leer_Consecutivo(company, document, date), expected)
            << "empresa " << company << ", documento " << document << ", " << date.Year() << "-" << date.Month();
}

TEST_P(Numbering, AdvancesOnlyTheSequenceOfTheDocumentsPeriod)
{
    // The cases run in this order on the same rows. Document 10 takes sequence 1 from 41 to 42, so
    // documents 40 and 99 later expect 42 as proof that they left it alone. Where the period or
    // sequence has no row, a neighbour is watched instead: April for July, sequence 6 for document
    // 50.
    const struct {
        int document;
        DateTime date;
        bool advanced;
        const char *table;
        const char *where;
        qint64 after;
    } cases[] = {
        {10, DateTime(2024, 3, 15), true, "GN_CONSE", "COD_CONS = 1", 42},
        {20, DateTime(2024, 3, 15), true, "GN_PERCO", "COD_CONS = 2 AND ANO_PERI = 2024", 8},
        {30, DateTime(2024, 5, 2), true, "GN_PERCO", "COD_CONS = 3 AND MES_PERI = 5", 4},
        // Beyond the period's highest number nothing moves, and the caller hears so.
        {20, DateTime(2023, 1, 1), false, "GN_PERCO", "COD_CONS = 2 AND ANO_PERI = 2023", 10},
        {30, DateTime(2024, 3, 1), false, "GN_PERCO", "COD_CONS = 3 AND MES_PERI = 3", 11},
        {30, DateTime(2024, 7, 1), false, "GN_PERCO", "COD_CONS = 3 AND MES_PERI = 4", 5},
        // A document that is not numbered has nothing to advance.
        {40, DateTime(2024, 3, 15), true, "GN_CONSE", "COD_CONS = 1", 42},
        {50, DateTime(2024, 3, 15), false, "GN_CONSE", "COD_CONS = 6", 9},
        {60, DateTime(2024, 3, 15), false, "GN_CONSE", "COD_CONS = 6", 9},
        {99, DateTime(2024, 3, 15), false, "GN_CONSE", "COD_CONS = 1", 42},
    };
    for (const auto &[document, date, advanced, table, where, after] : cases) {
        EXPECT_EQ(numbering_->Actualizar_Consecutivo(1, document, date), advanced) << "documento " << document;
        EXPECT_EQ(Number(QString::fromLatin1(table), QStringLiteral("COD_EMPR = 1 AND ") + QString::fromLatin1(where)),
                  after)
            << "documento " << document;
    }
    // The advance to the period's highest number is the last one that gives a number.
    EXPECT_TRUE(numbering_->Actualizar_Consecutivo(1, 20, DateTime(2024, 1, 1)));
    // The cases left 2024 at 8, so the two advances store 9 and then 10. With 10 above the highest
    // number 9, the read is exhausted and the next advance is refused without moving the row.
    EXPECT_TRUE(numbering_->Actualizar_Consecutivo(1, 20, DateTime(2024, 1, 1)));
    EXPECT_EQ(numbering_->Leer_Consecutivo(1, 20, DateTime(2024, 1, 1)), DocumentNumbering::Exhausted);
    EXPECT_FALSE(numbering_->Actualizar_Consecutivo(1, 20, DateTime(2024, 1, 1)));
    EXPECT_EQ(Number(QStringLiteral("GN_PERCO"), QStringLiteral("COD_CONS = 2 AND ANO_PERI = 2024")), 10);
}

TEST_P(Numbering, AServerThatWentAwayReadsAsAFailure)
{
    // The connection was signed on before this, so the loss is met inside the calls themselves.
    // They must turn it into their own failure values, as an exception let out would fail the
    // test.
    server_->Kill();
    EXPECT_EQ(numbering_->Leer_Consecutivo(1, 10, DateTime(2024, 3, 15)), DocumentNumbering::Failed);
    EXPECT_FALSE(numbering_->Actualizar_Consecutivo(1, 10, DateTime(2024, 3, 15)));
}

TEST_P(Numbering, CopiesAdvancingAtTheSameTimeLoseNoStep)
{
    constexpr int copies = 4;
    constexpr int advancesEach = 25;
    std::atomic<int> advanced = 0;
    std::atomic<int> refused = 0;
    // Each copy is a screen of its own: its own thread and connection.
    const auto copy = [&](int) {
        try {
            const auto connection = server_->SignedOn(QStringLiteral("CHIEF"), 1, 120'000);
            TClientDataSet statements;
            statements.SetRemoteServer(connection.get());
            statements.SetProviderName(QStringLiteral("DtsPTemporal"));
            DocumentNumbering numbering(statements);
            for (int step = 0; step < advancesEach; ++step) {
                if (numbering.Actualizar_Consecutivo(1, 10, DateTime(2024, 3, 15)))
                    ++advanced;
                else
                    ++refused;
            }
            connection->SetConnected(false);
        } catch (const std::exception &) {
            ++refused;
        }
    };
    ASSERT_TRUE(RunTogether(copies, copy));
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(advanced, copies * advancesEach);
    // Four copies of 25 steps take 41 to 141. If two copies both read 41 and both wrote 42, the
    // counter of successes could still say 100 and only this stored number would fall short.
    EXPECT_EQ(Number(QStringLiteral("GN_CONSE"), QStringLiteral("COD_EMPR = 1 AND COD_CONS = 1")),
              41 + copies * advancesEach);
}

INSTANTIATE_TEST_SUITE_P(Engines, Numbering, BothEngines(), EngineName);

} // namespace
} // namespace tavrin
