/*
 * Writes workbooks through WorkbookWriter and reads them back with ReadWorkbook, comparing values,
 * kinds and looks cell by cell. The parameterised tests run once for each of the three formats,
 * all writing to one scratch path whose extension follows the format. A workbook counts as written
 * only after Close, so the failure tests put an earlier file at the target and check that it is
 * still there afterwards. The remaining tests cover the limits of the binary format, cell styles
 * and handing a file to the desktop's program.
 */
#include "platform/desktop/Spreadsheet.h"
#include "platform/core/Errors.h"

#include "tests/platform/desktop/WorkbookReader.h"
#include "tests/support/core/Sandbox.h"
#include "tests/support/recorder/ProgramRecorder.h"

#include <QDir>
#include <QFile>
#include <gmock/gmock.h>

#include <csignal>
#include <sys/resource.h>

namespace tavrin {
namespace {

struct KindCase {
    WorkbookKind kind;
    const char *extension;
};

class WorkbookKinds : public testing::TestWithParam<KindCase> {
protected:
    [[nodiscard]] QString Target() const { return ScratchPath(QStringLiteral("libro.") + GetParam().extension); }
};

// Each text is one that a format could alter: a leading = must not become a formula, _x0041_ looks
// like the xlsx escape for A, and repeated blanks or line breaks can be collapsed in XML. The
// control character's literal is split because "\x01b" would be read as the single character 0x1B.
const QString Texts[] = {
    QStringLiteral("Año ñandú Ü"),
    QStringLiteral("=SUMA(1;2)"),
    QStringLiteral("=1+2"),
    QStringLiteral("a\x01"
                   "b"),
    QStringLiteral("_x0041_"),
    QStringLiteral("dos  blancos"),
    QStringLiteral("línea\nsegunda"),
};

TEST_P(WorkbookKinds, KeepsTextsNumbersDatesAndBooleansTyped)
{
    {
        WorkbookWriter writer(GetParam().kind, Target());
        writer.AddSheet(QStringLiteral("Tavrin - Nómina"));
        const int bold = writer.AddStyle({{}, true});
        const int amount = writer.AddStyle({QStringLiteral("#,##0.00")});
        const int date = writer.AddStyle({QStringLiteral("dd/mm/yyyy")});
        writer.SetColumnWidth(0, 40);
        writer.WriteText(0, 0, QStringLiteral("Título"), bold);
        writer.WriteText(0, 2, QStringLiteral("Fecha"), bold);
        // Row 0 holds the titles, the seven texts take rows 1 to 7, the number and the date share
        // row 8, and the boolean goes to row 9.
        int row = 1;
        for (const QString &text : Texts)
            writer.WriteText(row++, 0, text);
        writer.WriteNumber(row, 0, 1234.5, amount);
        writer.WriteDateTime(row, 2, DateTime(2024, 3, 15, 8, 30), date);
        writer.WriteBoolean(++row, 1, true);
        writer.Close();
    }
    const std::vector<WorkbookSheet> sheets = ReadWorkbook(Target());
    ASSERT_EQ(sheets.size(), 1U);
    const WorkbookSheet &sheet = sheets.front();
    EXPECT_EQ(sheet.name, QStringLiteral("Tavrin - Nómina"));
    EXPECT_EQ(sheet.At(0, 0).value.toString(), QStringLiteral("Título"));
    // Column 1 of the title row was never written, and the gap must read as empty without shifting
    // the date title.
    EXPECT_EQ(sheet.At(0, 1).kind, QStringLiteral("empty"));
    EXPECT_EQ(sheet.At(0, 2).value.toString(), QStringLiteral("Fecha"));
    for (int i = 0; i < int(std::size(Texts)); ++i) {
        QString expected = Texts[i];
        // OpenDocument cannot hold a control character at all; the other formats keep it.
        if (GetParam().kind == WorkbookKind::Ods)
            expected.remove(QChar(1));
        EXPECT_EQ(sheet.At(1 + i, 0).kind, QStringLiteral("text")) << i;
        EXPECT_EQ(sheet.At(1 + i, 0).value.toString(), expected) << i;
    }
    // 1 title row + 7 texts = 8, the row where the writer's counter stood after the loop.
    const int numbers = 1 + int(std::size(Texts));
    EXPECT_EQ(sheet.At(numbers, 0).kind, QStringLiteral("number"));
    EXPECT_DOUBLE_EQ(sheet.At(numbers, 0).value.toDouble(), 1234.5);
    EXPECT_EQ(sheet.At(numbers, 2).kind, QStringLiteral("date"));
    EXPECT_EQ(sheet.At(numbers, 2).value.toString(), QStringLiteral("2024-03-15T08:30:00"));
    EXPECT_EQ(sheet.At(numbers + 1, 1).kind, QStringLiteral("bool"));
    EXPECT_TRUE(sheet.At(numbers + 1, 1).value.toBool());
    if (GetParam().kind != WorkbookKind::Ods) {
        EXPECT_EQ(sheet.At(numbers, 0).format, QStringLiteral("#,##0.00"));
        EXPECT_EQ(sheet.At(numbers, 2).format, QStringLiteral("dd/mm/yyyy"));
    }
    if (GetParam().kind == WorkbookKind::Xlsx) {
        // The width was set to 40; the margin allows for a stored value that differs slightly.
        EXPECT_GT(sheet.widths.value(QStringLiteral("A")), 39.0);
    }
}

TEST_P(WorkbookKinds, AnEarlierFileSurvivesAWriterThatNeverClosed)
{
    QFile earlier(Target());
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("anterior");
    earlier.close();
    {
        // The writer goes out of scope without Close, as when an export is abandoned halfway.
        WorkbookWriter writer(GetParam().kind, Target());
        writer.AddSheet(QStringLiteral("Hoja"));
        writer.WriteText(0, 0, QStringLiteral("a medias"));
    }
    QFile kept(Target());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("anterior"));
    // Hidden files are listed too, so a temporary file left beside the target would fail the test.
    EXPECT_EQ(QDir(ScratchPath()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(Target()).fileName()});
}

TEST_P(WorkbookKinds, AFullDiskIsReportedAndKeepsTheEarlierFile)
{
    QFile earlier(Target());
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("anterior");
    earlier.close();
    // A file size limit fails the writes as a full disk does.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process; once ignored, the write past the limit fails with an
    // error that the writer can report.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered, so an unprivileged process can raise it again. It covers
    // every file this process writes, hence the restoring before any check.
    small.rlim_cur = 6000;
    // The error is kept for later because a fatal assertion inside the block would return with the
    // limit still in force.
    std::optional<FileError> failure;
    {
        WorkbookWriter writer(GetParam().kind, Target());
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        try {
            writer.AddSheet(QStringLiteral("Hoja"));
            // Pseudo-random values keep the compressed formats from shrinking the data below 6000
            // bytes. The 32-bit product wraps: the first step gives 3554416254, which is written
            // in base 36 and, divided by 7, as a number.
            quint32 noise = 12345;
            for (int row = 0; row < 3000; ++row) {
                noise = noise * 1103515245U + 12345U;
                writer.WriteText(row, 0, QStringLiteral("relleno %1").arg(noise, 0, 36));
                writer.WriteNumber(row, 1, noise / 7.0);
            }
            // The failure may surface in an earlier write or only here, so the whole sequence is
            // inside the try. The writer is also destroyed while the limit still holds.
            writer.Close();
        } catch (const FileError &error) {
            failure = error;
        }
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    ASSERT_TRUE(failure.has_value());
    EXPECT_THAT(failure->Message().toStdString(), testing::HasSubstr("No se pudo escribir el archivo"));
    QFile kept(Target());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("anterior"));
}

TEST_P(WorkbookKinds, RefusesSheetNamesThatTheProgramsRefuse)
{
    WorkbookWriter writer(GetParam().kind, Target());
    writer.AddSheet(QStringLiteral("Datos"));
    // "datos" differs from the existing "Datos" only in case, and 32 characters is one more than a
    // sheet name may have. The same writer must go on refusing after each exception.
    for (const QString &name : {QString(), QStringLiteral("a/b"), QStringLiteral("datos"), QString(32, u'x')})
        EXPECT_THROW(writer.AddSheet(name), FileError) << name.toStdString();
}

// The extension becomes the suffix of each test's name, as in
// Kinds/WorkbookKinds.AnEarlierFileSurvivesAWriterThatNeverClosed/ods; such suffixes may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, WorkbookKinds,
                         testing::Values(KindCase{WorkbookKind::Xlsx, "xlsx"}, KindCase{WorkbookKind::Ods, "ods"},
                                         KindCase{WorkbookKind::Biff, "xls"}),
                         [](const auto &info) { return std::string(info.param.extension); });

TEST(Spreadsheet, TheBinaryFormatStopsAtItsLimits)
{
    WorkbookWriter writer(WorkbookKind::Biff, ScratchPath(QStringLiteral("viejo.xls")));
    // Indexes start at 0, so the 65536 rows and 256 columns of an xls sheet end at row 65535 and
    // column 255.
    EXPECT_THROW(writer.WriteNumber(65536, 0, 1), FileError);
    EXPECT_THROW(writer.WriteNumber(0, 256, 1), FileError);
}

TEST(Spreadsheet, AWorkbookCellKeepsItsBackgroundAndItsLine)
{
    const QString path = ScratchPath(QStringLiteral("titulos.xlsx"));
    WorkbookWriter writer(WorkbookKind::Xlsx, path);
    writer.AddSheet(QStringLiteral("Hoja1"));
    // Styles that differ only in their look stay apart.
    const int plain = writer.AddStyle({{}, true});
    const int grey = writer.AddStyle({{}, true, 0xC0C0C0, WorkbookWriter::Border::Double, 0x000000});
    // A background of -1 means none, so the look read back below has only the line and its colour,
    // while the grey style gives all three parts.
    const int thin = writer.AddStyle({{}, true, -1, WorkbookWriter::Border::Thin, 0x1F4E8C});
    writer.WriteText(0, 0, QStringLiteral("Nombre"), plain);
    writer.WriteText(0, 1, QStringLiteral("Código"), grey);
    writer.WriteText(0, 2, QStringLiteral("Cargo"), thin);
    writer.Close();
    const std::vector<WorkbookSheet> sheets = ReadWorkbook(path);
    ASSERT_EQ(sheets.size(), 1U);
    EXPECT_EQ(sheets.front().At(0, 0).look, QString());
    EXPECT_EQ(sheets.front().At(0, 1).look, QStringLiteral("C0C0C0 double 000000"));
    EXPECT_EQ(sheets.front().At(0, 2).look, QStringLiteral("thin 1F4E8C"));
}

TEST(Spreadsheet, ShowsTheWorkbookInTheDesktopsProgram)
{
    const ProgramRecorder calc(QStringLiteral("localc"));
    EXPECT_THAT(SpreadsheetProgram().toStdString(), testing::EndsWith("/localc"));
    ShowInSpreadsheet(ScratchPath(QStringLiteral("libro.xlsx")));
    // The path must arrive as the only argument. No workbook is written at it here, since only the
    // hand-over is tested.
    EXPECT_EQ(calc.Arguments(), QStringList{ScratchPath(QStringLiteral("libro.xlsx"))});
}

} // namespace
} // namespace tavrin
