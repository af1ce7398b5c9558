#pragma once

#include "platform/remoting/RemoteModule.h"

#include <QSemaphore>

namespace tavrin {

/// A module whose methods show what crossed the wire and fail on request.
///   Echo(a, ...)        answers a; every argument comes back as it went
///   Swap(a, b)          answers 2 and leaves the arguments swapped
///   Count()             answers how many times this session has called it
///   Fail(message)       raises a database error with the duplicate-key cause
///   Convert(message)    raises a conversion error
///   Sleep(milliseconds) answers after that long
///   Hold()              answers when `Released` is given a permit
///   Exit()              ends the server's process at once, without answering
/// Provider "Rows": GetRecords makes P_ROWS rows of every column type in batches of P_BATCH; Execute answers the
/// number of parameters; ApplyUpdates refuses a change whose first new value is "refuse" and ends the process at a new
/// value "crash"; DataRequest echoes.
/// Provider "Crash" ends the process in each of its calls.
class TestModule : public RemoteModule {
public:
    QVariant Invoke(const QString &method, QVariantList &arguments) override;
    DataProvider &Provider(const QString &name) override;

    static QSemaphore &Released();

private:
    int count_ = 0;
};

/// The rows that the provider "Rows" makes, the same each time.
[[nodiscard]] RowSet SampleRows(int rows, int from = 0);

} // namespace tavrin
