#pragma once

#include "platform/core/Export.h"

#include <QString>

namespace tavrin {

enum class EventKind { Error, Warning, Information };

/// Sends one line to the system log under `source`, through the socket that `TAVRIN_SYSLOG_SOCKET` names, else
/// "/dev/log". It never waits for the log and never fails: when the log cannot take the line, the line is lost.
/// Line breaks in the text become blanks, so that one event is one line. Never pass a secret.
TAVRIN_API void ReportEvent(const QString &source, EventKind kind, const QString &text);

} // namespace tavrin
