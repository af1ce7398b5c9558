#pragma once

#include "platform/core/Event.h"
#include "platform/core/Export.h"

#include <QObject>

#include <array>

namespace tavrin {

enum class TokenTypes : quint8 { Plus, Minus, Times, Divide, Expo, OParen, CParen, Num, Func, EOL, Bad, ERR };

struct TokenRec {
    quint8 State = 0;
    long double Value = 0;
    /// At most five letters.
    QString FuncName;
};

/// Computes an arithmetic formula: numbers, variables, + - * / and "^", unary minus, parentheses and the functions
/// ABS, ATAN, COS, EXP, LN, ROUND, SIN, SQRT, SQR, TRUNC, BASE and CANT. BASE and CANT also keep their argument, so
/// that a screen reads a base amount and a quantity out of the same formula.
///
/// Stored formulas rely on its grammar as it stands: unary minus binds tighter than "^", "^" is right-associative,
/// and the parser's stack holds 15 entries. Syntax errors go to `OnParseError` as codes 1 (stack full), 3 (an
/// operand was expected), 4 (an operator or the end), 5 ("(" after a function) and 6 (")" or an operator); math errors
/// only set `ParseError`. Nothing is raised.
class TAVRIN_API TMathParser : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString ParseString READ ParseString WRITE SetParseString)

public:
    static constexpr int StackSize = 15;
    /// The longest formula whose end the 16-bit position still reaches; a longer one is refused with code 4.
    static constexpr int MaxFormulaLength = 65534;

    explicit TMathParser(QObject *parent = nullptr);
    ~TMathParser() override;

    [[nodiscard]] const QString &ParseString() const { return parseString_; }
    void SetParseString(const QString &text) { parseString_ = text; }

    /// The name of a variable; the handler fills in the value and sets the flag when it exists.
    Event<QObject *, const QString &, long double &, bool &> OnGetVar;
    Event<QObject *, int> OnParseError;

    void Parse();

    /// Counted from 1; after a syntax error, where the token in error begins.
    quint16 Position = 1;
    bool ParseError = false;
    long double ParseValue = 0;
    long double ParseBase = 0;
    long double ParseCantidad = 0;
    /// No variable was used.
    bool ParseConstante = true;

protected:
    TokenTypes NextToken();
    [[nodiscard]] static bool IsFunc(const QString &name);
    void Push(const TokenRec &token);
    void Pop();
    void Shift(quint8 state);
    void Reduce(int production);
    [[nodiscard]] quint8 GotoState(int production) const;

    TokenRec CurrToken;
    bool MathError = false;
    std::array<TokenRec, StackSize + 1> Stack{};
    quint8 StackTop = 0;
    quint8 TokenError = 0;
    quint16 TokenLen = 0;
    TokenTypes TokenType = TokenTypes::EOL;

private:
    [[nodiscard]] QChar At(int position) const;
    [[nodiscard]] long double Apply(const QString &function, long double argument);

    QString parseString_;
};

} // namespace tavrin
