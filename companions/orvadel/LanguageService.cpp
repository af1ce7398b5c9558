/*
 * Turns one HTTP request into one HTTP answer and keeps no state between requests. Answer sends a
 * description request to Description, lets ReadCall parse a POST body into a SoapCall, and then
 * writes the response while it picks the operation. Each answer is streamed into a byte array, so
 * the order of the write calls is the order of the document, and writeEndDocument closes whatever
 * elements are still open. Parse failures and unknown operations leave through SoapFault, which
 * builds a new body of its own.
 */
#include "companions/orvadel/LanguageService.h"

#include <QJsonDocument>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace tavrin {

namespace {

// Copies a constant up to its terminating zero, so the text passed in must be zero-terminated.
QString Text(const char16_t *text)
{
    return QString::fromUtf16(text);
}

/// The operation of a request and its parameters by element name; the items of an array in order under "anyType".
struct SoapCall {
    // The local name of the first element inside Body. While it is empty, ReadCall knows that the
    // operation has not been reached yet.
    QString operation;
    // A parameter that appears twice keeps its last value, because insert replaces the earlier
    // one.
    QMap<QString, QString> values;
    // Each pair is type and text. The type is "nil", the type attribute exactly as written with
    // its prefix, or empty when the item has neither.
    QList<QPair<QString, QString>> items;
};

// Walks the message once and sorts elements by where they stand: the first one inside Body is the
// operation, the later ones are parameters or array items. Throws std::runtime_error for anything
// it cannot read as a call.
SoapCall ReadCall(const QByteArray &body)
{
    SoapCall call;
    QXmlStreamReader reader(body);
    int depth = 0;
    bool inBody = false;
    QString member;
    QString itemType;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            // Sixteen open elements are accepted and the seventeenth throws, which bounds the
            // nesting that a request can ask for.
            if (depth > 16)
                throw std::runtime_error("too deep");
            // Body must carry the SOAP namespace. Elements before it, such as a header, match no
            // branch and only change the depth.
            if (reader.namespaceUri() == Text(Orvadel::SoapNamespace) && reader.name() == u"Body")
                inBody = true;
            else if (inBody && call.operation.isEmpty())
                call.operation = reader.name().toString();
            else if (inBody && reader.name() == u"anyType") {
                // A nil mark wins over a type attribute on the same item.
                itemType = reader.attributes().value(Text(Orvadel::InstanceNamespace), QStringLiteral("nil")) == u"true"
                               ? QStringLiteral("nil")
                               : reader.attributes()
                                     .value(Text(Orvadel::InstanceNamespace), QStringLiteral("type"))
                                     .toString();
                call.items.append({itemType, reader.readElementText()});
                // readElementText has already consumed the end tag, so the loop will not count it.
                // With items at depth 5 (Envelope, Body, operation, pDataIN, anyType), leaving
                // this out would raise the depth by one per item and the thirteenth would exceed
                // 16.
                --depth;
            } else if (inBody) {
                member = reader.name().toString();
                // pDataIN is a container: its children must come through the loop one by one.
                // Reading it as text would raise a reader error at its first child element.
                if (member != u"pDataIN") {
                    call.values.insert(member, reader.readElementText());
                    --depth;
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    // The reader error covers malformed or cut-off XML and also a parameter with nested elements,
    // which readElementText rejects. The empty operation covers well-formed XML that has no Body
    // or has nothing in it.
    if (reader.hasError() || call.operation.isEmpty())
        throw std::runtime_error("not a SOAP request");
    return call;
}

// Leaves Envelope and Body open for the caller to write into, so the caller has to finish with
// writeEndDocument.
void StartEnvelope(QXmlStreamWriter &writer)
{
    writer.writeStartDocument();
    // Written before any element is open, the declaration goes onto the next one, Envelope, and
    // binds the prefix "s" for the whole message.
    writer.writeNamespace(Text(Orvadel::SoapNamespace), QStringLiteral("s"));
    writer.writeStartElement(Text(Orvadel::SoapNamespace), QStringLiteral("Envelope"));
    writer.writeStartElement(Text(Orvadel::SoapNamespace), QStringLiteral("Body"));
}

} // namespace

// The code is a qualified name held in plain text, so it must use the prefix "s" that
// StartEnvelope declares, as in "s:Client". The writer escapes both texts.
HttpAnswer SoapFault(const QString &code, const QString &text)
{
    QByteArray body;
    QXmlStreamWriter writer(&body);
    StartEnvelope(writer);
    writer.writeStartElement(Text(Orvadel::SoapNamespace), QStringLiteral("Fault"));
    writer.writeTextElement(QStringLiteral("faultcode"), code);
    writer.writeTextElement(QStringLiteral("faultstring"), text);
    writer.writeEndDocument();
    return {500, "text/xml; charset=utf-8", body};
}

namespace {

/// The description of the service at `path` (which ends in "?wsdl"): its one port and where it listens.
HttpAnswer Description(const HttpRequest &request)
{
    // sizeof counts the terminating zero, hence the minus one: five characters are cut, and
    // "/a.svc?wsdl" becomes "/a.svc". The caller must have checked the ending first.
    const QByteArray path = request.path.left(request.path.size() - qsizetype(sizeof("?wsdl") - 1));
    // The address is built from the request's own host header, so the client is sent back to the
    // name and port it used to get here.
    const QString location = QStringLiteral("http://") + QString::fromLatin1(request.headers.value("host"))
                             + QString::fromLatin1(path) + QStringLiteral("/soap");
    QByteArray body;
    QXmlStreamWriter writer(&body);
    writer.writeStartDocument();
    writer.writeNamespace(Text(Orvadel::WsdlNamespace), QStringLiteral("wsdl"));
    writer.writeNamespace(Text(Orvadel::WsdlSoapNamespace), QStringLiteral("soap"));
    writer.writeNamespace(Text(Orvadel::TargetNamespace), QStringLiteral("tns"));
    writer.writeStartElement(Text(Orvadel::WsdlNamespace), QStringLiteral("definitions"));
    writer.writeAttribute(QStringLiteral("name"), Text(Orvadel::ServiceName));
    writer.writeAttribute(QStringLiteral("targetNamespace"), Text(Orvadel::TargetNamespace));
    writer.writeStartElement(Text(Orvadel::WsdlNamespace), QStringLiteral("service"));
    writer.writeAttribute(QStringLiteral("name"), Text(Orvadel::ServiceName));
    writer.writeStartElement(Text(Orvadel::WsdlNamespace), QStringLiteral("port"));
    writer.writeAttribute(QStringLiteral("name"), Text(Orvadel::PortName));
    // This is a qualified name inside an attribute value, which the writer does not resolve; "tns"
    // has to match the prefix declared above.
    writer.writeAttribute(QStringLiteral("binding"), QStringLiteral("tns:") + Text(Orvadel::PortName));
    // The empty element's tag stays open until the next write, so the location attribute still
    // lands on it.
    writer.writeEmptyElement(Text(Orvadel::WsdlSoapNamespace), QStringLiteral("address"));
    writer.writeAttribute(QStringLiteral("location"), location);
    writer.writeEndDocument();
    return {200, "text/xml; charset=utf-8", body};
}

} // namespace

HttpAnswer LanguageService::Answer(const HttpRequest &request) const
{
    if (request.method == "GET" && request.path.endsWith("?wsdl"))
        return Description(request);
    // A GET for another path ends here as well, since the description was the one GET that is
    // answered.
    if (request.method != "POST")
        return SoapFault(QStringLiteral("s:Client"), QStringLiteral("Solo se atienden mensajes SOAP por POST."));
    SoapCall call;
    try {
        // The exception's own text is dropped; the client gets one general message for all
        // unreadable bodies.
        call = ReadCall(request.body);
    } catch (const std::exception &) {
        return SoapFault(QStringLiteral("s:Client"),
                         QStringLiteral("El mensaje no es una solicitud SOAP del servicio."));
    }
    QByteArray body;
    QXmlStreamWriter writer(&body);
    StartEnvelope(writer);
    // Applies to the response element that follows, so it and its children in the target namespace
    // are written without a prefix.
    writer.writeDefaultNamespace(Text(Orvadel::TargetNamespace));
    // The element is named after the operation before that operation is known to exist. For an
    // unknown one the half-written body is simply abandoned by the return in the last branch.
    writer.writeStartElement(Text(Orvadel::TargetNamespace), call.operation + QStringLiteral("Response"));
    if (call.operation == u"GetEspecificactionByLenguage") {
        // An unknown language gives an undefined value, which toObject turns into an empty object.
        // Unknown language and unknown program therefore both end as a value that is no object and
        // take the NoTexts branch.
        const QJsonValue programTexts = texts_.value(call.values.value(QStringLiteral("LangId")))
                                            .toObject()
                                            .value(call.values.value(QStringLiteral("ProgramId")));
        writer.writeNamespace(Text(Orvadel::TypesNamespace), QStringLiteral("b"));
        writer.writeStartElement(Text(Orvadel::TargetNamespace), QStringLiteral("GetEspecificactionByLenguageResult"));
        if (programTexts.isObject()) {
            // The texts travel as compact JSON inside one XML element, so a client has to undo the
            // XML escaping and then parse the JSON.
            writer.writeTextElement(
                Text(Orvadel::TypesNamespace), QStringLiteral("Especification"),
                QString::fromUtf8(QJsonDocument(programTexts.toObject()).toJson(QJsonDocument::Compact)));
            writer.writeTextElement(Text(Orvadel::TypesNamespace), QStringLiteral("ExitCode"), QStringLiteral("0"));
        } else {
            writer.writeTextElement(Text(Orvadel::TypesNamespace), QStringLiteral("ExitCode"),
                                    QString::number(Orvadel::NoTexts));
        }
        writer.writeEndElement();
    } else if (call.operation == u"Translate" || call.operation == u"Diccionario") {
        writer.writeTextElement(Text(Orvadel::TargetNamespace),
                                call.operation == u"Translate" ? QStringLiteral("TranslateResult")
                                                               : QStringLiteral("DiccionarioResult"),
                                QStringLiteral("0"));
        writer.writeNamespace(Text(Orvadel::ArraysNamespace), QStringLiteral("a"));
        writer.writeNamespace(Text(Orvadel::InstanceNamespace), QStringLiteral("i"));
        // No element here uses "x". It is declared because item types are copied as text, and a
        // type such as "x:int" needs its prefix bound in the answer too.
        writer.writeNamespace(Text(Orvadel::SchemaNamespace), QStringLiteral("x"));
        writer.writeStartElement(Text(Orvadel::TargetNamespace), QStringLiteral("pDataOUT"));
        for (const auto &[type, value] : call.items) {
            writer.writeStartElement(Text(Orvadel::ArraysNamespace), QStringLiteral("anyType"));
            // "nil" is the marker set by ReadCall, not a type name, so it goes back as the nil
            // attribute. An item with an empty type gets no attribute.
            if (type == u"nil")
                writer.writeAttribute(Text(Orvadel::InstanceNamespace), QStringLiteral("nil"), QStringLiteral("true"));
            else if (!type.isEmpty())
                writer.writeAttribute(Text(Orvadel::InstanceNamespace), QStringLiteral("type"), type);
            writer.writeCharacters(value);
            writer.writeEndElement();
        }
        writer.writeEndElement();
    } else {
        return SoapFault(QStringLiteral("s:Client"),
                         QStringLiteral("El servicio no tiene la operación %1.").arg(call.operation));
    }
    writer.writeEndDocument();
    return {200, "text/xml; charset=utf-8", body};
}

} // namespace tavrin
