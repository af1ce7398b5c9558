// The walk over the documents tools of a screen: a cube of the employees built and stored from the toolbar, listed
// in the tools menu and opened again, and the about box on the logo; afterwards the catalogue is looked at directly.

#include "tests/walk/Desktop.h"
#include "tests/walk/Site.h"
#include "tests/walk/Steps.h"

#include "platform/core/Value.h"

#include "tests/support/core/Sandbox.h"

#include <QThread>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

// Holds no state of its own: the parameter is the database engine, and each run builds its own
// site and desktop from it.
class DocumentsWalk : public testing::TestWithParam<Engine> {};

// Every step works on the window the previous wait returned, so the order is fixed: a step that is
// asserted stops the walk, since nothing after it could find its window, while an expectation lets
// it go on.
TEST_P(DocumentsWalk, ACubeBuiltFromTheToolbarIsStoredListedAndOpenedAgain)
{
    Site site(GetParam());
    ASSERT_TRUE(site.Ready());
    // Declared after the site and therefore destroyed first, so the programs are ended while the
    // site they were started for still exists.
    Desktop desktop;
    ASSERT_TRUE(desktop.Ready());
    const std::optional<Window> screens =
        SignOnToMenu(desktop, site, QStringLiteral("director"), QStringLiteral("Empleados"));
    ASSERT_TRUE(screens);
    std::optional<Window> screen = OpenEmployeeScreen(desktop, *screens);
    ASSERT_TRUE(screen) << "the employee screen did not open";

    // Every employee of the company: the search by example, accepted without conditions.
    desktop.Focus(*screen);
    desktop.Keys({QStringLiteral("F3")});
    // Matched by the start of the title and by the program, so whatever follows "TAVRIN QBE" in
    // the title does not matter.
    std::optional<Window> query = desktop.WaitFor([](const Window &window) {
        return window.program == u"KBiEmple" && window.title.startsWith(QStringLiteral("TAVRIN QBE"));
    });
    ASSERT_TRUE(query);
    ASSERT_TRUE(ClickOn(desktop, *query, QStringLiteral("push button"), QStringLiteral("Aceptar")));
    // A search without conditions asks first whether every record is wanted.
    if (const std::optional<Window> all = desktop.WaitFor(
            [](const Window &window) { return window.program == u"KBiEmple" && window.role == u"alert message"; },
            3000))
        ClickOn(desktop, *all, QStringLiteral("push button"), QStringLiteral("Sí"));
    // A fresh look, as the earlier snapshot still shows the screen before the search. The count
    // has to be there and must not be 0, which keeps the wait from ending on a screen that has no
    // records yet.
    screen = desktop.WaitFor(QStringLiteral("Empleados"), [](const Window &window) {
        return window.program == u"KBiEmple" && window.Text().contains(QStringLiteral("Registros: "))
               && !Shows(window, QStringLiteral("label"), QStringLiteral("Registros: 0"));
    });
    ASSERT_TRUE(screen) << "the search found no employees";

    // The cube: the employees by sex, counted, stored under a name.
    ASSERT_TRUE(ClickOn(desktop, *screen, QStringLiteral("push button"), QStringLiteral("Cubo / Gráficas")));
    std::optional<Window> cube = desktop.WaitFor(QStringLiteral("Tavrin - Analítica"));
    ASSERT_TRUE(cube) << "the cube window did not open";
    desktop.Capture(*cube, QStringLiteral("cubo-seleccion"));
    // Points into the elements of this cube snapshot, so it may be used up to the next assignment
    // to cube and no further; both clicks on it come before that. The loop does not stop at a
    // match, so the last fitting item counts.
    const Element *field = nullptr;
    for (const Element &element : cube->elements) {
        if (element.role == u"list item" && element.name.startsWith(QStringLiteral("Sexo")))
            field = &element;
    }
    ASSERT_NE(field, nullptr) << cube->Text().toStdString();
    desktop.Click(*field);
    ASSERT_TRUE(ClickOn(desktop, *cube, QStringLiteral("push button"), QStringLiteral("Agregar")));
    // The field is clicked again so that the function applies to it. The place is that of the
    // first snapshot, so this relies on the list not having moved after "Agregar".
    desktop.Click(*field);
    ASSERT_TRUE(ClickOn(desktop, *cube, QStringLiteral("push button"), QStringLiteral("Función")));
    // The functions pop up under the pointer: the second is "Contar".
    QThread::msleep(500);
    // The first Down reaches the first entry, the second Down "Contar", and Return takes it.
    // Another order of the functions would show in the next wait, which looks for "Contar Sexo".
    desktop.Keys({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
    cube = desktop.WaitFor(
        QStringLiteral("Tavrin - Analítica"),
        [](const Window &window) { return window.Text().contains(QStringLiteral("Contar Sexo")); }, 5000);
    ASSERT_TRUE(cube) << "the measure was not added";
    ASSERT_TRUE(ClickOn(desktop, *cube, QStringLiteral("push button"), QStringLiteral("Generar Grafica")));
    cube = desktop.WaitFor(
        QStringLiteral("Tavrin - Analítica"),
        [](const Window &window) { return Shows(window, QStringLiteral("page tab"), QStringLiteral("Grafica")); },
        5000);
    ASSERT_TRUE(cube);
    desktop.Capture(*cube, QStringLiteral("cubo-grafica"));
    ASSERT_TRUE(ClickOn(desktop, *cube, QStringLiteral("page tab"), QStringLiteral("Análisis de Resultados")));
    // The totals are part of the grid, so their text shows that the results were worked out and
    // not merely that the tab changed.
    cube = desktop.WaitFor(
        QStringLiteral("Tavrin - Analítica"),
        [](const Window &window) { return window.Text().contains(QStringLiteral("Total general")); }, 5000);
    ASSERT_TRUE(cube) << "the grid shows no totals";
    desktop.Capture(*cube, QStringLiteral("cubo-analisis"));
    // The field carries its label's text as its name, which is how it is found. It must come from
    // the latest cube, whose places match the tab now shown.
    const Element *name = cube->Find(QStringLiteral("text"), QStringLiteral("Nombre:"));

    ASSERT_NE(name, nullptr) << cube->Text().toStdString();
    desktop.Click(*name);
    desktop.Type(QStringLiteral("Empleados por sexo"));
    ASSERT_TRUE(ClickOn(desktop, *cube, QStringLiteral("push button"), QStringLiteral("Guardar")));
    const std::optional<Window> save = desktop.WaitFor(QStringLiteral("Guardar Cubo"), {}, 10'000);
    ASSERT_TRUE(save) << "no save dialog";
    // Kept in a variable because the same path is typed into the dialog here and compared with the
    // stored row at the end.
    const QString file = ScratchPath(QStringLiteral("sexo.mdc"));
    desktop.Focus(*save);
    // Selects whatever name the dialog proposes, so that the typed path replaces it instead of
    // being added to it.
    desktop.Keys({QStringLiteral("ctrl+a")});
    desktop.Type(file);
    desktop.Keys({QStringLiteral("Return")});
    EXPECT_TRUE(desktop.WaitUntilGone(QStringLiteral("Guardar Cubo"), 10'000));
    cube = desktop.WaitFor(QStringLiteral("Tavrin - Analítica"));
    ASSERT_TRUE(cube);
    desktop.Close(*cube);
    EXPECT_TRUE(desktop.WaitUntilGone(QStringLiteral("Tavrin - Analítica"), 10'000));

    // The about box on the logo.
    screen = desktop.WaitFor(QStringLiteral("Empleados"), [](const Window &window) {
        // The title alone would not settle it: the window must also be a frame of the employee
        // program, whose toolbar has the logo.
        return window.program == u"KBiEmple" && window.role == u"frame";
    });
    ASSERT_TRUE(screen);
    ASSERT_TRUE(ClickOn(desktop, *screen, QStringLiteral("push button"), QStringLiteral("Acerca de Tavrin")));
    const std::optional<Window> about = desktop.WaitFor(QStringLiteral("Acerca de TAVRIN"));
    ASSERT_TRUE(about) << "the logo did not show the about box";
    desktop.Capture(*about, QStringLiteral("acerca-de"));
    // The comparison minds case: the box is expected to give the program's name in small letters,
    // unlike the "KBiEmple" the screen reader reports.
    EXPECT_TRUE(about->Text().contains(QStringLiteral("kbiemple"))) << about->Text().toStdString();
    ClickOn(desktop, *about, QStringLiteral("push button"), QStringLiteral("Cerrar"));
    EXPECT_TRUE(desktop.WaitUntilGone(QStringLiteral("Acerca de TAVRIN"), 10'000));
    desktop.Close(*screen);

    // The catalogue, looked at directly: the cube with its fields and its measure, and the statement it was made on.
    TestDatabase &database = site.Database();
    const RowSet stored = database.Connection().Select(QStringLiteral(
        "SELECT NOM_DGRA, CAM_DGRA, FUN_DGRA, RUT_DGRA, ACT_USUA FROM GN_DGRAF WHERE FOR_DGRA = 'KBiEmple'"));
    // Asserted, because the lines below read row 0. More than one row would mean that the cube was
    // stored twice.
    ASSERT_EQ(stored.RowCount(), 1);
    // Trimmed, so that a value padded with blanks to its column's width compares equal on either
    // engine.
    EXPECT_EQ(ToText(stored.Value(0, 0)).trimmed(), QStringLiteral("Empleados por sexo"));
    EXPECT_THAT(ToText(stored.Value(0, 1)).toStdString(), testing::EndsWith(";"));
    // "Contar" on the screen is stored as COUNT, followed by a dot and the rest of the measure.
    EXPECT_THAT(ToText(stored.Value(0, 2)).toStdString(), testing::StartsWith("COUNT."));
    EXPECT_EQ(ToText(stored.Value(0, 3)).trimmed(), file);
    // The walk signed on as "director"; the row is expected to name that user in capitals.
    EXPECT_EQ(ToText(stored.Value(0, 4)).trimmed(), QStringLiteral("DIRECTOR"));
    // Counts the whole table without a condition, so it also relies on the site starting with no
    // stored statements.
    EXPECT_EQ(database.Connection().Select(QStringLiteral("SELECT SQL_DGRA FROM GN_DDGRA")).RowCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, DocumentsWalk, BothEngines(), EngineName);

} // namespace
} // namespace tavrin
