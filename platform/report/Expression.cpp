/*
 * Parses report expressions such as [Query1.NOM_EMPL] & ' ' & SUM(x) into a tree of nodes and
 * computes them against a scope that supplies variables and fields. Lexer cuts the text into
 * tokens, Parser builds the nodes by recursive descent, and syntax errors throw ConversionError
 * while the expression is being constructed. Node::Eval walks the tree and changes nothing in it.
 * Totals live in the aggregate nodes themselves: Reset clears them, Accumulate adds the scope's
 * current values, and evaluation reads what has been gathered so far.
 */
#include "platform/report/Expression.h"

#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"

#include <cmath>
#include <vector>

namespace tavrin {

namespace {

// Number also carries TRUE and FALSE, as a Bool value. The & operator has no entry because it
// parses to Add.
enum class Op { Number, Text, Name, Negate, Not, Add, Sub, Mul, Div, Eq, Ne, Lt, Le, Gt, Ge, And, Or, Call };

// Bool is not a number here; the callers that accept it test for it themselves.
[[nodiscard]] bool IsNumeric(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

[[nodiscard]] bool IsMoment(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<DateTime>();
}

// Gives a value its number for arithmetic: null and blank text are 0, a moment is its serial, TRUE
// is 1, and text that cannot be read as a number throws ConversionError.
[[nodiscard]] double Number(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return 0;
    if (IsMoment(value))
        return value.value<DateTime>().Serial();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (IsNumeric(value))
        return value.toDouble();
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return 0;
    if (const auto parsed = ParseFloat(text))
        return *parsed;
    bool ok = false;
    const double plain = text.toDouble(&ok);
    if (ok)
        return plain;
    throw ConversionError(QStringLiteral("'%1' no es un número válido").arg(text));
}

// Text counts as true only if it is TRUE, S, SI or 1, in upper or lower case; other text is false
// and raises no error.
[[nodiscard]] bool Truth(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (IsNumeric(value))
        return value.toDouble() != 0;
    const QString text = value.toString().trimmed().toUpper();
    return text == u"TRUE" || text == u"S" || text == u"SI" || text == u"1";
}

// Returns -1, 0 or 1. Numbers, moments and Bools compare by their numbers, and a null beside a
// number counts as 0. With a text on either side both compare as strings by character code, so
// '10' < 9 holds because '1' sorts before '9'.
[[nodiscard]] int Compare(const QVariant &a, const QVariant &b)
{
    const bool numeric = (IsNumeric(a) || IsMoment(a) || a.typeId() == QMetaType::Bool)
                         && (IsNumeric(b) || IsMoment(b) || b.typeId() == QMetaType::Bool || b.isNull());
    if (numeric || (IsNumeric(b) && a.isNull())) {
        const double x = Number(a);
        const double y = Number(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.toString(), b.toString(), Qt::CaseSensitive) < 0
               ? -1
               : (QString::compare(a.toString(), b.toString(), Qt::CaseSensitive) > 0 ? 1 : 0);
}

// For a string, text holds the content without its quotes; for a name, without its brackets. The
// offset in at counts from 0, and Fail adds 1 for the message.
struct Token {
    enum Kind { End, Number, Text, Name, Symbol } kind = End;
    QString text;
    double number = 0;
    int at = 0;
};

// Keeps one token ahead: Peek shows it, and Take returns it after reading the next. A bad
// character therefore throws when the token before it is taken, or in the constructor if it comes
// first.
class Lexer {
public:
    explicit Lexer(const QString &text) : text_(text) { Advance(); }
    const Token &Peek() const { return current_; }
    Token Take()
    {
        Token token = current_;
        Advance();
        return token;
    }
    [[noreturn]] void Fail(const QString &what, int at) const
    {
        throw ConversionError(
            QStringLiteral("Expresión inválida \"%1\": %2 en la posición %3").arg(text_, what).arg(at + 1));
    }

private:
    void Advance()
    {
        while (at_ < text_.size() && text_[at_].isSpace())
            ++at_;
        // A fresh token is of kind End, so at the end of the text Take can be repeated and keeps
        // giving End.
        current_ = Token{};
        current_.at = at_;
        if (at_ >= text_.size())
            return;
        const QChar c = text_[at_];
        if (c.isDigit() || (c == u'.' && at_ + 1 < text_.size() && text_[at_ + 1].isDigit())) {
            int end = at_;
            while (end < text_.size() && (text_[end].isDigit() || text_[end] == u'.'))
                ++end;
            bool ok = false;
            current_.kind = Token::Number;
            current_.number = text_.mid(at_, end - at_).toDouble(&ok);
            if (!ok)
                Fail(QStringLiteral("número mal escrito"), at_);
            at_ = end;
            return;
        }
        if (c == u'\'' || c == u'"') {
            QString value;
            int end = at_ + 1;
            for (;;) {
                if (end >= text_.size())
                    Fail(QStringLiteral("texto sin cerrar"), at_);
                if (text_[end] == c) {
                    // A doubled quote stands for one quote inside the text: 'it''s' gives it's.
                    // The other kind of quote needs no doubling.
                    if (end + 1 < text_.size() && text_[end + 1] == c) {
                        value += c;
                        end += 2;
                        continue;
                    }
                    break;
                }
                value += text_[end++];
            }
            current_.kind = Token::Text;
            current_.text = value;
            at_ = end + 1;
            return;
        }
        if (c.isLetter() || c == u'_' || c == u'[') {
            // [Query1.NOM_EMPL] and Query1.NOM_EMPL both name a field.
            const bool bracket = c == u'[';
            int end = at_ + (bracket ? 1 : 0);
            // Without brackets a name stops at the first character other than a letter, digit,
            // underscore or point. Inside them everything up to ']' belongs to it, so [Total 2] is
            // one name.
            while (end < text_.size()
                   && (text_[end].isLetterOrNumber() || text_[end] == u'_' || text_[end] == u'.'
                       || (bracket && text_[end] != u']')))
                ++end;
            QString name = text_.mid(at_ + (bracket ? 1 : 0), end - at_ - (bracket ? 1 : 0)).trimmed();
            if (bracket) {
                if (end >= text_.size())
                    Fail(QStringLiteral("falta ']'"), at_);
                ++end;
            }
            if (name.isEmpty())
                Fail(QStringLiteral("nombre vacío"), at_);
            current_.kind = Token::Name;
            current_.text = name;
            at_ = end;
            return;
        }
        // Tried before the single characters, or <= would come out as < and then =.
        static const QString twoChar[] = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">=")};
        for (const QString &symbol : twoChar)
            if (text_.mid(at_, 2) == symbol) {
                current_.kind = Token::Symbol;
                current_.text = symbol;
                at_ += 2;
                return;
            }
        if (QStringLiteral("+-*/=<>(),&").contains(c)) {
            current_.kind = Token::Symbol;
            current_.text = c;
            ++at_;
            return;
        }
        Fail(QStringLiteral("carácter inesperado '%1'").arg(c), at_);
    }

    // A reference, so the string must outlive the lexer. The constructor of ReportExpression
    // parses in a single statement, while its text is still alive.
    const QString &text_;
    int at_ = 0;
    Token current_;
};

enum class Aggregate { None, Sum, Count, Min, Max, Average };

} // namespace

// One operation, which owns its operands in args. Literals use value, names use name and
// qualifier, calls use name; aggregate, sum, count and extreme serve aggregate calls.
struct ReportExpression::Node {
    Op op = Op::Number;
    QVariant value;
    QString name;
    QString qualifier;
    std::vector<std::unique_ptr<Node>> args;
    Aggregate aggregate = Aggregate::None;
    double sum = 0;
    qint64 count = 0;
    // The smallest or largest value so far, kept in its own type so that MIN and MAX also work on
    // texts and moments. Null until a value arrives.
    QVariant extreme;

    [[nodiscard]] QVariant Eval(const ExpressionScope &scope) const;
    void Accumulate(const ExpressionScope &scope);
    void Reset();
    [[nodiscard]] bool HasAggregate() const;
};

namespace {

using NodePtr = std::unique_ptr<ReportExpression::Node>;

// Precedence runs from loosest to tightest: OR, AND, NOT, comparisons, then + - &, then * /, then
// the sign. A binary level parses the next tighter one and folds its own operators to the left, so
// 10 - 4 - 3 is (10 - 4) - 3 = 3.
class Parser {
public:
    explicit Parser(const QString &text) : lexer_(text) {}

    NodePtr Parse()
    {
        NodePtr node = Or();
        // Without this test, 1 2 would quietly evaluate to 1.
        if (lexer_.Peek().kind != Token::End)
            lexer_.Fail(QStringLiteral("sobra '%1'").arg(lexer_.Peek().text), lexer_.Peek().at);
        return node;
    }

private:
    // AND, OR and NOT arrive from the lexer as ordinary names and become operators only where the
    // grammar looks for them.
    bool IsWord(const char *word) const
    {
        return lexer_.Peek().kind == Token::Name
               && lexer_.Peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool IsSymbol(const char *symbol) const
    {
        return lexer_.Peek().kind == Token::Symbol && lexer_.Peek().text == QLatin1String(symbol);
    }
    static NodePtr Binary(Op op, NodePtr left, NodePtr right)
    {
        auto node = std::make_unique<ReportExpression::Node>();
        node->op = op;
        node->args.push_back(std::move(left));
        node->args.push_back(std::move(right));
        return node;
    }
    NodePtr Or()
    {
        NodePtr left = And();
        while (IsWord("OR")) {
            lexer_.Take();
            left = Binary(Op::Or, std::move(left), And());
        }
        return left;
    }
    NodePtr And()
    {
        NodePtr left = Not();
        while (IsWord("AND")) {
            lexer_.Take();
            left = Binary(Op::And, std::move(left), Not());
        }
        return left;
    }
    // Counts nesting while a parsing call is running and refuses more than 600 levels, before the
    // recursion uses up the stack. Not, Unary and Primary each add one, so a pair of parentheses
    // costs 3: 199 pairs around a number reach 600 and pass, 200 pairs fail.
    struct Deeper {
        Parser &parser;
        explicit Deeper(Parser &p) : parser(p)
        {
            if (++parser.depth_ > 600)
                parser.lexer_.Fail(QStringLiteral("anidamiento excesivo"), parser.lexer_.Peek().at);
        }
        ~Deeper() { --parser.depth_; }
    };

    // NOT covers the whole comparison to its right: NOT 1 = 2 is NOT (1 = 2), which is true.
    NodePtr Not()
    {
        const Deeper deeper(*this);
        if (IsWord("NOT")) {
            lexer_.Take();
            auto node = std::make_unique<ReportExpression::Node>();
            node->op = Op::Not;
            node->args.push_back(Not());
            return node;
        }
        return Comparison();
    }
    NodePtr Comparison()
    {
        NodePtr left = Sum();
        static const std::pair<const char *, Op> ops[] = {{"=", Op::Eq},  {"<>", Op::Ne}, {"<", Op::Lt},
                                                          {"<=", Op::Le}, {">", Op::Gt},  {">=", Op::Ge}};
        // A result can be compared again: 3 > 2 > 1 becomes TRUE > 1, that is 1 > 1, which is
        // false.
        for (;;) {
            bool found = false;
            for (const auto &[symbol, op] : ops)
                if (IsSymbol(symbol)) {
                    lexer_.Take();
                    left = Binary(op, std::move(left), Sum());
                    found = true;
                    break;
                }
            if (!found)
                return left;
        }
    }
    NodePtr Sum()
    {
        NodePtr left = Product();
        for (;;) {
            // Both signs build the same node, so & joins only when one side is a text: 1 & 2 is 3.
            if (IsSymbol("+") || IsSymbol("&")) {
                lexer_.Take();
                left = Binary(Op::Add, std::move(left), Product());
            } else if (IsSymbol("-")) {
                lexer_.Take();
                left = Binary(Op::Sub, std::move(left), Product());
            } else {
                return left;
            }
        }
    }
    NodePtr Product()
    {
        NodePtr left = Unary();
        for (;;) {
            if (IsSymbol("*")) {
                lexer_.Take();
                left = Binary(Op::Mul, std::move(left), Unary());
            } else if (IsSymbol("/")) {
                lexer_.Take();
                left = Binary(Op::Div, std::move(left), Unary());
            } else {
                return left;
            }
        }
    }
    // The sign binds tighter than * and may be repeated: - -2 is 2. A leading + leaves no node
    // behind.
    NodePtr Unary()
    {
        const Deeper deeper(*this);
        if (IsSymbol("-")) {
            lexer_.Take();
            auto node = std::make_unique<ReportExpression::Node>();
            node->op = Op::Negate;
            node->args.push_back(Unary());
            return node;
        }
        if (IsSymbol("+")) {
            lexer_.Take();
            return Unary();
        }
        return Primary();
    }
    NodePtr Primary()
    {
        const Deeper deeper(*this);
        // Take moves on to the next token, so the peeks below look at what follows this one.
        const Token token = lexer_.Take();
        auto node = std::make_unique<ReportExpression::Node>();
        switch (token.kind) {
        case Token::Number:
            node->op = Op::Number;
            node->value = token.number;
            return node;
        case Token::Text:
            node->op = Op::Text;
            node->value = token.text;
            return node;
        case Token::Name: {
            if (token.text.compare(u"TRUE", Qt::CaseInsensitive) == 0
                || token.text.compare(u"FALSE", Qt::CaseInsensitive) == 0) {
                node->op = Op::Number;
                node->value = token.text.compare(u"TRUE", Qt::CaseInsensitive) == 0;
                return node;
            }
            // A name followed by '(' is a call, even with a space between. It is put in upper case
            // so that Check and Eval can match it exactly.
            if (IsSymbol("(")) {
                lexer_.Take();
                node->op = Op::Call;
                node->name = token.text.toUpper();
                if (!IsSymbol(")")) {
                    for (;;) {
                        node->args.push_back(Or());
                        if (IsSymbol(",")) {
                            lexer_.Take();
                            continue;
                        }
                        break;
                    }
                }
                if (!IsSymbol(")"))
                    lexer_.Fail(QStringLiteral("falta ')'"), lexer_.Peek().at);
                lexer_.Take();
                Check(*node, token.at);
                return node;
            }
            node->op = Op::Name;
            const qsizetype dot = token.text.indexOf(u'.');
            // Splits at the first point: Query1.NOM_EMPL is field NOM_EMPL of Query1, and A.B.C is
            // B.C of A.
            if (dot > 0) {
                node->qualifier = token.text.left(dot);
                node->name = token.text.mid(dot + 1);
            } else {
                node->name = token.text;
            }
            return node;
        }
        case Token::Symbol:
            if (token.text == u"(") {
                NodePtr inner = Or();
                if (!IsSymbol(")"))
                    lexer_.Fail(QStringLiteral("falta ')'"), lexer_.Peek().at);
                lexer_.Take();
                return inner;
            }
            // Fail does not return, so a stray symbol does not run on into the End case.
            lexer_.Fail(QStringLiteral("no se esperaba '%1'").arg(token.text), token.at);
        case Token::End:
            break;
        }
        lexer_.Fail(QStringLiteral("la expresión termina antes de tiempo"), token.at);
    }

    // Settles argument counts and marks aggregates at parse time, which lets Eval and Accumulate
    // index args without testing. An unknown function is refused only if it has arguments; without
    // them its name is left for the scope to resolve in Eval.
    void Check(ReportExpression::Node &node, int at) const
    {
        static const std::pair<const char *, Aggregate> aggregates[] = {
            {"SUM", Aggregate::Sum}, {"COUNT", Aggregate::Count},     {"MIN", Aggregate::Min},
            {"MAX", Aggregate::Max}, {"AVERAGE", Aggregate::Average}, {"AVG", Aggregate::Average},
        };
        for (const auto &[name, kind] : aggregates)
            if (node.name == QLatin1String(name)) {
                node.aggregate = kind;
                // COUNT takes no argument or one; the other aggregates need exactly one.
                const size_t wanted = kind == Aggregate::Count ? node.args.size() : 1;
                if (node.args.size() != wanted || node.args.size() > 1)
                    lexer_.Fail(QStringLiteral("%1 lleva un argumento").arg(node.name), at);
                return;
            }
        // A count of -1 means one or two arguments.
        static const std::pair<const char *, int> functions[] = {
            {"IF", 3}, {"UPPER", 1}, {"LOWER", 1}, {"TRIM", 1}, {"STR", 1}, {"INT", 1}, {"ROUND", -1},
        };
        for (const auto &[name, count] : functions)
            if (node.name == QLatin1String(name)) {
                if (count >= 0 && int(node.args.size()) != count)
                    lexer_.Fail(QStringLiteral("%1 lleva %2 argumentos").arg(node.name).arg(count), at);
                if (count < 0 && (node.args.empty() || node.args.size() > 2))
                    lexer_.Fail(QStringLiteral("%1 lleva uno o dos argumentos").arg(node.name), at);
                return;
            }
        if (!node.args.empty())
            lexer_.Fail(QStringLiteral("función desconocida %1").arg(node.name), at);
    }

    Lexer lexer_;
    int depth_ = 0;
};

} // namespace

QVariant ReportExpression::Node::Eval(const ExpressionScope &scope) const
{
    switch (op) {
    case Op::Number:
    case Op::Text:
        return value;
    case Op::Name: {
        // An unqualified name finds a variable before a field of the same name; a qualified one
        // goes straight to the fields.
        if (qualifier.isEmpty())
            if (auto variable = scope.Variable(name))
                return *variable;
        if (auto field = scope.Field(qualifier, name))
            return *field;
        throw ConversionError(QStringLiteral("Campo o variable desconocido: %1")
                                  .arg(qualifier.isEmpty() ? name : qualifier + u'.' + name));
    }
    case Op::Negate:
        return -Number(args[0]->Eval(scope));
    case Op::Not:
        return !Truth(args[0]->Eval(scope));
    case Op::Add: {
        const QVariant a = args[0]->Eval(scope);
        const QVariant b = args[1]->Eval(scope);
        // One text operand turns the sum into a join, where a null prints as nothing: 'A' plus an
        // empty field is 'A'. Failing that, a moment plus a number stays a moment.
        if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
            return ReportValueText(a) + ReportValueText(b);
        if (IsMoment(a) && !IsMoment(b))
            return QVariant::fromValue(DateTime::FromSerial(Number(a) + Number(b)));
        return Number(a) + Number(b);
    }
    case Op::Sub: {
        const QVariant a = args[0]->Eval(scope);
        const QVariant b = args[1]->Eval(scope);
        // A moment less a number is a moment; two moments give the difference of their serials as
        // a plain number.
        if (IsMoment(a) && !IsMoment(b))
            return QVariant::fromValue(DateTime::FromSerial(Number(a) - Number(b)));
        return Number(a) - Number(b);
    }
    case Op::Mul:
        return Number(args[0]->Eval(scope)) * Number(args[1]->Eval(scope));
    case Op::Div: {
        const double divisor = Number(args[1]->Eval(scope));
        const double dividend = Number(args[0]->Eval(scope));
        if (divisor == 0)
            return QVariant(); // A division by zero prints nothing rather than stopping the report.
        return dividend / divisor;
    }
    case Op::Eq:
        return Compare(args[0]->Eval(scope), args[1]->Eval(scope)) == 0;
    case Op::Ne:
        return Compare(args[0]->Eval(scope), args[1]->Eval(scope)) != 0;
    case Op::Lt:
        return Compare(args[0]->Eval(scope), args[1]->Eval(scope)) < 0;
    case Op::Le:
        return Compare(args[0]->Eval(scope), args[1]->Eval(scope)) <= 0;
    case Op::Gt:
        return Compare(args[0]->Eval(scope), args[1]->Eval(scope)) > 0;
    case Op::Ge:
        return Compare(args[0]->Eval(scope), args[1]->Eval(scope)) >= 0;
    case Op::And:
        // The right side runs only if the left is true, so an unknown field there goes unnoticed
        // until then.
        return Truth(args[0]->Eval(scope)) && Truth(args[1]->Eval(scope));
    case Op::Or:
        return Truth(args[0]->Eval(scope)) || Truth(args[1]->Eval(scope));
    case Op::Call:
        break;
    }
    // An aggregate answers from its totals and does not look at the scope. Before any value
    // arrives SUM and COUNT are 0, while MIN, MAX and AVERAGE are null.
    switch (aggregate) {
    case Aggregate::Sum:
        return sum;
    case Aggregate::Count:
        return double(count);
    case Aggregate::Min:
    case Aggregate::Max:
        return extreme;
    case Aggregate::Average:
        return count == 0 ? QVariant() : QVariant(sum / double(count));
    case Aggregate::None:
        break;
    }
    // Only the chosen branch is evaluated, so the other one cannot throw.
    if (name == u"IF")
        return Truth(args[0]->Eval(scope)) ? args[1]->Eval(scope) : args[2]->Eval(scope);
    if (name == u"UPPER")
        return ReportValueText(args[0]->Eval(scope)).toUpper();
    if (name == u"LOWER")
        return ReportValueText(args[0]->Eval(scope)).toLower();
    if (name == u"TRIM")
        return ReportValueText(args[0]->Eval(scope)).trimmed();
    if (name == u"STR")
        return ReportValueText(args[0]->Eval(scope));
    // Cuts toward zero: INT(-2.7) is -2.
    if (name == u"INT")
        return std::trunc(Number(args[0]->Eval(scope)));
    if (name == u"ROUND") {
        const double digits = args.size() > 1 ? Number(args[1]->Eval(scope)) : 0;
        // Negative digits round to the left of the point: ROUND(1234, -2) has power 0.01, 12.34
        // rounds to 12, and 12 / 0.01 is 1200. Halves go away from zero, so ROUND(2.5) is 3.
        const double power = std::pow(10.0, std::clamp(digits, -15.0, 15.0));
        return std::round(Number(args[0]->Eval(scope)) * power) / power;
    }
    // Only calls without arguments get here, since Check refused the others. The scope is asked
    // for the name in upper case.
    if (auto variable = scope.Variable(name))
        return *variable;
    throw ConversionError(QStringLiteral("Función desconocida: %1").arg(name));
}

// Adds the scope's current values to the aggregates of this subtree, so it must run once for each
// record that counts. Visiting the operands first reaches aggregates inside operators and
// functions; both branches of an IF are fed, whatever its condition says.
void ReportExpression::Node::Accumulate(const ExpressionScope &scope)
{
    for (auto &arg : args)
        arg->Accumulate(scope);
    if (aggregate == Aggregate::None)
        return;
    // COUNT() has no argument to test and counts each call, whereas COUNT(x) passes over nulls.
    if (aggregate == Aggregate::Count && args.empty()) {
        ++count;
        return;
    }
    const QVariant value = args[0]->Eval(scope);
    if (value.isNull() || !value.isValid())
        return; // Empty values count for nothing, as in SQL.
    // AVERAGE needs both totals: the values 10, null and 20 leave count 2 and sum 30, from which
    // Eval gives 15.
    ++count;
    if (aggregate == Aggregate::Sum || aggregate == Aggregate::Average)
        sum += Number(value);
    // A null extreme means that nothing has arrived yet, so the first value is taken without
    // comparing.
    if (aggregate == Aggregate::Min && (extreme.isNull() || Compare(value, extreme) < 0))
        extreme = value;
    if (aggregate == Aggregate::Max && (extreme.isNull() || Compare(value, extreme) > 0))
        extreme = value;
}

// Must run before a new group of records, or totals carry on from the previous one. Literals in
// value are kept.
void ReportExpression::Node::Reset()
{
    sum = 0;
    count = 0;
    extreme = QVariant();
    for (auto &arg : args)
        arg->Reset();
}

// Searches the whole subtree, so 2 * SUM(x) counts as an aggregate expression too.
bool ReportExpression::Node::HasAggregate() const
{
    if (aggregate != Aggregate::None)
        return true;
    for (const auto &arg : args)
        if (arg->HasAggregate())
            return true;
    return false;
}

// Bad syntax throws here, whereas unknown fields and variables show up only on evaluation.
ReportExpression::ReportExpression(const QString &text) : text_(text)
{
    // The parser would refuse blank text as ending too early, and the other methods use root_
    // without a null test, so a blank expression gets a single text node.
    if (text.trimmed().isEmpty()) {
        root_ = std::make_unique<Node>();
        root_->op = Op::Text;
        root_->value = QString();
        return;
    }
    root_ = Parser(text).Parse();
}

// Defined in this file because Node is complete only here, and destroying or replacing the tree
// needs its full definition.
ReportExpression::~ReportExpression() = default;
ReportExpression::ReportExpression(ReportExpression &&) noexcept = default;
ReportExpression &ReportExpression::operator=(ReportExpression &&) noexcept = default;

QVariant ReportExpression::Evaluate(const ExpressionScope &scope) const
{
    return root_->Eval(scope);
}

bool ReportExpression::Aggregates() const
{
    return root_->HasAggregate();
}

void ReportExpression::Accumulate(const ExpressionScope &scope)
{
    root_->Accumulate(scope);
}

void ReportExpression::Reset()
{
    root_->Reset();
}

// The pattern applies to moments and numbers. Bools and texts ignore it, and a null gives an empty
// text even with a pattern.
QString ReportValueText(const QVariant &value, const QString &pattern)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (IsMoment(value)) {
        const DateTime moment = value.value<DateTime>();
        if (!pattern.isEmpty())
            return FormatDateTime(pattern, moment);
        // A moment without a time of day prints as a date alone.
        return moment.TimePart().Milliseconds() == 0 ? DateToText(moment) : DateTimeToText(moment);
    }
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    if (IsNumeric(value)) {
        if (!pattern.isEmpty())
            return FormatFloat(pattern, value.toDouble());
        // Literals and arithmetic produce doubles, so the result of 1 + 2 is written by
        // FloatToText; integer fields keep QVariant's own text.
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            return FloatToText(value.toDouble());
        return value.toString();
    }
    return value.toString();
}

} // namespace tavrin
