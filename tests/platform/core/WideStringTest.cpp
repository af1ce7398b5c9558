#include "platform/core/WideString.h"

#include "tests/support/core/Sandbox.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

TEST(WideString, CarriesAnyTextWithItsLengthAndAFinalZero)
{
    for (const QString &text : {QString(), QString("hola"), u"año 😀"_qs, QString(3, QChar(0))}) {
        WideText wide(text);
        EXPECT_EQ(TavrinStringLength(wide.Get()), text.size());
        EXPECT_EQ(wide.Get()[text.size()], 0);
        EXPECT_EQ(wide.Text(), text);
    }
    EXPECT_EQ(FromWide(nullptr), "");
    EXPECT_EQ(TavrinStringLength(nullptr), 0);
    EXPECT_EQ(TavrinAllocString(nullptr, -1), nullptr);
}

TEST(WideString, PassesOwnershipOut)
{
    // As an export does with an out parameter: it frees what the caller gave and hands a new string back.
    auto produce = [](TavrinWideString *out) {
        TavrinFreeString(*out);
        *out = ToWide("resultado");
    };
    WideText result("anterior");
    produce(result.Out());
    EXPECT_EQ(result.Text(), "resultado");

    WideText adopted = WideText::Adopt(TavrinAllocString(u"abc", 2));
    EXPECT_EQ(adopted.Text(), "ab");
    TavrinWideString released = adopted.Release();
    EXPECT_EQ(adopted.Get(), nullptr);
    EXPECT_EQ(FromWide(released), "ab");
    TavrinFreeString(released);
}

} // namespace
} // namespace tavrin
