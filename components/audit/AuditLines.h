#pragma once

#include "platform/core/Export.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tavrin {

class TDataSet;
class TField;

// What the two audit trails write alike about the records they watch.

/// A field's value as the trails write it: empty for null.
[[nodiscard]] TAVRIN_API QString AuditValueText(const TField &field);
/// Whether the field holds stored data; calculated, lookup and aggregate fields are never audited.
[[nodiscard]] TAVRIN_API bool IsAuditedField(const TField &field);
/// The value of every field, in field order, as the record stands.
[[nodiscard]] TAVRIN_API QStringList AuditSnapshot(const TDataSet &dataSet);
/// The value that the field had when the edit began: the snapshot's when it fits the fields, else the value read.
[[nodiscard]] TAVRIN_API QString AuditOldValue(const TField &field, const QStringList *snapshot, int index);
/// One line a stored field, "label = value", each ending in CR LF; `employee` takes the value of COD_EMPL, of
/// whatever kind of field, and 0 without one.
[[nodiscard]] TAVRIN_API QString AuditDeleteLines(const TDataSet &dataSet, double &employee);
/// One line a stored field that changed since the edit began, or whose name `alwaysWritten` holds, "label: Anterior =
/// old, Actual = new", each ending in CR LF; the old values are the snapshot's when it fits the fields. `employee`
/// takes the value of COD_EMPL, of whatever kind of field, and 0 without one.
[[nodiscard]] TAVRIN_API QString AuditEditLines(const TDataSet &dataSet, const QStringList *snapshot,
                                                const std::function<bool(const QString &)> &alwaysWritten,
                                                double &employee);
/// Whether the field is the employee code, whose value goes with every audit row.
[[nodiscard]] TAVRIN_API bool IsEmployeeField(const TField &field);

} // namespace tavrin
