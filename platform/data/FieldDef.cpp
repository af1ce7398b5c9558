/*
 * Converts loose values to what a field of a given type holds, and finds fields by name.
 * `ConvertValue` settles null, unknown type, text and blank text in that order before it looks at
 * the exact type, and `TypeOfValue` goes the other way, from a value to the type that fits it.
 */
#include "platform/data/FieldDef.h"

#include "platform/core/Errors.h"
#include "platform/core/Text.h"

#include <QDateTime>

#include <limits>

namespace tavrin {
namespace {

// Takes the wide number so that the test comes before the narrowing: 40000 for a SmallInt raises
// instead of wrapping. Both small types are returned as `int`, so the bounds must lie within it.
QVariant InRange(qint64 number, qint64 lowest, qint64 highest)
{
    if (number < lowest || number > highest)
        throw ConversionError(QStringLiteral("El valor %1 está fuera del rango del campo").arg(number));
    return int(number);
}

} // namespace

QVariant ConvertValue(const QVariant &value, FieldType type)
{
    if (!HasValue(value))
        return NullValue();
    if (type == FieldType::Unknown)
        return value;
    if (IsTextType(type))
        return ToText(value);
    // Stands after the text types, so "  " is kept in a String but becomes null in an Integer or a
    // Date.
    if (value.typeId() == QMetaType::QString && IsBlank(value.toString()))
        return NullValue();
    switch (type) {
    case FieldType::SmallInt:
        return InRange(ToLargeInteger(value), std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
    case FieldType::Integer:
        return InRange(ToLargeInteger(value), std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    case FieldType::LargeInt:
        return qlonglong(ToLargeInteger(value));
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Decimal:
        return ToFloat(value);
    case FieldType::Boolean:
        return ToBoolean(value);
    case FieldType::Date:
        // Drops the time of day, so two moments of one day become the same Date.
        return ToValue(ToDateTime(value).DatePart());
    case FieldType::Time:
        return ToValue(ToDateTime(value).TimePart());
    case FieldType::DateTime:
        return ToValue(ToDateTime(value));
    case FieldType::Blob:
    case FieldType::Graphic:
        return ToBytes(value);
    default:
        return value;
    }
}

FieldType TypeOfValue(const QVariant &value)
{
    // Asked first because the switch below knows only Qt's own type ids.
    if (IsDateTime(value))
        return FieldType::DateTime;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Int:
        return FieldType::Integer;
    // An unsigned 32-bit number can exceed the Integer range, so it counts as LargeInt.
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return FieldType::LargeInt;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::QString:
        return FieldType::String;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QTime:
        return FieldType::Time;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    default:
        return FieldType::Unknown;
    }
}

// With duplicate names the first one wins.
int IndexOfField(const FieldDefList &fields, QStringView name)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (name.compare(fields[i].name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QStringList SplitFieldNames(const QString &names)
{
    QStringList split;
    for (const QStringView name : QStringView(names).split(u';')) {
        // Empty parts are dropped: "A; B;;" gives A and B.
        QString trimmed = Trim(name);
        if (!trimmed.isEmpty())
            split.append(std::move(trimmed));
    }
    return split;
}

} // namespace tavrin
