/*
 * Checks how SQL text is cut into tokens, with their kind, position and depth of parentheses.
 * Shown turns a token list into one line of text, so that the cases can state input and result
 * side by side. The other tests read the tokens directly.
 */
#include "platform/data/SqlTokens.h"

#include "tests/support/core/Sandbox.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

using Kind = SqlToken::Kind;

QString Shown(const std::vector<SqlToken> &tokens)
{
    // Indexed by the number of the kind, so the order here must follow the order of
    // SqlToken::Kind.
    static const char *const names[] = {"w", "n", "lit", "qn", "p", "c", "s", "open"};
    QStringList shown;
    for (const SqlToken &token : tokens)
        shown << QStringLiteral("%1:%2").arg(QString::fromLatin1(names[int(token.kind)]), token.text);
    return shown.join(u' ');
}

TEST(ScanSql, CutsTheTextIntoTokens)
{
    // Each token reads as kind, colon, text: "s:::" is the symbol "::" and "p::año" the parameter
    // ":año".
    const struct {
        const char *sql;
        const char *tokens;
    } cases[] = {
        {"SELECT a,b FROM t", "w:SELECT w:a s:, w:b w:FROM w:t"},
        {"x = :EMP_CODI", "w:x s:= p::EMP_CODI"},
        {"x::text", "w:x s::: w:text"},
        {"':no' || \":tampoco\"", "lit:':no' s:|| qn:\":tampoco\""},
        {"'it''s' x", "lit:'it''s' w:x"},
        {"a -- :no\nb", "w:a c:-- :no w:b"},
        {"a /* :no */ b", "w:a c:/* :no */ w:b"},
        {"a <= 1.5e3 <> .5 != 2", "w:a s:<= n:1.5e3 s:<> n:.5 s:!= n:2"},
        {"'open", "open:'open"},
        {"a /* open", "w:a open:/* open"},
        {"\"open", "open:\"open"},
        {"a : b", "w:a s:: w:b"},
        {"x=:año", "w:x s:= p::año"},
        {"", ""},
    };
    for (const auto &[sql, tokens] : cases)
        EXPECT_EQ(Shown(ScanSql(QString::fromUtf8(sql))), QString::fromUtf8(tokens)) << sql;
}

TEST(ScanSql, CountsTheParenthesesAround)
{
    const QString sql = "f(a, (b)) c";
    QList<int> depths;
    for (const SqlToken &token : ScanSql(sql))
        depths << token.depth;
    // A parenthesis carries the depth outside it: both signs around b have 1, and b has 2.
    EXPECT_EQ(depths, QList<int>({0, 0, 1, 1, 1, 2, 1, 0, 0}));
    // An unmatched closing sign does not push the depth below zero.
    EXPECT_EQ(ScanSql(u") x")[1].depth, 0);
}

TEST(SqlToken, TellsWordsSymbolsAndContent)
{
    const QString sql = "select 'a''b' \"Mi \"\"Col\"\"\" :P1 <>";
    const std::vector<SqlToken> tokens = ScanSql(sql);
    ASSERT_EQ(tokens.size(), 5u);
    EXPECT_TRUE(tokens[0].Is(u"SELECT"));
    EXPECT_FALSE(tokens[1].Is(u"'a''b'"));
    EXPECT_EQ(tokens[1].Content(), "a'b");
    EXPECT_EQ(tokens[2].Content(), "Mi \"Col\"");
    EXPECT_EQ(tokens[3].Content(), "P1");
    // Counted from 0: the word takes 6 characters, the literal 6 and the quoted name 12, with
    // three spaces between, so :P1 starts at 27. End is one past its last character.
    EXPECT_EQ(tokens[3].position, 27);
    EXPECT_EQ(tokens[3].End(), 30);
    EXPECT_TRUE(tokens[4].Is(u"<>"));
}

} // namespace
} // namespace tavrin
