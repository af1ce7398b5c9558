#pragma once

#include "components/calendars/MonthCalendar.h"

namespace tavrin {

/// The month calendar with its day numbers in a serif face, which can also answer the rectangle of a day's cell.
class TAVRIN_API TDrawCalendar : public TMonthCalendar {
    Q_OBJECT

public:
    explicit TDrawCalendar(QWidget *parent = nullptr);

    /// The day's cell, its size the calendar's column width and row height; empty when no cell shows the day.
    [[nodiscard]] QRect GetCoordsRect(DateTime date) const;
};

/// The month calendar with its day numbers in a sans-serif face.
class TAVRIN_API TKDrawCalendarNew : public TMonthCalendar {
    Q_OBJECT

public:
    explicit TKDrawCalendarNew(QWidget *parent = nullptr);
};

} // namespace tavrin
