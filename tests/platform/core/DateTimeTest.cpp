/*
 * Pins down the DateTime value type, whose serial number counts days from 1899-12-30 and carries
 * the time of day as a fraction. The tests build moments from calendar fields, serials and ISO
 * text, then compare them through equality, ordering and the accessors. Constructors and
 * FromSerial throw on impossible input, while FromIso answers with an empty optional.
 */
#include "platform/core/DateTime.h"

#include "tests/support/core/Sandbox.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

TEST(DateTime, CountsDaysFromTheEndOf1899)
{
    // The fraction runs forward even before day zero: 1899-12-29 18:00 is day -1 plus 0.75, so its
    // serial is -0.25, not -1.75. Both directions are compared exactly, without a tolerance.
    const struct {
        DateTime moment;
        double serial;
    } cases[] = {
        {DateTime(1899, 12, 30), 0},          {DateTime(1899, 12, 31), 1},  {DateTime(1899, 12, 29), -1},
        {DateTime(1899, 12, 29, 18), -0.25},  {DateTime(1900, 1, 1), 2},    {DateTime(2024, 3, 15), 45366},
        {DateTime(2024, 3, 15, 12), 45366.5}, {DateTime(1, 1, 1), -693593}, {DateTime(9999, 12, 31), 2958465},
    };
    for (const auto &[moment, serial] : cases) {
        EXPECT_EQ(moment.Serial(), serial) << moment;
        EXPECT_EQ(DateTime::FromSerial(serial), moment) << serial;
    }
}

TEST(DateTime, SplitsBeforeTheEpochIntoAnEarlierDayAndAPositiveTime)
{
    const DateTime moment(1899, 12, 29, 18, 0);
    EXPECT_EQ(moment.Days(), -1);
    EXPECT_EQ(moment.Date(), QDate(1899, 12, 29));
    EXPECT_EQ(moment.Time(), QTime(18, 0));
    EXPECT_EQ(moment.DatePart(), DateTime(1899, 12, 29));
    EXPECT_EQ(moment.TimePart(), DateTime::FromTime(QTime(18, 0)));
}

TEST(DateTime, KeepsEveryMillisecond)
{
    const DateTime moment(2024, 3, 15, 8, 30, 0, 1);
    EXPECT_EQ(moment.Time(), QTime(8, 30, 0, 1));
    EXPECT_EQ(DateTime::FromSerial(moment.Serial()), moment);
    // The last millisecond of a day must not round up into the next one; Days() still gives 45366.
    EXPECT_LT(DateTime(2024, 3, 15, 23, 59, 59, 999), DateTime(2024, 3, 16));
    EXPECT_EQ(DateTime(2024, 3, 15, 23, 59, 59, 999).Days(), 45366);
    EXPECT_EQ(moment.ToIso(), "2024-03-15 08:30:00.001");
    EXPECT_EQ(DateTime(2024, 3, 15, 8, 30).ToIso(), "2024-03-15 08:30:00");
}

TEST(DateTime, RefusesWhatIsNoDate)
{
    // Years run from 1 to 9999, so 3e6 fails as a serial because 9999-12-31 is 2958465.
    for (const auto &make : std::initializer_list<std::function<DateTime()>>{
             [] { return DateTime(2023, 2, 29); },
             [] { return DateTime(2024, 13, 1); },
             [] { return DateTime(2024, 1, 1, 24); },
             [] { return DateTime(0, 1, 1); },
             [] { return DateTime(10000, 1, 1); },
             [] { return DateTime::FromSerial(3e6); },
             [] { return DateTime::FromSerial(std::nan("")); },
             [] { return DateTime(QDate()); },
         })
        EXPECT_NE(ErrorOf<ConversionError>(make), "(no error)");
}

TEST(DateTime, ReadsIsoText)
{
    // A zone suffix is accepted but shifts nothing: 08:30:00-05:00 stays 08:30. A time alone falls
    // on day zero, and the fraction .25 means 250 milliseconds.
    const struct {
        const char *text;
        std::optional<DateTime> moment;
    } cases[] = {
        {"2024-03-15", DateTime(2024, 3, 15)},
        {"2024-03-15 08:30", DateTime(2024, 3, 15, 8, 30)},
        {"2024-03-15T08:30:15", DateTime(2024, 3, 15, 8, 30, 15)},
        {"2024-03-15T08:30:15.250", DateTime(2024, 3, 15, 8, 30, 15, 250)},
        {"2024-03-15T08:30:15.25Z", DateTime(2024, 3, 15, 8, 30, 15, 250)},
        {"2024-03-15 08:30:00-05:00", DateTime(2024, 3, 15, 8, 30)},
        {"2024-03-15 08:30:00+0100", DateTime(2024, 3, 15, 8, 30)},
        {"08:30", DateTime(1899, 12, 30, 8, 30)},
        {"0001-01-01", DateTime(1, 1, 1)},
        {"2024-02-30", std::nullopt},
        {"2024-03-15 25:00", std::nullopt},
        {"2024-03-15X08:30", std::nullopt},
        {"2024-03-15 08:30 garbage", std::nullopt},
        {"15/03/2024", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &[text, moment] : cases)
        EXPECT_EQ(DateTime::FromIso(text), moment) << text;
}

} // namespace
} // namespace tavrin
