#pragma once

#include "platform/core/Export.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

namespace tavrin {

/// The common answer of the service's text and translation operations.
struct TServiceResponse2 {
    std::optional<QString> Especification;
    int ExitCode = 0;
};

/// What `Translate` and `Diccionario` answer.
struct TArrayResponse {
    int Result = 0;
    std::optional<QVariantList> pDataOUT;
    std::optional<QString> pStError;
};

/// The translation service's SOAP interface, bound to one address: document style, literal, UTF-8, each operation
/// one wrapped message whose element carries the operation's name. Every call raises an `Error` with a Spanish
/// message when the service cannot be reached, answers late, answers a fault or answers something that is not the
/// operation's response.
class TAVRIN_API IKWsOrvadel {
public:
    IKWsOrvadel(QString address, int timeout);

    [[nodiscard]] TArrayResponse Translate(const std::optional<QVariantList> &pDataIN) const;
    [[nodiscard]] TArrayResponse Diccionario(const std::optional<QVariantList> &pDataIN) const;
    /// Raises an error when the response carries no result.
    [[nodiscard]] TServiceResponse2 GetEspecificactionByLenguage(const std::optional<QString> &LangId,
                                                                 const std::optional<QString> &ProgramId) const;
    [[nodiscard]] TServiceResponse2 TranslateByAPI(const std::optional<QString> &Text,
                                                   const std::optional<QString> &Source,
                                                   const std::optional<QString> &Target) const;

    [[nodiscard]] const QString &Address() const { return address_; }

    /// A response larger than this is not read.
    static constexpr qint64 MaxResponse = qint64(8) << 20;

private:
    QString address_;
    int timeout_;
};

/// Reads the answer to `Translate` or `Diccionario` (`operation`) from a whole response body, as a call does.
/// Raises an `Error` when the body is not that operation's response or carries a fault.
[[nodiscard]] TAVRIN_API TArrayResponse ReadArrayResponse(const QByteArray &body, const QString &operation);
/// Reads the answer to one of the text operations; raises an `Error` as above, and when it carries no result.
[[nodiscard]] TAVRIN_API TServiceResponse2 ReadServiceResponse(const QByteArray &body, const QString &operation);

/// The address at which the service's description says its port listens. Raises an `Error` when the description
/// cannot be read or names no such port.
[[nodiscard]] TAVRIN_API QString ReadServiceEndpoint(const QByteArray &description);

/// Binds the interface to an address; an empty one is the service's built-in local address, that of its
/// description when `useWsdl` is set. With `useWsdl` the address is the service's description, which is fetched at
/// once and names where the calls go; an unreachable or unreadable description raises an `Error`. `timeout` is how
/// long a call may go without an answer, in milliseconds.
[[nodiscard]] TAVRIN_API std::unique_ptr<IKWsOrvadel> GetIKWsOrvadel(bool useWsdl, const QString &address, int timeout);

} // namespace tavrin
