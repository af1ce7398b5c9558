#pragma once

#include "platform/core/Export.h"

#include <QString>
#include <QStringList>

namespace tavrin {

// What a user or another program typed and what is spliced unquoted into SQL passes these checks first. They accept
// what a search screen lets a person build and nothing that could leave the condition it is put in:
//
//  - comparisons (= <> != < > <= >=), IN lists, BETWEEN, IS [NOT] NULL, LIKE (with ESCAPE), AND, OR, NOT;
//  - text and number literals, NULL, TRUE, FALSE, and date literals written DATE '...' or TIMESTAMP '...';
//  - the allowed columns, plain or qualified, arithmetic (+ - * / % ||) and parentheses;
//  - the functions UPPER, LOWER, TRIM, LTRIM, RTRIM, SUBSTRING, SUBSTR, LENGTH, COALESCE, ABS and ROUND.
//
// They refuse statement separators, comments, parameters, casts, quoted names, sub-queries (SELECT and its kin
// anywhere), any other function or word, quotes that never close and parentheses that close more than they open
// or stay open. Each refusal raises a ConversionError whose Spanish message names the field it came from.
//
// A column is allowed when its text equals an entry of `allowedColumns`, without regard to case, or when it is written
// without a qualifier and equals the last part of an entry ("NOM_EMPL" for "A.NOM_EMPL").
//
// The checks never change the text: the caller splices exactly what it checked.

/// Accepts a condition that the caller puts between parentheses before joining it to others.
TAVRIN_API void CheckCondition(const QString &text, const QStringList &allowedColumns, const QString &fieldLabel);

/// Accepts a condition that is one group in parentheses as it stands, so that it can be joined to others with AND
/// without putting it in parentheses again: "(A = 1 OR A = 2)" passes, "(A = 1) OR (A = 2)" does not.
TAVRIN_API void CheckGroupedCondition(const QString &text, const QStringList &allowedColumns,
                                      const QString &fieldLabel);

/// Accepts sort terms separated by commas, each an allowed column optionally followed by ASC or DESC.
TAVRIN_API void CheckSortTerms(const QString &terms, const QStringList &allowedColumns, const QString &fieldLabel);

/// Accepts a condition or sort terms spliced into a statement whose columns the caller does not know, as a server does
/// with what a client sends: anything may stand inside it, sub-queries in parentheses included, as long as it cannot
/// end the clause it is put in. It refuses statement separators, comments, quotes that never close, parentheses that
/// close more than they open or stay open, and the words that begin a clause or a statement (SELECT, FROM, WHERE,
/// GROUP, ORDER, UNION, INSERT ...) outside parentheses. The message begins with `what` ("El filtro") and the text.
TAVRIN_API void CheckFragment(const QString &text, const QString &what);

/// Whether the text, without blanks at its ends, is a number literal: digits with at most one decimal point.
[[nodiscard]] TAVRIN_API bool IsNumberLiteral(QStringView text);

} // namespace tavrin
