/*
 * Runs the postponement of vacations, and in some tests the late novelties after it, through the
 * library's exports on each database engine. A test prepares blocks and absences in its own
 * database, calls Run with an absence, and compares the vacation rows and the postponement records
 * with worked dates. Dates are days of July 2024, where the 1st is a Monday, so weekends fall on
 * 6-7, 13-14, 20-21 and 27-28. The closing tests cover the contract with the host: its
 * transaction, its connection and a separate C program.
 */
#include "tests/hrfunctions/Scenarios.h"

#include "platform/core/Value.h"
#include "tests/support/core/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUrl>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

// Run keeps the export's message in message_, so an assertion on its result can print the reason
// for a failure. Without K0000332 set, blocks move in calendar days; with it set to S, in working
// days.
class Postponement : public PayrollTest {
protected:
    // The first and last day are days of July, both included; the last two numbers are the stored
    // NUM_DIAS and DIA_REAL.
    struct Span {
        int from, to, days, working;
    };
    void ExpectSpans(double employee, const std::vector<Span> &spans)
    {
        const RowSet rows = database_->VacationRows(employee);
        // A wrong row count has to stop here, since the loop indexes spans by row. It ends just
        // this helper; the calling test carries on.
        ASSERT_EQ(rows.RowCount(), int(spans.size()));
        for (int row = 0; row < rows.RowCount(); ++row) {
            EXPECT_EQ(DateCell(rows, row, u"FEC_DESD"), July(spans[row].from)) << "row " << row;
            EXPECT_EQ(DateCell(rows, row, u"FEC_HAST"), July(spans[row].to)) << "row " << row;
            EXPECT_EQ(ToInteger(Cell(rows, row, u"NUM_DIAS")), spans[row].days) << "row " << row;
            EXPECT_EQ(ToInteger(Cell(rows, row, u"DIA_REAL")), spans[row].working) << "row " << row;
        }
    }
    int Run(const PostponeCall &call)
    {
        QString message;
        const int result = Postpone(database_->Host(), call, message);
        message_ = message;
        return result;
    }
    static PostponeCall Absence(int from, int days)
    {
        PostponeCall call;
        call.start = July(from);
        call.days = days;
        return call;
    }

    QString message_;
};

TEST_P(Postponement, MovesOnlyTheRestOfABegunBlockBehindTheIllness)
{
    PrepareIllnessDuringVacation(*database_);
    ASSERT_EQ(Run(IllnessPostponement()), 0) << message_.toStdString();
    EXPECT_EQ(message_, "") << "an older message is never left behind";
    QString message;
    // The novelties run second, on the same session, because they are meant to find the rows the
    // postponement has just written.
    ASSERT_EQ(GenerateNovelties(database_->Host(), IllnessNovelties(), message), 0) << message.toStdString();
    ExpectIllnessRows(*database_);
}

TEST_P(Postponement, EachContiguousBlockMovesOnceInCalendarDays)
{
    database_->AddEmployee(1001);
    // Blocks 1 and 2 touch, so they move as one chain: the absence of 1 to 5 July pushes the first
    // to 6-10 and that pushes the second to 11-15. The gap before the 25th keeps the third block
    // out of it.
    database_->AddVacation(1001, {1, July(1), July(5), 5, 5});
    database_->AddVacation(1001, {2, July(6), July(10), 5, 3});
    database_->AddVacation(1001, {3, July(25), July(26), 2, 2}); // another, later run
    // Periods 3 and 4 start on the first days of the first two blocks, which is how a block is
    // matched to its period. The third block has none.
    for (const auto &[period, day] : {std::pair{3, 1}, std::pair{4, 6}})
        database_->Exec(
            "INSERT INTO NM_VACAC (COD_EMPR, COD_EMPL, NRO_CONT, SEC_EMPL, FEC_DIS1) VALUES (1, 1001, 'C1', :S, "
            ":D)",
            {{"S", period}, {"D", ToValue(July(day))}});
    ASSERT_EQ(Run(Absence(1, 5)), 0) << message_.toStdString();
    // The working days are counted afresh for the new dates: 6-10 July holds a weekend, so the
    // first block drops from 5 to 3.
    ExpectSpans(1001, {{6, 10, 5, 3}, {11, 15, 5, 3}, {25, 26, 2, 2}});
    const RowSet rows = database_->VacationRows(1001);
    EXPECT_EQ(ToInteger(Cell(rows, 0, u"RMT_DIAS")), 1) << "each row keeps its number";
    EXPECT_EQ(ToInteger(Cell(rows, 1, u"RMT_DIAS")), 2);
    // The absence row linked to the second block must move along with it.
    EXPECT_EQ(database_->Count("SELECT COUNT(*) FROM NM_AUSEN WHERE RMT_DIAS = 2 AND FEC_DESD = :D",
                               {{"D", ToValue(July(11))}}),
              1);
    // The second block's period is its own, though the first block was just re-scheduled onto its first day.
    const RowSet postponements = database_->Rows("SELECT SEC_EMPL, FEC_DISD, FEC_APLA FROM NM_APLVA ORDER BY SEC_APLA");
    // Each moved block leaves two records, and the second of each pair carries the new start. That
    // is why the checks look at rows 1 and 3.
    ASSERT_EQ(postponements.RowCount(), 4);
    EXPECT_EQ(ToInteger(Cell(postponements, 1, u"SEC_EMPL")), 3);
    EXPECT_EQ(DateCell(postponements, 1, u"FEC_DISD"), July(6));
    EXPECT_EQ(ToInteger(Cell(postponements, 3, u"SEC_EMPL")), 4);
    EXPECT_EQ(DateCell(postponements, 3, u"FEC_DISD"), July(11));
    EXPECT_EQ(DateCell(postponements, 3, u"FEC_APLA"), July(6));
}

TEST_P(Postponement, RefusesNewDatesThatMeetAnotherAbsenceOrASeparateBlock)
{
    // In both cases the block of 1-5 July would move to 6-10. The vacation from the 8th is a
    // separate block, as the 6th and 7th lie between, so it is an obstacle and is not pushed
    // along.
    const struct {
        const char *what;
        std::function<void(PayrollDatabase &)> prepare;
    } cases[] = {
        {"a later vacation block",
         [](PayrollDatabase &db) {
             db.AddVacation(1001, {2, July(8), July(12), 5, 5});
         }},
        {"another absence", [](PayrollDatabase &db) { db.AddAbsence(1001, 60, July(9), July(9)); }},
    };
    for (const auto &[what, prepare] : cases) {
        SCOPED_TRACE(what);
        // The cases share one database, so each starts by clearing the previous one's rows.
        // NM_APLVA is not cleared, because a refusal must leave it empty.
        database_->Exec("DELETE FROM NM_DIASN");
        database_->Exec("DELETE FROM NM_AUSEN");
        database_->Exec("DELETE FROM NM_CONTR");
        database_->AddEmployee(1001);
        database_->AddVacation(1001, {1, July(1), July(5), 5, 5});
        prepare(*database_);
        const RowSet before = database_->VacationRows(1001);
        EXPECT_EQ(Run(Absence(1, 5)), 1);
        EXPECT_EQ(message_, "Error aplazando vacaciones Existen ausentismos en el rango del desplazamiento. Revise.");
        EXPECT_EQ(database_->VacationRows(1001).RowCount(), before.RowCount());
        EXPECT_EQ(DateCell(database_->VacationRows(1001), 0, u"FEC_DESD"), July(1)) << "nothing moved";
        EXPECT_EQ(database_->Count("SELECT COUNT(*) FROM NM_APLVA"), 0);
    }
}

TEST_P(Postponement, WorkingDayModeKeepsTheWorkingDaysOfEachBlock)
{
    // The spaces around the S are deliberate: the mode must still be recognised.
    database_->SetVariable("K0000332", " S ");
    database_->SetHoliday(July(11));
    // The absence of the first case covers 3-9 July, so the three working days resume on the 10th,
    // skip the holiday on the 11th, take the 12th, skip the weekend and end on the 15th. In the
    // last case the absence ends on the 9th, and the second block's five days become the 10th, the
    // 12th and 15-17.
    const struct {
        const char *what;
        std::vector<Block> blocks;
        int absenceFrom, absenceDays;
        std::vector<Span> spans;
    } cases[] = {
        // Days off met on the way split the block into stretches of working days, each day of them kept.
        {"a holiday after the absence",
         {{1, July(3), July(5), 3, 3}},
         3,
         7,
         {{10, 10, 1, 1}, {12, 12, 1, 1}, {15, 15, 1, 1}}},
        // The weekend inside the old block is no longer needed: the moved block ends that much later (the 11th
        // being a holiday).
        {"fewer days off than before", {{1, July(5), July(9), 5, 3}}, 5, 3, {{8, 12, 5, 4}}},
        // A block whose working days all came before the absence stays; the next one is the first to move.
        {"a leading block already taken",
         {{1, July(1), July(7), 7, 5}, {2, July(8), July(12), 5, 5}},
         6,
         4,
         {{1, 7, 7, 5}, {10, 10, 1, 1}, {12, 12, 1, 1}, {15, 17, 3, 3}}},
    };
    double employee = 2000;
    for (const auto &[what, blocks, absenceFrom, absenceDays, spans] : cases) {
        SCOPED_TRACE(what);
        ++employee;
        database_->AddEmployee(employee);
        // Row numbers are spread by employee so that the cases can share the tables: block 1 of
        // employee 2001 becomes 20011 and block 2 of employee 2003 becomes 20032. This holds while
        // a case numbers its blocks below 10.
        for (const Block &block : blocks)
            database_->AddVacation(
                employee, {block.row + int(employee) * 10, block.from, block.to, block.days, block.workingDays});
        PostponeCall call = Absence(absenceFrom, absenceDays);
        call.employee = employee;
        ASSERT_EQ(Run(call), 0) << message_.toStdString();
        ExpectSpans(employee, spans);
    }
}

TEST_P(Postponement, RecordsTheAdditionalDaysInThePostponementsOnly)
{
    database_->SetVariable("K0000332", "S");
    database_->AddEmployee(1001);
    database_->AddVacation(1001, {1, July(5), July(9), 5, 3});
    database_->Exec(
        "INSERT INTO NM_VACAC (COD_EMPR, COD_EMPL, NRO_CONT, SEC_EMPL, FEC_DIS1) VALUES (1, 1001, 'C1', 3, :D)",
        {{"D", ToValue(July(5))}});
    ASSERT_EQ(Run(Absence(5, 3)), 0) << message_.toStdString();
    // The old block of 5-9 July had 3 working days and a weekend. From the 8th the 3 working days
    // end on the 10th, and the 2 days left over run to the 12th, so the single row still spans 5
    // days, now all working ones.
    ExpectSpans(1001, {{8, 12, 5, 5}});
    const RowSet rows =
        database_->Rows("SELECT DIA_APLA, DIA_TOMA, FEC_DISD, FEC_DISH, IND_REAN, TIP_INTE FROM NM_APLVA "
                        "ORDER BY SEC_APLA");
    ASSERT_EQ(rows.RowCount(), 4);
    // The moved block: its working days end on the 10th; the additional days follow it with no days of their own.
    EXPECT_EQ(ToInteger(Cell(rows, 1, u"DIA_APLA")), 5);
    EXPECT_EQ(DateCell(rows, 1, u"FEC_DISD"), July(8));
    EXPECT_EQ(DateCell(rows, 1, u"FEC_DISH"), July(10));
    EXPECT_EQ(ToInteger(Cell(rows, 3, u"DIA_APLA")), 0);
    EXPECT_EQ(ToInteger(Cell(rows, 3, u"DIA_TOMA")), 0);
    EXPECT_EQ(DateCell(rows, 3, u"FEC_DISD"), July(11));
    EXPECT_EQ(DateCell(rows, 3, u"FEC_DISH"), July(12));
    EXPECT_EQ(database_->Count("SELECT COUNT(*) FROM NM_DIASN"), 1) << "the additional days get no row";
}

TEST_P(Postponement, FailsWithTheCalendarsMessageAndWritesNothing)
{
    PrepareIllnessDuringVacation(*database_);
    // The removals add up, so their order matters: first the vacation calendar stops on 17 July
    // and the count runs out of days, then no row of it is left and the other message applies. The
    // normal calendar stays complete throughout.
    const struct {
        const char *remove;
        const char *message;
    } cases[] = {
        {"FEC_CALE >= '2024-07-18'", "Error aplazando vacaciones No Existe Calendario Definido para Calculo de Días "
                                     "Habiles!!!"},
        {"1 = 1", "Error aplazando vacaciones No Existe Calendario Definido para esta Empresa!!!"},
    };
    for (const auto &[remove, message] : cases) {
        database_->Exec(QStringLiteral("DELETE FROM GN_CALEN WHERE COD_TIPC = 2 AND ") + remove);
        EXPECT_EQ(Run(IllnessPostponement()), 1);
        EXPECT_EQ(message_, QString::fromUtf8(message));
        // The calendar is needed partway through the work, so these two checks show that the block
        // was neither split nor shortened before the failure.
        EXPECT_EQ(database_->Count("SELECT COUNT(*) FROM NM_DIASN"), 1);
        EXPECT_EQ(DateCell(database_->VacationRows(1001), 0, u"FEC_HAST"), July(15));
    }
}

TEST_P(Postponement, WithoutVacationAfterTheAbsenceWritesNothing)
{
    database_->AddEmployee(1001);
    database_->AddVacation(1001, {1, July(1), July(5), 5, 5});
    // The block ended on the 5th, before the absence begins on the 8th. Having nothing to move
    // counts as success, not as an error.
    EXPECT_EQ(Run(Absence(8, 3)), 0) << message_.toStdString();
    ExpectSpans(1001, {{1, 5, 5, 5}});
    EXPECT_EQ(database_->Count("SELECT COUNT(*) FROM NM_APLVA"), 0);
}

TEST_P(Postponement, ABlockAfterTheShiftedDateKeepsItsStart)
{
    database_->AddEmployee(1001);
    database_->AddVacation(1001, {1, July(10), July(14), 5, 5});
    database_->Exec("INSERT INTO NM_VACAC (COD_EMPR, COD_EMPL, NRO_CONT, SEC_EMPL, FEC_DIS1) VALUES (1, 1001, 'C1', 5, "
                    ":D)",
                    {{"D", ToValue(July(10))}});
    // One day of absence on the 8th frees the 9th, but the block starts on the 10th and is not
    // pulled forward. Its row is still rewritten: the working days go from the stored 5 to the 3
    // the calendar gives for 10-14 July, and two postponement records are added.
    ASSERT_EQ(Run(Absence(8, 1)), 0) << message_.toStdString();
    ExpectSpans(1001, {{10, 14, 5, 3}});
    EXPECT_EQ(database_->Count("SELECT COUNT(*) FROM NM_APLVA WHERE SEC_EMPL = 5"), 2);
}

// A period that begins on the absence start and was postponed already is not postponed again.
TEST_P(Postponement, APeriodPostponedFromTheAbsenceStartGetsNoNewRecord)
{
    database_->AddEmployee(1001);
    database_->AddVacation(1001, {1, July(1), July(5), 5, 5});
    database_->Exec("INSERT INTO NM_VACAC (COD_EMPR, COD_EMPL, NRO_CONT, SEC_EMPL, FEC_DIS1) VALUES (1, 1001, 'C1', 3, "
                    ":D)",
                    {{"D", ToValue(July(1))}});
    // This record stands for the earlier postponement of period 3. The block itself must still
    // move to 6-10 July; just the new records are held back, so the count stays at 1.
    database_->Exec(
        "INSERT INTO NM_APLVA (COD_EMPR, COD_EMPL, NRO_CONT, SEC_EMPL, SEC_APLA) VALUES (1, 1001, 'C1', 3, 1)");
    ASSERT_EQ(Run(Absence(1, 5)), 0) << message_.toStdString();
    ExpectSpans(1001, {{6, 10, 5, 3}});
    EXPECT_EQ(database_->Count("SELECT COUNT(*) FROM NM_APLVA"), 1);
}

TEST_P(Postponement, TheHostsRollbackUndoesEverything)
{
    PrepareIllnessDuringVacation(*database_);
    const auto snapshot = [&] {
        QStringList rows;
        for (const char *table : {"NM_DIASN", "NM_AUSEN", "NM_APLVA", "NM_NOVED", "NM_MNOAT", "GN_CORMT"}) {
            const RowSet all = database_->Rows(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
            for (int row = 0; row < all.RowCount(); ++row) {
                QStringList values;
                for (const QVariant &value : all.Row(row))
                    values.append(ToText(value));
                rows.append(QLatin1String(table) + u':' + values.join(u'|'));
            }
        }
        // The queries give no order and a database promises none, so the rows are sorted as text
        // before two snapshots are compared.
        rows.sort();
        return rows;
    };
    const QStringList before = snapshot();
    database_->Exec("BEGIN");
    ASSERT_EQ(Run(IllnessPostponement()), 0) << message_.toStdString();
    QString message;
    ASSERT_EQ(GenerateNovelties(database_->Host(), IllnessNovelties(), message), 0) << message.toStdString();
    EXPECT_TRUE(database_->Host().InTransaction()) << "the library leaves the host's transaction open";
    // Without this check the test could pass with a library that wrote nothing, as the rollback
    // would have nothing to undo.
    EXPECT_NE(snapshot(), before);
    database_->Exec("ROLLBACK");
    EXPECT_EQ(snapshot(), before);
}

TEST_P(Postponement, AFailedReadThatIsPassedOverLeavesTheHostsTransactionWorking)
{
    PrepareIllnessDuringVacation(*database_);
    database_->Exec("DROP TABLE GN_SARNF"); // the mode cannot be read: calendar days
    database_->Host().ForgetCatalogue();
    database_->Exec("BEGIN");
    // This row shows what happens to the host's earlier work. In PostgreSQL a failed statement
    // blocks the rest of the transaction until a rollback, so the failing read of the dropped
    // table must be contained for this insert to survive the commit.
    database_->Exec("INSERT INTO GN_PROGR (COD_PROG) VALUES ('ANTES')");
    ASSERT_EQ(Run(IllnessPostponement()), 0) << message_.toStdString();
    QString message;
    ASSERT_EQ(GenerateNovelties(database_->Host(), IllnessNovelties(), message), 0) << message.toStdString();
    database_->Exec("COMMIT");
    EXPECT_EQ(database_->Count("SELECT COUNT(*) FROM GN_PROGR WHERE COD_PROG = 'ANTES'"), 1);
    ExpectIllnessRows(*database_);
}

TEST_P(Postponement, AssigningAConnectionLeavesTheSessionAlone)
{
    // The open transaction is the witness: if assigning a handle, or null after it, closed or
    // reset the session, the transaction would be gone.
    database_->Exec("BEGIN");
    HalvornExports::Loaded().assign(database_->Host().SharedCliHandle());
    HalvornExports::Loaded().assign(nullptr);
    EXPECT_TRUE(database_->Host().Connected());
    EXPECT_TRUE(database_->Host().InTransaction());
    database_->Exec("ROLLBACK");
}

TEST_P(Postponement, AnUnusableSessionIsAFailureWithTheOperationsPrefix)
{
    // With the old text in the buffer, the prefix checks also prove that a failure without any
    // session still writes its own message. The same buffer serves both calls, so the second
    // prefix must replace the first.
    WideText error(QStringLiteral("un mensaje de antes"));
    const WideText contract(QStringLiteral("C1"));
    EXPECT_EQ(HalvornExports::Loaded().postpone(error.Out(), nullptr, 1, 1001, contract.Get(), nullptr,
                                                July(1).Serial(), 0, 1, nullptr, 0, nullptr, 0, 0, nullptr),
              1);
    EXPECT_THAT(error.Text().toStdString(), testing::StartsWith("Error aplazando vacaciones "));
    EXPECT_EQ(HalvornExports::Loaded().novelties(error.Out(), nullptr, 1, 1001, contract.Get(), nullptr, 0, 0, 0,
                                                 nullptr, 0, nullptr, 0, nullptr, 0, 0, nullptr),
              1);
    EXPECT_THAT(error.Text().toStdString(), testing::StartsWith("Error creando novedades atrasadas "));
}

/// The C host, run from the build folder, where the map-rules library is, or from a folder of its own without it.
TEST_P(Postponement, APlainCHostRunsBothOperationsWithAndWithoutTheMapRulesLibrary)
{
    for (const bool withMapRules : {true, false}) {
        SCOPED_TRACE(withMapRules ? "with the map-rules library" : "without the map-rules library");
        // Each round needs unpostponed data, so the database made by SetUp, or by the round
        // before, is replaced.
        database_ = std::make_unique<PayrollDatabase>(GetParam());
        PrepareIllnessDuringVacation(*database_);
        QString program = BuiltPath(QStringLiteral("hr-c-host"));
        if (!withMapRules) {
            const QString folder = ScratchPath(QStringLiteral("host"));
            ASSERT_TRUE(QDir().mkpath(folder));
            for (const QString &file : {QStringLiteral("hr-c-host"), QStringLiteral("libHalvorn.so")}) {
                // QFile::copy refuses to overwrite, so a copy left by an earlier run has to go
                // first.
                QFile::remove(folder + u'/' + file);
                ASSERT_TRUE(QFile::copy(BuiltPath(file), folder + u'/' + file));
            }
            // A stray copy of the library in this folder would turn the round into a repeat of the
            // first one.
            ASSERT_FALSE(QFile::exists(folder + QStringLiteral("/libLomvary.so")));
            program = folder + QStringLiteral("/hr-c-host");
        }
        // The probe is configured just to learn the database's name or path and is not connected
        // here. For PostgreSQL the C host needs a whole URL, so the database name replaces the
        // path of the one in the environment.
        TDbConnection probe;
        database_->Database().Configure(probe);
        QString target = probe.Param(QStringLiteral("Database"));
        if (GetParam() == Engine::PostgreSQL) {
            QUrl url(qEnvironmentVariable("TAVRIN_TEST_POSTGRES"));
            url.setPath(u'/' + database_->Database().Database());
            target = url.toString();
        }
        QProcess host;
        host.start(program, {GetParam() == Engine::PostgreSQL ? "PG" : "SQLITE", target});
        ASSERT_TRUE(host.waitForFinished(60'000));
        const QString output = QString::fromUtf8(host.readAllStandardOutput() + host.readAllStandardError());
        EXPECT_EQ(host.exitCode(), 0) << output.toStdString();
        // Both output streams are joined and compared exactly, so an unexpected warning fails the
        // test as well. Each line shows a result of 0 followed by an empty message.
        EXPECT_EQ(output, "aplazar 0 \nnovedades 0 \n");
        database_->Host().ForgetCatalogue();
        // The rows are read through the test's own connection, so they are visible just if the C
        // host committed its work.
        ExpectIllnessRows(*database_);
    }
}

// Registers each test above once per engine; a parameterised test without this would not run.
INSTANTIATE_TEST_SUITE_P(Engines, Postponement, BothEngines(), EngineName);

} // namespace
} // namespace tavrin
