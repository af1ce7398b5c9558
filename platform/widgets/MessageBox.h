#pragma once

#include "platform/core/Export.h"

#include <QString>

class QWidget;

namespace tavrin {

enum class MessageKind { Information, Warning, Error, Confirmation };

/// The buttons of a message box; their captions are Spanish ("Sí", "No", "Aceptar", "Cancelar", ...).
enum class MessageButton : unsigned {
    None = 0,
    Yes = 1,
    No = 2,
    Ok = 4,
    Cancel = 8,
    Abort = 16,
    Retry = 32,
    Ignore = 64,
    All = 128,
};
using MessageButtons = unsigned;

/// Shows a modal message box and answers the button pressed; Cancel (or No, when there is no Cancel) when the box
/// is closed otherwise. The parent defaults to the active window. Never lets an exception through.
TAVRIN_API MessageButton ShowMessageBox(const QString &text, MessageKind kind, MessageButtons buttons,
                                        const QString &caption = {}, QWidget *parent = nullptr);

/// An information box with "Aceptar".
TAVRIN_API void ShowMessage(const QString &text);

} // namespace tavrin
