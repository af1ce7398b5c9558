/*
 * Writes report designs and prepared pages to scratch files, reads them back and compares.
 * EveryKind supplies a design with one element of each kind; SameDefinition compares designs field
 * by field, while prepared pages use their own operator==. The refusal tests start from the bytes
 * of a good file, alter them with Bytes and Write, and expect the loader to throw a FileError with
 * a readable message.
 */
#include "platform/core/Errors.h"
#include "platform/report/ReportFiles.h"
#include "tests/platform/report/ReportSamples.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>

namespace tavrin {
namespace {

using testing::HasSubstr;

ReportDefinition EveryKind()
{
    ReportDefinition report = ListReport();
    report.page.landscape = true;
    report.page.columns = 2;
    report.dataSets.push_back({"Query1", "DtsPTemporal", "SELECT * FROM BI_EMPLE", "", "", "", {}});
    report.dataSets.push_back({"QrEmple",
                               "DtsPTemporal",
                               "SELECT 1",
                               "Query1",
                               "cod_empr;cod_empl",
                               "cod_empr;cod_empl",
                               {{"cod_empr", FieldType::SmallInt}, {"cod_empl", FieldType::Float}}});
    // Band 2 is where the sample report has its detail band. The reference must not be used after
    // the push_back on bands below, which may move them.
    ReportBand &detail = report.bands[2];
    // Runs up to Chart as the last kind; a kind added after it would not be covered until this
    // bound moves.
    for (int kind = 0; kind <= int(ElementKind::Chart); ++kind) {
        ReportElement element;
        element.kind = ElementKind(kind);
        element.name = QStringLiteral("E%1").arg(kind);
        element.rect = {double(kind) * 10, 2, 9.5, 16};
        // An expression element needs text that parses, because one test also lays this design
        // out.
        element.text = element.kind == ElementKind::Expression ? QStringLiteral("'texto ñ' + STR(DEPTO)")
                                                               : QStringLiteral("texto ñ %1 [DEPTO]").arg(kind);
        element.font.bold = kind % 2;
        element.font.color = QColor(10, 20, 30, 200);
        element.frame.left = element.frame.bottom = true;
        element.frame.style = Qt::DotLine;
        element.alignment = Qt::AlignRight;
        element.autoStretch = kind % 3 == 0;
        element.shape = ShapeKind::Circle;
        element.brushStyle = Qt::CrossPattern;
        // A real PNG, written through the buffer into picture before the element is copied into
        // the band.
        if (element.kind == ElementKind::Image) {
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(Qt::blue);
            QBuffer buffer(&element.picture);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
        detail.elements.push_back(element);
    }
    report.bands.push_back(Band(BandType::GroupHeader, 20, {}, "G"));
    report.bands.back().expression = "DEPTO";
    return report;
}

// Only the fields named here are compared, so a new stored field must be added for the round trip
// to notice its loss.
bool SameDefinition(const ReportDefinition &a, const ReportDefinition &b)
{
    if (a.title != b.title || !(a.page == b.page) || a.bands.size() != b.bands.size()
        || a.dataSets.size() != b.dataSets.size() || a.dataSet != b.dataSet)
        return false;
    for (size_t i = 0; i < a.bands.size(); ++i) {
        const ReportBand &x = a.bands[i];
        const ReportBand &y = b.bands[i];
        if (x.name != y.name || x.type != y.type || x.height != y.height || x.expression != y.expression
            || x.elements.size() != y.elements.size())
            return false;
        for (size_t j = 0; j < x.elements.size(); ++j) {
            const ReportElement &e = x.elements[j];
            const ReportElement &f = y.elements[j];
            if (e.kind != f.kind || e.name != f.name || e.rect != f.rect || e.text != f.text || !(e.font == f.font)
                || !(e.frame == f.frame) || e.alignment != f.alignment || e.autoStretch != f.autoStretch
                || e.picture != f.picture || e.shape != f.shape || e.brushStyle != f.brushStyle)
                return false;
        }
    }
    for (size_t i = 0; i < a.dataSets.size(); ++i)
        if (a.dataSets[i].name != b.dataSets[i].name || a.dataSets[i].commandText != b.dataSets[i].commandText
            || a.dataSets[i].masterFields != b.dataSets[i].masterFields || a.dataSets[i].params != b.dataSets[i].params)
            return false;
    return true;
}

TEST(ReportFiles, ADesignComesBackAsItWasWritten)
{
    const ReportDefinition report = EveryKind();
    const QString path = ScratchPath("diseno.QR2");
    SaveReportDefinition(report, path);
    EXPECT_TRUE(SameDefinition(LoadReportDefinition(path), report));
}

TEST(ReportFiles, SavingOverADesignKeepsTheEarlierOneAsBackup)
{
    const QString path = ScratchPath("ventas.QR2");
    ReportDefinition first = ListReport();
    first.title = "primero";
    SaveReportDefinition(first, path, true);
    // The first save finds nothing to keep, so no backup appears. This holds only if the scratch
    // folder starts without the file.
    EXPECT_FALSE(QFile::exists(ScratchPath("ventas.BAK")));
    ReportDefinition second = first;
    second.title = "segundo";
    SaveReportDefinition(second, path, true);
    EXPECT_EQ(LoadReportDefinition(path).title, "segundo");
    EXPECT_EQ(LoadReportDefinition(ScratchPath("ventas.BAK")).title, "primero");
}

TEST(ReportFiles, PreparedPagesComeBackAsTheyWereWritten)
{
    SampleData data(SampleRows(120));
    ReportDefinition report = EveryKind();
    report.page.columns = 1;
    const PreparedReport prepared = PrepareReport(report, data.context);
    const QString path = ScratchPath("paginas.QRP");
    SavePreparedReport(prepared, path);
    EXPECT_EQ(LoadPreparedReport(path), prepared);
}

// EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value. A
// file that does not open gives empty bytes.
QByteArray Bytes(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Truncate drops the tail of a longer earlier file, as the same path is written again and again.
// The QFile closes at the end of the function, so the bytes are written out before a loader opens
// the file.
void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A load that throws another type is not caught here and so fails the test.
template <typename Load>
void ExpectRefused(const QString &path, Load load, const char *why)
{
    try {
        (void)load(path);
        ADD_FAILURE() << why << ": accepted";
    } catch (const FileError &error) {
        EXPECT_THAT(error.Message().toStdString(), HasSubstr("No fue posible leer el archivo")) << why;
    }
}

TEST(ReportFiles, CutForeignAndDamagedFilesAreRefusedWithAMessage)
{
    SampleData data(SampleRows(40));
    const QString design = ScratchPath("bueno.QR2");
    const QString pages = ScratchPath("bueno.QRP");
    SaveReportDefinition(EveryKind(), design);
    SavePreparedReport(PrepareReport(ListReport(), data.context), pages);
    const QString bad = ScratchPath("malo");
    for (const QString &source : {design, pages}) {
        const QByteArray good = Bytes(source);
        const auto load = [&](const QString &path) {
            if (source == design)
                return static_cast<void>(LoadReportDefinition(path));
            return static_cast<void>(LoadPreparedReport(path));
        };
        // The first three lengths cut near the start; the last one drops a single byte and must be
        // refused as well.
        for (const qsizetype length : {qsizetype(0), qsizetype(5), qsizetype(20), good.size() / 2, good.size() - 1}) {
            Write(bad, good.left(length));
            ExpectRefused(bad, load, "cut");
        }
        Write(bad, "<?xml version=\"1.0\"?><QuickReport/>");
        ExpectRefused(bad, load, "foreign");
        Write(bad, source == design ? Bytes(pages) : Bytes(design));
        ExpectRefused(bad, load, "the other kind");
        // The fixed seed makes each run damage the same bytes, so a failure can be repeated.
        QRandomGenerator random(20240315);
        for (int round = 0; round < 200; ++round) {
            QByteArray damaged = good;
            for (int flips = 1 + random.bounded(4); flips > 0; --flips)
                damaged[random.bounded(damaged.size())] = char(random.bounded(256));
            // A random byte can equal the one it replaces, which leaves the good file; that must
            // not count as damage.
            if (damaged == good)
                continue;
            Write(bad, damaged);
            // One changed byte anywhere must be enough, so the loaders need a check that covers
            // the whole content.
            ExpectRefused(bad, load, "damaged");
        }
    }
    EXPECT_THROW((void)LoadReportDefinition(ScratchPath("no-existe.QR2")), FileError);
}

TEST(ReportFiles, ANewerVersionIsRefusedAsSuch)
{
    const QString path = ScratchPath("nuevo.QR2");
    SaveReportDefinition(ListReport(), path);
    QByteArray bytes = Bytes(path);
    // Byte 9 holds the version. The loader has to judge it before any check of the whole content,
    // or the changed byte would be reported as damage.
    bytes[9] = char(ReportFileVersion + 1);
    Write(path, bytes);
    try {
        (void)LoadReportDefinition(path);
        FAIL();
    } catch (const FileError &error) {
        EXPECT_THAT(error.Message().toStdString(), HasSubstr("versión más nueva"));
    }
}

TEST(ReportFiles, ElementsTravelThroughTheClipboardFormat)
{
    // Held by value because the report it comes from is a temporary.
    const std::vector<ReportElement> elements = EveryKind().bands[2].elements;
    const std::vector<ReportElement> back = DecodeElements(EncodeElements(elements));
    ASSERT_EQ(back.size(), elements.size());
    EXPECT_EQ(back[3].text, elements[3].text);
    EXPECT_THROW((void)DecodeElements("otra cosa"), FileError);
}

} // namespace
} // namespace tavrin
