#pragma once

#include "platform/core/Export.h"

#include <QColor>
#include <QRect>

class QPainter;

namespace tavrin {

enum class TFillDirection { fdTopToBottom, fdBottomToTop, fdLeftToRight, fdRightToLeft };

/// Right minus left, and bottom minus top, of a rectangle whose right and bottom edges lie outside it.
[[nodiscard]] inline int WidthOf(const QRect &rect)
{
    return rect.width();
}
[[nodiscard]] inline int HeightOf(const QRect &rect)
{
    return rect.height();
}

/// Fills the rectangle with `colors` bands between the two colours; the start colour lies at the top or left for
/// the first and third directions and at the bottom or right for the others. Rows that do not make a whole band are
/// filled with the colour of that end. Fewer than two colours fill with the start colour alone.
TAVRIN_API void GradientFillRect(QPainter &painter, const QRect &rect, QColor startColor, QColor endColor,
                                 TFillDirection direction, quint8 colors);

/// Kept for the screens that call it; it draws nothing.
TAVRIN_API void GradientVertLine(QPainter &painter, int x, int top, int bottom, QColor startColor, QColor endColor,
                                 TFillDirection direction, quint8 colors);

} // namespace tavrin
