#pragma once

#include "platform/core/Export.h"

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace tavrin {

/// Asks for a field name from `fields`, or typed; starts on `current`. Empty when the user cancels.
[[nodiscard]] TAVRIN_API std::optional<QString> ChooseFieldName(QWidget *parent, const QStringList &fields,
                                                                const QString &current);

/// The field names that a component on a designed form may name: those of the datasets on that form, and those that
/// its other controls already name, sorted, each once.
[[nodiscard]] TAVRIN_API QStringList FieldNamesOnForm(const QWidget &form);

/// Tells the version of the pack that `component` comes from, in an information box.
TAVRIN_API void ShowPackVersion(QWidget *parent, const QString &component, const QString &version);

/// Asks for a spreadsheet to open. Empty when the user cancels.
[[nodiscard]] TAVRIN_API std::optional<QString> ChooseSpreadsheetFile(QWidget *parent);

} // namespace tavrin
