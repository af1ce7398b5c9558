/*
 * Takes prepared reports through a full round: they are built in memory, saved from the preview
 * window, loaded in the viewer and compared with the originals. The windows open inside the calls
 * that trigger them, so each ExpectDialog is set up beforehand and its handler presses the buttons
 * that let the call return. Handlers nest as the windows do, with a file dialog or preview inside
 * the viewer. A file of another format is also loaded, to check the message and the emptied path
 * box.
 */
#include "documents/viewer/MostrarPantalla.h"
#include "platform/core/Value.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/Layout.h"
#include "platform/report/ReportPreview.h"
#include "tests/support/core/Sandbox.h"
#include "tests/support/widgets/WindowTest.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>

#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::HasSubstr;

// Returns void because ASSERT_NE leaves the function on failure; the calling test is not stopped
// by that.
void ChooseFileNamed(QWidget &dialog, const QString &path)
{
    auto *files = qobject_cast<QFileDialog *>(&dialog);
    ASSERT_NE(files, nullptr) << "a file dialog";
    files->setDirectory(QFileInfo(path).absolutePath());
    files->selectFile(path);
    // This object name belongs to the line edit of Qt's own file dialog; the check covers a dialog
    // without such a child.
    if (auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->setText(path);
    // accept() is protected in QFileDialog, so it is called by name. The direct connection runs it
    // before this function returns.
    QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
}

// Prepares a report of one name per row, "Primero 1", "Primero 2" and so on, under a page number
// header. The name "Datos" must be the same in the report, the field element and the context, as
// it links them to the rows. The data set is local, so preparation has to finish before returning.
PreparedReport Pages(int rows, const QString &prefix)
{
    TClientDataSet data;
    RowSet table({{.name = "NOMBRE", .type = FieldType::String, .size = 40}});
    for (int i = 1; i <= rows; ++i)
        table.AppendRow({QStringLiteral("%1 %2").arg(prefix).arg(i)});
    data.OpenRows(std::move(table));
    ReportDefinition report;
    report.title = prefix;
    report.dataSet = "Datos";
    ReportBand header;
    header.type = BandType::PageHeader;
    header.height = 24;
    ReportElement page;
    page.kind = ElementKind::SystemField;
    page.system = SystemData::PageNumber;
    page.text = "Página: ";
    page.rect = {0, 2, 200, 16};
    header.elements.push_back(page);
    ReportBand detail;
    detail.type = BandType::Detail;
    detail.height = 18;
    ReportElement name;
    name.kind = ElementKind::DataField;
    name.dataSet = "Datos";
    name.field = "NOMBRE";
    name.rect = {0, 1, 300, 16};
    detail.elements.push_back(name);
    report.bands = {header, detail};
    ReportContext context;
    context.AddDataSet("Datos", &data);
    return PrepareReport(report, context);
}

/// Saves the pages from a preview, as a user does with its "Guardar" button.
void SaveFromPreview(const PreparedReport &pages, const QString &path)
{
    ExpectDialog preview([&](QWidget &window) {
        // The file dialog's handler is placed before "Guardar" is pressed, and "Cerrar" then ends
        // the preview so that ShowPreview() can return.
        ExpectDialog file([&](QWidget &chooser) { ChooseFileNamed(chooser, path); });
        Press(window, "Guardar");
        Press(window, "Cerrar");
    });
    ShowPreview(pages);
}

TEST(Gostrin, APreparedReportSavedFromThePreviewShowsTheSamePages)
{
    const PreparedReport first = Pages(130, "Primero");
    const PreparedReport second = Pages(20, "Segundo");
    const QString one = ScratchPath("uno.QRP");
    const QString two = ScratchPath("dos.QRP");
    SaveFromPreview(first, one);
    SaveFromPreview(second, two);

    ExpectDialog viewer([&](QWidget &window) {
        auto &form = dynamic_cast<TFrmManRepo &>(window);
        Screenshot(window, "visor");
        // Both files go through the same viewer window, so the second round shows whether anything
        // of the first report remains.
        for (const auto &[path, expected] : {std::pair{one, &first}, std::pair{two, &second}}) {
            ExpectDialog file([&](QWidget &chooser) { ChooseFileNamed(chooser, path); });
            Press(window, "Cargar ");
            EXPECT_EQ(form.EdtArcReporte->text(), path);
            ExpectDialog preview([&](QWidget &shown) {
                // A cast to a reference throws if the window that opened is not the preview, so a
                // wrong window cannot pass unnoticed.
                auto &pages = dynamic_cast<ReportPreview &>(shown);
                EXPECT_EQ(pages.Report(), *expected) << "loading a second file replaces the first";
                pages.ShowPage(2);
                // Page 2 is asked for in both reports; one with a single page must stay on page 1,
                // which the minimum expresses.
                EXPECT_EQ(pages.CurrentPage(), std::min<int>(2, int(expected->pages.size())));
                Press(shown, "Cerrar");
            });
            Press(window, "Reporte");
            EXPECT_TRUE(preview.Seen());
        }
        // Closing the viewer lets MostrarPantalla() return.
        window.close();
    });
    MostrarPantalla();
    EXPECT_TRUE(viewer.Seen());
}

TEST(Gostrin, AFileThatIsNotAPreparedReportEmptiesTheBoxAndSaysWhy)
{
    const QString foreign = ScratchPath("otro.QRP");
    QFile file(foreign);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4 no es un reporte");
    // Closing writes out the buffered bytes, so the viewer finds the complete text on disk.
    file.close();
    // The second call checks that neither the path nor the failed load of the first carries over
    // into a new viewer.
    for (int call = 0; call < 2; ++call) {
        ExpectDialog viewer([&](QWidget &window) {
            auto &form = dynamic_cast<TFrmManRepo &>(window);
            EXPECT_TRUE(form.EdtArcReporte->text().isEmpty()) << "every call starts empty";
            // One press of "Cargar " leads to two dialogs, first the file chooser and then the
            // error message, so both expectations must exist before it.
            ExpectDialog chooser([&](QWidget &dialog) { ChooseFileNamed(dialog, foreign); });
            ExpectDialog message("Aceptar");
            Press(window, "Cargar ");
            EXPECT_THAT(message.Text().toStdString(),
                        HasSubstr("No Fue Posible Cargar Este Reporte.Existen Inconsistencias en el Formato del "
                                  "Reporte!!No fue posible leer el archivo"));
            EXPECT_TRUE(form.EdtArcReporte->text().isEmpty());
            window.close();
        });
        MostrarPantalla();
    }
}

} // namespace
} // namespace tavrin
