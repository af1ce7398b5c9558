#pragma once

#include "platform/core/Export.h"

#include <QStringList>
#include <QVariant>

#include <array>

namespace tavrin {

/// Half up, always up, always down.
enum class TTipoRedondeo { trNormal, trPorArriba, trPorAbajo };

/// A range as two values: the lower bound, then the upper one.
using TArrayVar = std::array<QVariant, 2>;
using TArrayPalabras = QStringList;

/// The number rounded half up to a power of ten; the whole part is taken toward zero, so −1235 to tens is −1230.
/// The power is computed in single precision, as payroll figures have always been rounded.
[[nodiscard]] TAVRIN_API long double RedondearFloat(long double number, int powerOfTen);
/// The number rounded to a multiple of the step; an exact multiple stays as it is.
[[nodiscard]] TAVRIN_API double RedondearValor(long double number, int step, TTipoRedondeo kind);
/// Two decimals, where a third decimal that rounds to 5 or more carries: 12.3446 gives 12.35.
[[nodiscard]] TAVRIN_API long double RedondearVenez(long double number);

/// The number formatted with the pattern, read back as a number.
[[nodiscard]] TAVRIN_API double FormatearFloat(const QString &pattern, long double number);
/// The value formatted with the pattern, or the default when it is no number.
[[nodiscard]] TAVRIN_API QString FormatFloatDef(const QString &pattern, const QVariant &value, long double byDefault);
/// The shortest text of the number, with a decimal point.
[[nodiscard]] TAVRIN_API QString FStFormatearFlotante(long double number);
/// The whole part, the separator and the fraction with that many digits; a zero fraction is a single 0. A fraction
/// that rounds up to a whole carries into the whole part, and a negative number has one sign in front.
[[nodiscard]] TAVRIN_API QString FormatearNumero(long double number, const QString &separator, int decimals);
/// The text cut ("D" keeps the start, "I" the end) or filled with the character ("D" in front, "I" behind) to the
/// length; another letter gives an empty text.
[[nodiscard]] TAVRIN_API QString CorregirLongitud(int length, const QString &text, QChar cutSide, QChar fill,
                                                  QChar justification);

[[nodiscard]] TAVRIN_API bool EsNumero(const QVariant &value);
[[nodiscard]] TAVRIN_API bool EsFecha(const QVariant &value);
/// The words between blanks (only the blank itself separates), without empty ones.
[[nodiscard]] TAVRIN_API TArrayPalabras SepararPalabras(const QString &phrase);
/// The common part of two ranges, or two empty values when they do not meet.
[[nodiscard]] TAVRIN_API TArrayVar IntersecRangNum(const QVariant &left1, const QVariant &right1, const QVariant &left2,
                                                   const QVariant &right2);

/// The WHERE clause of a statement, up to its ORDER BY or GROUP BY; empty without one.
[[nodiscard]] TAVRIN_API QString WhereClause(const QString &statement);
/// The statement without its ORDER BY, in one line, with the new order when one is given.
[[nodiscard]] TAVRIN_API QStringList WithOrder(const QStringList &statement, const QString &order);

} // namespace tavrin
