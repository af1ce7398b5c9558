/*
 * Turns a filter text into a tree of nodes and tests rows against that tree. `Parse` runs a
 * recursive-descent parser over the SQL tokens, resolving column names to positions and converting
 * literals to column types as it goes, so most mistakes surface before a row is read. `Accepts`
 * then evaluates the tree for one row in three-valued logic, where null stands for unknown and
 * does not accept the row. Columns are kept by position, so the rows must have the same column
 * order as the field list given to `Parse`. Problems in the text or the values leave through
 * `Refuse` as a `DatabaseError`.
 */
#include "platform/data/FilterExpression.h"

#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/data/SqlTokens.h"

#include <QRegularExpression>

#include <cmath>

namespace tavrin {

namespace {

// The operation fixes how a node's children are laid out: one operand at 0, or left at 0 and right
// at 1. `In` has the value first and then the list, `Between` the value, the low and the high
// bound, and `Like` a second child only when its pattern is not a literal.
enum class Op {
    Constant,
    Column,
    Negate,
    Not,
    Upper,
    Lower,
    Trim,
    And,
    Or,
    Add,
    Subtract,
    Multiply,
    Divide,
    Concat,
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    StartsWith,
    IsNull,
    Like,
    In,
    Between,
};

// Being `[[noreturn]]`, it can end a function or a switch branch that would otherwise have to
// return a value.
[[noreturn]] void Refuse(const QString &problem)
{
    throw DatabaseError(QStringLiteral("Filtro no válido: %1").arg(problem));
}

QVariant Unknown()
{
    return NullValue();
}

/// SQL's three values: true, false, and null for unknown.
QVariant Truth(bool value)
{
    return QVariant(value);
}

} // namespace

// One step of the tree, owning its operands. Which members count depends on `op`: `constant` for a
// literal, `column` for a field, `prefix` for `StartsWith`, `pattern` for a `Like` with a literal
// pattern. Evaluation changes nothing in the node, so one tree serves all rows.
struct FilterExpression::Node {
    Op op = Op::Constant;
    QVariant constant;
    int column = -1;
    FieldType type = FieldType::Unknown;
    // Set for the NOT forms and `<>` with a prefix. It flips true and false only; an unknown
    // answer stays unknown.
    bool negated = false;
    QString prefix;
    QRegularExpression pattern;
    std::vector<std::unique_ptr<Node>> children;

    [[nodiscard]] QVariant Evaluate(const RowSet &rows, int row) const;
    [[nodiscard]] bool IsTextLiteral() const { return op == Op::Constant && constant.typeId() == QMetaType::QString; }
};

namespace {

// Translates character by character, so that regular expression signs in the text stand for
// themselves: "A.%" becomes `A\..*`. The result is anchored, so the whole value must match, and
// `%` also runs across line breaks. Matching is case-sensitive.
QRegularExpression LikePattern(const QString &like)
{
    QString expression;
    for (const QChar character : like) {
        if (character == u'%')
            expression += QStringLiteral(".*");
        else if (character == u'_')
            expression += u'.';
        else
            expression += QRegularExpression::escape(QString(character));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                              QRegularExpression::DotMatchesEverythingOption);
}

// Wraps a conversion error into a filter error, so callers of the filter meet one kind of
// exception.
int Compare(const QVariant &left, const QVariant &right)
{
    try {
        return CompareValues(left, right);
    } catch (const ConversionError &error) {
        Refuse(QStringLiteral("no se pueden comparar los valores (%1)").arg(error.Message()));
    }
}

// The order of the cases decides the meaning: null first, then text, then dates, then whole
// numbers, and decimals for what remains.
QVariant Arithmetic(Op op, const QVariant &left, const QVariant &right)
{
    if (!HasValue(left) || !HasValue(right))
        return Unknown();
    // One text operand is enough to make `+` join: 'A' + 1 is a text, while 1 + 1 is a sum. `||`
    // joins whatever its operands are.
    if (op == Op::Concat
        || (op == Op::Add && (left.typeId() == QMetaType::QString || right.typeId() == QMetaType::QString)))
        return ToText(left) + ToText(right);
    // The number counts days and may have a fraction: adding 0.5 moves the moment twelve hours on.
    if (IsDateTime(left) && IsNumber(right) && (op == Op::Add || op == Op::Subtract)) {
        // A date beyond ten thousand years either way is no date, as a division by zero is no number.
        const double days = op == Op::Add ? ToFloat(right) : -ToFloat(right);
        // Written as a negated `<=` so that a NaN is turned away too; the limit also keeps the
        // rounded milliseconds well inside 64 bits.
        if (!(std::abs(days) <= 3'660'000.0))
            return Unknown();
        return ToValue(DateTime::FromMilliseconds(ToDateTime(left).Milliseconds()
                                                  + qint64(std::llround(days * DateTime::MillisecondsPerDay))));
    }
    // Division is left out so that 7 / 2 gives 3.5 and not 3.
    if (IsInteger(left) && IsInteger(right) && op != Op::Divide) {
        // Whole numbers stay whole while they fit; beyond that the sum or product is carried on as a decimal.
        const qint64 a = ToLargeInteger(left);
        const qint64 b = ToLargeInteger(right);
        qint64 result = 0;
        const bool overflow = op == Op::Add        ? __builtin_add_overflow(a, b, &result)
                              : op == Op::Subtract ? __builtin_sub_overflow(a, b, &result)
                                                   : __builtin_mul_overflow(a, b, &result);
        // On overflow control falls through to the decimal branch: 9223372036854775807 + 1 ends as
        // about 9.22e18.
        if (!overflow)
            return result;
    }
    const double a = ToFloat(left);
    const double b = ToFloat(right);
    switch (op) {
    case Op::Add:
        return a + b;
    case Op::Subtract:
        return a - b;
    case Op::Multiply:
        return a * b;
    default:
        // Only division gets here, as joining has returned above. A zero divisor gives unknown, so
        // the row drops out without an error.
        return b == 0 ? Unknown() : QVariant(a / b);
    }
}

} // namespace

// Works from the leaves up for a single row. Each case decides for itself what a null operand
// means; most pass it on as unknown.
QVariant FilterExpression::Node::Evaluate(const RowSet &rows, int row) const
{
    const auto child = [&](std::size_t index) { return children[index]->Evaluate(rows, row); };
    switch (op) {
    case Op::Constant:
        return constant;
    case Op::Column:
        return rows.Value(row, column);
    case Op::Negate: {
        const QVariant value = child(0);
        if (!HasValue(value))
            return Unknown();
        return IsInteger(value) ? QVariant(-ToLargeInteger(value)) : QVariant(-ToFloat(value));
    }
    case Op::Not: {
        const QVariant value = child(0);
        // NOT of unknown is still unknown, so a row whose field is null is accepted neither by `a
        // = 1` nor by `NOT a = 1`.
        return HasValue(value) ? Truth(!ToBoolean(value)) : Unknown();
    }
    case Op::Upper:
    case Op::Lower:
    case Op::Trim: {
        const QVariant value = child(0);
        if (!HasValue(value))
            return Unknown();
        const QString text = ToText(value);
        return op == Op::Upper ? text.toUpper() : op == Op::Lower ? text.toLower() : Trim(text);
    }
    case Op::And:
    case Op::Or: {
        const QVariant left = child(0);
        // The value that settles the answer alone: true for OR, false for AND. When the left side
        // has it, the right side is not evaluated, so an error there does not arise. Otherwise
        // unknown OR true is true, and unknown AND true is unknown.
        const bool stop = op == Op::Or;
        if (HasValue(left) && ToBoolean(left) == stop)
            return Truth(stop);
        const QVariant right = child(1);
        if (HasValue(right) && ToBoolean(right) == stop)
            return Truth(stop);
        if (!HasValue(left) || !HasValue(right))
            return Unknown();
        return Truth(!stop);
    }
    case Op::Add:
    case Op::Subtract:
    case Op::Multiply:
    case Op::Divide:
    case Op::Concat:
        return Arithmetic(op, child(0), child(1));
    case Op::Equal:
    case Op::NotEqual:
    case Op::Less:
    case Op::LessEqual:
    case Op::Greater:
    case Op::GreaterEqual: {
        const QVariant left = child(0);
        const QVariant right = child(1);
        if (!HasValue(left) || !HasValue(right))
            return Unknown();
        const int order = Compare(left, right);
        switch (op) {
        case Op::Equal:
            return Truth(order == 0);
        case Op::NotEqual:
            return Truth(order != 0);
        case Op::Less:
            return Truth(order < 0);
        case Op::LessEqual:
            return Truth(order <= 0);
        case Op::Greater:
            return Truth(order > 0);
        default:
            return Truth(order >= 0);
        }
    }
    case Op::StartsWith: {
        const QVariant value = child(0);
        if (!HasValue(value))
            return Unknown();
        // Comparing with `negated` flips the answer when it is set and leaves it alone when not;
        // the cases below use the same form.
        return Truth(ToText(value).startsWith(prefix) != negated);
    }
    case Op::IsNull:
        // Has an answer for null as well: a null value gives false == false, hence true, for IS
        // NULL, and false == true, hence false, for IS NOT NULL.
        return Truth(HasValue(child(0)) == negated);
    case Op::Like: {
        const QVariant value = child(0);
        if (!HasValue(value))
            return Unknown();
        // A second child means that the pattern comes from the row, so it has to be built anew for
        // each one.
        if (children.size() > 1) {
            const QVariant like = child(1);
            if (!HasValue(like))
                return Unknown();
            return Truth(LikePattern(ToText(like)).match(ToText(value)).hasMatch() != negated);
        }
        return Truth(pattern.match(ToText(value)).hasMatch() != negated);
    }
    case Op::In: {
        const QVariant value = child(0);
        if (!HasValue(value))
            return Unknown();
        // A null in the list matters only when nothing matches: 1 IN (1, NULL) is true, 3 IN (1,
        // NULL) is unknown, and so is 3 NOT IN (1, NULL), which therefore accepts no row.
        bool unknown = false;
        for (std::size_t index = 1; index < children.size(); ++index) {
            const QVariant item = child(index);
            if (!HasValue(item))
                unknown = true;
            else if (Compare(value, item) == 0)
                return Truth(!negated);
        }
        return unknown ? Unknown() : Truth(negated);
    }
    case Op::Between: {
        const QVariant value = child(0);
        const QVariant low = child(1);
        const QVariant high = child(2);
        if (!HasValue(value) || !HasValue(low) || !HasValue(high))
            return Unknown();
        // Both bounds belong to the range, so 3 BETWEEN 1 AND 3 holds. Bounds in reverse order
        // hold for nothing.
        return Truth((Compare(value, low) >= 0 && Compare(value, high) <= 0) != negated);
    }
    }
    return Unknown();
}

namespace {

using NodePtr = std::unique_ptr<FilterExpression::Node>;

NodePtr MakeNode(Op op, std::vector<NodePtr> children = {})
{
    auto node = std::make_unique<FilterExpression::Node>();
    node->op = op;
    node->children = std::move(children);
    return node;
}

// Fills the vector by `push_back` because an initializer list would have to copy its move-only
// pointers.
NodePtr Pair(Op op, NodePtr left, NodePtr right)
{
    std::vector<NodePtr> children;
    children.push_back(std::move(left));
    children.push_back(std::move(right));
    return MakeNode(op, std::move(children));
}

// Reads the tokens once from left to right; `next_` only moves forward. Each grammar method
// consumes exactly what it understands and leaves the next token to its caller, and the methods
// call one another from the loosest binding to the tightest. The field list is held by reference
// and must outlive the parser.
class Parser {
public:
    Parser(const QString &text, const FieldDefList &fields) : fields_(fields)
    {
        for (const SqlToken &token : ScanSql(text)) {
            // The token's first character tells which mark was left open: a quote of either kind,
            // or else a comment.
            if (token.kind == SqlToken::Kind::Unclosed)
                Refuse(QStringLiteral("falta cerrar %1")
                           .arg(token.text.startsWith(u'\'') || token.text.startsWith(u'"')
                                    ? QStringLiteral("una comilla")
                                    : QStringLiteral("un comentario")));
            if (token.kind == SqlToken::Kind::Parameter)
                Refuse(QStringLiteral("no admite parámetros como '%1'").arg(token.text));
            // Comments are dropped here, so the grammar below never meets one.
            if (token.kind != SqlToken::Kind::Comment)
                tokens_.push_back(token);
        }
    }

    NodePtr ParseAll()
    {
        // A text with no tokens, or with comments alone, gives no tree, which `Accepts` reads as
        // no condition.
        if (tokens_.empty())
            return {};
        NodePtr root = Or();
        // The grammar stops at the first token it cannot use, so without this test the rest of the
        // text would be ignored: in `a = 1 b` the `b` is reported.
        if (next_ < tokens_.size())
            Refuse(QStringLiteral("sobra '%1'").arg(tokens_[next_].text));
        return root;
    }

private:
    [[nodiscard]] const SqlToken *Peek(std::size_t ahead = 0) const
    {
        return next_ + ahead < tokens_.size() ? &tokens_[next_ + ahead] : nullptr;
    }
    // Looks at the token's kind too, so the literal 'AND' or a quoted name is not mistaken for the
    // keyword.
    [[nodiscard]] bool At(QStringView wordOrSymbol, std::size_t ahead = 0) const
    {
        const SqlToken *token = Peek(ahead);
        return token && (token->kind == SqlToken::Kind::Word || token->kind == SqlToken::Kind::Symbol)
               && token->Is(wordOrSymbol);
    }
    // Moves on only when it matches, which lets callers try one alternative after another.
    bool Take(QStringView wordOrSymbol)
    {
        if (!At(wordOrSymbol))
            return false;
        ++next_;
        return true;
    }
    void Expect(QStringView wordOrSymbol)
    {
        if (Take(wordOrSymbol))
            return;
        if (const SqlToken *token = Peek())
            Refuse(QStringLiteral("se esperaba '%1' en lugar de '%2'").arg(wordOrSymbol, token->text));
        Refuse(QStringLiteral("se esperaba '%1' al final").arg(wordOrSymbol));
    }
    [[nodiscard]] QString Previous() const { return next_ > 0 ? tokens_[next_ - 1].text.toString() : QString(); }

    // The loosest level: `a OR b AND c` groups as a OR (b AND c), because each side is read by
    // `And`.
    NodePtr Or()
    {
        NodePtr left = And();
        while (Take(u"OR"))
            left = Pair(Op::Or, std::move(left), And());
        return left;
    }
    NodePtr And()
    {
        NodePtr left = Not();
        while (Take(u"AND"))
            left = Pair(Op::And, std::move(left), Not());
        return left;
    }
    NodePtr Not()
    {
        if (Take(u"NOT")) {
            std::vector<NodePtr> children;
            // Calls itself, so NOT can be repeated, and takes in a whole comparison: `NOT a = 1`
            // means NOT (a = 1).
            children.push_back(Not());
            return MakeNode(Op::Not, std::move(children));
        }
        return Predicate();
    }

    // Takes at most one comparison: in `a = b = c` the second `=` is left over and refused. With
    // no comparison at all the operand is returned as it is, so a Boolean field can be a condition
    // by itself.
    NodePtr Predicate()
    {
        NodePtr left = Additive();
        static const struct {
            QStringView symbol;
            Op op;
        } comparisons[] = {{u"=", Op::Equal},      {u"<>", Op::NotEqual},     {u"!=", Op::NotEqual},
                           {u"<=", Op::LessEqual}, {u">=", Op::GreaterEqual}, {u"<", Op::Less},
                           {u">", Op::Greater}};
        for (const auto &[symbol, op] : comparisons) {
            if (Take(symbol))
                return Comparison(op, std::move(left), Additive());
        }
        if (Take(u"IS")) {
            const bool negated = Take(u"NOT");
            Expect(u"NULL");
            auto node = MakeNode(Op::IsNull);
            node->negated = negated;
            node->children.push_back(std::move(left));
            return node;
        }
        // Looks one token beyond NOT before consuming it, so a NOT that introduces none of these
        // three stays in place and is reported as left over.
        const bool negated = At(u"NOT") && (At(u"LIKE", 1) || At(u"IN", 1) || At(u"BETWEEN", 1));
        if (negated)
            ++next_;
        if (Take(u"LIKE")) {
            auto node = MakeNode(Op::Like);
            node->negated = negated;
            node->children.push_back(std::move(left));
            NodePtr like = Additive();
            // A literal pattern is compiled once here; any other expression stays as a child and
            // is read for each row.
            if (like->IsTextLiteral())
                node->pattern = LikePattern(like->constant.toString());
            else
                node->children.push_back(std::move(like));
            return node;
        }
        if (Take(u"IN")) {
            Expect(u"(");
            auto node = MakeNode(Op::In);
            node->negated = negated;
            // Asked before `left` is moved away. The pointer leads into the field list and not
            // into the node, so it outlasts the move.
            const FieldDef *field = FieldOf(*left);
            node->children.push_back(std::move(left));
            do {
                NodePtr item = Additive();
                if (field)
                    ConvertFor(*field, *item);
                node->children.push_back(std::move(item));
            } while (Take(u","));
            Expect(u")");
            return node;
        }
        if (Take(u"BETWEEN")) {
            auto node = MakeNode(Op::Between);
            node->negated = negated;
            const FieldDef *field = FieldOf(*left);
            node->children.push_back(std::move(left));
            // The bounds are read by `Additive`, which stops at AND; the first AND thus separates
            // the bounds, and a second one joins the next condition.
            node->children.push_back(Additive());
            Expect(u"AND");
            node->children.push_back(Additive());
            if (field) {
                ConvertFor(*field, *node->children[1]);
                ConvertFor(*field, *node->children[2]);
            }
            return node;
        }
        return left;
    }

    // Only a bare column has a type to lend: for `a + 1` the answer is null and the literal beside
    // it stays as written.
    [[nodiscard]] const FieldDef *FieldOf(const FilterExpression::Node &node) const
    {
        return node.op == Op::Column ? &fields_[std::size_t(node.column)] : nullptr;
    }

    /// A literal compared with a column takes the column's type now, so that a mistyped value is reported here,
    /// and not once per row.
    void ConvertFor(const FieldDef &field, FilterExpression::Node &literal) const
    {
        // NULL stays null and so compares as unknown. A signed number such as -5 is a `Negate`
        // node and not a constant, so it is not converted here either.
        if (literal.op != Op::Constant || !HasValue(literal.constant) || field.type == FieldType::Unknown)
            return;
        try {
            literal.constant = ConvertValue(literal.constant, field.type);
        } catch (const ConversionError &) {
            Refuse(
                QStringLiteral("'%1' no es un valor para el campo '%2'").arg(literal.constant.toString(), field.name));
        }
    }

    NodePtr Comparison(Op op, NodePtr left, NodePtr right)
    {
        // Brings a text literal to the right, where the code below looks for it, and turns the
        // operator with it: 'M' < name becomes name > 'M'.
        if (left->IsTextLiteral() && !right->IsTextLiteral())
            std::swap(left, right), op = Mirror(op);
        if ((op == Op::Equal || op == Op::NotEqual) && right->IsTextLiteral()) {
            const QString text = right->constant.toString();
            // A trailing `*` makes `=` and `<>` test the beginning: name = 'Mar*' accepts "Marta",
            // and `<>` accepts the values that begin otherwise. With the other operators the star
            // is an ordinary character.
            if (text.endsWith(u'*')) {
                if (const FieldDef *field = FieldOf(*left); field && !IsTextType(field->type))
                    Refuse(
                        QStringLiteral("'%1' solo sirve para campos de texto, y '%2' no lo es").arg(text, field->name));
                auto node = MakeNode(Op::StartsWith);
                node->negated = op == Op::NotEqual;
                node->prefix = text.chopped(1);
                node->children.push_back(std::move(left));
                return node;
            }
        }
        // A column on the left lends its type to the right side, and only otherwise the reverse:
        // `5 = amount` is not swapped above, so its 5 is converted by the second branch.
        if (const FieldDef *field = FieldOf(*left))
            ConvertFor(*field, *right);
        else if (const FieldDef *other = FieldOf(*right))
            ConvertFor(*other, *left);
        return Pair(op, std::move(left), std::move(right));
    }

    // The operator that keeps the meaning when the sides change places, not the opposite one: `<`
    // becomes `>`, not `>=`. Equality reads the same both ways.
    static Op Mirror(Op op)
    {
        switch (op) {
        case Op::Less:
            return Op::Greater;
        case Op::LessEqual:
            return Op::GreaterEqual;
        case Op::Greater:
            return Op::Less;
        case Op::GreaterEqual:
            return Op::LessEqual;
        default:
            return op;
        }
    }

    // Sums and joins share one level and group from the left, so 10 - 3 - 2 is (10 - 3) - 2 = 5.
    NodePtr Additive()
    {
        NodePtr left = Multiplicative();
        for (;;) {
            if (Take(u"+"))
                left = Pair(Op::Add, std::move(left), Multiplicative());
            else if (Take(u"-"))
                left = Pair(Op::Subtract, std::move(left), Multiplicative());
            else if (Take(u"||"))
                left = Pair(Op::Concat, std::move(left), Multiplicative());
            else
                return left;
        }
    }
    // Binds tighter than sums, so 2 + 3 * 4 is 14.
    NodePtr Multiplicative()
    {
        NodePtr left = Unary();
        for (;;) {
            if (Take(u"*"))
                left = Pair(Op::Multiply, std::move(left), Unary());
            else if (Take(u"/"))
                left = Pair(Op::Divide, std::move(left), Unary());
            else
                return left;
        }
    }
    // The sign belongs to the operand right after it and may be repeated. A plus leaves no node
    // behind.
    NodePtr Unary()
    {
        if (Take(u"-")) {
            std::vector<NodePtr> children;
            children.push_back(Unary());
            return MakeNode(Op::Negate, std::move(children));
        }
        if (Take(u"+"))
            return Unary();
        return Primary();
    }

    NodePtr Primary()
    {
        const SqlToken *token = Peek();
        if (!token) {
            // Tells a sign that nothing precedes from one that a value should have followed;
            // `Previous` needs at least one consumed token.
            if (next_ == 0)
                Refuse(QStringLiteral("está vacío"));
            Refuse(QStringLiteral("falta un valor después de '%1'").arg(Previous()));
        }
        // Consumed before the switch, so the helpers called below find the following token at
        // `next_`. The pointer stays good because the token list no longer changes.
        ++next_;
        switch (token->kind) {
        case SqlToken::Kind::Number:
            return Number(*token);
        case SqlToken::Kind::Literal: {
            auto node = MakeNode(Op::Constant);
            node->constant = token->Content();
            return node;
        }
        case SqlToken::Kind::QuotedName:
            return Column(token->Content());
        case SqlToken::Kind::Word:
            return Word(*token);
        case SqlToken::Kind::Symbol:
            if (token->Is(u"(")) {
                // Starts again at the loosest level, so parentheses can hold a full condition as
                // well as a sum.
                NodePtr inner = Or();
                if (!Take(u")"))
                    Refuse(QStringLiteral("falta un paréntesis de cierre"));
                return inner;
            }
            if (token->Is(u"["))
                return BracketedName();
            Refuse(QStringLiteral("no se esperaba '%1'").arg(token->text));
        default:
            Refuse(QStringLiteral("no se esperaba '%1'").arg(token->text));
        }
    }

    static NodePtr Number(const SqlToken &token)
    {
        auto node = MakeNode(Op::Constant);
        bool integral = false;
        // Tried as a whole number first, so that 5 keeps to integer arithmetic; 2.5, or more
        // digits than 64 bits hold, becomes a decimal.
        const qint64 whole = token.text.toLongLong(&integral);
        if (integral) {
            node->constant = whole;
            return node;
        }
        bool ok = false;
        const double value = token.text.toDouble(&ok);
        if (!ok)
            Refuse(QStringLiteral("'%1' no es un número").arg(token.text));
        node->constant = value;
        return node;
    }

    // Joins the tokens up to the closing bracket with one space each, so a name of several words,
    // or one that is a keyword, can be given; wider gaps inside the brackets shrink to a single
    // space.
    NodePtr BracketedName()
    {
        QString name;
        while (const SqlToken *token = Peek()) {
            ++next_;
            if (token->Is(u"]"))
                return Column(Trim(name));
            if (!name.isEmpty())
                name += u' ';
            name += token->text;
        }
        Refuse(QStringLiteral("falta cerrar el corchete"));
    }

    NodePtr Word(const SqlToken &token)
    {
        // These constants win over fields of the same name, which can still be reached in double
        // quotes or brackets.
        if (token.Is(u"NULL")) {
            auto node = MakeNode(Op::Constant);
            node->constant = NullValue();
            return node;
        }
        if (token.Is(u"TRUE") || token.Is(u"FALSE")) {
            auto node = MakeNode(Op::Constant);
            node->constant = token.Is(u"TRUE");
            return node;
        }
        // An operand is due here, so one of these words means that it was left out, as in `a = AND
        // b`.
        for (const QStringView keyword : {u"AND", u"OR", u"NOT", u"IS", u"LIKE", u"IN", u"BETWEEN"}) {
            if (token.Is(keyword))
                Refuse(QStringLiteral("falta un valor antes de '%1'").arg(token.text));
        }
        // Only a parenthesis makes the word a function: a field called Upper still works when none
        // follows.
        if (At(u"(")) {
            static const struct {
                QStringView name;
                Op op;
            } functions[] = {{u"UPPER", Op::Upper}, {u"LOWER", Op::Lower}, {u"TRIM", Op::Trim}};
            for (const auto &[name, op] : functions) {
                if (token.Is(name)) {
                    ++next_;
                    std::vector<NodePtr> children;
                    children.push_back(Or());
                    if (!Take(u")"))
                        Refuse(QStringLiteral("falta un paréntesis de cierre"));
                    return MakeNode(op, std::move(children));
                }
            }
            Refuse(QStringLiteral("la función '%1' no existe").arg(token.text));
        }
        return Column(token.text.toString());
    }

    // Plain, quoted and bracketed names all end here, so an unknown field is refused once at
    // parsing, and rows are later read by position.
    NodePtr Column(const QString &name)
    {
        const int index = IndexOfField(fields_, name);
        if (index < 0)
            Refuse(QStringLiteral("el campo '%1' no existe").arg(name));
        auto node = MakeNode(Op::Column);
        node->column = index;
        node->type = fields_[std::size_t(index)].type;
        return node;
    }

    const FieldDefList &fields_;
    std::vector<SqlToken> tokens_;
    std::size_t next_ = 0;
};

} // namespace

// These are defaulted here because `Node` is complete only in this file, and destroying the owned
// tree needs the complete type.
FilterExpression::FilterExpression() = default;
FilterExpression::~FilterExpression() = default;
FilterExpression::FilterExpression(FilterExpression &&) noexcept = default;
FilterExpression &FilterExpression::operator=(FilterExpression &&) noexcept = default;

FilterExpression FilterExpression::Parse(const QString &text, const FieldDefList &fields)
{
    FilterExpression expression;
    expression.root_ = Parser(text, fields).ParseAll();
    return expression;
}

// No tree accepts every row, and an unknown result accepts none. A result that is not a Boolean is
// converted, so a filter that is merely a field fails here, on the first row whose value cannot be
// read as true or false.
bool FilterExpression::Accepts(const RowSet &rows, int row) const
{
    if (!root_)
        return true;
    const QVariant result = root_->Evaluate(rows, row);
    if (!HasValue(result))
        return false;
    try {
        return ToBoolean(result);
    } catch (const ConversionError &) {
        Refuse(QStringLiteral("la condición no da verdadero ni falso"));
    }
}

} // namespace tavrin
