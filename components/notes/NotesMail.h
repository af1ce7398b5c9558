#pragma once

#include "platform/desktop/MailSmtp.h"

namespace tavrin {

class TNoteModel;

/// The section CORREO of Textos.ini, read anew at every mail.
struct TAVRIN_API MailSettings {
    QString server;
    int port = 0;
    bool useSsl = false;
    bool exchange = false;
    bool useTls = false;

    [[nodiscard]] static MailSettings Read();
    /// How the connection is protected: TLS from the start with USEASSL, after STARTTLS with USETLS alone.
    /// Whatever is asked for is required; there is no falling back to clear text.
    [[nodiscard]] SmtpSecurity Security() const;
};

/// The text of a mailed note: the control date, the priority shown, the five lines that have text and the long
/// text, each piece after a carriage return.
[[nodiscard]] TAVRIN_API QString NoteMailBody(const TNoteModel &model, const QString &priority);

/// Attaches the note's files to the message and answers their lines for its text: for each, a carriage return,
/// "Archivo: " and the file's name, another carriage return and its description.
[[nodiscard]] TAVRIN_API QString AttachNoteFiles(TNoteModel &model, MailMessage &message);

/// Mails the current note from the user's mailbox to that of its alternate user, with its files attached, and tells
/// the user what went wrong. A failure never undoes the note; the mailbox password is used for the login only.
/// `priority` is the item that the priority box shows, or empty.
TAVRIN_API void EnviarMail(TNoteModel &model, const QString &priority, const QString &caption);

} // namespace tavrin
