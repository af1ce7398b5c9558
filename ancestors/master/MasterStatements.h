#pragma once

#include "platform/core/Export.h"

#include <QString>

namespace tavrin {

// The statements that the master form's filters and record tools build from the screen's own statement. Each one
// reaches exactly the rows that the screen selects, or is refused with a message: nothing here guesses.

/// The alias that the statement gives its main table (written in upper case), or empty: "BI_EMPLE E" gives "E".
[[nodiscard]] TAVRIN_API QString TableAlias(const QString &statement, const QString &mainTable);

/// The company column of a condition added after the statement: "COD_EMPR", qualified by the main table's alias, or
/// by the main table, when the FROM list holds more than one table.
[[nodiscard]] TAVRIN_API QString CompanyColumn(const QString &statement, const QString &mainTable);

/// A filter spliced into the base statement of the screen. `where` opens with the word WHERE, or is empty; `order`
/// opens with ORDER BY, or is empty. When the base's WHERE begins with the company condition ("COD_EMPR = " and the
/// company, qualified by the alias when there is one), the filter takes the whole WHERE's place; when the base has
/// conditions of its own before it, the filter replaces the company condition and what follows; when the base's
/// WHERE holds no company condition, the base is kept whole and the filter's conditions are joined with AND. The
/// base's ORDER BY stays unless the filter brings its own.
[[nodiscard]] TAVRIN_API QString SpliceFilter(const QString &base, const QString &where, const QString &order,
                                              const QString &alias, const QString &company);

/// The delete of the rows that the selection picks. Raises an error with a Spanish message when one statement
/// cannot reach exactly them: joined tables, grouped or combined rows.
[[nodiscard]] TAVRIN_API QString DeleteStatement(const QString &selection);

/// The sum of a column over the rows that the selection picks, without its ORDER BY. Raises a conversion error
/// for a field name that is not a plain column.
[[nodiscard]] TAVRIN_API QString SumStatement(const QString &selection, const QString &field);

/// The table that a delete ('D') or update (any other letter) statement changes, in upper case, for the change log.
[[nodiscard]] TAVRIN_API QString LoggedTable(const QString &statement, QChar letter);

} // namespace tavrin
