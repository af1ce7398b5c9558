/*
 * Checks conditions, sort terms and fragments before they are spliced into SQL, working on the
 * tokens that ScanSql cuts rather than on the raw text. Tokens scans first and refuses unclosed
 * quotes, comments and semicolons; the strict checks then compare what is left with the word lists
 * and the caller's columns. CheckFragment looks only at the balance of parentheses and at clause
 * words outside them. A refusal leaves through Refuse as a ConversionError, so the first problem
 * met is the one reported. IsNumberLiteral stands apart and just answers yes or no.
 */
#include "platform/data/SqlChecker.h"

#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/data/SqlTokens.h"

namespace tavrin {
namespace {

using Kind = SqlToken::Kind;

// CheckTokens tries these before functions and columns, so the parenthesis after IN or AND does
// not make them calls.
constexpr QStringView keywords[] = {u"AND",  u"OR",   u"NOT",    u"IN",   u"BETWEEN", u"IS",
                                    u"NULL", u"LIKE", u"ESCAPE", u"TRUE", u"FALSE"};
// CheckTokens consults this list only when an opening parenthesis follows the word; without one,
// LENGTH is looked up among the columns.
constexpr QStringView functions[] = {u"UPPER",  u"LOWER",  u"TRIM",     u"LTRIM", u"RTRIM", u"SUBSTRING",
                                     u"SUBSTR", u"LENGTH", u"COALESCE", u"ABS",   u"ROUND"};
// Words that begin or join another statement; they get a message of their own because they are what an attack uses.
constexpr QStringView statements[] = {u"SELECT",  u"INSERT", u"UPDATE",   u"DELETE",    u"MERGE",  u"DROP",
                                      u"CREATE",  u"ALTER",  u"TRUNCATE", u"GRANT",     u"REVOKE", u"EXEC",
                                      u"EXECUTE", u"CALL",   u"UNION",    u"INTERSECT", u"EXCEPT", u"EXISTS",
                                      u"WITH",    u"VALUES", u"COPY",     u"PRAGMA",    u"ATTACH"};
// The dot is not here because ReadName takes the dots inside names; one that reaches this list
// stands outside a name and is refused.
constexpr QStringView symbols[] = {u"=", u"<>", u"!=", u"<", u">",  u"<=", u">=", u"+",
                                   u"-", u"*",  u"/",  u"%", u"||", u"(",  u")",  u","};
// A date literal is one of these words followed by a text literal.
constexpr QStringView typedLiterals[] = {u"DATE", u"TIMESTAMP", u"TIME"};

template <std::size_t size>
bool OneOf(const SqlToken &token, const QStringView (&list)[size])
{
    for (const QStringView item : list) {
        if (token.Is(item))
            return true;
    }
    return false;
}

// Words that end the condition or the sort terms they stand in, or begin another statement, when they stand outside
// parentheses.
constexpr QStringView clauses[] = {u"SELECT",    u"UNION",  u"INTERSECT", u"EXCEPT", u"INTO",   u"FROM",  u"WHERE",
                                   u"GROUP",     u"HAVING", u"ORDER",     u"LIMIT",  u"OFFSET", u"FETCH", u"WINDOW",
                                   u"RETURNING", u"INSERT", u"UPDATE",    u"DELETE", u"DROP",   u"ALTER", u"CREATE"};

/// Who is refused, as the message begins: the criterion of a field, or what the caller names.
QString FieldSubject(const QString &fieldLabel)
{
    return QStringLiteral("El criterio del campo \"%1\"").arg(fieldLabel);
}

[[noreturn]] void Refuse(const QString &subject, const QString &reason)
{
    // Both values go in with one arg call, so a %1 or %2 typed by the user stays as text instead
    // of being replaced in a second pass.
    throw ConversionError(QStringLiteral("%1 no es válido: %2.").arg(subject, reason));
}

// A.NOM_EMPL gives NOM_EMPL; a name without a dot comes back whole.
QString LastPart(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return (dot < 0 ? name : name.sliced(dot + 1)).toString();
}

bool IsAllowedColumn(const QString &name, const QStringList &allowedColumns)
{
    // A qualified name is compared only with whole entries: given the entry A.NOM_EMPL, NOM_EMPL
    // passes but B.NOM_EMPL does not.
    const bool qualified = name.contains(u'.');
    for (const QString &allowed : allowedColumns) {
        if (SameText(name, Trim(allowed)))
            return true;
        if (!qualified && SameText(name, LastPart(Trim(allowed))))
            return true;
    }
    return false;
}

/// Cuts the text and refuses what ends a statement or hides a part of it. Parameters and quoted names are refused only
/// where the caller knows every column.
std::vector<SqlToken> Tokens(const QString &text, const QString &subject, bool columnsKnown = true)
{
    std::vector<SqlToken> tokens = ScanSql(text);
    for (const SqlToken &token : tokens) {
        switch (token.kind) {
        case Kind::Unclosed:
            // Refuse never returns, so this case needs no break. An unclosed token that begins
            // with neither quote is reported as a comment.
            Refuse(subject, token.text.startsWith(u'\'') || token.text.startsWith(u'"')
                                ? QStringLiteral("hay una comilla sin cerrar")
                                : QStringLiteral("no se permiten comentarios"));
        case Kind::Comment:
            Refuse(subject, QStringLiteral("no se permiten comentarios"));
        case Kind::Parameter:
            if (columnsKnown)
                Refuse(subject, QStringLiteral("no se permiten parámetros (%1)").arg(token.text));
            break;
        case Kind::QuotedName:
            if (columnsKnown)
                Refuse(subject, QStringLiteral("no se permiten nombres entre comillas dobles"));
            break;
        case Kind::Symbol:
            if (token.Is(u";"))
                Refuse(subject, QStringLiteral("no se permite el separador de sentencias \";\""));
            break;
        default:
            break;
        }
    }
    return tokens;
}

// Reads a name made of words joined by dots from `i`, and answers the index after it.
std::size_t ReadName(const std::vector<SqlToken> &tokens, std::size_t i, const QString &subject, QString &name)
{
    // Callers pass the index of a Word token, so this read needs no range check.
    name = tokens[i].text.toString();
    ++i;
    // A dot is taken only together with a word after it, which moves i by two. If anything else
    // follows, the dot stays and the test below refuses the name as incomplete.
    while (i + 1 < tokens.size() && tokens[i].Is(u".") && tokens[i + 1].kind == Kind::Word) {
        name += u'.' + tokens[i + 1].text.toString();
        i += 2;
    }
    if (i < tokens.size() && tokens[i].Is(u"."))
        Refuse(subject, QStringLiteral("el nombre \"%1.\" está incompleto").arg(name));
    return i;
}

// Settles which words and symbols may appear and that parentheses balance, but does not parse the
// grammar. Each branch either moves i past what it accepted or refuses, so the loop cannot stall.
void CheckTokens(const std::vector<SqlToken> &tokens, const QStringList &allowedColumns, const QString &subject)
{
    if (tokens.empty())
        Refuse(subject, QStringLiteral("la condición está vacía"));
    int depth = 0;
    for (std::size_t i = 0; i < tokens.size();) {
        const SqlToken &token = tokens[i];
        const bool callFollows = i + 1 < tokens.size() && tokens[i + 1].Is(u"(");
        switch (token.kind) {
        case Kind::Literal:
        case Kind::Number:
            ++i;
            break;
        case Kind::Word:
            // Tested before the columns, so a bare statement word is refused even when an allowed
            // column has that name.
            if (OneOf(token, statements))
                Refuse(subject,
                       QStringLiteral("no se permiten sub-consultas ni otras sentencias (%1)").arg(token.text));
            if (OneOf(token, keywords)) {
                ++i;
            } else if (OneOf(token, typedLiterals) && i + 1 < tokens.size() && tokens[i + 1].kind == Kind::Literal) {
                // Takes the word and its text literal together. DATE without a literal after it
                // falls to the tests below and can still be a column.
                i += 2;
            } else if (callFollows) {
                if (!OneOf(token, functions))
                    Refuse(subject, QStringLiteral("la función %1 no está permitida").arg(token.text));
                // Passes only the name; the parenthesis comes up in the next round, where depth
                // counts it.
                ++i;
            } else {
                QString name;
                i = ReadName(tokens, i, subject, name);
                if (!IsAllowedColumn(name, allowedColumns))
                    Refuse(subject, QStringLiteral("%1 no es un campo de la consulta").arg(name));
            }
            break;
        case Kind::Symbol:
            if (!OneOf(token, symbols))
                Refuse(subject, QStringLiteral("el símbolo \"%1\" no está permitido").arg(token.text));
            if (token.Is(u"("))
                ++depth;
            // Tested at each closing parenthesis because a final balance is not enough: "A = 1) OR
            // (A = 2" ends at 0 but falls to -1 on the way, where it would close a parenthesis the
            // caller had opened.
            if (token.Is(u")") && --depth < 0)
                Refuse(subject, QStringLiteral("se cierra un paréntesis que no se abrió"));
            ++i;
            break;
        default:
            Refuse(subject, QStringLiteral("el texto \"%1\" no está permitido").arg(token.text));
        }
    }
    if (depth != 0)
        Refuse(subject, QStringLiteral("queda un paréntesis sin cerrar"));
}

} // namespace

void CheckCondition(const QString &text, const QStringList &allowedColumns, const QString &fieldLabel)
{
    const QString subject = FieldSubject(fieldLabel);
    CheckTokens(Tokens(text, subject), allowedColumns, subject);
}

void CheckGroupedCondition(const QString &text, const QStringList &allowedColumns, const QString &fieldLabel)
{
    const QString subject = FieldSubject(fieldLabel);
    const std::vector<SqlToken> tokens = Tokens(text, subject);
    CheckTokens(tokens, allowedColumns, subject);
    // "()" gets through CheckTokens because it balances, and the loop below has no inner token to
    // examine, so it is refused here.
    if (tokens.size() == 2 && tokens.front().Is(u"(") && tokens.back().Is(u")"))
        Refuse(subject, QStringLiteral("la condición está vacía"));
    // Balanced as a whole, so the group is one when nothing but its last token comes back to depth 0.
    bool grouped = tokens.size() >= 2 && tokens.front().Is(u"(") && tokens.back().Is(u")");
    // In "(A = 1) OR (A = 2)" the OR stands at depth 0, so the outer parentheses are not a pair;
    // in "(A = 1 OR A = 2)" everything between the ends lies deeper.
    for (std::size_t i = 1; grouped && i + 1 < tokens.size(); ++i) {
        if (tokens[i].depth == 0)
            grouped = false;
    }
    if (!grouped)
        Refuse(subject, QStringLiteral("la condición debe ir completa entre paréntesis"));
}

void CheckSortTerms(const QString &terms, const QStringList &allowedColumns, const QString &fieldLabel)
{
    const QString subject = FieldSubject(fieldLabel);
    const std::vector<SqlToken> tokens = Tokens(terms, subject);
    if (tokens.empty())
        Refuse(subject, QStringLiteral("no hay campos de ordenamiento"));
    for (std::size_t i = 0; i < tokens.size();) {
        // A term has to begin with a word, so a column position such as 1 or an expression in
        // parentheses stops here. Function names are not tested: UPPER would be looked up as a
        // column.
        if (tokens[i].kind != Kind::Word || OneOf(tokens[i], statements) || OneOf(tokens[i], keywords))
            Refuse(subject,
                   QStringLiteral("el ordenamiento debe nombrar campos de la consulta (\"%1\")").arg(tokens[i].text));
        QString name;
        i = ReadName(tokens, i, subject, name);
        if (!IsAllowedColumn(name, allowedColumns))
            Refuse(subject, QStringLiteral("%1 no es un campo de la consulta").arg(name));
        if (i < tokens.size() && (tokens[i].Is(u"ASC") || tokens[i].Is(u"DESC")))
            ++i;
        if (i == tokens.size())
            break;
        // After a term only a comma with something behind it may follow: "NOM_EMPL COD_EMPL" lacks
        // the comma, and "NOM_EMPL," lacks the next term.
        if (!tokens[i].Is(u",") || i + 1 == tokens.size())
            Refuse(subject, QStringLiteral("el ordenamiento debe ser una lista de campos separados por comas"));
        ++i;
    }
}

// A text without tokens passes, unlike in the other checks, so a caller that needs a condition has
// to test for an empty one itself.
void CheckFragment(const QString &text, const QString &what)
{
    const QString subject = QStringLiteral("%1 «%2»").arg(what, text);
    int open = 0;
    for (const SqlToken &token : Tokens(text, subject, false)) {
        if (token.Is(u"("))
            ++open;
        if (token.Is(u")") && --open < 0)
            Refuse(subject, QStringLiteral("se cierra un paréntesis que no se abrió"));
        // Only Word tokens count, so a clause word inside a text literal or a quoted name does not
        // trip this. In "X IN (SELECT COD FROM T)" both SELECT and FROM lie deeper than 0 and
        // pass.
        if (token.kind == Kind::Word && token.depth == 0 && OneOf(token, clauses))
            Refuse(subject, QStringLiteral("%1 no puede ir fuera de paréntesis").arg(token.text));
    }
    // The loop already refused negative counts, so a value other than 0 means a parenthesis left
    // open.
    if (open != 0)
        Refuse(subject, QStringLiteral("queda un paréntesis sin cerrar"));
}

bool IsNumberLiteral(QStringView text)
{
    const QString trimmed = Trim(text);
    if (trimmed.isEmpty())
        return false;
    int points = 0;
    int digits = 0;
    // Only ASCII digits and points pass; a sign, an exponent, a comma or an inner blank makes the
    // answer false.
    for (const QChar c : trimmed) {
        if (c == u'.')
            ++points;
        else if (c >= u'0' && c <= u'9')
            ++digits;
        else
            return false;
    }
    // "12.5" has three digits and one point and passes, as do "5." and ".5"; a lone "." has no
    // digit and "1.2.3" has two points.
    return digits > 0 && points <= 1;
}

} // namespace tavrin
