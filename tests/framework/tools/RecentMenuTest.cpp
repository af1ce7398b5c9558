/*
 * Checks the list of recent links that SRecentMenu keeps in the registry and shows in a QMenu,
 * then a flat button's painted frame and a list box's codes. PutRecent stores a link and rebuilds
 * the entries, so the tests compare the menu's captions with the registry values. Triggering an
 * entry opens its link, and triggering the last item clears the list.
 */
#include "framework/tools/SButtons.h"
#include "framework/tools/SRecentMenu.h"
#include "platform/core/Registry.h"

#include "tests/support/recorder/ProgramRecorder.h"
#include "tests/support/widgets/WindowTest.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

namespace tavrin {
namespace {

// Turns the menu into plain texts, with "-" for a separator, so that one comparison covers items,
// order and separators.
QStringList Captions(const QMenu &menu)
{
    QStringList captions;
    for (const QAction *action : menu.actions())
        captions.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return captions;
}

QString Link(int number)
{
    // arg fills both places marked %1, so links with different numbers differ in two parts.
    return QStringLiteral("http://servidor/nolvocgi/sgngener.dll/opcion1?KNMCNOAV&clid%1&url&Empleados&.&"
                          "BI_EMPLE.COD_EMPL=%1")
        .arg(number);
}

TEST(RecentMenu, KeepsTheTenNewestLinks)
{
    QMenu menu;
    menu.addAction("Abrir");
    SRecentMenu recent;
    recent.SetMenuItem(&menu);
    // Eleven links for ten places: link 1 drops out and link 11 comes first.
    for (int number = 1; number <= 11; ++number)
        recent.PutRecent(Link(number));
    const QStringList captions = Captions(menu);
    // The menu's own item, a separator, ten links, then a separator and the clearing item make 14,
    // so the links take indexes 2 to 11.
    ASSERT_EQ(captions.size(), 1 + 1 + 10 + 2) << captions.join('|').toStdString();
    EXPECT_EQ(captions[0], "Abrir") << "the menu's own items stay";
    EXPECT_EQ(captions[2], "1 - KNMCNOAV - Empleados&.&BI_EMPLE.COD_EMPL=11");
    EXPECT_EQ(captions[11], "10 - KNMCNOAV - Empleados&.&BI_EMPLE.COD_EMPL=2");
    EXPECT_EQ(captions.back(), "Borrar lista recientes");
    // Values are named by place, not by link: "1" holds the newest.
    EXPECT_EQ(recent.get_Reg("SRecent", "1"), Link(11));
    EXPECT_EQ(recent.get_Reg("SRecent", "10"), Link(2));
    EXPECT_EQ(recent.get_Reg("SRecent", "11"), "");
    EXPECT_EQ(menu.actions()[2]->toolTip(), Link(11));

    // Link 5 stands in seventh place and stays there; putting it again does not bring it to the
    // front.
    recent.PutRecent(Link(5));
    EXPECT_EQ(Captions(menu), captions) << "a link already in the list changes nothing";
    EXPECT_EQ(recent.get_Reg("SRecent", "1"), Link(11));
}

TEST(RecentMenu, ClearingLeavesTheSeparatorsAndTheClearItem)
{
    QMenu menu;
    SRecentMenu recent;
    ASSERT_TRUE(recent.setProperty("MenuItem", QVariant::fromValue(&menu))) << "as a stored form sets it";
    recent.PutRecent(Link(1));
    recent.PutRecent(Link(2));
    menu.actions().back()->trigger();
    EXPECT_EQ(Captions(menu), QStringList({"-", "-", "Borrar lista recientes"}));
    // Clearing removes the whole key, not just its values.
    EXPECT_FALSE(Registry(Registry::Root::LocalMachine).KeyExists("\\Software\\Nolvo\\SRecent"));
    recent.setRecent();
    EXPECT_EQ(Captions(menu), QStringList({"-", "-", "Borrar lista recientes"})) << "a rebuild replaces the last one";
}

TEST(RecentMenu, AnItemOpensItsLinkInTheBrowser)
{
    // Has to exist before the item is triggered, as it records the arguments that xdg-open
    // receives.
    const ProgramRecorder browser("xdg-open");
    QMenu menu;
    SRecentMenu recent;
    recent.SetMenuItem(&menu);
    // A link may come wrapped in quotes. The caption still shows the closing one, but the browser
    // gets the link without them.
    recent.PutRecent(QStringLiteral("\"%1\"").arg(Link(7)));
    EXPECT_EQ(Captions(menu)[1], "1 - KNMCNOAV - Empleados&.&BI_EMPLE.COD_EMPL=7\"");
    menu.actions()[1]->trigger();
    EXPECT_EQ(browser.Arguments(), QStringList{Link(7)});
}

TEST(RecentMenu, RegistryOperationsSayWhatTheyFound)
{
    SRecentMenu recent;
    EXPECT_FALSE(recent.find_reg());
    EXPECT_FALSE(recent.mod_Reg("Otra", "1", "x")) << "no such key";
    // Add_Reg makes a key and refuses one that exists; mod_Reg needs the key but not the value.
    // Reading a missing value gives an empty text.
    EXPECT_TRUE(recent.Add_Reg("Otra"));
    EXPECT_TRUE(recent.find_reg());
    EXPECT_FALSE(recent.Add_Reg("Otra"));
    EXPECT_TRUE(recent.mod_Reg("Otra", "1", "x"));
    EXPECT_EQ(recent.get_Reg("Otra", "1"), "x");
    EXPECT_EQ(recent.get_Reg("Otra", "2"), "");
    EXPECT_TRUE(recent.del_Reg("Otra"));
    EXPECT_FALSE(recent.del_Reg("Otra"));
}

TEST(SpeedButton, DrawsARaisedFrameWhenFlat2)
{
    SCorelSpeedButton button;
    // The frame runs one pixel inside the edge: column 1 and row 1 are light, column 22 and row 20
    // grey, which makes it look raised.
    button.resize(24, 22);
    button.SetFlat2(true);
    EXPECT_TRUE(button.autoRaise());
    const QImage picture = button.grab().toImage();
    EXPECT_EQ(picture.pixelColor(5, 1), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(1, 5), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(5, 20), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(picture.pixelColor(22, 5), QColor(0x80, 0x80, 0x80));

    TSListBox list;
    list.addItems({"Bogotá", "Medellín"});
    // Codes pair with rows by position, so row 1, Medellín, gives "05001". They are texts, which
    // keeps the leading zero.
    list.SetCodigos({"11001", "05001"});
    list.setCurrentRow(1);
    EXPECT_EQ(list.CurrentCode(), "05001");
}

} // namespace
} // namespace tavrin
