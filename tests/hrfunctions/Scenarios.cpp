/*
 * Holds one worked case from its starting rows to its expected result. A caller prepares the data,
 * runs the postponement and then the novelties with the two parameter sets given here, and finally
 * checks the tables. The expected values are written out by hand instead of being computed, so
 * they change together with the prepared data. Several checks read a whole table without naming
 * the employee, so the database should hold no other case.
 */
#include "tests/hrfunctions/Scenarios.h"

#include "platform/core/Value.h"

#include <gtest/gtest.h>

namespace tavrin {

void PrepareIllnessDuringVacation(PayrollDatabase &database)
{
    database.AddEmployee(1001);
    // Row 1 covers 15 calendar days and 11 working ones: 1 July 2024 is a Monday, so the span has
    // two full weeks of five and Monday the 15th.
    database.AddVacation(1001, {1, July(1), July(15), 15, 11});
    // The illness takes the last five days of the block, which leaves 1 to 10 July to be split
    // off.
    database.AddAbsence(1001, 50, July(11), July(15));
    // The number 3 and these two dates come back in the postponement rows as SEC_EMPL, FEC_INID
    // and FEC_FIND.
    database.Exec("INSERT INTO NM_VACAC (COD_EMPR, COD_EMPL, NRO_CONT, SEC_EMPL, FEC_DIS1, FEC_DIS2) VALUES (1, 1001, "
                  "'C1', 3, :D, :H)",
                  {{"D", ToValue(July(1))}, {"H", ToValue(July(15))}});
    database.Exec("INSERT INTO NM_EPARC (COD_EMPR, COD_PROA, MAN_NATR) VALUES (1, 5, 'S')");
    database.Exec("INSERT INTO NM_CONCE (COD_EMPR, COD_CONC, DIA_CONT) VALUES (1, 10, 500)");
    // Leads from the paid concept 10 to the late concept 600, through the same 5 that NM_EPARC
    // names above.
    database.Exec("INSERT INTO NM_PROTO (COD_EMPR, COD_PROT, COD_CONC, RAN_VARI) VALUES (1, 5, 10, 600)");
    // 3,000,000 over 30 days is 100,000 a day, from which the five days of illness give the
    // 500,000 expected below.
    database.Exec("INSERT INTO NM_ACUMU (COD_EMPR, COD_EMPL, NRO_CONT, COD_CONC, FEC_ACUM, VAL_ACUM, CAN_ACUM) VALUES "
                  "(1, 1001, 'C1', 10, :D, 3000000, 30)",
                  {{"D", ToValue(July(31))}});
}

PostponeCall IllnessPostponement()
{
    // Only the start and the length are set here; the other fields keep the values that a new
    // PostponeCall has. Five days from the 11th reach the 15th, the end of the prepared illness.
    PostponeCall call;
    call.start = July(11);
    call.days = 5;
    return call;
}

NoveltiesCall IllnessNovelties()
{
    // The end and the number of days are given separately and have to agree, with both ends
    // counted: 15 - 11 + 1 = 5.
    NoveltiesCall call;
    call.start = July(11);
    call.end = July(15);
    call.days = 5;
    return call;
}

// Run this after both calls, since it checks the tables of the two together. A failed ASSERT
// leaves this function but not the calling test; the row counts are asserted first because the
// cells after them are read by row number.
void ExpectIllnessRows(PayrollDatabase &database)
{
    // The part before the illness stays, as a row of its own; only the five days left move behind it.
    const RowSet days = database.VacationRows(1001);
    ASSERT_EQ(days.RowCount(), 2);
    // In date order the new row 2 comes before the block's own row 1. The first part has 8 working
    // days, and 8 × 8 gives 64 hours. The five moved days run from Tuesday the 16th to Saturday
    // the 20th, so 4 of them are working days and make 32 hours.
    const struct {
        int from, to, days, working, hours, row;
    } expected[] = {{1, 10, 10, 8, 64, 2}, {16, 20, 5, 4, 32, 1}};
    for (int row = 0; row < 2; ++row) {
        const auto &want = expected[row];
        EXPECT_EQ(DateCell(days, row, u"FEC_DESD"), July(want.from)) << row;
        EXPECT_EQ(DateCell(days, row, u"FEC_HAST"), July(want.to)) << row;
        EXPECT_EQ(ToInteger(Cell(days, row, u"NUM_DIAS")), want.days) << row;
        EXPECT_EQ(ToInteger(Cell(days, row, u"DIA_REAL")), want.working) << row;
        EXPECT_EQ(ToInteger(Cell(days, row, u"NUM_HORA")), want.hours) << row;
        EXPECT_EQ(ToInteger(Cell(days, row, u"RMT_DIAS")), want.row) << row;
        EXPECT_EQ(ToText(Cell(days, row, u"APL_VACA")), "S") << row;
        EXPECT_EQ(ToInteger(Cell(days, row, u"CAS_CONT")), 9) << row;
    }

    // Concept 100 keeps the illness out of this result, and the order by date puts the split-off
    // part in row 0. The illness is counted on its own further down.
    const RowSet absences = database.Rows(
        "SELECT RMT_DIAS, FEC_DESD, FEC_HAST, FEC_INIC, CAN_AUSE, DIA_REAL, NUM_HORA, COD_CONC, TIP_AUSE, NUM_RESO, "
        "FEC_RESO, UNI_AUSE, OBS_ERVA, ACT_USUA, ACT_ESTA, GEN_NOVE, TIP_REMU, DIA_ATRA, APL_VACA, CAS_CONT FROM "
        "NM_AUSEN "
        "WHERE COD_EMPL = 1001 AND COD_CONC = 100 ORDER BY FEC_DESD");
    ASSERT_EQ(absences.RowCount(), 2);
    // The new row of the part before the illness.
    EXPECT_EQ(ToInteger(Cell(absences, 0, u"RMT_DIAS")), 2);
    EXPECT_EQ(DateCell(absences, 0, u"FEC_DESD"), July(1));
    EXPECT_EQ(DateCell(absences, 0, u"FEC_HAST"), July(10));
    EXPECT_EQ(DateCell(absences, 0, u"FEC_INIC"), July(1));
    EXPECT_EQ(ToInteger(Cell(absences, 0, u"CAN_AUSE")), 10);
    EXPECT_EQ(ToInteger(Cell(absences, 0, u"DIA_REAL")), 8);
    EXPECT_EQ(ToText(Cell(absences, 0, u"TIP_AUSE")), "R");
    EXPECT_EQ(ToText(Cell(absences, 0, u"NUM_RESO")), "R-77");
    // FEC_RESO is the date of the filing and matches the end of this part only by coincidence of
    // the chosen dates.
    EXPECT_EQ(DateCell(absences, 0, u"FEC_RESO"), July(10));
    EXPECT_EQ(ToText(Cell(absences, 0, u"UNI_AUSE")), "D");
    EXPECT_EQ(ToText(Cell(absences, 0, u"OBS_ERVA")), "REGISTRO VACACIONES");
    EXPECT_EQ(ToText(Cell(absences, 0, u"ACT_USUA")), "NOMINA");
    EXPECT_EQ(ToText(Cell(absences, 0, u"GEN_NOVE")), "N");
    EXPECT_EQ(ToText(Cell(absences, 0, u"TIP_REMU")), "C");
    EXPECT_TRUE(IsNull(Cell(absences, 0, u"DIA_ATRA")));
    EXPECT_EQ(ToInteger(Cell(absences, 0, u"CAS_CONT")), 9);
    // The block's own absence row follows it.
    EXPECT_EQ(ToInteger(Cell(absences, 1, u"RMT_DIAS")), 1);
    EXPECT_EQ(DateCell(absences, 1, u"FEC_DESD"), July(16));
    EXPECT_EQ(DateCell(absences, 1, u"FEC_HAST"), July(20));
    EXPECT_EQ(ToInteger(Cell(absences, 1, u"CAN_AUSE")), 5);
    EXPECT_EQ(ToInteger(Cell(absences, 1, u"DIA_REAL")), 4);
    EXPECT_EQ(ToInteger(Cell(absences, 1, u"NUM_HORA")), 32);
    EXPECT_EQ(ToText(Cell(absences, 1, u"APL_VACA")), "S");
    EXPECT_EQ(database.Count("SELECT COUNT(*) FROM NM_AUSEN WHERE COD_CONC = 200"), 1) << "the illness stays";

    // The interruption and the re-scheduling of the moved days, under period 3.
    const RowSet postponements = database.Rows(
        "SELECT SEC_EMPL, SEC_APLA, DIA_APLA, DIA_TOMA, COD_CONC, IND_FUNC, OBS_ERVA, TIP_DIAS, TIP_INTE, FEC_APLA, "
        "FEC_INID, FEC_FIND, FOR_RELI, EST_PRVA, FEC_DISD, FEC_DISH, IND_REAN, COD_RESP, CAS_CONT, ACT_ESTA FROM "
        "NM_APLVA "
        "ORDER BY SEC_APLA");
    ASSERT_EQ(postponements.RowCount(), 2);
    // The two rows share these values. They differ in the sequence, 1 and 2, and in DIA_TOMA:
    // nothing is taken in the interruption, and five days in the re-scheduling.
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(ToInteger(Cell(postponements, row, u"SEC_EMPL")), 3);
        EXPECT_EQ(ToInteger(Cell(postponements, row, u"SEC_APLA")), row + 1);
        EXPECT_EQ(ToInteger(Cell(postponements, row, u"DIA_APLA")), 5);
        EXPECT_EQ(ToInteger(Cell(postponements, row, u"DIA_TOMA")), row == 0 ? 0 : 5);
        EXPECT_EQ(ToInteger(Cell(postponements, row, u"COD_CONC")), 100);
        EXPECT_EQ(ToText(Cell(postponements, row, u"IND_FUNC")), "V");
        EXPECT_EQ(ToText(Cell(postponements, row, u"OBS_ERVA")), "INTERRUPCION DE VACACIONES POR INCAPACIDAD N.");
        EXPECT_EQ(ToText(Cell(postponements, row, u"TIP_DIAS")), "N");
        EXPECT_EQ(ToText(Cell(postponements, row, u"TIP_INTE")), "A");
        EXPECT_EQ(DateCell(postponements, row, u"FEC_APLA"), July(11));
        // These stay at the period as first enjoyed, 1 to 15 July, and do not follow the moved
        // days.
        EXPECT_EQ(DateCell(postponements, row, u"FEC_INID"), July(1));
        EXPECT_EQ(DateCell(postponements, row, u"FEC_FIND"), July(15));
        EXPECT_EQ(ToText(Cell(postponements, row, u"FOR_RELI")), "T");
        EXPECT_EQ(ToText(Cell(postponements, row, u"EST_PRVA")), "A");
        EXPECT_EQ(ToInteger(Cell(postponements, row, u"COD_RESP")), 77);
        EXPECT_EQ(ToInteger(Cell(postponements, row, u"CAS_CONT")), 9);
    }
    // The interruption has no new dates. The second row carries 16 to 20 July, the same span as
    // the moved vacation row.
    EXPECT_TRUE(IsNull(Cell(postponements, 0, u"FEC_DISD")));
    EXPECT_TRUE(IsNull(Cell(postponements, 0, u"IND_REAN")));
    EXPECT_EQ(DateCell(postponements, 1, u"FEC_DISD"), July(16));
    EXPECT_EQ(DateCell(postponements, 1, u"FEC_DISH"), July(20));
    EXPECT_EQ(ToText(Cell(postponements, 1, u"IND_REAN")), "S");

    // Paid in August for the five days of July that the illness took: 3,000,000 × 5 / 30, under concept 600.
    const RowSet novelties = database.Rows(
        "SELECT COD_CONC, SEC_CONC, FEC_PAGO, FEC_REAL, TIP_NOVE, CAN_NOVE, VAL_CUOT, NUM_CUOT, VAL_TOTA, SAL_NOVE, "
        "COD_CCOS, COD_TERC, ABR_APLI, SEC_APLI, EST_NOVE, ACT_USUA, ACT_ESTA, CAS_CONT FROM NM_NOVED");
    ASSERT_EQ(novelties.RowCount(), 1);
    // The values stand in the order of the SELECT above and are compared by position, so a column
    // added there needs its value at the same place here.
    const QVariantList want{600,
                            1,
                            ToValue(DateTime(2024, 8, 1)),
                            ToValue(July(11)),
                            "V",
                            5,
                            500000,
                            1,
                            0,
                            0,
                            40,
                            0,
                            "NM",
                            3,
                            "D",
                            "NOMINA",
                            "A",
                            9};
    // The message names the column, because the position alone would say little when one of these
    // values differs.
    for (int column = 0; column < int(want.size()); ++column)
        EXPECT_EQ(CompareValues(novelties.Value(0, column), want[column]), 0)
            << novelties.Fields()[column].name.toStdString() << ": "
            << ToText(novelties.Value(0, column)).toStdString();

    const RowSet marks = database.Rows("SELECT TIP_AUSE, FEC_INIC, FEC_FINT, FEC_FINA, FEC_NOVE, DIA_NOVE, CAS_CONT, "
                                       "ACT_USUA, ACT_ESTA FROM NM_MNOAT");
    ASSERT_EQ(marks.RowCount(), 1);
    EXPECT_EQ(ToText(Cell(marks, 0, u"TIP_AUSE")), "I");
    EXPECT_EQ(DateCell(marks, 0, u"FEC_INIC"), July(11));
    EXPECT_EQ(DateCell(marks, 0, u"FEC_FINA"), July(15));
    // FEC_FINA is the end of the illness, while FEC_FINT is the closing date of the payroll, 31
    // July.
    EXPECT_EQ(DateCell(marks, 0, u"FEC_FINT"), July(31));
    // The novelties are stamped with the current date, so the call and this check have to run on
    // the same day.
    EXPECT_EQ(DateCell(marks, 0, u"FEC_NOVE"), DateTime::Today());
    EXPECT_EQ(ToInteger(Cell(marks, 0, u"DIA_NOVE")), 5);
    EXPECT_EQ(ToInteger(Cell(marks, 0, u"CAS_CONT")), 9);
    EXPECT_EQ(ToText(Cell(marks, 0, u"ACT_USUA")), "NOMINA");
    EXPECT_EQ(ToText(Cell(marks, 0, u"ACT_ESTA")), "A");
}

} // namespace tavrin
