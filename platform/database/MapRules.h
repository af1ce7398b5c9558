#pragma once

#include "platform/data/FieldDef.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

/// The types in which a driver reports a result column, before it becomes a field.
enum class DbType : quint8 {
    Unknown,
    Boolean,
    Int16,
    Int32,
    Int64,
    Double,
    /// An exact decimal of at most 18 digits.
    BCD,
    /// An exact decimal of more digits, or of unstated precision.
    FmtBCD,
    Currency,
    AnsiString,
    WideString,
    AnsiMemo,
    WideMemo,
    Date,
    Time,
    DateTime,
    /// A moment with its time zone or its fractions, as the database keeps it.
    DateTimeStamp,
    Blob,
};

/// Changes the type of the result columns that fall within its bounds. A bound left unset leaves that side open.
struct TAVRIN_API MapRule {
    DbType source = DbType::Unknown;
    DbType target = DbType::Unknown;
    std::optional<int> precisionMin;
    std::optional<int> precisionMax;
    std::optional<int> scaleMin;
    std::optional<int> scaleMax;

    [[nodiscard]] bool Matches(DbType type, int precision, int scale) const;
    friend bool operator==(const MapRule &, const MapRule &) = default;
};

using MapRuleList = std::vector<MapRule>;

/// How a connection turns the types of its drivers into field types.
struct TAVRIN_API FormatOptions {
    /// Applied only when `ownMapRules` is set; the first rule that matches decides.
    MapRuleList mapRules;
    bool ownMapRules = false;

    [[nodiscard]] DbType Map(DbType type, int precision, int scale) const;
};

/// The product's rules for one driver name ("MSSQL", "ORA" or "PG", compared exactly); none for any other name.
[[nodiscard]] TAVRIN_API MapRuleList StandardMapRules(QStringView driverName);

/// The field type that holds a column of that type.
[[nodiscard]] TAVRIN_API FieldType FieldTypeOf(DbType type);

} // namespace tavrin
