/*
 * Checks two expression evaluators: one that yields true or false and one that yields a number.
 * Most cases go through Analyse or Compute, which build a fresh evaluator, connect the variable
 * lookup, run it and copy out the result, so no case sees what an earlier one left. Tests about
 * state kept between runs hold the evaluator themselves. The decimal separator is shared by the
 * whole process, so tests that depend on it hold a DecimalSeparator while they run. Generated
 * inputs finally check that each evaluator comes to an end within its known error codes.
 */
#include "components/evaluators/KsAnalExpr.h"
#include "components/evaluators/MathParser.h"
#include "platform/core/Format.h"
#include "tests/support/widgets/WindowTest.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace tavrin {
namespace {

/// The regional settings for one test, put back at its end.
class DecimalSeparator {
public:
    explicit DecimalSeparator(QChar separator) : saved_(Formats())
    {
        Formats().decimalSeparator = separator;
        // The two separators must differ, so the thousands take the other mark: a decimal comma
        // gives a thousands point.
        Formats().thousandSeparator = separator == u'.' ? u',' : u'.';
    }
    ~DecimalSeparator() { Formats() = saved_; }

private:
    // Copied in the initialiser list, before the constructor's body overwrites the shared
    // settings.
    FormatSettings saved_;
};

// The value tells something only when code is 0; after a failed run it is whatever the analyser
// held before.
struct Outcome {
    int code;
    bool value;
};

// With handler false, SetupVariables stays unset, which is a different case from an empty map,
// where the handler runs and answers that the name is not found.
Outcome Analyse(const QString &expression, const std::map<QString, QVariant> &variables = {}, bool handler = true)
{
    TKsAnalExpr analyser;
    if (handler) {
        analyser.SetupVariables = [&](const QString &name, QVariant &value, bool &found) {
            const auto known = variables.find(name);
            found = known != variables.end();
            if (found)
                value = known->second;
        };
    }
    analyser.SetExpresion(expression);
    analyser.Analisis();
    return {analyser.ExprError, analyser.ExprValor};
}

// Zero counts as true here and other numbers as false, so "0 AND 1" is false and "1 OR 0" is true.
TEST(BooleanAnalyser, EvaluatesLeftToRightWithZeroAsTrue)
{
    // The cases write 2.4 with a point, which would be an error under a decimal comma.
    const DecimalSeparator point(u'.');
    // Rounding takes halves to the even neighbour, so 2.5 equals 2 and 3.5 equals 4. Because =
    // rounds and <> does not, 2.4 = 2 and 2.4 <> 2 both hold; neither is the negation of the
    // other.
    const struct {
        const char *expression;
        bool value;
    } cases[] = {
        {"5 > 3", true},
        {"5 < 3", false},
        {"0", true},
        {"7", false},
        // No precedence: (1 + 2) * 3 = 9.
        {"1 + 2 * 3 = 9", true},
        {"1 + 2 * 3 = 7", false},
        // Equality and its neighbours compare rounded values; the others the exact ones.
        {"2.4 = 2", true},
        {"2.4 > 2", true},
        {"2.4 <> 2", true},
        {"2.5 = 2", true},
        {"3.5 = 4", true},
        {"2.6 <= 2", false},
        {"1 XOR 0", true},
        {"0 XOR 0", false},
        {"0 AND 0", true},
        {"0 AND 1", false},
        {"1 OR 0", true},
        {"'ABC' = 'ABC'", true},
        {"'ABC' > 'ABD'", false},
        {"'ABC' <> 'ABD'", true},
        {"{ 5 } > $3", true},
    };
    for (const auto &[expression, value] : cases) {
        const Outcome outcome = Analyse(QString::fromUtf8(expression));
        EXPECT_EQ(outcome.code, 0) << expression;
        EXPECT_EQ(outcome.value, value) << expression;
    }
}

TEST(BooleanAnalyser, ReadsVariablesThroughTheScreen)
{
    const std::map<QString, QVariant> variables = {
        {"A", 6}, {"B", 2}, {"NOMBRE", "ANA"}, {"VACIA", ""}, {"NEGATIVO", -4}};
    EXPECT_EQ(Analyse("(A > 5) AND (B < 3)", variables).value, true);
    // Read as ((A > 5) AND B) < 3: B is 2, which is false, so the AND gives 1, and 1 < 3 holds.
    EXPECT_EQ(Analyse("A > 5 AND B < 3", variables).value, true);
    // Read in the same way, the AND again gives 1, and 1 < 1 fails.
    EXPECT_EQ(Analyse("A > 5 AND B < 1", variables).value, false);
    EXPECT_EQ(Analyse("NOMBRE = 'ANA'", variables).value, true);
    EXPECT_EQ(Analyse("NEGATIVO < 0", variables).value, true);

    // MessageOf puts in the name of the variable from the last run, so the analyser has to outlive
    // the call; Analyse would return just the code and value.
    TKsAnalExpr analyser;
    analyser.SetupVariables = [&](const QString &name, QVariant &value, bool &found) {
        found = variables.contains(name);
        if (found)
            value = variables.at(name);
    };
    analyser.SetExpresion("VACIA = 1");
    analyser.Analisis();
    EXPECT_EQ(analyser.ExprError, 9);
    EXPECT_EQ(analyser.MessageOf(9), "NO SE ASIGNO VALOR A LA VARIABLE VACIA");
}

// Code 4 gathers several faults: a number compared with a text, NOT before a number, operands with
// no operator between them, and an expression of blanks alone.
TEST(BooleanAnalyser, ReportsEachErrorByItsCode)
{
    // With the comma in force "1.5 > 1" must fail with code 5, while "1,5 > 1" below is accepted.
    const DecimalSeparator comma(u',');
    const struct {
        const char *expression;
        int code;
    } cases[] = {
        {"", 1},
        {"DESCONOCIDA > 1", 2},
        {"3 # 4", 3},
        {"5 ^ 2", 3},
        {"5 > 3 AND 'A:' = 'A'", 3},
        {"3 > 'ABC'", 4},
        {"'ABC' = 5", 4},
        {"NOT 1", 4},
        {"1 2 3", 4},
        {"5 >A", 4},
        {"1 + 2 3 + 4", 4},
        {"   ", 4},
        {"1.5 > 1", 5},
        {"(5 > 3", 6},
        {"5 > 3)", 6},
        {"4 / 0 > 1", 7},
        {"'ABC' = 'ABC", 8},
    };
    for (const auto &[expression, code] : cases)
        EXPECT_EQ(Analyse(QString::fromUtf8(expression)).code, code) << '"' << expression << '"';
    EXPECT_EQ(Analyse("1,5 > 1").value, true);
    EXPECT_EQ(Analyse("A > 1", {}, false).code, 2) << "no handler at all";
}

// ExprValor survives a failed run, so a caller has to look at ExprError before using it.
TEST(BooleanAnalyser, KeepsTheEarlierResultWhenReadingFails)
{
    TKsAnalExpr analyser;
    analyser.SetExpresion("0");
    analyser.Analisis();
    // The first result must be true, or a failed run that reset it to false would go unnoticed
    // below.
    ASSERT_TRUE(analyser.ExprValor);
    analyser.SetExpresion("(0");
    analyser.Analisis();
    EXPECT_EQ(analyser.ExprError, 6);
    EXPECT_TRUE(analyser.ExprValor);
}

TEST(BooleanAnalyser, ShowsItsMessageOnlyWhenAsked)
{
    TKsAnalExpr analyser;
    analyser.SetExpresion("(5 > 3");
    analyser.Analisis();
    EXPECT_EQ(analyser.ExprError, 6) << "without Mensajes no window opens";
    analyser.SetMensajes(true);
    // Set up before the second Analisis, because the window opens during that call and has to be
    // answered there.
    ExpectDialog shown([](QWidget &dialog) {
        EXPECT_TRUE(WindowText(dialog).contains("EXPRESION BOOLEANA ES INCOMPLETA"))
            << WindowText(dialog).toStdString();
        EXPECT_TRUE(WindowText(dialog).contains("VERIFIQUE PARENTESIS"));
        Press(dialog, "Aceptar");
    });
    analyser.Analisis();
    EXPECT_EQ(analyser.ExprError, 6);
}

TEST(BooleanAnalyser, RefusesMoreTokensThanItsListHolds)
{
    QString within = "0";
    // Each pass adds two blanks and two tokens, so 2 * 74 blanks mean 74 passes and 1 + 148 = 149
    // tokens.
    while (within.count(u' ') < 2 * 74)
        within += " + 0";
    EXPECT_EQ(Analyse(within).code, 0) << "149 tokens and the end marker fit";
    EXPECT_EQ(Analyse(within + " + 0").code, 4);
}

/// Random texts over the characters that the readers care about, and valid expressions with one character damaged.
std::vector<QString> GeneratedInputs(const QString &alphabet, const QStringList &valid, int count)
{
    // The fixed seed repeats the same inputs in every run, so a failing one can be reproduced. The
    // engine's sequence is set by the C++ standard, unlike that of the library's distributions,
    // hence the plain remainders below.
    std::mt19937 random(20240315);
    std::vector<QString> inputs;
    for (int index = 0; index < count; ++index) {
        QString text;
        if (index % 2 == 0) {
            const int length = int(random() % 40);
            // The sizes of alphabet and valid serve as divisors, so neither may be empty.
            for (int character = 0; character < length; ++character)
                text += alphabet.at(qsizetype(random() % unsigned(alphabet.size())));
        } else {
            text = valid.at(qsizetype(random() % unsigned(valid.size())));
            if (!text.isEmpty()) {
                const qsizetype at = qsizetype(random() % unsigned(text.size()));
                // Removes, inserts or replaces one character. A replacement may draw the character
                // already there, so some of these texts remain valid.
                switch (random() % 3) {
                case 0:
                    text.remove(at, 1);
                    break;
                case 1:
                    text.insert(at, alphabet.at(qsizetype(random() % unsigned(alphabet.size()))));
                    break;
                default:
                    text[at] = alphabet.at(qsizetype(random() % unsigned(alphabet.size())));
                }
            }
        }
        inputs.push_back(text);
    }
    return inputs;
}

TEST(BooleanAnalyser, EndsEveryGeneratedOrDamagedInput)
{
    const QString alphabet = QStringLiteral("0123456789.,AB:_ '\"()<>=+-*/!#$%&@[]{}^NOTANDXORñé\t");
    const QStringList valid = {
        "(A > 5) AND (B < 3)", "1 + 2 * 3 = 9", "'ABC' = 'ABC'", "A:B_1 >= 2,5 OR 0", "NOT 1", "((1))", "4 / 0 > 1"};
    for (const QString &input : GeneratedInputs(alphabet, valid, 20000)) {
        TKsAnalExpr analyser;
        // The name decides the answer: those starting with B are unknown, a length of 3 gives the
        // number 3, and a length of 2 gives the text X. Generated expressions thus meet missing
        // names and mixed types.
        analyser.SetupVariables = [](const QString &name, QVariant &value, bool &found) {
            found = !name.startsWith(u'B');
            value = name.size() % 2 ? QVariant(3) : QVariant(name.size() % 3 ? "X" : "");
        };
        analyser.SetExpresion(input);
        analyser.Analisis();
        EXPECT_LE(analyser.ExprError, 9) << input.toStdString();
        EXPECT_LE(int(analyser.PilaToken.size()), TKsAnalExpr::MaxTokens) << input.toStdString();
    }
}

// The code stays 0 unless OnParseError is called, so error can be true with code 0, as the
// arithmetic failures below show.
struct Parsed {
    long double value;
    bool error;
    int code;
    int position;
};

Parsed Compute(const QString &formula, std::function<bool(const QString &, long double &)> variables = {})
{
    TMathParser parser;
    int code = 0;
    parser.OnParseError = [&](QObject *, int error) { code = error; };
    // An empty function must not be wrapped, since calling it would throw; without it OnGetVar
    // stays unset and names are unknown to the parser.
    if (variables)
        parser.OnGetVar = [&](QObject *, const QString &name, long double &value, bool &found) {
            found = variables(name, value);
        };
    parser.SetParseString(formula);
    parser.Parse();
    return {parser.ParseValue, parser.ParseError, code, parser.Position};
}

// Unlike the boolean analyser, this parser has precedence. Powers group from the right, 2 ^ (3 ^
// 2) = 2 ^ 9 = 512, while subtraction and division group from the left, (10 - 4) - 3 = 3.
TEST(MathParser, ComputesWithItsGrammar)
{
    // The formulas keep their decimal point although the regional separator is a comma.
    const DecimalSeparator comma(u',');
    const struct {
        const char *formula;
        long double value;
    } cases[] = {
        {"2 + 3 * 4", 14},   {"(2 + 3) * 4", 20},
        {"2 ^ 3 ^ 2", 512},  {"-3 + 5", 2},
        {"2 * -3", -6},      {"10 - 4 - 3", 3},
        {"12 / 4 / 3", 1},   {".5+1", 1.5},
        {"1.5E2", 150},      {"2e-1", 0.2L},
        {"ROUND(2.5)", 2},   {"ROUND(3.5)", 4},
        {"trunc(-2.7)", -2}, {"SQRT(16) + SQR(3)", 13},
        {"ABS(-4)", 4},      {"EXP(0) + LN(1)", 1},
    };
    for (const auto &[formula, value] : cases) {
        const Parsed parsed = Compute(QString::fromUtf8(formula));
        EXPECT_FALSE(parsed.error) << formula;
        EXPECT_NEAR(double(parsed.value), double(value), 1e-12) << formula;
    }
}

TEST(MathParser, KeepsBaseAndQuantity)
{
    TMathParser parser;
    // BASE and CANT hand on their argument as well as recording it: 1200 * 15 / 30 = 600.
    parser.SetParseString("BASE(1200) * CANT(15) / 30");
    parser.Parse();
    EXPECT_FALSE(parser.ParseError);
    EXPECT_EQ(parser.ParseValue, 600);
    EXPECT_EQ(parser.ParseBase, 1200);
    EXPECT_EQ(parser.ParseCantidad, 15);
    EXPECT_TRUE(parser.ParseConstante);

    parser.SetParseString("2");
    parser.Parse();
    EXPECT_EQ(parser.ParseBase, 0) << "each parse starts again";
}

TEST(MathParser, AsksTheScreenForVariables)
{
    TMathParser parser;
    parser.OnGetVar = [](QObject *, const QString &name, long double &value, bool &found) {
        found = name == u"SALARIO" || name == u"NOM.BASICO";
        value = 1000;
    };
    parser.SetParseString("SALARIO * 2");
    parser.Parse();
    EXPECT_EQ(parser.ParseValue, 2000);
    // Using a variable is what clears ParseConstante.
    EXPECT_FALSE(parser.ParseConstante);
    parser.SetParseString("NOM.BASICO / 4");
    parser.Parse();
    EXPECT_EQ(parser.ParseValue, 250);
}

// OnParseError is not called for these, so a caller that listens to it alone would take the 0 for
// a result. In "-2 ^ 2" the minus belongs to the base, and a negative base is refused.
TEST(MathParser, MathErrorsGiveZeroWithoutACode)
{
    for (const char *formula : {"8 / 0", "BASE(-1)", "CANT(-2)", "SQRT(-4)", "LN(0)", "-2 ^ 2", "0 ^ 2", "EXP(20000)",
                                "ROUND(2E9)", "10 ^ 5000", "!", "1E"}) {
        const Parsed parsed = Compute(QString::fromUtf8(formula));
        EXPECT_TRUE(parsed.error) << formula;
        EXPECT_EQ(parsed.value, 0) << formula;
        EXPECT_EQ(parsed.code, 0) << formula;
    }
}

// Positions count from 1, and a formula that ends too soon reports the place after its last
// character: "(2 + 3" has six characters and gives 7.
TEST(MathParser, SyntaxErrorsNameTheirCodeAndPlace)
{
    const struct {
        const char *formula;
        int code, position;
    } cases[] = {
        {"- -3", 3, 3},   {"DESCONOCIDA + 1", 3, 1}, {"2 + ", 3, 5},  {"2 3", 4, 3}, {"1.5.2", 4, 4},
        {"SQRT 4", 5, 6}, {"(2 + 3", 6, 7},          {"2 # 3", 4, 3}, {".", 3, 1},
    };
    for (const auto &[formula, code, position] : cases) {
        const Parsed parsed = Compute(QString::fromUtf8(formula));
        EXPECT_TRUE(parsed.error) << formula;
        EXPECT_EQ(parsed.code, code) << formula;
        EXPECT_EQ(parsed.position, position) << formula;
    }
}

TEST(MathParser, StackHoldsFifteenEntries)
{
    EXPECT_EQ(Compute("((((((1))))))").code, 0);
    EXPECT_EQ(Compute("((((((((((((((((1))))))))))))))))").code, 1);
    // Six open brackets fit on their own, but not with an unfinished sum before each one: waiting
    // operands and operators take up entries too.
    EXPECT_EQ(Compute("1+(1+(1+(1+(1+(1+(1+1))))))").code, 1);
}

TEST(MathParser, AFormulaBeyondItsPositionCounterIsRefused)
{
    // A number that runs over the counter's end would send the reading back to the start, where the leading minus
    // then reads as a subtraction, again and again.
    QString spanning = " -11";
    // The leading blank puts the digits at positions 3 and 4, 6 and 7, and so on, so one number
    // covers 65535 and 65536, just where a 16-bit counter wraps.
    while (spanning.size() < 70000)
        spanning += "-11";
    const Parsed parsed = Compute(spanning);
    EXPECT_TRUE(parsed.error);
    EXPECT_EQ(parsed.value, 0);
    EXPECT_EQ(parsed.code, 4);
    QString sum = "1";
    while (sum.size() < 70000)
        sum += "+1";
    // The odd length ends the text on a digit: 65533 characters hold 32767 ones and 32766 plus
    // signs.
    EXPECT_EQ(Compute(sum.left(65533)).value, 32767) << "nearly the longest formula that it reads";
    EXPECT_EQ(Compute(sum.left(65533) + " ").value, 32767) << "the longest";
    EXPECT_EQ(Compute(sum.left(65533) + "  ").code, 4);
}

TEST(MathParser, EndsEveryGeneratedOrDamagedInput)
{
    const QString alphabet = QStringLiteral("0123456789.eE+-*/^()! ABSQRTLNX_#ñ,");
    const QStringList valid = {"BASE(1200) * CANT(15) / 30", "2 ^ 3 ^ 2", "-(2 + X) * SQRT(4)", "1.5E2 / .5",
                               "ROUND(TRUNC(X_1) + LN(2))"};
    int accepted = 0;
    for (const QString &input : GeneratedInputs(alphabet, valid, 20000)) {
        const Parsed parsed = Compute(input, [](const QString &name, long double &value) {
            value = 2;
            return name.startsWith(u'X');
        });
        EXPECT_GE(parsed.code, 0) << input.toStdString();
        EXPECT_LE(parsed.code, 6) << input.toStdString();
        EXPECT_TRUE(!parsed.error || parsed.value == 0) << input.toStdString();
        accepted += parsed.error ? 0 : 1;
    }
    // Guards the test itself: if every input were refused, the checks above would say nothing
    // about successful parses.
    EXPECT_GT(accepted, 0);
}

} // namespace
} // namespace tavrin
