#include "notes/library/NotesReport.h"

#include "platform/report/Layout.h"
#include "platform/report/ReportPreview.h"

namespace tavrin {

namespace {

/// Millimetres of the report's layout.
QRectF Mm(double left, double top, double width, double height)
{
    return {left * UnitsPerMm, top * UnitsPerMm, width * UnitsPerMm, height * UnitsPerMm};
}

/// A font given in pixels of the screen, as the notes report states its sizes.
TextStyle Pixels(double pixels, bool bold = false, bool italic = false)
{
    TextStyle style;
    style.family = QStringLiteral("Arial");
    style.size = pixels * 72.0 / UnitsPerInch;
    style.bold = bold;
    style.italic = italic;
    return style;
}

ReportElement Text(ElementKind kind, const QString &text, QRectF rect, TextStyle font)
{
    ReportElement element;
    element.kind = kind;
    element.text = text;
    element.rect = rect;
    element.font = std::move(font);
    element.wordWrap = true;
    return element;
}

ReportElement Field(const QString &field, QRectF rect)
{
    ReportElement element = Text(ElementKind::DataField, QString(), rect, Pixels(13));
    element.dataSet = QStringLiteral("QryGnNotas");
    element.field = field;
    element.alignment = Qt::AlignJustify;
    element.autoStretch = true;
    return element;
}

} // namespace

ReportDefinition NotesReportLayout()
{
    ReportDefinition report;
    report.title = QStringLiteral("Notas - Tavrin HCM");
    report.page.paperMm = {210, 297};
    report.page.leftMm = report.page.topMm = report.page.rightMm = report.page.bottomMm = 10;
    report.dataSet = QStringLiteral("QryGnNotas");
    ReportBand header;
    header.type = BandType::PageHeader;
    header.name = QStringLiteral("Encabezado");
    header.height = 10 * UnitsPerMm;
    ReportElement title =
        Text(ElementKind::Label, QStringLiteral("NOTAS TAVRIN HCM"), Mm(5, 0, 70, 10), Pixels(32, true));
    // At 24 points the title is wider than its box; it is shown whole rather than cut.
    title.autoSize = true;
    header.elements.push_back(title);
    ReportBand notes;
    notes.type = BandType::Detail;
    notes.name = QStringLiteral("Notas");
    notes.height = 17 * UnitsPerMm;
    notes.stretch = true;
    // The labels are printed as they were always written: the subject under "Asunto", the free text under "Tema".
    notes.elements.push_back(Text(ElementKind::Label, QStringLiteral("Asunto"), Mm(5, 0, 15, 4), Pixels(13, true)));
    notes.elements.push_back(Field(QStringLiteral("TEM_NOTA"), Mm(5, 4, 175, 4)));
    notes.elements.push_back(Text(ElementKind::Label, QStringLiteral("Tema"), Mm(5, 9, 15, 4), Pixels(13, true)));
    notes.elements.push_back(Field(QStringLiteral("LIT_NOTA"), Mm(5, 13, 175, 4)));
    ReportBand footer;
    footer.type = BandType::PageFooter;
    footer.name = QStringLiteral("Pie");
    footer.height = 4 * UnitsPerMm;
    ReportElement product = Text(ElementKind::Label, QStringLiteral("Tavrin"), Mm(0, 0, 40, 4), Pixels(11));
    product.alignment = Qt::AlignHCenter;
    footer.elements.push_back(product);
    footer.elements.push_back(
        Text(ElementKind::Memo, QStringLiteral("Usuario: [gStCodUsua]"), Mm(60, 0, 50, 4), Pixels(11)));
    footer.elements.push_back(
        Text(ElementKind::Label, QStringLiteral("Tavrin by Senvora"), Mm(110, 0, 50, 4), Pixels(11)));
    footer.elements.push_back(
        Text(ElementKind::Label, QStringLiteral("Tessaryn"), Mm(160, 0, 36, 4), Pixels(11, false, true)));
    report.bands = {header, notes, footer};
    return report;
}

PreparedReport PrepareNotesReport(const NotesReportRequest &request)
{
    ReportContext context;
    context.AddDataSet(QStringLiteral("QryGnNotas"), request.notes);
    const QString user = request.user;
    context.variables = [user](const QString &name) -> std::optional<QVariant> {
        if (name.compare(u"gStCodUsua", Qt::CaseInsensitive) == 0)
            return QVariant(user);
        return std::nullopt;
    };
    return PrepareReport(NotesReportLayout(), context);
}

void ShowNotesReport(const NotesReportRequest &request)
{
    PreviewOptions options;
    options.pdfTitle = QStringLiteral("Notas - Tavrin HCM");
    options.pdfAuthor = QStringLiteral("Tessaryn");
    options.zoom = 100;
    ShowPreview(PrepareNotesReport(request), options);
}

} // namespace tavrin
