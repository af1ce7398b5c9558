#pragma once

#include "platform/desktop/MailMessage.h"

namespace tavrin {

/// How handing a message to the desktop's mail program ended.
enum class ComposeResult {
    /// The mail program has the message open for the user.
    Shown,
    /// No mail program could be started.
    NoMailProgram,
    /// The mail program was started and refused the message.
    Failed,
};

/// Opens a new message in the user's mail program (`xdg-email`, found on the PATH) with the recipients, subject,
/// text and files given, for the user to finish and send. The program gets an argument vector, never a shell. The
/// sender is the mail program's own. Raises a `MailAddressError` for an address that could be taken for an option or
/// a link; waits until the mail program has taken the message.
[[nodiscard]] TAVRIN_API ComposeResult ComposeMail(const MailMessage &message);

/// The arguments that `ComposeMail` hands to the mail program.
[[nodiscard]] TAVRIN_API QStringList ComposeArguments(const MailMessage &message);

} // namespace tavrin
