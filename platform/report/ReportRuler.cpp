/*
 * Paints a ruler strip that follows the page of the attached designer, in inches or centimetres as
 * the report's units say. Each paint reads zoom, units and page position afresh from the designer,
 * so the ruler keeps no copy of them and a scroll needs no more than a repaint.
 */
#include "platform/report/DesignerItems.h"

#include "platform/report/ReportFiles.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsItem>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace tavrin {

ReportRuler::ReportRuler(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(18);
    setFont(QFont(QStringLiteral("Sans Serif"), 6));
}

void ReportRuler::Attach(ReportDesigner *designer)
{
    // Without this, an earlier designer would go on repainting the ruler when it scrolls. A null
    // designer leaves a blank strip.
    if (designer_)
        disconnect(designer_, nullptr, this, nullptr);
    designer_ = designer;
    if (designer_)
        connect(designer_, &ReportDesigner::Scrolled, this, qOverload<>(&QWidget::update));
    update();
}

void ReportRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xf0, 0xf0, 0xe0));
    painter.setPen(Qt::black);
    painter.drawLine(0, height() - 1, width(), height() - 1);
    if (!designer_ || !designer_->Report())
        return;
    const bool inches = designer_->Report()->units == MeasureUnits::Inches;
    const double unit = inches ? UnitsPerInch : UnitsPerMm * 10;
    const double scale = designer_->Zoom() / 100.0;
    // The page's left edge goes through global coordinates because ruler and viewport are
    // different widgets. It is negative once the page is scrolled off to the left.
    const int origin =
        mapFromGlobal(designer_->viewport()->mapToGlobal(QPoint(designer_->PageLeftInViewport(), 0))).x();
    const int subdivisions = inches ? 8 : 10;
    for (int i = 0;; ++i) {
        const double x = origin + i * unit * scale / subdivisions;
        if (x > width())
            break;
        if (x < 0)
            continue;
        const bool whole = i % subdivisions == 0;
        // In centimetres, tick 20 is whole, 10 pixels long and labelled 2; tick 15 is a half, 6
        // pixels; tick 12 gets 3. In inches the half falls on each fourth tick.
        const int length = whole ? 10 : (i % (subdivisions / 2) == 0 ? 6 : 3);
        painter.drawLine(QPointF(x, height() - 1), QPointF(x, height() - 1 - length));
        if (whole && i > 0)
            painter.drawText(QPointF(x + 2, 8), QString::number(i / subdivisions));
    }
}

} // namespace tavrin
