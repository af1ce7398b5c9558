#pragma once

#include "platform/core/Value.h"

#include <QFlags>
#include <QString>

#include <vector>

namespace tavrin {

/// Currency and Decimal are held as floating numbers, like Float.
enum class FieldType : quint8 {
    Unknown,
    String,
    Memo,
    SmallInt,
    Integer,
    LargeInt,
    Float,
    Currency,
    Decimal,
    Boolean,
    Date,
    Time,
    DateTime,
    Blob,
    Graphic,
};

[[nodiscard]] constexpr bool IsTextType(FieldType type)
{
    return type == FieldType::String || type == FieldType::Memo;
}
[[nodiscard]] constexpr bool IsIntegerType(FieldType type)
{
    return type >= FieldType::SmallInt && type <= FieldType::LargeInt;
}
[[nodiscard]] constexpr bool IsFloatType(FieldType type)
{
    return type >= FieldType::Float && type <= FieldType::Decimal;
}
[[nodiscard]] constexpr bool IsNumberType(FieldType type)
{
    return IsIntegerType(type) || IsFloatType(type);
}
[[nodiscard]] constexpr bool IsDateTimeType(FieldType type)
{
    return type >= FieldType::Date && type <= FieldType::DateTime;
}
[[nodiscard]] constexpr bool IsBinaryType(FieldType type)
{
    return type == FieldType::Blob || type == FieldType::Graphic;
}

/// The value as a field of that type holds it. Empty becomes null, and so does a blank text for a type that is not
/// text. Raises a conversion error when it cannot be converted or is out of the type's range.
[[nodiscard]] TAVRIN_API QVariant ConvertValue(const QVariant &value, FieldType type);
/// The type that holds the value as it is; Unknown for null and empty.
[[nodiscard]] TAVRIN_API FieldType TypeOfValue(const QVariant &value);

/// How a field takes part in the statements that write its row.
enum class ProviderFlag : quint8 { InUpdate = 1, InWhere = 2, InKey = 4 };
using ProviderFlagSet = QFlags<ProviderFlag>;
Q_DECLARE_OPERATORS_FOR_FLAGS(ProviderFlagSet)

/// One column of a result or of an in-memory table.
struct FieldDef {
    QString name;
    FieldType type = FieldType::Unknown;
    /// The most characters of a String; 0 is no limit.
    int size = 0;
    /// The database refuses a row without it and does not fill it itself.
    bool required = false;
    ProviderFlagSet flags = ProviderFlag::InUpdate | ProviderFlag::InWhere;
    /// The table that it is read from; empty when it is computed or that is not known.
    QString table;
    /// Set only in a delta, to the client field's display label.
    QString label;

    [[nodiscard]] const QString &DisplayName() const { return label.isEmpty() ? name : label; }
    friend bool operator==(const FieldDef &, const FieldDef &) = default;
};

using FieldDefList = std::vector<FieldDef>;

/// The position of the definition with that name in any case, or -1.
[[nodiscard]] TAVRIN_API int IndexOfField(const FieldDefList &fields, QStringView name);

/// Splits "A;B" into its trimmed names.
[[nodiscard]] TAVRIN_API QStringList SplitFieldNames(const QString &names);

} // namespace tavrin
