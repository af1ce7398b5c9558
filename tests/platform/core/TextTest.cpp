/*
 * Checks the text helpers one group at a time: letter case, trimming, identifiers, splitting and
 * joining, and the Windows code page. Case changes and identifiers know plain ASCII letters only.
 * The splitters keep empty items between separators, yet give no item at all for an empty text.
 */
#include "platform/core/Text.h"

#include "tests/support/core/Sandbox.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

TEST(Text, ChangesTheCaseOfPlainLettersOnly)
{
    EXPECT_EQ(UpperAscii("año señal über"), "AñO SEñAL üBER");
    EXPECT_EQ(LowerAscii("AÑO ÜBER"), "aÑo Über");
    EXPECT_TRUE(SameText(u"Gn_Empre", u"GN_EMPRE"));
    // Only A to Z are folded, so ñ and Ñ stay different.
    EXPECT_FALSE(SameText(u"año", u"AÑO"));
    EXPECT_FALSE(SameText(u"AB", u"ABC"));
}

TEST(Text, TrimsBlanksAndControlCharacters)
{
    EXPECT_EQ(Trim(u"\t  hola \r\n\x01"), "hola");
    EXPECT_EQ(Trim(u"  "), "");
    EXPECT_TRUE(IsBlank(u" \t\n"));
    EXPECT_FALSE(IsBlank(u" x "));
    EXPECT_EQ(QuotedText("O'Brien"), "'O''Brien'");
}

TEST(Text, TellsIdentifiers)
{
    // The first character may be a letter or an underscore but not a digit, and blanks,
    // punctuation and accented letters are refused anywhere.
    const struct {
        const char16_t *text;
        bool identifier;
    } cases[] = {
        {u"EMP_CODI", true}, {u"_x1", true},  {u"1x", false},     {u"", false},
        {u"AÑO", false},     {u"a b", false}, {u"x;DROP", false}, {u"a-b", false},
    };
    for (const auto &[text, identifier] : cases)
        EXPECT_EQ(IsIdentifier(text), identifier) << QString::fromUtf16(text);
}

TEST(Text, SplitsAndJoinsLines)
{
    EXPECT_EQ(SplitLines(u"a\r\nb\nc\rd"), QStringList({"a", "b", "c", "d"}));
    // A final break ends the last line and opens no empty one, so what JoinLines() writes splits
    // back into the same lines.
    EXPECT_EQ(SplitLines(u"a\r\n"), QStringList({"a"}));
    EXPECT_EQ(SplitLines(u"a\n\nb"), QStringList({"a", "", "b"}));
    EXPECT_EQ(SplitLines(u""), QStringList());
    EXPECT_EQ(JoinLines({"a", "b"}), "a\r\nb\r\n");
}

TEST(Text, SplitsCommaText)
{
    // Blanks part items just as commas do, but blanks around a comma add none. A final comma does
    // add an empty item, a doubled quote inside quotes stands for one, and a quote left open runs
    // to the end.
    const struct {
        const char *text;
        QStringList items;
    } cases[] = {
        {"a,b,c", {"a", "b", "c"}},  {"a b", {"a", "b"}},
        {"\"a b\",c", {"a b", "c"}}, {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"a,,b", {"a", "", "b"}},    {"a,", {"a", ""}},
        {"  a , b  ", {"a", "b"}},   {"", {}},
        {"\"open", {"open"}},
    };
    for (const auto &[text, items] : cases)
        EXPECT_EQ(SplitCommaText(QString::fromUtf8(text)), items) << text;
}

TEST(Text, JoinsCommaTextThatSplitsBack)
{
    // The empty item has to be written as a pair of quotes to survive the way back.
    const QStringList items = {"plain", "with blank", "with,comma", "with \"quote\"", "", "ñandú"};
    EXPECT_EQ(JoinCommaText(items), "plain,\"with blank\",\"with,comma\",\"with \"\"quote\"\"\",\"\",ñandú");
    EXPECT_EQ(SplitCommaText(JoinCommaText(items)), items);
}

TEST(Text, ConvertsTheWindowsCodePage)
{
    const QString text = u"Año €1 – “ok” ™ ÿ"_qs;
    const QByteArray bytes = ToCodePage(text);
    EXPECT_EQ(bytes, QByteArray("A\xF1o \x80"
                                "1 \x96 \x93ok\x94 \x99 \xFF"));
    EXPECT_EQ(FromCodePage(bytes), text);
    // The emoji takes two UTF-16 units but gives one question mark.
    EXPECT_EQ(ToCodePage(u"Ω😀x"), "??x");
    // The code page assigns no character to these bytes; they become the control characters of the
    // same number, so no byte is lost.
    EXPECT_EQ(FromCodePage("\x81\x8D"), u"\u0081\u008D"_qs);
}

} // namespace
} // namespace tavrin
