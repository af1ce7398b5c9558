#pragma once

#include "hrfunctions/payroll/WorkCalendar.h"

#include <QString>

#include <vector>

namespace tavrin {

/// A scheduled block of vacation days of a contract, as the table of non-worked days holds it.
struct VacationBlock {
    /// The row's number; the plan names it for the spans that replace the row.
    int row = 0;
    DateTime from;
    DateTime to;
    /// Calendar days, and working days of the vacation calendar.
    int days = 0;
    int workingDays = 0;
};

/// One span of the new schedule.
struct VacationSpan {
    /// The row that the span rewrites; 0 for a new row.
    int row = 0;
    /// "TT" a moved block or the part of one left before the absence, "TD" a stretch of working days, "IN" a stretch
    /// of days off, "DA" days that make up what the moved blocks need less than before.
    QString kind;
    /// "I" for the part of a block left before the absence and, in working-day mode, for the moved rest of that block.
    QChar interruption = u'A';
    DateTime from;
    DateTime to;
    int days = 0;
    int workingDays = 0;
    double hours = 0;
    /// Where the source block stood, and which one it was.
    DateTime sourceFrom;
    DateTime sourceTo;
    int source = -1;

    /// The spans that are written as rows of non-worked days.
    [[nodiscard]] bool Written() const { return kind == u"TT" || kind == u"TD"; }
};

/// What moving the vacation blocks behind an absence starts from.
struct PostponementRequest {
    DateTime absenceStart;
    /// The length of the absence, which is how far the blocks move.
    int absenceDays = 0;
    /// Blocks counted in working days of the vacation calendar instead of calendar days.
    bool workingDayMode = false;
    /// The remuneration type of the contract, which gives the hours of a working day.
    QVariant remunerationType;
    /// The contiguous blocks from the one that reaches the absence on, in date order.
    std::vector<VacationBlock> blocks;
};

/// The new schedule, in date order: each block from the absence on moves behind it, laid end to end with the next,
/// and keeps its calendar days (or, in working-day mode, its working days); the part of a block left before the
/// absence stays where it was. Raises the calendar's errors when the vacation calendar does not cover a new span.
[[nodiscard]] TAVRIN_API std::vector<VacationSpan> PlanPostponement(const PostponementRequest &request,
                                                                    const WorkCalendar &calendar);

} // namespace tavrin
