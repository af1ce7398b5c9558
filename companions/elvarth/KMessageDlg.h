#pragma once

#include "platform/core/Export.h"
#include "platform/core/WideString.h"

#include <cstdint>

/// The kinds of message: 0 a warning, 1 an error, 2 information, 3 a question; any other shows no icon.
enum KMessageKind : std::uint8_t {
    KMessageWarning = 0,
    KMessageError = 1,
    KMessageInformation = 2,
    KMessageQuestion = 3
};

/// Shows `message` modally over the active window with one button per caption, in order ("&" marks the shortcut
/// letter), and answers the index of the button pressed; -1 when the window was closed otherwise. Without captions it
/// shows "Aceptar".
TAVRIN_EXPORT int KMessageDlg(TavrinWideString message, std::uint8_t kind, const TavrinWideString *buttons,
                              int buttonCount);
