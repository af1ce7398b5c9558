/*
 * Checks the text functions that edit and read SQL by looking for keywords and separators, without
 * parsing the statement. Two add a condition or a sort to a statement, one takes the main table's
 * name from it, and the others flatten lines and parameters into text. The comparisons are exact,
 * so blanks and letter case are part of what is fixed here.
 */
#include "framework/dataaccess/USGlobalFuncProc.h"
#include "tests/support/core/Sandbox.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

TEST(InsertCondition, FindsTheUpperCaseKeywordsWhereverTheyStand)
{
    // An existing WHERE makes the condition join with AND; otherwise it brings its own WHERE.
    // Inserted before a later keyword it leaves two blanks in front, appended at the end just one.
    const struct {
        const char *sql, *expected;
    } cases[] = {
        {"SELECT * FROM T ORDER BY A", "SELECT * FROM T  WHERE X = 1 ORDER BY A"},
        {"SELECT * FROM T WHERE A = 1 GROUP BY B", "SELECT * FROM T WHERE A = 1  AND X = 1 GROUP BY B"},
        {"SELECT * FROM T WHERE A = 1 HAVING B > 0", "SELECT * FROM T WHERE A = 1  AND X = 1 HAVING B > 0"},
        {"SELECT * FROM T WHERE A = 1 ORDER BY A", "SELECT * FROM T WHERE A = 1  AND X = 1 ORDER BY A"},
        {"SELECT * FROM T WHERE A = 1", "SELECT * FROM T WHERE A = 1 AND X = 1"},
        {"SELECT * FROM T GROUP BY B", "SELECT * FROM T  WHERE X = 1 GROUP BY B"},
        {"SELECT * FROM T", "SELECT * FROM T WHERE X = 1"},
        {"select * from t where a = 1", "select * from t where a = 1 WHERE X = 1"},
        // A WHERE only inside a sub-query still counts as the statement's.
        {"SELECT * FROM T WHERE A IN (SELECT B FROM U WHERE C = 2)",
         "SELECT * FROM T WHERE A IN (SELECT B FROM U WHERE C = 2) AND X = 1"},
        {"SELECT * FROM T HAVING B > 0", "SELECT * FROM T HAVING B > 0 WHERE X = 1"},
    };
    for (const auto &[sql, expected] : cases)
        EXPECT_EQ(InsertCondition(sql, "X = 1"), expected) << sql;
}

TEST(InsertSortCondition, AppendsToAnOrderByAtTheVeryEnd)
{
    EXPECT_EQ(InsertSortCondition("SELECT * FROM T", "A"), "SELECT * FROM T ORDER BY A");
    EXPECT_EQ(InsertSortCondition("SELECT * FROM T ORDER BY A LIMIT 5", "B"), "SELECT * FROM T ORDER BY A LIMIT 5, B");
    EXPECT_EQ(InsertSortCondition("SELECT * FROM T order by A", "B"), "SELECT * FROM T order by A ORDER BY B");
}

TEST(GetMainTableName, TakesTheFirstNameAfterFrom)
{
    // The name ends at a blank or a comma, so "T1,T2" gives T1, and it comes back in upper case.
    // Extra blanks after FROM are skipped and a prefix such as dbo. stays. Without a FROM, or with
    // nothing after it, the result is empty.
    const struct {
        const char *sql, *table;
    } cases[] = {
        {"select a, b from gn_empre e where x = 1", "GN_EMPRE"},
        {"SELECT * FROM T1,T2", "T1"},
        {"SELECT * FROM T", "T"},
        {"SELECT * FROM T ", "T "}, // the last character is never looked at
        {"SELECT * FROM   dbo.GN_NOTAS", "DBO.GN_NOTAS"},
        {"SELECT 1", ""},
        {"   ", ""},
        {"SELECT * FROM ", ""},
    };
    for (const auto &[sql, table] : cases)
        EXPECT_EQ(GetMainTableName(sql), table) << sql;
}

TEST(StringsToStr, JoinsTrimmedLinesWithOneBlank)
{
    // Of the four lines two hold nothing but blanks or are empty; they are dropped and add no
    // blank of their own.
    EXPECT_EQ(StringsToStr({"SELECT *", "", "   ", "  FROM T  "}), "SELECT * FROM T");
    EXPECT_EQ(StringsToStr({"\tA ", "B"}), "\tA B") << "only blanks are stripped";
    EXPECT_EQ(StringsToStr({}), "");
}

TEST(ParamsToString, ListsEachParameterAndGoesOnPastOneThatCannotBeRead)
{
    TParams params;
    params.Add("A", 1);
    params.Add("B", QString());
    params.Add("C", QString("no es fecha"));
    // The type is changed after the text was stored, so reading C as a date fails while its
    // neighbours stay readable.
    params.ParamByName(u"C").SetDataType(FieldType::Date);
    params.Add("D", QString("  x "));
    // A readable entry ends with a semicolon, the unreadable one with the exclamation mark of its
    // message and no semicolon. An empty text shows as a pair of quotes, and D keeps its outer
    // blanks.
    EXPECT_EQ(ParamsToString(params), "A: 1;B: \"\";C: No se puede mostrar!D:   x ;");
    EXPECT_EQ(ParamsToStrings(params), (QStringList{"A: 1", "B: \"\"", "C: No se puede mostrar!", "D:   x "}));
    EXPECT_EQ(ParamsToString({}), "");
}

} // namespace
} // namespace tavrin
