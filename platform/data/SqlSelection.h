#pragma once

#include "platform/core/Export.h"

#include <QString>
#include <QStringList>

namespace tavrin {

/// The clauses of a SELECT statement, cut at its own keywords (outside parentheses, quotes and comments), so that a
/// tool can run another statement over exactly the same rows: a delete, an update or an aggregate.
struct TAVRIN_API SqlSelection {
    /// Everything from FROM up to WHERE, ORDER BY or the end, without the word FROM.
    QString from;
    /// The condition after WHERE, without the word; empty when there is none.
    QString where;
    /// The text from ORDER BY on; empty when there is none.
    QString orderBy;
    /// The statement without its ORDER BY, as it selects.
    QString withoutOrder;
    /// The one table of the FROM list and its alias; both empty when the list joins tables or is not a plain table.
    QString table;
    QString alias;
    /// The statement groups, aggregates by DISTINCT, combines selections or limits them: its rows are not the rows
    /// of one table that a condition picks.
    bool reshaped = false;
    /// It is a SELECT with a FROM at all.
    bool valid = false;

    [[nodiscard]] static SqlSelection Of(const QString &statement);

    /// Whether one DELETE or UPDATE with this WHERE reaches exactly the rows selected.
    [[nodiscard]] bool OneTable() const { return valid && !reshaped && !table.isEmpty(); }
};

/// The names of the parameters of a text, each once, in the order in which they first occur; as the application
/// server binds the values that come with a statement.
[[nodiscard]] TAVRIN_API QStringList ParameterNamesInOrder(const QString &text);

} // namespace tavrin
