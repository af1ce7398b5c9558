#pragma once

#include "platform/core/DateTime.h"

#include <functional>

namespace tavrin {

/// The weekly rest that an absence made the employee lose; a date of 0 (the default) means none.
struct RestSpan {
    DateTime start;
    DateTime end;
};

/// Days are numbered Monday 1 to Sunday 7. An absence that ends on a Sunday loses no rest; one of under five days
/// loses the Sunday after it; a working week missed whole (`workingWeekdays` counts the working weekdays of a span)
/// loses the Saturday as well.
[[nodiscard]] TAVRIN_API RestSpan SemanaDescanso(DateTime start, DateTime end,
                                                 const std::function<int(DateTime, DateTime)> &workingWeekdays);

/// The date written as yyyymmdd in the first eight characters of the text; 0 when they are not one.
[[nodiscard]] TAVRIN_API DateTime TextoAFecha(const QString &text);

} // namespace tavrin
