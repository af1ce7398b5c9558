#include "platform/core/Value.h"

#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Text.h"

#include <QDateTime>

#include <cmath>
#include <cstring>
#include <limits>

namespace tavrin {
namespace {

[[noreturn]] void RaiseCannot(const QVariant &value, const char *target)
{
    QString shown =
        value.typeId() == QMetaType::QString ? QuotedText(value.toString()) : QString::fromLatin1(value.typeName());
    throw ConversionError(QStringLiteral("No se puede convertir %1 en %2").arg(shown, QString::fromUtf8(target)));
}

bool IsText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}

bool IsFloating(const QVariant &value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

bool IsBool(const QVariant &value)
{
    return value.typeId() == QMetaType::Bool;
}

std::optional<DateTime> QtMoment(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return DateTime(value.toDate());
    case QMetaType::QTime:
        return DateTime::FromTime(value.toTime());
    case QMetaType::QDateTime: {
        // The wall-clock reading, without converting between zones.
        const QDateTime moment = value.toDateTime();
        return DateTime(moment.date(), moment.time());
    }
    default:
        return std::nullopt;
    }
}

qint64 FloatToInteger(double number, const QVariant &value)
{
    if (!std::isfinite(number) || std::fabs(number) >= 9.2e18)
        RaiseCannot(value, "un número entero");
    return std::llround(number);
}

int Sign(auto difference)
{
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

template <typename Number>
int Compare(Number left, Number right)
{
    return left < right ? -1 : (right < left ? 1 : 0);
}

} // namespace

bool IsDateTime(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<DateTime>();
}

bool IsInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool IsNumber(const QVariant &value)
{
    return IsInteger(value) || IsFloating(value);
}

QString ToText(const QVariant &value)
{
    if (!HasValue(value))
        return {};
    if (IsText(value))
        return value.toString();
    if (IsBool(value))
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (IsInteger(value))
        return value.typeId() == QMetaType::ULongLong ? QString::number(value.toULongLong())
                                                      : QString::number(value.toLongLong());
    if (IsFloating(value))
        return FloatToText(value.toDouble());
    if (IsDateTime(value))
        return DateTimeToText(value.value<DateTime>());
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    if (const auto moment = QtMoment(value))
        return DateTimeToText(*moment);
    RaiseCannot(value, "texto");
}

qint64 ToLargeInteger(const QVariant &value)
{
    if (!HasValue(value))
        return 0;
    if (IsBool(value))
        return value.toBool() ? 1 : 0;
    if (value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong) {
        const qulonglong number = value.toULongLong();
        if (number > qulonglong(std::numeric_limits<qint64>::max()))
            RaiseCannot(value, "un número entero");
        return qint64(number);
    }
    if (IsInteger(value))
        return value.toLongLong();
    if (IsFloating(value))
        return FloatToInteger(value.toDouble(), value);
    if (IsText(value)) {
        if (const auto number = ParseInteger(value.toString()))
            return *number;
        throw ConversionError(QuotedText(value.toString()) + QStringLiteral(" no es un valor entero válido"));
    }
    if (IsDateTime(value))
        return value.value<DateTime>().Days();
    RaiseCannot(value, "un número entero");
}

int ToInteger(const QVariant &value)
{
    const qint64 number = ToLargeInteger(value);
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        throw ConversionError(QStringLiteral("El valor %1 está fuera del rango de los enteros").arg(number));
    return int(number);
}

double ToFloat(const QVariant &value)
{
    if (!HasValue(value))
        return 0;
    if (IsBool(value))
        return value.toBool() ? 1 : 0;
    if (value.typeId() == QMetaType::ULongLong)
        return double(value.toULongLong());
    if (IsInteger(value))
        return double(value.toLongLong());
    if (IsFloating(value))
        return value.toDouble();
    if (IsText(value))
        return TextToFloat(value.toString());
    if (IsDateTime(value))
        return value.value<DateTime>().Serial();
    if (const auto moment = QtMoment(value))
        return moment->Serial();
    RaiseCannot(value, "un número");
}

bool ToBoolean(const QVariant &value)
{
    if (!HasValue(value))
        return false;
    if (IsBool(value))
        return value.toBool();
    if (IsInteger(value))
        return value.toLongLong() != 0 || value.toULongLong() != 0;
    if (IsFloating(value))
        return value.toDouble() != 0;
    if (IsText(value)) {
        const QString text = Trim(value.toString());
        if (SameText(text, u"true"))
            return true;
        if (SameText(text, u"false"))
            return false;
        if (const auto number = ParseInteger(text))
            return *number != 0;
        throw ConversionError(QuotedText(value.toString()) + QStringLiteral(" no es un valor lógico válido"));
    }
    RaiseCannot(value, "un valor lógico");
}

DateTime ToDateTime(const QVariant &value)
{
    if (!HasValue(value))
        return {};
    if (IsDateTime(value))
        return value.value<DateTime>();
    if (const auto moment = QtMoment(value))
        return *moment;
    if (IsNumber(value))
        return DateTime::FromSerial(value.toDouble());
    if (IsText(value))
        return TextToDateTime(value.toString());
    RaiseCannot(value, "una fecha");
}

QByteArray ToBytes(const QVariant &value)
{
    if (!HasValue(value))
        return {};
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    return ToText(value).toUtf8();
}

int CompareValues(const QVariant &left, const QVariant &right)
{
    const bool leftMissing = !HasValue(left);
    const bool rightMissing = !HasValue(right);
    if (leftMissing || rightMissing)
        return int(rightMissing) - int(leftMissing);

    if (IsText(left) && IsText(right))
        return Sign(left.toString().compare(right.toString(), Qt::CaseSensitive));
    if (left.typeId() == QMetaType::QByteArray || right.typeId() == QMetaType::QByteArray) {
        const QByteArray a = ToBytes(left);
        const QByteArray b = ToBytes(right);
        if (const int order = std::memcmp(a.constData(), b.constData(), std::min(a.size(), b.size())))
            return Sign(order);
        return Sign(a.size() - b.size());
    }
    if (left.typeId() == QMetaType::QVariantList && right.typeId() == QMetaType::QVariantList) {
        const QVariantList a = left.toList();
        const QVariantList b = right.toList();
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
            if (const int order = CompareValues(a[i], b[i]))
                return order;
        }
        return Sign(a.size() - b.size());
    }
    const bool leftMoment = IsDateTime(left) || QtMoment(left);
    const bool rightMoment = IsDateTime(right) || QtMoment(right);
    if (leftMoment || rightMoment) {
        if ((leftMoment || IsText(left)) && (rightMoment || IsText(right)))
            return Compare(ToDateTime(left), ToDateTime(right));
        return Compare(ToFloat(left), ToFloat(right));
    }
    if (IsBool(left) && IsBool(right))
        return Compare(int(left.toBool()), int(right.toBool()));
    if (IsBool(left) || IsBool(right)) {
        if (IsText(left) || IsText(right))
            return Compare(int(ToBoolean(left)), int(ToBoolean(right)));
        return Compare(ToFloat(left), ToFloat(right));
    }
    if (IsInteger(left) && IsInteger(right)) {
        // A long double holds every 64-bit integer exactly, signed or not.
        auto wide = [](const QVariant &v) {
            return v.typeId() == QMetaType::ULongLong ? static_cast<long double>(v.toULongLong())
                                                      : static_cast<long double>(v.toLongLong());
        };
        return Compare(wide(left), wide(right));
    }
    if ((IsNumber(left) || IsText(left)) && (IsNumber(right) || IsText(right))) {
        if (IsText(left) && IsInteger(right) && ParseInteger(left.toString()))
            return Compare(ToLargeInteger(left), ToLargeInteger(right));
        if (IsText(right) && IsInteger(left) && ParseInteger(right.toString()))
            return Compare(ToLargeInteger(left), ToLargeInteger(right));
        return Compare(ToFloat(left), ToFloat(right));
    }
    throw ConversionError(QStringLiteral("No se pueden comparar %1 y %2")
                              .arg(QString::fromLatin1(left.typeName()), QString::fromLatin1(right.typeName())));
}

} // namespace tavrin
