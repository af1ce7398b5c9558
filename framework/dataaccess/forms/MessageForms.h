#pragma once

#include "platform/core/Export.h"

#include <QStringList>

namespace tavrin {

/// The framework's error window with a collapsible detail text.
TAVRIN_API void ShowErrorMessage(const QString &title, const QString &message, const QString &details);
TAVRIN_API void ShowErrorMessage(const QString &title, const QString &message, const QStringList &details);

/// The debug window of a query or client dataset. In a process without windows (the application server) the
/// same text goes to the log instead, and the call returns at once.
TAVRIN_API void ShowDebugMessage(const QString &title, const QStringList &mainText, const QStringList &parameters,
                                 const QStringList &additional, const QString &parametersTitle);

} // namespace tavrin
