/*
 * Computes what the report structures need beyond plain storage: fonts and text widths, page and
 * column sizes in design units, lookups by name, and the names shown for kinds and types. The size
 * methods build on each other: column width comes from band width, which comes from the page as
 * turned by its orientation. The lookups are linear scans that ignore case, and the check for a
 * free name rests on them. Pointers they return point into the vectors of the definition, so
 * adding or removing bands, elements or datasets can invalidate them.
 */
#include "platform/report/ReportModel.h"

#include "platform/report/RichTextDocument.h"

#include <QFontMetricsF>

#include <algorithm>

namespace tavrin {

QFont TextStyle::Font(double scale) const
{
    QFont font(family);
    // Scaled painters ask for sizes below a point; only a size of nothing is refused.
    font.setPointSizeF(std::max(0.01, size * scale));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    // Measured and drawn glyphs must agree across devices, so that a line that fits on the screen fits on paper.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

// Image, data image, shape and chart kinds fall to the default, as does any kind added later until
// it is listed here.
bool ReportElement::IsText() const
{
    switch (kind) {
    case ElementKind::Label:
    case ElementKind::Memo:
    case ElementKind::DataField:
    case ElementKind::Expression:
    case ElementKind::SystemField:
    case ElementKind::RichText:
    case ElementKind::DataRichText:
        return true;
    default:
        return false;
    }
}

// Changes only the size; the top left corner stays. Only the first line of the text is measured,
// so later lines of a memo don't widen it.
void ReportElement::FitWidthToText()
{
    // Uses the unscaled font on the shared measuring device, so the result doesn't depend on a
    // zoom.
    const QFontMetricsF metrics(font.Font(), &MeasureDevice());
    // A system field's `text` is just its leading part. A sample date stands in for the value,
    // which is known only at printing, so "Fecha: " is measured as "Fecha: 00/00/0000".
    const QString line =
        (kind == ElementKind::SystemField ? text + QStringLiteral("00/00/0000") : text).section(u'\n', 0, 0);
    // The two extra units leave room beside the last glyph, and an empty text still gets a width
    // of 5, so the element doesn't vanish.
    rect.setWidth(std::max(5.0, metrics.horizontalAdvance(line) + 2));
    // The height can grow to one line but doesn't shrink, which keeps a height that was set
    // larger.
    rect.setHeight(std::max(rect.height(), metrics.lineSpacing()));
}

bool ReportElement::HasData() const
{
    return kind == ElementKind::DataField || kind == ElementKind::DataImage || kind == ElementKind::DataRichText;
}

// `paperMm` stays portrait whatever the orientation; only this result is turned. Letter paper,
// 215.9 by 279.4 mm, gives 816 by 1056 units, or 1056 by 816 in landscape.
QSizeF PageSetup::PageSize() const
{
    const QSizeF size = paperMm * UnitsPerMm;
    return landscape ? size.transposed() : size;
}

// Letter in portrait with margins of 10 mm leaves 816 - 75.6 = 740.4 units. Margins wider than the
// page give 1, so callers don't get a zero or negative width.
double PageSetup::BandWidth() const
{
    return std::max(1.0, PageSize().width() - (leftMm + rightMm) * UnitsPerMm);
}

// The spaces lie between columns, hence one fewer than the columns. With a band width of 740.4,
// three columns and 5 mm between them, each gets (740.4 - 37.8) / 3 = 234.2 units. A column count
// below one is taken as one, which also avoids a division by zero.
double PageSetup::ColumnWidth() const
{
    const int count = std::max(1, columns);
    return std::max(1.0, (BandWidth() - (count - 1) * columnSpaceMm * UnitsPerMm) / count);
}

const std::vector<PaperSize> &PaperSizes()
{
    // PageSetupDialog fills its combo box in this order and maps the chosen index straight back to
    // this list, so both must keep the same order.
    static const std::vector<PaperSize> sizes = {
        {"Carta", {215.9, 279.4}}, {"Oficio", {215.9, 355.6}}, {"A4", {210, 297}},
        {"A5", {148, 210}},        {"A3", {297, 420}},         {"Ejecutivo", {184.15, 266.7}},
    };
    return sizes;
}

// Shares the const search. Casting the const away is valid because this overload runs only on a
// definition that isn't const.
ReportBand *ReportDefinition::FindBand(const QString &name)
{
    return const_cast<ReportBand *>(std::as_const(*this).FindBand(name));
}

// With duplicate names the first band in the vector wins. An empty name matches a band without a
// name, unlike in FindElement.
const ReportBand *ReportDefinition::FindBand(const QString &name) const
{
    for (const ReportBand &band : bands)
        if (band.name.compare(name, Qt::CaseInsensitive) == 0)
            return &band;
    return nullptr;
}

// First in the order of the vector, which may differ from the order on the page.
const ReportBand *ReportDefinition::FirstBand(BandType type) const
{
    for (const ReportBand &band : bands)
        if (band.type == type)
            return &band;
    return nullptr;
}

// Elements without a name are skipped, so an empty name finds nothing.
ReportElement *ReportDefinition::FindElement(const QString &name)
{
    for (ReportBand &band : bands)
        for (ReportElement &element : band.elements)
            if (!element.name.isEmpty() && element.name.compare(name, Qt::CaseInsensitive) == 0)
                return &element;
    return nullptr;
}

DataSetDef *ReportDefinition::FindDataSet(const QString &name)
{
    for (DataSetDef &def : dataSets)
        if (def.name.compare(name, Qt::CaseInsensitive) == 0)
            return &def;
    return nullptr;
}

bool ReportDefinition::NameInUse(const QString &name) const
{
    // The cast only reaches the two lookups that have no const overload; nothing is changed
    // through it.
    auto *self = const_cast<ReportDefinition *>(this);
    return FindBand(name) || self->FindElement(name) || self->FindDataSet(name);
}

// Gaps are filled: with "Banda1" and "banda3" in use, the prefix "Banda" gives "Banda2". The name
// isn't reserved, so two calls without adding the first result return the same name.
QString ReportDefinition::FreeName(const QString &prefix) const
{
    for (int number = 1;; ++number) {
        const QString name = prefix + QString::number(number);
        if (!NameInUse(name))
            return name;
    }
}

// The page header ranks above the title. Detail, sub-detail and child share rank 4, so sorting by
// this rank must be stable to keep each child after the band it follows.
int PageRank(BandType type)
{
    switch (type) {
    case BandType::PageHeader:
        return 0;
    case BandType::Title:
        return 1;
    case BandType::ColumnHeader:
        return 2;
    case BandType::GroupHeader:
        return 3;
    case BandType::Detail:
    case BandType::SubDetail:
    case BandType::Child:
        return 4;
    case BandType::GroupFooter:
        return 5;
    case BandType::Summary:
        return 6;
    case BandType::PageFooter:
        return 7;
    }
    return 4;
}

// Everything not passed keeps its default, including the family and an empty name, so FindElement
// can't find the result until the caller names it.
ReportElement TextElement(ElementKind kind, const QString &text, QRectF rect, double size, bool bold)
{
    ReportElement element;
    element.kind = kind;
    element.text = text;
    element.rect = rect;
    element.font.size = size;
    element.font.bold = bold;
    return element;
}

// The switch has no default, so a compiler that checks enum switches can point out a kind added
// without a name. A value outside the enum gives an empty string.
QString ElementKindName(ElementKind kind)
{
    switch (kind) {
    case ElementKind::Label:
        return QStringLiteral("Etiqueta");
    case ElementKind::Memo:
        return QStringLiteral("Memo");
    case ElementKind::DataField:
        return QStringLiteral("Campo de datos");
    case ElementKind::Expression:
        return QStringLiteral("Expresión");
    case ElementKind::SystemField:
        return QStringLiteral("Campo del sistema");
    case ElementKind::Shape:
        return QStringLiteral("Figura");
    case ElementKind::Image:
        return QStringLiteral("Imagen");
    case ElementKind::DataImage:
        return QStringLiteral("Imagen desde un campo de datos");
    case ElementKind::RichText:
        return QStringLiteral("Texto enriquecido");
    case ElementKind::DataRichText:
        return QStringLiteral("Texto enriquecido desde un campo de datos");
    case ElementKind::Chart:
        return QStringLiteral("Gráfico");
    }
    return {};
}

QString BandTypeName(BandType type)
{
    switch (type) {
    case BandType::Title:
        return QStringLiteral("Título");
    case BandType::PageHeader:
        return QStringLiteral("Encabezado de página");
    case BandType::ColumnHeader:
        return QStringLiteral("Encabezado de columna");
    case BandType::Detail:
        return QStringLiteral("Detalle");
    case BandType::SubDetail:
        return QStringLiteral("Banda subdetalle");
    case BandType::Child:
        return QStringLiteral("Banda hija");
    case BandType::GroupHeader:
        return QStringLiteral("Encabezado de grupo");
    case BandType::GroupFooter:
        return QStringLiteral("Pie de grupo");
    case BandType::Summary:
        return QStringLiteral("Sumatoria");
    case BandType::PageFooter:
        return QStringLiteral("Pie de página");
    }
    return {};
}

QString SystemDataName(SystemData data)
{
    switch (data) {
    case SystemData::Date:
        return QStringLiteral("Date");
    case SystemData::Time:
        return QStringLiteral("Time");
    case SystemData::DateTime:
        return QStringLiteral("Date/Time");
    case SystemData::DetailCount:
        return QStringLiteral("Detailcounter");
    case SystemData::DetailNumber:
        return QStringLiteral("Detailnumber");
    case SystemData::PageNumber:
        return QStringLiteral("Pagenumber");
    case SystemData::ReportTitle:
        return QStringLiteral("Reporttitle");
    }
    return {};
}

QString ShapeKindName(ShapeKind shape)
{
    switch (shape) {
    case ShapeKind::Circle:
        return QStringLiteral("Círculo");
    case ShapeKind::HorizontalLine:
        return QStringLiteral("línea horizontal");
    case ShapeKind::Rectangle:
        return QStringLiteral("Rectángulo");
    case ShapeKind::LeftRightLines:
        return QStringLiteral("líneas a la derecha y a la izquierda");
    case ShapeKind::TopBottomLines:
        return QStringLiteral("líneas arriba y abajo");
    case ShapeKind::VerticalLine:
        return QStringLiteral("línea vertical");
    }
    return {};
}

} // namespace tavrin
