#pragma once

#include "platform/desktop/MailMessage.h"

namespace tavrin {

/// How the conversation with the server is protected. A requested protection is never given up for clear text.
enum class SmtpSecurity {
    None,
    /// TLS from the first byte ("smtps").
    Implicit,
    /// A clear greeting, then STARTTLS; a server that does not offer it is refused.
    StartTls,
};

/// Where and how a mail is handed to an SMTP server. The server's certificate is checked against the trusted roots
/// of the system, or those of the file that `SSL_CERT_FILE` names, and against the host name.
struct SmtpSettings {
    QString host;
    int port = 0;
    SmtpSecurity security = SmtpSecurity::None;
    /// Log in with `user` and `password`; without it the server is asked for nothing.
    bool authenticate = false;
    QString user;
    /// Used for the login only: never logged, shown or put into a message.
    QString password;
    int timeoutSeconds = 60;
};

/// A mail that did not go out. `Stage` tells whether the server could not be reached (or refused the connection,
/// its protection or the login), or refused the mail itself. The message never holds the password.
class TAVRIN_API SmtpError : public Error {
public:
    enum class Stage { Connect, Send };
    SmtpError(Stage stage, QString message) : Error(std::move(message)), stage_(stage) {}
    [[nodiscard]] Stage Where() const { return stage_; }

private:
    Stage stage_;
};

/// Sends one mail to every address of `to`, `cc` and `bcc`, synchronously. A message without any recipient is
/// refused at the send stage once the server was reached. Raises an `SmtpError`, a `MailAddressError` (before
/// connecting) or a `FileError` for an attachment (at the send stage).
TAVRIN_API void SendSmtpMail(const SmtpSettings &settings, const MailMessage &message);

} // namespace tavrin
