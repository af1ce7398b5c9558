#pragma once

#include "platform/core/DateTime.h"

#include <QVariant>

#include <functional>
#include <vector>

namespace tavrin {

/// One day of a calendar: whether it is worked, and its kind ("H" a weekday).
struct CalendarDay {
    DateTime date;
    bool working = false;
    QChar kind;
};

/// The days of one calendar of a company, in date order, as far as the calendar goes. The counts refuse a span that
/// the calendar does not cover, with the messages that payroll clerks know.
class TAVRIN_API WorkCalendar {
public:
    WorkCalendar() = default;
    explicit WorkCalendar(std::vector<CalendarDay> days);

    [[nodiscard]] const std::vector<CalendarDay> &Days() const { return days_; }

    /// The working days from start to end; a calendar that has no day from the start on, or ends before the end,
    /// is refused.
    [[nodiscard]] int WorkingDays(DateTime start, DateTime end) const;
    /// The working days that the calendar has from start to end, refusing nothing.
    [[nodiscard]] int CountWorking(DateTime start, DateTime end) const;
    /// The weekdays ("H") that are working days from start to end, refused as `WorkingDays`.
    [[nodiscard]] int WorkingWeekdays(DateTime start, DateTime end) const;
    /// The day of the (count + 1)th working day from the start on, the start counting when it is worked.
    [[nodiscard]] DateTime EndAfterWorkingDays(int count, DateTime start) const;
    /// The days from start to end that the calendar has, the latest first.
    [[nodiscard]] std::vector<CalendarDay> Descending(DateTime start, DateTime end) const;

private:
    [[nodiscard]] std::vector<CalendarDay>::const_iterator From(DateTime start) const;
    [[nodiscard]] int Count(DateTime start, DateTime end, bool weekdaysOnly) const;

    std::vector<CalendarDay> days_;
};

/// The hours that a remuneration type gives a number of days: "C" 8 a day, "M", "P" and "H" 4 a day, a number that
/// many a day; anything else, and no type, none.
[[nodiscard]] TAVRIN_API double HoursOfDays(const QVariant &remunerationType, int days);

} // namespace tavrin
