/*
 * Draws icons from an SVG picture whose glyphs stand side by side. GlyphIcon wraps an engine in a
 * QIcon; Qt then asks the engine for pixmaps, and these go through the same paint routine as
 * direct drawing.
 */
#include "components/navigation/GlyphIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

namespace tavrin {
namespace {

class GlyphEngine : public QIconEngine {
public:
    GlyphEngine(const QString &resource, int glyphs) : resource_(resource), glyphs_(glyphs), renderer_(resource) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        if (!renderer_.isValid())
            return;
        const QRectF box = renderer_.viewBoxF();
        const double width = box.width() / glyphs_;
        // The second glyph serves the disabled mode only; other modes, and pictures of one glyph,
        // use the first.
        const int glyph = mode == QIcon::Disabled && glyphs_ > 1 ? 1 : 0;
        const QRectF source(box.x() + glyph * width, box.y(), width, box.height());
        // Keep the glyph's proportions inside the rectangle asked for.
        const double scale = std::min(rect.width() / source.width(), rect.height() / source.height());
        const QSizeF drawn(source.width() * scale, source.height() * scale);
        const QRectF target(rect.x() + (rect.width() - drawn.width()) / 2,
                            rect.y() + (rect.height() - drawn.height()) / 2, drawn.width(), drawn.height());
        painter->save();
        painter->setClipRect(target);
        // Render the whole picture so that the wanted glyph falls on the target.
        const QRectF whole(target.x() - glyph * width * scale, target.y(), box.width() * scale, box.height() * scale);
        renderer_.render(painter, whole);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap pixmap(size * scale);
        pixmap.fill(Qt::transparent);
        {
            QPainter painter(&pixmap);
            paint(&painter, QRect(QPoint(), pixmap.size()), mode, state);
        }
        // Set after painting, so that paint works in real pixels: 28 x 28 at scale 2 is drawn as
        // 56 x 56.
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }

    // QSvgRenderer cannot be copied, so a clone loads the resource again.
    QIconEngine *clone() const override { return new GlyphEngine(resource_, glyphs_); }

    QString key() const override { return QStringLiteral("tavrin-glyph"); }

    bool isNull() override { return !renderer_.isValid(); }

private:
    QString resource_;
    int glyphs_;
    QSvgRenderer renderer_;
};

} // namespace

QIcon GlyphIcon(const QString &resource, int glyphs)
{
    // The QIcon takes ownership of the engine. At least one glyph is enforced because paint
    // divides by the count.
    return QIcon(new GlyphEngine(resource, std::max(glyphs, 1)));
}

} // namespace tavrin
