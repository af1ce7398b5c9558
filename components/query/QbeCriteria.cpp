/*
 * Builds SQL text from the values a user typed into a query form. One path turns the rows of a
 * field list into a criterion of conditions and an order by; the other, QbeJoin, takes the FROM
 * part of a base statement and adds company, contract and employee conditions to it. Both send
 * plain values through the same number, date and quoting helpers, and hand conditions typed with
 * an operator to the checker. WithCriterion then joins a criterion to a statement and adjusts the
 * opening keyword, so the pieces depend on starting with "where" or "and" in a known way.
 */
#include "components/query/QbeCriteria.h"

#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Text.h"
#include "platform/data/SqlChecker.h"
#include "platform/data/SqlTokens.h"

#include <QRegularExpression>

namespace tavrin {
namespace {

bool StartsWithDigit(const QString &text)
{
    return !text.isEmpty() && text[0] >= u'0' && text[0] <= u'9';
}

// The prefix to put before a column name. "NM_CONTR" gives "NM_CONTR."; a text that already has a
// dot is taken as it stands, so "E." stays "E."; a blank text or a lone dot means no prefix.
QString Qualifier(const QString &tabla)
{
    if (IsBlank(tabla))
        return {};
    if (tabla.contains(u'.'))
        return Trim(tabla) == u"." ? QString() : tabla;
    return tabla + u'.';
}

QString Qualified(const QString &name, const QString &qualifier, bool qualifyAll)
{
    // The condition reads as (!qualifyAll && has a dot): a dotted name keeps its own table unless
    // qualifyAll is set, in which case the prefix goes before every name.
    return !qualifyAll && name.contains(u'.') ? name : qualifier + name;
}

// The name of the field for error messages: its description, or the column name when there is
// none.
QString Label(const TArCampos &field)
{
    return field.lStDescCampo.IsEmpty() ? field.lStNombCampo.Text() : field.lStDescCampo.Text();
}

// A number as typed, the comma of Spanish decimals read as the point; a text that is no number is refused, since
// nothing typed reaches the statement unquoted unless it was checked.
QString NumberLiteral(const QString &value, const QString &label)
{
    QString number = Trim(value);
    // Only one comma and no point counts as a decimal comma: "1,5" becomes "1.5". "1.234,5" and
    // "1,234,5" go to the number check unchanged. The message below shows the value as the user
    // typed it, not the altered copy.
    if (number.count(u',') == 1 && !number.contains(u'.'))
        number.replace(u',', u'.');
    if (!IsNumberLiteral(number))
        throw ConversionError(
            QStringLiteral("El criterio del campo \"%1\" no es válido: \"%2\" no es un número.").arg(label, value));
    return number;
}

// A date typed in the user's date format (or with the year first), as the one text that both engines compare as a
// date: "yyyy-mm-dd", followed by the time when it is not midnight. Anything else is refused: left as typed it would
// be an error on one engine and arithmetic that matches every row on the other.
[[noreturn]] void RefuseDate(const QString &value, const QString &label)
{
    throw ConversionError(
        QStringLiteral("El criterio del campo \"%1\" no es válido: \"%2\" no es una fecha.").arg(label, value));
}

// Returns text that is already quoted and can be spliced as it is. It has no "not a date" result:
// whatever cannot be read leaves through RefuseDate as an exception.
QString DateLiteral(const QString &value, const QString &label, const QString &dateFormat)
{
    // The date as the dialog's format writes it; what that format cannot read is read in its order of day, month and
    // year, and then as the regional short date is written.
    std::optional<DateTime> moment;
    if (!dateFormat.isEmpty()) {
        moment = ParseDateTimeAs(value, dateFormat);
        if (!moment) {
            // Works on a copy, so that the dialog's format applies to this one reading and the
            // general settings keep their own short date.
            FormatSettings ordered = Formats();
            ordered.shortDateFormat = dateFormat;
            moment = ParseDateTime(value, ordered);
        }
    }
    if (!moment)
        moment = ParseDateTime(value);
    // A time alone lands on the first day of the calendar, which no one means.
    if (!moment || !moment->Date().isValid() || moment->Date() == QDate(1899, 12, 30))
        RefuseDate(value, label);
    const QString date = moment->Date().toString(QStringLiteral("yyyy-MM-dd"));
    // With the format dd/mm/yyyy, "31/01/2025" gives '2025-01-31'. A typed time of 00:00 gives the
    // same text as no time at all, and any other time uses the ISO text of the whole moment.
    return QuotedText(moment->TimePart().Milliseconds() == 0 ? date : moment->ToIso());
}

// A date row written with an operator: every date in it, quoted or not, becomes the date literal. A number that is
// no date is refused, since no engine compares it with a date as the user means; names and keywords stay as typed,
// for the checker to judge.
QString DateCondition(const QString &expression, const QString &label, const QString &dateFormat)
{
    // \G ties the match to the position asked for, so a date further on is not taken early. \1
    // demands the same separator twice, and the final lookahead refuses to cut a longer word
    // short: "31/01/2025" is never taken as "31/01/202".
    static const QRegularExpression unquoted(
        QStringLiteral(R"(\G\d{1,4}([/.-])\d{1,2}\1\d{1,4}(?:\s+\d{1,2}:\d{2}(?::\d{2})?)?(?![\w.:]))"));
    QString result;
    qsizetype i = 0;
    while (i < expression.size()) {
        const QChar c = expression[i];
        // A quoted piece is read to its closing quote, with a doubled quote inside counted as one
        // character. The bare text then goes to DateLiteral, which puts new quotes around the
        // result, so the old ones are not copied.
        if (c == u'\'') {
            QString text;
            qsizetype j = i + 1;
            bool closed = false;
            while (j < expression.size()) {
                if (expression[j] == u'\'') {
                    if (j + 1 < expression.size() && expression[j + 1] == u'\'') {
                        text += u'\'';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                text += expression[j++];
            }
            if (!closed) {
                // The checker refuses the quote that never closes.
                result += expression.mid(i);
                break;
            }
            result += DateLiteral(text, label, dateFormat);
            i = j + 1;
            continue;
        }
        // A digit starts a value only when no letter, digit, underscore or point comes before it,
        // so the 1 of COD_NIV1 stays part of the name. The test for i == 0 comes first because
        // there is no character before the first one.
        const bool startsWord =
            c.isDigit()
            && (i == 0
                || !(expression[i - 1].isLetterOrNumber() || expression[i - 1] == u'_' || expression[i - 1] == u'.'));
        if (startsWord) {
            const QRegularExpressionMatch match = unquoted.match(expression, i);
            if (match.hasMatch()) {
                result += DateLiteral(match.captured(), label, dateFormat);
                i = match.capturedEnd();
                continue;
            }
            // A date of the formats without separators or with month names ("20250131", "2025/ene/31").
            qsizetype end = i;
            // Takes the whole run of letters, digits and separators as one value, so that
            // DateLiteral accepts or refuses it entire and no tail is left in the condition.
            while (end < expression.size()
                   && (expression[end].isLetterOrNumber() || expression[end] == u'/' || expression[end] == u'-'
                       || expression[end] == u'.' || expression[end] == u':'))
                ++end;
            result += DateLiteral(expression.mid(i, end - i), label, dateFormat);
            i = end;
            continue;
        }
        // Operators, spaces and names are copied one character at a time. With dd/mm/yyyy, ">=
        // 31/01/2025" comes out as ">= '2025-01-31'".
        result += c;
        ++i;
    }
    return result;
}

// Only the spellings "expr" and "EXPR" mark such a row, while IsDroppedExpression raises the text
// to upper case first and so looks at mixed spellings too.
bool IsExpressionRow(const QString &expression)
{
    return expression.contains(QLatin1String("expr")) || expression.contains(QLatin1String("EXPR"));
}

// The old guard against statements hidden in an expression row; the checker refuses them anyway, but a row that it
// drops is dropped silently, as users know it.
bool IsDroppedExpression(const QString &expression)
{
    static const char *const words[] = {"SELECT", "INSERT", "DELETE", "UPDATE", "CREATE", "ALTER", "MODIFY", "DROP"};
    // Without EXPR in the text nothing is dropped, so a plain value such as "Create" is still
    // searched for. With it, the words below count anywhere in the row, also inside a longer name.
    const QString upper = UpperAscii(expression);
    if (!upper.contains(QLatin1String("EXPR")))
        return false;
    for (const char *word : words) {
        if (upper.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

// These two lists decide how CondicionAdicional compares a column: text columns with LIKE, date
// columns as dates, and the remaining ones as numbers. The names must be spelled exactly as in
// QbeContractColumns and QbeEmployeeColumns, since a column missing here is treated as a number.
const QStringList textColumns = {QStringLiteral("COD_CARG"), QStringLiteral("TIP_CONT"), QStringLiteral("TIP_SALA"),
                                 QStringLiteral("FOR_PAGO"), QStringLiteral("IDE_ARBO"), QStringLiteral("NOM_EMPL"),
                                 QStringLiteral("APE_EMPL"), QStringLiteral("TIP_DOCU"), QStringLiteral("COD_INTE"),
                                 QStringLiteral("SEX_EMPL"), QStringLiteral("NAC_IONA"), QStringLiteral("EST_CIVI")};
const QStringList dateColumns = {QStringLiteral("FEC_INGR"), QStringLiteral("FEC_NACI")};

// The FROM list of a statement part that starts with FROM, and the conditions of its WHERE clause, if any.
struct FromParts {
    QString list;
    QString where;
};

FromParts SplitFrom(const QString &from)
{
    // Depth 0 skips the WHERE of a subquery in parentheses. "FROM NM_CONTR WHERE A = 1" splits
    // into "FROM NM_CONTR" and "A = 1"; the list keeps its FROM, the conditions lose their WHERE.
    for (const SqlToken &token : ScanSql(from)) {
        if (token.depth == 0 && token.Is(u"WHERE"))
            return {Trim(QStringView(from).first(token.position)), Trim(QStringView(from).sliced(token.End()))};
    }
    return {from, {}};
}

QString FirstWordAfterFrom(const QString &from)
{
    // Skips "FROM" and the space after it, five characters; the minimum keeps the slice within a
    // shorter text. "FROM NM_CONTR, BI_EMPLE" gives "NM_CONTR".
    QStringView rest = QStringView(from).sliced(std::min<qsizetype>(5, from.size()));
    rest = rest.trimmed();
    qsizetype end = 0;
    while (end < rest.size() && !rest[end].isSpace() && rest[end] != u',')
        ++end;
    return rest.first(end).toString();
}

// The criterion joined to a statement: its opening keyword follows whether the statement has a WHERE already.
QString JoinCriterion(const QString &statement, const QString &criterion)
{
    const std::vector<SqlToken> tokens = ScanSql(criterion);
    // An empty criterion, or one that does not open with a word, has no keyword to adapt. One that
    // opens with "order" passes through the tests below unchanged as well.
    if (tokens.empty() || tokens.front().kind != SqlToken::Kind::Word)
        return criterion;
    const bool hasWhere = HasOuterWhere(statement);
    const SqlToken &first = tokens.front();
    QString joined = criterion;
    // Only the first token is replaced, by its position and length, so a later "and" or "where" is
    // untouched. On a statement that has a WHERE, " where  (A=1)" becomes " and  (A=1)".
    if (hasWhere && first.Is(u"WHERE"))
        joined.replace(first.position, first.text.size(), QStringLiteral("and"));
    else if (!hasWhere && first.Is(u"AND"))
        joined.replace(first.position, first.text.size(), QStringLiteral("where"));
    return joined;
}

// The company code as an integer literal; it is spliced, so anything else is refused.
QString CompanyCode(const QString &company)
{
    bool number = false;
    // The number is printed again from its parsed value, so " 007 " is spliced as 7. A code too
    // large for 64 bits fails the conversion and is refused like any other text.
    const qlonglong code = Trim(company).toLongLong(&number);
    if (!number)
        throw ConversionError(QStringLiteral("El código de empresa \"%1\" no es un número.").arg(company));
    return QString::number(code);
}

} // namespace

// Gives the checker each column both bare and with its prefix, because a user may type either form
// in a condition.
QStringList QbeAllowedColumns(const TListaCampos &fields, const QString &tabla)
{
    const QString qualifier = Qualifier(tabla);
    QStringList allowed;
    for (const TArCampos &field : fields) {
        allowed << field.lStNombCampo.Text();
        if (!qualifier.isEmpty())
            allowed << qualifier + field.lStNombCampo.Text();
    }
    return allowed;
}

// Besides returning the criterion, it stores each row's text in its field, also for rows that add
// no condition. If a row is refused, the exception leaves the fields before it and the refused one
// updated, and those after it as they were.
QString AsignarSQL(TListaCampos &fields, const QbeCriteriaInput &input)
{
    const QString qualifier = Qualifier(input.tabla);
    const QStringList allowed = QbeAllowedColumns(fields, input.tabla);
    QString sql;
    bool first = true;
    for (std::size_t row = 0; row < fields.size(); ++row) {
        TArCampos &field = fields[row];
        // The list of texts may be shorter than the list of fields; the fields beyond its end
        // count as empty.
        const QString expression =
            row < std::size_t(input.expressions.size()) ? input.expressions[qsizetype(row)] : QString();
        field.lStValoCampo = expression;
        // A row that still shows the date hint was not filled in. Leaving before `first` is
        // cleared matters: the opening " where " stays available for the first row that does give
        // a condition.
        if (IsDroppedExpression(expression) || expression.isEmpty() || expression == input.dateHint)
            continue;
        if (first && input.clauswhere == 1)
            sql += QStringLiteral(" where ") + u' ';
        else
            sql += QStringLiteral(" and ");
        first = false;

        const QString name = Qualified(field.lStNombCampo, qualifier, input.qualifyAll);
        const QString &type = field.lStTipoCampo.Text();
        const QString label = Label(field);
        QString condition;
        // Set for the conditions that carry the user's own SQL. They must pass the checker before
        // they are added; the others hold the value only as a number literal, a date literal or
        // quoted text.
        bool typed = false;
        if (IsExpressionRow(expression)) {
            // Removes the four letters of the mark: "expr COD_NIV1 > 3" leaves " COD_NIV1 > 3". No
            // column name is put in front, so the row has to name its columns itself.
            condition = expression.mid(4);
            typed = true;
        } else if (type == u"D" && !StartsWithDigit(expression)) {
            // A date row that does not start with a digit is read as operator and value. With
            // dd/mm/yyyy, "> 31/01/2025" on FEC_INGR gives "(FEC_INGR > '2025-01-31')". The
            // branches for plain values below rely on these two having taken such rows first.
            condition = u'(' + name + u' ' + DateCondition(expression, label, input.dateFormat) + u')';
            typed = true;
        } else if (type == u"I" && !StartsWithDigit(expression)) {
            condition = u'(' + name + u' ' + expression + u')';
            typed = true;
        } else if (type == u"I") {
            condition = u'(' + name + u'=' + NumberLiteral(expression, label) + u')';
        } else if (type == u"D") {
            condition = u'(' + name + QStringLiteral(" = ") + DateLiteral(expression, label, input.dateFormat) + u')';
        } else if (expression.contains(QLatin1String("NULL"))) {
            // For the remaining types, NULL in upper case makes the row a condition: "IS NULL"
            // gives "(COD_CARG IS NULL)". In lower case the same words are searched for as text.
            condition = u'(' + name + u' ' + expression + u')';
            typed = true;
        } else {
            condition = u'(' + name + QStringLiteral(" like ") + QuotedText(expression) + u')';
        }
        if (typed)
            CheckGroupedCondition(condition, allowed, label);
        sql += condition;
    }

    QStringList terms;
    for (const QString &entry : input.sortEntries) {
        QString term;
        // The six characters cut off are " - ASC", and the seven below " - DESC", with the space
        // before the dash: "NOM_EMPL - DESC" becomes "NOM_EMPL DESC". The minimum keeps the cut
        // within a shorter entry. An entry with neither mark is skipped.
        if (entry.contains(QLatin1String("- ASC")))
            term = Qualified(entry.chopped(std::min<qsizetype>(6, entry.size())), qualifier, input.qualifyAll)
                   + QStringLiteral(" ASC");
        else if (entry.contains(QLatin1String("- DESC")))
            term = Qualified(entry.chopped(std::min<qsizetype>(7, entry.size())), qualifier, input.qualifyAll)
                   + QStringLiteral(" DESC");
        else
            continue;
        CheckSortTerms(term, allowed, QStringLiteral("Campos Ordenamiento"));
        terms << term;
    }
    // An entry of a damaged saved query is skipped; a lone " order by " would only make the statement fail.
    if (!terms.isEmpty())
        sql += QStringLiteral(" order by ") + terms.join(u',');
    return sql;
}

QString QbeCompanyFilter(const QString &company, int tag, bool qualified, const QString &tabEmpr)
{
    // An empty code and "0" both mean all companies, so no condition is made.
    if (company.isEmpty() || company == u"0")
        return {};
    const QString column = qualified ? tabEmpr + QStringLiteral(".COD_EMPR = ") : QStringLiteral("COD_EMPR = ");
    // A tag of 0 opens with WHERE, any other with AND: tag 0, unqualified, company "5" gives "
    // WHERE COD_EMPR = 5". The table name is raised to upper case together with the keywords.
    return UpperAscii((tag == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + column) + CompanyCode(company);
}

bool QbeJoinFilters::AnyContract() const
{
    return std::any_of(contrato.begin(), contrato.end(), [](const QString &value) { return !value.isEmpty(); });
}

bool QbeJoinFilters::AnyEmployee() const
{
    return std::any_of(empleado.begin(), empleado.end(), [](const QString &value) { return !value.isEmpty(); });
}

// The position in this table is the index into filters.contrato, and QbeJoin pairs the two by it.
// Moving a row here without moving the value there would filter another column.
const std::array<QbeFilterColumn, QbeJoinFilters::contractCount> &QbeContractColumns()
{
    static const std::array<QbeFilterColumn, QbeJoinFilters::contractCount> columns = {{
        {"Cargo", "COD_CARG"},
        {"Centro de Costo", "COD_CCOS"},
        {"Centro de Trabajo", "COD_CENP"},
        {"Area de Riesgo", "COD_AREA"},
        {"Grupo de Prototipos", "COD_GPRO"},
        {"Clase de Nómina", "COD_TNOM"},
        {"Tipo de Contrato", "TIP_CONT"},
        {"Tipo de Salario", "TIP_SALA"},
        {"Forma de Pago", "FOR_PAGO"},
        {"Arbol", "COD_ARBO"},
        {"Identificador de Arbol", "IDE_ARBO"},
        {"Código Nivel 1", "COD_NIV1"},
        {"Código Nivel 2", "COD_NIV2"},
        {"Código Nivel 3", "COD_NIV3"},
        {"Código Nivel 4", "COD_NIV4"},
        {"Código Nivel 5", "COD_NIV5"},
        {"Código Nivel 6", "COD_NIV6"},
        {"Código Nivel 7", "COD_NIV7"},
        {"Dependencia", "RMT_NIVE"},
        {"Fecha de Contrato", "FEC_INGR"},
    }};
    return columns;
}

// Bound by position to filters.empleado in the same way. The labels are read as UTF-8 when they go
// into a message.
const std::array<QbeFilterColumn, QbeJoinFilters::employeeCount> &QbeEmployeeColumns()
{
    static const std::array<QbeFilterColumn, QbeJoinFilters::employeeCount> columns = {{
        {"Nombres", "NOM_EMPL"},
        {"Apellidos", "APE_EMPL"},
        {"Tipo de Documento", "TIP_DOCU"},
        {"Código Interno", "COD_INTE"},
        {"Sexo", "SEX_EMPL"},
        {"Nacionalidad", "NAC_IONA"},
        {"Fecha de Nacimiento", "FEC_NACI"},
        {"Estado Civil", "EST_CIVI"},
    }};
    return columns;
}

bool QbeHasField(const TListaCampos &fields, QStringView part)
{
    // Only the field's name is raised to upper case, so `part` must already be in upper case. It
    // may match anywhere: "EMPL" is found in "COD_EMPL".
    return std::any_of(fields.begin(), fields.end(),
                       [part](const TArCampos &field) { return UpperAscii(field.lStNombCampo.Text()).contains(part); });
}

bool HasOuterWhere(const QString &statement)
{
    for (const SqlToken &token : ScanSql(statement)) {
        // A WHERE inside parentheses belongs to a subquery and does not count; a criterion joined
        // to the outer statement would still need its own.
        if (token.depth == 0 && token.Is(u"WHERE"))
            return true;
    }
    return false;
}

// Adds one condition to `conditions`, opened with " AND "; an empty value adds nothing. The
// constructor relies on that exact opening when it turns the first one into WHERE.
void QbeJoin::CondicionAdicional(const QString &table, QString &conditions, const QString &column, const QString &value,
                                 const QString &label, const QString &dateFormat)
{
    if (value.isEmpty())
        return;
    const QString name = table + u'.' + column;
    conditions += QStringLiteral(" AND ");
    if (textColumns.contains(column)) {
        // Both sides are raised to upper case, so the search ignores case: "ana" gives (UPPER
        // (BI_EMPLE.NOM_EMPL) LIKE UPPER ('ana')).
        conditions += QStringLiteral("(UPPER (") + name + QStringLiteral(") LIKE UPPER (") + QuotedText(value)
                      + QStringLiteral("))");
    } else if (!StartsWithDigit(value)) {
        const QString condition = u'(' + name + u' '
                                  + (dateColumns.contains(column) ? DateCondition(value, label, dateFormat) : value)
                                  + u')';
        // The only column allowed is the one being filtered, in its qualified form, so a condition
        // typed for one filter cannot name another column.
        CheckGroupedCondition(condition, {name}, label);
        conditions += condition;
    } else if (dateColumns.contains(column)) {
        conditions += u'(' + name + u'=' + DateLiteral(value, label, dateFormat) + u')';
    } else {
        conditions += u'(' + name + u'=' + NumberLiteral(value, label) + u')';
    }
}

QbeJoin::QbeJoin(const QString &base, const QString &tabEmpr, const QString &company, int tag, bool withContract,
                 const QbeJoinFilters &filters, const QString &dateFormat)
    : withContract_(withContract)
{
    // The select list of the base statement is not kept; only the part from FROM on is used. A
    // base without FROM gives an empty part.
    const qsizetype fromAt = base.indexOf(QLatin1String("FROM"), 0, Qt::CaseInsensitive);
    const QString from = fromAt < 0 ? QString() : Trim(QStringView(base).sliced(fromAt));
    FromParts parts = SplitFrom(from);
    const bool baseWhere = !parts.where.isEmpty();

    if (company.isEmpty() || company == u"0") {
        company_.clear();
    } else {
        const QString code = CompanyCode(company);
        // The base's own conditions come first in the statement, so with them the company
        // condition must continue with AND.
        if (tag != 0 || baseWhere)
            company_ = UpperAscii(QStringLiteral(" AND ") + tabEmpr + QStringLiteral(".COD_EMPR = ")) + code;
        else
            company_ = UpperAscii(QStringLiteral(" WHERE ") + tabEmpr + QStringLiteral(".COD_EMPR =")) + code;
    }

    if (IsBlank(tabEmpr)) {
        // Without a table name for the company, the first entry of the FROM list serves as
        // qualifier: the text after the four letters of FROM, up to the first comma or the end.
        const qsizetype start = std::min<qsizetype>(4, from.size());
        const qsizetype comma = from.indexOf(u',', start);
        qualifier_ = Trim(QStringView(from).sliced(start, (comma < 0 ? from.size() : comma) - start));
    } else {
        qualifier_ = tabEmpr;
    }
    const QString &q = qualifier_;

    QString conditions;
    // A non-empty indicador needs NM_CONTR too, so it brings in the join even when no contract
    // filter is filled in.
    if ((filters.contratos && filters.AnyContract()) || !filters.indicador.isEmpty()) {
        // The base may already list the table; adding it again would name it twice in the FROM
        // list.
        if (!UpperAscii(parts.list).contains(QLatin1String("NM_CONTR")))
            parts.list += QStringLiteral(", NM_CONTR");
        conditions += QStringLiteral(" AND ") + u' ' + q + QStringLiteral(".COD_EMPR = NM_CONTR.COD_EMPR AND");
        // With the contract number in the join, a row meets its own contract. Without it, an
        // employee meets each of his contracts, and the DISTINCT further down removes the repeated
        // codes.
        if (withContract)
            conditions += u' ' + q + QStringLiteral(".COD_EMPL = NM_CONTR.COD_EMPL AND") + u' ' + q
                          + QStringLiteral(".NRO_CONT = NM_CONTR.NRO_CONT");
        else
            conditions += u' ' + q + QStringLiteral(".COD_EMPL = NM_CONTR.COD_EMPL");
        for (int i = 0; i < QbeJoinFilters::contractCount; ++i)
            CondicionAdicional(QStringLiteral("NM_CONTR"), conditions,
                               QString::fromLatin1(QbeContractColumns()[i].column), filters.contrato[i],
                               QString::fromUtf8(QbeContractColumns()[i].label), dateFormat);
        if (!filters.indicador.isEmpty()) {
            QStringList letters;
            // The letters are written from this fixed set and not copied from indicador: "PA"
            // gives in ('A','P'), in the order of the set.
            for (const QChar letter : {u'A', u'I', u'P', u'J', u'B'}) {
                if (filters.indicador.contains(letter))
                    letters << QStringLiteral("'%1'").arg(letter);
            }
            conditions += QStringLiteral(" AND NM_CONTR.IND_ACTI in (") + letters.join(u',') + u')';
        }
    }
    if (filters.empleados && filters.AnyEmployee()) {
        if (!UpperAscii(parts.list).contains(QLatin1String("BI_EMPLE")))
            parts.list += QStringLiteral(", BI_EMPLE");
        conditions += QStringLiteral(" AND ") + u' ' + q + QStringLiteral(".COD_EMPR = BI_EMPLE.COD_EMPR AND") + u' '
                      + q + QStringLiteral(".COD_EMPL = BI_EMPLE.COD_EMPL");
        for (int i = 0; i < QbeJoinFilters::employeeCount; ++i)
            CondicionAdicional(QStringLiteral("BI_EMPLE"), conditions,
                               QString::fromLatin1(QbeEmployeeColumns()[i].column), filters.empleado[i],
                               QString::fromUtf8(QbeEmployeeColumns()[i].label), dateFormat);
    }

    from_ = parts.list;
    // The parentheses keep an OR of the base together: "A = 1 OR B = 2" followed by " AND C = 3"
    // would otherwise apply the last condition to B alone. If neither the base nor the company
    // opens a WHERE, the first " AND " of the conditions, five characters, is changed into it.
    if (baseWhere)
        from_ += QStringLiteral(" WHERE (") + parts.where + u')';
    else if (company_.isEmpty() && conditions.startsWith(QLatin1String(" AND ")))
        conditions.replace(0, 5, QStringLiteral(" WHERE "));

    // Without contract only the employee codes are selected, because WithCriterion places this
    // statement inside an IN, which takes a single column.
    const QString select = withContract ? QStringLiteral("SELECT ") + q + QStringLiteral(".*")
                                        : QStringLiteral("SELECT DISTINCT ") + q + QStringLiteral(".COD_EMPL");
    // The order is fixed by the opening keywords chosen above: the base's WHERE in from_, then the
    // company, then the filters.
    statement_ = select + u' ' + from_ + u' ' + company_ + u' ' + conditions;
}

// With contract, the criterion goes straight onto the statement. Without it, the statement becomes
// the list of an IN, and an outer select on the first table gives the full rows that the criterion
// then narrows.
QString QbeJoin::WithCriterion(const QString &statement, const QString &criterion) const
{
    if (withContract_)
        return statement + u' ' + JoinCriterion(statement, criterion);
    const QString inner = QStringLiteral("( ") + statement + u')';
    const QString table = FirstWordAfterFrom(from_);
    QString companyCondition = company_;
    // The outer select does not repeat the base's conditions, so here the company condition is the
    // first: " AND E.COD_EMPR = 5" becomes " WHERE E.COD_EMPR = 5".
    if (companyCondition.startsWith(QLatin1String(" AND ")))
        companyCondition.replace(0, 5, QStringLiteral(" WHERE "));
    const QString chooser = companyCondition.isEmpty() ? QStringLiteral("WHERE ") : QStringLiteral("AND ");
    const QString outer = QStringLiteral("SELECT ") + qualifier_ + QStringLiteral(".* ") + u' '
                          + QStringLiteral("FROM ") + table + u' ' + qualifier_ + u' ' + companyCondition + u' '
                          + chooser + qualifier_ + QStringLiteral(".COD_EMPL IN ") + inner;
    // The outer select has a WHERE in either case, from the company or from the chooser, so a
    // criterion that opens with "where" is joined with "and".
    return outer + u' ' + JoinCriterion(outer, criterion);
}

} // namespace tavrin
