#pragma once

#include "companions/orvadel/HttpService.h"

#include <QJsonObject>
#include <QString>

namespace tavrin {

/// The names that the translation service's messages use; client and service agree on them.
namespace Orvadel {
inline constexpr auto TargetNamespace = u"urn:tavrin:orvadel/";
inline constexpr auto TypesNamespace = u"urn:tavrin:orvadel:tipos";
inline constexpr auto ArraysNamespace = u"urn:tavrin:orvadel:arreglos";
inline constexpr auto SoapNamespace = u"http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr auto SchemaNamespace = u"http://www.w3.org/2001/XMLSchema";
inline constexpr auto InstanceNamespace = u"http://www.w3.org/2001/XMLSchema-instance";
/// The interface's name, between the target namespace and the operation in a SOAP action.
inline constexpr auto Interface = u"IKWsOrvadel/";
/// Where the service listens when no address is configured.
inline constexpr auto DefaultAddress = u"http://127.0.0.1:8731/SKWsOrvadel.svc/soap";
inline constexpr auto DefaultWsdlAddress = u"http://127.0.0.1:8731/SKWsOrvadel.svc?wsdl";
/// The description's names of the service, of its port, and of the namespaces they are written in.
inline constexpr auto ServiceName = u"SKWsOrvadel";
inline constexpr auto PortName = u"BasicHttpBinding_IKWsOrvadel";
inline constexpr auto WsdlNamespace = u"http://schemas.xmlsoap.org/wsdl/";
inline constexpr auto WsdlSoapNamespace = u"http://schemas.xmlsoap.org/wsdl/soap/";
/// What a request for a program's texts answers when the language has none for it.
inline constexpr int NoTexts = 2;
} // namespace Orvadel

/// The translation service as the screens reach it: for a language code and a program it answers the program's
/// language texts, taken from an object {"<language>": {"<program>": {...texts...}}}. `Translate`
/// and `Diccionario` answer their input items as they came. A GET of a path ending in "?wsdl" answers the
/// service's description, whose port listens at that path without the query and with "/soap" added.
class TAVRIN_API LanguageService {
public:
    explicit LanguageService(QJsonObject texts) : texts_(std::move(texts)) {}

    /// Answers one SOAP request; a request that is no SOAP message of the service gets a SOAP fault.
    [[nodiscard]] HttpAnswer Answer(const HttpRequest &request) const;

private:
    QJsonObject texts_;
};

/// The answer of a SOAP fault, with status 500.
[[nodiscard]] TAVRIN_API HttpAnswer SoapFault(const QString &code, const QString &text);

} // namespace tavrin
