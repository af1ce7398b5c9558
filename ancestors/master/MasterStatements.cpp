#include "ancestors/master/MasterStatements.h"

#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/data/SqlSelection.h"

#include <QRegularExpression>

namespace tavrin {

namespace {

/// Where the company condition stands in the text, not followed by a further digit: "COD_EMPR = 2" is not found
/// in "COD_EMPR = 20".
qsizetype FindCompanyCondition(const QString &upper, const QString &condition)
{
    for (qsizetype at = upper.indexOf(condition); at >= 0; at = upper.indexOf(condition, at + 1)) {
        const qsizetype end = at + condition.size();
        const bool boundaryBefore =
            at == 0 || !(upper[at - 1].isLetterOrNumber() || upper[at - 1] == u'_' || upper[at - 1] == u'.');
        if ((end >= upper.size() || !upper[end].isDigit()) && boundaryBefore)
            return at;
    }
    return -1;
}

/// "=2" written as "= 2", so that the company condition is found however it was spaced.
QString SpacedEquals(QString text, const QString &company)
{
    static const QRegularExpression tight(QStringLiteral("\\s*=\\s*"));
    QString result;
    qsizetype last = 0;
    auto match = tight.globalMatch(text);
    while (match.hasNext()) {
        const auto found = match.next();
        if (QStringView(text).mid(found.capturedEnd()).startsWith(company)) {
            result += QStringView(text).mid(last, found.capturedStart() - last);
            result += QStringLiteral(" = ");
            last = found.capturedEnd();
        }
    }
    result += QStringView(text).mid(last);
    return result;
}

QString WithoutWhere(QString text)
{
    static const QRegularExpression where(QStringLiteral("\\bWHERE\\b"), QRegularExpression::CaseInsensitiveOption);
    return text.remove(where);
}

bool IsPlainColumn(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return plain.match(name).hasMatch();
}

} // namespace

QString TableAlias(const QString &statement, const QString &mainTable)
{
    const qsizetype from = statement.indexOf(QLatin1String("FROM"), 0, Qt::CaseInsensitive);
    if (from < 0 || mainTable.isEmpty())
        return {};
    QString list = Trim(statement.mid(from + 4).toUpper());
    const qsizetype where = list.indexOf(QLatin1String("WHERE"));
    if (where >= 0)
        list = list.left(where);
    const qsizetype order = list.indexOf(QLatin1String("ORDER BY"));
    if (order >= 0)
        list = list.left(order);
    const QString table = mainTable.toUpper();
    for (const QString &part : list.split(u',')) {
        const QString trimmed = Trim(part);
        const qsizetype blank = trimmed.indexOf(u' ');
        if (blank < 0 || trimmed.left(blank) != table)
            continue;
        QString alias = Trim(trimmed.mid(blank));
        if (alias.startsWith(QLatin1String("AS ")))
            alias = Trim(alias.mid(3));
        return alias;
    }
    return {};
}

QString CompanyColumn(const QString &statement, const QString &mainTable)
{
    const SqlSelection selection = SqlSelection::Of(statement);
    if (!selection.valid || !selection.table.isEmpty() || Trim(mainTable).isEmpty())
        return QStringLiteral("COD_EMPR");
    // With JOIN the alias is the first word after the table, unless that word is where the join begins.
    QString alias = TableAlias(statement, mainTable).section(u' ', 0, 0);
    static const QStringList joinWords = {QStringLiteral("JOIN"),   QStringLiteral("INNER"), QStringLiteral("LEFT"),
                                          QStringLiteral("RIGHT"),  QStringLiteral("FULL"),  QStringLiteral("CROSS"),
                                          QStringLiteral("NATURAL")};
    if (!IsPlainColumn(alias) || joinWords.contains(alias))
        alias = Trim(mainTable);
    return alias + QStringLiteral(".COD_EMPR");
}

QString SpliceFilter(const QString &base, const QString &where, const QString &order, const QString &alias,
                     const QString &company)
{
    const SqlSelection selection = SqlSelection::Of(base);
    // The base's own ORDER BY would stand before the filter's conditions: it comes off and returns at the end.
    const QString body = selection.valid ? selection.withoutOrder : Trim(base);
    const QString finalOrder = !Trim(order).isEmpty() ? Trim(order) : selection.orderBy;
    const QString finish = Trim(finalOrder).isEmpty() ? QString() : u' ' + Trim(finalOrder);

    if (Trim(where).isEmpty())
        return Trim(body) + finish;
    const QString upper = body.toUpper();
    const qsizetype whereAt = upper.indexOf(QLatin1String("WHERE"));
    if (whereAt < 0)
        return Trim(body + u' ' + Trim(where)) + finish;

    const QString spaced = SpacedEquals(body, company);
    const QString spacedUpper = spaced.toUpper();
    const qsizetype spacedWhere = spacedUpper.indexOf(QLatin1String("WHERE"));
    const QString condition =
        (alias.isEmpty() ? QString() : alias.toUpper() + u'.') + QStringLiteral("COD_EMPR = ") + company;
    const QString rest = Trim(spacedUpper.mid(spacedWhere + 5));
    if (!company.isEmpty() && rest.startsWith(condition)
        && (rest.size() == condition.size() || !rest[condition.size()].isDigit()))
        return Trim(spaced.left(spacedWhere)) + u' ' + Trim(where) + finish;
    const qsizetype at = company.isEmpty() ? -1 : FindCompanyCondition(spacedUpper, condition);
    if (at >= 0)
        return Trim(spaced.left(at)) + u' ' + Trim(WithoutWhere(where)) + finish;

    // No company condition to give way: the base keeps all of its conditions, and the filter's join them.
    QString conditions = Trim(WithoutWhere(where));
    if (conditions.isEmpty())
        return Trim(body) + finish;
    if (conditions.startsWith(QLatin1String("AND "), Qt::CaseInsensitive))
        conditions = Trim(conditions.mid(4));
    const QString own = selection.valid ? selection.where : Trim(body.mid(whereAt + 5));
    const QString head =
        selection.valid ? body.left(body.toUpper().indexOf(QLatin1String("WHERE"))) : body.left(whereAt);
    return Trim(head) + QStringLiteral(" WHERE (") + own + QStringLiteral(") AND ") + conditions + finish;
}

QString DeleteStatement(const QString &selection)
{
    const SqlSelection parts = SqlSelection::Of(selection);
    if (!parts.OneTable())
        throw Error(QStringLiteral("La selección no es de una sola tabla, o agrupa sus registros: no se puede borrar "
                                   "con una sola sentencia. Use el borrado registro por registro."));
    QString statement = QStringLiteral("DELETE FROM ") + parts.table;
    if (!parts.alias.isEmpty())
        statement += QStringLiteral(" AS ") + parts.alias;
    if (!parts.where.isEmpty())
        statement += QStringLiteral(" WHERE ") + parts.where;
    return statement;
}

QString SumStatement(const QString &selection, const QString &field)
{
    if (!IsPlainColumn(field))
        throw ConversionError(QStringLiteral("El campo %1 no se puede sumar.").arg(field));
    const SqlSelection parts = SqlSelection::Of(selection);
    if (!parts.valid)
        throw Error(QStringLiteral("La consulta de la pantalla no es una selección que se pueda sumar."));
    // Grouped or combined rows are summed as the screen shows them: over the selection itself.
    if (parts.reshaped)
        return QStringLiteral("SELECT SUM(") + field + QStringLiteral(") FROM (") + parts.withoutOrder
               + QStringLiteral(") SELECCION");
    QString statement = QStringLiteral("SELECT SUM(") + field + QStringLiteral(") FROM ") + parts.from;
    if (!parts.where.isEmpty())
        statement += QStringLiteral(" WHERE ") + parts.where;
    return statement;
}

QString LoggedTable(const QString &statement, QChar letter)
{
    const QString upper = statement.toUpper();
    const QLatin1String word = letter == u'D' ? QLatin1String("FROM") : QLatin1String("UPDATE");
    const qsizetype at = upper.indexOf(word);
    if (at < 0)
        return {};
    const QString rest = Trim(upper.mid(at + word.size() + 1));
    const qsizetype blank = rest.indexOf(u' ');
    return blank < 0 ? rest : rest.left(blank);
}

} // namespace tavrin
