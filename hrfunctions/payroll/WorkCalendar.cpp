/*
 * Answers questions about days over one list of calendar days. The constructor sorts the list, and
 * every lookup relies on that order: From finds the first entry by binary search and its callers
 * walk forward from there. Count and EndAfterWorkingDays throw when the calendar runs out, while
 * CountWorking and Descending work with the days there are. HoursOfDays stands apart and turns a
 * number of days into hours.
 */
#include "hrfunctions/payroll/WorkCalendar.h"

#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Value.h"

#include <algorithm>

namespace tavrin {
namespace {

const QString NoCalendar = QStringLiteral("No Existe Calendario Definido para esta Empresa!!!");
const QString CalendarEnds = QStringLiteral("No Existe Calendario Definido para Calculo de Días Habiles!!!");

} // namespace

WorkCalendar::WorkCalendar(std::vector<CalendarDay> days) : days_(std::move(days))
{
    std::sort(days_.begin(), days_.end(), [](const CalendarDay &a, const CalendarDay &b) { return a.date < b.date; });
}

std::vector<CalendarDay>::const_iterator WorkCalendar::From(DateTime start) const
{
    // The time of day is dropped, so a start at 15:00 still finds that day's entry; a date missing
    // from the calendar yields the next later one.
    return std::lower_bound(days_.begin(), days_.end(), start.DatePart(),
                            [](const CalendarDay &day, DateTime date) { return day.date < date; });
}

int WorkCalendar::Count(DateTime start, DateTime end, bool weekdaysOnly) const
{
    auto day = From(start);
    if (day == days_.end())
        throw DatabaseError(weekdaysOnly ? CalendarEnds : NoCalendar);
    // An empty calendar has already thrown above, so back() has an element here.
    if (days_.back().date < end.DatePart())
        throw DatabaseError(CalendarEnds);
    int count = 0;
    for (; day != days_.end() && day->date <= end; ++day) {
        if (day->working && (!weekdaysOnly || day->kind == u'H'))
            ++count;
    }
    return count;
}

int WorkCalendar::WorkingDays(DateTime start, DateTime end) const
{
    return Count(start, end, false);
}

int WorkCalendar::WorkingWeekdays(DateTime start, DateTime end) const
{
    return Count(start, end, true);
}

int WorkCalendar::CountWorking(DateTime start, DateTime end) const
{
    int count = 0;
    for (auto day = From(start); day != days_.end() && day->date <= end; ++day)
        count += day->working ? 1 : 0;
    return count;
}

DateTime WorkCalendar::EndAfterWorkingDays(int count, DateTime start) const
{
    auto day = From(start);
    if (day == days_.end())
        throw DatabaseError(NoCalendar);
    int passed = 0;
    DateTime last;
    for (; day != days_.end(); ++day) {
        if (!day->working)
            continue;
        ++passed;
        last = day->date;
        // A count of 0 gives the first working day; a count of 2 from a worked Monday passes
        // Monday and Tuesday and ends on Wednesday, if all three are worked.
        if (passed >= count + 1)
            return last;
    }
    throw DatabaseError(
        QStringLiteral("No Existe Calendario Definido para Calculo de Días Habiles  a Partir de la Fecha ")
        + DateToText(days_.back().date) + QStringLiteral("!!!"));
}

std::vector<CalendarDay> WorkCalendar::Descending(DateTime start, DateTime end) const
{
    std::vector<CalendarDay> days;
    for (auto day = From(start); day != days_.end() && day->date <= end; ++day)
        days.push_back(*day);
    std::reverse(days.begin(), days.end());
    return days;
}

double HoursOfDays(const QVariant &remunerationType, int days)
{
    if (!HasValue(remunerationType))
        return 0;
    const QString type = ToText(remunerationType).trimmed();
    if (type == u"C")
        return days * 8.0;
    if (type == u"M" || type == u"P" || type == u"H")
        return days * 4.0;
    if (const std::optional<double> perDay = ParseFloat(type))
        return days * *perDay;
    // Reached only when the default formats refuse the text.
    if (const std::optional<double> perDay = ParseFloat(type, InvariantFormats()))
        return days * *perDay;
    return 0;
}

} // namespace tavrin
