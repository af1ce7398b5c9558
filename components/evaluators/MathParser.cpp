/*
 * Evaluates an arithmetic formula with a shift-reduce parser whose table is written out as code.
 * Parse() looks at the state on top of Stack and at the token read ahead, and either shifts that
 * token or has Reduce() turn finished entries into one; GotoState() gives the state that follows.
 * Values are worked out during the reductions, so no tree is built. Bad arithmetic sets MathError
 * and mostly lets the parse go on, while a syntax error sets TokenError and stops it; after
 * either, ParseError is true and ParseValue is 0.
 */
#include "components/evaluators/MathParser.h"

#include "platform/core/Errors.h"
#include "platform/core/Text.h"

#include <charconv>
#include <cmath>

namespace tavrin {

namespace {

bool IsLetter(QChar character)
{
    const char16_t code = character.unicode();
    return (code >= u'A' && code <= u'Z') || (code >= u'a' && code <= u'z');
}

bool IsDigit(QChar character)
{
    return character.unicode() >= u'0' && character.unicode() <= u'9';
}

// Bounds the argument of exp(), for EXP and for powers alike. 10 ^ 5000 needs exp(5000 * 2.3026),
// about 11513, and is refused; 10 ^ 4900 needs about 11283 and passes.
constexpr long double ExpLimit = 11356;

} // namespace

TMathParser::TMathParser(QObject *parent) : QObject(parent) {}

TMathParser::~TMathParser() = default;

QChar TMathParser::At(int position) const
{
    return position >= 1 && position <= parseString_.size() ? parseString_.at(position - 1) : QChar();
}

bool TMathParser::IsFunc(const QString &name)
{
    static const QStringList functions = {QStringLiteral("ABS"),   QStringLiteral("ATAN"), QStringLiteral("COS"),
                                          QStringLiteral("EXP"),   QStringLiteral("LN"),   QStringLiteral("ROUND"),
                                          QStringLiteral("SIN"),   QStringLiteral("SQRT"), QStringLiteral("SQR"),
                                          QStringLiteral("TRUNC"), QStringLiteral("BASE"), QStringLiteral("CANT")};
    return functions.contains(name);
}

// Reads one token at Position and moves past it; TokenLen keeps its length so that Parse() can
// step back to its start. A character that fits nothing is not passed and has length 0, so
// Position stays on it.
TokenTypes TMathParser::NextToken()
{
    while (At(Position) == u' ')
        ++Position;
    TokenLen = 0;
    CurrToken.Value = 0;
    CurrToken.FuncName.clear();
    if (Position > parseString_.size())
        return TokenTypes::EOL;

    const QChar character = At(Position);
    if (character == u'!') {
        TokenLen = 1;
        ++Position;
        return TokenTypes::ERR;
    }
    if (IsDigit(character) || character == u'.') {
        const int start = Position;
        int end = start;
        bool point = false;
        // One point per number, and at most 80 characters: "1.2.3" gives 1.2 and then .3, two
        // numbers in a row, which Parse() refuses.
        while (end - start < 80 && (IsDigit(At(end)) || (At(end) == u'.' && !point))) {
            point = point || At(end) == u'.';
            ++end;
        }
        // The exponent letter belongs to the number even with no digits after it: "2E" then fails
        // the whole-text test below and sets MathError.
        if (end - start < 80 && (At(end) == u'E' || At(end) == u'e')) {
            int exponent = end + 1;
            if (At(exponent) == u'+' || At(exponent) == u'-')
                ++exponent;
            int digits = 0;
            while (digits < 4 && IsDigit(At(exponent + digits)) && exponent + digits - start < 80)
                ++digits;
            end = exponent + digits;
        }
        QString text = parseString_.mid(start - 1, end - start);
        TokenLen = quint16(end - start);
        Position = quint16(end);
        if (text == u"." && start == 1)
            return TokenTypes::Bad;
        if (text.startsWith(u'.'))
            text.prepend(u'0');
        // The decimal point is a point whatever the locale says, and the whole text must convert.
        const QByteArray bytes = text.toLatin1();
        long double value = 0;
        const auto [stop, failure] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
        const bool converted = failure == std::errc() && stop == bytes.constData() + bytes.size();
        if (!converted)
            MathError = true;
        CurrToken.Value = converted ? value : 0;
        return TokenTypes::Num;
    }
    if (IsLetter(character)) {
        int end = Position;
        while (IsLetter(At(end)) || IsDigit(At(end)) || At(end) == u'_')
            ++end;
        const QString word = UpperAscii(parseString_.mid(Position - 1, end - Position));
        // Function names win over variables, in any letter case, so the handler is never asked for
        // one.
        if (IsFunc(word)) {
            CurrToken.FuncName = word;
            TokenLen = quint16(end - Position);
            Position = quint16(end);
            return TokenTypes::Func;
        }
        // Read again from the start, since a variable's name may hold points: "A.B" is one name.
        // The handler gets it as typed, not in upper case.
        end = Position;
        while (IsLetter(At(end)) || IsDigit(At(end)) || At(end) == u'_' || At(end) == u'.')
            ++end;
        const QString name = parseString_.mid(Position - 1, end - Position);
        TokenLen = quint16(end - Position);
        Position = quint16(end);
        long double value = 0;
        bool found = false;
        if (OnGetVar)
            OnGetVar(this, name, value, found);
        if (!found)
            return TokenTypes::Bad;
        CurrToken.Value = value;
        // One variable found is enough to make the formula no constant.
        ParseConstante = false;
        return TokenTypes::Num;
    }
    static const struct {
        char16_t character;
        TokenTypes type;
    } singles[] = {{u'+', TokenTypes::Plus},   {u'-', TokenTypes::Minus}, {u'*', TokenTypes::Times},
                   {u'/', TokenTypes::Divide}, {u'^', TokenTypes::Expo},  {u'(', TokenTypes::OParen},
                   {u')', TokenTypes::CParen}};
    for (const auto &[single, type] : singles) {
        if (character == single) {
            TokenLen = 1;
            ++Position;
            return type;
        }
    }
    return TokenTypes::Bad;
}

void TMathParser::Push(const TokenRec &token)
{
    // StackTop is the index of the newest entry and 0 means empty, so index 0 is never filled. A
    // full stack drops the token and ends the parse as error 1.
    if (StackTop == StackSize) {
        TokenError = 1;
        return;
    }
    Stack[++StackTop] = token;
}

void TMathParser::Pop()
{
    if (StackTop > 0)
        --StackTop;
}

void TMathParser::Shift(quint8 state)
{
    CurrToken.State = state;
    Push(CurrToken);
    if (TokenError == 0)
        TokenType = NextToken();
}

// Call it after the reduced entries are popped: the state then on top tells where the new value
// stands. A sum goes to 19 after "(" (state 9), to 28 after a function's "(" (state 20) and
// otherwise to 1.
quint8 TMathParser::GotoState(int production) const
{
    const quint8 state = Stack[StackTop].State;
    auto among = [&](std::initializer_list<int> states) {
        for (const int candidate : states) {
            if (candidate == state)
                return true;
        }
        return false;
    };
    if (production >= 1 && production <= 3) {
        if (state == 9)
            return 19;
        if (state == 20)
            return 28;
        return 1;
    }
    // A product goes to 21 after a plus and to 22 after a minus, where * or / may still extend it
    // before the sum is taken.
    if (production >= 4 && production <= 6) {
        if (state == 12)
            return 21;
        if (state == 13)
            return 22;
        return 2;
    }
    if (production == 7 || production == 8) {
        if (state == 14)
            return 23;
        if (state == 15)
            return 24;
        if (state == 16)
            return 25;
        return 3;
    }
    if (production == 9 || production == 10)
        return 4;
    // Straight after a sign (state 5) the operand goes to 17, where it is negated.
    if (production == 11 || production == 12)
        return among({5}) ? 17 : 6;
    return 8;
}

long double TMathParser::Apply(const QString &function, long double x)
{
    auto within = [&](long double low, long double high) {
        if (x < low || x > high) {
            MathError = true;
            return false;
        }
        return true;
    };
    if (function == u"ABS")
        return std::fabs(x);
    if (function == u"ATAN")
        return std::atan(x);
    if (function == u"COS")
        return within(-9e18L, 9e18L) ? std::cos(x) : 0;
    if (function == u"EXP")
        return within(-ExpLimit, ExpLimit) ? std::exp(x) : 0;
    if (function == u"LN") {
        if (x <= 0) {
            MathError = true;
            return 0;
        }
        return std::log(x);
    }
    // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    if (function == u"ROUND")
        return within(-1e9L, 1e9L) ? std::nearbyint(x) : 0;
    if (function == u"SIN")
        return within(-9e18L, 9e18L) ? std::sin(x) : 0;
    if (function == u"SQRT")
        return within(0, HUGE_VALL) ? std::sqrt(x) : 0;
    if (function == u"SQR")
        return within(-1e2466L, 1e2466L) ? x * x : 0;
    if (function == u"TRUNC")
        return within(-1e9L, 1e9L) ? std::trunc(x) : 0;
    // BASE and CANT hand their argument back unchanged and leave a copy in a member for the
    // caller; with several calls in one formula, the last one reduced stays.
    if (function == u"BASE") {
        if (!within(0, HUGE_VALL))
            return 0;
        ParseBase = x;
        return x;
    }
    if (function == u"CANT") {
        if (!within(0, HUGE_VALL))
            return 0;
        ParseCantidad = x;
        return x;
    }
    MathError = true;
    return 0;
}

void TMathParser::Reduce(int production)
{
    // Counts down from the newest entry, so operands must be read before Pop() moves it. For a
    // sum, top(2) is the left operand, top(1) the sign and top(0) the right operand.
    auto top = [&](int depth) -> TokenRec & { return Stack[std::size_t(StackTop - depth)]; };
    TokenRec result;
    switch (production) {
    case 1:
        result.Value = top(2).Value + top(0).Value;
        Pop(), Pop(), Pop();
        break;
    case 2:
        result.Value = top(2).Value - top(0).Value;
        Pop(), Pop(), Pop();
        break;
    case 4:
        result.Value = top(2).Value * top(0).Value;
        Pop(), Pop(), Pop();
        break;
    case 5:
        if (top(0).Value == 0)
            MathError = true;
        else
            result.Value = top(2).Value / top(0).Value;
        Pop(), Pop(), Pop();
        break;
    case 7: {
        const long double base = top(2).Value;
        const long double exponent = top(0).Value;
        // The power is taken through the logarithm, so a base of zero or less sets MathError, and
        // 2 ^ 3 is exp(3 * ln 2), which may differ from 8 in the last digits.
        if (base <= 0) {
            MathError = true;
        } else {
            const long double power = exponent * std::log(base);
            if (power < -ExpLimit || power > ExpLimit)
                MathError = true;
            else
                result.Value = std::exp(power);
        }
        Pop(), Pop(), Pop();
        break;
    }
    case 9:
        result.Value = -top(0).Value;
        Pop(), Pop();
        break;
    case 14:
        result.Value = top(1).Value;
        Pop(), Pop(), Pop();
        break;
    case 16:
        result.Value = Apply(top(3).FuncName, top(1).Value);
        Pop(), Pop(), Pop(), Pop();
        break;
    case 3:
    case 6:
    case 8:
    case 10:
    case 12:
    case 15:
        result.Value = top(0).Value;
        Pop();
        break;
    default:
        throw Error(QStringLiteral("Invalid reduction"));
    }
    result.State = GotoState(production);
    // CurrToken holds the token read ahead, which the next step still needs; it is put aside while
    // the result goes onto the stack.
    const TokenRec look = CurrToken;
    CurrToken = result;
    Push(CurrToken);
    CurrToken = look;
}

void TMathParser::Parse()
{
    Position = 1;
    StackTop = 0;
    TokenError = 0;
    MathError = false;
    ParseError = false;
    ParseConstante = true;
    ParseBase = 0;
    ParseCantidad = 0;

    // Every formula ends: a shift reads a token, a reduce shortens the stack, and an error or a full stack stops.
    TokenRec start;
    Push(start);
    bool accepted = false;
    if (parseString_.size() > MaxFormulaLength) {
        // The position counter could not reach the end: it would wrap and read the formula again for ever.
        TokenError = 4;
    } else {
        TokenType = NextToken();
    }
    // The code tells what was expected: 3 an operand, 4 an operator or the end, 5 a "(" after a
    // function, 6 an operator or ")". Position goes back to the first character of the token that
    // does not fit.
    auto syntax = [&](quint8 code) {
        TokenError = code;
        Position = quint16(Position - TokenLen);
    };
    auto operand = [&] {
        switch (TokenType) {
        case TokenTypes::Num:
            Shift(10);
            break;
        case TokenTypes::Func:
            Shift(11);
            break;
        case TokenTypes::Minus:
            Shift(5);
            break;
        case TokenTypes::OParen:
            Shift(9);
            break;
        // "!" in place of an operand ends the parse at once as a failed calculation, with no call
        // to OnParseError.
        case TokenTypes::ERR:
            MathError = true;
            accepted = true;
            break;
        default:
            syntax(3);
        }
    };
    // Shifting * and / first gives them precedence: in 2 + 3 * 4 state 21 sees the *, so 3 * 4 is
    // reduced to 12 and only then 2 + 12 to 14.
    auto timesOrReduce = [&](int production) {
        if (TokenType == TokenTypes::Times)
            Shift(14);
        else if (TokenType == TokenTypes::Divide)
            Shift(15);
        else
            Reduce(production);
    };
    auto inParentheses = [&](quint8 close) {
        if (TokenType == TokenTypes::Plus)
            Shift(12);
        else if (TokenType == TokenTypes::Minus)
            Shift(13);
        else if (TokenType == TokenTypes::CParen)
            Shift(close);
        else
            syntax(6);
    };

    while (!accepted && TokenError == 0) {
        switch (Stack[StackTop].State) {
        case 0:
        case 9:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
        case 20:
            operand();
            break;
        case 1:
            if (TokenType == TokenTypes::EOL)
                accepted = true;
            else if (TokenType == TokenTypes::Plus)
                Shift(12);
            else if (TokenType == TokenTypes::Minus)
                Shift(13);
            else
                syntax(4);
            break;
        case 2:
            timesOrReduce(3);
            break;
        case 3:
            Reduce(6);
            break;
        case 4:
            // A further ^ is shifted before the first is reduced, so powers group from the right:
            // 2 ^ 3 ^ 2 is 2 ^ 9, about 512.
            if (TokenType == TokenTypes::Expo)
                Shift(16);
            else
                Reduce(8);
            break;
        case 5:
            // The sign takes just the next number, function or parenthesis, and a second sign is
            // an error. It binds tighter than ^: -2 ^ 2 has the base -2 and sets MathError.
            if (TokenType == TokenTypes::Num)
                Shift(10);
            else if (TokenType == TokenTypes::Func)
                Shift(11);
            else if (TokenType == TokenTypes::OParen)
                Shift(9);
            else
                syntax(3);
            break;
        case 6:
            Reduce(10);
            break;
        case 8:
            Reduce(12);
            break;
        case 10:
            Reduce(15);
            break;
        case 11:
            if (TokenType == TokenTypes::OParen)
                Shift(20);
            else
                syntax(5);
            break;
        case 17:
            Reduce(9);
            break;
        case 19:
            inParentheses(27);
            break;
        case 28:
            inParentheses(29);
            break;
        case 21:
            timesOrReduce(1);
            break;
        case 22:
            timesOrReduce(2);
            break;
        case 23:
            Reduce(4);
            break;
        case 24:
            Reduce(5);
            break;
        case 25:
            Reduce(7);
            break;
        case 27:
            Reduce(14);
            break;
        case 29:
            Reduce(16);
            break;
        default:
            throw Error(QStringLiteral("Bad token state"));
        }
    }
    // The handler runs before the outcome is stored: ParseValue still holds the previous formula's
    // result. A failed calculation without a syntax error does not call it and shows only in
    // ParseError.
    if (TokenError != 0 && OnParseError)
        OnParseError(this, int(TokenError));
    if (MathError || TokenError != 0) {
        ParseError = true;
        ParseValue = 0;
    } else {
        ParseError = false;
        ParseValue = Stack[StackTop].Value;
    }
}

} // namespace tavrin
