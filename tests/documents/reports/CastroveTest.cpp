/*
 * Follows the dynamic reports from the field picker through the designer, the catalogue table
 * GN_DREPO, the preview and the PDF, on both engines. The exported functions open modal windows
 * and return when these close, so the handlers are declared first and are nested in the same way
 * as the windows. Inside them the tests press buttons by their caption and read the widgets.
 * Afterwards they query the database directly and compare it with the flag the function returned.
 * The sets of employees, texts and connection come from the fixture ReportsServer.
 */
#include "documents/reports/Castrove.h"
#include "documents/reports/FrmCampos.h"
#include "documents/reports/FrmCatalogo.h"
#include "platform/core/Errors.h"
#include "platform/core/Value.h"
#include "platform/report/ReportPreview.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/FileDialog.h"
#include "tests/documents/reports/ReportsFixture.h"
#include "tests/support/widgets/WindowTest.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::HasSubstr;

// Adds nothing to the fixture; it gives these tests their own suite name, which the line below
// runs on both engines.
class Castrove : public ReportsServer {};
INSTANTIATE_TEST_SUITE_P(Engines, Castrove, BothEngines(), EngineName);

// Returns the position of the first band with exactly this name, or -1. That value must be ruled
// out before a cast to size_t, where it would become a huge index.
int BandIndex(const ReportDefinition &report, const QString &name)
{
    for (size_t i = 0; i < report.bands.size(); ++i)
        if (report.bands[i].name == name)
            return int(i);
    return -1;
}

// Mouse events of a graphics view go to its viewport, so the point is converted from scene to
// viewport coordinates first.
void Click(ReportDesigner &canvas, QPointF scenePoint)
{
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, canvas.mapFromScene(scenePoint));
}

// Covers the whole path in one go, as the later steps use what the earlier ones stored: the saved
// file and its row are reopened for the preview, and the label added in the designer is looked for
// in the PDF.
TEST_P(Castrove, AUserGeneratesDesignsStoresReopensAndExportsAReport)
{
    const QString path = ScratchPath("empleados.QR2");
    ExpectDialog picker([&](QWidget &dialog) {
        auto &form = dynamic_cast<TFrmCampos &>(dialog);
        EXPECT_EQ(form.windowTitle(), "Tavrin - Empleados");
        EXPECT_EQ(form.KLCDisp->Codigos(), QStringList({"COD_EMPL", "NOM_EMPL", "APE_EMPL"}))
            << "the company is offered to auditors only";
        EXPECT_EQ(form.EdtNomRepo->text(), "Reporte Dinámico 1");
        // Chosen in the other order: the columns follow the statement.
        form.KLCDisp->item(1)->setSelected(true);
        Press(dialog, ">");
        // The first choice has left the list, but it stood behind this item, so COD_EMPL still has
        // index 0.
        form.KLCDisp->item(0)->setSelected(true);
        Press(dialog, ">");
        // The list of chosen fields keeps the order of choosing. The report does not: in the
        // detail band below, COD_EMPL comes first.
        EXPECT_EQ(form.KLCSele->Codigos(), QStringList({"NOM_EMPL", "COD_EMPL"}));
        EXPECT_EQ(form.KLCDisp->Codigos(), QStringList({"APE_EMPL"}));
        Screenshot(dialog, "reportes-campos");
        Press(dialog, "Generar");
        ASSERT_TRUE(form.BitBtnGuardar->isEnabled());

        ExpectDialog designer([&](QWidget &window) {
            auto &design = dynamic_cast<TRepFormDB &>(window);
            ReportDesigner &canvas = *design.QRepDesigner1;
            const ReportDefinition &report = design.QuickReport();
            const int detail = BandIndex(report, "BandaDetalle");
            ASSERT_GE(detail, 0);
            // A reference, not a copy, so the checks after the key presses see the moved and
            // resized element. The label is added to another band and leaves this list alone.
            const auto &columns = report.bands[size_t(detail)].elements;
            ASSERT_EQ(columns.size(), 2u);
            EXPECT_EQ(columns[0].field, "COD_EMPL");
            EXPECT_EQ(columns[1].field, "NOM_EMPL");
            // The two columns share the band in halves, with a gap of 5 before the second. On a
            // band 700 wide it would start at 355 and be 345 wide, so it ends at the right edge.
            const int width = int(report.page.BandWidth());
            EXPECT_EQ(columns[1].rect.left(), width / 2 + 5);
            EXPECT_EQ(columns[1].rect.width(), width / 2 - 5);

            // The element is selected by clicking its centre. Index 1 is the second data field,
            // which the designer names DBText2.
            Click(canvas, canvas.ElementSceneRect({detail, 1}).center());
            EXPECT_EQ(design.NameLabel->text(), "DBText2");
            EXPECT_EQ(design.TypeLabel->text(), "Campo de datos");
            const double left = columns[1].rect.left();
            // One key press moves by one unit, so two presses add 2. With Shift the left edge
            // stays and the width grows by one.
            QTest::keyClick(&canvas, Qt::Key_Right);
            QTest::keyClick(&canvas, Qt::Key_Right);
            EXPECT_EQ(columns[1].rect.left(), left + 2) << "the keys move by the keyboard step";
            QTest::keyClick(&canvas, Qt::Key_Right, Qt::ShiftModifier);
            EXPECT_EQ(columns[1].rect.width(), width / 2 - 5 + 1) << "with Shift they size";

            Press(window, "Etiqueta");
            const int summary = BandIndex(report, "Sumario");
            // The toolbar button only chooses the tool; the click on the band creates the label.
            // The point 41, 9 lies one unit off the grid both ways and must end up at 40, 8.
            Click(canvas, canvas.BandSceneRect(summary).topLeft() + QPointF(41, 9));
            ASSERT_EQ(report.bands[size_t(summary)].elements.size(), 1u);
            // Also a reference, so the text typed into the edit box can be followed into the
            // report element.
            const ReportElement &added = report.bands[size_t(summary)].elements[0];
            EXPECT_EQ(added.rect.topLeft(), QPointF(40, 8)) << "placed on the grid";
            design.AllEdit->selectAll();
            QTest::keyClicks(design.AllEdit, "Fin del listado");
            EXPECT_EQ(added.text, "Fin del listado");
            EXPECT_TRUE(canvas.HasChanged());
            Screenshot(window, "reportes-disenador");
            // The handler ends by closing the designer, because the press on Diseño does not
            // return while it is open.
            design.Action("Salir")->trigger();
        });
        Press(dialog, "Diseño");
        EXPECT_TRUE(designer.Seen()) << "a report being generated closes without asking to save";

        // Saving asks for consent and then for a file name, so both answers are prepared before
        // the button is pressed.
        ExpectDialog question("Sí");
        ExpectDialog file([&](QWidget &chooser) { ChooseFileNamed(chooser, path); });
        Press(dialog, "Guardar");
        EXPECT_THAT(question.Text().toStdString(), HasSubstr("Desea Guardar Este Diseño de Reporte?"));
        // After saving, the picker is ready for another report: the choice is empty and saving is
        // off until something is generated again.
        EXPECT_EQ(form.KLCSele->count(), 0);
        EXPECT_FALSE(form.BitBtnGuardar->isEnabled());
        Press(dialog, "Salir");
    });
    bool created = false;
    CrearReporteDinamico(nullptr, 0, client_.get(), 1, program_.Get(), user_.Get(), password_.Get(), form_.Get(),
                         title_.Get(), false, &screen_, noSql_.Get(), &created);
    EXPECT_TRUE(picker.Seen());
    EXPECT_TRUE(created);
    ASSERT_TRUE(QFile::exists(path));
    // The row is read straight from the database and not through the server, so it shows what was
    // really stored.
    const auto row =
        database_->Sql().Select(QStringLiteral("SELECT FOR_DREP, RMT_DREP, NOM_DREP, RUT_DREP, ACT_USUA, ACT_ESTA "
                                               "FROM GN_DREPO"));
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(ToText(row[0][0]), "KBiEmple");
    EXPECT_EQ(ToInteger(row[0][1]), 1);
    EXPECT_EQ(ToText(row[0][2]), "Reporte Dinámico 1");
    EXPECT_EQ(ToText(row[0][3]), path);
    EXPECT_EQ(ToText(row[0][4]), "CLERK");
    EXPECT_EQ(ToText(row[0][5]), "A");

    // Reopened from the menu on another selection, previewed and exported.
    Select(QStringLiteral("COD_EMPL <= 45"));
    const QString pdf = ScratchPath("empleados.pdf");
    ExpectDialog choose([](QWidget &dialog) {
        Screenshot(dialog, "reportes-abrir");
        Press(dialog, "Preview");
    });
    ExpectDialog preview([&](QWidget &window) {
        auto &pages = dynamic_cast<ReportPreview &>(window);
        // At least two pages are needed for the later checks of the headings, the page numbers and
        // the rows around a page break.
        EXPECT_GE(pages.Report().pages.size(), 2u);
        Screenshot(window, "reportes-vista");
        ExpectDialog file([&](QWidget &chooser) { ChooseFileNamed(chooser, pdf); });
        Press(window, "PDF");
        Press(window, "Cerrar");
    });
    // The stored design is applied to the rows the screen holds now, not to those it was made
    // with. The selection above leaves 45 of the 60 employees.
    AbrirReporteDinamico(nullptr, 0, client_.get(), 1, program_.Get(), user_.Get(), password_.Get(), form_.Get(), 1,
                         &screen_, noSql_.Get());
    EXPECT_TRUE(preview.Seen());
    const QStringList pages = PdfPages(pdf);
    ASSERT_GE(pages.size(), 2);
    // Counts how often each employee number is printed. With 45 keys, none above 45 and each
    // counted once, no row was lost or repeated at a page break.
    QMap<int, int> rows;
    for (int page = 0; page < pages.size(); ++page) {
        const std::string text = pages[page].toStdString();
        EXPECT_THAT(text, HasSubstr("Uno")) << "page " << page + 1;
        EXPECT_THAT(text, HasSubstr("Reporte Dinámico 1"));
        EXPECT_THAT(text, HasSubstr("Código"));
        EXPECT_THAT(text, HasSubstr("Nombre "));
        EXPECT_THAT(text, HasSubstr("CLERK")) << "the footer shows the user";
        EXPECT_THAT(text, HasSubstr("KBiEmple")) << "and the program";
        // The word boundary keeps page 1 from matching a number such as 10.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("Página:\\s+%1\\b").arg(page + 1)).match(pages[page]).hasMatch())
            << text;
        // Needs digits after the word, so it counts the employees' names and skips the column
        // heading, which is the bare word.
        const QRegularExpression employee(QStringLiteral("Nombre (\\d+)"));
        for (auto match = employee.globalMatch(pages[page]); match.hasNext();)
            ++rows[match.next().captured(1).toInt()];
    }
    EXPECT_EQ(rows.size(), 45);
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        EXPECT_LE(it.key(), 45);
        EXPECT_EQ(it.value(), 1) << "Nombre " << it.key();
    }
    // The label sits in the summary band, so it must appear once in the whole document and not
    // once per page.
    EXPECT_EQ(pages.join(u' ').count(QStringLiteral("Fin del listado")), 1) << "the label added in the designer";
    PdfPicture(pdf, "reportes-pdf");
}

TEST_P(Castrove, AChoiceOfNothingOrAnEmptyStatementIsRefusedInTheWindow)
{
    // The refusal comes as a message over the picker, which stays open. Salir can still be pressed
    // afterwards.
    ExpectDialog picker([&](QWidget &dialog) {
        ExpectDialog error("Aceptar");
        Press(dialog, "Generar");
        EXPECT_THAT(error.Text().toStdString(), HasSubstr("No Ha Seleccionado ningun Campo."));
        EXPECT_THAT(error.Text().toStdString(), HasSubstr("Reportes Dinámicos"));
        Press(dialog, "Salir");
    });
    // Starts as true, so that the false expected below must have been written by the function.
    bool created = true;
    CrearReporteDinamico(nullptr, 0, client_.get(), 1, program_.Get(), user_.Get(), password_.Get(), form_.Get(),
                         title_.Get(), false, &screen_, noSql_.Get(), &created);
    EXPECT_FALSE(created);
}

TEST_P(Castrove, AnAuditorIsOfferedTheCompanyAndGetsTheEmployeeDataAndCompanyZeroIsTheDefaultOne)
{
    // The calculated field is added while the data set is closed, and the selection that follows
    // opens it again with all the rows.
    screen_.Close();
    screen_.AddCalculatedField(QStringLiteral("CALCULADO"), FieldType::Integer);
    Select(QStringLiteral("1 = 1"));
    ExpectDialog picker([&](QWidget &dialog) {
        auto &form = dynamic_cast<TFrmCampos &>(dialog);
        EXPECT_EQ(form.KLCDisp->Codigos(), QStringList({"COD_EMPR", "COD_EMPL", "NOM_EMPL", "APE_EMPL"}))
            << "calculated fields are never offered";
        // With the company in first place, index 1 is now the employee's code. It is the only
        // field chosen.
        form.KLCDisp->item(1)->setSelected(true);
        Press(dialog, ">");
        Press(dialog, "Generar");
        // Generating builds the report form with its data sets, so the pointer is checked before
        // it is used.
        ASSERT_NE(form.RForm, nullptr);
        EXPECT_NE(form.RForm->FindDataSet(QStringLiteral("QrEmple")), nullptr)
            << "with the company and the employee among the fields";
        SClientDataSet *company = form.RForm->FindDataSet(QStringLiteral("QrEmpre"));
        ASSERT_NE(company, nullptr);
        // The call passes company 0, and the name found is that of company 1, the default. The
        // comparison ignores padding around the stored name.
        EXPECT_EQ(company->FieldByName(QStringLiteral("NOM_EMPR")).AsString().trimmed(), "Uno");

        ExpectDialog question("No");
        Press(dialog, "Guardar");
        EXPECT_TRUE(question.Seen());
        EXPECT_EQ(form.KLCSele->count(), 0) << "the choice goes also when nothing is stored";
        EXPECT_FALSE(form.BitBtnPreview->isEnabled());
        Press(dialog, "Salir");
    });
    bool created = true;
    // The true argument makes the caller an auditor, which is why COD_EMPR is offered here and not
    // in the first test.
    CrearReporteDinamico(nullptr, 0, client_.get(), 0, program_.Get(), user_.Get(), password_.Get(), form_.Get(),
                         title_.Get(), true, &screen_, noSql_.Get(), &created);
    EXPECT_TRUE(picker.Seen());
    EXPECT_FALSE(created);
    EXPECT_EQ(database_->Count(QStringLiteral("SELECT COUNT(*) FROM GN_DREPO")), 0);
}

TEST_P(Castrove, ACatalogueRowThatTheServerRefusesIsToldAndNotCountedAsStored)
{
    // The unique index lets the database refuse a second report called Planta. The picker itself
    // lets the name through, so the error arises while the row is being stored.
    database_->Sql().Execute(QStringLiteral("CREATE UNIQUE INDEX GN_DREPO_NOMBRE ON GN_DREPO (NOM_DREP)"));
    database_->Sql().Execute(QStringLiteral("INSERT INTO GN_DREPO (ACT_USUA, ACT_HORA, ACT_ESTA, FOR_DREP, RMT_DREP, "
                                            "NOM_DREP, RUT_DREP) VALUES ('CLERK', :H, 'A', 'KBiEmple', 1, 'Planta', "
                                            "'/tmp/planta.QR2')"),
                             {{"H", ToValue(DateTime(2024, 3, 15))}});
    const QString path = ScratchPath("repetido.QR2");
    ExpectDialog picker([&](QWidget &dialog) {
        auto &form = dynamic_cast<TFrmCampos &>(dialog);
        form.KLCDisp->item(0)->setSelected(true);
        Press(dialog, ">");
        form.EdtNomRepo->setText(QStringLiteral("Planta"));
        Press(dialog, "Generar");
        // Three dialogs follow one press: the question, the choice of file and the refusal by the
        // server. The refusal names the data set QrDRepo in its text.
        ExpectDialog question("Sí");
        ExpectDialog file([&](QWidget &chooser) { ChooseFileNamed(chooser, path); });
        ExpectDialog refused("Sí");
        Press(dialog, "Guardar");
        EXPECT_THAT(refused.Text().toStdString(), HasSubstr("QrDRepo: "));
        Press(dialog, "Salir");
    });
    bool created = true;
    CrearReporteDinamico(nullptr, 0, client_.get(), 1, program_.Get(), user_.Get(), password_.Get(), form_.Get(),
                         title_.Get(), false, &screen_, noSql_.Get(), &created);
    EXPECT_FALSE(created) << "the menu is not rebuilt for a report that is not in the catalogue";
    // Only the row inserted above remains, so the refused one was not stored under another number
    // either.
    EXPECT_EQ(database_->Count(QStringLiteral("SELECT COUNT(*) FROM GN_DREPO")), 1);
    EXPECT_EQ(database_->Count(QStringLiteral("SELECT COUNT(*) FROM BI_EMPLE")), 60) << "nor is it written elsewhere";
}

TEST_P(Castrove, StoredReportsThatCannotBeOpenedAreReported)
{
    // This file exists, so it passes the check that stops the missing one and fails only when its
    // content is read.
    const QString damaged = ScratchPath("danado.QR2");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("TVRQR2\r\n esto no es un diseño");
    file.close();
    // Number 5 points to a file that does not exist and number 6 to the damaged one, so the two
    // failures can be told apart by number.
    for (const auto &[number, route] : {std::pair{5, ScratchPath("no-esta.QR2")}, std::pair{6, damaged}})
        database_->Sql().Execute(QStringLiteral("INSERT INTO GN_DREPO (ACT_USUA, ACT_HORA, ACT_ESTA, FOR_DREP, "
                                                "RMT_DREP, NOM_DREP, RUT_DREP) VALUES ('CLERK', :H, 'A', 'KBiEmple', "
                                                ":R, 'Guardado', :P)"),
                                 {{"H", ToValue(DateTime(2024, 3, 15, 8, 30))}, {"R", number}, {"P", route}});
    // A number without a row does nothing.
    AbrirReporteDinamico(nullptr, 0, client_.get(), 1, program_.Get(), user_.Get(), password_.Get(), form_.Get(), 99,
                         &screen_, noSql_.Get());
    // The message is compared in full because it must name the path the user has to look for.
    try {
        AbrirReporteDinamico(nullptr, 0, client_.get(), 1, program_.Get(), user_.Get(), password_.Get(), form_.Get(), 5,
                             &screen_, noSql_.Get());
        ADD_FAILURE() << "a missing file was opened";
    } catch (const Error &error) {
        EXPECT_EQ(error.Message(), "Archivo de Reporte " + ScratchPath("no-esta.QR2") + " no Encontrato.");
    }
    EXPECT_THROW(AbrirReporteDinamico(nullptr, 0, client_.get(), 1, program_.Get(), user_.Get(), password_.Get(),
                                      form_.Get(), 6, &screen_, noSql_.Get()),
                 FileError)
        << "an unreadable file is reported, so that no empty design is saved over it";
}

TEST_P(Castrove, TheCatalogueIsNumberedRenamedAndDeleted)
{
    // The gap at 2 is what separates the two ways of counting checked below.
    for (const int number : {1, 3})
        database_->Sql().Execute(QStringLiteral("INSERT INTO GN_DREPO (ACT_USUA, ACT_HORA, ACT_ESTA, FOR_DREP, "
                                                "RMT_DREP, NOM_DREP, RUT_DREP) VALUES ('CLERK', :H, 'A', 'KBiEmple', "
                                                ":R, :N, '/tmp/x.QR2')"),
                                 {{"H", ToValue(DateTime(2024, 3, 15))},
                                  {"R", number},
                                  {"N", QStringLiteral("Reporte Dinámico %1").arg(number)}});
    ExpectDialog picker([&](QWidget &dialog) {
        auto &form = dynamic_cast<TFrmCampos &>(dialog);
        EXPECT_EQ(form.EdtNomRepo->text(), "Reporte Dinámico 2") << "the first free default name";
        // The next number is one above the highest in use, 3 + 1 = 4, while the proposed name
        // fills the gap with 2. A gap is therefore not reused as a number, which opening and
        // deleting rely on.
        EXPECT_EQ(form.MaximoForma("KBiEmple"), 4);
        EXPECT_EQ(form.MaximoForma("kbiemple"), 1) << "numbering compares the program exactly";
        Press(dialog, "Salir");
    });
    bool created = true;
    CrearReporteDinamico(nullptr, 0, client_.get(), 1, program_.Get(), user_.Get(), password_.Get(), form_.Get(),
                         title_.Get(), false, &screen_, noSql_.Get(), &created);

    ExpectDialog editor([&](QWidget &dialog) {
        auto &edit = dynamic_cast<TFrmEditar &>(dialog);
        Screenshot(dialog, "reportes-editar");
        EXPECT_EQ(edit.windowTitle(), "Tavrin - Empleados");
        ASSERT_EQ(edit.KLC->count(), 2);
        // Selecting the second row loads report 3 into the boxes; the query after the window
        // closes looks for the change under that number.
        edit.KLC->setCurrentRow(1);
        EXPECT_EQ(edit.EdtRutRepo->text(), "/tmp/x.QR2");
        EXPECT_FALSE(edit.BitBtnAceptar->isEnabled()) << "filling the boxes is not a change";
        edit.EdtNomRepo->selectAll();
        QTest::keyClicks(edit.EdtNomRepo, "   ");
        // The question comes before the check, so a name made of blanks is first confirmed and
        // then refused.
        ExpectDialog sure("Sí");
        ExpectDialog refused("Aceptar");
        Press(dialog, "Actualizar");
        EXPECT_THAT(refused.Text().toStdString(), HasSubstr("Nuevo Nombre del Reporte Inválido."));
        edit.EdtNomRepo->selectAll();
        // A leading blank is allowed as long as something follows it. The check for an empty name
        // ignores blanks, but the stored value is not trimmed.
        QTest::keyClicks(edit.EdtNomRepo, " Planta");
        ExpectDialog again("Sí");
        Press(dialog, "Actualizar");
        EXPECT_EQ(edit.KLC->item(1)->text(), " Planta");

        // The folder button asks in the platform's Spanish folder dialog, starting where the report lies.
        const QTemporaryDir folder;
        ExpectDialog chooser([&](QWidget &window) {
            auto *files = dynamic_cast<TFileDialog *>(&window);
            ASSERT_NE(files, nullptr);
            EXPECT_EQ(files->windowTitle(), "Seleccione Directorio");
            EXPECT_EQ(files->directory().absolutePath(), QFileInfo(QStringLiteral("/tmp/x.QR2")).absolutePath());
            EXPECT_EQ(files->fileMode(), QFileDialog::Directory);
            files->setDirectory(folder.path());
            files->selectFile(folder.path());
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object. The direct connection runs it before the handler returns.
            QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
        });
        // The click handler is called directly. It returns once the folder dialog has closed, so
        // the new path can be read at once.
        edit.SpeedButton1Click();
        EXPECT_TRUE(chooser.Seen());
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link.
        EXPECT_EQ(QFileInfo(edit.EdtRutRepo->text()).canonicalFilePath(), QFileInfo(folder.path()).canonicalFilePath());
        EXPECT_TRUE(edit.BitBtnAceptar->isEnabled()) << "a new folder is a change";
        Press(dialog, "Salir");
    });
    EditarReporteDinamico(nullptr, 0, client_.get(), 1, program_.Get(), user_.Get(), password_.Get(), form_.Get(),
                          title_.Get());
    EXPECT_EQ(ToText(database_->Sql().Select(QStringLiteral("SELECT NOM_DREP FROM GN_DREPO WHERE RMT_DREP = 3"))[0][0]),
              " Planta")
        << "leading blanks are kept";

    // The first round answers yes and the second no. Both leave the 2 rows in place, and only the
    // yes sets the flag.
    for (int call = 0; call < 2; ++call) {
        // Nothing marked: nothing goes, and the caller still hears of a deletion, as it always has.
        ExpectDialog unmarked([&](QWidget &dialog) {
            auto &remove = dynamic_cast<TFrmEliminar &>(dialog);
            remove.DBGrdDRepo->setFocus();
            // The arrow key moves the current row without marking it, and deletion works on marked
            // rows.
            QTest::keyClick(remove.DBGrdDRepo, Qt::Key_Down);
            ExpectDialog sure(call == 0 ? "Sí" : "No");
            Press(dialog, "Aceptar");
        });
        bool deleted = false;
        EliminarReporteDinamico(nullptr, 0, client_.get(), 1, program_.Get(), user_.Get(), password_.Get(), form_.Get(),
                                title_.Get(), &deleted);
        EXPECT_TRUE(unmarked.Seen()) << "Aceptar closes the dialog after either answer";
        EXPECT_EQ(deleted, call == 0);
        EXPECT_EQ(database_->Count(QStringLiteral("SELECT COUNT(*) FROM GN_DREPO")), 2);
    }

    ExpectDialog remover([&](QWidget &dialog) {
        auto &remove = dynamic_cast<TFrmEliminar &>(dialog);
        TDBGrid &grid = *remove.DBGrdDRepo;
        // A click, unlike the arrow key, marks the row. The first row is report 1, so report 3 is
        // the one that must remain.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(0, 0)).center());
        EXPECT_EQ(remove.DBGrdDRepo->model()->headerData(0, Qt::Horizontal).toString(), "Nombre")
            << "the clerk reads a title, not the column's name";
        Screenshot(dialog, "reportes-eliminar");
        ExpectDialog sure("Sí");
        Press(dialog, "Aceptar");
    });
    bool deleted = false;
    EliminarReporteDinamico(nullptr, 0, client_.get(), 1, program_.Get(), user_.Get(), password_.Get(), form_.Get(),
                            title_.Get(), &deleted);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(database_->Count(QStringLiteral("SELECT COUNT(*) FROM GN_DREPO")), 1);
    EXPECT_EQ(database_->Count(QStringLiteral("SELECT COUNT(*) FROM GN_DREPO WHERE RMT_DREP = 3")), 1);
}

TEST_P(Castrove, ARenameOrDeleteThatTheServerRefusesIsToldAndTheListKeepsTheStoredName)
{
    database_->Sql().Execute(QStringLiteral("CREATE UNIQUE INDEX GN_DREPO_NOMBRE ON GN_DREPO (NOM_DREP)"));
    // Two names under a unique index: giving the second row the name of the first makes the server
    // refuse the update.
    for (const int number : {1, 2})
        database_->Sql().Execute(
            QStringLiteral("INSERT INTO GN_DREPO (ACT_USUA, ACT_HORA, ACT_ESTA, FOR_DREP, "
                           "RMT_DREP, NOM_DREP, RUT_DREP) VALUES ('CLERK', :H, 'A', 'KBiEmple', "
                           ":R, :N, '/tmp/x.QR2')"),
            {{"H", ToValue(DateTime(2024, 3, 15))}, {"R", number}, {"N", QStringLiteral("Planta %1").arg(number)}});
    ExpectDialog editor([&](QWidget &dialog) {
        auto &edit = dynamic_cast<TFrmEditar &>(dialog);
        edit.KLC->setCurrentRow(1);
        edit.EdtNomRepo->selectAll();
        QTest::keyClicks(edit.EdtNomRepo, "Planta 1");
        ExpectDialog sure("Sí");
        ExpectDialog refused("Sí");
        Press(dialog, "Actualizar");
        EXPECT_THAT(refused.Text().toStdString(), HasSubstr("QrDRepo: "));
        // The list must go back to the stored name after the refusal, or it would show a change
        // the database does not hold.
        EXPECT_EQ(edit.KLC->item(1)->text(), "Planta 2") << "the list shows what the catalogue holds";
        edit.EdtNomRepo->selectAll();
        QTest::keyClicks(edit.EdtNomRepo, "Planta 3");
        ExpectDialog again("Sí");
        // This update goes through only if the refused one was dropped. Were it still pending, it
        // would be sent again and fail on the same index.
        Press(dialog, "Actualizar");
        EXPECT_EQ(edit.KLC->item(1)->text(), "Planta 3") << "a refused change does not stay behind the next one";
        Press(dialog, "Salir");
    });
    EditarReporteDinamico(nullptr, 0, client_.get(), 1, program_.Get(), user_.Get(), password_.Get(), form_.Get(),
                          title_.Get());
    EXPECT_TRUE(editor.Seen());
    // Sorted by number, so the first row is the untouched report and the second the renamed one.
    const auto rows = database_->Sql().Select(QStringLiteral("SELECT NOM_DREP FROM GN_DREPO ORDER BY RMT_DREP"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(ToText(rows[0][0]), "Planta 1");
    EXPECT_EQ(ToText(rows[1][0]), "Planta 3");

    // The database keeps its reports.
    if (GetParam() == Engine::SQLite) {
        // In SQLite the trigger can raise the error in its own body, which aborts the DELETE.
        database_->Sql().Execute(QStringLiteral("CREATE TRIGGER GN_DREPO_GUARDA BEFORE DELETE ON GN_DREPO BEGIN "
                                                "SELECT RAISE(ABORT, 'reporte protegido'); END"));
    } else {
        // In PostgreSQL a trigger calls a function, so the function is created first and the
        // trigger then refers to it.
        database_->Sql().Execute(QStringLiteral("CREATE FUNCTION GN_DREPO_GUARDA() RETURNS trigger AS $$ BEGIN "
                                                "RAISE EXCEPTION 'reporte protegido'; END $$ LANGUAGE plpgsql"));
        database_->Sql().Execute(QStringLiteral("CREATE TRIGGER GN_DREPO_GUARDA BEFORE DELETE ON GN_DREPO FOR EACH ROW "
                                                "EXECUTE FUNCTION GN_DREPO_GUARDA()"));
    }
    ExpectDialog remover([&](QWidget &dialog) {
        auto &remove = dynamic_cast<TFrmEliminar &>(dialog);
        TDBGrid &grid = *remove.DBGrdDRepo;
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(0, 0)).center());
        // Control adds the second row to the marking instead of replacing it, so both reports are
        // up for deletion.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier,
                          grid.visualRect(grid.model()->index(1, 0)).center());
        ExpectDialog sure("Sí");
        ExpectDialog refused("Sí");
        Press(dialog, "Aceptar");
        EXPECT_THAT(refused.Text().toStdString(), HasSubstr("QrDRepo: "));
        // Checked while the window is still open: rows already taken out of the list have to come
        // back when the server refuses.
        EXPECT_EQ(grid.model()->rowCount(), 2) << "the list shows what the catalogue holds";
    });
    bool deleted = false;
    EliminarReporteDinamico(nullptr, 0, client_.get(), 1, program_.Get(), user_.Get(), password_.Get(), form_.Get(),
                            title_.Get(), &deleted);
    EXPECT_TRUE(remover.Seen());
    // Confirms in the database itself that neither of the two marked reports was deleted.
    EXPECT_EQ(database_->Count(QStringLiteral("SELECT COUNT(*) FROM GN_DREPO")), 2);
}

} // namespace
} // namespace tavrin
