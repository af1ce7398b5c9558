/*
 * Works out which rest days an absence costs and reads compact dates from text, keeping no state.
 */
#include "hrfunctions/payroll/RestDays.h"

#include "hrfunctions/general/CalendarArithmetic.h"

namespace tavrin {

RestSpan SemanaDescanso(DateTime start, DateTime end, const std::function<int(DateTime, DateTime)> &workingWeekdays)
{
    start = start.DatePart();
    end = end.DatePart();
    const int first = start.Date().dayOfWeek();
    const int last = end.Date().dayOfWeek();
    const int days = DiasEntre(start, end, u"A");
    RestSpan rest;
    if (days > 7)
        rest.end = end.AddDays((7 - last) % 7);
    else if (last != 7)
        rest.end = end.AddDays(7 - last);
    rest.start = rest.end;
    if (last == 7)
        rest.end = DateTime();
    if (days < 5) {
        rest.start = rest.end;
    } else {
        int worked = 0;
        if (days == 5 && first == 1 && last == 5)
            worked = workingWeekdays(start, end);
        else if (last == 5)
            worked = workingWeekdays(end.AddDays(-5), end);
        // An absence from Monday to Friday has its rest end on the Sunday, and five working
        // weekdays move the start back to the Saturday. With a holiday in that week the count is
        // 4, and only the Sunday is lost.
        if (worked == 5)
            rest.start = end.AddDays(1);
    }
    return rest;
}

DateTime TextoAFecha(const QString &text)
{
    const QString digits = text.left(8);
    if (digits.size() < 8)
        return {};
    // toInt accepts a sign, so without this check "2024+1+2" would be read as 2 January 2024.
    for (const QChar character : digits) {
        if (!character.isDigit())
            return {};
    }
    const QDate date(digits.left(4).toInt(), digits.mid(4, 2).toInt(), digits.mid(6, 2).toInt());
    return date.isValid() ? DateTime(date) : DateTime();
}

} // namespace tavrin
