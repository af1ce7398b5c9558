/*
 * Sends one HTTP request and waits for its answer, for callers that want a plain blocking call.
 * The exported functions turn wide strings into Qt types and call the TDtmUtili method of the same
 * name; these differ only in the kind of body they hand to Perform, which does the work. Answer
 * then spreads the result over the return value and the two output pointers. A refused request or
 * a failed connection comes back as status text, not as an exception. No state is kept between
 * calls: each has its own network client and event loop.
 */
#include "utilities/rest/DInUtili.h"

#include "platform/core/Errors.h"
#include "platform/core/Text.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include <memory>

namespace tavrin {

namespace {

/// The one error that a request reports as its status text instead of raising.
class RequestError : public Error {
public:
    using Error::Error;
};

// Lines is a form for POST and joined lines otherwise, Text goes out unchanged as UTF-8, and
// Stream is read from the caller's device.
enum class BodyKind { Lines, Text, Stream };

// Each line is split at its first equals sign, and a line without one is a name with an empty
// value: the lines "a=1&2" and "b" give "a=1%262&b=".
QByteArray FormBody(const QString &text)
{
    QByteArray form;
    for (const QString &line : SplitLines(text)) {
        const qsizetype equals = line.indexOf(u'=');
        const QString name = equals < 0 ? line : line.left(equals);
        const QString value = equals < 0 ? QString() : line.mid(equals + 1);
        if (!form.isEmpty())
            form += '&';
        // Form encoding: UTF-8, blanks as "+", everything but letters, digits and "-._~" as %XX.
        auto encode = [](const QString &part) { return QUrl::toPercentEncoding(part, " ").replace(' ', '+'); };
        // Blanks are left out of the percent encoding and only then turned into "+"; a plus sign
        // in the text has become %2B by that time, so the two stay apart.
        form += encode(name) + '=' + encode(value);
    }
    return form;
}

// The stream is borrowed and may be null; it counts only for BodyKind::Stream, as text does for
// the other kinds.
RestResponse Perform(TTipoVerbo verbo, const QString &uri, const QString &headers, const QString &separator,
                     BodyKind kind, const QString &text, QIODevice *stream)
{
    RestResponse response;
    // Checked before anything else because the network client and the event loop below need a
    // running application object.
    if (!QCoreApplication::instance()) {
        response.statusText = QStringLiteral("La librería REST necesita una aplicación Qt en marcha.");
        return response;
    }
    try {
        const QUrl url(uri, QUrl::StrictMode);
        if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https"))
            throw RequestError(QStringLiteral("La dirección \"%1\" no es una dirección HTTP válida.").arg(uri));
        QNetworkRequest request(url);
        request.setTransferTimeout(TDtmUtili::TransferTimeout);
        // Redirects are followed, but not from https down to http.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        if (!headers.isEmpty())
            TDtmUtili::SetHeaders(headers, separator, request);

        QNetworkAccessManager client;
        QBuffer buffer;
        QIODevice *body = stream;
        QByteArray bytes;
        if (kind != BodyKind::Stream) {
            // Only a POST of lines is form encoded; a PUT sends them as text, to match the content
            // type chosen below. GET and DELETE prepare the buffer too but do not pass it on.
            if (kind == BodyKind::Lines && verbo == TTipoVerbo::tvPOST)
                bytes = FormBody(text);
            else if (kind == BodyKind::Lines)
                bytes = JoinLines(SplitLines(text)).toUtf8();
            else
                bytes = text.toUtf8();
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            body = &buffer;
        }
        // Sets a default only: a Content-Type among the caller's headers wins, so this has to run
        // after SetHeaders.
        auto contentType = [&](const char *type) {
            if (!request.hasRawHeader("Content-Type"))
                request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(type));
        };

        QNetworkReply *raw = nullptr;
        switch (verbo) {
        case TTipoVerbo::tvGET:
            raw = client.get(request);
            break;
        case TTipoVerbo::tvDELETE:
            raw = client.deleteResource(request);
            break;
        case TTipoVerbo::tvPOST:
            contentType(kind == BodyKind::Lines ? "application/x-www-form-urlencoded" : "text/plain; charset=utf-8");
            raw = body ? client.post(request, body) : client.post(request, QByteArray());
            break;
        case TTipoVerbo::tvPUT:
            contentType("text/plain; charset=utf-8");
            raw = body ? client.put(request, body) : client.put(request, QByteArray());
            break;
        // Reachable, since the exported functions cast a raw byte to the enumeration: verb 7 ends
        // here and comes back as status text.
        default:
            throw RequestError(
                QStringLiteral("El verbo %1 no es GET (0), POST (1), DELETE (2) ni PUT (3).").arg(int(verbo)));
        }
        // Declared after the client and the buffer, and so destroyed before them. The client owns
        // its replies as a parent, and the upload reads from the buffer, so the reply has to go
        // first.
        const std::unique_ptr<QNetworkReply> reply(raw);

        QByteArray received;
        bool tooLarge = false;
        QEventLoop loop;
        // The loop is the context of this connection: it is destroyed before the two variables the
        // lambda writes to, which ends the connection in time. A body of exactly MaxResponseSize
        // still passes; one byte more aborts the request, and that finishes the reply and ends the
        // loop.
        QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
            received += reply->readAll();
            if (received.size() > TDtmUtili::MaxResponseSize) {
                tooLarge = true;
                reply->abort();
            }
        });
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // A reply that has already finished may not signal again, and the loop would then wait for
        // ever. User input is held back meanwhile, so a click cannot start something else in the
        // middle of the call.
        if (!reply->isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        // Fetches what is still unread, for example when the loop was skipped; after an abort
        // nothing more is wanted.
        if (!tooLarge)
            received += reply->readAll();

        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (tooLarge) {
            response.statusText =
                QStringLiteral("La respuesta pasa de %1 bytes y no se leyó.").arg(TDtmUtili::MaxResponseSize);
            return response;
        }
        // No status means that no HTTP answer came. An answer such as 404 does have one, so it
        // goes on below with its code, phrase and body.
        if (!status.isValid()) {
            response.statusText = reply->errorString();
            return response;
        }
        response.statusCode = status.toInt();
        response.statusText =
            QString::fromUtf8(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
        response.body = QString::fromUtf8(received);
    } catch (const RequestError &error) {
        // Drops anything already filled in. Exceptions other than RequestError are not caught here
        // and reach the caller.
        response = {};
        response.statusText = error.Message();
    }
    return response;
}

// Both output pointers may be null. The string in *text is freed before it is replaced, so it must
// be one that TavrinFreeString accepts.
TavrinWideString Answer(const RestResponse &response, int32_t *code, TavrinWideString *text)
{
    if (code)
        *code = response.statusCode;
    if (text) {
        TavrinFreeString(*text);
        *text = ToWide(response.statusText);
    }
    return ToWide(response.body);
}

} // namespace

// With the separator "|", "A: 1|B: x:y" sets A to "1" and B to "x:y", as only the first colon
// divides. A separator at the end does no harm, but two in a row leave an empty line, which is
// refused.
void TDtmUtili::SetHeaders(const QString &headers, const QString &separator, QNetworkRequest &request)
{
    QString remaining = headers;
    while (!remaining.isEmpty()) {
        // An empty separator would find itself at the start for ever: the whole text is then one line.
        const qsizetype at = separator.isEmpty() ? -1 : remaining.indexOf(separator);
        const QString line = at < 0 ? remaining : remaining.left(at);
        remaining = at < 0 ? QString() : remaining.mid(at + separator.size());
        const qsizetype colon = line.indexOf(u':');
        const QString name = colon < 0 ? QString() : Trim(QStringView(line).left(colon));
        const QString value = colon < 0 ? QString() : Trim(QStringView(line).mid(colon + 1));
        // A line break inside a header would let the text add headers, or a body, of its own.
        if (colon < 0 || name.isEmpty() || name.contains(u'\r') || name.contains(u'\n') || value.contains(u'\r')
            || value.contains(u'\n'))
            throw RequestError(QStringLiteral("Formato de header no válido"));
        // A name given twice keeps its last value.
        request.setRawHeader(name.toUtf8(), value.toUtf8());
    }
}

RestResponse TDtmUtili::ServiciosRestHTTPClient(TTipoVerbo verbo, const QString &uri, const QString &headers,
                                                const QString &separator, const QString &body)
{
    return Perform(verbo, uri, headers, separator, BodyKind::Lines, body, nullptr);
}

RestResponse TDtmUtili::ServiciosRestHTTPClientT(TTipoVerbo verbo, const QString &uri, const QString &headers,
                                                 const QString &separator, const QString &body)
{
    return Perform(verbo, uri, headers, separator, BodyKind::Text, body, nullptr);
}

// The device must be open for reading and stay alive until the call returns; with a null one, POST
// and PUT send an empty body.
RestResponse TDtmUtili::ServiciosRestHTTPClient2(TTipoVerbo verbo, const QString &uri, const QString &headers,
                                                 const QString &separator, QIODevice *body)
{
    return Perform(verbo, uri, headers, separator, BodyKind::Stream, {}, body);
}

} // namespace tavrin

using namespace tavrin;

// The unnamed parameters, a string and a number, are accepted but have no effect.
TavrinWideString ServiciosRestHTTPClient(uint8_t pVerbo, const TavrinChar *pStURI, const TavrinChar *pStHeaders,
                                         const TavrinChar *, const TavrinChar *pStSepHead, const TavrinChar *pStBody,
                                         int32_t, int32_t *pInStatusCode, TavrinWideString *pStStatusText)
{
    return Answer(TDtmUtili::ServiciosRestHTTPClient(TTipoVerbo(pVerbo), FromWide(pStURI), FromWide(pStHeaders),
                                                     FromWide(pStSepHead), FromWide(pStBody)),
                  pInStatusCode, pStStatusText);
}

TavrinWideString ServiciosRestHTTPClientT(uint8_t pVerbo, const TavrinChar *pStURI, const TavrinChar *pStHeaders,
                                          const TavrinChar *pStSepHead, const TavrinChar *pStBody, int32_t,
                                          int32_t *pInStatusCode, TavrinWideString *pStStatusText)
{
    return Answer(TDtmUtili::ServiciosRestHTTPClientT(TTipoVerbo(pVerbo), FromWide(pStURI), FromWide(pStHeaders),
                                                      FromWide(pStSepHead), FromWide(pStBody)),
                  pInStatusCode, pStStatusText);
}

TavrinWideString ServiciosRestHTTPClient2(uint8_t pVerbo, const TavrinChar *pStURI, const TavrinChar *pStHeaders,
                                          const TavrinChar *pStSepHead, QIODevice *pStBody, int32_t,
                                          int32_t *pInStatusCode, TavrinWideString *pStStatusText)
{
    return Answer(TDtmUtili::ServiciosRestHTTPClient2(TTipoVerbo(pVerbo), FromWide(pStURI), FromWide(pStHeaders),
                                                      FromWide(pStSepHead), pStBody),
                  pInStatusCode, pStStatusText);
}
