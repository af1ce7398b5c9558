/*
 * Turns lists of messages into a paged report and opens it in the preview. The layout is built in
 * code as bands, while the messages become rows of an in-memory dataset; PrepareReport joins the
 * two into pages. They meet only by name, so the dataset name and the two column names must be
 * spelled alike in the layout and in the rows. The showing function runs the preparing one, which
 * in turn builds the layout.
 */
#include "platform/report/MessageReport.h"

#include "platform/core/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/Layout.h"

namespace tavrin {

ReportDefinition MessageReportLayout(const MessageReport &data)
{
    ReportDefinition report;
    report.title = data.title;
    report.page.paperMm = {215.9, 279.4};
    const double width = report.page.BandWidth();
    ReportBand header;
    header.type = BandType::PageHeader;
    header.name = QStringLiteral("Encabezado");
    header.height = 96;
    // Without a logo the texts still start at 92, so the header keeps its shape.
    if (!data.companyLogo.isEmpty()) {
        ReportElement logo;
        logo.kind = ElementKind::Image;
        logo.picture = data.companyLogo;
        logo.rect = QRectF(0, 0, 86, 86);
        header.elements.push_back(logo);
    }
    header.elements.push_back(TextElement(ElementKind::Label, data.companyName, {92, 4, 420, 18}, 11, true));
    header.elements.push_back(TextElement(ElementKind::Label, data.companyNumber, {92, 24, 300, 14}));
    header.elements.push_back(TextElement(ElementKind::Label, data.definition, {92, 42, 420, 16}, 9, true));
    header.elements.push_back(TextElement(ElementKind::Label, data.title, {92, 62, 420, 16}, 9, true));
    ReportElement page =
        TextElement(ElementKind::SystemField, QStringLiteral("Página: "), {width - 130, 4, 130, 14}, 7);
    page.system = SystemData::PageNumber;
    header.elements.push_back(page);
    header.elements.push_back(TextElement(ElementKind::Label, QStringLiteral("Fecha: ") + DateToText(data.printedAt),
                                          {width - 130, 20, 130, 14}, 7));
    header.elements.push_back(TextElement(ElementKind::Label, QStringLiteral("Hora: ") + TimeToText(data.printedAt),
                                          {width - 130, 36, 130, 14}, 7));
    report.bands.push_back(header);
    // One list after the other, each opened by a group of its own.
    ReportBand group;
    // The group band has no elements of its own, so it only puts 8 units of space before a list.
    group.type = BandType::GroupHeader;
    group.name = QStringLiteral("Lista");
    group.expression = QStringLiteral("LISTA");
    group.height = 8;
    report.bands.push_back(group);
    ReportBand band;
    band.type = BandType::Detail;
    band.name = QStringLiteral("Mensajes");
    band.height = 18;
    ReportElement message = TextElement(ElementKind::DataRichText, QString(), {0, 1, width, 16}, 8);
    message.dataSet = QStringLiteral("Mensajes");
    message.field = QStringLiteral("TXT_ERRO");
    // A long message wraps and makes its band taller than the 18 units given above.
    message.autoStretch = true;
    band.elements.push_back(message);
    report.bands.push_back(band);
    report.dataSet = QStringLiteral("Mensajes");
    ReportBand footer;
    footer.type = BandType::PageFooter;
    footer.name = QStringLiteral("Pie");
    footer.height = 20;
    QStringList lines = data.footer;
    lines << QStringLiteral("Tavrin by Senvora") << QStringLiteral("Tessaryn");
    // The footer lines share the width in equal columns: with four lines and a width of 720, they
    // start at 0, 180, 360 and 540, each 176 wide.
    const double step = width / std::max<qsizetype>(1, lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        footer.elements.push_back(TextElement(ElementKind::Label, lines[i], {step * double(i), 2, step - 4, 14}, 7));
    // The last element exists even when the caller gives no footer lines, because two are appended
    // above.
    footer.elements.back().font.italic = true;
    report.bands.push_back(footer);
    return report;
}

PreparedReport PrepareMessageReport(const MessageReport &data)
{
    RowSet rows({{.name = QStringLiteral("LISTA"), .type = FieldType::Integer},
                 {.name = QStringLiteral("TXT_ERRO"), .type = FieldType::Memo}});
    // Lists are numbered from 1, and an empty one leaves no row: {a, b}, {}, {c} gives (1, a), (1,
    // b), (3, c).
    for (size_t list = 0; list < data.lists.size(); ++list)
        for (const QString &message : data.lists[list])
            rows.AppendRow({int(list) + 1, message});
    // The context only points to this dataset, so it has to live until PrepareReport returns.
    TClientDataSet messages;
    messages.OpenRows(std::move(rows));
    ReportContext context;
    context.now = data.printedAt;
    context.AddDataSet(QStringLiteral("Mensajes"), &messages);
    return PrepareReport(MessageReportLayout(data), context);
}

// The pages are prepared before the preview opens, so a layout error reaches the caller and no
// window appears.
void ShowMessageReport(const MessageReport &report, QWidget *parent)
{
    PreviewOptions options;
    options.pdfTitle = report.title;
    options.pdfAuthor = QStringLiteral("Tessaryn");
    options.zoom = 100;
    ShowPreview(PrepareMessageReport(report), options, parent);
}

} // namespace tavrin
