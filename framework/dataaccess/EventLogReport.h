#pragma once

#include <QString>

namespace tavrin {

/// Reports a failed log entry to the system's event log under that source, as one information event.
void ReportLogFailure(const QString &source, const QString &text);

/// A "C:\..." path as it lives here.
[[nodiscard]] QString MappedPath(const QString &windowsPath);

} // namespace tavrin
