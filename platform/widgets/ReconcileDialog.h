#pragma once

#include "platform/data/DataSet.h"

class QWidget;

namespace tavrin {

/// The standard dialog for a change that the server refused: it shows the message, the row's values as they were
/// read, as the user changed them and as the server has them now, lets the user correct values, and answers the
/// action chosen. Corrections are written into `refusal.change.newValues`, and the answer is then Correct.
[[nodiscard]] TAVRIN_API ReconcileAction ShowReconcileDialog(TDataSet &dataSet, Refusal &refusal,
                                                             QWidget *parent = nullptr);

} // namespace tavrin
