/*
 * Checks the number and text helpers by example: rounding, formatting, fitting to a width, telling
 * numbers and dates apart, and small edits of SQL text. The helpers are called as free functions
 * on literals, without a database or state shared between tests, so a failing row points straight
 * at one rule.
 */
#include "hrfunctions/general/NumberText.h"

#include "platform/core/Value.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

TEST(PayrollRounding, RoundsToPowersOfTenAndToMultiples)
{
    // Ties go towards positive infinity, not away from zero: 1235 becomes 1240 but -1235 becomes
    // -1230. The second argument is a power of ten, so 1 rounds to tens and -2 to hundredths.
    EXPECT_DOUBLE_EQ(double(RedondearFloat(1235, 1)), 1240);
    EXPECT_DOUBLE_EQ(double(RedondearFloat(1234.9L, 1)), 1230);
    EXPECT_DOUBLE_EQ(double(RedondearFloat(-1235, 1)), -1230);
    EXPECT_NEAR(double(RedondearFloat(12.345L, -2)), 12.35, 1e-6);
    const struct {
        double number;
        TTipoRedondeo kind;
        double result;
    } cases[] = {
        {1250, TTipoRedondeo::trNormal, 1300},    {1249, TTipoRedondeo::trNormal, 1200},
        {1201, TTipoRedondeo::trPorArriba, 1300}, {1299, TTipoRedondeo::trPorAbajo, 1200},
        {1200, TTipoRedondeo::trNormal, 1200},    {1200, TTipoRedondeo::trPorArriba, 1200},
    };
    // Here 100 is a multiple, not an exponent. An exact multiple stays put even when rounding up:
    // 1200 remains 1200, while 1201 becomes 1300.
    for (const auto &[number, kind, result] : cases)
        EXPECT_DOUBLE_EQ(RedondearValor(number, 100, kind), result) << number;
    // The third decimal is rounded before the second: 12.3446 goes to 12.345 and then 12.35, where
    // rounding once would give 12.34. 12.3436 goes to 12.344 and stays at 12.34.
    EXPECT_DOUBLE_EQ(double(RedondearVenez(12.3446L)), 12.35);
    EXPECT_DOUBLE_EQ(double(RedondearVenez(12.3436L)), 12.34);
}

TEST(PayrollFormatting, WritesWholeAndFractionApart)
{
    // A zero fraction shrinks to one digit (5 gives "5,0"), but a leading zero in the fraction is
    // kept (2.05 gives "2,05"). A negative number that rounds to zero loses its sign.
    const struct {
        long double number;
        const char *separator;
        int decimals;
        const char *text;
    } cases[] = {
        {2.6L, ",", 2, "2,60"},   {5, ",", 2, "5,0"},       {2.05L, ",", 2, "2,05"},
        {2.999L, ",", 2, "3,0"},  // the fraction rounds up to a whole one
        {-2.6L, ",", 2, "-2,60"}, // one sign in front
        {-0.5L, ".", 1, "-0.5"},  {-0.001L, ",", 2, "0,0"}, {1234.5L, "", 1, "12345"},
    };
    for (const auto &[number, separator, decimals, text] : cases)
        EXPECT_EQ(FormatearNumero(number, QString::fromLatin1(separator), decimals), text) << double(number);
}

TEST(PayrollFormatting, FitsTextsToALength)
{
    // The cut letter names the side that loses characters: 'I' turns "12345" into "45", 'D' into
    // "12". An unknown letter gives an empty text just when that step is needed, so "123" at
    // length 3 passes with 'X' twice.
    const struct {
        int length;
        const char *text;
        char cut, fill, justification;
        const char *result;
    } cases[] = {
        {5, "12", 'D', '0', 'D', "00012"}, {2, "12345", 'I', ' ', 'D', "45"}, {2, "12345", 'D', ' ', 'D', "12"},
        {4, "12", 'D', '*', 'I', "12**"},  {4, "12", 'D', '*', 'X', ""},      {2, "123", 'X', ' ', 'D', ""},
        {3, "123", 'X', ' ', 'X', "123"},
    };
    for (const auto &[length, text, cut, fill, justification, result] : cases)
        EXPECT_EQ(CorregirLongitud(length, QString::fromLatin1(text), QChar(cut), QChar(fill), QChar(justification)),
                  result)
            << text;
}

TEST(PayrollFormatting, NumbersReadBackAndDefaults)
{
    EXPECT_DOUBLE_EQ(FormatearFloat("0.00", 2.345L), 2.35);
    EXPECT_EQ(FormatFloatDef("0.0", QVariant(2.25), 9), "2,3");
    // A value that is not a number falls back to the default, which is formatted by the same
    // pattern.
    EXPECT_EQ(FormatFloatDef("0.0", QVariant("no"), 9), "9,0");
    EXPECT_EQ(FStFormatearFlotante(2.5L), "2.5");
    EXPECT_TRUE(EsNumero(QVariant("12,5")));
    EXPECT_FALSE(EsNumero(QVariant("A1")));
    EXPECT_FALSE(EsNumero(NullValue()));
    EXPECT_TRUE(EsFecha(QVariant("01/07/2024")));
    EXPECT_FALSE(EsFecha(QVariant("mañana")));
}

TEST(TextHelpers, SplitsWordsAndIntersectsRanges)
{
    // Runs of spaces leave no empty words, and a tab does not separate words.
    EXPECT_EQ(SepararPalabras("  nómina   de\tjulio "), QStringList({"nómina", "de\tjulio"}));
    const TArrayVar common = IntersecRangNum(1, 10, 5, 20);
    EXPECT_EQ(common[0], 5);
    EXPECT_EQ(common[1], 10);
    // Ranges that do not meet give two invalid values, not a reversed pair such as 5 and 4.
    const TArrayVar none = IntersecRangNum(1, 4, 5, 20);
    EXPECT_FALSE(none[0].isValid());
    EXPECT_FALSE(none[1].isValid());
}

TEST(TextHelpers, FindsTheWhereClauseAndReplacesTheOrder)
{
    const struct {
        const char *statement, *clause;
    } cases[] = {
        {"SELECT * FROM NM_CONTR where COD_EMPR = 1", "where COD_EMPR = 1"},
        {"SELECT * FROM NM_CONTR WHERE A = 1 ORDER BY B", "WHERE A = 1"},
        {"SELECT A, COUNT(*) FROM T WHERE A > 1 GROUP BY A", "WHERE A > 1"},
        {"SELECT * FROM NM_CONTR", ""},
    };
    for (const auto &[statement, clause] : cases)
        EXPECT_EQ(WhereClause(QString::fromLatin1(statement)), clause) << statement;
    // The old order is dropped whatever its case, and the remaining lines are joined into one. A
    // blank order returns the list as it came.
    EXPECT_EQ(WithOrder({"SELECT *", "FROM T", "order by A"}, "B DESC"),
              QStringList({"SELECT * FROM T ", " ORDER BY B DESC"}));
    EXPECT_EQ(WithOrder({"SELECT *", "FROM T"}, "  "), QStringList({"SELECT *", "FROM T"}));
}

} // namespace
} // namespace tavrin
