/*
 * Runs the search button and its dialog as a user would, by keyboard and button presses, and
 * checks the statement that reaches the provider. Screen wires a form, a dataset over a provider
 * in memory and the button; a click opens the dialog, accepting it reopens the dataset with the
 * company condition and the criteria, and Sent returns the last statement. The helpers Dialog,
 * OpenEditor and Type handle window activation, cell editors and the search box. Tests near the
 * end skip the dialog and call Kquery, which sends a condition directly.
 */
#include "components/query/KDBQbe.h"
#include "components/query/KQbe.h"
#include "components/query/SavedQueries.h"

#include "framework/controls/SClientDataSet.h"
#include "platform/core/Errors.h"
#include "tests/components/query/TfrmEmpleados.h"
#include "tests/support/core/Sandbox.h"
#include "tests/support/data/MemoryProvider.h"
#include "tests/support/widgets/WindowTest.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gmock/gmock.h>

namespace tavrin {
namespace {

// The dialog offers COD_EMPL, NOM_EMPL, COD_CCOS and FEC_INGR from these columns, so row 1 of the
// criteria grid is the name and row 3 the date.
RowSet Employees()
{
    RowSet rows({{"COD_EMPR", FieldType::Integer},
                 {"COD_EMPL", FieldType::Integer},
                 {"NOM_EMPL", FieldType::String, 40},
                 {"COD_CCOS", FieldType::Integer},
                 {"FEC_INGR", FieldType::Date},
                 {"ACT_USUA", FieldType::String, 10}});
    rows.AppendRow({1, 10, "ANA", 5, {}, "U"});
    return rows;
}

// A screen of employees: its dataset over a provider in memory, and the search button beside it.
struct Screen {
    Screen() : provider(Employees(), "COD_EMPR;COD_EMPL")
    {
        data.SetProvider(&provider);
        data.SetProviderName("DtsPEmpleados");
        data.SetCommandText("SELECT * FROM BI_EMPLE");
        // The dataset declares no fields of its own, so it must be open before the labels can be
        // set. The labels come before Inicializar, and the search box is later used with them.
        data.Open();
        data.FieldByName("NOM_EMPL").SetDisplayLabel("Nombres");
        data.FieldByName("COD_CCOS").SetDisplayLabel("Centro de Costo");
        data.FieldByName("FEC_INGR").SetDisplayLabel("Fecha de Ingreso");
        button.SetDataset(&data);
        button.SetFormatoFecha("dd/mm/yyyy");
        button.Inicializar(false);
        button.FCodEmpr = "1";
    }

    // Trimmed because blanks may surround the statement; the tests compare the rest exactly.
    [[nodiscard]] QString Sent() const { return provider.Statements().back().trimmed(); }

    // Members are destroyed in reverse order, so the button and the dataset go before the provider
    // and the form they were given.
    TfrmEmpleados form;
    MemoryProvider provider;
    SClientDataSet data{&form};
    TKSDBQbe button{&form};
};

TKQBE &Dialog(QWidget &window)
{
    // Without an active window, focus does not settle on a widget and QApplication::focusWidget
    // finds nothing. The window must be a TKQBE, as the cast is dereferenced at once.
    QApplication::setActiveWindow(&window);
    return *qobject_cast<TKQBE *>(&window);
}

// The editor that F2 opened in the grid's current cell; the text that was there stays, the caret at its end.
QLineEdit *OpenEditor(QTableWidget &grid)
{
    // F2 goes to the current cell, so the caller must already have chosen it.
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_F2);
    // The editor normally takes the focus; if it did not, it is still a child of the viewport,
    // where item views place their editors.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!editor)
        editor = grid.viewport()->findChild<QLineEdit *>();

    // Opening an editor usually selects its text, and typing would then replace it. End drops the
    // selection, so the keys are appended. When no editor opened, null is returned and the callers
    // assert on it.
    if (editor)
        QTest::keyClick(editor, Qt::Key_End);
    return editor;
}

// Types into the cell that the search box chose, as a person does: F2 opens its editor, End keeps what is there.
void Type(TKQBE &dialog, const QString &field, const QString &text)
{
    // Typing part of a label moves the grid to that row: "nom" finds Nombres and "centro" finds
    // Centro de Costo. The box is cleared first so that an earlier search does not run into this
    // one.
    dialog.SearchBox().setFocus();
    dialog.SearchBox().clear();
    QTest::keyClicks(&dialog.SearchBox(), field);
    QLineEdit *editor = OpenEditor(dialog.Criteria());
    // An assertion in a helper returns from the helper only, so the test goes on after a failure
    // here.
    ASSERT_TRUE(editor) << "no editor for " << field.toStdString();
    QTest::keyClicks(editor, text);
}

TEST(QbeDialog, ASearchTypedAndSortedReopensTheDatasetWithTheCompany)
{
    Screen screen;
    ExpectDialog search([](QWidget &window) {
        TKQBE &dialog = Dialog(window);
        EXPECT_EQ(dialog.Criteria().rowCount(), 4); // COD_EMPR and the audit column are not offered
        Type(dialog, "nom", "ANA%");
        // The operator list replaces the expression of the chosen row; typing completes it.
        dialog.SearchBox().clear();
        // Choosing the row comes before the operator list, which acts on the current row.
        QTest::keyClicks(&dialog.SearchBox(), "centro");
        dialog.Operators().setFocus();
        // Three steps down reach ">", and the " 5" typed next completes it to "> 5".
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(&dialog.Operators(), Qt::Key_Down);
        Type(dialog, "centro", " 5");
        // Typing nothing only moves back to the name row, which also ends the edit in the cost
        // centre. Ordenar then adds the current row, hence the order by NOM_EMPL in the statement.
        Type(dialog, "nom", "");
        Press(dialog, "Ordenar");
        EXPECT_EQ(dialog.SortList().count(), 1);
        Screenshot(dialog, "qbe-general");
        Press(dialog, "Aceptar");
    });
    screen.button.click();
    // If no dialog came up, the last statement would be an older one, so the test stops here.
    ASSERT_TRUE(search.Seen());
    EXPECT_EQ(screen.Sent(), "SELECT * FROM BI_EMPLE WHERE COD_EMPR = 1 and (BI_EMPLE.NOM_EMPL like 'ANA%') and "
                             "(BI_EMPLE.COD_CCOS > 5) order by BI_EMPLE.NOM_EMPL ASC");
    EXPECT_TRUE(screen.data.Active());
    // The typed text stays with the field in the button after the dialog has closed.
    EXPECT_EQ(screen.button.Campos()[1].lStValoCampo.Text(), "ANA%");
}

TEST(QbeDialog, EveryColumnOfTheCriteriaGridIsSeenWhole)
{
    Screen screen;
    ExpectDialog search([](QWidget &window) {
        TKQBE &dialog = Dialog(window);
        QTableWidget &grid = dialog.Criteria();
        const int seen = grid.viewport()->width();
        for (int column = 0; column < grid.columnCount(); ++column) {
            const QString title = grid.horizontalHeaderItem(column)->text();
            // The right edge of a column within the viewport is its position plus its width. It
            // must not pass the visible width, and the column must also be at least as wide as its
            // title.
            const int right =
                grid.horizontalHeader()->sectionViewportPosition(column) + grid.horizontalHeader()->sectionSize(column);
            EXPECT_LE(right, seen) << title.toStdString();
            EXPECT_GE(grid.horizontalHeader()->sectionSize(column),
                      grid.horizontalHeader()->fontMetrics().horizontalAdvance(title))
                << title.toStdString();
        }
        EXPECT_FALSE(grid.horizontalScrollBar()->isVisible());
        // The numbers at the left of the rows need room for three digits.
        EXPECT_GE(grid.verticalHeader()->width(), grid.fontMetrics().horizontalAdvance(QStringLiteral("254")));
        Press(dialog, "Cancelar");
    });
    screen.button.click();
    EXPECT_TRUE(search.Seen());
}

TEST(QbeDialog, ARefusedCriterionIsNamedTheDialogStaysOpenAndNothingIsSearched)
{
    // The first criterion would close its parenthesis early and the second names a day that does
    // not exist. For the date, the message must quote the text as well as name the field.
    const struct {
        const char *field, *criterion;
        std::vector<const char *> told;
        const char *picture;
    } cases[] = {
        {"centro", "= 1) OR (1=1", {"Centro de Costo"}, "qbe-refused"},
        {"ingreso", ">= 31/02/2025", {"\"31/02/2025\" no es una fecha", "Fecha de Ingreso"}, "qbe-invalid-date"},
    };
    for (const auto &entry : cases) {
        // Named copies, as a lambda cannot capture the names of a structured binding.
        const char *const field = entry.field;
        const char *const criterion = entry.criterion;
        const std::vector<const char *> &told = entry.told;
        const char *const picture = entry.picture;
        // A new screen for each case, so that a criterion left over from one cannot affect the
        // next.
        Screen screen;
        ExpectDialog search([&](QWidget &window) {
            TKQBE &dialog = Dialog(window);
            Type(dialog, field, criterion);
            // The message box opens while the Return key is being handled, so its handler has to
            // be in place before the key is sent.
            ExpectDialog refusal([&](QWidget &box) {
                for (const char *text : told)
                    EXPECT_THAT(WindowText(box).toStdString(), testing::HasSubstr(text));
                Screenshot(box, picture);
                Press(box, "Aceptar");
            });
            // The focus is still in the cell editor, so Return must both end the edit and start
            // the search.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_TRUE(refusal.Seen()) << criterion;
            EXPECT_TRUE(dialog.isVisible()) << criterion;
            Press(dialog, "Cancelar");
        });
        // Taken after the screen has opened its dataset, so an equal count afterwards means that
        // the refused search sent nothing.
        const std::size_t before = screen.provider.Statements().size();
        screen.button.click();
        EXPECT_TRUE(search.Seen()) << criterion;
        EXPECT_EQ(screen.provider.Statements().size(), before) << criterion;
    }
}

TEST(QbeDialog, EnterWithoutCriteriaAsksBeforeSearchingEverything)
{
    Screen screen;
    // Company "0" drops the company condition; with no criteria either, the whole table would be
    // read, and that is what the question warns about.
    screen.button.FCodEmpr = "0";
    ExpectDialog search([](QWidget &window) {
        // Answers the question by pressing Sí, after which the base statement goes out unchanged.
        ExpectDialog question("Sí");
        QTest::keyClick(&Dialog(window).SearchBox(), Qt::Key_Return);
        EXPECT_THAT(question.Text().toStdString(), testing::HasSubstr("Consulta Todos los Registros ?"));
    });
    screen.button.click();
    EXPECT_EQ(screen.Sent(), "SELECT * FROM BI_EMPLE");
}

TEST(QbeDialog, ContractFiltersJoinTheContracts)
{
    Screen screen;
    // Must be set before the click, as the dialog is opened by it and its second page is used
    // here.
    screen.button.SetPermiteFiltro(true);
    ExpectDialog search([](QWidget &window) {
        TKQBE &dialog = Dialog(window);
        dialog.Pages().setCurrentIndex(1);
        Screenshot(dialog, "qbe-filtros");
        // Activos becomes the list ('A') on IND_ACTI, and Realizar Filtros is what makes the
        // contracts join the statement.
        Press(dialog, "Activos");
        Press(dialog, "Realizar Filtros");
        QTableWidget &grid = dialog.ContractGrid();
        // Row 1 is the cost centre, the same position as in the filters' contrato, and column 1
        // takes the expression.
        grid.setCurrentCell(1, 1);
        QLineEdit *editor = OpenEditor(grid);
        ASSERT_TRUE(editor);
        QTest::keyClicks(editor, "5");
        Press(dialog, "Aceptar");
    });
    screen.button.click();
    EXPECT_EQ(
        screen.Sent(),
        "SELECT BI_EMPLE.*  FROM BI_EMPLE BI_EMPLE  WHERE BI_EMPLE.COD_EMPR =1 AND BI_EMPLE.COD_EMPL IN ( SELECT "
        "DISTINCT BI_EMPLE.COD_EMPL FROM BI_EMPLE, NM_CONTR  WHERE BI_EMPLE.COD_EMPR =1  AND  BI_EMPLE.COD_EMPR = "
        "NM_CONTR.COD_EMPR AND BI_EMPLE.COD_EMPL = NM_CONTR.COD_EMPL AND (NM_CONTR.COD_CCOS=5) AND "
        "NM_CONTR.IND_ACTI in ('A'))");
    // The filters stay in the button once the dialog is gone.
    EXPECT_TRUE(screen.button.Filters().contratos);
}

TEST(QbeDialog, SavedQueriesAreListedLoadedAndNamedAfterTheFirstFreeOne)
{
    Screen screen;
    // Queries are kept under the class name of the form, so this store and the dialog opened from
    // TfrmEmpleados share them.
    SavedQueries saved("TfrmEmpleados");
    saved.Save("SQL002", {{"NOM_EMPL", "PEDRO%"}}, {"COD_CCOS - DESC"});
    saved.Save("SQL001", {{"NOM_EMPL", "ANA%"}}, {});
    // Leaves SQL002 as the only query, with a gap before it.
    ASSERT_TRUE(saved.Remove("SQL001"));
    ExpectDialog search([](QWidget &window) {
        TKQBE &dialog = Dialog(window);
        ASSERT_EQ(dialog.History().count(), 1);
        // From no selection, the next query is the first in the list, SQL002. Loading it fills the
        // criteria by column name and restores the sort entries.
        Press(dialog, "Siguiente Consulta");
        EXPECT_EQ(dialog.Criteria().item(1, 1)->text(), "PEDRO%");
        EXPECT_EQ(dialog.SortList().item(0)->text(), "COD_CCOS - DESC");
        Press(dialog, "Nueva Consulta");
        ASSERT_EQ(dialog.History().count(), 2);
        // The new name comes after SQL002; the name freed by removing SQL001 is not taken again.
        EXPECT_EQ(dialog.History().item(1)->text(), "SQL003");
        Press(dialog, "Cancelar");
    });
    screen.button.click();
    // The new query was stored when it was created, so cancelling the dialog does not remove it.
    EXPECT_THAT(saved.List(), testing::ElementsAre("SQL002", "SQL003"));
}

TEST(QbeDialog, TabGoesThroughTheDialogInReadingOrderAndLeavesTheGrid)
{
    Screen screen;
    ExpectDialog search([](QWidget &window) {
        TKQBE &dialog = Dialog(window);
        // Nineteen steps from the search box come back to it, so the list begins and ends with
        // Edit1. The criteria grid counts as a single stop: Tab does not walk through its cells.
        EXPECT_EQ(TabStops(dialog.SearchBox(), 19), QStringList({"Edit1",
                                                                 "KsCmbCodigo1",
                                                                 "StringGrid1",
                                                                 "Aceptar",
                                                                 "Cancelar",
                                                                 "Ordenar",
                                                                 "Limpiar",
                                                                 "Ayuda",
                                                                 "ListBoxO",
                                                                 "Asc",
                                                                 "Aumentar Prioridad",
                                                                 "Eliminar Elemento",
                                                                 "Disminuir Prioridad",
                                                                 "LstVwConsulta",
                                                                 "Anterior Consulta",
                                                                 "Siguiente Consulta",
                                                                 "Borrar Consulta",
                                                                 "Nueva Consulta",
                                                                 "qt_tabwidget_tabbar",
                                                                 "Edit1"}));
        // Tab from an expression being typed keeps it and goes on to the buttons.
        Type(dialog, "nom", "ANA%");
        // Sent to the cell editor. The focus must go to Aceptar, not to the next cell, and the
        // text must be saved in the grid on the way.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), FindButton(dialog, "Aceptar"));
        EXPECT_EQ(dialog.Criteria().item(1, 1)->text(), "ANA%");
        Press(dialog, "Cancelar");
    });
    screen.button.click();
    EXPECT_TRUE(search.Seen());
}

TEST(QbeButton, FieldsDeclaredWithoutTypesAreSearchedByTheTypesTheOpenBrings)
{
    // A screen that names its fields but not their types, and one that declares none, both set up before any open.
    for (const bool declared : {true, false}) {
        TfrmEmpleados form;
        MemoryProvider provider(Employees(), "COD_EMPR;COD_EMPL");
        SClientDataSet data(&form);
        data.SetProvider(&provider);
        data.SetProviderName("DtsPEmpleados");
        data.SetCommandText("SELECT * FROM BI_EMPLE");
        // Either way the button is set up on a closed dataset: with names but no types, or with no
        // fields at all.
        if (declared) {
            for (const char *name : {"COD_EMPR", "COD_EMPL", "NOM_EMPL", "COD_CCOS", "FEC_INGR", "ACT_USUA"})
                data.AddField(QString::fromLatin1(name));
        }
        TKSDBQbe button(&form);
        button.SetDataset(&data);
        button.SetFormatoFecha("dd/mm/yyyy");
        button.Inicializar(false);
        button.FCodEmpr = "1";
        // A condition that is false for all rows still opens the dataset, and the open brings the
        // column types. The button has to take them from there, as Inicializar ran before they
        // were known.
        button.Kquery(" AND 1=0");

        ExpectDialog search([](QWidget &window) {
            TKQBE &dialog = Dialog(window);
            // The four offered rows are the same for both set-ups, so the declared names make no
            // difference once the dataset is open.
            ASSERT_EQ(dialog.Criteria().rowCount(), 4);
            // A date starts from the date format; a name takes a word, which a number would refuse.
            EXPECT_EQ(dialog.Criteria().item(3, 1)->text(), "dd/mm/yyyy");
            Type(dialog, "nom", "ANA");
            Press(dialog, "Aceptar");
        });
        // The LIKE in the statement checked below proves that NOM_EMPL is now searched as text.
        button.click();
        ASSERT_TRUE(search.Seen()) << "declared " << declared;
        EXPECT_EQ(provider.Statements().back().trimmed(),
                  "SELECT * FROM BI_EMPLE WHERE COD_EMPR = 1 and (BI_EMPLE.NOM_EMPL like 'ANA')")
            << "declared " << declared;
    }
}

TEST(QbeButton, ADatabaseErrorNamesTheStatement)
{
    Screen screen;
    // Makes the next read fail with this text. The screen itself has already opened normally.
    screen.provider.readFailure = "tabla inexistente";
    try {
        screen.button.Kquery(" and (COD_CCOS = 1)");
        ADD_FAILURE() << "opened";
    } catch (const Error &error) {
        // The message keeps the database's own text first and then adds the complete statement,
        // company condition included, separated by carriage returns.
        EXPECT_THAT(
            error.Message().toStdString(),
            testing::StartsWith("tabla inexistente\rCriterio de Busqueda :\rSELECT * FROM BI_EMPLE WHERE COD_EMPR = 1 "
                                "and (COD_CCOS = 1)"));
    }
    // The dataset was open before the failed search and is left closed by it.
    EXPECT_FALSE(screen.data.Active());
}

// Which fields a screen offers, under which names and types, follows its base statement and the button's settings.
TEST(QbeButton, OffersTheFieldsThatTheStatementAndTheSettingsAllow)
{
    const struct {
        const char *statement;
        bool auditor;
        bool refrescar;
        bool caseVisible;
        QStringList excluded;
        const char *tabEmpr;
        QStringList offered;
    } cases[] = {
        {"SELECT * FROM BI_EMPLE",
         false,
         false,
         true,
         {"CAS_CONT", "x"},
         "BI_EMPLE",
         {"COD_EMPL I", "NOM_EMPL S", "FEC_INGR D", "SAL_BASI I", "CAS_CONT I"}},
        {"SELECT A.* FROM BI_EMPLE A WHERE A.COD_EMPL > 0",
         true,
         false,
         false,
         {" sal_basi "},
         "A",
         {"A.COD_EMPL I", "A.NOM_EMPL S", "A.FEC_INGR D", "A.ACT_USUA S"}},
        {"SELECT A.COD_EMPR, A.COD_EMPL, DISTINCT B.NOM_EMPL, A.FEC_INGR, A.SAL_BASI, A.CAS_CONT, A.ACT_USUA FROM "
         "NM_CONTR A, BI_EMPLE B WHERE A.COD_EMPL = B.COD_EMPL",
         false,
         false,
         true,
         {},
         "A",
         {"A.COD_EMPL I", "B.NOM_EMPL S", "A.FEC_INGR D", "A.SAL_BASI I", "A.CAS_CONT I"}},
        {"SELECT * FROM BI_EMPLE",
         false,
         true,
         false,
         {},
         "",
         {"COD_EMPR I", "COD_EMPL I", "NOM_EMPL S", "FEC_INGR D", "SAL_BASI I"}},
    };
    for (const auto &[statement, auditor, refrescar, caseVisible, excluded, tabEmpr, offered] : cases) {
        SCOPED_TRACE(statement);
        // Built anew for each case because the provider takes it over by move.
        RowSet rows({{"COD_EMPR", FieldType::Integer},
                     {"COD_EMPL", FieldType::Integer},
                     {"NOM_EMPL", FieldType::String, 40},
                     {"FEC_INGR", FieldType::Date},
                     {"SAL_BASI", FieldType::Float},
                     {"CAS_CONT", FieldType::Integer},
                     {"ACT_USUA", FieldType::String, 10}});
        TfrmEmpleados form;
        MemoryProvider provider(std::move(rows), "COD_EMPR;COD_EMPL");
        SClientDataSet data(&form);
        data.SetProvider(&provider);
        data.SetProviderName("DtsPEmpleados");
        data.SetCommandText(QString::fromLatin1(statement));
        data.Open();
        // Visibility belongs to the field, which exists only once the dataset is open, and it is
        // set before Inicializar gathers the fields.
        data.FieldByName("CAS_CONT").SetVisible(caseVisible);
        TKSDBQbe button(&form);
        button.SetDataset(&data);
        // The settings go in before Inicializar, which builds the list of offered fields from
        // them.
        button.SetRefrescar(refrescar);
        button.SetExcluirCampos(excluded);
        button.Inicializar(auditor);
        QStringList names;
        for (const TArCampos &field : button.Campos())
            names << field.lStNombCampo.Text() + u' ' + field.lStTipoCampo.Text();
        EXPECT_EQ(names, offered);
        EXPECT_EQ(button.TablaEmpresa(), QString::fromLatin1(tabEmpr));
    }
}

// The company condition takes the qualifier of the first table when the statement aliases or joins it.
TEST(QbeButton, TheCompanyConditionFollowsTheBaseStatement)
{
    // The tag tells whether the base statement already has a WHERE: 0 starts one and 1 continues
    // it with AND. The second base has an alias, so its condition reads A.COD_EMPR. Blanks around
    // the base statement are removed before anything is added.
    const struct {
        const char *statement;
        int tag;
        const char *company;
        const char *sent;
    } cases[] = {
        {"SELECT * FROM NM_CONTR", 0, "12", "SELECT * FROM NM_CONTR WHERE COD_EMPR = 12 and (X)"},
        {"SELECT A.* FROM BI_EMPLE A WHERE A.COD_EMPL > 0", 1, "3",
         "SELECT A.* FROM BI_EMPLE A WHERE A.COD_EMPL > 0 AND A.COD_EMPR = 3 and (X)"},
        {"  SELECT * FROM NM_CONTR  ", 0, "0", "SELECT * FROM NM_CONTR and (X)"},
    };
    for (const auto &[statement, tag, company, sent] : cases) {
        TfrmEmpleados form;
        MemoryProvider provider(Employees(), "COD_EMPR;COD_EMPL");
        SClientDataSet data(&form);
        data.SetProvider(&provider);
        data.SetProviderName("DtsPEmpleados");
        data.SetCommandText(QString::fromLatin1(statement));
        TKSDBQbe button(&form);
        button.SetDataset(&data);
        button.SetTag(tag);
        button.Inicializar(false);
        button.FCodEmpr = QString::fromLatin1(company);
        // The text (X) is only a marker that shows where the criterion lands; the provider in
        // memory records the statement.
        button.Kquery(" and (X)");
        EXPECT_EQ(provider.Statements().back().trimmed(), QString::fromLatin1(sent));
    }
}

TEST(QbeButton, ReopensEmptyAndStartsAlwaysFromTheBaseStatement)
{
    Screen screen;
    // Opens the dataset with no rows, as a screen does before the first search.
    screen.button.Kquery(" AND 1=0");
    EXPECT_EQ(screen.Sent(), "SELECT * FROM BI_EMPLE WHERE COD_EMPR = 1 AND 1=0");
    screen.button.FCodEmpr = "0";
    // The condition of the previous call is gone: each statement is built from the base text and
    // not from the last one sent.
    screen.button.Kquery("");
    EXPECT_EQ(screen.Sent(), "SELECT * FROM BI_EMPLE");
    // The company goes into the statement as text, so anything other than a number is refused
    // before it is sent.
    screen.button.FCodEmpr = "1 OR 1=1";
    EXPECT_THROW(screen.button.Kquery(""), ConversionError);
}

} // namespace
} // namespace tavrin
