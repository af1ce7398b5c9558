// Writes a first input for each reader with the product's own writers, so that a fuzzer starts from files that
// read: `fuzz-seeds FOLDER` fills FOLDER/<reader>/.

#include "platform/cube/Pivot.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remoting/Wire.h"
#include "platform/report/ReportFiles.h"
#include "tests/platform/report/ReportSamples.h"

#include <QApplication>
#include <QCborArray>
#include <QDir>
#include <QFile>

#include <cstdio>

using namespace tavrin;

namespace {

// Set by main before any writer runs; every seed path is built from it.
QString folder;

// Makes the reader's folder as well as naming the file, since the writers are given a path to save
// to. A folder that already exists is no error.
QString Seed(const QString &reader, const QString &name)
{
    QDir().mkpath(folder + u'/' + reader);
    return folder + u'/' + reader + u'/' + name;
}

void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure too. The error ends the run through the catch in main, so
    // later seeds are not written.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw FileError(QStringLiteral("No se puede escribir %1").arg(path));
    }
}

// Leaves three seeds for the report reader: a whole definition, a bare list of elements and a set
// of prepared pages.
void Report()
{
    const ReportDefinition report = ListReport();
    SaveReportDefinition(report, Seed(QStringLiteral("report"), QStringLiteral("lista.qr2")));
    std::vector<ReportElement> elements;
    // EncodeElements takes one flat list, so the elements of all bands are joined in band order.
    for (const ReportBand &band : report.bands) {
        elements.insert(elements.end(), band.elements.begin(), band.elements.end());
    }
    Write(Seed(QStringLiteral("report"), QStringLiteral("elementos")), EncodeElements(elements));
    PreparedReport pages;
    pages.title = QStringLiteral("Nómina");
    // Items refer to a font by its index in the prepared report, so the index is obtained before
    // the text item is built.
    const int font = pages.FontIndex(TextStyle{});
    PreparedPage page{.size = QSizeF(210, 297), .items = {}};
    page.items.push_back({.rect = QRectF(10, 10, 50, 5), .text = QStringLiteral("Empleado 0001"), .font = font});
    page.items.push_back({.kind = PreparedItem::Kind::Box, .rect = QRectF(5, 5, 200, 20), .fill = true});
    // The same page twice, so that the seed has more than one page to read.
    pages.pages = {page, page};
    SavePreparedReport(pages, Seed(QStringLiteral("report"), QStringLiteral("paginas.qrp")));
}

void Cube()
{
    CubeDefinition cube;
    cube.rows = {QStringLiteral("DEPTO")};
    cube.columns = {QStringLiteral("PUESTO")};
    cube.measures = {{QStringLiteral("SALARIO"), Aggregate::Sum, QStringLiteral("Total")}};
    SaveCubeFile(Seed(QStringLiteral("cube"), QStringLiteral("plantilla")), cube);
    // The slice wraps the same cube definition and adds a chart kind.
    SaveSliceFile(Seed(QStringLiteral("cube"), QStringLiteral("rebanada")), {SliceLayout::Chart::Pie, cube});
}

void DataSetAndWire()
{
    const RowSet rows = SampleRows(3);
    TClientDataSet dataSet;
    dataSet.OpenRows(rows);
    dataSet.First();
    // Edited after loading, so that the saved file carries a changed row besides the untouched
    // ones.
    dataSet.Edit();
    dataSet.Fields()[1]->SetAsString(QStringLiteral("Cambiado"));
    dataSet.Post();
    dataSet.SaveToFile(Seed(QStringLiteral("dataset"), QStringLiteral("empleados.xml")));

    const FieldDefList &fields = rows.Fields();
    Delta delta{.commandText = QStringLiteral("SELECT * FROM EMPLEADOS"), .fields = fields, .changes = {}};
    // A change holds the old values, then the new ones. This one has the full old row, but new
    // values for only the first two columns, the first of them an empty QVariant.
    delta.changes.push_back(
        {UpdateKind::Modify, {1, QStringLiteral("A"), 1, 1000.5, QString()}, {QVariant(), QStringLiteral("B")}});
    // An inserted row has no old values, hence the empty list.
    delta.changes.push_back({UpdateKind::Insert, {}, {4, QStringLiteral("C"), 2, 10.0, QStringLiteral("nota")}});
    QCborMap apply = wire::EncodeDelta(delta);
    apply.insert(QLatin1String("k"), QStringLiteral("apply"));
    // One result for each change in the delta: the first keeps its default outcome, the second is
    // refused with a message.
    std::vector<ChangeResult> results(2);
    results[1].outcome = ChangeResult::Outcome::Refused;
    results[1].message = QStringLiteral("Clave duplicada");
    const QCborMap answer{{QLatin1String("k"), QStringLiteral("results")},
                          {QLatin1String("results"), wire::EncodeResults(results)}};
    // Two frames back to back, request and answer, so the seed also leads the reader across a
    // frame boundary.
    Write(Seed(QStringLiteral("wire"), QStringLiteral("apply")), wire::Frame(apply) + wire::Frame(answer));
    QByteArray batches;
    bool first = true;
    // The rows are split into several batches where needed, and only the first is encoded with the
    // flag set.
    for (const RowSet &batch : wire::SplitBatch(rows, 64)) {
        batches += wire::Frame(wire::EncodeBatch(batch, first));
        first = false;
    }
    Write(Seed(QStringLiteral("wire"), QStringLiteral("batches")), batches);
}

} // namespace

int main(int argc, char **argv)
{
    // Qt reads this when the application is made, so it must be set before; the tool then runs
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Exit code 2 means a wrong command line, 1 a seed that could not be made.
    if (argc != 2) {
        std::fprintf(stderr, "Uso: fuzz-seeds CARPETA\n");
        return 2;
    }
    folder = QString::fromLocal8Bit(argv[1]);
    try {
        Report();
        Cube();
        DataSetAndWire();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
