/*
 * Checks how a client's statement call is read, cut and bound. StatementCall::Read separates the
 * text from the values, StatementList::Split cuts the text into statements and collects the
 * parameter names, and BindInOrder pairs those names with the values by position.
 */
#include "hosts/server/module/Statements.h"

#include "tests/support/core/Printers.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(StatementList, SplitsAtSemicolonsAndAtLinesThatBeginAStatement)
{
    // Without a semicolon, a line break splits where the next line begins with a verb such as
    // DELETE; the lines here that start with SET, WHERE or SELECT go on with the statement. Names
    // are listed once for the whole text, in order of first use and in the case written, so :B in
    // two statements gives one B. Empty pieces are dropped.
    const struct {
        const char *text;
        QStringList statements;
        QStringList names;
    } cases[] = {
        {"DELETE FROM T WHERE A = :A", {"DELETE FROM T WHERE A = :A"}, {"A"}},
        {"DELETE FROM T WHERE A = 1\r\nDELETE FROM T WHERE A = 2\r\n",
         {"DELETE FROM T WHERE A = 1", "DELETE FROM T WHERE A = 2"},
         {}},
        {"UPDATE T SET B = :B;\nUPDATE U SET B = :B WHERE C = :C;",
         {"UPDATE T SET B = :B", "UPDATE U SET B = :B WHERE C = :C"},
         {"B", "C"}},
        // A statement may span lines, and a quoted semicolon or line break is part of its text.
        {"UPDATE T\nSET B = 'x;\nDELETE'\nWHERE C = :c", {"UPDATE T\nSET B = 'x;\nDELETE'\nWHERE C = :c"}, {"c"}},
        {"INSERT INTO T (A)\nSELECT A FROM U WHERE A IN (\nSELECT A FROM V)",
         {"INSERT INTO T (A)\nSELECT A FROM U WHERE A IN (\nSELECT A FROM V)"},
         {}},
        {" ; ;\n", {}, {}},
    };
    for (const auto &[text, statements, names] : cases) {
        const StatementList list = StatementList::Split(QString::fromUtf8(text));
        EXPECT_EQ(list.statements, statements) << text;
        EXPECT_EQ(list.parameterNames, names) << text;
    }
}

TEST(StatementCall, TakesTheValuesAsFurtherElementsOrAsOneArray)
{
    const QVariant date = ToValue(DateTime(2024, 3, 15, 8, 30));
    // A single further element that is a list holds the values; the date, being no list, is itself
    // the value. A plain string is the text without values.
    const struct {
        QVariant params;
        QVariantList values;
    } cases[] = {
        {QVariantList{"S", 1, "x"}, {1, "x"}},
        {QVariantList{"S", QVariantList{1, "x"}}, {1, "x"}},
        {QVariantList{"S", QVariantList{}}, {}},
        {QVariantList{"S", date}, {date}},
        {QVariantList{"S"}, {}},
        {QVariant("S"), {}},
    };
    for (const auto &[params, values] : cases) {
        const StatementCall call = StatementCall::Read(params);
        EXPECT_EQ(call.text, "S");
        EXPECT_EQ(call.values, values) << QDebug::toString(params).toStdString();
    }
    EXPECT_NE(ErrorOf<DatabaseError>([] { return StatementCall::Read(QVariantList{}); }), "(no error)");
}

TEST(BindInOrder, GivesEachNameItsValueAndRefusesMissingValues)
{
    // :A occurs twice but takes one value: 1 goes to A, dos to B, and the surplus sobra is
    // ignored.
    const StatementList list = StatementList::Split(QStringLiteral("UPDATE T SET A = :A, B = :B WHERE C = :A"));
    const TParams params = BindInOrder(list, {1, "dos", "sobra"});
    ASSERT_EQ(params.Count(), 2);
    EXPECT_EQ(params[0].Value(), 1);
    EXPECT_EQ(params[1].Value(), "dos");
    // One value for two names must throw instead of leaving B without a value.
    EXPECT_EQ(ErrorOf<DatabaseError>([&] { return BindInOrder(list, {1}); }),
              "La sentencia tiene 2 parámetros y solo se recibieron 1 valores.");
}

} // namespace
} // namespace tavrin
