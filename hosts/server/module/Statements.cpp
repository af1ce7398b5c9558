/*
 * Cuts a client's text into statements and pairs its parameters with the values sent along.
 * StatementCall::Read separates text from values, StatementList::Split finds the statements and
 * distinct parameter names, and BindInOrder joins names and values by position. One name list
 * serves the whole text, so statements that use the same name share its value.
 */
#include "hosts/server/module/Statements.h"

#include "platform/core/Errors.h"
#include "platform/core/Value.h"
#include "platform/data/SqlTokens.h"

namespace tavrin {

namespace {

// Depth 0 keeps words inside parentheses from starting a statement.
bool StartsStatement(const SqlToken &token)
{
    return token.kind == SqlToken::Kind::Word && token.depth == 0
           && (token.Is(u"DELETE") || token.Is(u"INSERT") || token.Is(u"UPDATE"));
}

bool LineBreakBetween(QStringView text, qsizetype from, qsizetype to)
{
    const QStringView gap = text.mid(from, to - from);
    return gap.contains(u'\n') || gap.contains(u'\r');
}

} // namespace

StatementList StatementList::Split(const QString &text)
{
    StatementList list;
    const std::vector<SqlToken> tokens = ScanSql(text);
    qsizetype start = 0;
    qsizetype lastEnd = 0;
    bool hasContent = false;
    // Drops stretches that hold nothing but comments or blanks, such as the one between two
    // semicolons. It leaves `start` alone, so each caller inside the loop moves it.
    auto finish = [&](qsizetype end) {
        const QString statement = text.mid(start, end - start).trimmed();
        if (hasContent && !statement.isEmpty())
            list.statements.append(statement);
        hasContent = false;
    };
    for (const SqlToken &token : tokens) {
        if (token.kind == SqlToken::Kind::Symbol && token.Is(u";") && token.depth == 0) {
            finish(token.position);
            start = token.End();
        } else if (hasContent && StartsStatement(token) && LineBreakBetween(text, lastEnd, token.position)) {
            finish(token.position);
            start = token.position;
        }
        if (token.kind == SqlToken::Kind::Parameter) {
            const QString name = token.Content();
            if (!list.parameterNames.contains(name, Qt::CaseInsensitive))
                list.parameterNames.append(name);
        }
        // A keyword that has just forced a split also comes through here and marks the new
        // statement as having content.
        if (token.kind != SqlToken::Kind::Comment && !(token.kind == SqlToken::Kind::Symbol && token.Is(u";")))
            hasContent = true;
        lastEnd = token.End();
    }
    finish(text.size());
    return list;
}

// A bare text counts as a list of one. [text, [1, 2]] and [text, 1, 2] both give the values 1 and
// 2.
StatementCall StatementCall::Read(const QVariant &params)
{
    StatementCall call;
    const QVariantList elements = params.typeId() == QMetaType::QVariantList ? params.toList() : QVariantList{params};
    if (elements.isEmpty() || !HasValue(elements.front()))
        throw DatabaseError(QStringLiteral("No se recibió la sentencia que se debe ejecutar."));
    call.text = ToText(elements.front());
    if (elements.size() == 2 && elements[1].typeId() == QMetaType::QVariantList)
        call.values = elements[1].toList();
    else
        call.values = elements.mid(1);
    return call;
}

// Counts distinct names: a text with :A, :B and :A again needs two values.
TParams BindInOrder(const StatementList &list, const QVariantList &values)
{
    if (values.size() < list.parameterNames.size())
        throw DatabaseError(QStringLiteral("La sentencia tiene %1 parámetros y solo se recibieron %2 valores.")
                                .arg(list.parameterNames.size())
                                .arg(values.size()));
    TParams params;
    for (int index = 0; index < list.parameterNames.size(); ++index)
        params.Add(list.parameterNames[index], IsEmpty(values[index]) ? NullValue() : values[index]);
    return params;
}

} // namespace tavrin
