/*
 * Checks a reversible scrambler that turns each character into three digits, and a splitter for
 * texts joined with ampersands. Exact digits are pinned besides round trips, because texts
 * scrambled earlier must stay readable. The same work is also reached through global functions
 * that exchange wide strings.
 */
#include "framework/controls/USSegur.h"

#include "platform/core/Errors.h"
#include "tests/support/core/Sandbox.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

using USSegur::DesencriptaClave;
using USSegur::EncriptaClave;

TEST(Scrambler, GivesTextsBackFromThreeDigitsPerCharacter)
{
    // None of these holds a tilde, since a tilde cuts the text on the way back. 255 characters is
    // the longest length accepted, and the leading NUL must not end the text early.
    const QString texts[] = {
        "",
        "a",
        "Clave2024",
        "Contraseña con blancos & signos: áéíóú ÑÜ ¿?",
        "K=usuario&empresa=1&programa=KNmCnoav",
        QString(255, u'x'),
        QString(QChar(0)) + "tras un NUL",
    };
    for (const QString &text : texts) {
        const QString scrambled = EncriptaClave(text);
        EXPECT_EQ(scrambled.size(), 3 * text.size()) << text;
        EXPECT_TRUE(std::all_of(scrambled.begin(), scrambled.end(), [](QChar c) { return c.isDigit(); })) << text;
        EXPECT_EQ(DesencriptaClave(scrambled), text);
    }
}

TEST(Scrambler, InterleavesFromBothEndsAsStoredTextsExpect)
{
    // Texts scrambled elsewhere (the launch values of the menu, the links of stored screens) must keep reading.
    EXPECT_EQ(EncriptaClave(u"abc"), "198199197");
    // Each group is the character code plus 100, so a to d become 197 to 200. Characters go
    // alternately to the end and the start, moving inwards: a last, b first, c next to last, d
    // second, which reads b d c a.
    EXPECT_EQ(EncriptaClave(u"abcd"), "198200199197");
    EXPECT_EQ(DesencriptaClave(u"198200199197"), "abcd");
}

TEST(Scrambler, CutsTheTextBeforeTheFirstTilde)
{
    EXPECT_EQ(DesencriptaClave(EncriptaClave(u"ab~cd")), "ab");
    EXPECT_EQ(DesencriptaClave(EncriptaClave(u"~")), "");
    EXPECT_EQ(DesencriptaClave(EncriptaClave(u"sin tilde")), "sin tilde");
}

TEST(Scrambler, RefusesWhatItCannotHandleSayingWhy)
{
    // One character over the limit, a character whose code does not fit in 255, and one that takes
    // two UTF-16 units.
    const struct {
        QString text;
        const char *why;
    } scrambling[] = {
        {QString(256, u'x'), "más de 255 caracteres"},
        {"precio €", "\"€\""},
        {QString::fromUtf8("😀"), "no se puede encriptar"},
    };
    for (const auto &[text, why] : scrambling)
        EXPECT_THAT(ErrorOf<ConversionError>([&] { return EncriptaClave(text); }).toStdString(),
                    testing::HasSubstr(why))
            << text;

    // 19819 leaves a group of two digits. 099 is a number, but lies below the 100 added to every
    // code. The blank in " 99" must not be skipped as a lenient number parser would.
    const struct {
        QString text;
        const char *why;
    } unscrambling[] = {
        {"19819", "grupos de tres dígitos"},
        {"198a99", "\"a99\" no es un número"},
        {"198 99197", "\" 99\" no es un número"},
        {"198099", "\"099\" no corresponde"},
        {QString(3 * 256, u'1'), "más de 255 caracteres"},
    };
    for (const auto &[text, why] : unscrambling)
        EXPECT_THAT(ErrorOf<ConversionError>([&] { return DesencriptaClave(text); }).toStdString(),
                    testing::HasSubstr(why))
            << text;
}

TEST(Scrambler, CrossesPlainFunctionsAsWideStrings)
{
    const WideText plain("Clave");
    const WideText scrambled = WideText::Adopt(::EncriptaClave(plain.Get()));
    const WideText back = WideText::Adopt(::DesencriptaClave(scrambled.Get()));
    EXPECT_EQ(scrambled.Text(), EncriptaClave(u"Clave"));
    EXPECT_EQ(back.Text(), "Clave");
    EXPECT_EQ(WideText::Adopt(::EncriptaClave(nullptr)).Text(), "") << "null is the empty text";
}

// An ampersand at the very end closes the last item and does not open another: "a&" gives one
// item, "a&&" gives "a" and an empty one. The empty text still gives one empty item.
TEST(ParameterList, SplitsAtEveryAmpersand)
{
    const struct {
        QString text;
        QStringList items;
    } cases[] = {
        {"a&b&&c", {"a", "b", "", "c"}},
        {"", {""}},
        {"solo", {"solo"}},
        {"a&", {"a"}},
        {"&", {""}},
        {"&a", {"", "a"}},
        {"a&&", {"a", ""}},
    };
    for (const auto &[text, items] : cases)
        EXPECT_EQ(USSegur::ConvertirEnLista(text), items) << text;

    // Starts with an old item to show that the list is replaced, not extended.
    QStringList list{"viejo"};
    ::ConvertirEnLista(WideText("x&y").Get(), &list);
    EXPECT_EQ(list, (QStringList{"x", "y"}));
}

} // namespace
} // namespace tavrin
