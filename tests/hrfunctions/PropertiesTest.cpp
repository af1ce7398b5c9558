/*
 * Checks rules over seeded random cases rather than fixed results, once per engine. The first test
 * lays out vacation blocks, calls Postpone with a random absence and compares the employee's rows
 * from before and after the call. The second books late novelties twice, the second time as a
 * replacement, and expects the same rows. Each scenario adds its own employee, so the rows of
 * earlier ones stay in the database without entering the later comparisons. A failure prints the
 * scenario with its dates, and the fixed seeds let the same scenario come up again.
 */
#include "tests/hrfunctions/Scenarios.h"

#include "platform/core/Format.h"
#include "platform/core/Value.h"

#include <QRandomGenerator>
#include <gmock/gmock.h>

#include <map>

namespace tavrin {
namespace {

/// Generated schedules, absences and payments: whatever they are, what the operations write keeps its rules.
class Generated : public PayrollTest {
protected:
    // Counts calendar rows with both ends included, so a span of one day gives 0 or 1. The answer
    // depends on the calendar at the time of the call: holidays have to be set before a block is
    // built with it.
    int WorkingDaysOf(DateTime from, DateTime to)
    {
        return int(database_->Count("SELECT COUNT(*) FROM GN_CALEN WHERE COD_TIPC = 2 AND IND_LABO = 'S' AND FEC_CALE "
                                    "BETWEEN :D AND :H",
                                    {{"D", ToValue(from)}, {"H", ToValue(to)}}));
    }
};

// One vacation row, cut down to what the rules need. It is filled by position in the lambda below,
// so the order of the members has to follow NUM_DIAS, DIA_REAL, RMT_DIAS and then the APL_VACA
// mark.
struct Span {
    DateTime from, to;
    int days, working, row;
    bool written;
};

TEST_P(Generated, PostponedSpansNeverOverlapAndCalendarDaysAreKept)
{
    // The seed is fixed, so scenario 17 is the same case on each run. Adding, removing or
    // reordering a draw changes the scenarios that come after it.
    QRandomGenerator random(20240711);
    for (const int holiday : {4, 18, 25})
        database_->SetHoliday(July(holiday));
    const int scenarios = 40;
    int moved = 0;
    for (int scenario = 0; scenario < scenarios; ++scenario) {
        const double employee = 5000 + scenario;
        // Even scenarios run in calendar days and odd ones in working days, which gives 20 of
        // each.
        const bool workingDays = scenario % 2 == 1;
        database_->SetVariable("K0000332", workingDays ? "S" : "N");
        database_->AddEmployee(employee);
        // One run of one to three blocks laid end to end, and sometimes a separate block later.
        DateTime from = July(1 + int(random.bounded(20)));
        const int blocks = 1 + int(random.bounded(3));
        std::vector<Block> schedule;
        for (int block = 0; block < blocks; ++block) {
            // The upper bound is exclusive: 1 to 11 days are added, so a block lasts 2 to 12 days
            // counting both ends. From 3 to 5 July the difference is 2 and the length 3.
            const DateTime to = from.AddDays(random.bounded(1, 12));
            // Ten row numbers are set aside for each employee: 5000 has 50000 to 50002 for the run
            // and 50005 for the separate block, and 5001 starts at 50010.
            schedule.push_back(
                {int(employee) * 10 + block, from, to, int(to.Days() - from.Days()) + 1, WorkingDaysOf(from, to)});
            from = to.AddDays(1);
        }
        if (random.bounded(3) == 0) {
            // The variable from is already the day after the run, so at least two free days lie
            // before the separate block. With a run that ends on 10 July, it starts on 13 July at
            // the earliest.
            const DateTime later = from.AddDays(random.bounded(2, 30));
            schedule.push_back(
                {int(employee) * 10 + 5, later, later.AddDays(2), 3, WorkingDaysOf(later, later.AddDays(2))});
        }
        for (const Block &block : schedule)
            database_->AddVacation(employee, block);
        PostponeCall call;
        call.employee = employee;
        // The absence starts between three days before the first block and two days after its end.
        // For a block from 1 to 10 July that is 28 June to 12 July, so it can come before the
        // block, cut it, or start in the next one.
        call.start = schedule.front().from.AddDays(int(random.bounded(-3, schedule.front().days + 2)));
        call.days = 1 + int(random.bounded(10));
        const std::string what = QStringLiteral("scenario %1 (%2), absence %3 for %4 days")
                                     .arg(scenario)
                                     .arg(workingDays ? "working days" : "calendar days")
                                     .arg(DateToText(call.start))
                                     .arg(call.days)
                                     .toStdString();
        // Both snapshots come from the same lambda, so they differ by what Postpone did and not by
        // how they were read. The neighbour check below depends on the rows coming in date order.
        const auto read = [&] {
            std::vector<Span> spans;
            const RowSet rows = database_->VacationRows(employee);
            spans.reserve(std::size_t(rows.RowCount()));
            for (int row = 0; row < rows.RowCount(); ++row)
                spans.push_back({DateCell(rows, row, u"FEC_DESD"), DateCell(rows, row, u"FEC_HAST"),
                                 ToInteger(Cell(rows, row, u"NUM_DIAS")), ToInteger(Cell(rows, row, u"DIA_REAL")),
                                 ToInteger(Cell(rows, row, u"RMT_DIAS")),
                                 ToText(Cell(rows, row, u"APL_VACA")) == u"S"});
            return spans;
        };
        const std::vector<Span> before = read();
        QString message;
        const int result = Postpone(database_->Host(), call, message);
        const std::vector<Span> after = read();
        if (result != 0) {
            // Only the overlap with the separate block may refuse, and then nothing moved.
            EXPECT_EQ(message, "Error aplazando vacaciones Existen ausentismos en el rango del desplazamiento. Revise.")
                << what;
            EXPECT_EQ(after.size(), before.size()) << what;
            continue;
        }
        EXPECT_EQ(message, "") << what;
        // The last day of the absence is included: five days from 11 July end on the 15th.
        const DateTime absenceEnd = call.start.AddDays(call.days - 1);
        int daysBefore = 0, daysAfter = 0;
        for (const Span &span : before)
            daysBefore += span.days;
        for (std::size_t index = 0; index < after.size(); ++index) {
            const Span &span = after[index];
            daysAfter += span.days;
            EXPECT_LE(span.from, span.to) << what << ", span " << index;
            if (index + 1 < after.size()) {
                EXPECT_LT(span.to, after[index + 1].from) << what << ", spans " << index << " and " << index + 1;
            }
            // The mark APL_VACA = 'S' selects the rows that must keep clear of the absence. For an
            // absence from 11 to 15 July, a span may end on the 10th or start on the 16th, but
            // ending on the 11th fails.
            if (span.written) {
                ++moved;
                EXPECT_TRUE(span.to < call.start || span.from > absenceEnd)
                    << what << ": " << span.from << " to " << span.to << " meets the absence";
                // Each written row's absence row has its dates.
                EXPECT_EQ(database_->Count("SELECT COUNT(*) FROM NM_AUSEN WHERE RMT_DIAS = :R AND FEC_DESD = :D AND "
                                           "FEC_HAST = :H",
                                           {{"R", span.row}, {"D", ToValue(span.from)}, {"H", ToValue(span.to)}}),
                          1)
                    << what;
            }
        }
        // A split keeps the total: 15 days may become 10 and 5. In working-day mode the same
        // number of working days can cover more or fewer weekends and holidays, so the calendar
        // total may change there.
        if (!workingDays) {
            EXPECT_EQ(daysAfter, daysBefore) << what;
        }
    }
    // Without this the test could pass with nothing marked, since the checks above sit inside a
    // condition and refused scenarios skip them.
    EXPECT_GT(moved, scenarios) << "the scenarios moved something";
}

TEST_P(Generated, AReplacingRunBooksWhatAFirstRunBooks)
{
    QRandomGenerator random(20240801);
    database_->Exec("INSERT INTO NM_EPARC (COD_EMPR, COD_PROA, MAN_NATR) VALUES (1, 5, 'S')");
    database_->Exec("INSERT INTO NM_MAUSE (COD_EMPR, COD_MAUS, LIC_LUTO) VALUES (1, 30, 'N')");
    database_->Exec("INSERT INTO NM_PROTO (COD_EMPR, COD_PROT, COD_CONC) VALUES (1, 8, 30)");
    database_->SetVariable("K0000169", "8");
    database_->SetVariable("K0000208", "S");
    // Concepts 10 and 11 share the late concept 600 and 12 has 601, so payments of two concepts
    // can meet under one booked concept.
    for (const auto &[concept_, late] : {std::pair{10, 600}, std::pair{11, 600}, std::pair{12, 601}}) {
        database_->Exec("INSERT INTO NM_CONCE (COD_EMPR, COD_CONC, DIA_CONT) VALUES (1, :C, 500)", {{"C", concept_}});
        database_->Exec("INSERT INTO NM_PROTO (COD_EMPR, COD_PROT, COD_CONC, RAN_VARI) VALUES (1, 5, :C, :L)",
                        {{"C", concept_}, {"L", late}});
    }
    // Turns the booked novelties and then the marks into lines of text, in a fixed order, so two
    // runs can be compared as lists. FEC_NOVE of the marks, the day of writing, is left out
    // because it says nothing about what was booked.
    const auto booked = [&](double employee) {
        QStringList rows;
        const RowSet novelties =
            database_->Rows("SELECT COD_CONC, SEC_CONC, FEC_PAGO, FEC_REAL, CAN_NOVE, VAL_CUOT, COD_CCOS, SEC_APLI, "
                            "ABR_APLI, CAS_CONT, "
                            "ACT_ESTA FROM NM_NOVED WHERE COD_EMPL = :E ORDER BY COD_CONC, SEC_CONC",
                            {{"E", employee}});
        const RowSet marks = database_->Rows("SELECT TIP_AUSE, FEC_INIC, FEC_FINA, FEC_FINT, DIA_NOVE, CAS_CONT FROM "
                                             "NM_MNOAT WHERE COD_EMPL = :E ORDER BY FEC_INIC",
                                             {{"E", employee}});
        for (const RowSet *set : {&novelties, &marks}) {
            for (int row = 0; row < set->RowCount(); ++row) {
                QStringList values;
                for (const QVariant &value : set->Row(row))
                    values.append(ToText(value));
                rows.append(values.join(u'|'));
            }
        }
        return rows;
    };
    for (int scenario = 0; scenario < 20; ++scenario) {
        const double employee = 7000 + scenario;
        database_->AddEmployee(employee);
        const int items = 1 + int(random.bounded(4));
        // One to four payments, which may repeat a concept or a date. The braces evaluate the
        // draws from left to right, so the sequence does not depend on the compiler.
        for (int item = 0; item < items; ++item)
            database_->Exec(
                "INSERT INTO NM_ACUMU (COD_EMPR, COD_EMPL, NRO_CONT, COD_CONC, FEC_ACUM, VAL_ACUM, CAN_ACUM) "
                "VALUES (1, :E, 'C1', :C, :D, :V, 30)",
                {{"E", employee},
                 {"C", 10 + int(random.bounded(3))},
                 {"D", ToValue(July(1 + int(random.bounded(31))))},
                 {"V", 100000.0 * (1 + random.bounded(30))}});
        NoveltiesCall call;
        call.employee = employee;
        call.absenceType = random.bounded(2) == 0 ? QStringLiteral("I") : QStringLiteral("A");
        call.reason = 30;
        call.start = July(1 + int(random.bounded(25)));
        // Zero to six days are added to a start no later than the 25th, so the absence lasts one
        // to seven days and ends by 31 July.
        call.end = call.start.AddDays(random.bounded(7));
        call.days = double(call.end.Days() - call.start.Days() + 1);
        const std::string what = QStringLiteral("scenario %1: %2 from %3 to %4")
                                     .arg(scenario)
                                     .arg(call.absenceType, DateToText(call.start), DateToText(call.end))
                                     .toStdString();
        QString message;
        ASSERT_EQ(GenerateNovelties(database_->Host(), call, message), 0) << what << ": " << message.toStdString();
        const QStringList first = booked(employee);
        // The flag is the one thing that changes between the two calls, so a difference in the
        // lists comes from replacing.
        call.replace = true;
        ASSERT_EQ(GenerateNovelties(database_->Host(), call, message), 0) << what << ": " << message.toStdString();
        EXPECT_EQ(booked(employee), first) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, Generated, BothEngines(), EngineName);

} // namespace
} // namespace tavrin
