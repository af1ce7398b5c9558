/*
 * Exports prepared reports to PDF files and reads them back with outside tools, so the checks see
 * what a reader of the file would get. ListReport over SampleData supplies the pages,
 * PrepareReport lays them out and ExportPdf writes them to a scratch path. The failure cases check
 * that FileError is thrown.
 */
#include "platform/core/Errors.h"
#include "tests/platform/report/ReportSamples.h"

#include <QFile>

namespace tavrin {
namespace {

using testing::HasSubstr;

TEST(ReportPdf, TextIsRealTextInEmbeddedFonts)
{
    SampleData data(SampleRows(120));
    const PreparedReport prepared = PrepareReport(ListReport(), data.context);
    const QString path = ScratchPath("listado.pdf");
    ExportPdf(prepared, path, "Listado");
    const QStringList pages = PdfPages(path);
    ASSERT_EQ(pages.size(), qsizetype(prepared.pages.size()));
    int rows = 0;
    for (int page = 0; page < pages.size(); ++page) {
        EXPECT_THAT(pages[page].toStdString(), HasSubstr("LISTADO DE EMPLEADOS"));
        EXPECT_THAT(pages[page].toStdString(), HasSubstr(QStringLiteral("Página: %1").arg(page + 1).toStdString()));
        // The match is case-sensitive, so the heading EMPLEADOS is not counted and each detail row
        // adds one.
        rows += int(pages[page].count(QStringLiteral("Empleado ")));
    }
    EXPECT_EQ(rows, 120);
    QProcess fonts;
    fonts.start("pdffonts", {path});
    ASSERT_TRUE(fonts.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(fonts.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 2);
    // The first two lines are the column titles and a rule. simplified() shrinks the padding to
    // single spaces, which " yes " needs to match.
    for (const QString &line : lines.mid(2))
        EXPECT_THAT(line.simplified().toStdString(), HasSubstr(" yes ")) << "embedded: " << line.toStdString();
}

TEST(ReportPdf, AFailedExportLeavesNoFile)
{
    const PreparedReport empty;
    const QString path = ScratchPath("vacio.pdf");
    EXPECT_THROW(ExportPdf(empty, path), FileError);
    EXPECT_FALSE(QFile::exists(path));
    SampleData data(SampleRows(3));
    EXPECT_THROW(ExportPdf(PrepareReport(ListReport(), data.context), ScratchPath("no/existe/x.pdf")), FileError);
}

} // namespace
} // namespace tavrin
