/*
 * Splits a SELECT statement into its FROM part, condition and order, and lists the parameters that
 * a text uses. Of scans the statement once, notes the positions where the outermost clauses begin
 * and end, and cuts the parts out of the statement itself, so their inner spacing and comments
 * survive. It also gathers the tokens of the FROM part, from which it works out a table and alias
 * when they name one plain table. Words that group, combine or limit rows set the reshaped mark.
 */
#include "platform/data/SqlSelection.h"

#include "platform/data/SqlTokens.h"

#include <vector>

namespace tavrin {

namespace {

bool IsOuterWord(const SqlToken &token, QStringView word)
{
    // Depth 0 leaves out sub-queries in parentheses, so a WHERE inside one does not end the outer
    // FROM part.
    return token.kind == SqlToken::Kind::Word && token.depth == 0 && token.Is(word);
}

} // namespace

SqlSelection SqlSelection::Of(const QString &statement)
{
    SqlSelection selection;
    const std::vector<SqlToken> tokens = ScanSql(statement);
    if (tokens.empty() || !IsOuterWord(tokens.front(), u"SELECT"))
        return selection;
    // -1 means not found. In "SELECT A FROM T WHERE X = 1 ORDER BY A", from is 13, fromEnd 16,
    // where 21, and whereEnd and order are both 28, which gives "T", "X = 1" and "ORDER BY A".
    qsizetype from = -1, fromEnd = -1, where = -1, whereEnd = -1, order = -1;
    std::vector<const SqlToken *> fromTokens;
    for (std::size_t index = 1; index < tokens.size(); ++index) {
        const SqlToken &token = tokens[index];
        if (token.kind == SqlToken::Kind::Symbol && token.Is(u";") && token.depth == 0) {
            // A second statement after the first is no selection of rows.
            selection.reshaped = true;
            break;
        }
        if (token.kind != SqlToken::Kind::Word || token.depth != 0) {
            // Symbols and nested tokens are kept because a comma or a parenthesis shows that this
            // is not one plain table; comments are dropped so that they do not count against it.
            if (from >= 0 && where < 0 && order < 0 && token.kind != SqlToken::Kind::Comment)
                fromTokens.push_back(&token);
            continue;
        }
        if (index == 1 && token.Is(u"DISTINCT")) {
            selection.reshaped = true;
        } else if (token.Is(u"FROM") && from < 0) {
            from = token.End();
        } else if (token.Is(u"WHERE") && from >= 0 && where < 0 && order < 0) {
            fromEnd = token.position;
            where = token.End();
        } else if (token.Is(u"ORDER") && index + 1 < tokens.size() && IsOuterWord(tokens[index + 1], u"BY") && from >= 0
                   && order < 0) {
            if (fromEnd < 0)
                fromEnd = token.position;
            if (where >= 0)
                whereEnd = token.position;
            // Marks where the word begins, not where it ends as for WHERE, so orderBy keeps its
            // own ORDER BY.
            order = token.position;
        } else if (token.Is(u"GROUP") || token.Is(u"HAVING") || token.Is(u"UNION") || token.Is(u"INTERSECT")
                   || token.Is(u"EXCEPT") || token.Is(u"LIMIT") || token.Is(u"OFFSET") || token.Is(u"FETCH")) {
            selection.reshaped = true;
        } else if (from >= 0 && where < 0 && order < 0) {
            fromTokens.push_back(&token);
        }
    }
    // Without an outer FROM, as in "SELECT 1", no part is filled in, though reshaped may already
    // be set.
    if (from < 0)
        return selection;
    selection.valid = true;
    if (fromEnd < 0)
        fromEnd = statement.size();
    if (where >= 0 && whereEnd < 0)
        whereEnd = order >= 0 ? order : statement.size();
    selection.from = statement.mid(from, fromEnd - from).trimmed();
    if (where >= 0)
        selection.where = statement.mid(where, whereEnd - where).trimmed();
    if (order >= 0) {
        selection.orderBy = statement.mid(order).trimmed();
        selection.withoutOrder = statement.left(order).trimmed();
    } else {
        selection.withoutOrder = statement.trimmed();
    }

    // A plain table, with an alias or not: "BI_EMPLE", "BI_EMPLE A", "BI_EMPLE AS A", "esquema.TABLA A".
    std::vector<QString> words;
    bool plain = true;
    for (qsizetype index = 0; index < qsizetype(fromTokens.size()); ++index) {
        const SqlToken &token = *fromTokens[std::size_t(index)];
        if (token.kind == SqlToken::Kind::Word && !token.Is(u"JOIN") && !token.Is(u"ON")) {
            // For "esquema.TABLA A" the dot and TABLA are glued to the first word, and A starts a
            // second one because the token before it is not a dot.
            if (!words.empty() && index > 0 && fromTokens[std::size_t(index - 1)]->Is(u".")) {
                words.back() += token.text;
                continue;
            }
            words.push_back(token.text.toString());
        } else if (token.kind == SqlToken::Kind::Symbol && token.Is(u".") && !words.empty()) {
            words.back() += u'.';
        } else {
            plain = false;
        }
    }
    // Other shapes, such as joins, lists, quoted names or three words without AS in the middle,
    // leave table and alias unset.
    if (plain && !words.empty() && words.size() <= 3) {
        if (words.size() == 1) {
            selection.table = words[0];
        } else if (words.size() == 2 && words[1].compare(u"AS", Qt::CaseInsensitive) != 0) {
            selection.table = words[0];
            selection.alias = words[1];
        } else if (words.size() == 3 && words[1].compare(u"AS", Qt::CaseInsensitive) == 0) {
            selection.table = words[0];
            selection.alias = words[2];
        }
    }
    return selection;
}

// A repeated name counts once whatever its case, and the first spelling stays: Desde, HASTA, desde
// gives Desde, HASTA.
QStringList ParameterNamesInOrder(const QString &text)
{
    QStringList names;
    for (const SqlToken &token : ScanSql(text)) {
        if (token.kind != SqlToken::Kind::Parameter)
            continue;
        const QString name = token.Content();
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}

} // namespace tavrin
