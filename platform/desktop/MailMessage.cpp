/*
 * Turns a MailMessage into MIME bytes and holds the address checks that the other mail code
 * shares. BuildMime checks the addresses, writes the headers, then adds the body and each
 * attachment as base64, reading the files one by one at that moment. Text from the user reaches a
 * header through OneLine or the address check, so it cannot start a header line of its own.
 */
#include "platform/desktop/MailMessage.h"

#include "platform/core/Text.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>

namespace tavrin {

namespace {

constexpr QStringView ForbiddenInAddress = u" \t\r\n<>()[],;:\\\"?&#%";

bool IsAscii(const QString &text)
{
    for (const QChar character : text) {
        if (character.unicode() >= 0x80)
            return false;
    }
    return true;
}

/// An encoded word for a header text that is not plain ASCII, cut so that each word stays within the line length.
QByteArray EncodedHeaderText(const QString &text)
{
    const QString line = OneLine(text);
    if (IsAscii(line))
        return line.toLatin1();
    QByteArray encoded;
    QString chunk;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        // The line break and blank fold the header; readers drop such a gap between two encoded
        // words, so the text joins up again.
        if (!encoded.isEmpty())
            encoded += "\r\n ";
        encoded += "=?UTF-8?B?" + chunk.toUtf8().toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype index = 0; index < line.size(); ++index) {
        chunk += line[index];
        // A surrogate pair stays in one word.
        if (line[index].isHighSurrogate() && index + 1 < line.size())
            chunk += line[++index];
        // The last character added takes at most 4 bytes, so a chunk holds at most 38 + 4 = 42
        // bytes: 56 base64 characters, and 68 with the 12 of the frame, below the 75 that an
        // encoded word may have.
        if (chunk.toUtf8().size() >= 39)
            flush();
    }
    flush();
    return encoded;
}

QByteArray Mailbox(const QString &name, const QString &address)
{
    if (OneLine(name).trimmed().isEmpty())
        return address.toLatin1();
    const QString line = OneLine(name).trimmed();
    QByteArray shown;
    if (IsAscii(line)) {
        QString quoted = line;
        // Backslashes are doubled first; the other order would double those just put before the
        // quotes.
        quoted.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
        shown = '"' + quoted.toLatin1() + '"';
    } else {
        shown = EncodedHeaderText(line);
    }
    return shown + " <" + address.toLatin1() + '>';
}

QByteArray Base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    // Two characters for each line end: 200 bytes give 268 base64 characters in 4 lines, so 268 +
    // 6 + 2 = 276, the exact size.
    lines.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    for (qsizetype at = 0; at < encoded.size(); at += 76)
        lines += encoded.mid(at, 76) + "\r\n";
    return lines;
}

// WithLineFeeds has to come first, since a CR LF left in the text would end up as CR CR LF.
QByteArray CrLf(const QString &text)
{
    return WithLineFeeds(text).toUtf8().replace("\n", "\r\n");
}

/// The file name of an attachment, in the form that RFC 2231 gives to one that is not plain ASCII.
QByteArray FileNameParameters(const QString &name)
{
    const QString line = OneLine(name);
    if (IsAscii(line) && !line.contains(u'"') && !line.contains(u'\\'))
        return "; filename=\"" + line.toLatin1() + '"';
    // A name with a quote or backslash also comes here, so the quoted form above needs no escapes;
    // "año.pdf" becomes a%C3%B1o.pdf.
    return "; filename*=UTF-8''" + line.toUtf8().toPercentEncoding();
}

// The 24 random bytes are filled as 6 words and give 48 hex digits. The underscore in the prefix
// is not a base64 character, so no line of an encoded body can match the boundary.
QByteArray Boundary()
{
    QByteArray random(24, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
    return "=_Tavrin_" + random.toHex();
}

QByteArray DateHeader(const QDateTime &date)
{
    // The names of days and months are English whatever the locale.
    return QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toLatin1();
}

QByteArray OffsetOf(const QDateTime &date)
{
    const int seconds = date.offsetFromUtc();
    // The sign is set apart so that both divisions work on a positive number: -12600 seconds give
    // 210 minutes and "-0330".
    const int minutes = std::abs(seconds) / 60;
    return QString::asprintf("%c%02d%02d", seconds < 0 ? '-' : '+', minutes / 60, minutes % 60).toLatin1();
}

QByteArray ReadAttachment(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("No se puede leer el archivo adjunto \"%1\": %2").arg(path, file.errorString()));
    if (file.size() > MaxAttachmentBytes)
        throw FileError(QStringLiteral("El archivo adjunto \"%1\" es demasiado grande para el correo.").arg(path));
    // The size reported above can differ from what is read, as when the file grows meanwhile; one
    // byte beyond the limit is enough to tell.
    QByteArray data = file.read(MaxAttachmentBytes + 1);
    if (data.size() > MaxAttachmentBytes)
        throw FileError(QStringLiteral("El archivo adjunto \"%1\" es demasiado grande para el correo.").arg(path));
    return data;
}

} // namespace

bool IsMailAddress(const QString &address)
{
    if (address.isEmpty() || address.startsWith(u'-') || address.size() > 254)
        return false;
    for (const QChar character : address) {
        if (character.unicode() < 0x20 || character.unicode() == 0x7f || ForbiddenInAddress.contains(character))
            return false;
    }
    const qsizetype at = address.indexOf(u'@');
    // Exactly one @ with text on both sides: "a@b" passes, "@b", "a@" and "a@b@c" do not.
    return at > 0 && at == address.lastIndexOf(u'@') && at < address.size() - 1;
}

void RequireMailAddresses(const QStringList &addresses)
{
    for (const QString &address : addresses) {
        if (!IsMailAddress(address))
            throw MailAddressError(QStringLiteral("La dirección de correo \"%1\" no es válida.").arg(OneLine(address)));
    }
}

QString OneLine(const QString &text)
{
    QString line = text;
    for (QChar &character : line) {
        if (character == u'\r' || character == u'\n' || character == QChar(0x2028) || character == QChar(0x2029)
            || character == QChar(0x85))
            character = u' ';
    }
    return line;
}

QByteArray BuildMime(const MailMessage &message, const QDateTime &date)
{
    RequireMailAddresses({message.fromAddress});
    RequireMailAddresses(message.to);
    RequireMailAddresses(message.cc);
    RequireMailAddresses(message.bcc);

    QByteArray mime;
    mime += "Date: " + DateHeader(date) + ' ' + OffsetOf(date) + "\r\n";
    mime += "From: " + Mailbox(message.fromName, message.fromAddress) + "\r\n";
    if (!message.to.isEmpty())
        mime += "To: " + message.to.join(QLatin1String(", ")).toLatin1() + "\r\n";
    if (!message.cc.isEmpty())
        mime += "Cc: " + message.cc.join(QLatin1String(", ")).toLatin1() + "\r\n";
    mime += "Subject: " + EncodedHeaderText(message.subject) + "\r\n";
    const QString domain = message.fromAddress.mid(message.fromAddress.indexOf(u'@') + 1);
    // Dropping the 9 characters of the prefix leaves the 48 hex digits as the unique part.
    mime += "Message-ID: <" + Boundary().mid(9) + '@' + domain.toLatin1() + ">\r\n";
    mime += "MIME-Version: 1.0\r\n";

    // This part opens with its own headers, so it can either complete the message headers directly
    // or follow the first boundary.
    const QByteArray text = "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                            + Base64Lines(CrLf(message.body));
    if (message.attachments.isEmpty())
        return mime + text;

    const QByteArray boundary = Boundary();
    mime += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    mime += "--" + boundary + "\r\n" + text;
    for (const QString &path : message.attachments) {
        const QByteArray data = ReadAttachment(path);
        const QString name = QFileInfo(path).fileName();
        mime += "--" + boundary + "\r\n";
        mime += "Content-Type: application/octet-stream\r\n";
        mime += "Content-Disposition: attachment" + FileNameParameters(name) + "\r\n";
        mime += "Content-Transfer-Encoding: base64\r\n\r\n";
        mime += Base64Lines(data);
    }
    mime += "--" + boundary + "--\r\n";
    return mime;
}

} // namespace tavrin
