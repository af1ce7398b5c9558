/*
 * Turns what the drivers say of a result column into the program's own field definitions, and
 * their text values into column data. A declared SQLite type or a PostgreSQL type number first
 * becomes a ColumnShape, which Define passes through the map rules and completes with what the
 * catalogue knows of the origin column. Values are then read according to the type of the column
 * that receives them, not the type the database gave. The functions keep no state between calls.
 */
#include "platform/database/DbSessionPrivate.h"

#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/data/SqlTokens.h"
#include "platform/database/DeltaResolver.h"

#include <QAtomicInteger>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <charconv>
#include <cmath>

namespace tavrin {

// PostgreSQL folds unquoted names to lower case, so a capital shows that the name was quoted and
// its case matters. Thus "clientes" becomes "CLIENTES", while "Clientes" stays as it is.
QString ReportedName(const QString &name)
{
    if (!IsIdentifier(name))
        return name;
    for (const QChar character : name) {
        if (character >= u'A' && character <= u'Z')
            return name;
    }
    return UpperAscii(name);
}

namespace {

/// Reads "(p)" or "(p, s)" after a type name.
void ReadBounds(const QString &declared, int &first, int &second)
{
    // Without both parentheses the bounds keep the caller's values, so the caller has to set them
    // first.
    const qsizetype open = declared.indexOf(u'(');
    const qsizetype close = declared.indexOf(u')', open);
    if (open < 0 || close < 0)
        return;
    // A part that is absent or not a number counts as 0: "(12, 2)" gives 12 and 2, "(40)" gives 40
    // and 0.
    const QStringList parts = declared.mid(open + 1, close - open - 1).split(u',');
    first = parts.value(0).trimmed().toInt();
    second = parts.value(1).trimmed().toInt();
}
std::optional<double> ReadDouble(const char *text, int length)
{
    double value = 0;
    const char *end = text + length;
    while (text < end && (*text == '$' || *text == ' '))
        ++text;
    // from_chars expects a decimal point whatever the locale. Empty text and values out of range
    // end as nullopt.
    const auto [stop, error] = std::from_chars(text, end, value);
    if (error != std::errc())
        return std::nullopt;
    (void)stop;
    return value;
}

// Whole integers are read directly, since a double would lose digits beyond 53 bits. Other numbers
// go through ReadDouble and are rounded, halves away from zero: "42.0" gives 42 and "2.5" gives 3.
std::optional<qint64> ReadInteger(const char *text, int length)
{
    qint64 value = 0;
    const auto [stop, error] = std::from_chars(text, text + length, value);
    if (error == std::errc() && stop == text + length)
        return value;
    if (const auto number = ReadDouble(text, length))
        return qint64(std::llround(*number));
    return std::nullopt;
}

} // namespace

// Matches words inside the declared type, so the order of the tests decides. An expression has no
// declared type and stays Unknown, while a declared type that matches nothing becomes WideString.
ColumnShape SqliteShape(const char *declaredType)
{
    ColumnShape shape;
    if (!declaredType)
        return shape;
    const QString declared = QString::fromUtf8(declaredType).toUpper();
    int first = 0, second = 0;
    ReadBounds(declared, first, second);
    const auto has = [&](const char *word) { return declared.contains(QLatin1String(word)); };
    if (has("BOOL")) {
        // "POINT" and "INTERVAL" both contain "INT". Without the exclusions "FLOATING POINT" would
        // become Int32 instead of reaching the test for "FLOA".
        shape.type = DbType::Boolean;
    } else if (has("INT") && !has("POINT") && !has("INTERVAL")) {
        shape.type = has("SMALL") || has("TINY") || has("INT2") ? DbType::Int16
                     : has("BIG") || has("INT8")                ? DbType::Int64
                                                                : DbType::Int32;
    } else if (has("NUMERIC") || has("DECIMAL")) {
        shape.precision = first;
        shape.scale = second;
        // NUMERIC(12, 2) becomes BCD; NUMERIC(20, 4) and a bare NUMERIC, whose precision is 0,
        // become FmtBCD.
        shape.type = first > 0 && first <= 18 ? DbType::BCD : DbType::FmtBCD;
    } else if (has("MONEY")) {
        shape.type = DbType::Currency;
    } else if (has("REAL") || has("FLOA") || has("DOUB")) {
        // TIMESTAMP and DATETIME have to be tested before DATE and TIME, whose words they contain.
        shape.type = DbType::Double;
    } else if (has("TIMESTAMP")) {
        shape.type = DbType::DateTimeStamp;
    } else if (has("DATETIME")) {
        shape.type = DbType::DateTime;
    } else if (has("DATE")) {
        shape.type = DbType::Date;
    } else if (has("TIME")) {
        shape.type = DbType::Time;
    } else if (has("CHAR")) {
        shape.type = declared.startsWith(u'N') ? DbType::WideString : DbType::AnsiString;
        shape.size = first;
    } else if (has("TEXT") || has("CLOB")) {
        shape.type = DbType::WideMemo;
    } else if (has("BLOB") || has("BYTEA") || has("BINARY")) {
        shape.type = DbType::Blob;
    } else {
        shape.type = DbType::WideString;
    }
    return shape;
}

// The modifier is -1 when the type was declared without bounds, which leaves precision, scale and
// size at 0.
ColumnShape PostgresShape(Oid type, int modifier, bool fromTable)
{
    ColumnShape shape;
    switch (type) {
    case BoolOid:
        shape.type = DbType::Boolean;
        break;
    case Int2Oid:
        shape.type = DbType::Int16;
        break;
    case Int4Oid:
        shape.type = DbType::Int32;
        break;
    case Int8Oid:
    case OidOid:
        shape.type = DbType::Int64;
        break;
    case Float4Oid:
    case Float8Oid:
        shape.type = DbType::Double;
        break;
    case NumericOid:
        if (modifier >= 4) {
            // The modifier holds precision and scale in 16 bits each, plus 4. For NUMERIC(12, 2)
            // it is 786438: less 4 that is 786434, whose upper half is 12 and lower half 2.
            shape.precision = ((modifier - 4) >> 16) & 0xffff;
            shape.scale = (modifier - 4) & 0xffff;
        }
        shape.type = shape.precision > 0 && shape.precision <= 18 ? DbType::BCD : DbType::FmtBCD;
        break;
    case MoneyOid:
        shape.type = DbType::Currency;
        break;
    case TextOid:
        shape.type = fromTable ? DbType::WideMemo : DbType::WideString;
        break;
    case VarcharOid:
    case BpcharOid:
        shape.type = DbType::WideString;
        // The length also carries the extra 4, so VARCHAR(40) arrives as 44.
        shape.size = modifier >= 4 ? modifier - 4 : 0;
        break;
    case CharOid:
        shape.type = DbType::WideString;
        shape.size = 1;
        break;
    case NameOid:
        shape.type = DbType::WideString;
        // PostgreSQL's name type holds 64 bytes, the last one for the terminator.
        shape.size = 63;
        break;
    case DateOid:
        shape.type = DbType::Date;
        break;
    case TimeOid:
    case TimeTzOid:
        shape.type = DbType::Time;
        break;
    case TimestampOid:
    case TimestampTzOid:
        shape.type = DbType::DateTimeStamp;
        break;
    case ByteaOid:
        shape.type = DbType::Blob;
        break;
    default:
        shape.type = DbType::WideString;
    }
    return shape;
}

// The shape's type passes through the map rules before anything else is settled, so the size is
// kept by the mapped type: a column mapped away from String loses it.
FieldDef Define(const QString &name, const ColumnShape &shape, const FormatOptions &formats, const TableInfo *table,
                const QString &origin)
{
    FieldDef def;
    def.name = ReportedName(name);
    def.type = FieldTypeOf(formats.Map(shape.type, shape.precision, shape.scale));
    def.size = def.type == FieldType::String ? shape.size : 0;
    // An origin that the table does not list is treated like no table at all.
    const ColumnInfo *column = table ? table->Find(origin) : nullptr;
    if (!column) {
        // A computed column has no place to be written to.
        def.flags = {};
        return def;
    }
    def.table = table->name;
    def.required = column->required;
    if (column->key)
        def.flags |= ProviderFlag::InKey;
    return def;
}

// Appends one value or raises before touching the column. The text must not be null;
// AppendPostgres deals with nulls before coming here.
void AppendText(Column &column, const char *text, int length)
{
    const FieldType type = column.Type();
    if (IsTextType(type) || IsBinaryType(type)) {
        column.AppendBytes(QByteArrayView(text, length));
    } else if (type == FieldType::Boolean) {
        // The first character decides, so "t", "true" and "1" are true, and empty text is false.
        column.AppendInteger(length > 0 && (text[0] == 't' || text[0] == 'T' || text[0] == '1'));
    } else if (IsIntegerType(type)) {
        const auto value = ReadInteger(text, length);
        if (!value)
            throw ConversionError(QStringLiteral("«%1» no es un número entero").arg(QString::fromUtf8(text, length)));
        column.AppendInteger(*value);
    } else if (IsFloatType(type)) {
        const auto value = ReadDouble(text, length);
        if (!value)
            throw ConversionError(QStringLiteral("«%1» no es un número").arg(QString::fromUtf8(text, length)));
        column.AppendFloat(*value);
    } else if (IsDateTimeType(type)) {
        const auto moment = DateTime::FromIso(QByteArrayView(text, length));
        if (moment)
            column.AppendInteger(moment->Milliseconds());
        else
            column.AppendNull(); // "infinity" and the like have no place in a date-time
    } else {
        column.AppendBytes(QByteArrayView(text, length));
    }
}

// Null is told by the pointer, not by the length, so an empty string remains a value.
void AppendPostgres(Column &column, const char *text, int length, bool bytea)
{
    if (!text) {
        column.AppendNull();
    } else if (bytea) {
        // Either output form of bytea, hex or escaped: Qt's driver asks for the escaped one.
        std::size_t size = 0;
        // PQunescapeBytea reads up to the terminating zero and ignores length. The decoded bytes
        // may contain zeros themselves, so their count comes from size, and the buffer is libpq's
        // to free.
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &size);
        column.AppendBytes(QByteArrayView(reinterpret_cast<const char *>(bytes), qsizetype(size)));
        PQfreemem(bytes);
    } else {
        AppendText(column, text, length);
    }
}

} // namespace tavrin
