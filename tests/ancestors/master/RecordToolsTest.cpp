// The master form's filters and group tools on both databases, through the server program: whatever way the
// selection was made, nothing outside it is counted, changed or deleted.

#include "ancestors/master/MasterStatements.h"
#include "ancestors/master/UGnExcex.h"
#include "ancestors/session/MenuHandOver.h"
#include "components/lists/KsCodigos.h"
#include "components/query/SavedQueries.h"
#include "documents/office/UGnEspera.h"
#include "hosts/screens/Empleados.h"
#include "hosts/screens/Empresas.h"
#include "hosts/server/module/DemoData.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/data/Field.h"
#include "platform/remoting/ServerConnection.h"

#include "tests/platform/desktop/WorkbookReader.h"
#include "tests/support/core/Sandbox.h"
#include "tests/support/recorder/ProgramRecorder.h"
#include "tests/support/server/DemoServer.h"
#include "tests/support/server/MenuLaunch.h"
#include "tests/support/server/TestServer.h"
#include "tests/support/widgets/WindowTest.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>

#include <set>

namespace tavrin {
namespace {

using Key = std::pair<int, int>;

/// The code of the demonstration's employee i.
int Code(int i)
{
    // Codes rise with i and stay within an int: Code(3) is 10023757, Code(5) is 10039595. A
    // condition such as COD_EMPL <= Code(3) therefore takes the employees numbered up to 3.
    return 10'000'000 + 7919 * i;
}

// Each test gets its own database with the demonstration data and its own server process on it.
// The screen runs in this process and works through that server, while Rows() asks the database
// directly, so what the screen did is judged by a second route.
class MasterTools : public testing::TestWithParam<Engine> {
protected:
    // The order matters: the data is in place before the server starts, and the settings come last
    // because they carry the port and the certificate taken from the server after Start().
    void SetUp() override
    {
        database_ = std::make_unique<ServerTestDatabase>(GetParam());
        GenerateDemoData(database_->Sql(), {DemoPassword, 16});
        server_ = std::make_unique<ServerProcess>(database_->Target());
        server_->Start();
        ServerSettings settings;
        settings.port = server_->Port();
        settings.certificate = server_->Certificate();
        settings.className = QStringLiteral("TavrinServidor.Maestro");
        settings.timeout = 20'000;
        WriteServerSettings(QStringLiteral("127.0.0.1"), settings);
    }

    // The server goes first, since it works on the database that is dropped next.
    void TearDown() override
    {
        server_.reset();
        database_.reset();
    }

    /// The employee screen of the director on company 2, as the menu starts it.
    std::unique_ptr<TFrmEmpleados> Start(const QString &link = {})
    {
        // A reference to the global session, which is replaced whole, so nothing of an earlier
        // launch remains. The link and the launcher come after that: Prepare() takes the program's
        // name from the new session, and the form is built once both are ready. A failed
        // FormCreate() is only recorded here, because the function must return a screen; the tests
        // therefore assert Started() themselves.
        SessionVariables &session = Ugnnorma::Session;
        session =
            MenuLaunch(QStringLiteral("KBiEmple"), QStringLiteral("DIRECTOR"), QStringLiteral("2DNNNNNNNNN48213"));
        session.gStParHpv = link;
        launcher_.Prepare(session.gStNombProg, 48213, 0, DemoPassword);
        auto screen = std::make_unique<TFrmEmpleados>();
        screen->show();
        EXPECT_TRUE(screen->FormCreate());
        return screen;
    }

    /// The launch of the companies screen, which has no company selector and works in the host's company 2.
    void PrepareWithoutCompany(const QString &link = {})
    {
        // This form reads UGNNRMSE's session, not Ugnnorma's. The tag and the link are set after
        // the assignment, which would wipe them. Unlike Start(), this builds no form: the test
        // makes it afterwards.
        SessionVariables &session = UGNNRMSE::Session;
        session =
            MenuLaunch(QStringLiteral("KGnEmpre"), QStringLiteral("DIRECTOR"), QStringLiteral("2DNNNNNNNNN48213"));
        session.gStParHpv = link;
        session.applicationTag = 2;
        launcher_.Prepare(session.gStNombProg, 48213, 0, DemoPassword);
    }

    /// The employees that the screen shows now.
    static std::set<Key> Selection(TFrmEmpleados &screen)
    {
        // Walks the screen's own dataset and leaves its cursor at the end, so a caller that needs
        // a certain record must move there again. The code is read as a float and cut to an int,
        // which is exact for these eight-digit values. Being a set, the result ignores order and
        // folds repeated rows.
        std::set<Key> keys;
        TDataSet &data = *screen.CdsEmpleados;
        for (data.First(); !data.Eof(); data.Next())
            keys.insert({data.FieldByName(QStringLiteral("COD_EMPR")).AsInteger(),
                         int(data.FieldByName(QStringLiteral("COD_EMPL")).AsFloat())});
        return keys;
    }

    // Takes the rows of both companies unless the condition says otherwise, so a change that
    // strayed into company 1 shows up too. The condition goes into the statement as text: the
    // caller doubles the quotes inside its literals.
    std::set<Key> Rows(const QString &condition = QStringLiteral("1 = 1"))
    {
        std::set<Key> keys;
        for (const auto &row :
             database_->Sql().Select(QStringLiteral("SELECT COD_EMPR, COD_EMPL FROM BI_EMPLE WHERE ") + condition))
            keys.insert({ToInteger(row.at(0)), int(ToFloat(row.at(1)))});
        return keys;
    }

    /// Sums, updates and deletes the screen's selection with one statement each, and finds that exactly its rows
    /// were reached.
    void ActOnSelection(TFrmEmpleados &screen, const std::string &way)
    {
        // The keys are copied now, because the steps below change and then delete these very rows.
        const std::set<Key> chosen = Selection(screen);
        // An empty selection, or one that holds the whole table, would let the comparisons below
        // pass without proving anything. A failed ASSERT leaves this function but not the test
        // that called it.
        ASSERT_FALSE(chosen.empty()) << way;
        ASSERT_LT(chosen.size(), Rows().size()) << way;
        for (const Key &key : chosen)
            ASSERT_EQ(key.first, 2) << way << ": the screen is on company 2";

        // The sum is made here from the keys, apart from the database. For employees 1 and 3 it is
        // 10007919 + 10023757 = 20031676, well within what a double holds exactly.
        double expected = 0;
        for (const Key &key : chosen)
            expected += key.second;
        {
            // The expectation is set up before the call that raises the dialog, and the block ends
            // it before the next step sets up its own.
            ExpectDialog shown("Aceptar");
            const QString message = screen.SumarCampo(screen.CdsEmpleados->FieldByName(QStringLiteral("COD_EMPL")));
            EXPECT_EQ(message, QStringLiteral("Código : ") + FormatFloat(u"#,###.##", expected)) << way;
        }

        // The first eight letters of the way give each run a marker of its own, such as "Ana,
        // María=query by" and "Ana, María=saved qu", so rows marked in one run cannot be taken for
        // those of another.
        const QString marker = QStringLiteral("Ana, María=%1").arg(QString::fromStdString(way).left(8));
        {
            // Two dialogs follow each other from one click: the grid where the new values are
            // typed, then the confirmation.
            ExpectDialog fields([&](QWidget &dialog) {
                auto *grid = dialog.findChild<QTableWidget *>(QStringLiteral("GrdCambios"));
                ASSERT_NE(grid, nullptr);
                // Column 0 holds the caption of the field and column 1 its new value, so the row
                // is found by caption and not by position. Should no caption match, nothing is
                // typed and the comparison of the marked rows below fails.
                for (int row = 0; row < grid->rowCount(); ++row) {
                    if (grid->item(row, 0)->text() == u"Nombres")
                        grid->item(row, 1)->setText(marker);
                }
                Press(dialog, "Aceptar");
            });
            ExpectDialog confirm("Aceptar");
            screen.LogGeneral2Click();
        }
        // The marker becomes an SQL literal, hence the doubled quotes. The search covers both
        // companies, so equality fails for a row too many as well as for one left out.
        const std::set<Key> marked =
            Rows(QStringLiteral("NOM_EMPL = '%1'").arg(QString(marker).replace(u'\'', QStringLiteral("''"))));
        EXPECT_EQ(marked, chosen) << way << ": a value with a comma and \"=\" arrives whole, and only there";

        // An unconditional search takes the place of the selection, so the delete depends on what
        // RepeatSelection() makes and not on what was left from the update.
        screen.DBQbe1->Kquery(QString());
        const std::set<Key> before = Rows();
        // The delete runs on the selection as it was made, so it is made again.
        RepeatSelection();
        {
            ExpectDialog confirm("Aceptar");
            screen.LogGeneral1Click();
        }
        // What must remain is worked out from the keys: all rows before the delete less the chosen
        // ones. A row spared and a row wrongly deleted both break the equality.
        std::set<Key> left = before;
        for (const Key &key : chosen)
            left.erase(key);
        EXPECT_EQ(Rows(), left) << way;
        // The whole group leaves a single 'D' entry in the log, however many rows went. The
        // counter grows before it is compared, so the five calls of the first test expect 1, 2, 3,
        // 4 and 5.
        EXPECT_EQ(database_->Count(QStringLiteral("SELECT COUNT(*) FROM GN_LOGBO WHERE LOG_TIPO = 'D' AND LOG_TABL = "
                                                  "'BI_EMPLE'")),
                  ++deletes_)
            << way;
    }

    // Makes the current selection again. The test must set it before ActOnSelection(), since
    // calling an empty std::function throws, and what its lambdas capture by reference must still
    // be alive then.
    std::function<void()> RepeatSelection;
    // Group deletes done so far in this test; it starts from zero together with the fresh database
    // and its log.
    int deletes_ = 0;
    // Declared before server_, so that in the reverse order of destruction the server would also
    // go first.
    std::unique_ptr<ServerTestDatabase> database_;
    std::unique_ptr<ServerProcess> server_;
    MenuHandOver::Launcher launcher_;
};

TEST_P(MasterTools, GroupToolsReachOnlyTheSelectionHoweverItWasMade)
{
    // First every row is set to 43617.25, which is six in the morning of 01/06/2019. The four rows
    // moved afterwards to 43845.5, noon of 15/01/2020, are then the only ones of that day.
    database_->Sql().Execute(QStringLiteral("UPDATE BI_EMPLE SET ACT_HORA = :H"),
                             {{QStringLiteral("H"), ToValue(DateTime::FromSerial(43617.25))}});
    // The demonstration numbers employee i 10000000 + 7919 i, in company 1 for even i and 2 for odd i.
    database_->Sql().Execute(QStringLiteral("UPDATE BI_EMPLE SET ACT_HORA = :H WHERE COD_EMPL IN (%1, %2, %3, %4)")
                                 .arg(Code(4))
                                 .arg(Code(5))
                                 .arg(Code(6))
                                 .arg(Code(7)),
                             {{QStringLiteral("H"), ToValue(DateTime::FromSerial(43845.5))}});
    const auto screen = Start();
    ASSERT_TRUE(screen->Started());

    // A search by example.
    RepeatSelection = [&] { screen->DBQbe1->Kquery(QStringLiteral(" AND (COD_EMPL <= %1)").arg(Code(3))); };
    // The first call makes the selection that is summed and updated; ActOnSelection() calls the
    // same lambda again before it deletes. Here that is employees 1 and 3, the odd ones up to 3.
    RepeatSelection();
    ActOnSelection(*screen, "query by example");

    // A saved query, with a sort that the aggregate and the delete leave out.
    SavedQueries(QStringLiteral("TFrmEmpleados"))
        .Save(QStringLiteral("Altos"), {{QStringLiteral("COD_EMPL"), QStringLiteral(">= %1").arg(Code(12))}},
              {QStringLiteral("NOM_EMPL - DESC")});
    // Employee 12 is of company 1, so on this screen the selection begins at 13. Employees 5, 7
    // and 11 are left for the steps that follow.
    RepeatSelection = [&] { screen->AplicarFiltro(QStringLiteral("Altos")); };
    RepeatSelection();
    // The saved entry "NOM_EMPL - DESC" must have become a real sort on the table's column, or the
    // next step would not show that the sum and the delete cope with one.
    EXPECT_THAT(screen->CdsEmpleados->CommandText().toStdString(),
                testing::HasSubstr("order by BI_EMPLE.NOM_EMPL DESC"));
    ActOnSelection(*screen, "saved query");

    // The audit dates: 15/01/2020 is 43845. The update stamps the server's time, so the delete finds its rows today.
    QString day = QStringLiteral("15/01/2020");
    // The lambda reads day by reference, so changing the variable later changes the day that the
    // repeated filter asks for.
    RepeatSelection = [&] {
        screen->SpFiltroFechaClick();
        screen->EdtFecIfil->setText(day);
        screen->EdtFecFfil->setText(day);
        screen->SpFecFiltrClick();
    };
    RepeatSelection();
    // Employees 4 and 6 carry the same time but belong to company 1. The rows stand at noon, so an
    // upper limit at midnight of the same day would lose them.
    EXPECT_EQ(Selection(*screen), (std::set<Key>{{2, Code(5)}, {2, Code(7)}})) << "the whole day, of this company only";
    // The selection of 15/01/2020 is still on the screen and is the one summed and updated. Only
    // the repetition before the delete looks for today.
    day = DateToText(DateTime::Today());
    ActOnSelection(*screen, "audit dates");

    // A query joined with the contracts: the employees with an active one.
    RepeatSelection = [&] {
        // The criteria are emptied first, so that the indicator is the only one in force.
        screen->DBQbe1->Filters() = {};
        screen->DBQbe1->Filters().indicador = QStringLiteral("A");
        screen->DBQbe1->KqueryJoin(QString());
    };
    RepeatSelection();
    ActOnSelection(*screen, "joined query");
    // The first screen closes before the next launch, which replaces the global session that both
    // use.
    screen->close();

    // A link from another screen, to an employee whose contract is suspended.
    const auto linked = Start(QStringLiteral(" AND COD_EMPL = %1").arg(Code(11)));
    ASSERT_TRUE(linked->Started());
    // Employee 11 has outlived the earlier deletes: the saved query began above it, and the joined
    // one took active contracts.
    EXPECT_EQ(Selection(*linked), (std::set<Key>{{2, Code(11)}}));
    RepeatSelection = [&] { linked->CdsEmpleados->Open(); };
    ActOnSelection(*linked, "link");
}

TEST_P(MasterTools, ExportaExcelWritesTheChosenFieldsInTheirOrderUnderTheFormsTitleRow)
{
    // Only the recorder stands for a spreadsheet program.
    const QByteArray path = qgetenv("PATH");
    // PATH belongs to the whole process, so the guard below puts it back even when an ASSERT
    // leaves early. The recorder is created after the change and, as locals end in reverse order,
    // is gone before the guard runs.
    qputenv("PATH", QFile::encodeName(ScratchPath(QStringLiteral("sin-programas"))));
    const auto restore = qScopeGuard([&path] { qputenv("PATH", path); });
    const ProgramRecorder calc(QStringLiteral("localc"));
    const auto screen = Start();
    ASSERT_TRUE(screen->Started());
    screen->DBQbe1->Kquery(QString());
    TDataSet &data = *screen->CdsEmpleados;
    // Taken before the export, to be compared with the rows of the sheet. At least one record is
    // needed, because the first data row is examined below.
    const int count = data.RecordCount();
    ASSERT_GT(count, 0);

    // This is prepared now but runs during the click on SpExportaExcel, while the chooser is open.
    ExpectDialog choose([](QWidget &window) {
        auto *dialog = qobject_cast<TFrmExcelex *>(&window);
        ASSERT_NE(dialog, nullptr) << "the master form uses its own chooser";
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Tavrin - Exportar Excel"));
        Screenshot(*dialog, QStringLiteral("maestro-exportar-excel"));
        const QStringList offered = dialog->LstCdgDatos->Codigos();
        // The comparison ignores case, so a field offered under another spelling of its name would
        // be noticed too.
        for (const char *hidden : {"ACT_USUA", "ACT_HORA", "ACT_ESTA", "CAS_CONT"})
            EXPECT_FALSE(offered.contains(QLatin1String(hidden), Qt::CaseInsensitive))
                << hidden << ": the director is no auditor";
        // Chosen one after the other, the name goes before the code that stands above it in the list.
        for (const QString &name : {QStringLiteral("NOM_EMPL"), QStringLiteral("COD_EMPL")}) {
            // The position is looked up anew for each name, so it does not matter whether moving
            // the first field shifts the others in the list.
            const qsizetype at = dialog->LstCdgDatos->Codigos().indexOf(name);
            ASSERT_GE(at, 0) << name.toStdString();
            dialog->LstCdgDatos->item(int(at))->setSelected(true);
            QTest::mouseClick(dialog->SpdBttnAsociaUno, Qt::LeftButton);
        }
        Press(*dialog, QStringLiteral("Aceptar"));
    });
    // What wait windows the user sees at once while the export runs.
    QStringList waiting;
    // The highest number of wait windows visible at the same moment; the list above gathers their
    // different texts.
    qsizetype most = 0;
    QTimer glance;
    // With an interval of 0 the timer fires whenever the event loop runs, so it looks as often as
    // the export lets events through.
    glance.setInterval(0);
    QObject::connect(&glance, &QTimer::timeout, [&] {
        qsizetype shown = 0;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            // The list of top-level widgets includes hidden windows, hence the check for
            // visibility.
            if (auto *wait = qobject_cast<TFrmEspera *>(window); wait != nullptr && wait->isVisible()) {
                ++shown;
                if (!waiting.contains(wait->Label1->text()))
                    waiting << wait->Label1->text();
            }
        }
        most = std::max(most, shown);
    });
    glance.start();
    QTest::mouseClick(screen->SpExportaExcel, Qt::LeftButton);
    glance.stop();
    // The spreadsheet program is a process of its own, so its start has to be waited for before
    // its arguments are read.
    ASSERT_TRUE(calc.WaitForRuns(1));
    EXPECT_EQ(waiting, QStringList{QStringLiteral("Exportando a excel, espere un momento por favor.")});
    EXPECT_EQ(most, 1) << "one wait window, the form's";

    // The last argument of the recorded run is the path of the workbook.
    const std::vector<WorkbookSheet> sheets = ReadWorkbook(calc.Runs().front().constLast());
    ASSERT_EQ(sheets.size(), 1U);
    const WorkbookSheet &sheet = sheets.front();
    // One row per record and one for the titles.
    ASSERT_EQ(sheet.rows.size(), size_t(count) + 1);
    EXPECT_EQ(sheet.At(0, 0).value.toString(), data.FieldByName(QStringLiteral("NOM_EMPL")).DisplayLabel());
    EXPECT_EQ(sheet.At(0, 1).value.toString(), data.FieldByName(QStringLiteral("COD_EMPL")).DisplayLabel());
    EXPECT_EQ(sheet.At(1, 2).kind, QStringLiteral("empty")) << "only the chosen fields";
    // The form's title row: grey, with a double black line, over columns one hundred pixels wide.
    for (int column : {0, 1})
        EXPECT_EQ(sheet.At(0, column).look, QStringLiteral("C0C0C0 double 000000")) << column;
    // The look of the title row must not run on into the data.
    EXPECT_EQ(sheet.At(1, 0).look, QString());
    // A sheet measures columns in characters. With digits seven pixels wide and five pixels of
    // margin, 100 pixels make (100 - 5) / 7 = 13.57; the tolerance of 0.8 is a little under six
    // pixels.
    EXPECT_NEAR(sheet.widths.value(QStringLiteral("A")), 95.0 / 7, 0.8);
    EXPECT_NEAR(sheet.widths.value(QStringLiteral("B")), 95.0 / 7, 0.8);
    // Row 1 of the sheet is compared with the first record, so the cursor is put there.
    data.First();
    EXPECT_EQ(sheet.At(1, 0).value.toString(), data.FieldByName(QStringLiteral("NOM_EMPL")).AsString().trimmed());
    // The code is a whole number on the screen over a column of numbers: its value, not the column's bytes.
    EXPECT_EQ(sheet.At(1, 1).kind, QStringLiteral("number"));
    EXPECT_DOUBLE_EQ(sheet.At(1, 1).value.toDouble(), data.FieldByName(QStringLiteral("COD_EMPL")).AsFloat());
}

TEST_P(MasterTools, GroupRightsAreCheckedByTheHandlersThemselves)
{
    const auto screen = Start();
    ASSERT_TRUE(screen->Started());
    screen->DBQbe1->Kquery(QString());
    const std::set<Key> all = Rows();
    // The rights are withdrawn after the screen has started and the handlers are called directly,
    // past menus and buttons, so the refusal has to come from the handlers.
    Ugnnorma::Session.gpStPerBor = QStringLiteral("N");
    Ugnnorma::Session.gpStPerMod = QStringLiteral("N");
    // Pointers to methods of the base form, called on the employee screen. Each of the four must
    // raise its own refusal, hence a new expectation in each pass.
    for (void (TfrmFormaMaestro::*handler)() :
         {&TfrmFormaMaestro::LogRegistro1Click, &TfrmFormaMaestro::LogGeneral1Click,
          &TfrmFormaMaestro::LogRegistro2Click, &TfrmFormaMaestro::LogGeneral2Click}) {
        ExpectDialog refused([](QWidget &box) {
            EXPECT_THAT(WindowText(box).toStdString(), testing::HasSubstr("Usuario No Tiene Permiso De"));
            Press(box, "Aceptar");
        });
        (screen.get()->*handler)();
    }
    // The same keys as before: none of the four calls deleted a record.
    EXPECT_EQ(Rows(), all);
}

TEST_P(MasterTools, AGroupUpdateByRecordPostsEveryRecordThroughTheAuditTrail)
{
    const auto screen = Start();
    ASSERT_TRUE(screen->Started());
    screen->DBQbe1->Kquery(QStringLiteral(" AND (COD_EMPL <= %1)").arg(Code(5)));
    const std::set<Key> chosen = Selection(*screen);
    // Of employees 1 to 5, numbers 2 and 4 are of company 1 and must stay as they are.
    ASSERT_EQ(chosen, (std::set<Key>{{2, Code(1)}, {2, Code(3)}, {2, Code(5)}}));
    {
        ExpectDialog fields([&](QWidget &dialog) {
            auto *grid = dialog.findChild<QTableWidget *>(QStringLiteral("GrdCambios"));
            ASSERT_NE(grid, nullptr);
            // Two fields are filled in one go, one of them with a comma in its value; the rows
            // left alone change nothing that is examined here.
            for (int row = 0; row < grid->rowCount(); ++row) {
                if (grid->item(row, 0)->text() == u"Apellidos")
                    grid->item(row, 1)->setText(QStringLiteral("Gómez, Pérez"));
                if (grid->item(row, 0)->text() == u"Estado civil")
                    grid->item(row, 1)->setText(QStringLiteral("C"));
            }
            Screenshot(dialog, QStringLiteral("actualizacion-en-grupo"));
            Press(dialog, "Aceptar");
        });
        ExpectDialog confirm("Aceptar");
        screen->LogRegistro2Click();
    }
    EXPECT_EQ(Rows(QStringLiteral("APE_EMPL = 'Gómez, Pérez' AND EST_CIVI = 'C'")), chosen);
    // The user's name stands on exactly the chosen rows: each was stamped as it was posted, and no
    // other row carries it.
    EXPECT_EQ(Rows(QStringLiteral("ACT_USUA = 'DIRECTOR'")), chosen);
}

TEST_P(MasterTools, TheFormWithoutCompanyShowsEveryCompanyAndItsFiltersAddNone)
{
    // The other form's session starts empty too, so that whatever fills it comes from this screen.
    Ugnnorma::Session = SessionVariables();
    SessionVariables &session = UGNNRMSE::Session;
    // Assigns into the same global that the reference above names, so the reference shows the new
    // values.
    PrepareWithoutCompany();
    TFrmGnEmpre screen;
    screen.show();
    ASSERT_TRUE(screen.FormCreate());
    EXPECT_FALSE(screen.cmbEmpresa->isVisible());
    EXPECT_EQ(Ugnnorma::Session.gStCodiUsua, QString()) << "the two forms keep sessions of their own";
    EXPECT_TRUE(screen.CdsEmpresas->IsEmpty()) << "the screen opens empty until a search";
    EXPECT_EQ(session.applicationTag, 2) << "the host's company stays";

    screen.DBQbe1->Kquery(QString());
    EXPECT_EQ(screen.CdsEmpresas->RecordCount(), 2) << "no company condition of its own";
    // The name comes from the database, so the criterion fits whatever the demonstration calls
    // company 1.
    const QString first = ToText(
        database_->Sql().Select(QStringLiteral("SELECT NOM_EMPR FROM GN_EMPRE WHERE COD_EMPR = 1")).front().at(0));
    SavedQueries(QStringLiteral("TFrmEmpresas")).Save(QStringLiteral("Uno"), {{QStringLiteral("NOM_EMPR"), first}}, {});
    screen.AplicarFiltro(QStringLiteral("Uno"));
    EXPECT_EQ(screen.CdsEmpresas->RecordCount(), 1);
    EXPECT_EQ(screen.CdsEmpresas->FieldByName(QStringLiteral("COD_EMPR")).AsInteger(), 1)
        << screen.CdsEmpresas->CommandText().toStdString();
    // A saved query may hold a sort and no criterion; the statement must then still run and bring
    // both companies.
    SavedQueries(QStringLiteral("TFrmEmpresas")).Save(QStringLiteral("Nada"), {}, {QStringLiteral("NOM_EMPR - DESC")});
    screen.AplicarFiltro(QStringLiteral("Nada"));
    EXPECT_EQ(screen.CdsEmpresas->RecordCount(), 2) << screen.CdsEmpresas->CommandText().toStdString();
    {
        // The screen hears of the new selection also when it holds no record.
        int scrolls = 0;
        // The hook is declared after the counter that it writes to, so it ends first. One applied
        // filter must give one event: 1 after the empty result, 2 after the next.
        const EventHook hook = screen.CdsEmpresas->AfterScroll.Hook([&](TDataSet &) { ++scrolls; });
        SavedQueries(QStringLiteral("TFrmEmpresas"))
            .Save(QStringLiteral("Ninguna"), {{QStringLiteral("NOM_EMPR"), QStringLiteral("No existe")}}, {});
        screen.AplicarFiltro(QStringLiteral("Ninguna"));
        EXPECT_TRUE(screen.CdsEmpresas->IsEmpty());
        EXPECT_EQ(scrolls, 1);
        screen.AplicarFiltro(QStringLiteral("Uno"));
        EXPECT_EQ(scrolls, 2);
    }

    // The Edit menu copies what is selected in the focused field, not the record.
    screen.DBGFrm->setFocus();
    // The button switches to the record view, where the field's editor can be reached; the second
    // click further down returns to the grid.
    screen.SpeedButton1->click();
    auto *name = screen.RecordView()->findChild<QLineEdit *>(QStringLiteral("NOM_EMPR"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    name->setSelection(0, 3);
    screen.CopiarRegistro1->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), name->text().left(3));
    // The form's own copy of a record must stay empty, which shows that the menu item took the
    // text route.
    EXPECT_TRUE(screen.ArrCopia().isEmpty());
    screen.SpeedButton1->click();
    // Lets the window finish its painting before the picture is taken.
    QTest::qWait(50);
    Screenshot(screen, QStringLiteral("maestro-sin-empresa"));
    screen.close();
}

TEST_P(MasterTools, ALinkToTheFormWithoutCompanyShowsWhatItFindsAndAddsNoRecord)
{
    // One link that finds its company and one that finds none. The second is the delicate case,
    // for a form left without records must not begin a new one.
    const struct {
        const char *link;
        int rows;
    } cases[] = {{" AND COD_EMPR = 1", 1}, {" AND COD_EMPR = 99", 0}};
    for (const auto &[link, rows] : cases) {
        // Each pass is a launch of its own, prepared before its form is built.
        PrepareWithoutCompany(QString::fromLatin1(link));
        TFrmGnEmpre screen;
        screen.show();
        ASSERT_TRUE(screen.FormCreate()) << link;
        EXPECT_EQ(screen.CdsEmpresas->RecordCount(), rows) << link;
        EXPECT_EQ(screen.CdsEmpresas->State(), DataSetState::Browse) << "nothing is being added: " << link;
        screen.close();
    }
    EXPECT_EQ(ToInteger(database_->Sql().Select(QStringLiteral("SELECT COUNT(*) FROM GN_EMPRE")).front().at(0)), 2);
}

TEST_P(MasterTools, ASavedDateCriterionChoosesWhatTheDatabaseComparesAsDates)
{
    const auto screen = Start();
    ASSERT_TRUE(screen->Started());
    // The birth date of employee 5, who is of company 2, so the case of equality has at least one
    // row to find.
    const DateTime born =
        ToDateTime(database_->Sql()
                       .Select(QStringLiteral("SELECT FEC_NACI FROM BI_EMPLE WHERE COD_EMPL = %1").arg(Code(5)))
                       .front()
                       .at(0));
    // Typed as the user types a date, and compared by the database with the date bound as a value.
    const QString typed = DateToText(born);
    // Each expression is paired with the comparison it must amount to; a date typed without an
    // operator means equality.
    const struct {
        QString expression;
        const char *comparison;
    } cases[] = {{typed, "="},
                 {QStringLiteral(">= ") + typed, ">="},
                 {QStringLiteral("< ") + typed, "<"},
                 {QStringLiteral("<> ") + typed, "<>"}};
    for (const auto &[expression, comparison] : cases) {
        // The same name is saved again in each pass, with the expression of that case.
        SavedQueries(QStringLiteral("TFrmEmpleados"))
            .Save(QStringLiteral("Fecha"), {{QStringLiteral("FEC_NACI"), expression}}, {});
        screen->AplicarFiltro(QStringLiteral("Fecha"));
        std::set<Key> expected;
        for (const auto &row : database_->Sql().Select(
                 QStringLiteral("SELECT COD_EMPR, COD_EMPL FROM BI_EMPLE WHERE COD_EMPR = 2 AND FEC_NACI %1 :D")
                     .arg(QLatin1String(comparison)),
                 {{QStringLiteral("D"), ToValue(born)}}))
            expected.insert({ToInteger(row.at(0)), int(ToFloat(row.at(1)))});
        // Two empty sets would be equal as well, so each case must have rows to find.
        EXPECT_FALSE(expected.empty()) << comparison;
        EXPECT_EQ(Selection(*screen), expected) << expression.toStdString();
    }
}

TEST_P(MasterTools, TheCompanyConditionOfALinkRunsOnASelectionThatJoinsTables)
{
    const QString joined = QStringLiteral("SELECT B.COD_EMPL FROM BI_EMPLE B, NM_CONTR C WHERE B.COD_EMPR = C.COD_EMPR "
                                          "AND B.COD_EMPL = C.COD_EMPL");
    // Both tables have a COD_EMPR, so the database refuses the unqualified name as ambiguous. This
    // shows why the condition of a link needs CompanyColumn().
    EXPECT_THROW((void)database_->Sql().Select(joined + QStringLiteral(" AND COD_EMPR = 2")), std::exception)
        << "the bare column names both tables";
    // The statement knows BI_EMPLE as B, so the column has to be qualified in the way this text
    // allows.
    const auto rows =
        database_->Sql().Select(joined + QStringLiteral(" AND ") + CompanyColumn(joined, "BI_EMPLE") + " = 2");
    // Each contract joins its one employee, so the rows of company 2 are as many as its contracts.
    EXPECT_EQ(rows.size(),
              std::size_t(database_->Count(QStringLiteral("SELECT COUNT(*) FROM NM_CONTR WHERE COD_EMPR = 2"))));
}

// Runs each test above on both databases. The prefix is empty, so the names of the tests begin
// with the fixture's.
INSTANTIATE_TEST_SUITE_P(, MasterTools, BothEngines(), EngineName);

} // namespace
} // namespace tavrin
