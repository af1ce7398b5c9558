/*
 * Converts calendar dates, serial numbers and ISO text to one signed count of milliseconds from
 * the epoch, and back. The constructors and FromSerial raise an error on bad input, while FromIso
 * answers an empty optional. Reading back splits the count with a floor division in Days, on which
 * Date, Time and ToIso all depend. The time of day therefore runs forward from midnight even
 * before the epoch.
 */
#include "platform/core/DateTime.h"

#include "platform/core/Errors.h"

#include <QDateTime>

#include <cmath>
#include <ostream>

namespace tavrin {
namespace {

const QDate &Epoch()
{
    static const QDate epoch(1899, 12, 30);
    return epoch;
}

// Rounds towards minus infinity, where C++ division rounds towards zero. With a day as divisor, -1
// ms gives day -1 instead of 0, which leaves 23:59:59.999 as its time. The divisor must be
// positive.
qint64 FloorDiv(qint64 value, qint64 divisor)
{
    const qint64 quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

[[noreturn]] void RaiseInvalid()
{
    throw ConversionError(QStringLiteral("Fecha u hora no válida"));
}

qint64 DaysOf(QDate date)
{
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        RaiseInvalid();
    return Epoch().daysTo(date);
}

// Reads exactly `count` digits at `position`, or answers -1.
int Digits(QByteArrayView text, qsizetype position, int count)
{
    if (position + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[position + i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<QTime> IsoTime(QByteArrayView text)
{
    const int hour = Digits(text, 0, 2);
    const int minute = Digits(text, 3, 2);
    // Digits has checked the length by the time text[2] is read, so short or empty text stops at
    // the first test.
    if (hour < 0 || minute < 0 || text[2] != ':')
        return std::nullopt;
    int second = 0;
    int millisecond = 0;
    qsizetype position = 5;
    if (position < text.size() && text[position] == ':') {
        second = Digits(text, position + 1, 2);
        if (second < 0)
            return std::nullopt;
        position += 3;
        if (position < text.size() && (text[position] == '.' || text[position] == ',')) {
            ++position;
            int scale = 100;
            const qsizetype first = position;
            for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position) {
                // Each digit is worth a tenth of the one before: ".25" gives 200 + 50 = 250. From
                // the fourth digit the scale is 0, so finer digits are accepted but dropped, not
                // rounded.
                millisecond += (text[position] - '0') * scale;
                scale /= 10;
            }
            if (position == first)
                return std::nullopt;
        }
    }
    // What follows can only be a zone: "Z", "+05:00", "-0500", "+05".
    if (position < text.size()) {
        // The zone is checked for form only and never shifts the time: "08:30+05:00" stays 08:30.
        const QByteArrayView zone = text.sliced(position);
        const bool utc = zone == "Z" || zone == "z";
        bool offset = (zone[0] == '+' || zone[0] == '-') && zone.size() >= 3 && Digits(zone, 1, 2) >= 0;
        if (offset && zone.size() > 3)
            offset = (zone.size() == 6 && zone[3] == ':' && Digits(zone, 4, 2) >= 0)
                     || (zone.size() == 5 && Digits(zone, 3, 2) >= 0);
        if (!utc && !offset)
            return std::nullopt;
    }
    const QTime time(hour, minute, second, millisecond);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

} // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond)
{
    if (year < 1 || year > 9999)
        RaiseInvalid();
    const QTime time(hour, minute, second, millisecond);
    if (!time.isValid())
        RaiseInvalid();
    milliseconds_ = DaysOf(QDate(year, month, day)) * MillisecondsPerDay + time.msecsSinceStartOfDay();
}

DateTime::DateTime(QDate date, QTime time)
{
    if (!time.isValid())
        RaiseInvalid();
    milliseconds_ = DaysOf(date) * MillisecondsPerDay + time.msecsSinceStartOfDay();
}

DateTime DateTime::FromSerial(double days)
{
    static const double first = double(DaysOf(QDate(1, 1, 1)));
    static const double last = double(DaysOf(QDate(9999, 12, 31)) + 1);
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(days >= first && days < last))
        throw ConversionError(QStringLiteral("%1 no es una fecha válida").arg(days));
    // A serial of 1.5 becomes 129,600,000 ms, which is noon on 31 December 1899.
    return FromMilliseconds(std::llround(days * double(MillisecondsPerDay)));
}

std::optional<DateTime> DateTime::FromIso(QByteArrayView text)
{
    text = text.trimmed();
    if (text.size() >= 10 && text[4] == '-' && text[7] == '-') {
        const int year = Digits(text, 0, 4);
        const int month = Digits(text, 5, 2);
        const int day = Digits(text, 8, 2);
        const QDate date(year, month, day);
        // Testing here keeps the DateTime constructor below from throwing, so "2024-02-30" or year
        // 0000 gives an empty result.
        if (year < 1 || month < 0 || day < 0 || !date.isValid())
            return std::nullopt;
        if (text.size() == 10)
            return DateTime(date);
        if (text[10] != ' ' && text[10] != 'T')
            return std::nullopt;
        const auto time = IsoTime(text.sliced(11));
        if (!time)
            return std::nullopt;
        return DateTime(date, *time);
    }
    if (text.size() >= 5) {
        // A time alone falls on day 0, the epoch date.
        if (const auto time = IsoTime(text))
            return FromTime(*time);
    }
    return std::nullopt;
}

DateTime DateTime::Now()
{
    // The clock is read once, so date and time cannot come from either side of midnight.
    const QDateTime now = QDateTime::currentDateTime();
    return DateTime(now.date(), now.time());
}

int DateTime::Days() const
{
    return int(FloorDiv(milliseconds_, MillisecondsPerDay));
}

QDate DateTime::Date() const
{
    return Epoch().addDays(Days());
}

QTime DateTime::Time() const
{
    // Days rounds down, so the difference lies between 0 and 86,399,999 and fits an int.
    return QTime::fromMSecsSinceStartOfDay(int(milliseconds_ - qint64(Days()) * MillisecondsPerDay));
}

QString DateTime::ToIso() const
{
    const QTime time = Time();
    QString text = Date().toString(QStringLiteral("yyyy-MM-dd")) + u' ' + time.toString(QStringLiteral("HH:mm:ss"));
    // The zero padding matters: 5 ms must be ".005", since FromIso would read ".5" as 500 ms.
    if (time.msec() != 0)
        text += QStringLiteral(".%1").arg(time.msec(), 3, 10, QChar(u'0'));
    return text;
}

std::ostream &operator<<(std::ostream &stream, DateTime moment)
{
    return stream << moment.ToIso().toStdString();
}

} // namespace tavrin
