#pragma once

#include "platform/core/Export.h"
#include "platform/core/WideString.h"

#include <QString>

class QIODevice;
class QNetworkRequest;

namespace tavrin {

/// The verb of a request, as the host passes it in one byte.
enum class TTipoVerbo : quint8 { tvGET = 0, tvPOST = 1, tvDELETE = 2, tvPUT = 3 };

/// What a request gave: the body decoded as UTF-8, the status code and the status text. A request that got no answer
/// at all (no connection, a certificate that is not trusted, a header refused) has code 0, the error as its status
/// text and an empty body.
struct RestResponse {
    QString body;
    int statusCode = 0;
    QString statusText;
};

/// The requests of the REST library. Nothing is kept between calls: every call makes its own client on the calling
/// thread and waits for the answer, so calls may run on several threads at once. Certificates are checked on HTTPS.
class TAVRIN_API TDtmUtili {
public:
    /// A response body larger than this is not read.
    static constexpr qint64 MaxResponseSize = qint64(64) << 20;
    /// How long a request may go without any traffic before it is given up.
    static constexpr int TransferTimeout = 60'000;

    /// The body as lines: a POST sends them as a form of name=value pairs, a PUT as text with CR LF after each.
    [[nodiscard]] static RestResponse ServiciosRestHTTPClient(TTipoVerbo verbo, const QString &uri,
                                                              const QString &headers, const QString &separator,
                                                              const QString &body);
    /// The body as one text, sent as it stands in UTF-8.
    [[nodiscard]] static RestResponse ServiciosRestHTTPClientT(TTipoVerbo verbo, const QString &uri,
                                                               const QString &headers, const QString &separator,
                                                               const QString &body);
    /// The body from the caller's stream, read from where it stands; the stream stays the caller's.
    [[nodiscard]] static RestResponse ServiciosRestHTTPClient2(TTipoVerbo verbo, const QString &uri,
                                                               const QString &headers, const QString &separator,
                                                               QIODevice *body);

    /// Header lines separated by `separator`, each a name, a colon and a value, blanks around both trimmed; a later
    /// line of the same name replaces the value. A line without a colon, with an empty name or with a line break
    /// is refused with "Formato de header no válido".
    static void SetHeaders(const QString &headers, const QString &separator, QNetworkRequest &request);
};

} // namespace tavrin

extern "C" {

// The exports. Each answers the response body and leaves the status code and text in the last two arguments; the
// time-out is not used (the client's own applies), nor is the parameter separator.

TAVRIN_EXPORT TavrinWideString ServiciosRestHTTPClient(uint8_t pVerbo, const TavrinChar *pStURI,
                                                       const TavrinChar *pStHeaders, const TavrinChar *pStSepParam,
                                                       const TavrinChar *pStSepHead, const TavrinChar *pStBody,
                                                       int32_t pInTimeOut, int32_t *pInStatusCode,
                                                       TavrinWideString *pStStatusText);
TAVRIN_EXPORT TavrinWideString ServiciosRestHTTPClientT(uint8_t pVerbo, const TavrinChar *pStURI,
                                                        const TavrinChar *pStHeaders, const TavrinChar *pStSepHead,
                                                        const TavrinChar *pStBody, int32_t pInTimeOut,
                                                        int32_t *pInStatusCode, TavrinWideString *pStStatusText);
/// `pStBody` is a QIODevice of the caller, borrowed for the call.
TAVRIN_EXPORT TavrinWideString ServiciosRestHTTPClient2(uint8_t pVerbo, const TavrinChar *pStURI,
                                                        const TavrinChar *pStHeaders, const TavrinChar *pStSepHead,
                                                        QIODevice *pStBody, int32_t pInTimeOut, int32_t *pInStatusCode,
                                                        TavrinWideString *pStStatusText);
}
