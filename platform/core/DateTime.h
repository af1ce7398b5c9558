#pragma once

#include "platform/core/Export.h"

#include <QDate>
#include <QMetaType>
#include <QString>
#include <QTime>

#include <compare>
#include <iosfwd>
#include <optional>

namespace tavrin {

/// A moment without a time zone: days since 30 December 1899 with the time as the fraction, exact to the millisecond.
class TAVRIN_API DateTime {
public:
    static constexpr qint64 MillisecondsPerDay = 86'400'000;

    constexpr DateTime() = default;
    /// Raises a conversion error when there is no such date or time.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);
    explicit DateTime(QDate date, QTime time = QTime(0, 0));

    /// Raises a conversion error outside the years 1 to 9999.
    [[nodiscard]] static DateTime FromSerial(double days);
    [[nodiscard]] static DateTime FromTime(QTime time) { return FromMilliseconds(time.msecsSinceStartOfDay()); }
    [[nodiscard]] static constexpr DateTime FromMilliseconds(qint64 milliseconds)
    {
        DateTime moment;
        moment.milliseconds_ = milliseconds;
        return moment;
    }
    /// Reads "2024-03-15", "08:30[:00[.250]]", or both joined by a blank or a "T". A zone suffix is ignored.
    [[nodiscard]] static std::optional<DateTime> FromIso(QByteArrayView text);
    [[nodiscard]] static DateTime Now();
    [[nodiscard]] static DateTime Today() { return Now().DatePart(); }

    [[nodiscard]] constexpr double Serial() const { return double(milliseconds_) / MillisecondsPerDay; }
    [[nodiscard]] constexpr qint64 Milliseconds() const { return milliseconds_; }
    /// The whole days of the serial number.
    [[nodiscard]] int Days() const;
    [[nodiscard]] QDate Date() const;
    [[nodiscard]] QTime Time() const;
    [[nodiscard]] int Year() const { return Date().year(); }
    [[nodiscard]] int Month() const { return Date().month(); }
    [[nodiscard]] int Day() const { return Date().day(); }
    [[nodiscard]] DateTime DatePart() const { return FromMilliseconds(Days() * MillisecondsPerDay); }
    [[nodiscard]] DateTime TimePart() const { return FromMilliseconds(milliseconds_ - DatePart().milliseconds_); }
    /// "2024-03-15 08:30:00", followed by the milliseconds only when there are some.
    [[nodiscard]] QString ToIso() const;

    [[nodiscard]] constexpr DateTime AddDays(qint64 days) const
    {
        return FromMilliseconds(milliseconds_ + days * MillisecondsPerDay);
    }

    friend constexpr auto operator<=>(DateTime, DateTime) = default;

private:
    qint64 milliseconds_ = 0;
};

TAVRIN_API std::ostream &operator<<(std::ostream &stream, DateTime moment);

} // namespace tavrin

Q_DECLARE_METATYPE(tavrin::DateTime)
