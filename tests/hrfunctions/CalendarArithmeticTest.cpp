/*
 * Pins down the payroll's date arithmetic with fixed dates and expected results. Many functions
 * take a type letter that chooses between the real calendar ("A") and the commercial one ("C"),
 * where months have 30 days, and a unit letter for the amount. The tests are independent of each
 * other except for what the sandbox's settings file holds, which the last one needs absent at
 * first and then writes itself.
 */
#include "hrfunctions/general/CalendarArithmetic.h"

#include "platform/core/Errors.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "tests/support/core/Sandbox.h"

#include <QDir>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

DateTime D(int year, int month, int day)
{
    return DateTime(year, month, day);
}

TEST(CalendarArithmetic, CountsDaysInRealAndCommercialCalendars)
{
    const struct {
        DateTime from, to;
        const char *type;
        // Both counts include the two end days: 25 to 31 July is 30 - 25 + 1 = 6 in "C", because
        // the 31st counts as the 30th. They part when the dates are reversed: from 10 back to 1
        // July DiasEntre gives 10, but the consolidated count gives -9 + 1 = -8. An unknown or
        // empty type gives 0 in both.
        int days, consolidated;
    } cases[] = {
        {D(2019, 1, 1), D(2019, 12, 31), "C", 360, 360},
        {D(2019, 1, 1), D(2019, 12, 31), "A", 365, 365},
        {D(2019, 2, 1), D(2019, 2, 28), "C", 30, 30},
        {D(2019, 2, 28), D(2019, 3, 31), "C", 33, 33},
        // The end is the day before the last of a leap February: the end becomes the last, and nothing is added.
        {D(2019, 2, 28), D(2020, 2, 28), "C", 360, 362},
        {D(2019, 1, 31), D(2019, 1, 31), "C", 1, 1},
        {D(2019, 1, 31), D(2019, 1, 31), "X", 0, 0},
        {D(2024, 7, 25), D(2024, 7, 31), "C", 6, 6},
        {D(2024, 7, 10), D(2024, 7, 1), "A", 10, -8},
        {D(2024, 7, 1), D(2024, 7, 1), "", 0, 0},
    };
    for (const auto &[from, to, type, days, consolidated] : cases) {
        EXPECT_EQ(DiasEntre(from, to, QString::fromLatin1(type)), days) << from << " to " << to << " " << type;
        EXPECT_EQ(DiasEntreConsol(from, to, QString::fromLatin1(type)), consolidated)
            << from << " to " << to << " " << type;
    }
    // One hour passes between 23:00 and midnight, which is no whole day, so just the 1 for the
    // inclusive count remains. Two midnights a day apart would give 2.
    EXPECT_EQ(DiasEntre(DateTime(2024, 7, 1, 23), D(2024, 7, 2), u"A"), 1) << "the time of day does not make a day";
}

TEST(CalendarArithmetic, EveryFourthYearIsALeapYear)
{
    // Divisibility by four is the whole rule here, so 1900 and 2100 count as leap years, unlike in
    // the Gregorian calendar.
    for (const auto &[year, leap] : {std::pair{1900, true}, {2100, true}, {2000, true}, {2019, false}, {2024, true}})
        EXPECT_EQ(EsBisiesto(year), leap) << year;
    // The payroll's rule holds the day at the 29th, which the real calendar then refuses.
    EXPECT_EQ(EncodeDateC(2024, 2, 31), D(2024, 2, 29));
    // Months outside 1 to 12 roll into the neighbouring year before the day is limited: month 14
    // of 2023 is February 2024, and month 0 of 2024 is December 2023.
    EXPECT_EQ(EncodeDateC(2023, 14, 31), D(2024, 2, 29));
    EXPECT_EQ(EncodeDateC(2024, 0, 31), D(2023, 12, 31));
    EXPECT_THROW((void)EncodeDateC(2100, 2, 30), ConversionError);
}

TEST(CalendarArithmetic, AddsAmountsOfTime)
{
    const struct {
        int amount;
        // D stands for days, S for weeks, M for months, and both Y and A for years; D and M are
        // also taken in lower case.
        char unit;
        DateTime date;
        // When set, 5 days from 1 July give 7 July, one day past the plain sum.
        bool adjust;
        DateTime result;
    } cases[] = {
        {1, 'M', D(2019, 1, 31), false, D(2019, 2, 28)},
        {1, 'M', D(2020, 1, 31), false, D(2020, 2, 29)},
        {-1, 'm', D(2019, 1, 15), false, D(2018, 12, 15)},
        {5, 'd', D(2024, 7, 1), true, D(2024, 7, 7)},
        {2, 'S', D(2024, 7, 1), false, D(2024, 7, 15)},
        {1, 'Y', D(2020, 2, 29), false, D(2021, 2, 28)},
        {-1, 'A', D(2024, 3, 31), false, D(2023, 3, 31)},
        {13, 'M', D(2024, 5, 31), false, D(2025, 6, 30)},
        {1, 'M', DateTime(2024, 7, 1, 10, 30), false, D(2024, 8, 1)},
        {1, 'D', DateTime(2024, 7, 1, 10, 30), false, DateTime(2024, 7, 2, 10, 30)},
    };
    // Months and years hold the day at the end of a shorter month, so 31 May 2024 plus 13 months
    // is 30 June 2025. Adding a month drops the time of day, while adding a day keeps it.
    for (const auto &[amount, unit, date, adjust, result] : cases)
        EXPECT_EQ(SumaAFecha(amount, QChar(unit), date, adjust), result) << amount << unit << " " << date;
    EXPECT_THROW((void)SumaAFecha(1, u'X', D(2024, 7, 1), false), ConversionError);
    try {
        (void)SumaAFechaComerc(1, u'Q', D(2024, 7, 1), false, u'C');
        ADD_FAILURE() << "an unknown unit was accepted";
    } catch (const ConversionError &error) {
        EXPECT_EQ(error.Message(), "Unidad de Tiempo inválida para la función SumaAFecha");
    }
}

TEST(CalendarArithmetic, CommercialDaysStepOverThe31st)
{
    // From 25 January, five days reach the 30th, the 31st is stepped over, and the other five end
    // on 5 February. The real calendar ends a day earlier.
    EXPECT_EQ(SumaAFechaComerc(10, u'D', D(2019, 1, 25), false, u'C'), D(2019, 2, 5));
    EXPECT_EQ(SumaAFechaComerc(10, u'D', D(2019, 1, 25), false, u'A'), D(2019, 2, 4));
    // The step applies even to an amount of zero: a date on the 31st moves to the 1st.
    EXPECT_EQ(SumaAFechaComerc(0, u'D', D(2024, 7, 31), false, u'C'), D(2024, 8, 1));
    EXPECT_EQ(SumaAFechaComerc(1, u'M', D(2019, 1, 31), false, u'C'), D(2019, 2, 28));
}

TEST(CalendarArithmetic, BoundariesOfMonthsAndYears)
{
    EXPECT_EQ(UltimoDiaDelMes(D(2024, 2, 10)), D(2024, 2, 29));
    EXPECT_EQ(UltimoDiaDelMes(D(2023, 12, 31)), D(2023, 12, 31));
    EXPECT_EQ(PrimerDiaDelMes(D(2023, 12, 31)), D(2023, 12, 1));
    EXPECT_EQ(EneroPrimero(D(2023, 12, 31)), D(2023, 1, 1));
    EXPECT_EQ(DiciembreUltimo(D(2023, 2, 3)), D(2023, 12, 31));
    int year = 2019, month = 2, day = 28;
    // The day is changed in place: the last day of February becomes 30, so that the month counts
    // as full.
    ValidarLimFecCalCom(year, month, day);
    EXPECT_EQ(day, 30);
    day = 31;
    month = 4;
    ValidarLimFecCalComInic(year, month, day);
    EXPECT_EQ(day, 30);
}

TEST(CalendarArithmetic, TimeArithmeticAndElapsedTime)
{
    EXPECT_EQ(SumaATiempo(90, u'M', DateTime::FromTime(QTime(10, 0))), DateTime::FromTime(QTime(11, 30)));
    EXPECT_EQ(SumaATiempo(1500, u'L', DateTime::FromTime(QTime(10, 0, 59))), DateTime::FromTime(QTime(10, 1, 0, 500)));
    // An unknown unit leaves the time as it was, whereas SumaAFecha throws. A sum past midnight,
    // such as 10:00 plus 15 hours below, is refused.
    EXPECT_EQ(SumaATiempo(3, u'x', DateTime::FromTime(QTime(10, 0))), DateTime::FromTime(QTime(10, 0)));
    EXPECT_THROW((void)SumaATiempo(15, u'H', DateTime::FromTime(QTime(10, 0))), ConversionError);
    const DateTime start(2024, 7, 1, 8);
    EXPECT_EQ(TimeEllapsed(start, DateTime(2024, 7, 2, 10, 3, 4)), "1D:2H:3M:4S.");
    EXPECT_EQ(TimeEllapsed(start, DateTime(2024, 7, 1, 9, 2, 3)), "0D:1H:2M:3S.");
}

TEST(CalendarArithmetic, StopwatchesAndMonthNames)
{
    const DateTime started = Cronometro(2, u'I');
    EXPECT_LE(started, DateTime::Now());
    EXPECT_GE(Cronometro(2, u'R').Milliseconds(), 0);
    EXPECT_THROW((void)Cronometro(2, u'Z'), ConversionError);
    EXPECT_THROW((void)Cronometro(6, u'I'), ConversionError);
    EXPECT_EQ(NombreMes(9, u'C'), "SEPTIEMBRE");
    // The letter's case matters: the capital gives the full name, the small one three letters.
    EXPECT_EQ(NombreMes(9, u'c'), "SEP");
    EXPECT_EQ(NombreMes(13, u'C'), "");
    EXPECT_EQ(FormatearFecha(D(2024, 7, 1), "DD/MM/YYYY"), "01/07/2024");
}

TEST(CalendarArithmetic, TheServerDateFollowsTheConfiguredPattern)
{
    // Has to run before the pattern is written below, since it relies on the settings file being
    // absent.
    try {
        (void)FechaServidor(D(2024, 7, 1));
        ADD_FAILURE() << "a missing pattern was accepted";
    } catch (const Error &error) {
        EXPECT_EQ(error.Message(), "No se ha configurado un formato para fecha de servidor");
    }
    const QString path = LocalPath(QStringLiteral("C:\\Tavrin\\Version\\Textos.ini"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    Profile(path).WriteString(QStringLiteral("formatofechaservidor"), QStringLiteral("FORMATO"),
                              QStringLiteral("yyyymmdd"));
    EXPECT_EQ(FechaServidor(D(2024, 7, 1)), "20240701");
}

} // namespace
} // namespace tavrin
