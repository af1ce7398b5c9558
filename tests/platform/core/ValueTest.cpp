/*
 * Checks the conversions and comparisons made on QVariant values. Missing values come in two
 * kinds, an invalid QVariant that counts as empty and NullValue(), which are told apart by tests
 * but convert alike to zero, false or an empty text. Texts are read and written with a decimal
 * comma and the day first. What cannot be converted throws ConversionError, and CompareValues()
 * throws it too when one side does not convert to the kind of the other.
 */
#include "platform/core/Value.h"

#include "platform/core/Format.h"
#include "tests/support/core/Sandbox.h"

#include <gmock/gmock.h>

#include <limits>

namespace tavrin {
namespace {

TEST(Value, KeepsNullAndEmptyApart)
{
    EXPECT_TRUE(IsEmpty(QVariant()));
    EXPECT_FALSE(IsNull(QVariant()));
    EXPECT_TRUE(IsNull(NullValue()));
    EXPECT_FALSE(IsEmpty(NullValue()));
    EXPECT_FALSE(HasValue(NullValue()));
    // An empty text is a value, even when the QString itself is null.
    EXPECT_TRUE(HasValue(QString()));
    EXPECT_TRUE(HasValue(0));
    for (const QVariant &missing : {QVariant(), NullValue()}) {
        EXPECT_EQ(ToText(missing), "");
        EXPECT_EQ(ToInteger(missing), 0);
        EXPECT_EQ(ToFloat(missing), 0);
        EXPECT_FALSE(ToBoolean(missing));
        EXPECT_EQ(ToDateTime(missing), DateTime());
        EXPECT_EQ(ToBytes(missing), QByteArray());
    }
}

TEST(Value, TellsItsKind)
{
    EXPECT_TRUE(IsDateTime(ToValue(DateTime(2024, 1, 1))));
    EXPECT_FALSE(IsDateTime(QDate(2024, 1, 1)));
    EXPECT_TRUE(IsInteger(qint64(5)));
    EXPECT_FALSE(IsInteger(5.0));
    // A truth value is not taken for an integer, although ToBoolean() accepts integers.
    EXPECT_FALSE(IsInteger(true));
    EXPECT_TRUE(IsNumber(5.0));
    EXPECT_FALSE(IsNumber(QString("5")));
}

TEST(Value, ConvertsWithTheRegionalSettings)
{
    const QVariant moment = ToValue(DateTime(2024, 3, 15, 8, 30));
    EXPECT_EQ(ToText(1.5), "1,5");
    EXPECT_EQ(ToText(qint64(-12)), "-12");
    EXPECT_EQ(ToText(true), "True");
    EXPECT_EQ(ToText(moment), "15/03/2024 08:30:00");
    EXPECT_EQ(ToText(QByteArray("añ")), "añ");
    EXPECT_EQ(ToFloat(QString("2,5")), 2.5);
    // A moment as a number has the day as its whole part and the time as the fraction: 8:30 is 8.5
    // / 24 of a day.
    EXPECT_EQ(ToFloat(moment), 45366 + 8.5 / 24);
    EXPECT_EQ(ToInteger(QString(" 42 ")), 42);
    // Halves round away from zero. Rounding to the even neighbour would give 2 and -2 here.
    EXPECT_EQ(ToInteger(2.5), 3);
    EXPECT_EQ(ToInteger(-2.5), -3);
    EXPECT_EQ(ToInteger(moment), 45366);
    EXPECT_TRUE(ToBoolean(QString("TRUE")));
    EXPECT_FALSE(ToBoolean(QString("0")));
    EXPECT_TRUE(ToBoolean(7));
    EXPECT_EQ(ToDateTime(QString("15/03/2024 08:30")), DateTime(2024, 3, 15, 8, 30));
    EXPECT_EQ(ToDateTime(45366.5), DateTime(2024, 3, 15, 12));
    // The clock reading is kept as it stands, 8:30, though the QDateTime is marked as UTC.
    EXPECT_EQ(ToDateTime(QDateTime(QDate(2024, 3, 15), QTime(8, 30), Qt::UTC)), DateTime(2024, 3, 15, 8, 30));
    EXPECT_EQ(ToBytes(QString("ñ")), QByteArray("\xC3\xB1"));
}

TEST(Value, RefusesWhatCannotBeConverted)
{
    // A fraction is refused as text, though the number 2.5 is rounded. 3,000,000,000 is above the
    // 32-bit limit of 2,147,483,647, the largest quint64 does not fit a signed 64-bit integer, and
    // a point is not accepted as a thousands separator.
    const std::function<void()> cases[] = {
        [] { (void)ToInteger(QString("1,5")); },
        [] { (void)ToInteger(qint64(3'000'000'000)); },
        [] { (void)ToLargeInteger(std::numeric_limits<quint64>::max()); },
        [] { (void)ToLargeInteger(std::numeric_limits<double>::infinity()); },
        [] { (void)ToFloat(QString("1.500")); },
        [] { (void)ToFloat(QByteArray("1")); },
        [] { (void)ToBoolean(QString("quizás")); },
        [] { (void)ToDateTime(QString("ayer")); },
        [] { (void)ToDateTime(true); },
        [] { (void)ToText(QVariantList{1}); },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NE(ErrorOf<ConversionError>([&] {
                      cases[i]();
                      return 0;
                  }),
                  "(no error)")
            << "case " << i;
}

TEST(Value, ComparesNullFirstAndTextsByCharacterCode)
{
    // Both kinds of missing value tie and come before everything else, even an empty text. "B"
    // precedes "a" because 66 is less than 97. The largest quint64 must not wrap to -1, and the
    // two neighbouring qint64 values would tie if compared as doubles. A text set against a number
    // or a moment is converted first, so "10" is above 9.
    const struct {
        QVariant left, right;
        int order;
    } cases[] = {
        {NullValue(), 1, -1},
        {1, QVariant(), 1},
        {QVariant(), NullValue(), 0},
        {NullValue(), QString(), -1},
        {QString("B"), QString("a"), -1},
        {QString("a"), QString("a"), 0},
        {QString("abc"), QString("ab"), 1},
        {1, 2.5, -1},
        {qint64(3), 3, 0},
        {std::numeric_limits<quint64>::max(), qint64(-1), 1},
        {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max() - 1, 1},
        {QString("10"), 9, 1},
        {QString("2,5"), 2.5, 0},
        {ToValue(DateTime(2024, 1, 1)), QString("31/12/2023"), 1},
        {ToValue(DateTime(2024, 1, 1)), ToValue(DateTime(2024, 1, 1, 0, 0, 0, 1)), -1},
        {false, true, -1},
        {QByteArray("ab"), QByteArray("b"), -1},
        {QVariantList{1, 2}, QVariantList{1, 3}, -1},
    };
    for (const auto &[left, right, order] : cases) {
        EXPECT_EQ(CompareValues(left, right), order) << QDebug::toString(left) << " " << QDebug::toString(right);
        // Swapping the sides must flip the sign, or sorting with this comparison would give no
        // dependable order.
        EXPECT_EQ(CompareValues(right, left), -order) << QDebug::toString(right) << " " << QDebug::toString(left);
    }
    EXPECT_NE(ErrorOf<ConversionError>([] { return CompareValues(QString("x"), 1); }), "(no error)");
}

} // namespace
} // namespace tavrin
