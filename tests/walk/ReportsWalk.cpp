// The walk over the reports of a screen: a dynamic report of one employee generated from the toolbar, given a label
// in the designer and stored; reopened from the tools menu on every employee, exported to PDF and saved as prepared
// pages; those pages opened again in the saved-report viewer; afterwards the catalogue and the PDF are looked at.

#include "tests/walk/Desktop.h"
#include "tests/walk/Site.h"
#include "tests/walk/Steps.h"

#include "platform/core/Value.h"

#include "tests/support/core/PdfPages.h"
#include "tests/support/core/Sandbox.h"

#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::HasSubstr;

const QString Program = QStringLiteral("KBiEmple");
const QString ReportName = QStringLiteral("Reporte Dinámico 1");

/// The first element of any role with that name, or null.
const Element *Named(const Window &window, const QString &name)
{
    for (const Element &element : window.elements)
        if (element.name == name)
            return &element;
    return nullptr;
}

/// A window of the employee screen's program with that title.
std::optional<Window> ScreenWindow(const Desktop &desktop, const QString &title,
                                   const std::function<bool(const Window &)> &also = {}, int milliseconds = 30'000)
{
    return desktop.WaitFor(
        [&](const Window &window) {
            return window.program == Program && window.title == title && (!also || also(window));
        },
        milliseconds);
}

/// Types the path into the file dialog of that title and accepts it.
bool ChooseFile(Desktop &desktop, const QString &title, const QString &path)
{
    const std::optional<Window> dialog = ScreenWindow(desktop, title);
    if (!dialog) {
        ADD_FAILURE() << "no file dialog \"" << title.toStdString() << "\"";
        return false;
    }
    desktop.Focus(*dialog);
    desktop.Keys({QStringLiteral("ctrl+a")});
    desktop.Type(path);
    desktop.Keys({QStringLiteral("Return")});
    return desktop.WaitUntilGone(title, 10'000);
}

/// Searches the screen by example: every employee without a code, or the one with it; answers the screen.
std::optional<Window> Search(Desktop &desktop, const Window &screen, const QString &code)
{
    desktop.Focus(screen);
    desktop.Keys({QStringLiteral("F3")});
    const std::optional<Window> query = desktop.WaitFor([](const Window &window) {
        return window.program == Program && window.title.startsWith(QStringLiteral("TAVRIN QBE"));
    });
    if (!query) {
        ADD_FAILURE() << "F3 did not open the query by example";
        return std::nullopt;
    }
    const Element *cell = query->After(query->Find(QStringLiteral("cell"), QStringLiteral("Código")));
    if (!cell) {
        ADD_FAILURE() << query->Text().toStdString();
        return std::nullopt;
    }
    // The search keeps its last criteria: typing replaces the code's, and a blank typed and taken back empties it.
    desktop.Click(*cell);
    desktop.Type(code.isEmpty() ? QStringLiteral(" ") : code);
    if (code.isEmpty())
        desktop.Keys({QStringLiteral("BackSpace")});
    desktop.Keys({QStringLiteral("Tab")});
    QThread::msleep(300);
    ClickOn(desktop, *query, QStringLiteral("push button"), QStringLiteral("Aceptar"));
    if (code.isEmpty()) {
        // A search without conditions asks first whether every record is wanted.
        if (const std::optional<Window> all = desktop.WaitFor(
                [](const Window &window) { return window.program == Program && window.role == u"alert message"; },
                3000))
            ClickOn(desktop, *all, QStringLiteral("push button"), QStringLiteral("Sí"));
    }
    return desktop.WaitFor(QStringLiteral("Empleados"), [&](const Window &window) {
        if (window.program != Program || window.role != u"frame")
            return false;
        return code.isEmpty() ? window.Text().contains(QStringLiteral("Registros: "))
                                    && !Shows(window, QStringLiteral("label"), QStringLiteral("Registros: 0"))
                                    && !Shows(window, QStringLiteral("label"), QStringLiteral("Registros: 1"))
                              : Shows(window, QStringLiteral("label"), QStringLiteral("Registros: 1"));
    });
}

/// Every window, for a failure's message.
std::string Shown(const Desktop &desktop)
{
    std::string shown;
    for (const Window &window : desktop.Windows())
        shown += window.program.toStdString() + " | " + window.role.toStdString() + " | " + window.title.toStdString()
                 + "\n" + window.Text().left(400).toStdString() + "\n";
    return shown;
}

/// Opens the stored report from "Herramientas" › "Reportes" of the screen by the menus' mnemonics, each popup given
/// the time to open.
void OpenStoredReport(Desktop &desktop, const Window &screen)
{
    desktop.Focus(screen);
    for (const QString &key : {QStringLiteral("alt+h"), QStringLiteral("r"), QStringLiteral("1")}) {
        desktop.Keys({key});
        QThread::msleep(700);
    }
}

class ReportsWalk : public testing::TestWithParam<Engine> {};

TEST_P(ReportsWalk, AReportIsGeneratedDesignedStoredReopenedOnAnotherSelectionExportedAndViewed)
{
    const QString employee = QStringLiteral("10015838");
    const QString design = ScratchPath(QStringLiteral("empleados.QR2"));
    const QString pdf = ScratchPath(QStringLiteral("empleados.pdf"));
    const QString pages = ScratchPath(QStringLiteral("empleados.QRP"));

    Site site(GetParam());
    ASSERT_TRUE(site.Ready());
    Desktop desktop;
    ASSERT_TRUE(desktop.Ready());
    const std::optional<Window> screens =
        SignOnToMenu(desktop, site, QStringLiteral("director"), QStringLiteral("Empleados"));
    ASSERT_TRUE(screens);
    std::optional<Window> screen = OpenEmployeeScreen(desktop, *screens);
    ASSERT_TRUE(screen) << "the employee screen did not open";
    screen = Search(desktop, *screen, employee);
    ASSERT_TRUE(screen) << "the search did not find the one employee";

    // The picker: code, names and surnames, generated and shown in the designer.
    ASSERT_TRUE(ClickOn(desktop, *screen, QStringLiteral("push button"), QStringLiteral("Reportes Dinámicos")));
    std::optional<Window> picker = ScreenWindow(desktop, QStringLiteral("Tavrin - Empleados"));
    ASSERT_TRUE(picker) << "the report button did not open the field picker";
    for (const QString &field : {QStringLiteral("Código"), QStringLiteral("Nombres"), QStringLiteral("Apellidos")}) {
        ASSERT_TRUE(ClickOn(desktop, *picker, QStringLiteral("list item"), field));
        ASSERT_TRUE(ClickOn(desktop, *picker, QStringLiteral("push button"), QStringLiteral(">")));
        picker = ScreenWindow(desktop, picker->title, [&](const Window &window) {
            return window.Find(QStringLiteral("list item"), field) != nullptr;
        });
        ASSERT_TRUE(picker);
    }
    EXPECT_TRUE(Shows(*picker, QStringLiteral("text"), QStringLiteral("Nombre :"))
                || picker->Text().contains(ReportName))
        << picker->Text().toStdString();
    desktop.Capture(*picker, QStringLiteral("reportes-campos"));
    ASSERT_TRUE(ClickOn(desktop, *picker, QStringLiteral("push button"), QStringLiteral("Generar")));
    picker = ScreenWindow(desktop, picker->title, [](const Window &window) {
        const Element *design = window.Find(QStringLiteral("push button"), QStringLiteral("Diseño"));
        return design != nullptr;
    });
    ASSERT_TRUE(picker);
    ASSERT_TRUE(ClickOn(desktop, *picker, QStringLiteral("push button"), QStringLiteral("Diseño")));
    std::optional<Window> designer = ScreenWindow(desktop, ReportName);
    ASSERT_TRUE(designer) << "the design button did not show the designer";
    desktop.Capture(*designer, QStringLiteral("reportes-disenador"));

    // A label added in the page header, named, and moved two steps to the right with the keyboard.
    const Element *canvas = Named(*designer, QStringLiteral("Diseño del reporte"));
    ASSERT_NE(canvas, nullptr) << designer->Text().toStdString();
    // The element buttons stay pressed while their kind is being placed.
    const Element *labelButton = nullptr;
    for (const Element &element : designer->elements)
        if (element.name == u"Etiqueta" && element.place.right() < canvas->place.left() && element.place.width() > 0)
            labelButton = &element;
    ASSERT_NE(labelButton, nullptr) << "no \"Etiqueta\" on the element bar";
    desktop.Click(*labelButton);
    // An empty stretch of the page header, right of the report's name.
    Element spot;
    spot.place = QRect(canvas->place.topLeft() + QPoint(572, 105), QSize(8, 8));
    QThread::msleep(300);
    desktop.Click(spot);
    designer = ScreenWindow(
        desktop, ReportName,
        [](const Window &window) { return Named(window, QStringLiteral("Texto del elemento")) != nullptr; }, 10'000);
    if (!designer)
        desktop.Capture(*ScreenWindow(desktop, ReportName), QStringLiteral("reportes-disenador-sin-etiqueta"));
    ASSERT_TRUE(designer) << "no label was inserted at " << spot.place.x() << "," << spot.place.y()
                          << " of the canvas at " << canvas->place.x() << "," << canvas->place.y();
    // On a busy machine the keys can arrive before the click has given the box the focus, so a person would look
    // and type again.
    const std::optional<Window> withLabel = designer;
    for (int attempt = 0; attempt < 3; ++attempt) {
        desktop.Click(*Named(*withLabel, QStringLiteral("Texto del elemento")));
        desktop.Keys({QStringLiteral("ctrl+a")});
        desktop.Type(QStringLiteral("Listado para nómina"));
        designer = ScreenWindow(
            desktop, ReportName,
            [](const Window &window) { return window.Text().contains(QStringLiteral("Listado para nómina")); }, 5'000);
        if (designer)
            break;
    }
    ASSERT_TRUE(designer) << "the label did not take its text";
    const QString before = designer->Text();
    desktop.Click(spot);
    desktop.Keys({QStringLiteral("Right"), QStringLiteral("Right")});
    designer = ScreenWindow(
        desktop, ReportName, [&](const Window &window) { return window.Text() != before; }, 10'000);
    ASSERT_TRUE(designer) << "the keys did not move the label";
    desktop.Capture(*designer, QStringLiteral("reportes-disenador-etiqueta"));
    desktop.Focus(*designer);
    desktop.Keys({QStringLiteral("alt+a"), QStringLiteral("s")});
    EXPECT_TRUE(desktop.WaitUntilGone(ReportName, 10'000)) << "a report being generated closes without asking";

    // Stored under a file of the user's choice, and listed in the catalogue.
    picker = ScreenWindow(desktop, QStringLiteral("Tavrin - Empleados"));
    ASSERT_TRUE(picker);
    ASSERT_TRUE(ClickOn(desktop, *picker, QStringLiteral("push button"), QStringLiteral("Guardar")));
    const std::optional<Window> question = desktop.WaitFor(
        [](const Window &window) { return window.program == Program && window.role == u"alert message"; });
    ASSERT_TRUE(question);
    EXPECT_THAT(question->Text().toStdString(), HasSubstr("Desea Guardar Este Diseño de Reporte?"));
    ASSERT_TRUE(ClickOn(desktop, *question, QStringLiteral("push button"), QStringLiteral("Sí")));
    ASSERT_TRUE(ChooseFile(desktop, QStringLiteral("Guardar Reporte"), design));
    picker = ScreenWindow(desktop, QStringLiteral("Tavrin - Empleados"));
    ASSERT_TRUE(picker);
    ASSERT_TRUE(ClickOn(desktop, *picker, QStringLiteral("push button"), QStringLiteral("Salir")));
    EXPECT_TRUE(desktop.WaitUntilGone(QStringLiteral("Tavrin - Empleados"), 10'000));
    ASSERT_TRUE(QFile::exists(design));
    ASSERT_EQ(site.Database().Connection().Select(QStringLiteral("SELECT RMT_DREP FROM GN_DREPO")).RowCount(), 1)
        << "the report is not in the catalogue";

    // Every employee now, and the stored report opened from the tools menu to its preview.
    screen = desktop.WaitFor(QStringLiteral("Empleados"),
                             [](const Window &window) { return window.program == Program && window.role == u"frame"; });
    ASSERT_TRUE(screen);
    screen = Search(desktop, *screen, {});
    ASSERT_TRUE(screen) << "the search found no employees";
    OpenStoredReport(desktop, *screen);
    std::optional<Window> choice = ScreenWindow(desktop, QStringLiteral("Abrir Reportes Dinámicos"));
    ASSERT_TRUE(choice) << "the catalogue entry did not open the stored report; shown:\n" << Shown(desktop);
    desktop.Capture(*choice, QStringLiteral("reportes-abrir"));
    ASSERT_TRUE(ClickOn(desktop, *choice, QStringLiteral("push button"), QStringLiteral("Preview")));
    std::optional<Window> preview = ScreenWindow(desktop, QStringLiteral("Vista preliminar - ") + ReportName);
    ASSERT_TRUE(preview) << "no preview";
    desktop.Capture(*preview, QStringLiteral("reportes-vista"));
    ASSERT_TRUE(ClickOn(desktop, *preview, QStringLiteral("push button"), QStringLiteral("PDF")));
    ASSERT_TRUE(ChooseFile(desktop, QStringLiteral("Exportar a PDF"), pdf));
    preview = ScreenWindow(desktop, preview->title);
    ASSERT_TRUE(preview);
    ASSERT_TRUE(ClickOn(desktop, *preview, QStringLiteral("push button"), QStringLiteral("Guardar")));
    ASSERT_TRUE(ChooseFile(desktop, QStringLiteral("Guardar reporte preparado"), pages));
    preview = ScreenWindow(desktop, preview->title);
    ASSERT_TRUE(preview);
    desktop.Close(*preview);
    EXPECT_TRUE(desktop.WaitUntilGone(preview->title, 10'000));

    // The same report once more, to its designer: the label is where it was left.
    screen = desktop.WaitFor(QStringLiteral("Empleados"),
                             [](const Window &window) { return window.program == Program && window.role == u"frame"; });
    ASSERT_TRUE(screen);
    OpenStoredReport(desktop, *screen);
    choice = ScreenWindow(desktop, QStringLiteral("Abrir Reportes Dinámicos"));
    ASSERT_TRUE(choice);
    ASSERT_TRUE(ClickOn(desktop, *choice, QStringLiteral("push button"), QStringLiteral("Diseño")));
    designer = ScreenWindow(desktop, ReportName);
    ASSERT_TRUE(designer) << "the design button of the stored report did not show the designer";
    desktop.Capture(*designer, QStringLiteral("reportes-disenador-guardado"));
    desktop.Focus(*designer);
    desktop.Keys({QStringLiteral("alt+a"), QStringLiteral("s")});
    EXPECT_TRUE(desktop.WaitUntilGone(ReportName, 10'000)) << "an unchanged report closes without asking";

    // The prepared pages in the saved-report viewer.
    screen = desktop.WaitFor(QStringLiteral("Empleados"),
                             [](const Window &window) { return window.program == Program && window.role == u"frame"; });
    ASSERT_TRUE(screen);
    desktop.Focus(*screen);
    desktop.Keys({QStringLiteral("alt+a"), QStringLiteral("Up"), QStringLiteral("Return")});
    std::optional<Window> viewer = ScreenWindow(desktop, QStringLiteral("GESTION GENERAL - Reportes"));
    ASSERT_TRUE(viewer) << "\"Generar Reportes\" did not open the viewer";
    ASSERT_TRUE(ClickOn(desktop, *viewer, QStringLiteral("push button"), QStringLiteral("Cargar ")));
    ASSERT_TRUE(ChooseFile(desktop, QStringLiteral("Cargar Reporte"), pages));
    viewer = ScreenWindow(desktop, viewer->title, [&](const Window &window) { return window.Text().contains(pages); });
    ASSERT_TRUE(viewer) << "the viewer does not name the loaded file";
    desktop.Capture(*viewer, QStringLiteral("visor"));
    ASSERT_TRUE(ClickOn(desktop, *viewer, QStringLiteral("push button"), QStringLiteral("Reporte")));
    preview = ScreenWindow(desktop, QStringLiteral("Vista preliminar - ") + ReportName);
    ASSERT_TRUE(preview) << "the viewer did not show the pages";
    desktop.Capture(*preview, QStringLiteral("visor-vista"));
    desktop.Close(*preview);
    EXPECT_TRUE(desktop.WaitUntilGone(preview->title, 10'000));
    viewer = ScreenWindow(desktop, viewer->title);
    ASSERT_TRUE(viewer);
    desktop.Close(*viewer);
    EXPECT_TRUE(desktop.WaitUntilGone(viewer->title, 10'000));
    desktop.Close(*screen);

    // The catalogue and the PDF, looked at directly: every employee of the company once, with the headers, the
    // label of the designer and the page number on every page.
    TestDatabase &database = site.Database();
    const RowSet stored = database.Connection().Select(
        QStringLiteral("SELECT RMT_DREP, NOM_DREP, RUT_DREP, ACT_USUA FROM GN_DREPO WHERE FOR_DREP = 'KBiEmple'"));
    ASSERT_EQ(stored.RowCount(), 1);
    EXPECT_EQ(ToInteger(stored.Value(0, 0)), 1);
    EXPECT_EQ(ToText(stored.Value(0, 1)).trimmed(), ReportName);
    EXPECT_EQ(ToText(stored.Value(0, 2)).trimmed(), design);
    EXPECT_EQ(ToText(stored.Value(0, 3)).trimmed(), QStringLiteral("DIRECTOR"));
    const RowSet employees =
        database.Connection().Select(QStringLiteral("SELECT COD_EMPL FROM BI_EMPLE WHERE COD_EMPR = 1"));
    ASSERT_GT(employees.RowCount(), 20);
    const QStringList text = PdfPages(pdf);
    ASSERT_GE(text.size(), 2);
    QMap<QString, int> seen;
    for (int page = 0; page < text.size(); ++page) {
        const std::string shown = text[page].toStdString();
        for (const char *expected : {"Código", "Nombres", "Apellidos", "Listado para nómina", "DIRECTOR", "KBiEmple"})
            EXPECT_THAT(shown, HasSubstr(expected)) << "page " << page + 1;
        EXPECT_TRUE(QRegularExpression(QStringLiteral("Página:\\s+%1\\b").arg(page + 1)).match(text[page]).hasMatch())
            << shown;
        const QRegularExpression code(QStringLiteral("^\\s*(\\d{6,})\\s"), QRegularExpression::MultilineOption);
        for (auto match = code.globalMatch(text[page]); match.hasNext();)
            ++seen[match.next().captured(1)];
    }
    EXPECT_EQ(seen.size(), employees.RowCount());
    for (int row = 0; row < employees.RowCount(); ++row) {
        const QString wanted = QString::number(ToFloat(employees.Value(row, 0)), 'f', 0);
        EXPECT_EQ(seen.value(wanted), 1) << wanted.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportsWalk, BothEngines(), EngineName);

} // namespace
} // namespace tavrin
