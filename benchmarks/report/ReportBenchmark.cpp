// A list of 10,000 rows of eight columns, from the dataset through the layout to a PDF file, against drawing the same
// texts at the same places straight onto a PDF writer.
#include "benchmarks/support/Ratio.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/Layout.h"
#include "tests/support/core/Sandbox.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>

namespace tavrin {
namespace {

constexpr int Rows = 10'000;
constexpr int Columns = 8;

// Even columns hold texts and odd ones whole numbers: row 3 begins "Texto 3-0", 31, "Texto 3-2",
// 33. The type and the value are both chosen by c % 2 and must agree.
RowSet Table()
{
    FieldDefList fields;
    for (int c = 0; c < Columns; ++c)
        fields.push_back(
            {.name = QStringLiteral("C%1").arg(c), .type = c % 2 ? FieldType::Integer : FieldType::String, .size = 30});
    RowSet rows(fields);
    for (int r = 0; r < Rows; ++r) {
        QVariantList values;
        for (int c = 0; c < Columns; ++c)
            values.append(c % 2 ? QVariant(r * 10 + c) : QVariant(QStringLiteral("Texto %1-%2").arg(r).arg(c)));
        rows.AppendRow(values);
    }
    return rows;
}

ReportDefinition List()
{
    ReportDefinition report;
    report.dataSet = QStringLiteral("Datos");
    ReportBand header;
    header.type = BandType::PageHeader;
    header.height = 24;
    ReportElement page;
    page.kind = ElementKind::SystemField;
    page.system = SystemData::PageNumber;
    page.text = QStringLiteral("Página: ");
    page.rect = QRectF(600, 4, 100, 16);
    header.elements.push_back(page);
    ReportBand detail;
    detail.type = BandType::Detail;
    detail.height = 18;
    for (int c = 0; c < Columns; ++c) {
        ReportElement field;
        field.kind = ElementKind::DataField;
        field.dataSet = report.dataSet;
        // The names must match those that Table gives its fields.
        field.field = QStringLiteral("C%1").arg(c);
        // A step of 92 with a width of 90 leaves a gap of 2 between columns; the last one runs
        // from 644 to 734.
        field.rect = QRectF(c * 92.0, 1, 90, 16);
        detail.elements.push_back(field);
    }
    report.bands = {header, detail};
    return report;
}

void Report(const QString &name)
{
    TClientDataSet data;
    data.OpenRows(Table());
    const ReportDefinition report = List();
    ReportContext context;
    // The elements find their rows by this name, so it has to be the one that the definition
    // carries.
    context.AddDataSet(report.dataSet, &data);
    const QString ours = ScratchPath("ours.pdf");
    const QString theirs = ScratchPath("theirs.pdf");

    // The baseline draws what the layout drew, so both files hold the same texts at the same places.
    const PreparedReport sample = PrepareReport(report, context);
    struct Text {
        QRectF rect;
        QString text;
    };
    // The texts are copied out before the timing, so the baseline pays for drawing alone, while
    // the other side lays the report out anew in each run.
    std::vector<std::vector<Text>> pages;
    for (const PreparedPage &page : sample.pages) {
        pages.emplace_back();
        for (const PreparedItem &item : page.items)
            pages.back().push_back({item.rect, item.text});
    }
    // The first page's size serves for all the pages of the baseline.
    const QSizeF size = sample.pages.front().size;

    PrintRatio(
        name, [&] { return SecondsOf([&] { ExportPdf(PrepareReport(report, context), ours); }); },
        [&] {
            return SecondsOf([&] {
                QPdfWriter writer(theirs);
                // The resolution, margins and page size are set before the painter starts, so that
                // they hold from the first page on.
                writer.setResolution(1200);
                writer.setPageMargins(QMarginsF(0, 0, 0, 0));
                // Layout units are 96 to the inch and points 72, so a width of 816 units becomes
                // 612 points.
                writer.setPageSize(QPageSize(size * (72.0 / 96.0), QPageSize::Point));
                // Declared after the writer, the painter is destroyed first, which finishes the
                // PDF while the clock still runs.
                QPainter painter(&writer);
                painter.scale(1200.0 / 96.0, 1200.0 / 96.0);
                QFont font(QStringLiteral("Arial"));
                // The painter's scale of 12.5 enlarges the font too, so the size is divided by it:
                // 0.8 points, once scaled, print as 10.
                font.setPointSizeF(10 * 96.0 / 1200.0);
                painter.setFont(font);
                for (size_t p = 0; p < pages.size(); ++p) {
                    // The writer already stands on its first page, so a call there would leave a
                    // blank one in front.
                    if (p > 0)
                        writer.newPage();
                    for (const Text &text : pages[p])
                        painter.drawText(text.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text.text);
                }
            });
        },
        5, [&] { return QStringLiteral("%1 páginas").arg(sample.pages.size()); });
}

} // namespace

void RunBenchmark(const QString &name)
{
    if (name == u"report")
        Report(name);
    else
        throw Error(QStringLiteral("No hay medición «%1»").arg(name));
}

} // namespace tavrin
