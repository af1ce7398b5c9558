#pragma once

#include "tests/hrfunctions/PayrollFixture.h"

namespace tavrin {

// The scenario that the worked examples and the C host share: employee 1001 has vacation from 1 to 15 July 2024
// (period 3, enjoyed from 1 to 15 July), falls ill from 11 to 15 July, and the July payroll, closed on 31 July, paid
// 3,000,000 of salary (concept 10) for 30 days. Calendar-day mode.
void PrepareIllnessDuringVacation(PayrollDatabase &database);
/// The postponement of that scenario, case 9, filing "R-77" of 10 July.
[[nodiscard]] PostponeCall IllnessPostponement();
/// Its late novelties: the incapacity, with the closing date from the contract.
[[nodiscard]] NoveltiesCall IllnessNovelties();
/// Checks every row that the two calls wrote, postponement first.
void ExpectIllnessRows(PayrollDatabase &database);

} // namespace tavrin
