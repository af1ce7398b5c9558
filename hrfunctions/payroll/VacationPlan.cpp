/*
 * Plans where vacation blocks go when an absence interrupts or precedes them, and returns the
 * result as spans sorted by start. Plan walks the blocks once, placing the first one to move no
 * earlier than the end of the shift and each later one directly behind its predecessor, while Add
 * derives a span's figures from its dates. In working-day mode the last block also settles the
 * difference in calendar days between the old and the new placement. The blocks must arrive in
 * date order, since nothing here sorts them.
 */
#include "hrfunctions/payroll/VacationPlan.h"

#include "hrfunctions/general/CalendarArithmetic.h"

#include <algorithm>

namespace tavrin {
namespace {

// Keeps references to the request and the calendar, so both must outlive it. Plan appends to
// spans_ without clearing it, so a planner serves one call.
class Planner {
public:
    Planner(const PostponementRequest &request, const WorkCalendar &calendar) : request_(request), calendar_(calendar)
    {}

    std::vector<VacationSpan> Plan();

private:
    void Add(int source, int row, QChar interruption, const QString &kind, DateTime from, DateTime to);
    bool SplitByCalendar(int extra, DateTime firstStart, DateTime end, DateTime lastStart, int source, int row,
                         QChar interruption);

    const PostponementRequest &request_;
    const WorkCalendar &calendar_;
    std::vector<VacationSpan> spans_;
};

int CalendarDays(DateTime from, DateTime to)
{
    return DiasEntre(from, to, u"A");
}

// At most one span of a block carries the block's own row; its other spans are added with row 0.
// The source must be a valid index into the request's blocks.
void Planner::Add(int source, int row, QChar interruption, const QString &kind, DateTime from, DateTime to)
{
    VacationSpan span;
    span.row = row;
    span.kind = kind;
    span.interruption = interruption;
    span.from = from;
    span.to = to;
    span.days = CalendarDays(from, to);
    span.workingDays = calendar_.WorkingDays(from, to);
    span.hours = HoursOfDays(request_.remunerationType, span.workingDays);
    span.source = source;
    span.sourceFrom = request_.blocks[source].from;
    span.sourceTo = request_.blocks[source].to;
    spans_.push_back(span);
}

std::vector<VacationSpan> Planner::Plan()
{
    const DateTime absenceStart = request_.absenceStart.DatePart();
    const DateTime dayBefore = absenceStart.AddDays(-1);
    const DateTime shift = SumaAFecha(request_.absenceDays, u'D', absenceStart, false);
    const bool workingMode = request_.workingDayMode;
    DateTime start = absenceStart;
    DateTime end = shift;
    int oldDays = 0;
    int newDays = 0;
    std::optional<DateTime> firstStart;
    bool addOwnRow = true;
    bool first = true;
    const int count = int(request_.blocks.size());
    for (int index = 0; index < count; ++index) {
        const VacationBlock &block = request_.blocks[index];
        const bool begun = block.from < absenceStart;
        const int daysBefore = first && begun ? CalendarDays(block.from, dayBefore) : 0;
        int working = block.workingDays;
        if (workingMode && first && begun) {
            working -= calendar_.CountWorking(block.from, dayBefore);
            // A block whose working days all lie before the absence loses nothing to it: it stays as it is, and the
            // next block is the first one to move.
            if (working <= 0)
                continue;
        }
        QChar interruption = u'A';
        oldDays += block.days;
        if (first) {
            if (block.from > absenceStart)
                start = block.from;
            // With the shift on the 15th, a first block from the 12th moves to the 15th, while one
            // from the 20th keeps its start.
            if (start < shift)
                start = shift;
            if (begun)
                Add(index, 0, u'I', QStringLiteral("TT"), block.from, dayBefore);
        } else {
            // Later blocks follow without a gap, whatever their own start was.
            start = end.AddDays(1);
        }
        // Only what is left of a begun block moves; the part before the absence was already taken.
        const int moved = block.days - (workingMode ? 0 : daysBefore);
        // In calendar mode, a block of 10 days from the 8th, with the absence from the 11th and
        // the shift on the 15th, has 3 days before the absence; the other 7 take the 15th to the
        // 21st. If 0 days are left, the end falls on the day before the start, so the next block
        // begins at that same start. Working-day mode replaces this end below.
        end = start.AddDays(moved - 1);
        if (!firstStart)
            firstStart = start;
        if (workingMode) {
            if (first && begun) {
                // newDays counts only the new placement, so the days before the absence must leave
                // oldDays or the two totals would not compare.
                oldDays -= daysBefore;
                interruption = u'I';
            }
            end = calendar_.EndAfterWorkingDays(working - 1, start);
            newDays += CalendarDays(start, end);
            if (index == count - 1) {
                if (oldDays < newDays)
                    addOwnRow =
                        SplitByCalendar(newDays - oldDays, *firstStart, end, start, index, block.row, interruption);
                else if (oldDays > newDays) {
                    // Old 10 and new 8 calendar days give a DA span over the two days after the
                    // new end. The end then advances by the same two days, so the block's own
                    // span, added below, reaches the last of them.
                    Add(index, 0, interruption, QStringLiteral("DA"), end.AddDays(1), end.AddDays(oldDays - newDays));
                    end = end.AddDays(oldDays - newDays);
                }
            }
        }
        if (addOwnRow && (workingMode || moved > 0))
            Add(index, block.row, interruption, QStringLiteral("TT"), start, end);
        first = false;
    }
    // Spans are not appended in date order: the split walks backwards, and a DA span goes in
    // before its block's own span.
    std::stable_sort(spans_.begin(), spans_.end(),
                     [](const VacationSpan &a, const VacationSpan &b) { return a.from < b.from; });
    return spans_;
}

// Walks the days from the last to the first, gathering neighbours of one kind into a stretch,
// until it has met as many days off as the new placement has in excess. For the 6th to the 11th,
// with the 8th and 9th off and an excess of 2, it adds TD 10 to 11, IN 8 to 9 and TD 6 to 7. It
// returns false when it has added the block's spans itself, and true when the calendar gave no
// days, so that Plan adds the ordinary span.
bool Planner::SplitByCalendar(int extra, DateTime firstStart, DateTime end, DateTime lastStart, int source, int row,
                              QChar interruption)
{
    const std::vector<CalendarDay> days = calendar_.Descending(firstStart, end);
    if (days.empty())
        return true;
    const std::size_t firstNew = spans_.size();
    bool firstStretch = true;
    const auto stretch = [&](DateTime from, DateTime to, bool working) {
        // Working stretches stay within the last block: the blocks before it keep their own rows.
        if (working && from < lastStart)
            from = lastStart;
        // Cutting at the last block's start can leave nothing. Returning before the row is used
        // keeps it for the first stretch that is really added.
        if (from > to)
            return;
        Add(source, firstStretch ? row : 0, interruption, working ? QStringLiteral("TD") : QStringLiteral("IN"), from,
            to);
        firstStretch = false;
    };
    bool runWorking = days.front().working;
    std::optional<DateTime> runEnd;
    int nonWorking = 0;
    int runNonWorking = 0;
    bool ended = false;
    const std::size_t last = days.size() - 1;
    for (std::size_t index = 0; index < days.size(); ++index) {
        const CalendarDay &day = days[index];
        if (!runEnd)
            runEnd = day.date;
        DateTime current = day.date;
        if (!day.working) {
            ++nonWorking;
            ++runNonWorking;
        } else {
            runNonWorking = 0;
        }
        // A run goes on until the kind of day changes or the excess is reached, which can only
        // happen on a day off.
        if (nonWorking != extra && day.working == runWorking)
            continue;
        current = current.AddDays(1);
        if (day.working != runWorking) {
            stretch(current, *runEnd, runWorking);
            runWorking = day.working;
            runEnd = current.AddDays(-1);
        }
        if (nonWorking == extra) {
            if (!runWorking && index != last) {
                // Goes back to the first day of the current run of days off. Days off earlier than
                // that are beyond the excess and count into the closing working stretch: in the
                // same example with an excess of 1, IN is the 9th alone and TD runs from the 6th
                // to the 8th.
                current = runNonWorking > 1 ? runEnd->AddDays(-(runNonWorking - 1)) : *runEnd;
                stretch(current, *runEnd, false);
                runEnd = current.AddDays(-1);
                runWorking = true;
            }
            stretch(days[last].date, *runEnd, runWorking);
            ended = true;
            break;
        }
    }
    // A calendar with fewer days off than expected still keeps the earliest stretch.
    if (!ended)
        stretch(days[last].date, *runEnd, runWorking);
    // A stretch of days off takes its days from the span that starts with it.
    std::vector<VacationSpan> added(spans_.begin() + qsizetype(firstNew), spans_.end());
    for (const VacationSpan &off : added) {
        if (off.kind != u"IN")
            continue;
        for (VacationSpan &span : spans_) {
            if (span.from == off.from) {
                span.from = off.to.AddDays(1);
                span.days -= off.days;
                span.hours -= off.hours;
                span.workingDays -= off.workingDays;
                break;
            }
        }
    }
    return false;
}

} // namespace

std::vector<VacationSpan> PlanPostponement(const PostponementRequest &request, const WorkCalendar &calendar)
{
    return Planner(request, calendar).Plan();
}

} // namespace tavrin
