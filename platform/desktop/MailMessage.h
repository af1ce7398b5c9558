#pragma once

#include "platform/core/Errors.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tavrin {

/// One mail as the product writes it: plain text, in UTF-8, with files attached.
struct MailMessage {
    QString fromAddress;
    QString fromName;
    QStringList to;
    QStringList cc;
    QStringList bcc;
    QString subject;
    /// Lines may break with CR, LF or both; the mail breaks them with CR LF.
    QString body;
    /// Full paths, read when the mail is written.
    QStringList attachments;
};

/// A mail address that is refused: one that could add a header, a recipient or an option where it is written.
class TAVRIN_API MailAddressError : public Error {
public:
    using Error::Error;
};

/// Whether the text is one bare address "local@domain", without blanks, line breaks, brackets or separators, and not
/// starting with "-".
[[nodiscard]] TAVRIN_API bool IsMailAddress(const QString &address);

/// Raises a `MailAddressError` naming the first address of the list that `IsMailAddress` refuses.
TAVRIN_API void RequireMailAddresses(const QStringList &addresses);

/// A header text without its line breaks, which become blanks, so that it stays one header.
[[nodiscard]] TAVRIN_API QString OneLine(const QString &text);

/// The whole message in MIME form, headers and body, lines ended by CR LF. The bcc addresses get no header. Raises a
/// `MailAddressError` for a bad address and a `FileError`, naming the file, for an attachment that cannot be read or
/// is larger than `MaxAttachmentBytes`.
[[nodiscard]] TAVRIN_API QByteArray BuildMime(const MailMessage &message,
                                              const QDateTime &date = QDateTime::currentDateTime());

inline constexpr qint64 MaxAttachmentBytes = 64LL * 1024 * 1024;

} // namespace tavrin
