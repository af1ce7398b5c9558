#pragma once

#include "platform/core/Export.h"

#include <QString>

class QDialog;
class QPixmap;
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

[[nodiscard]] constexpr MessageButtons operator|(MessageButton left, MessageButton right)
{
    return unsigned(left) | unsigned(right);
}
[[nodiscard]] constexpr MessageButtons operator|(MessageButtons left, MessageButton right)
{
    return left | unsigned(right);
}

/// Shows a modal message box and answers the button pressed; Cancel (or No, when there is no Cancel) when the box
/// is closed otherwise. The parent defaults to the active window. Never lets an exception through.
///
/// Enter presses "Aceptar", else "Sí", else "Reintentar", else the first button; Escape presses "Cancelar", else
/// "No", else "Aceptar", else the only button. Without buttons the box has "Aceptar". In a process without windows the
/// text goes to standard error and the answer is that of a box closed otherwise. A question whose going on must be
/// chosen on purpose names the button that Enter presses instead.
TAVRIN_API MessageButton ShowMessageBox(const QString &text, MessageKind kind, MessageButtons buttons,
                                        const QString &caption = {}, QWidget *parent = nullptr,
                                        MessageButton defaultButton = MessageButton::None);

/// An information box with "Aceptar".
TAVRIN_API void ShowMessage(const QString &text);

/// The picture of a kind of message, `size` pixels square.
[[nodiscard]] TAVRIN_API QPixmap MessagePicture(MessageKind kind, int size);

/// Runs the dialog modally and answers its result. An error raised while it runs goes to the error handler and
/// answers Rejected; either way the dialog is closed and no longer modal when this returns, since an exception that
/// leaves `QDialog::exec` leaves it modal and crashes the process later.
TAVRIN_API int ShowModal(QDialog &dialog) noexcept;

/// Whether this process can show windows: false under a QCoreApplication, such as the application server.
[[nodiscard]] TAVRIN_API bool CanShowWindows();

} // namespace tavrin
