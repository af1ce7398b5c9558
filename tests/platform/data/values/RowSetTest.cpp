/*
 * Checks the storage of rows by column: packing a column to bytes and back, refusing damaged
 * bytes, reusing the space of replaced texts and joining batches. Sample gives the rows that most
 * RowSet checks start from, while the column tests build their own to control each byte or
 * replacement. A failed conversion or a mismatch of columns must surface as a ConversionError.
 */
#include "platform/data/RowSet.h"

#include "tests/support/core/Sandbox.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

// Row 0 holds ordinary values with some awkward ones: a number beyond 32 bits, a moment before
// 30/12/1899 and a zero byte inside the blob. Row 1 is given no values, so its columns are null.
// Row 2 holds empty texts, negatives and the years 1 and 9999.
RowSet Sample()
{
    RowSet rows({{.name = "NOMBRE", .type = FieldType::String},
                 {.name = "EDAD", .type = FieldType::SmallInt},
                 {.name = "CODIGO", .type = FieldType::LargeInt},
                 {.name = "SALARIO", .type = FieldType::Currency},
                 {.name = "ACTIVO", .type = FieldType::Boolean},
                 {.name = "INGRESO", .type = FieldType::Date},
                 {.name = "ENTRADA", .type = FieldType::Time},
                 {.name = "VISTO", .type = FieldType::DateTime},
                 {.name = "FOTO", .type = FieldType::Blob}});
    rows.AppendRow({"Peña", 30, qint64(1) << 40, 1234567.89, true, ToValue(DateTime(2020, 2, 29)),
                    ToValue(DateTime::FromTime(QTime(8, 0))), ToValue(DateTime(1899, 12, 29, 6, 0, 0, 1)),
                    QByteArray("\0\xFF", 2)});
    rows.AppendRow({});
    rows.AppendRow({"", -5, qint64(-1), -0.5, false, ToValue(DateTime(1, 1, 1)), ToValue(DateTime()),
                    ToValue(DateTime(9999, 12, 31, 23, 59, 59, 999)), QByteArray()});
    return rows;
}

TEST(Column, PacksAndUnpacksEveryTypeAndNull)
{
    const RowSet rows = Sample();
    for (int c = 0; c < rows.ColumnCount(); ++c) {
        const Column &column = rows.ColumnAt(c);
        const Column back = Column::Unpack(column.Type(), column.Pack());
        ASSERT_EQ(back.Size(), column.Size()) << c;
        for (int r = 0; r < column.Size(); ++r) {
            EXPECT_EQ(back.IsNull(r), column.IsNull(r)) << c << "," << r;
            EXPECT_EQ(back.Value(r), column.Value(r)) << c << "," << r;
        }
    }
    EXPECT_EQ(rows.Value(0, 0), "Peña");
    EXPECT_TRUE(rows.ColumnAt(1).IsNull(1));
    EXPECT_FALSE(rows.ColumnAt(0).IsNull(2)) << "an empty text is not null";
    EXPECT_EQ(rows.Value(2, 0), "");
}

TEST(Column, RefusesDamagedBytes)
{
    Column texts(FieldType::String);
    texts.Append(QString("hola"));
    texts.Append(NullValue());
    Column flags(FieldType::Boolean);
    flags.Append(true);
    Column days(FieldType::Date);
    days.Append(ToValue(DateTime(2024, 1, 1)));
    // The offsets used below follow from the packed form: byte 0 is the version, bytes 2 to 5 the
    // row count with the low byte first, then one null flag a row. With two texts the flags are
    // bytes 6 and 7 and the lengths start at 8; with one boolean or date the value starts at 7.
    const QByteArray goodText = texts.Pack();
    const QByteArray goodFlag = flags.Pack();
    const QByteArray goodDay = days.Pack();
    // Takes the bytes by value, so each damaged case starts from an intact copy.
    auto changed = [](QByteArray bytes, qsizetype at, char value) {
        bytes[at] = value;
        return bytes;
    };
    const struct {
        const char *what;
        FieldType type;
        QByteArray packed;
    } cases[] = {
        {"nothing", FieldType::String, {}},
        {"another type", FieldType::Memo, goodText},
        {"another version", FieldType::String, changed(goodText, 0, 9)},
        {"a row too many", FieldType::String, changed(goodText, 2, 3)},
        {"a huge row count", FieldType::String, changed(goodText, 5, char(0x7F))},
        {"a null flag of 2", FieldType::String, changed(goodText, 7, 2)},
        {"a length past the end", FieldType::String, changed(goodText, 8, 5)},
        {"bytes cut off", FieldType::String, goodText.chopped(1)},
        {"bytes left over", FieldType::String, goodText + "x"},
        {"text that is no UTF-8", FieldType::String, changed(goodText, goodText.size() - 1, char(0xC3))},
        {"a boolean of 2", FieldType::Boolean, changed(goodFlag, 7, 2)},
        {"a date with a time", FieldType::Date, changed(goodDay, 7, 1)},
        {"a date past 9999", FieldType::Date, changed(goodDay, 13, char(0x7F))},
    };
    for (const auto &[what, type, packed] : cases)
        EXPECT_EQ(ErrorOf<ConversionError>([&] { return Column::Unpack(type, packed); }),
                  "Los datos recibidos están dañados")
            << what;
}

TEST(Column, ReusesTheSpaceOfReplacedTexts)
{
    Column column(FieldType::Memo);
    column.Append(QString("fijo"));
    column.Append(QString());
    // Without reuse these writes would pile up 2,000,000 bytes, five times the limit checked
    // below. The last one has i = 1999, and 1999 % 26 = 23 gives the letter x.
    for (int i = 0; i < 2000; ++i)
        column.Set(1, QString(1000, QChar(u'a' + i % 26)));
    EXPECT_EQ(column.Value(0), "fijo");
    EXPECT_EQ(column.Value(1), QString(1000, QChar(u'a' + 1999 % 26)));
    EXPECT_LT(column.ByteSize(), 400'000);
    column.Set(1, NullValue());
    EXPECT_TRUE(column.IsNull(1));
    EXPECT_EQ(column.BytesAt(1).size(), 0);
}

TEST(Column, JoinsAndUnpacksTextsThatWereReplacedAndKeepsThemApart)
{
    // Replaced texts leave dead bytes behind; whatever is joined or unpacked must still find each value, and a later
    // compaction must keep them all.
    const auto column = [](const QString &prefix) {
        Column texts(FieldType::String);
        for (int row = 0; row < 50; ++row)
            row % 7 == 3 ? texts.Append(NullValue()) : texts.Append(prefix + QString::number(row));
        for (int row = 0; row < 50; row += 5)
            texts.Set(row, prefix + QStringLiteral("cambiado") + QString::number(row));
        return texts;
    };
    const auto expected = [](const QString &prefix, int row) -> QVariant {
        // This test must come before the one for nulls: rows 10 and 45 start as null (10 % 7 = 3)
        // but are then replaced, being multiples of 5.
        if (row % 5 == 0)
            return prefix + QStringLiteral("cambiado") + QString::number(row);
        return row % 7 == 3 ? NullValue() : QVariant(prefix + QString::number(row));
    };
    Column joined = column(QStringLiteral("a"));
    joined.Append(column(QStringLiteral("b")));
    Column unpacked = Column::Unpack(FieldType::String, joined.Pack());
    for (Column *each : {&joined, &unpacked}) {
        ASSERT_EQ(each->Size(), 100);
        // Row 99 is rewritten until 400,000 bytes have gone through it, twice the limit below, so
        // dead bytes must be dropped along the way. The other 99 rows are then compared, to show
        // that moving the live texts mixed none up.
        for (int i = 0; i < 2000; ++i)
            each->Set(99, QString(200, QChar(u'a' + i % 26)));
        for (int row = 0; row < 99; ++row)
            EXPECT_EQ(each->Value(row), expected(row < 50 ? "a" : "b", row % 50)) << row;
        EXPECT_EQ(each->Value(99), QString(200, QChar(u'a' + 1999 % 26)));
        EXPECT_LT(each->ByteSize(), 200'000) << "the dead bytes were given back";
    }
}

TEST(RowSet, AddsNothingWhenAValueCannotBeConverted)
{
    RowSet rows = Sample();
    EXPECT_NE(ErrorOf<ConversionError>([&] {
                  // "Ana" fits its column and 40000 exceeds the 32767 of the next, so the failure
                  // comes after a good value. A column left one row longer than the others would
                  // break the set.
                  rows.AppendRow({"Ana", 40000});
                  return 0;
              }),
              "(no error)");
    EXPECT_EQ(rows.RowCount(), 3);
    for (int c = 0; c < rows.ColumnCount(); ++c)
        EXPECT_EQ(rows.ColumnAt(c).Size(), 3) << c;
}

TEST(RowSet, JoinsBatchesOfTheSameColumns)
{
    RowSet whole;
    whole.Append(Sample());
    whole.Append(Sample());
    ASSERT_EQ(whole.RowCount(), 6);
    EXPECT_EQ(whole.Fields().size(), 9u);
    EXPECT_EQ(whole.Row(3), Sample().Row(0));
    Column names = whole.ColumnAt(0);
    // Appends the column to itself, so the source grows while it is read. Row 9 is row 3 of the
    // copied half, which is the first row of the second batch.
    names.Append(names);
    ASSERT_EQ(names.Size(), 12);
    EXPECT_EQ(names.Value(9), "Peña");

    EXPECT_NE(ErrorOf<ConversionError>([&] {
                  whole.Append(RowSet({{.name = "X", .type = FieldType::Float}}));
                  return 0;
              }),
              "(no error)");
    // Two fields are declared but one column is handed over.
    Column shortColumn(FieldType::Integer);
    EXPECT_NE(ErrorOf<ConversionError>([&] {
                  return RowSet({{.name = "A", .type = FieldType::Integer}, {.name = "B", .type = FieldType::Integer}},
                                {shortColumn});
              }),
              "(no error)");
}

} // namespace
} // namespace tavrin
