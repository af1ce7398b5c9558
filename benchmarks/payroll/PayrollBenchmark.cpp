/*
 * Times a postponement followed by the generation of novelties for one employee, in a PostgreSQL
 * database with 20,000 other employees and in one with 20. Company fills each database once, and
 * BothOperations turns it into a repeatable measurement by wrapping the work in a transaction that
 * is rolled back. PrintRatio then sets the two against each other, so a cost that grows with the
 * size of the tables shows up in the ratio.
 */
#include "benchmarks/support/Ratio.h"
#include "tests/hrfunctions/Scenarios.h"

#include "platform/core/Errors.h"
#include "platform/core/Value.h"

namespace tavrin {
namespace {

/// A PostgreSQL database whose company has that many employees, each with a contract, a vacation block, its absence
/// row, a month of payments, earlier novelties and postponements, and the illness of the shared scenario for the one
/// employee that is measured.
std::unique_ptr<PayrollDatabase> Company(int employees)
{
    auto database = std::make_unique<PayrollDatabase>(Engine::PostgreSQL);
    PrepareIllnessDuringVacation(*database);
    const TParams count{{"N", employees}};
    // Employee g has code 100000 + g in all the inserts, so the rows of the different tables
    // belong together.
    database->Exec(
        "INSERT INTO NM_CONTR (COD_EMPR, COD_EMPL, NRO_CONT, IND_ACTI, COD_GPRO, COD_CCOS, TIP_REMU, OBS_ERVA) "
        "SELECT 1, 100000 + g, 'C1', 'A', 1, 40, 'C', '20240731' FROM generate_series(1, :N) g",
        count);
    // For g = 61 the block runs from 2 to 11 July, ten days counting both ends, as NUM_DIAS says.
    database->Exec(
        "INSERT INTO NM_DIASN (COD_EMPR, RMT_DIAS, COD_EMPL, NRO_CONT, COD_CONC, FEC_DESD, FEC_HAST, NUM_DIAS, "
        "DIA_REAL, NUM_HORA) SELECT 1, 10 + g, 100000 + g, 'C1', 100, DATE '2024-07-01' + (g % 60), "
        "DATE '2024-07-10' + (g % 60), 10, 8, 64 FROM generate_series(1, :N) g",
        count);
    // RMT_DIAS and both dates repeat the expressions of the insert above, which ties each absence
    // to its block.
    database->Exec(
        "INSERT INTO NM_AUSEN (COD_EMPR, RMT_AUSE, RMT_DIAS, COD_EMPL, NRO_CONT, COD_CONC, FEC_DESD, FEC_HAST) "
        "SELECT 1, 100 + g, 10 + g, 100000 + g, 'C1', 100, DATE '2024-07-01' + (g % 60), "
        "DATE '2024-07-10' + (g % 60) FROM generate_series(1, :N) g",
        count);
    // The division is between integers, so g = 3, 4 and 5 all fall to employee 100001, with dates
    // 90, 120 and 150 days after 31 January.
    database->Exec(
        "INSERT INTO NM_ACUMU (COD_EMPR, COD_EMPL, NRO_CONT, COD_CONC, FEC_ACUM, VAL_ACUM, CAN_ACUM) SELECT 1, "
        "100000 + g / 3, 'C1', 10, DATE '2024-01-31' + (g % 7) * 30, 3000000, 30 FROM generate_series(1, "
        ":N * 3) g",
        count);
    database->Exec(
        "INSERT INTO NM_NOVED (COD_EMPR, RMT_NOVE, COD_EMPL, NRO_CONT, COD_CONC, SEC_CONC, FEC_PAGO, FEC_REAL) "
        "SELECT 1, g, 100000 + g / 5, 'C1', 600, g % 5 + 1, DATE '2024-06-01', DATE '2024-05-01' FROM "
        "generate_series(1, :N * 5) g",
        count);
    database->Exec(
        "INSERT INTO NM_APLVA (COD_EMPR, COD_EMPL, NRO_CONT, SEC_EMPL, SEC_APLA, FEC_DISD, IND_REAN) SELECT 1, "
        "100000 + g, 'C1', 1, 1, DATE '2024-07-01', 'S' FROM generate_series(1, :N) g",
        count);
    database->Exec(
        "INSERT INTO NM_VACAC (COD_EMPR, COD_EMPL, NRO_CONT, SEC_EMPL, FEC_DIS1) SELECT 1, 100000 + g, 'C1', 1, "
        "DATE '2024-07-01' FROM generate_series(1, :N) g",
        count);
    // Gives the planner statistics on the rows just loaded, so that its plans suit the real table
    // sizes.
    database->Exec("ANALYZE");
    return database;
}

/// Both operations for the scenario's employee, undone by the host's rollback so that every run starts alike.
Measurement BothOperations(PayrollDatabase &database)
{
    // The closure keeps a reference, so the database must outlive the measurement. The
    // transaction's start and rollback stay outside the timing.
    return [&database] {
        database.Exec("BEGIN");
        QString message;
        const double seconds = SecondsOf([&] {
            // The novelties are generated only if the postponement answered 0; any other answer
            // from either one ends the run.
            if (Postpone(database.Host(), IllnessPostponement(), message) != 0
                || GenerateNovelties(database.Host(), IllnessNovelties(), message) != 0)
                throw Error(message);
        });
        database.Exec("ROLLBACK");
        return seconds;
    };
}

} // namespace

void RunBenchmark(const QString &name)
{
    if (name != u"payroll")
        throw Error(QStringLiteral("No such case: %1").arg(name));
    const auto large = Company(20'000);
    const auto small = Company(20);
    PrintRatio(name, BothOperations(*large), BothOperations(*small), 15,
               [] { return QStringLiteral("one employee among 20,000 against one among 20"); });
}

} // namespace tavrin
