/*
 * Lays out HTML report text at a fixed resolution and reports its height and where its lines end.
 * The constructor does all the set-up, so both measurements can be asked for as soon as the object
 * exists.
 */
#include "platform/report/RichTextDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>
#include <QTextLayout>

namespace tavrin {

QPaintDevice &MeasureDevice()
{
    // Built on the first call and kept until the program ends, so the reference stays valid. Qt
    // takes dots per metre: 96 / 0.0254 rounds to 3780.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMetre = qRound(UnitsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

QSizeF BlockedPicture::intrinsicSize(QTextDocument *, int, const QTextFormat &format)
{
    const QTextImageFormat image = format.toImageFormat();
    // The size comes from the format alone, since no picture is read. A missing width or height
    // counts as 0, and 10000 caps what the HTML can claim.
    return {std::clamp(image.width(), 0.0, 10000.0), std::clamp(image.height(), 0.0, 10000.0)};
}

void BlockedPicture::drawObject(QPainter *, const QRectF &, QTextDocument *, int, const QTextFormat &) {}

RichTextDocument::RichTextDocument(const QString &html, const TextStyle &style, double width)
{
    documentLayout()->setPaintDevice(&MeasureDevice());
    documentLayout()->registerHandler(QTextFormat::ImageObject, &pictures_);
    setDocumentMargin(0);
    setDefaultFont(style.Font());
    // Must come before setHtml, because Qt applies a default style sheet just to HTML set after
    // it.
    setDefaultStyleSheet(QStringLiteral("body { color: %1; }").arg(style.color.name()));
    setUndoRedoEnabled(false);
    setHtml(html);
    // Qt takes a negative width as no wrapping at all, so the width is held to at least 1.
    setTextWidth(std::max(1.0, width));
}

double RichTextDocument::Height() const
{
    return documentLayout()->documentSize().height();
}

std::vector<double> RichTextDocument::LineBottoms() const
{
    std::vector<double> bottoms;
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        if (!layout)
            continue;
        const double top = layout->position().y();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // A line's y counts from its block: a block at 40 with a line at 15 that is 15 high
            // gives 70.
            bottoms.push_back(top + line.y() + line.height());
        }
    }
    return bottoms;
}

QVariant RichTextDocument::loadResource(int, const QUrl &)
{
    return {};
}

} // namespace tavrin
