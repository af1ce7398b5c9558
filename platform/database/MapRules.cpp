/*
 * Decides which type a result column takes on its way from the driver to a field.
 * FormatOptions::Map passes the driver's type, precision and scale through an ordered list of
 * rules, and FieldTypeOf then gives the field type for a database type. StandardMapRules supplies
 * ready lists by driver name.
 */
#include "platform/database/MapRules.h"

namespace tavrin {

bool MapRule::Matches(DbType type, int precision, int scale) const
{
    if (type != source)
        return false;
    // Bounds are inclusive, and an unset one is not tested.
    if ((precisionMin && precision < *precisionMin) || (precisionMax && precision > *precisionMax))
        return false;
    return !((scaleMin && scale < *scaleMin) || (scaleMax && scale > *scaleMax));
}

DbType FormatOptions::Map(DbType type, int precision, int scale) const
{
    if (!ownMapRules)
        return type;
    // Rules are not chained: a target is not matched again against the list.
    for (const MapRule &rule : mapRules) {
        if (rule.Matches(type, precision, scale))
            return rule.target;
    }
    return type;
}

MapRuleList StandardMapRules(QStringView driverName)
{
    const auto open = [](DbType source, DbType target) { return MapRule{source, target}; };
    if (driverName == u"MSSQL") {
        return {open(DbType::BCD, DbType::Double), open(DbType::FmtBCD, DbType::Double),
                open(DbType::Currency, DbType::Double), open(DbType::DateTimeStamp, DbType::DateTime),
                open(DbType::WideString, DbType::AnsiString)};
    }
    if (driverName == u"ORA") {
        // The order matters, as the third rule overlaps the first two. Precision 5 and scale 0
        // gives Int16, 8 and 0 gives Int32, while 12 and 2, or 3 and 0, fall through to Double.
        return {MapRule{DbType::BCD, DbType::Int16, 4, 5, 0, 0}, MapRule{DbType::BCD, DbType::Int32, 6, 10, 0, 0},
                MapRule{DbType::BCD, DbType::Double, 1, 30, 0, 20}, open(DbType::FmtBCD, DbType::Double)};
    }
    if (driverName == u"PG") {
        return {open(DbType::DateTimeStamp, DbType::DateTime), open(DbType::BCD, DbType::Double),
                open(DbType::FmtBCD, DbType::Double), open(DbType::WideString, DbType::AnsiString)};
    }
    return {};
}

FieldType FieldTypeOf(DbType type)
{
    switch (type) {
    case DbType::Boolean:
        return FieldType::Boolean;
    case DbType::Int16:
        return FieldType::SmallInt;
    case DbType::Int32:
        return FieldType::Integer;
    case DbType::Int64:
        return FieldType::LargeInt;
    case DbType::Double:
        return FieldType::Float;
    case DbType::BCD:
    case DbType::FmtBCD:
        return FieldType::Decimal;
    case DbType::Currency:
        return FieldType::Currency;
    case DbType::AnsiString:
    case DbType::WideString:
        return FieldType::String;
    case DbType::AnsiMemo:
    case DbType::WideMemo:
        return FieldType::Memo;
    case DbType::Date:
        return FieldType::Date;
    case DbType::Time:
        return FieldType::Time;
    case DbType::DateTime:
    case DbType::DateTimeStamp:
        return FieldType::DateTime;
    case DbType::Blob:
        return FieldType::Blob;
    // There is no default label, so a compiler can warn when a new type is not handled; Unknown
    // ends up as String.
    case DbType::Unknown:
        break;
    }
    return FieldType::String;
}

} // namespace tavrin
