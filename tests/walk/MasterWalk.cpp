// The walk over the master forms: the companies screen, which has no company selector, and on the employee screen
// a search kept as a saved query, the sum of a column, a group update record by record, and the saved query applied
// again; afterwards the database is looked at directly.

#include "tests/walk/Desktop.h"
#include "tests/walk/Site.h"
#include "tests/walk/Steps.h"

#include "platform/core/Value.h"

#include "tests/support/core/Sandbox.h"

#include <QThread>

#include <algorithm>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::HasSubstr;

/// A screen's main window, of that program, for which `also` holds.
std::optional<Window> ScreenOf(Desktop &desktop, const QString &program,
                               const std::function<bool(const Window &)> &also = {})
{
    return desktop.WaitFor([&](const Window &window) {
        return window.program == program && window.role == u"frame" && (!also || also(window));
    });
}

/// Starts the screen of that tree item from the menu, as "Abrir" does.
void OpenFromMenu(Desktop &desktop, const QString &item)
{
    const std::optional<Window> menu = desktop.WaitFor(
        MenuTitle, [&](const Window &window) { return Shows(window, QStringLiteral("tree item"), item); });
    ASSERT_TRUE(menu) << "the menu does not list " << item.toStdString();
    ASSERT_TRUE(ClickOn(desktop, *menu, QStringLiteral("tree item"), item));
    desktop.Keys({QStringLiteral("alt+a")});
}

/// The query by example of the screen: F3 opens it.
std::optional<Window> OpenQuery(Desktop &desktop, const Window &screen)
{
    desktop.Focus(screen);
    desktop.Keys({QStringLiteral("F3")});
    return desktop.WaitFor([&](const Window &window) {
        return window.program == screen.program && window.title.startsWith(QStringLiteral("TAVRIN QBE"));
    });
}

/// "Aceptar" of the query by example, and "Sí" when it asks whether every record is wanted.
void AcceptQuery(Desktop &desktop, const Window &query)
{
    ASSERT_TRUE(ClickOn(desktop, query, QStringLiteral("push button"), QStringLiteral("Aceptar")));
    if (const std::optional<Window> all = desktop.WaitFor(
            [&](const Window &window) { return window.program == query.program && window.role == u"alert message"; },
            3000))
        ClickOn(desktop, *all, QStringLiteral("push button"), QStringLiteral("Sí"));
}

bool ShowsRecords(const Window &window)
{
    return window.Text().contains(QStringLiteral("Registros: "))
           && !Shows(window, QStringLiteral("label"), QStringLiteral("Registros: 0"));
}

int CountOf(TestDatabase &database, const QString &sql, const QVariant &parameter)
{
    TParams params;
    params.Add(QStringLiteral("P"), parameter);
    const RowSet rows = database.Connection().Select(sql, params);
    return rows.RowCount() == 1 ? ToInteger(rows.Value(0, 0)) : -1;
}

class MasterWalk : public testing::TestWithParam<Engine> {};

TEST_P(MasterWalk, CompaniesThenASavedQueryASumAndAGroupUpdateOfEmployees)
{
    Site site(GetParam());
    ASSERT_TRUE(site.Ready());
    Desktop desktop;
    ASSERT_TRUE(desktop.Ready());
    ASSERT_TRUE(SignOnToMenu(desktop, site, QStringLiteral("director"), QStringLiteral("Empresas")));

    // The companies: no company selector, every company found.
    OpenFromMenu(desktop, QStringLiteral("Empresas"));
    std::optional<Window> companies = ScreenOf(desktop, QStringLiteral("KGnEmpre"));
    ASSERT_TRUE(companies) << "the companies screen did not open";
    EXPECT_FALSE(companies->Text().contains(QStringLiteral("combo box")));
    std::optional<Window> query = OpenQuery(desktop, *companies);
    ASSERT_TRUE(query);
    AcceptQuery(desktop, *query);
    companies = ScreenOf(desktop, QStringLiteral("KGnEmpre"), [](const Window &window) {
        return Shows(window, QStringLiteral("label"), QStringLiteral("Registros: 2"));
    });
    ASSERT_TRUE(companies) << "the companies screen does not show both companies";
    desktop.Capture(*companies, QStringLiteral("maestro-empresas"));
    desktop.Close(*companies);

    // The employees whose code is below 10,100,000, kept as a query of the screen.
    OpenFromMenu(desktop, QStringLiteral("Empleados"));
    std::optional<Window> screen = ScreenOf(desktop, QStringLiteral("KBiEmple"), [](const Window &window) {
        return Shows(window, QStringLiteral("combo box"), QStringLiteral("Confecciones Andinas S.A.S."));
    });
    ASSERT_TRUE(screen) << "the employee screen did not open";
    query = OpenQuery(desktop, *screen);
    ASSERT_TRUE(query);
    query = TypeCriterion(desktop, *query, QStringLiteral("Código"), QStringLiteral("< 10100000"));
    ASSERT_TRUE(query);
    desktop.Capture(*query, QStringLiteral("maestro-consulta"));
    ASSERT_TRUE(ClickOn(desktop, *query, QStringLiteral("push button"), QStringLiteral("Nueva Consulta")));
    query = desktop.WaitFor(
        query->title, [](const Window &window) { return window.Text().contains(QStringLiteral("SQL001")); }, 5000);
    ASSERT_TRUE(query) << "the query was not kept";
    desktop.Capture(*query, QStringLiteral("maestro-consulta-guardada"));
    AcceptQuery(desktop, *query);
    screen = ScreenOf(desktop, QStringLiteral("KBiEmple"), ShowsRecords);
    ASSERT_TRUE(screen) << "the search found no employees";
    const int chosen = ToInteger(screen->Text().section(QStringLiteral("Registros: "), 1).section(u'\n', 0, 0));
    ASSERT_GT(chosen, 0);

    // The sum of the codes: a code cell, then "Sumatoria Columna" of the tools menu.
    const Element *code = nullptr;
    for (const Element &element : screen->elements) {
        if (element.role == u"cell" && element.name.startsWith(QStringLiteral("100")) && element.name.size() == 8)
            code = &element;
    }
    ASSERT_NE(code, nullptr) << screen->Text().toStdString();
    desktop.Click(*code);
    desktop.Keys({QStringLiteral("alt+h")});
    QThread::msleep(300);
    desktop.Keys({QStringLiteral("s")});
    EXPECT_THAT(AnswerMessage(desktop, QStringLiteral("KBiEmple"), QStringLiteral("maestro-sumatoria")).toStdString(),
                HasSubstr("Código : "));

    // The group update record by record: Edición › Actualizacion en Grupo › Log Registro, a new first name for all.
    screen = ScreenOf(desktop, QStringLiteral("KBiEmple"));
    ASSERT_TRUE(screen);
    desktop.Focus(*screen);
    desktop.Keys({QStringLiteral("alt+e")});
    QThread::msleep(300);
    desktop.Keys({QStringLiteral("Up"), QStringLiteral("Right"), QStringLiteral("Return")});
    std::optional<Window> changes = desktop.WaitFor(QStringLiteral("Tavrin - Actualización en Grupo"));
    ASSERT_TRUE(changes) << "the group update did not open";
    const Element *value = changes->After(changes->Find(QStringLiteral("cell"), QStringLiteral("Nombres")));
    ASSERT_NE(value, nullptr) << changes->Text().toStdString();
    desktop.Click(*value);
    desktop.Type(QStringLiteral("ANDREA"));
    desktop.Keys({QStringLiteral("Return")});
    changes = desktop.WaitFor(
        changes->title,
        [](const Window &window) { return Shows(window, QStringLiteral("cell"), QStringLiteral("ANDREA")); }, 5000);
    ASSERT_TRUE(changes) << "the value is not in its cell";
    desktop.Capture(*changes, QStringLiteral("maestro-actualizacion"));
    ASSERT_TRUE(ClickOn(desktop, *changes, QStringLiteral("push button"), QStringLiteral("Aceptar")));
    EXPECT_THAT(AnswerMessage(desktop, QStringLiteral("KBiEmple"), QStringLiteral("maestro-actualizacion-pregunta"))
                    .toStdString(),
                HasSubstr("Realmente Desea Actualizar Toda La Selección"));

    // The saved query brings the same employees back, with their new name.
    screen = ScreenOf(desktop, QStringLiteral("KBiEmple"));
    ASSERT_TRUE(screen);
    // A button with a menu of its own, which screen readers name by another role.
    const auto filters = std::find_if(screen->elements.begin(), screen->elements.end(),
                                      [](const Element &element) { return element.name == u"Ejecutar Filtros"; });
    ASSERT_NE(filters, screen->elements.end());
    desktop.Click(*filters);
    QThread::msleep(300);
    desktop.Keys({QStringLiteral("Down"), QStringLiteral("Return")});
    screen = ScreenOf(desktop, QStringLiteral("KBiEmple"), [&](const Window &window) {
        return Shows(window, QStringLiteral("label"), QStringLiteral("Registros: %1").arg(chosen))
               && Shows(window, QStringLiteral("cell"), QStringLiteral("ANDREA"));
    });
    ASSERT_TRUE(screen) << "the saved query did not bring the employees back";
    desktop.Capture(*screen, QStringLiteral("maestro-filtro-guardado"));

    EXPECT_EQ(CountOf(site.Database(), QStringLiteral("SELECT COUNT(*) FROM BI_EMPLE WHERE NOM_EMPL = :P"),
                      QStringLiteral("ANDREA")),
              chosen)
        << "only the selection was updated";
    EXPECT_EQ(CountOf(site.Database(), QStringLiteral("SELECT COUNT(*) FROM GN_LOGCA WHERE LOG_CAMP = :P"),
                      QStringLiteral("NOM_EMPL")),
              chosen)
        << "each record leaves its field trail";
    desktop.Close(*screen);
}

INSTANTIATE_TEST_SUITE_P(Engines, MasterWalk, BothEngines(), EngineName);

} // namespace
} // namespace tavrin
