/*
 * Reads and paints pages that are already laid out, whose items carry their own rectangles in
 * design units. PrintPages and ExportPdf each ready a device with the first page's size, then
 * share PaintPages, which scales each page to the device and hands it to DrawPage. DrawPage paints
 * the items in their stored order, so later ones cover earlier ones. Fonts and decoded pictures
 * are cached for one page at a time. PageText takes the same items and gives back plain lines in
 * reading order.
 */
#include "platform/report/Prepared.h"

#include "platform/core/Errors.h"
#include "platform/report/RichTextDocument.h"

#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>
#include <optional>

namespace tavrin {

// Returns the place of an equal style, or appends the style when there is none. Items refer to
// fonts by this index, so entries must not be reordered or removed once an item uses them.
int PreparedReport::FontIndex(const TextStyle &style)
{
    for (size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i] == style)
            return int(i);
    fonts.push_back(style);
    return int(fonts.size() - 1);
}

// Page numbers start at 0 here, and one out of range gives an empty list. Boxes, shapes and
// pictures are left out.
QStringList PreparedReport::PageText(int page) const
{
    QStringList lines;
    if (page < 0 || page >= int(pages.size()))
        return lines;
    std::vector<const PreparedItem *> texts;
    for (const PreparedItem &item : pages[size_t(page)].items)
        if (item.kind == PreparedItem::Kind::Text || item.kind == PreparedItem::Kind::RichText)
            texts.push_back(&item);
    // Tops within 2 units count as one row, which is then ordered from left to right.
    std::stable_sort(texts.begin(), texts.end(), [](const PreparedItem *a, const PreparedItem *b) {
        if (std::abs(a->rect.top() - b->rect.top()) > 2)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    // Holds the top of the item before. With tops 10, 11 and 14, the first two texts are joined by
    // a space and the third starts a new line.
    double lineTop = -1e9;
    for (const PreparedItem *item : texts) {
        QString text = item->text;
        if (item->kind == PreparedItem::Kind::RichText) {
            QTextDocument document;
            document.setHtml(item->text);
            text = document.toPlainText();
        }
        if (!lines.isEmpty() && std::abs(item->rect.top() - lineTop) <= 2)
            lines.last() += u' ' + text;
        else
            lines.append(text);
        lineTop = item->rect.top();
    }
    return lines;
}

namespace {

// Builds each font of the report on first use, for one paint device. It keeps a reference to the
// report, which must outlive it.
class Fonts {
public:
    Fonts(const PreparedReport &report, const QPaintDevice *device) : report_(report), fonts_(report.fonts.size())
    {
        // The painter is scaled to design units, which are 96 dpi pixels; the device turns points into its own.
        const int dpi = device ? device->logicalDpiY() : int(UnitsPerInch);
        // Cancels the painter's scale for fonts: at 1200 dpi the factor is 96 / 1200 = 0.08, while
        // the painter enlarges by 12.5.
        factor_ = UnitsPerInch / std::max(1, dpi);
    }
    const QFont &Font(int index)
    {
        // An index out of range falls back to the first font, and a report without fonts uses the
        // default style.
        if (index < 0 || index >= int(fonts_.size()))
            index = 0;
        if (fonts_.empty()) {
            fallback_ = TextStyle().Font(factor_);
            return fallback_;
        }
        auto &font = fonts_[size_t(index)];
        if (!font)
            font = report_.fonts[size_t(index)].Font(factor_);
        return *font;
    }

private:
    const PreparedReport &report_;
    std::vector<std::optional<QFont>> fonts_;
    QFont fallback_;
    double factor_ = 1;
};

QPen FramePen(const ElementFrame &frame)
{
    // Qt draws a pen of width 0 one device pixel wide whatever the scale, so the width is kept at
    // 0.1 or more to scale with the page.
    QPen pen(frame.color, std::max(0.1, frame.width), frame.style);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

/// A line of a justified paragraph: its words spread over the whole width, measured as the painter measures them.
void DrawJustified(QPainter &painter, const QRectF &rect, const QString &line)
{
    constexpr int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
    const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    std::vector<double> widths;
    double used = 0;
    for (const QString &word : words) {
        widths.push_back(painter.boundingRect(rect, flags, word).width());
        used += widths.back();
    }
    // The space left over is divided among the gaps: words of 20, 30 and 20 in a width of 100
    // leave 30, so each gap is 15 and the words start at 0, 35 and 80, the last one ending at 100.
    const double gap = words.size() > 1 ? (rect.width() - used) / double(words.size() - 1) : 0;
    // A line that does not fit its width, or one word, is set as it is.
    if (words.size() < 2 || gap <= 0) {
        painter.drawText(rect, flags, line);
        return;
    }
    double x = rect.left();
    for (qsizetype index = 0; index < words.size(); ++index) {
        painter.drawText(QRectF(x, rect.top(), widths[size_t(index)], rect.height()), flags, words[index]);
        x += widths[size_t(index)] + gap;
    }
}

void DrawFrame(QPainter &painter, const QRectF &rect, const ElementFrame &frame)
{
    if (!frame.Any())
        return;
    painter.setPen(FramePen(frame));
    if (frame.left)
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
    if (frame.right)
        painter.drawLine(rect.topRight(), rect.bottomRight());
    if (frame.top)
        painter.drawLine(rect.topLeft(), rect.topRight());
    if (frame.bottom)
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

// The pen draws the outline and lines, while the item's colour only fills, and only when a brush
// style is set. The brush is cleared at the end because the painter goes on to other items; the
// pen stays changed, so DrawPage forgets its colour afterwards.
void DrawShape(QPainter &painter, const PreparedItem &item)
{
    QPen pen(item.penColor, std::max(0.1, item.penWidth), item.penStyle);
    painter.setPen(pen);
    painter.setBrush(item.brushStyle == Qt::NoBrush ? QBrush() : QBrush(item.color, item.brushStyle));
    const QRectF &r = item.rect;
    switch (item.shape) {
    case ShapeKind::Rectangle:
        painter.drawRect(r);
        break;
    case ShapeKind::Circle:
        painter.drawEllipse(r);
        break;
    case ShapeKind::HorizontalLine:
        painter.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        break;
    case ShapeKind::VerticalLine:
        painter.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        break;
    case ShapeKind::TopBottomLines:
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        break;
    case ShapeKind::LeftRightLines:
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.drawLine(r.topRight(), r.bottomRight());
        break;
    }
    painter.setBrush(QBrush());
}

void DrawPicture(QPainter &painter, const PreparedItem &item, QHash<const char *, QImage> &pictures)
{
    // The key is the address of the bytes, not their content, so items that share one buffer are
    // decoded once. This holds only while the report stays unchanged during the painting.
    auto found = pictures.find(item.picture.constData());
    if (found == pictures.end())
        found = pictures.insert(item.picture.constData(), QImage::fromData(item.picture));
    const QImage &image = *found;
    // Bytes that cannot be decoded give a null image, which is cached too and leaves its place
    // blank.
    if (image.isNull())
        return;
    QRectF target = item.rect;
    if (!item.stretchPicture) {
        // A picture keeps its shape: it is made smaller to fit, never larger than it is.
        QSizeF size = image.size();
        // One pixel counts as one design unit: a 200 by 100 picture in an 86 by 86 rectangle
        // becomes 86 by 43, and when centred it starts 21.5 below the top.
        if (size.width() > target.width() || size.height() > target.height())
            size.scale(target.size(), Qt::KeepAspectRatio);
        target = QRectF(
            item.centerPicture ? target.center() - QPointF(size.width(), size.height()) / 2 : target.topLeft(), size);
    }
    painter.drawImage(target, image);
}

} // namespace

// Paints one page, numbered from 0, at the painter's current origin; a number out of range paints
// nothing. The painter's own state is restored at the end, so the caller may go on using it.
void DrawPage(QPainter &painter, const PreparedReport &report, int page, double scale)
{
    if (page < 0 || page >= int(report.pages.size()))
        return;
    painter.save();
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    Fonts fonts(report, painter.device());
    QHash<const char *, QImage> pictures;
    // The font and colour last set are remembered to spare the painter needless changes. Any
    // branch that alters them behind this record must reset it, or the next text would be drawn
    // with the wrong one.
    int currentFont = -1;
    QColor currentColor;
    for (const PreparedItem &item : report.pages[size_t(page)].items) {
        switch (item.kind) {
        case PreparedItem::Kind::Text:
            if (item.font != currentFont) {
                painter.setFont(fonts.Font(item.font));
                currentFont = item.font;
            }
            if (item.color != currentColor || painter.pen().style() != Qt::SolidLine
                || painter.pen().color() != item.color) {
                painter.setPen(item.color);
                currentColor = item.color;
            }
            if (item.alignment & Qt::AlignJustify)
                DrawJustified(painter, item.rect, item.text);
            else
                painter.drawText(item.rect,
                                 int(item.alignment | Qt::AlignVCenter) | Qt::TextSingleLine | Qt::TextDontClip,
                                 item.text);
            break;
        case PreparedItem::Kind::Box:
            if (item.fill)
                painter.fillRect(item.rect, item.color);
            DrawFrame(painter, item.rect, item.frame);
            currentColor = QColor();
            break;
        case PreparedItem::Kind::Shape:
            DrawShape(painter, item);
            currentColor = QColor();
            break;
        case PreparedItem::Kind::Picture:
            DrawPicture(painter, item, pictures);
            break;
        case PreparedItem::Kind::RichText: {
            // Unlike plain text, rich text with a font index out of range takes the default style,
            // not the first font.
            const TextStyle style =
                item.font >= 0 && item.font < int(report.fonts.size()) ? report.fonts[size_t(item.font)] : TextStyle();
            RichTextDocument document(item.text, style, item.rect.width());
            painter.save();
            painter.setClipRect(item.rect, Qt::IntersectClip);
            // The item shows a slice of a taller document that starts at its offset. With top 40,
            // offset 100 and height 50, the document's origin moves to -60, so its part from 100
            // to 150 lands at 40 to 90, and the clip hides the rest.
            painter.translate(item.rect.left(), item.rect.top() - item.offset);
            document.drawContents(&painter, QRectF(0, item.offset, item.rect.width(), item.rect.height()));
            painter.restore();
            currentFont = -1;
            currentColor = QColor();
            break;
        }
        }
    }
    painter.restore();
}

namespace {

// Design units become points, 72 to the inch: 816 by 1056 gives 612 by 792.
QPageSize PointsPageSize(const QSizeF &units)
{
    const QSizeF points = units * (72.0 / UnitsPerInch);
    return QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch);
}

// Both bounds count from 0 and are included. The caller must have set the first page's size before
// beginning the painter, since the loop sets sizes only for the pages after it.
void PaintPages(QPainter &painter, QPagedPaintDevice &device, const PreparedReport &report, int from, int to)
{
    for (int page = from; page <= to; ++page) {
        const QSizeF size = report.pages[size_t(page)].size;
        if (page > from) {
            // The size has to be set before the new page, because it applies to the pages started
            // after it.
            device.setPageSize(PointsPageSize(size));
            device.newPage();
        }
        // The smaller ratio keeps the whole page on the device without distorting it.
        const double scale =
            std::min(device.width() / std::max(1.0, size.width()), device.height() / std::max(1.0, size.height()));
        DrawPage(painter, report, page, scale);
    }
}

} // namespace

void PrintPages(QPagedPaintDevice &device, const PreparedReport &report, int from, int to)
{
    const int count = int(report.pages.size());
    if (count == 0)
        return;
    // The caller's pages count from 1 and an end of 0 or less means the last one. The start is
    // already from 0 when the end is clamped, hence the + 1: with 10 pages, 3 to 2 becomes 2 to 2,
    // which prints page 3 alone.
    from = std::clamp(from, 1, count) - 1;
    to = to <= 0 ? count - 1 : std::clamp(to, from + 1, count) - 1;
    // Full page puts the origin at the corner of the paper instead of the printable area, as the
    // layout's positions expect.
    if (auto *printer = dynamic_cast<QPrinter *>(&device))
        printer->setFullPage(true);
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    device.setPageSize(PointsPageSize(report.pages[size_t(from)].size));
    QPainter painter;
    if (!painter.begin(&device))
        throw FileError(QStringLiteral("No fue posible iniciar la impresión del reporte."));
    PaintPages(painter, device, report, from, to);
    painter.end();
}

void ExportPdf(const PreparedReport &report, const QString &path, const QString &title, const QString &author)
{
    if (report.pages.empty())
        throw FileError(QStringLiteral("El reporte no tiene páginas para exportar."));
    // The data goes to a temporary file that replaces the target only on commit, so a failed
    // export leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("No fue posible crear el archivo %1: %2").arg(path, file.errorString()));
    {
        // The writer lives in a block of its own so that it is finished with the file before the
        // commit.
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setTitle(title.isEmpty() ? report.title : title);
        writer.setCreator(author.isEmpty() ? QStringLiteral("Tavrin") : author);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setPageSize(PointsPageSize(report.pages.front().size));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            throw FileError(QStringLiteral("No fue posible escribir el archivo %1.").arg(path));
        }
        PaintPages(painter, writer, report, 0, int(report.pages.size()) - 1);
        painter.end();
    }
    if (!file.commit())
        throw FileError(QStringLiteral("No fue posible escribir el archivo %1: %2").arg(path, file.errorString()));
}

} // namespace tavrin
