#pragma once

#include "platform/data/Provider.h"

#include <functional>

namespace tavrin {

class TDbConnection;

/// Which old values must still hold for an update or a delete to find its row.
enum class UpdateMode : quint8 {
    /// The key fields; without a key, every field marked InWhere.
    WhereKeyOnly,
    /// The key fields and every field marked InWhere.
    WhereAll,
    /// The key fields and the fields that the change writes.
    WhereChanged,
};

/// Where and how a delta is written.
struct UpdateOptions {
    /// Empty: the table of the delta's fields, else the first table of its statement.
    QString tableName;
    /// "A;B". Empty: the fields marked InKey, else the table's primary key.
    QString keyFields;
    UpdateMode mode = UpdateMode::WhereKeyOnly;
};

/// One change of a delta while it is written, with its values by field name.
struct TAVRIN_API DeltaRecord {
    const FieldDefList &fields;
    RowChange &change;
    /// Its place among the delta's changes.
    int position = -1;

    [[nodiscard]] UpdateKind Kind() const { return change.kind; }
    /// -1 when the delta has no such field.
    [[nodiscard]] int IndexOf(QStringView name) const;
    [[nodiscard]] QVariant OldValue(QStringView name) const;
    /// Empty where the change leaves the field alone.
    [[nodiscard]] QVariant NewValue(QStringView name) const;
    /// The new value where there is one, else the old one.
    [[nodiscard]] QVariant Value(QStringView name) const;
    /// Makes the change write that value, which then comes back to the client with the result.
    void SetNewValue(QStringView name, const QVariant &value);
};

struct ResolveHooks {
    /// May change the values to write; raising refuses the change.
    std::function<void(DeltaRecord &)> beforeUpdate;
    /// Runs once the change is written, in the same transaction; raising refuses it.
    std::function<void(const DeltaRecord &)> afterUpdate;
};

/// Writes the changes to one table in one transaction (a savepoint inside one already open) and answers one result
/// per change. A row that no longer matches is refused as a conflict with the row as it is now; a duplicate key as
/// such. More than `maxErrors` refusals (-1 is no limit) roll everything back and leave the rest Skipped.
/// Raises a database error when nothing can be tried: no table, a name that is not one, the connection closed.
[[nodiscard]] TAVRIN_API std::vector<ChangeResult> ResolveDelta(TDbConnection &connection, const Delta &delta,
                                                                const UpdateOptions &options, int maxErrors,
                                                                const ResolveHooks &hooks = {});

/// The first table named after FROM, outside parentheses; empty when there is none.
[[nodiscard]] TAVRIN_API QString FirstTableOf(QStringView sql);

} // namespace tavrin
