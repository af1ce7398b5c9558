/*
 * Draws the report on the designer's canvas, one item for each band and one for each element. The
 * items hold no copy of what they show: they keep an index and look up the band or element in the
 * designer's report at each call, along with zoom, grid and selection. They draw in scene
 * coordinates taken from the designer's band positions. An index is good only while the report
 * keeps its order, so items must not be used after bands or elements have been removed or moved.
 */
#pragma once

// Internal to the report library: the items that the designer's canvas shows for bands and elements.

#include "platform/report/ReportDesigner.h"

#include <QGraphicsItem>
#include <QPainter>

namespace tavrin {

// Side of a corner handle at zoom 100, and also the margin that an element's bounds add around its
// rectangle.
inline constexpr double HandleSize = 6;
inline constexpr double MinimumSize = 5;

/// The text that the canvas and the clipboard show for an element.
[[nodiscard]] QString ElementCaption(const ReportElement &element);

class BandItem : public QGraphicsItem {
public:
    // Bands go behind the elements, which keep the default Z value of 0.
    BandItem(ReportDesigner &designer, int band) : designer_(designer), band_(band) { setZValue(-1); }
    // The answer follows the report as it stands. Qt's scene indexes items by these bounds, so it
    // has to be told when a band's height or place changes.
    QRectF boundingRect() const override
    {
        const ReportBand &band = designer_.report_->bands[size_t(band_)];
        return QRectF(0, designer_.BandTop(band_), designer_.report_->page.BandWidth(),
                      designer_.NameHeight() + band.height);
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const ReportBand &band = designer_.report_->bands[size_t(band_)];
        const QRectF whole = boundingRect();
        if (designer_.showBandNames) {
            const QRectF strip(whole.left(), whole.top(), whole.width(), designer_.NameHeight());
            painter->fillRect(strip,
                              designer_.selectedBand_ == band_ ? QColor(0x9c, 0xb8, 0xd8) : QColor(0xc0, 0xc0, 0xc0));
            painter->setPen(Qt::black);
            painter->setFont(designer_.bandNameFont);
            QString caption = band.name + QStringLiteral(" (") + BandTypeName(band.type) + u')';
            if (band.type == BandType::GroupHeader && !band.expression.isEmpty())
                caption += QStringLiteral(": ") + band.expression;
            if (!band.parent.isEmpty())
                caption += QStringLiteral(" ← ") + band.parent;
            painter->drawText(strip.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
        }
        const QRectF body = designer_.BandBody(band_);
        painter->fillRect(body, Qt::white);
        // Dots mark every second grid step: a grid of 4 gives one every 8 units. The lower limit
        // also matters to the loops, which would never end with a step of 0.
        if (designer_.gridX >= 2 && designer_.gridY >= 2 && designer_.zoom_ >= 50) {
            painter->setPen(QColor(0xc8, 0xc8, 0xc8));
            for (double y = body.top(); y < body.bottom(); y += designer_.gridY * 2)
                for (double x = body.left(); x < body.right(); x += designer_.gridX * 2)
                    painter->drawPoint(QPointF(x, y));
        }
        // A pen of width 0 is cosmetic in Qt: one pixel wide at any zoom.
        painter->setPen(QPen(QColor(0x80, 0x80, 0x80), 0, Qt::DashLine));
        painter->drawLine(body.bottomLeft(), body.bottomRight());
    }
    int Band() const { return band_; }

private:
    ReportDesigner &designer_;
    int band_;
};

class ElementItem : public QGraphicsItem {
public:
    ElementItem(ReportDesigner &designer, ElementRef ref) : designer_(designer), ref_(ref) {}
    // Looked up anew at each call, so no pointer into the report is kept. The reference is to the
    // report's own element, and writing to it edits the report.
    ReportElement &Element() const
    {
        return designer_.report_->bands[size_t(ref_.band)].elements[size_t(ref_.element)];
    }
    // Element positions are relative to the body of their band: with the body at (0, 100), an
    // element at (10, 5) is drawn at (10, 105).
    QRectF Rect() const { return Element().rect.translated(designer_.BandBody(ref_.band).topLeft()); }
    // The handles are centred on the corners and so reach outside the rectangle, by 3 units at
    // zoom 100.
    QRectF boundingRect() const override { return Rect().adjusted(-HandleSize, -HandleSize, HandleSize, HandleSize); }
    const ElementRef &Ref() const { return ref_; }
    // Selection is the designer's own set of references, not the selected flag of QGraphicsItem.
    bool Selected() const { return designer_.selected_.count(ref_) > 0; }

    // Background and content are drawn under a clip, which cuts off text that does not fit. The
    // frame, the outline and the handles come after restore() has lifted it, because handles
    // straddle the corners and would lose their outer part.
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const ReportElement &e = Element();
        const QRectF r = Rect();
        painter->save();
        painter->setClipRect(r.adjusted(-1, -1, 1, 1));
        if (!e.transparent)
            painter->fillRect(r, e.color);
        switch (e.kind) {
        case ElementKind::Shape: {
            painter->setPen(QPen(e.penColor, e.penWidth, e.penStyle));
            painter->setBrush(e.brushStyle == Qt::NoBrush ? QBrush() : QBrush(e.brushColor, e.brushStyle));
            switch (e.shape) {
            case ShapeKind::Rectangle:
                painter->drawRect(r);
                break;
            case ShapeKind::Circle:
                painter->drawEllipse(r);
                break;
            case ShapeKind::HorizontalLine:
                painter->drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
                break;
            case ShapeKind::VerticalLine:
                painter->drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
                break;
            case ShapeKind::TopBottomLines:
                painter->drawLine(r.topLeft(), r.topRight());
                painter->drawLine(r.bottomLeft(), r.bottomRight());
                break;
            case ShapeKind::LeftRightLines:
                painter->drawLine(r.topLeft(), r.bottomLeft());
                painter->drawLine(r.topRight(), r.bottomRight());
                break;
            }
            break;
        }
        case ElementKind::Image:
            if (!e.picture.isEmpty()) {
                const QImage image = QImage::fromData(e.picture);
                // Without stretching, the picture keeps its proportions and sits at the top left:
                // 200 x 100 in a 100 x 100 element becomes 100 x 50.
                if (e.stretchPicture)
                    painter->drawImage(r, image);
                else
                    painter->drawImage(QRectF(r.topLeft(), QSizeF(image.size()).scaled(r.size(), Qt::KeepAspectRatio)),
                                       image);
                break;
            }
            // An image without a picture is drawn as text, and its caption is the name of its
            // kind.
            [[fallthrough]];
        default: {
            painter->setFont(e.font.Font());
            painter->setPen(e.font.color);
            // Only the horizontal part of the alignment is used here; text starts at the top, and
            // only memos and rich text wrap.
            const int flags = int(e.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop
                              | (e.kind == ElementKind::Memo || e.kind == ElementKind::RichText ? Qt::TextWordWrap : 0);
            painter->drawText(r, flags, ElementCaption(e));
            // The cross marks the area that a picture or chart will fill. A chart has no caption,
            // so the cross is all its content here.
            if (e.kind == ElementKind::DataImage || e.kind == ElementKind::Chart) {
                painter->setPen(QPen(Qt::darkGray, 0, Qt::DashLine));
                painter->drawLine(r.topLeft(), r.bottomRight());
                painter->drawLine(r.topRight(), r.bottomLeft());
            }
            break;
        }
        }
        painter->restore();
        if (e.frame.Any()) {
            painter->setPen(QPen(e.frame.color, e.frame.width, e.frame.style));
            if (e.frame.left)
                painter->drawLine(r.topLeft(), r.bottomLeft());
            if (e.frame.right)
                painter->drawLine(r.topRight(), r.bottomRight());
            if (e.frame.top)
                painter->drawLine(r.topLeft(), r.topRight());
            if (e.frame.bottom)
                painter->drawLine(r.bottomLeft(), r.bottomRight());
        }
        if (designer_.showComponentFrames) {
            painter->setPen(QPen(designer_.componentFrameColor, 0, designer_.componentFrameStyle));
            // Without this, drawRect would fill the element with whatever brush the painter holds.
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(r);
        }
        if (Selected()) {
            painter->setPen(QPen(QColor(0, 0, 0xa0), 0));
            painter->setBrush(QColor(0, 0, 0xa0));
            // Handles shrink in scene units as the zoom grows: 12 at zoom 50, 6 at 100, 3 at 200.
            // The floor of 0.25 stops them at 24.
            const double s = HandleSize / std::max(0.25, designer_.zoom_ / 100.0);
            for (const QPointF &corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
                painter->drawRect(QRectF(corner - QPointF(s / 2, s / 2), QSizeF(s, s)));
        }
    }

private:
    ReportDesigner &designer_;
    ElementRef ref_;
};

} // namespace tavrin
