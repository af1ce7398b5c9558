#pragma once

#include "platform/core/Export.h"
#include "platform/core/WideString.h"

#include <exception>

class QWidget;

/// Shows an error that nobody handled in a modal message box over `window` with `title` as its caption, and
/// returns when the user closes it. `kind` is the caller's one letter: "R" out of resources, "D" a database error,
/// "C" a conversion error, "X" any other, "G" none, when `error` is null. `reserved` is always 0.
TAVRIN_EXPORT void PGnMostrarError(QWidget *window, TavrinWideString title, TavrinWideString kind, int reserved,
                                   const std::exception *error);
