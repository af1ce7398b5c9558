#pragma once

#include "platform/data/Params.h"

#include <QStringList>

namespace tavrin {

/// A text that a client sends to be run: one statement or several, one after another.
struct TAVRIN_API StatementList {
    QStringList statements;
    /// Every ":NAME" of the text, each name once, in the order in which the names first occur.
    QStringList parameterNames;

    /// Statements end at a semicolon, or where a line begins with DELETE, INSERT or UPDATE, which is how group
    /// changes arrive: one statement a line.
    [[nodiscard]] static StatementList Split(const QString &text);
};

/// The statement and the values of its parameters as a client sends them: the values as further elements, or as one
/// array in element 1.
struct TAVRIN_API StatementCall {
    QString text;
    QVariantList values;

    [[nodiscard]] static StatementCall Read(const QVariant &params);
};

/// The parameters of the list with the values in order. Extra values are left over; a missing one raises a database
/// error, since running a statement with a value that nobody gave could change rows nobody meant.
[[nodiscard]] TAVRIN_API TParams BindInOrder(const StatementList &list, const QVariantList &values);

} // namespace tavrin
