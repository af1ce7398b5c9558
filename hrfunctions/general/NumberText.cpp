/*
 * Rounds and formats numbers, tests and compares loose values, and cuts or reorders SQL text for
 * the payroll screens and reports. The functions keep no state and can be called in any order. The
 * number formatters lean on each other: `FormatearNumero` pads its decimals through
 * `CorregirLongitud`, and `FormatFloatDef` asks `EsNumero` before it converts.
 */
#include "hrfunctions/general/NumberText.h"

#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Value.h"

#include <cmath>

namespace tavrin {

long double RedondearFloat(long double number, int powerOfTen)
{
    // A positive power rounds to the left of the decimal point: 1235 with power 1 gives the
    // quotient 123.5, which goes up to 124 and returns 1240.
    const float power = std::pow(10.0f, float(powerOfTen));
    const long double quotient = number / power;
    const long double whole = std::trunc(quotient);
    return power * (whole + (quotient - whole >= 0.5L ? 1 : 0));
}

double RedondearValor(long double number, int step, TTipoRedondeo kind)
{
    double quotient = double(number) / step;
    const double whole = std::trunc(quotient);
    const double fraction = quotient - whole;
    // A positive fraction is what calls for rounding. For 1234 with step 50 the quotient is 24.68:
    // normal and up give 25 and so 1250, down gives 24 and so 1200.
    if (fraction > 0) {
        switch (kind) {
        case TTipoRedondeo::trNormal:
            quotient = fraction >= 0.5 ? whole + 1 : whole;
            break;
        case TTipoRedondeo::trPorArriba:
            quotient = whole + 1;
            break;
        case TTipoRedondeo::trPorAbajo:
            quotient = whole;
            break;
        }
    }
    return step * quotient;
}

long double RedondearVenez(long double number)
{
    const long double whole = std::trunc(number);
    const long double cents = (number - whole) * 100;
    // The rest after two decimals is itself rounded to one digit first: 12.3446 leaves 34.46
    // cents, .46 becomes 5, and the cents go up to 35.
    const long double third = std::nearbyint((cents - std::trunc(cents)) * 10); // ties to even
    if (third >= 5)
        number = whole + (std::trunc(cents) + 1) / 100;
    // Brings the result back to whole cents. When 12.35 times 100 lands just under 1235, the
    // doubled remainder still truncates to 1 and restores the lost cent.
    const long double scaled = number * 100;
    return (std::trunc(scaled) + std::trunc((scaled - std::trunc(scaled)) * 2)) / 100;
}

double FormatearFloat(const QString &pattern, long double number)
{
    return TextToFloat(FormatFloat(pattern, number));
}

QString FormatFloatDef(const QString &pattern, const QVariant &value, long double byDefault)
{
    if (EsNumero(value))
        return FormatFloat(pattern, ToFloat(value));
    return FormatFloat(pattern, byDefault);
}

QString FStFormatearFlotante(long double number)
{
    QString text = FloatToText(number);
    if (const qsizetype comma = text.indexOf(u','); comma >= 0)
        text[comma] = u'.';
    return text;
}

QString FormatearNumero(long double number, const QString &separator, int decimals)
{
    const bool negative = number < 0;
    const long double size = std::fabs(number);
    long double whole = std::trunc(size);
    const float scale = std::pow(10.0f, float(decimals));
    // The fraction becomes a whole number of the last decimal: 3.05 at two decimals gives 5, which
    // is later filled in front to "05".
    long double fraction = std::round((size - whole) * scale);
    // A fraction such as .999 at two decimals rounds to a whole one: it belongs to the whole part.
    if (fraction >= scale) {
        whole += 1;
        fraction = 0;
    }
    QString decimalText = FormatFloat(u"0", fraction);
    if (decimalText != u"0")
        decimalText = CorregirLongitud(decimals, decimalText, u'D', u'0', u'D');
    // The sign is decided after rounding, so −0.001 at two decimals is written without a minus.
    const QString sign = negative && (whole != 0 || fraction != 0) ? QStringLiteral("-") : QString();
    return sign + FormatFloat(u"0", whole) + separator + decimalText;
}

QString CorregirLongitud(int length, const QString &text, QChar cutSide, QChar fill, QChar justification)
{
    // A text that already has the length is returned before the letters are looked at, so an
    // unknown letter matters only when cutting or filling.
    if (text.size() == length)
        return text;
    if (text.size() > length) {
        if (cutSide == u'D')
            return text.left(length);
        if (cutSide == u'I')
            return text.right(length);
        return {};
    }
    const QString filling(length - text.size(), fill);
    if (justification == u'D')
        return filling + text;
    if (justification == u'I')
        return text + filling;
    return {};
}

bool EsNumero(const QVariant &value)
{
    // A null value is answered here, before the conversion. Other values count as numbers when
    // `ToFloat` accepts them.
    if (!HasValue(value))
        return false;
    try {
        (void)ToFloat(value);
        return true;
    } catch (const ConversionError &) {
        return false;
    }
}

bool EsFecha(const QVariant &value)
{
    if (!HasValue(value))
        return false;
    try {
        (void)ToDateTime(value);
        return true;
    } catch (const ConversionError &) {
        return false;
    }
}

TArrayPalabras SepararPalabras(const QString &phrase)
{
    TArrayPalabras words;
    for (const QString &piece : phrase.split(u' ')) {
        const QString word = piece.trimmed();
        if (!word.isEmpty())
            words.append(word);
    }
    return words;
}

TArrayVar IntersecRangNum(const QVariant &left1, const QVariant &right1, const QVariant &left2, const QVariant &right2)
{
    const QVariant low = CompareValues(left1, left2) >= 0 ? left1 : left2;
    const QVariant high = CompareValues(right1, right2) <= 0 ? right1 : right2;
    // Ranges that touch in one point still meet: 1 to 5 and 5 to 9 give 5 to 5.
    if (CompareValues(low, high) > 0)
        return {QVariant(), QVariant()};
    return {low, high};
}

QString WhereClause(const QString &statement)
{
    const qsizetype where = statement.indexOf(u"WHERE", 0, Qt::CaseInsensitive);
    if (where < 0)
        return {};
    qsizetype end = statement.indexOf(u"ORDER BY", where, Qt::CaseInsensitive);
    if (end < 0)
        end = statement.indexOf(u"GROUP BY", where, Qt::CaseInsensitive);
    if (end < 0)
        return statement.mid(where);
    if (end > where && statement[end - 1].isSpace())
        --end;
    return statement.mid(where, end - where);
}

QStringList WithOrder(const QStringList &statement, const QString &order)
{
    QStringList lines = statement;
    const QString text = statement.join(u'\n');
    // Only a statement that has an ORDER BY is joined into one line; without one its lines stay as
    // they were. Line ends become blanks so that neighbouring words stay apart.
    if (const qsizetype at = text.indexOf(u"ORDER BY", 0, Qt::CaseInsensitive); at >= 0)
        lines = QStringList{QString(text.left(at)).replace(u'\n', u' ')};
    if (!order.trimmed().isEmpty())
        lines.append(QStringLiteral(" ORDER BY ") + order);
    return lines;
}

} // namespace tavrin
