#pragma once

#include "platform/core/Export.h"
#include "platform/core/WideString.h"

// The launch text of the user's programs, kept in the block of `LaunchBlock` while the library is loaded in some
// process. A writer keeps the library loaded until the program it starts has read the text; a reader reads it and
// consumes it by storing the empty text. The library is meant to be loaded by name: when its block cannot be made,
// it offers neither entry, so its callers find no launch text as when the library is missing.

/// Stores the first 2047 characters of `value`.
TAVRIN_EXPORT void SetParams(TavrinWideString value);
/// Replaces `*value` with the text up to the first NUL.
TAVRIN_EXPORT void GetParams(TavrinWideString *value);
