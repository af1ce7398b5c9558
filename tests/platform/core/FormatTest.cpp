/*
 * Checks the conversions between text and dates, floats and integers, mostly through tables of
 * input and expected result. The default settings are Colombian: day first, a comma for decimals
 * and a point for thousands; InvariantFormats or a changed FormatSettings replaces them. The Parse
 * functions answer bad text with an empty optional, whereas the TextTo functions throw a
 * ConversionError with a Spanish message. The last tests feed formatted text back into the
 * parsers, so a change on one side must keep the other in step.
 */
#include "platform/core/Format.h"

#include "tests/support/core/Sandbox.h"

#include <gmock/gmock.h>

#include <limits>

namespace tavrin {
namespace {

TEST(FormatDateTime, WritesPatternsWithTheColombianSettings)
{
    const DateTime friday(2024, 3, 15, 8, 5, 9, 7);
    const DateTime evening(2024, 3, 15, 20, 30);
    // The letter m means minutes after an hour and month elsewhere: "h:m" gives 8:5, but
    // "yyyymmddhh" gives 2024031508. Any am/pm mark switches the hour to the 12-hour clock, so
    // 00:10 is written as 12. The forms am/pm and a/p are written as in the pattern, while ampm
    // takes its text from the settings. The pattern c leaves out the time at midnight, and quoted
    // text is copied without its quotes.
    const struct {
        const char *pattern;
        DateTime moment;
        const char *text;
    } cases[] = {
        {"dd/mm/yyyy", friday, "15/03/2024"},
        {"d/m/yy", DateTime(2009, 1, 2), "2/1/09"},
        {"ddd dddd", friday, "vie viernes"},
        {"mmm mmmm", friday, "mar marzo"},
        {"ddddd", friday, "15/03/2024"},
        {"dddddd", friday, "viernes, 15 de marzo de 2024"},
        {"hh:nn:ss.zzz", friday, "08:05:09.007"},
        {"h:m", friday, "8:5"},
        {"hh:mm", friday, "08:05"},
        {"yyyy-mm-dd hh:mm:ss", friday, "2024-03-15 08:05:09"},
        {"t", friday, "08:05"},
        {"tt", friday, "08:05:09"},
        {"c", friday, "15/03/2024 08:05:09"},
        {"c", DateTime(2024, 3, 15), "15/03/2024"},
        {"h:nn am/pm", evening, "8:30 pm"},
        {"h:nn AM/PM", friday, "8:05 AM"},
        {"hh a/p", evening, "08 p"},
        {"hh:nn ampm", evening, "08:30 p.m."},
        {"hh ampm", DateTime(2024, 3, 15, 0, 10), "12 a.m."},
        {"'dd' \"mm\" dd", friday, "dd mm 15"},
        {"yyyymmddhh", friday, "2024031508"},
        {"dd/mm/yyyy", DateTime(5, 6, 7), "07/06/0005"},
    };
    for (const auto &[pattern, moment, text] : cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(pattern), moment), QString::fromUtf8(text)) << pattern;
}

TEST(FormatDateTime, UsesTheSeparatorsOfTheSettings)
{
    FormatSettings settings;
    // The slash and colon in a pattern are placeholders that the settings replace, not literal
    // characters.
    settings.dateSeparator = u'-';
    settings.timeSeparator = u'.';
    EXPECT_EQ(FormatDateTime(u"dd/mm/yyyy hh:nn", DateTime(2024, 3, 15, 8, 30), settings), "15-03-2024 08.30");
    EXPECT_EQ(DateToText(DateTime(2024, 3, 15), InvariantFormats()), "2024-03-15");
    EXPECT_EQ(TimeToText(DateTime(2024, 3, 15, 8, 30)), "08:30:00");
    // One second past midnight is enough for the time to be written.
    EXPECT_EQ(DateTimeToText(DateTime(2024, 3, 15, 0, 0, 1)), "15/03/2024 00:00:01");
}

TEST(FormatFloat, WritesPatternsAndRoundsHalvesAwayFromZero)
{
    // Rounding follows the decimal digits, not the exact binary value: the double 1.005 lies
    // slightly below 1.005, yet gives 1,01. It comes before the choice of section, so 0.001 in
    // "0.00;(0.00);'cero'" becomes zero and prints cero, and -0.001 loses its minus sign. It also
    // comes before grouping: 999.5 carries to 1.000. A negative section supplies its own marks,
    // hence (3,14) without a minus.
    const struct {
        const char *pattern;
        long double value;
        const char *text;
    } cases[] = {
        {"0", 0.5, "1"},
        {"0", 1.5, "2"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0.00", 0.125, "0,13"},
        {"0.00", -0.125, "-0,13"},
        {"0.00", 1.005, "1,01"},
        {"0.00", 2.675, "2,68"},
        {"0.00", 9.995, "10,00"},
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"#,##0", 999.5, "1.000"},
        {"#,##0", 5, "5"},
        {"#,##0", 0, "0"},
        {"#.##", 0, ""},
        {"#.##", 0.5, ",5"},
        {"0.##", 1, "1"},
        {"0.0#", 1.2, "1,2"},
        {"0.0#", 1.234, "1,23"},
        {"00000", 42, "00042"},
        {"0", 123456, "123456"},
        {"$ #,##0.00", -1500.5, "-$ 1.500,50"},
        {"0.00;(0.00)", -3.14159, "(3,14)"},
        {"0.00;(0.00);'cero'", 0, "cero"},
        {"0.00;(0.00);'cero'", 0.001, "cero"},
        {"0.00", -0.001, "0,00"},
        {"0 'días'", 30, "30 días"},
        {"0.00", 12345678901234.5, "12345678901234,50"},
        {"", 1.5, "1,5"},
    };
    for (const auto &[pattern, value, text] : cases)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(pattern), value), QString::fromUtf8(text))
            << pattern << " " << double(value);
}

TEST(FormatFloat, WritesTheInvariantForm)
{
    // In a pattern the comma asks for grouping and the point marks the decimals, whatever
    // characters the settings then write.
    EXPECT_EQ(FormatFloat(u"#,##0.00", 1234.5, InvariantFormats()), "1,234.50");
    EXPECT_EQ(FloatToText(1234.5, InvariantFormats()), "1234.5");
}

TEST(FloatToText, WritesFifteenDigitsAtMost)
{
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints 0,3. Plain notation reaches
    // down to 0,0001 and up to fifteen whole digits; 0.00001 and 1e15 switch to an exponent.
    const struct {
        long double value;
        const char *text;
    } cases[] = {
        {0, "0"},
        {1.5, "1,5"},
        {-0.25, "-0,25"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3, "0,333333333333333"},
        {1234567, "1234567"},
        {0.0001, "0,0001"},
        {0.00001, "1E-5"},
        {1e15, "1E15"},
        {123456789012345, "123456789012345"},
        {std::numeric_limits<double>::infinity(), "INF"},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(FloatToText(value), text) << double(value);
}

TEST(ParseFloat, ReadsTheDecimalSeparatorAndRefusesThousands)
{
    // A thousands separator is refused rather than skipped, so "1.500" can be taken neither for
    // 1500 nor for 1.5. Spaces around the number are allowed, but not inside it. A value too large
    // for a double, such as 1e999, is no number either.
    const struct {
        const char *text;
        std::optional<double> value;
    } cases[] = {
        {"1,5", 1.5},
        {" -2,25 ", -2.25},
        {"+3", 3},
        {",5", 0.5},
        {"1500", 1500},
        {"1,5E3", 1500},
        {"1e-2", 0.01},
        {"1.500", std::nullopt},
        {"1.500,25", std::nullopt},
        {"1,5,0", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {",", std::nullopt},
        {"1e", std::nullopt},
        {"--1", std::nullopt},
        {"1 000", std::nullopt},
        {"inf", std::nullopt},
        {"0x10", std::nullopt},
        {"1e999", std::nullopt},
    };
    for (const auto &[text, value] : cases)
        EXPECT_EQ(ParseFloat(QString::fromUtf8(text)), value) << text;
    EXPECT_EQ(ParseFloat(u"1.5", InvariantFormats()), 1.5);
    // The same rule with the characters swapped: here the comma is the thousands separator.
    EXPECT_EQ(ParseFloat(u"1,500", InvariantFormats()), std::nullopt);
}

TEST(ParseInteger, ReadsWholeNumbersOnly)
{
    // The two long cases sit on either side of the 64-bit maximum: the limit itself is read, and
    // one more gives no value instead of wrapping round.
    const struct {
        const char *text;
        std::optional<qint64> value;
    } cases[] = {
        {"42", 42},
        {" -7 ", -7},
        {"+7", 7},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"9223372036854775808", std::nullopt},
        {"+-7", std::nullopt},
        {"1,0", std::nullopt},
        {"1.000", std::nullopt},
        {"", std::nullopt},
        {"12a", std::nullopt},
    };
    for (const auto &[text, value] : cases)
        EXPECT_EQ(ParseInteger(QString::fromUtf8(text)), value) << text;
    // ParseInteger could hold 3000000000, but TextToInteger refuses it, as it lies beyond the
    // 32-bit maximum of 2147483647.
    EXPECT_EQ(ErrorOf<ConversionError>([] { return TextToInteger(u"3000000000"); }),
              "'3000000000' no es un valor entero válido");
}

TEST(ParseDateTime, ReadsTheOrderOfTheShortDateFormat)
{
    // A date without a year takes the current one, so the expected value for "15/03" has to be
    // computed at run time.
    const int thisYear = QDate::currentDate().year();
    // A leading four-digit year is read as year, month, day whatever the short format says. The
    // separator may differ from the configured one but must be the same throughout, so
    // "15/03-2024" fails. With a half-day mark the hour must fit the 12-hour clock: 12:00 am is
    // midnight and 13:00 p.m. is refused. A lone number is not enough for a date.
    const struct {
        const char *text;
        std::optional<DateTime> moment;
    } cases[] = {
        {"15/03/2024", DateTime(2024, 3, 15)},
        {"5/3/2024", DateTime(2024, 3, 5)},
        {"15-03-2024", DateTime(2024, 3, 15)},
        {"15/03/24", DateTime(2024, 3, 15)},
        {"15/03", DateTime(thisYear, 3, 15)},
        {"2024-03-15", DateTime(2024, 3, 15)},
        {"2024/03/15 08:30", DateTime(2024, 3, 15, 8, 30)},
        {"15/03/2024 08:30:15", DateTime(2024, 3, 15, 8, 30, 15)},
        {"15/03/2024 8:30:15,5", DateTime(2024, 3, 15, 8, 30, 15, 500)},
        {"15/03/2024 08:30 p.m.", DateTime(2024, 3, 15, 20, 30)},
        {"15/03/2024 12:00 am", DateTime(2024, 3, 15, 0, 0)},
        {"08:30", DateTime(1899, 12, 30, 8, 30)},
        {"  15/03/2024  ", DateTime(2024, 3, 15)},
        {"31/02/2024", std::nullopt},
        {"15/13/2024", std::nullopt},
        {"15/03-2024", std::nullopt},
        {"15/03/2024 25:00", std::nullopt},
        {"15/03/2024 13:00 p.m.", std::nullopt},
        {"15/03/2024x", std::nullopt},
        {"15", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &[text, moment] : cases)
        EXPECT_EQ(ParseDateTime(QString::fromUtf8(text)), moment) << text;

    FormatSettings american;
    // Only the order of the fields in this pattern changes how the text is read.
    american.shortDateFormat = "mm/dd/yyyy";
    EXPECT_EQ(ParseDateTime(u"03/15/2024", american), DateTime(2024, 3, 15));
    EXPECT_EQ(ErrorOf<ConversionError>([] { return TextToDateTime(u"ayer"); }), "'ayer' no es una fecha y hora válida");
}

TEST(ParseDateTimeAs, ReadsADateAsItsPatternWritesIt)
{
    // Here the pattern is binding: "13/01/2025" under mm/dd/yyyy fails instead of being read as
    // day first, and a dash does not match a slash. Between separators a single digit will do, but
    // a pattern without separators needs its full width, so "2025012" fails. Month names are the
    // Spanish short forms in either case, and a time may follow the date.
    const struct {
        const char *pattern;
        const char *text;
        std::optional<DateTime> moment;
    } cases[] = {
        {"mm/dd/yyyy", "01/02/2025", DateTime(2025, 1, 2)},
        {"mm/dd/yyyy", "1/2/2025", DateTime(2025, 1, 2)},
        {"mm/dd/yyyy", "13/01/2025", std::nullopt},
        {"dd/mm/yyyy", "01/02/2025 08:30", DateTime(2025, 2, 1, 8, 30)},
        {"yyyy-mm-dd", "2025-01-02", DateTime(2025, 1, 2)},
        {"yyyy-mm-dd", "2025/01/02", std::nullopt},
        {"yyyymmdd", "20250102", DateTime(2025, 1, 2)},
        {"yyyyddmm", "20250102", DateTime(2025, 2, 1)},
        {"yyyymmdd", "2025012", std::nullopt},
        {"yyyy/mmm/dd", "2025/ENE/02", DateTime(2025, 1, 2)},
        {"yyyy-mmm-dd", "2025-dic-31", DateTime(2025, 12, 31)},
        {"yyyy-mmm-dd", "2025-xyz-31", std::nullopt},
        {"dd/mm/yy", "02/01/25", DateTime(2025, 1, 2)},
        {"dd/mm/yyyy", "30/02/2025", std::nullopt},
        {"dd/mm/yyyy", "02/01/2025x", std::nullopt},
    };
    for (const auto &[pattern, text, moment] : cases)
        EXPECT_EQ(ParseDateTimeAs(QString::fromUtf8(text), QString::fromUtf8(pattern)), moment)
            << pattern << " " << text;
    // What the date formatter writes in a pattern is read back in it.
    for (const char *pattern : {"mm/dd/yyyy", "dd/mm/yyyy", "yyyy/mm/dd", "yyyy-mm-dd", "yyyy/mmm/dd", "yyyy-mmm-dd",
                                "yyyymmdd", "yyyyddmm"}) {
        // Swapping day and month would turn 2 January into 1 February, a valid date that only the
        // comparison catches; 31 December would fail to parse.
        for (const DateTime date : {DateTime(2025, 1, 2), DateTime(1999, 12, 31)})
            EXPECT_EQ(ParseDateTimeAs(FormatDateTime(QString::fromLatin1(pattern), date), QString::fromLatin1(pattern)),
                      date)
                << pattern;
    }
}

TEST(ParseDateTime, ReadsBackWhatTheFormattersWrite)
{
    // These moments are whole seconds and cover midnight, a full time and a year of the previous
    // century.
    for (const DateTime moment : {DateTime(2024, 3, 15), DateTime(2024, 3, 15, 8, 30, 5), DateTime(1950, 1, 1, 23)})
        EXPECT_EQ(TextToDateTime(DateTimeToText(moment)), moment) << moment;
}

} // namespace
} // namespace tavrin
