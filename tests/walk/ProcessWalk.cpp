// The walk over a process screen: the vacation postponement started from the menu, its selection, the process run
// with "Aceptar" and the error report of what could not be moved, and its process variables; afterwards the
// vacation rows are looked at directly.

#include "tests/walk/Desktop.h"
#include "tests/walk/Site.h"
#include "tests/walk/Steps.h"

#include "platform/core/DateTime.h"
#include "platform/core/Value.h"

#include "tests/support/core/Sandbox.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

// Drives the menu and one process screen through their windows, as a user would, once for each
// engine. Each step waits for a window whose contents show that the step before has taken effect,
// and goes on with the window that wait returns. The menu runs throughout, so its tree can be
// checked for the state of the screen at both ends. The rows are read from the database after both
// programs have been closed, so they show what the process stored and not what a screen displays.
const QString ScreenTitle = QStringLiteral("Aplazamiento de Vacaciones");

// The program name alone would not do: the query by example and the error report carry it too, so
// the role narrows the match to the main window.
bool IsScreen(const Window &window)
{
    return window.program == u"KNmAplVa" && window.role == u"frame";
}

// Holds no state of its own; the parameter is the database engine that the site is built on.
class ProcessWalk : public testing::TestWithParam<Engine> {};

TEST_P(ProcessWalk, PostponesTheVacationOfTheSelectedIllnessesAndReportsWhatCouldNotBeMoved)
{
    // Declared before the desktop and so destroyed after it: the site is still there while the
    // desktop goes down.
    Site site(GetParam());
    ASSERT_TRUE(site.Ready());
    Desktop desktop;
    ASSERT_TRUE(desktop.Ready());
    // The process is kept for its error output, which explains a sign-on window that never came,
    // and for the wait on its end.
    QProcess &menu = StartMenu(desktop, site.Address(), site.Certificate());
    const std::optional<Window> signOn = desktop.WaitFor(SignOnTitle);
    ASSERT_TRUE(signOn) << menu.readAllStandardError().toStdString();
    SignOn(desktop, *signOn, QStringLiteral("director"), site.Password());
    // Waits for the tree item and not just for the title, since the item is what gets clicked
    // next.
    const std::optional<Window> screens = desktop.WaitFor(MenuTitle, [](const Window &window) {
        return Shows(window, QStringLiteral("tree item"), QStringLiteral("Aplazamiento de vacaciones"));
    });
    ASSERT_TRUE(screens) << "the menu does not list the postponement";
    desktop.Capture(*screens, QStringLiteral("menu-procesos"));
    ASSERT_TRUE(ClickOn(desktop, *screens, QStringLiteral("tree item"), QStringLiteral("Aplazamiento de vacaciones")));
    // Opens the item that the click has just selected, so the click has to come first.
    desktop.Keys({QStringLiteral("alt+a")});

    // The screen counts as open once its selector shows the company, because the selection that
    // follows is made for that company.
    std::optional<Window> screen = desktop.WaitFor(ScreenTitle, [](const Window &window) {
        return IsScreen(window)
               && Shows(window, QStringLiteral("combo box"), QStringLiteral("Confecciones Andinas S.A.S."));
    });
    ASSERT_TRUE(screen) << "the postponement screen did not open";
    EXPECT_TRUE(desktop.WaitFor(MenuTitle, [](const Window &window) {
        return Shows(window, QStringLiteral("tree item"), QStringLiteral("Abierta"));
    })) << "the menu did not hear that the screen is up";
    desktop.Capture(*screen, QStringLiteral("aplazar-vacaciones"));

    // The selection without a criterion: the company's illnesses that meet vacation.
    ASSERT_TRUE(ClickOn(desktop, *screen, QStringLiteral("push button"), QStringLiteral("Selección")));
    // Matched by the start of the title, with the program name to tell this query from that of
    // another screen.
    const std::optional<Window> query = desktop.WaitFor([](const Window &window) {
        return window.program == u"KNmAplVa" && window.title.startsWith(QStringLiteral("TAVRIN QBE"));
    });
    ASSERT_TRUE(query) << "«Selección» did not open the query by example";
    // Every employee: all four illnesses.
    const std::optional<Window> typed =
        TypeCriterion(desktop, *query, QStringLiteral("Empleado"), QStringLiteral(">= 1"));
    ASSERT_TRUE(typed);
    desktop.Capture(*typed, QStringLiteral("aplazar-vacaciones-seleccion"));
    ASSERT_TRUE(ClickOn(desktop, *typed, QStringLiteral("push button"), QStringLiteral("Aceptar")));
    // Both names must be seen here. SOFÍA's absence after the process proves something only
    // because she was listed before it.
    screen = desktop.WaitFor(ScreenTitle, [](const Window &window) {
        return IsScreen(window) && Shows(window, QStringLiteral("cell"), QStringLiteral("ÓSCAR"))
               && Shows(window, QStringLiteral("cell"), QStringLiteral("SOFÍA"));
    });
    ASSERT_TRUE(screen) << "the selection did not list the illnesses";

    // The click puts the cursor in the field; Type is given no target of its own.
    ASSERT_TRUE(ClickOn(desktop, *screen, QStringLiteral("text"), QStringLiteral("Número de radicación:")));
    desktop.Type(QStringLiteral("R-2025-118"));
    screen = desktop.WaitFor(
        ScreenTitle,
        [](const Window &window) {
            // Find gives a null pointer when the field is not there, so the pointer is tested
            // before its text is read.
            const Element *filing = window.Find(QStringLiteral("text"), QStringLiteral("Número de radicación:"));
            return IsScreen(window) && filing && filing->text == u"R-2025-118";
        },
        5000);
    ASSERT_TRUE(screen) << "the filing number is not what was typed";
    desktop.Capture(*screen, QStringLiteral("aplazar-vacaciones-seleccionadas"));

    // The process: three move, the one late in 2026 would fall after the calendars and is reported.
    ASSERT_TRUE(ClickOn(desktop, *screen, QStringLiteral("push button"), QStringLiteral("Aceptar")));
    const std::optional<Window> report = desktop.WaitFor([](const Window &window) {
        return window.program == u"KNmAplVa" && window.title.startsWith(QStringLiteral("Vista preliminar"));
    });
    ASSERT_TRUE(report) << "no error report";
    // An expectation and not an assertion: with another title the walk still closes the report and
    // goes on.
    EXPECT_THAT(report->title.toStdString(), testing::HasSubstr("Aplazamiento de vacaciones por incapacidad"));
    desktop.Capture(*report, QStringLiteral("aplazar-vacaciones-errores"));
    ASSERT_TRUE(ClickOn(desktop, *report, QStringLiteral("push button"), QStringLiteral("Cerrar")));
    // The list now tells the outcomes apart: SOFÍA has been moved and is gone, while ÓSCAR could
    // not be and stays.
    screen = desktop.WaitFor(ScreenTitle, [](const Window &window) {
        return IsScreen(window) && Shows(window, QStringLiteral("cell"), QStringLiteral("ÓSCAR"))
               && !Shows(window, QStringLiteral("cell"), QStringLiteral("SOFÍA"));
    });
    ASSERT_TRUE(screen) << "what was postponed is still listed";
    desktop.Capture(*screen, QStringLiteral("aplazar-vacaciones-terminado"));

    // The process variables that the postponement reads.
    desktop.Focus(*screen);
    // The keys go to the window in focus, hence the Focus before them; the first opens a menu and
    // the second picks from it.
    desktop.Keys({QStringLiteral("alt+p"), QStringLiteral("f")});
    const std::optional<Window> variables =
        desktop.WaitFor(QStringLiteral("Sarnflags asociados al proceso"), [](const Window &window) {
            return Shows(window, QStringLiteral("cell"), QStringLiteral("K0000332"));
        });
    ASSERT_TRUE(variables) << "the process variables did not open";
    desktop.Capture(*variables, QStringLiteral("aplazar-vacaciones-sarnflags"));
    desktop.Close(*variables);
    // The variables must be gone before the walk returns to the screen behind them.
    ASSERT_TRUE(desktop.WaitUntilGone(variables->title));

    screen = desktop.WaitFor(ScreenTitle, IsScreen);
    ASSERT_TRUE(screen);
    desktop.Close(*screen);
    // Checked before the menu is closed, as its tree is where the change shows.
    EXPECT_TRUE(desktop.WaitFor(MenuTitle, [](const Window &window) {
        return Shows(window, QStringLiteral("tree item"), QStringLiteral("Cerrada"));
    })) << "the menu did not see the screen end";
    desktop.Close(*desktop.WaitFor(MenuTitle));
    EXPECT_TRUE(menu.waitForFinished(20'000));

    // The first person's last five days of July moved behind her illness, filed under the number typed.
    const RowSet days = site.Database().Connection().Select(
        QStringLiteral("SELECT FEC_DESD, FEC_HAST FROM NM_DIASN WHERE COD_EMPR = 1 AND COD_EMPL = 10000000 "
                       "ORDER BY FEC_DESD"));
    // Asserted because the second row is read below. In order of start date, row 0 is the part
    // that stayed, ending on 10 July, and row 1 the part that moved, 16 to 20 July: five days
    // counting both ends, with 11 to 15 July left free between them.
    ASSERT_EQ(days.RowCount(), 2);
    EXPECT_EQ(ToDateTime(days.Value(0, 1)), DateTime(2025, 7, 10));
    EXPECT_EQ(ToDateTime(days.Value(1, 0)), DateTime(2025, 7, 16));
    EXPECT_EQ(ToDateTime(days.Value(1, 1)), DateTime(2025, 7, 20));
    const RowSet late = site.Database().Connection().Select(
        QStringLiteral("SELECT FEC_HAST FROM NM_DIASN WHERE COD_EMPR = 1 AND COD_EMPL = 10047514"));
    // A single row also shows that this vacation was not split in two, as the one above was.
    ASSERT_EQ(late.RowCount(), 1);
    EXPECT_EQ(ToDateTime(late.Value(0, 0)), DateTime(2026, 12, 31)) << "the one that failed is left as it was";
}

INSTANTIATE_TEST_SUITE_P(Engines, ProcessWalk, BothEngines(), EngineName);

} // namespace
} // namespace tavrin
