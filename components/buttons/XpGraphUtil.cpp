/*
 * Paints a two-colour gradient as a row of solid bands. GradientFillRect() works out the number
 * and size of the bands, mixes each colour with MulDiv() and fills the leftover pixels at the far
 * end.
 */
#include "components/buttons/XpGraphUtil.h"

#include <QPainter>

#include <cmath>

namespace tavrin {
namespace {

// (number × numerator) / denominator, rounded to the nearest whole number, halves away from zero.
int MulDiv(int number, int numerator, int denominator)
{
    // The product is formed in 64 bits, so it cannot overflow. A falling channel gives negative
    // values: step 3 of 7 from 253 to 205 is -144 / 7, rounded to -21, giving 232.
    const long double exact = static_cast<long double>(qint64(number) * numerator) / denominator;
    return int(std::lround(exact));
}

} // namespace

void GradientFillRect(QPainter &painter, const QRect &rect, QColor startColor, QColor endColor,
                      TFillDirection direction, quint8 colors)
{
    if (rect.isEmpty())
        return;
    if (colors < 2) {
        painter.fillRect(rect, startColor);
        return;
    }
    const bool reversed = direction == TFillDirection::fdBottomToTop || direction == TFillDirection::fdRightToLeft;
    const bool vertical = direction == TFillDirection::fdTopToBottom || direction == TFillDirection::fdBottomToTop;
    // Bands always run from the top or left, so a reversed direction swaps the colours instead.
    const QColor base = reversed ? endColor : startColor;
    const QColor other = reversed ? startColor : endColor;
    const int dr = other.red() - base.red();
    const int dg = other.green() - base.green();
    const int db = other.blue() - base.blue();

    const int extent = vertical ? rect.height() : rect.width();
    // At least two bands keep the divisor count - 1 above zero. An extent of 17 with 8 colours
    // gives bands of 2 and a rest of 1; an extent of 1 gives size 0, and the tail alone is
    // painted.
    const int count = std::max(2, std::min<int>(colors, extent));
    const int size = extent / count;
    if (size > 0) {
        for (int i = 0; i < count; ++i) {
            const QColor color(base.red() + MulDiv(i, dr, count - 1), base.green() + MulDiv(i, dg, count - 1),
                               base.blue() + MulDiv(i, db, count - 1));
            const QRect band = vertical ? QRect(rect.left(), rect.top() + i * size, rect.width(), size)
                                        : QRect(rect.left() + i * size, rect.top(), size, rect.height());
            painter.fillRect(band, color);
        }
    }
    const int rest = extent % count;
    if (rest > 0) {
        const QRect tail = vertical ? QRect(rect.left(), rect.bottom() + 1 - rest, rect.width(), rest)
                                    : QRect(rect.right() + 1 - rest, rect.top(), rest, rect.height());
        painter.fillRect(tail, reversed ? startColor : endColor);
    }
}

void GradientVertLine(QPainter &, int, int, int, QColor, QColor, TFillDirection, quint8) {}

} // namespace tavrin
