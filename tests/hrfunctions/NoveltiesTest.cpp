/*
 * Runs the generation of late novelties against a small payroll and compares what it books. Each
 * test adjusts the fixture's rows, describes an absence as a NoveltiesCall and passes it to Run,
 * which returns 0 or leaves an error in message_. Booked then turns the novelties and the absence
 * marks into lines of text, so one comparison covers both tables. The amounts rest on the
 * fixture's salary of 3,000,000 for 30 days, that is 100,000 a day.
 */
#include "tests/hrfunctions/Scenarios.h"

#include "platform/core/Format.h"
#include "platform/core/Value.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

/// Employee 1001 was paid 3,000,000 of salary (concept 10, booked late as 600) for the 30 days of July 2024; the
/// payroll closed on 31 July, as the contract says. Reason 30 is a leave in rest-day protocol 8.
class Novelties : public PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        if (!database_)
            return;
        database_->AddEmployee(1001);
        // Turns late novelties on and names protocol 5, whose row for concept 10 below gives 600
        // as the concept to book under.
        database_->Exec("INSERT INTO NM_EPARC (COD_EMPR, COD_PROA, MAN_NATR) VALUES (1, 5, 'S')");
        database_->Exec("INSERT INTO NM_CONCE (COD_EMPR, COD_CONC, DIA_CONT) VALUES (1, 10, 500)");
        database_->Exec("INSERT INTO NM_PROTO (COD_EMPR, COD_PROT, COD_CONC, RAN_VARI) VALUES (1, 5, 10, 600)");
        database_->Exec("INSERT INTO NM_PROTO (COD_EMPR, COD_PROT, COD_CONC) VALUES (1, 8, 30)");
        // Reason 31 is marked as mourning, reason 30 is not; the tests on lost rest days turn on
        // this difference.
        database_->Exec("INSERT INTO NM_MAUSE (COD_EMPR, COD_MAUS, LIC_LUTO) VALUES (1, 30, 'N'), (1, 31, 'S')");
        AddPaid(10, July(31), 3000000, 30);
    }

    void AddPaid(int conceptCode, DateTime date, double value, double quantity)
    {
        database_->Exec(
            "INSERT INTO NM_ACUMU (COD_EMPR, COD_EMPL, NRO_CONT, COD_CONC, FEC_ACUM, VAL_ACUM, CAN_ACUM) VALUES "
            "(1, 1001, 'C1', :C, :D, :V, :Q)",
            {{"C", conceptCode}, {"D", ToValue(date)}, {"V", value}, {"Q", quantity}});
    }
    int Run(const NoveltiesCall &call) { return GenerateNovelties(database_->Host(), call, message_); }
    // Both ends count, so 8 to 12 July makes 5 days. The closing date stays unset, which leaves it
    // to be found from the contract.
    static NoveltiesCall Absence(QString type, int from, int to, int reason = 0)
    {
        NoveltiesCall call;
        call.absenceType = std::move(type);
        call.start = July(from);
        call.end = July(to);
        call.days = to - from + 1;
        call.reason = reason;
        return call;
    }
    /// Concept, days, value and real date of every novelty; the marks' start, end and days.
    QStringList Booked()
    {
        QStringList booked;
        // The fixed order makes the lines comparable; SEC_CONC separates novelties with the same
        // concept and date.
        const RowSet novelties =
            database_->Rows("SELECT COD_CONC, CAN_NOVE, VAL_CUOT, FEC_REAL, FEC_PAGO, SEC_CONC FROM "
                            "NM_NOVED ORDER BY COD_CONC, FEC_REAL, SEC_CONC");
        for (int row = 0; row < novelties.RowCount(); ++row)
            booked.append(QStringLiteral("novedad %1 %2 días %3 real %4 pago %5 sec %6")
                              .arg(ToText(novelties.Value(row, 0)), ToText(novelties.Value(row, 1)),
                                   ToText(novelties.Value(row, 2)), DateToText(ToDateTime(novelties.Value(row, 3))),
                                   DateToText(ToDateTime(novelties.Value(row, 4))), ToText(novelties.Value(row, 5))));
        const RowSet marks = database_->Rows("SELECT FEC_INIC, FEC_FINA, DIA_NOVE FROM NM_MNOAT ORDER BY FEC_INIC");
        for (int row = 0; row < marks.RowCount(); ++row)
            booked.append(QStringLiteral("marca %1 a %2, %3 días")
                              .arg(DateToText(ToDateTime(marks.Value(row, 0))),
                                   DateToText(ToDateTime(marks.Value(row, 1))), ToText(marks.Value(row, 2))));
        return booked;
    }

    QString message_;
};

TEST_P(Novelties, NothingWithoutLateNoveltiesOn)
{
    database_->Exec("UPDATE NM_EPARC SET MAN_NATR = 'N'");
    // Switched off, the run still succeeds: it returns 0 with no message and writes neither
    // novelties nor marks.
    EXPECT_EQ(Run(Absence("I", 8, 12)), 0) << message_.toStdString();
    EXPECT_EQ(message_, "");
    EXPECT_THAT(Booked(), testing::IsEmpty());
}

TEST_P(Novelties, ProratesEachPaidItemToTheAbsentDaysInTheContractsDayCount)
{
    const struct {
        const char *dayCount;
        int from, to;
        const char *booked;
    } cases[] = {
        {"A", 8, 12, "novedad 600 5 días 500000 real 08/07/2024 pago 01/08/2024 sec 1"},
        {"A", 25, 31, "novedad 600 7 días 700000 real 25/07/2024 pago 01/08/2024 sec 1"},
        {"C", 25, 31, "novedad 600 6 días 600000 real 25/07/2024 pago 01/08/2024 sec 1"}, // the 31st counts as the 30th
    };
    for (const auto &[dayCount, from, to, booked] : cases) {
        SCOPED_TRACE(dayCount);
        // The cases share one database, and leftovers would raise the sequence number expected as
        // 1.
        database_->Exec("DELETE FROM NM_NOVED");
        database_->Exec("DELETE FROM NM_MNOAT");
        database_->Exec("UPDATE NM_PARES SET DIA_TOMA = :D", {{"D", dayCount}});
        ASSERT_EQ(Run(Absence("I", from, to)), 0) << message_.toStdString();
        // The day count changes the novelty but not the mark: 25 to 31 July is marked with 7 days
        // even where the commercial count pays 6.
        EXPECT_THAT(Booked(), testing::ElementsAre(QString::fromUtf8(booked),
                                                   QStringLiteral("marca %1 a %2, %3 días")
                                                       .arg(DateToText(July(from)), DateToText(July(to)))
                                                       .arg(to - from + 1)));
    }
}

TEST_P(Novelties, AnIncapacityIsNotPaidAgainForVacationDaysInsideIt)
{
    // The 5 vacation days lie inside the 19 days of the incapacity, which leaves 19 - 5 = 14 days,
    // or 1,400,000.
    database_->AddVacation(1001, {1, July(8), July(12), 5, 5});
    ASSERT_EQ(Run(Absence("I", 1, 19)), 0) << message_.toStdString();
    EXPECT_EQ(Booked().value(0), "novedad 600 14 días 1400000 real 01/07/2024 pago 01/08/2024 sec 1");
}

TEST_P(Novelties, ALeaveInTheRestProtocolAlsoBooksTheLostWeekend)
{
    // Points to protocol 8 as the one for rest days; the fixture lists reason 30 there.
    database_->SetVariable("K0000169", "8");
    database_->SetVariable("K0000208", "S");
    // 8 to 12 July 2024 runs from Monday to Friday, so the weekend of the 13th and 14th is lost
    // too: 5 + 2 = 7 days in one novelty, but with a mark of its own.
    const QStringList first{"novedad 600 7 días 700000 real 08/07/2024 pago 01/08/2024 sec 1",
                            "marca 08/07/2024 a 12/07/2024, 5 días", "marca 13/07/2024 a 14/07/2024, 2 días"};
    ASSERT_EQ(Run(Absence("A", 8, 12, 30)), 0) << message_.toStdString();
    EXPECT_EQ(Booked(), first);

    // Replacing books what the first run booked, rest days included.
    NoveltiesCall again = Absence("A", 8, 12, 30);
    again.replace = true;
    ASSERT_EQ(Run(again), 0) << message_.toStdString();
    EXPECT_EQ(Booked(), first);

    // Without replacing, the marks stay and a second copy is added, without the rest days already marked.
    ASSERT_EQ(Run(Absence("A", 8, 12, 30)), 0) << message_.toStdString();
    // The weekend is already marked, so the copy has 5 days instead of 7, and the next sequence
    // number keeps it apart from the first.
    EXPECT_THAT(Booked(),
                testing::Contains(QStringLiteral("novedad 600 5 días 500000 real 08/07/2024 pago 01/08/2024 sec 2")));
    EXPECT_EQ(database_->Count("SELECT COUNT(*) FROM NM_MNOAT"), 2);
}

TEST_P(Novelties, NoRestIsLostByAnAbsenceEndingOnSundayOrByMourning)
{
    database_->SetVariable("K0000169", "8");
    database_->SetVariable("K0000208", "S");
    const struct {
        NoveltiesCall call;
        const char *booked;
    } cases[] = {
        {Absence("A", 8, 14, 30), "novedad 600 7 días 700000 real 08/07/2024 pago 01/08/2024 sec 1"},
        // Mourning interrupts like an incapacity: no rest days, and vacation inside it is not paid again.
        {Absence("A", 8, 12, 31), "novedad 600 5 días 500000 real 08/07/2024 pago 01/08/2024 sec 1"},
    };
    for (const auto &[call, booked] : cases) {
        database_->Exec("DELETE FROM NM_NOVED");
        database_->Exec("DELETE FROM NM_MNOAT");
        ASSERT_EQ(Run(call), 0) << message_.toStdString();
        EXPECT_EQ(Booked().value(0), booked);
        // A lost weekend would have added a second mark. The first absence already contains
        // Saturday and Sunday, so its 7 days are the plain count.
        EXPECT_EQ(database_->Count("SELECT COUNT(*) FROM NM_MNOAT"), 1) << booked;
    }
}

TEST_P(Novelties, ReplacingKeepsEveryItemOfOneConcept)
{
    database_->Exec("INSERT INTO NM_CONCE (COD_EMPR, COD_CONC, DIA_CONT) VALUES (1, 11, 500)");
    database_->Exec("INSERT INTO NM_PROTO (COD_EMPR, COD_PROT, COD_CONC, RAN_VARI) VALUES (1, 5, 11, 600)");
    // A second item that is booked under 600 as well: 600,000 / 30 * 5 = 100,000.
    AddPaid(11, July(31), 600000, 30);
    NoveltiesCall call = Absence("I", 8, 12);
    call.replace = true;
    const QStringList expected{"novedad 600 5 días 500000 real 08/07/2024 pago 01/08/2024 sec 1",
                               "novedad 600 5 días 100000 real 08/07/2024 pago 01/08/2024 sec 2",
                               "marca 08/07/2024 a 12/07/2024, 5 días"};
    // The second run has to replace both novelties and still end with both. Clearing concept 600
    // anew before each item would leave just the last one.
    for (int run = 1; run <= 2; ++run) {
        ASSERT_EQ(Run(call), 0) << message_.toStdString();
        EXPECT_EQ(Booked(), expected) << "run " << run;
    }
}

TEST_P(Novelties, RefusesBeforeMarkingWhatItCannotDate)
{
    const struct {
        const char *observation;
        DateTime closing;
        const char *message;
    } cases[] = {
        {"sin fecha", DateTime(),
         "Error creando novedades atrasadas El contrato C1 no tiene fecha de cierre de nómina: "
         "no se pueden generar las novedades atrasadas"},
        {"sin fecha", DateTime(2025, 12, 31),
         "Error creando novedades atrasadas No existe un período de nómina después de "
         "la fecha de cierre 31/12/2025: no se pueden generar las novedades "
         "atrasadas"},
    };
    for (const auto &[observation, closing, message] : cases) {
        // Takes the closing date out of the contract's text. The first case then has no date at
        // all; the second gets one from the call, but no payroll period follows it.
        database_->Exec("UPDATE NM_CONTR SET OBS_ERVA = :O", {{"O", observation}});
        NoveltiesCall call = Absence("I", 8, 12);
        call.closing = closing;
        EXPECT_EQ(Run(call), 1);
        EXPECT_EQ(message_, QString::fromUtf8(message));
        // The refusal comes before anything is written, so no mark is left behind either.
        EXPECT_THAT(Booked(), testing::IsEmpty());
    }
}

TEST_P(Novelties, AnItemOfAnEarlierYearIsBookedUnderItsParametrizedConcept)
{
    database_->Exec("INSERT INTO NM_PERIO (COD_EMPR, COD_PARE, FEC_DESD, FEC_HAST, NUM_MESE) VALUES (1, 1, :D, :H, 12)",
                    {{"D", ToValue(DateTime(2023, 12, 1))}, {"H", ToValue(DateTime(2023, 12, 31))}});
    // 3,100,000 for 31 days is again 100,000 a day, so the 4 days of the absence make 400,000.
    AddPaid(10, DateTime(2023, 12, 31), 3100000, 31);
    NoveltiesCall call;
    call.start = DateTime(2023, 12, 26);
    call.end = DateTime(2023, 12, 29);
    call.days = 4;
    EXPECT_EQ(Run(call), 1);
    EXPECT_EQ(message_,
              "Error creando novedades atrasadas No se encuentra parametrizado concepto (KNmCnoav), valide..");
    // Clears the marks so that the repeated call starts from an empty table.
    database_->Exec("DELETE FROM NM_MNOAT");
    // Maps concept 10 to 700 for items of an earlier year, in place of the 600 from the protocol.
    // The payment date remains 1 August 2024.
    database_->Exec("INSERT INTO NM_CNOAV (COD_EMPR, COD_CONC, COD_COVA) VALUES (1, 10, 700)");
    ASSERT_EQ(Run(call), 0) << message_.toStdString();
    EXPECT_EQ(Booked().value(0), "novedad 700 4 días 400000 real 26/12/2023 pago 01/08/2024 sec 1");
}

TEST_P(Novelties, AnItemWithoutQuantityFailsTheRun)
{
    // The quantity paid is the divisor for the daily value, so zero has to end as a reported
    // failure.
    database_->Exec("UPDATE NM_ACUMU SET CAN_ACUM = 0");
    EXPECT_EQ(Run(Absence("I", 8, 12)), 1);
    EXPECT_THAT(message_.toStdString(), testing::StartsWith("Error creando novedades atrasadas División por cero"));
}

INSTANTIATE_TEST_SUITE_P(Engines, Novelties, BothEngines(), EngineName);

} // namespace
} // namespace tavrin
