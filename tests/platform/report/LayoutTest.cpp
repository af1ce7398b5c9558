/*
 * Runs reports over small in-memory data sets through PrepareReport and examines the pages that
 * come out. Text is read with PageText, positions from the items of a page, and what only shows in
 * drawing, such as pictures, frames and alignment, by painting a page with DrawPage and counting
 * pixels. Several tests give content too tall for a page, where the layout must both keep the text
 * and come to an end.
 */
#include "platform/core/Errors.h"
#include "tests/platform/report/ReportSamples.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

namespace tavrin {
namespace {

using testing::HasSubstr;

// Joins the pages in order, so comparing two indexOf results tells which text is printed first,
// across pages too.
QString AllText(const PreparedReport &prepared)
{
    QString text;
    for (int page = 0; page < int(prepared.pages.size()); ++page)
        text += prepared.PageText(page).join(u'\n') + u'\n';
    return text;
}

TEST(ReportLayout, EveryRowOnceWithHeadersAndPageNumbersOnEveryPage)
{
    SampleData data(SampleRows(250));
    const PreparedReport prepared = PrepareReport(ListReport(), data.context);
    ASSERT_GT(prepared.pages.size(), 3u);
    QMap<QString, int> seen;
    for (int page = 0; page < int(prepared.pages.size()); ++page) {
        const QString text = prepared.PageText(page).join(u'\n');
        EXPECT_THAT(text.toStdString(), HasSubstr("LISTADO DE EMPLEADOS")) << "page " << page + 1;
        EXPECT_THAT(text.toStdString(), HasSubstr(QStringLiteral("Página: %1").arg(page + 1).toStdString()));
        EXPECT_THAT(text.toStdString(), HasSubstr("Código"));
        EXPECT_THAT(text.toStdString(), HasSubstr("Pie de página"));
        const QRegularExpression row(QStringLiteral("Empleado \\d{4}"));
        for (auto match = row.globalMatch(text); match.hasNext();)
            ++seen[match.next().captured()];
        for (const PreparedItem &item : prepared.pages[size_t(page)].items)
            EXPECT_LE(item.rect.bottom(), prepared.pages[size_t(page)].size.height()) << item.text.toStdString();
    }
    // 250 keys show that no row is missing; the loop then shows that none is printed twice.
    EXPECT_EQ(seen.size(), 250);
    for (auto it = seen.begin(); it != seen.end(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    // The layout walks the whole data set, so it must put the cursor back where the caller had it.
    EXPECT_EQ(data.dataSet.RecNo(), 1) << "the cursor comes back";
}

TEST(ReportLayout, GroupFootersTotalTheirGroupAndTheSummaryTheWhole)
{
    SampleData data(SampleRows(25, 10));
    ReportDefinition report = ListReport();
    ReportBand header =
        Band(BandType::GroupHeader, 20, {Expression("'Departamento ' + STR(DEPTO)", {0, 0, 300, 16})}, "Grupo");
    // A new group starts when this expression changes its value; DEPTO goes from 1 to 2 after row
    // 10.
    header.expression = "DEPTO";
    // SUM in the footer covers just its group, while the same SUM in the summary covers every row,
    // so each band needs totals of its own.
    ReportBand footer =
        Band(BandType::GroupFooter, 20,
             {Expression("'Total ' + STR(DEPTO) + ': ' + STR(SUM(SALARIO)) + ' en ' + STR(COUNT())", {0, 0, 500, 16})},
             "PieGrupo");
    footer.parent = "Grupo";
    report.bands.push_back(header);
    report.bands.push_back(footer);
    report.bands.push_back(
        Band(BandType::Summary, 20, {Expression("'Gran total: ' + STR(SUM(SALARIO))", {0, 0, 500, 16})}, "Sumario"));
    const QString text = AllText(PrepareReport(report, data.context));
    // Rows 1-10, 11-20 and 21-25; salaries are 1000 + the row.
    EXPECT_THAT(text.toStdString(), HasSubstr("Total 1: 10055 en 10"));
    // Rows 11 to 20 add 155 to 10 x 1000, giving 10155; rows 21 to 25 add 115 to 5000; all 25 rows
    // give 25000 + 325.
    EXPECT_THAT(text.toStdString(), HasSubstr("Total 2: 10155 en 10"));
    EXPECT_THAT(text.toStdString(), HasSubstr("Total 3: 5115 en 5"));
    EXPECT_THAT(text.toStdString(), HasSubstr("Gran total: 25325"));
    EXPECT_EQ(text.count(QStringLiteral("Departamento ")), 3);
    EXPECT_LT(text.indexOf("Empleado 0010"), text.indexOf("Total 1:"));
    EXPECT_LT(text.indexOf("Total 1:"), text.indexOf("Departamento 2"));
    EXPECT_LT(text.indexOf("Departamento 2"), text.indexOf("Empleado 0011"));
}

// By default the memo stands at 4 to 20 and the label Tema at 24 to 40 in a band 44 high. The memo
// may stretch, so Tema shows whether what lies below gives way.
ReportDefinition NotesReport(double memoTop = 4)
{
    ReportDefinition report;
    report.dataSet = "Query1";
    report.page.paperMm = {210, 297};
    report.bands.push_back(Band(BandType::PageHeader, 20, {Label("NOTAS", {0, 0, 200, 16})}));
    ReportElement memo = DataText("NOTA", {20, memoTop, 600, 16});
    memo.autoStretch = true;
    ReportElement below = Label("Tema", {20, memoTop + 20, 60, 16});
    report.bands.push_back(Band(BandType::Detail, memoTop + 40, {Label("Asunto", {20, 0, 60, 4}), memo, below}));
    report.bands.push_back(Band(BandType::PageFooter, 20, {Label("Pie", {0, 0, 100, 16})}));
    return report;
}

TEST(ReportLayout, LongTextGrowsItsBandAndRunsOverPagesLosingNothing)
{
    // Each word carries its number, so a lost, repeated or misplaced word makes the lists differ.
    QStringList words;
    for (int i = 0; i < 3000; ++i)
        words.append(QStringLiteral("palabra%1").arg(i));
    // Row 2 gets the long note, leaving a normal row after it; finding Nota 3 shows that the
    // layout goes on once the text has run over.
    SampleData data(SampleRows(3, 10, {{2, words.join(u' ')}}));
    const PreparedReport prepared = PrepareReport(NotesReport(), data.context);
    ASSERT_GT(prepared.pages.size(), 2u);
    QStringList found;
    for (int page = 0; page < int(prepared.pages.size()); ++page) {
        const QString text = prepared.PageText(page).join(u' ');
        EXPECT_THAT(text.toStdString(), HasSubstr("NOTAS"));
        EXPECT_THAT(text.toStdString(), HasSubstr("Pie"));
        for (const QString &word : text.split(u' ', Qt::SkipEmptyParts))
            if (word.startsWith(u"palabra"))
                found.append(word);
    }
    EXPECT_EQ(found, words) << "every word once, in order";
    EXPECT_THAT(AllText(prepared).toStdString(), HasSubstr("Nota 3"));
}

TEST(ReportLayout, AnElementBelowAGrownOneMovesDown)
{
    SampleData data(SampleRows(1, 10, {{1, QString(QStringLiteral("texto largo ")).repeated(200)}}));
    const PreparedReport prepared = PrepareReport(NotesReport(), data.context);
    double memoBottom = 0;
    // -1 makes the last check fail if the label is not on the first page.
    double tema = -1;
    for (const PreparedItem &item : prepared.pages[0].items) {
        // The memo may come out as several items, so the lowest bottom counts.
        if (item.text.startsWith(u"texto largo"))
            memoBottom = std::max(memoBottom, item.rect.bottom());
        if (item.text == u"Tema")
            tema = item.rect.top();
    }
    EXPECT_GT(memoBottom, 100);
    EXPECT_GE(tema, memoBottom - 0.5);
}

TEST(ReportLayout, AnElementTallerThanAPageEnds)
{
    SampleData data(SampleRows(3));
    ReportDefinition report = ListReport();
    ReportElement shape;
    shape.kind = ElementKind::Shape;
    // Each of the three rows makes a band 5000 high, more than a page, so at least 3 pages are
    // due; the upper bound of 12 catches a layout that keeps adding pages.
    shape.rect = QRectF(0, 0, 100, 5000);
    report.bands[2].elements.push_back(shape);
    report.bands[2].height = 5000;
    const PreparedReport prepared = PrepareReport(report, data.context);
    EXPECT_GE(prepared.pages.size(), 3u);
    EXPECT_LE(prepared.pages.size(), 12u);
    EXPECT_THAT(AllText(prepared).toStdString(), HasSubstr("Empleado 0003"));
}

TEST(ReportLayout, ASingleLineTallerThanThePageEnds)
{
    SampleData data(SampleRows(2));
    ReportDefinition report = ListReport();
    // Such a line cannot fit on a page, so waiting for one with more room would never end. The
    // layout has to place it anyway and go on.
    report.bands[2].elements[1].font.size = 500;
    report.bands[2].elements[1].autoStretch = true;
    const PreparedReport prepared = PrepareReport(report, data.context);
    EXPECT_LE(prepared.pages.size(), 50u);
}

TEST(ReportLayout, SystemFieldsSubDetailsAndChildBands)
{
    SampleData data(SampleRows(2));
    // The context is given a pointer to this data set, so it must live until PrepareReport has
    // returned.
    TClientDataSet lines;
    RowSet detailRows({{.name = "LINEA", .type = FieldType::String}});
    detailRows.AppendRow({QStringLiteral("línea a")});
    detailRows.AppendRow({QStringLiteral("línea b")});
    lines.OpenRows(std::move(detailRows));
    data.context.AddDataSet("Lineas", &lines);
    ReportDefinition report = ListReport();
    ReportElement date;
    date.kind = ElementKind::SystemField;
    date.system = SystemData::Date;
    date.text = "Fecha: ";
    date.rect = {300, 5, 200, 16};
    report.bands[0].elements.push_back(date);
    // The sub-detail runs over the rows of Lineas for each detail row, so with two employees
    // "línea a" is printed twice and Lineas has to be read from its start again.
    ReportBand sub = Band(BandType::SubDetail, 18, {}, "Sub");
    ReportElement line;
    line.kind = ElementKind::DataField;
    line.dataSet = "Lineas";
    line.field = "LINEA";
    line.rect = {40, 0, 200, 16};
    sub.elements.push_back(line);
    sub.dataSet = "Lineas";
    report.bands.push_back(sub);
    ReportBand child = Band(BandType::Child, 18, {Label("hija", {0, 0, 100, 16})}, "Hija");
    // The child is tied to the detail band by name. It prints before the sub-detail rows although
    // it stands after their band in the list.
    child.parent = report.bands[2].name;
    report.bands.push_back(child);
    const QString text = AllText(PrepareReport(report, data.context));
    EXPECT_THAT(text.toStdString(), HasSubstr("Fecha: 15/03/2024"));
    EXPECT_EQ(text.count("línea a"), 2);
    EXPECT_EQ(text.count("hija"), 2);
    EXPECT_LT(text.indexOf("Empleado 0001"), text.indexOf("hija"));
    EXPECT_LT(text.indexOf("hija"), text.indexOf("línea a"));
}

TEST(ReportLayout, AWrongExpressionNamesItsElement)
{
    SampleData data(SampleRows(2));
    ReportDefinition report = ListReport();
    // The text breaks off after the bracket. An expression is built from its text alone, so the
    // layout must add the element's name to the error.
    ReportElement bad = Expression("SUM(", {0, 0, 100, 16});
    bad.name = "Total";
    report.bands[2].elements.push_back(bad);
    try {
        (void)PrepareReport(report, data.context);
        FAIL() << "no error";
    } catch (const ConversionError &error) {
        EXPECT_THAT(error.Message().toStdString(), HasSubstr("Total"));
    }
}

TEST(ReportLayout, RichTextRendersTagsAndLoadsNothingFromOutside)
{
    const QString picture = ScratchPath("rojo.png");
    // The picture really exists, so a page without red means that it was not loaded, not that the
    // path was wrong.
    QImage red(50, 50, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(picture));
    ReportDefinition report;
    ReportElement rich;
    rich.kind = ElementKind::RichText;
    // The same file is named twice, once as a file URL and once as a plain path, and neither may
    // reach the page.
    rich.text = QStringLiteral("<b>Negrita</b> y <i>cursiva</i><br><img src=\"file://%1\" width=50 height=50>"
                               "<img src=\"%1\" width=50 height=50>")
                    .arg(picture);
    rich.rect = {0, 0, 300, 120};
    report.bands.push_back(Band(BandType::Detail, 120, {rich}));
    // With an empty context and no data set named, the detail band is still printed once.
    const PreparedReport prepared = PrepareReport(report, ReportContext{});
    ASSERT_EQ(prepared.pages.size(), 1u);
    EXPECT_THAT(prepared.PageText(0).join(u' ').toStdString(), HasSubstr("Negrita y cursiva"));
    QImage page(prepared.pages[0].size.toSize(), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&page);
        DrawPage(painter, prepared, 0, 1);
    }
    int redPixels = 0;
    int darkPixels = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            redPixels += c.red() > 200 && c.green() < 60;
            darkPixels += c.lightness() < 100;
        }
    EXPECT_EQ(redPixels, 0);
    EXPECT_GT(darkPixels, 50) << "the text was drawn";
}

/// The page drawn on white at one pixel a unit.
QImage Drawn(const PreparedReport &prepared)
{
    QImage page(prepared.pages[0].size.toSize(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    DrawPage(painter, prepared, 0, 1);
    return page;
}

// QRect counts right and bottom as the last pixel inside, hence <=. A height of 3 from 59 covers
// rows 59 to 61.
int PixelsIn(const QImage &page, const QRect &area, const std::function<bool(const QColor &)> &which)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += which(page.pixelColor(x, y));
    return count;
}

TEST(ReportLayout, PicturesAndRichTextFromFieldsFramesAndAlignmentReachThePage)
{
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(red.save(&buffer, "PNG"));
    RowSet rows({{.name = "FOTO", .type = FieldType::Graphic}, {.name = "TEXTO", .type = FieldType::Memo}});
    rows.AppendRow({png, QStringLiteral("<b>Texto</b> <i>enriquecido</i>")});
    SampleData data(std::move(rows));

    ReportElement picture = DataText("FOTO", {0, 0, 40, 40});
    picture.kind = ElementKind::DataImage;
    ReportElement rich = DataText("TEXTO", {60, 0, 300, 30});
    rich.kind = ElementKind::DataRichText;
    ReportElement framed = Label("marco", {0, 60, 200, 20});
    framed.frame = {true, true, true, true, Qt::blue, 2, Qt::SolidLine};
    ReportElement right = Label("derecha", {0, 100, 400, 20});
    right.alignment = Qt::AlignRight;
    ReportDefinition report;
    report.dataSet = QStringLiteral("Query1");
    report.bands.push_back(Band(BandType::Detail, 140, {picture, rich, framed, right}));
    const PreparedReport prepared = PrepareReport(report, data.context);
    ASSERT_EQ(prepared.pages.size(), 1u);
    EXPECT_THAT(prepared.PageText(0).join(u' ').toStdString(), HasSubstr("Texto enriquecido"));

    const QImage page = Drawn(prepared);
    // The picture stands at 0, 0 in the band and is the first item, so its corner is the band's
    // origin on the page.
    const QPointF origin = prepared.pages[0].items.front().rect.topLeft();
    const auto at = [&](int x, int y, int w, int h) { return QRect(origin.toPoint() + QPoint(x, y), QSize(w, h)); };
    const auto isRed = [](const QColor &c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    const auto isBlue = [](const QColor &c) { return c.blue() > 200 && c.red() < 60; };
    const auto isDark = [](const QColor &c) { return c.lightness() < 128; };
    EXPECT_GT(PixelsIn(page, at(5, 5, 30, 30), isRed), 800) << "the field's picture";
    EXPECT_GT(PixelsIn(page, at(60, 0, 300, 30), isDark), 30) << "the field's rich text";
    EXPECT_GT(PixelsIn(page, at(0, 59, 200, 3), isBlue), 150) << "the frame's top line";
    EXPECT_EQ(PixelsIn(page, at(0, 100, 250, 20), isDark), 0) << "right-aligned text leaves the left empty";
    // Without this, a label that was not drawn at all would pass the check on the empty left side.
    EXPECT_GT(PixelsIn(page, at(300, 100, 100, 20), isDark), 20);
}

} // namespace
} // namespace tavrin
