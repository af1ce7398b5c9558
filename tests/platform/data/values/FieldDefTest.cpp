/*
 * Checks how a loose value becomes what a field type holds, and how fields are found by name.
 * Tables of cases feed ConvertValue, one pairing each input with the value it should give and one
 * listing input it should refuse with a ConversionError. The last test goes from a value back to
 * its type, then looks up and splits field names.
 */
#include "platform/data/FieldDef.h"

#include "tests/support/core/Sandbox.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

TEST(ConvertValue, HoldsTheValueAsTheFieldTypeDoes)
{
    // Serves three kinds of case: as a Date it loses its clock, as a Time it keeps 08:30 on the
    // fixed day 30/12/1899, and as a DateTime it is what the text must be read as.
    const QVariant moment = ToValue(DateTime(2024, 3, 15, 8, 30));
    const struct {
        QVariant value;
        FieldType type;
        QVariant held;
    } cases[] = {
        {QVariant(), FieldType::Integer, NullValue()},
        {QVariant(), FieldType::String, NullValue()},
        {QString("  "), FieldType::Integer, NullValue()},
        {QString("  "), FieldType::Date, NullValue()},
        {QString("  "), FieldType::String, QString("  ")},
        {QString(""), FieldType::Memo, QString("")},
        {QString("42"), FieldType::SmallInt, 42},
        {qint64(7), FieldType::Integer, 7},
        {QString("9000000000"), FieldType::LargeInt, qlonglong(9'000'000'000)},
        {QString("2,5"), FieldType::Currency, 2.5},
        {3, FieldType::Float, 3.0},
        {1.5, FieldType::String, QString("1,5")},
        {QString("1"), FieldType::Boolean, true},
        {moment, FieldType::Date, ToValue(DateTime(2024, 3, 15))},
        {moment, FieldType::Time, ToValue(DateTime(1899, 12, 30, 8, 30))},
        {QString("15/03/2024 08:30"), FieldType::DateTime, moment},
        {QString("ñ"), FieldType::Blob, QByteArray("\xC3\xB1")},
        {QString("x"), FieldType::Unknown, QString("x")},
    };
    for (const auto &[value, type, held] : cases) {
        const QVariant converted = ConvertValue(value, type);
        EXPECT_EQ(converted, held) << QDebug::toString(value) << " as " << int(type);
        // QVariant compares numbers by value, so an int 7 equals a 64-bit 7; a wrong type would
        // pass the line above unnoticed.
        EXPECT_EQ(converted.typeId(), held.typeId()) << QDebug::toString(value) << " as " << int(type);
    }
}

TEST(ConvertValue, RefusesWhatTheTypeCannotHold)
{
    // The whole numbers lie one step outside their range: 16 bits end at -32768 and 32767, 32 bits
    // at 2147483647. "1.500" is refused because the decimal sign is a comma, as in "2,5".
    const struct {
        QVariant value;
        FieldType type;
    } cases[] = {
        {32768, FieldType::SmallInt},
        {-32769, FieldType::SmallInt},
        {qint64(1) << 31, FieldType::Integer},
        {QString("1.500"), FieldType::Float},
        {QString("doce"), FieldType::Integer},
        {QString("31/02/2024"), FieldType::Date},
        {QString("tal vez"), FieldType::Boolean},
    };
    for (const auto &[value, type] : cases)
        EXPECT_NE(ErrorOf<ConversionError>([&] { return ConvertValue(value, type); }), "(no error)")
            << QDebug::toString(value) << " as " << int(type);
}

TEST(FieldDef, FindsAndSplitsNames)
{
    EXPECT_EQ(TypeOfValue(NullValue()), FieldType::Unknown);
    EXPECT_EQ(TypeOfValue(QVariant()), FieldType::Unknown);
    EXPECT_EQ(TypeOfValue(ToValue(DateTime())), FieldType::DateTime);
    EXPECT_EQ(TypeOfValue(qint64(1)), FieldType::LargeInt);
    EXPECT_EQ(TypeOfValue(QByteArray("x")), FieldType::Blob);

    const FieldDefList fields = {{.name = "EMP_CODI"}, {.name = "Año"}};
    EXPECT_EQ(IndexOfField(fields, u"emp_codi"), 0);
    EXPECT_EQ(IndexOfField(fields, u"AÑO"), 1);
    EXPECT_EQ(IndexOfField(fields, u"EMP"), -1);
    EXPECT_EQ(SplitFieldNames(" EMP_CODI ; CON_CODI;;"), QStringList({"EMP_CODI", "CON_CODI"}));
}

} // namespace
} // namespace tavrin
