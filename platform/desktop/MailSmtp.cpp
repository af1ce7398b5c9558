/*
 * Sends one mail through libcurl. SendSmtpMail checks addresses and host, builds the message and
 * the URL, sets up a handle with Configure and lets Perform run the transfer, during which
 * ReadUpload feeds the bytes. A failed transfer becomes an SmtpError, whose text comes from
 * Describe and whose stage comes from IsConnectFailure together with the upload's started flag.
 * The message, the recipient list and the handle must all live until Perform returns.
 */
#include "platform/desktop/MailSmtp.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QThread>

#include <curl/curl.h>

#include <atomic>
#include <cstring>
#include <future>
#include <memory>

namespace tavrin {

namespace {

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

void InitCurl()
{
    // A local static is built once, even when several threads arrive together, and lives until the
    // program exits.
    static const CurlGlobal global;
}

/// A host name or an address literal: nothing that could change what the URL says.
bool IsHostName(const QString &host)
{
    if (host.isEmpty() || host.size() > 253)
        return false;
    for (const QChar character : host) {
        const char16_t unit = character.unicode();
        // Characters such as "/", "@", "?" and "#" would end the host part of the URL or move it;
        // the colon is let in for IPv6 literals.
        const bool allowed = (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z')
                             || (unit >= u'0' && unit <= u'9') || unit == u'.' || unit == u'-' || unit == u':';
        if (!allowed)
            return false;
    }
    return !host.startsWith(u'-');
}

struct Upload {
    QByteArray data;
    qsizetype sent = 0;
    // Set on the worker thread at the first read, and read by the sender to choose the stage of an
    // error.
    std::atomic<bool> started = false;
};

// Copies the next piece and moves on; at the end nothing is left, and the 0 returned tells curl
// that the upload is complete.
size_t ReadUpload(char *buffer, size_t size, size_t count, void *user)
{
    auto &upload = *static_cast<Upload *>(user);
    upload.started = true;
    const size_t roomBytes = size * count;
    const qsizetype room = qsizetype(roomBytes);
    const qsizetype left = upload.data.size() - upload.sent;
    const qsizetype now = std::min(room, left);
    std::memcpy(buffer, upload.data.constData() + upload.sent, size_t(now));
    upload.sent += now;
    return size_t(now);
}

// Codes such as a timeout or a receive error can also come in the middle of the mail, so the
// answer counts only while the upload has not started. CURLE_SEND_ERROR is left out because it
// stands for a refused sender or recipient.
bool IsConnectFailure(CURLcode code)
{
    switch (code) {
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_USE_SSL_FAILED:
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_RECV_ERROR:
        return true;
    default:
        return false;
    }
}

QString Describe(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("No se encontró el servidor de correo.");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("El servidor de correo no acepta la conexión.");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("El servidor de correo no respondió a tiempo.");
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("El certificado del servidor de correo no es válido para este servidor.");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("No se pudo establecer la conexión segura con el servidor de correo.");
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("No se pueden leer los certificados de confianza.");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("El servidor de correo no ofrece conexión segura (STARTTLS).");
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
        return QStringLiteral("El servidor de correo rechazó el usuario o la clave del buzón.");
    case CURLE_SEND_ERROR:
        return QStringLiteral("El servidor de correo rechazó el remitente o un destinatario.");
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_RECV_ERROR:
        return QStringLiteral("El servidor de correo respondió de forma inesperada.");
    default:
        return QStringLiteral("Error de comunicación con el servidor de correo (%1).").arg(int(code));
    }
}

struct CurlHandle {
    CURL *curl = curl_easy_init();
    // curl does not copy this list, so it is freed only with the handle.
    curl_slist *recipients = nullptr;
    ~CurlHandle()
    {
        curl_slist_free_all(recipients);
        if (curl)
            curl_easy_cleanup(curl);
    }
};

/// Runs the conversation on a worker thread while this one keeps its events moving, so that the windows repaint.
CURLcode Perform(CURL *curl)
{
    // Without the async policy the call could be deferred; wait_for would then never report ready
    // and the loop would not end.
    auto result = std::async(std::launch::async, [curl] { return curl_easy_perform(curl); });
    // Events are handled only on the application's own thread; elsewhere, or without an
    // application, the loop just waits.
    const bool events =
        QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    while (result.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        if (events)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return result.get();
}

void Configure(CURL *curl, const SmtpSettings &settings, const QByteArray &url, const QByteArray &user,
               const QByteArray &password)
{
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // curl runs on a worker thread here, where its signal-based timeouts must not be used.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // CURLUSESSL_ALL makes the transfer fail when STARTTLS is not offered. Implicit needs nothing
    // here, since its smtps scheme already starts with TLS.
    curl_easy_setopt(curl, CURLOPT_USE_SSL,
                     long(settings.security == SmtpSecurity::StartTls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    const QByteArray roots = qgetenv("SSL_CERT_FILE");
    if (!roots.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, roots.constData());
    // At least 1, because curl reads a 0 in these options as its default or as no limit.
    const long timeout = std::max(1, settings.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeout);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
    // Less than 1 byte a second for the whole timeout ends the transfer; a slow but moving one may
    // take as long as it needs.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, timeout);
    if (settings.authenticate) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
}

} // namespace

void SendSmtpMail(const SmtpSettings &settings, const MailMessage &message)
{
    InitCurl();
    RequireMailAddresses({message.fromAddress});
    // The bcc addresses get no header, so this envelope list is what delivers to them.
    const QStringList recipients = message.to + message.cc + message.bcc;
    RequireMailAddresses(recipients);
    if (!IsHostName(settings.host))
        throw SmtpError(SmtpError::Stage::Connect, QStringLiteral("El nombre del servidor de correo no es válido."));

    // What cannot be written is told once the server has been reached, as a refusal of the mail.
    QString unsendable;
    auto upload = std::make_unique<Upload>();
    if (recipients.isEmpty()) {
        unsendable = QStringLiteral("El correo no tiene destinatario.");
    } else {
        try {
            upload->data = BuildMime(message);
        } catch (const FileError &error) {
            unsendable = error.Message();
        }
    }

    QString host = settings.host;
    // An IPv6 literal needs brackets to keep its colons apart from the port: "::1" becomes
    // "[::1]".
    if (host.contains(u':'))
        host = u'[' + host + u']';
    QByteArray url = (settings.security == SmtpSecurity::Implicit ? "smtps://" : "smtp://") + host.toLatin1();
    // Any other port, the default 0 included, is left out, and curl takes the usual one of the
    // scheme.
    if (settings.port > 0 && settings.port <= 0xffff)
        url += ':' + QByteArray::number(settings.port);
    // The mail domain that the greeting names.
    url += '/' + QByteArray("localhost");
    const QByteArray user = settings.user.toUtf8();
    QByteArray password = settings.password.toUtf8();
    // Overwrites this copy of the password on every way out, exceptions included.
    const auto forget = qScopeGuard([&] { password.fill('\0'); });

    CurlHandle handle;
    if (!handle.curl)
        throw SmtpError(SmtpError::Stage::Connect, QStringLiteral("No se pudo preparar el envío del correo."));
    Configure(handle.curl, settings, url, user, password);

    if (!unsendable.isEmpty()) {
        // Only the connection is tried: if it fails, that is the error told, otherwise the reason
        // the mail cannot be written.
        curl_easy_setopt(handle.curl, CURLOPT_CONNECT_ONLY, 1L);
        const CURLcode code = Perform(handle.curl);
        if (code != CURLE_OK)
            throw SmtpError(SmtpError::Stage::Connect, Describe(code));
        throw SmtpError(SmtpError::Stage::Send, unsendable);
    }

    const QByteArray from = '<' + message.fromAddress.toLatin1() + '>';
    curl_easy_setopt(handle.curl, CURLOPT_MAIL_FROM, from.constData());
    QList<QByteArray> kept;
    for (const QString &recipient : recipients) {
        kept.append('<' + recipient.toLatin1() + '>');
        handle.recipients = curl_slist_append(handle.recipients, kept.last().constData());
    }
    curl_easy_setopt(handle.curl, CURLOPT_MAIL_RCPT, handle.recipients);
    curl_easy_setopt(handle.curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle.curl, CURLOPT_READFUNCTION, &ReadUpload);
    curl_easy_setopt(handle.curl, CURLOPT_READDATA, upload.get());
    curl_easy_setopt(handle.curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload->data.size()));

    const CURLcode code = Perform(handle.curl);
    if (code == CURLE_OK)
        return;
    const bool connecting = !upload->started && IsConnectFailure(code);
    throw SmtpError(connecting ? SmtpError::Stage::Connect : SmtpError::Stage::Send, Describe(code));
}

} // namespace tavrin
