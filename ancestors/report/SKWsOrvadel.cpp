/*
 * Calls a SOAP translation service over HTTP and turns its XML answers into plain result
 * structures. A public method lists its members, `Envelope` writes them as a message, `Exchange`
 * posts it and waits, and `ReadResponse` finds the operation's element in the answer, from which
 * the typed fields are taken. Failures leave as exceptions at whichever stage finds them. Calls
 * share nothing but the address and the timeout, since each exchange makes its own network client.
 * When a service description is used, it is fetched once beforehand to learn the address of the
 * calls.
 */
#include "ancestors/report/SKWsOrvadel.h"

#include "companions/orvadel/LanguageService.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace tavrin {

namespace {

// The constant must end in a null character, since no length is passed.
QString Text(const char16_t *text)
{
    return QString::fromUtf16(text);
}

/// One member of a request: a text, nil, or an array of values.
struct Member {
    // `array` decides which of the two optionals is written; the other is ignored. An unset
    // optional goes out as nil, whereas an empty text or list goes out as an empty element, so the
    // service can tell them apart.
    QString name;
    std::optional<QString> text;
    std::optional<QVariantList> items;
    bool array = false;
};

// The "x" prefix must be the one `Envelope` declares for the schema namespace. Types without a
// case of their own travel as strings.
QString TypeOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
        return QStringLiteral("x:short");
    case QMetaType::Int:
    case QMetaType::UInt:
        return QStringLiteral("x:int");
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QStringLiteral("x:long");
    case QMetaType::Bool:
        return QStringLiteral("x:boolean");
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral("x:double");
    default:
        return IsDateTime(value) ? QStringLiteral("x:dateTime") : QStringLiteral("x:string");
    }
}

QString TextOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // 17 significant digits are enough to get exactly the same double back; 0.1 goes out as
    // 0.10000000000000001.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', 17);
    if (IsDateTime(value))
        return ToDateTime(value).ToIso();
    return ToText(value);
}

QByteArray Envelope(const QString &operation, const std::vector<Member> &members)
{
    QByteArray body;
    QXmlStreamWriter writer(&body);
    writer.writeStartDocument();
    // Namespaces written before a start tag are declared on the element that follows, here the
    // envelope.
    writer.writeNamespace(Text(Orvadel::SoapNamespace), QStringLiteral("s"));
    writer.writeStartElement(Text(Orvadel::SoapNamespace), QStringLiteral("Envelope"));
    writer.writeStartElement(Text(Orvadel::SoapNamespace), QStringLiteral("Body"));
    // Makes the service's namespace the default from the operation element down, so the operation
    // and its members carry no prefix.
    writer.writeDefaultNamespace(Text(Orvadel::TargetNamespace));
    writer.writeStartElement(Text(Orvadel::TargetNamespace), operation);
    for (const Member &member : members) {
        writer.writeStartElement(Text(Orvadel::TargetNamespace), member.name);
        if (member.array) {
            // Declared by hand because "x" occurs only inside the values of type attributes, where
            // the writer does not recognise a prefix and would not declare it.
            writer.writeNamespace(Text(Orvadel::ArraysNamespace), QStringLiteral("a"));
            writer.writeNamespace(Text(Orvadel::InstanceNamespace), QStringLiteral("i"));
            writer.writeNamespace(Text(Orvadel::SchemaNamespace), QStringLiteral("x"));
            if (!member.items) {
                writer.writeAttribute(Text(Orvadel::InstanceNamespace), QStringLiteral("nil"), QStringLiteral("true"));
            } else {
                for (const QVariant &item : *member.items) {
                    writer.writeStartElement(Text(Orvadel::ArraysNamespace), QStringLiteral("anyType"));
                    // An empty item still gets its element, so the items after it keep their
                    // positions in the array.
                    if (!HasValue(item)) {
                        writer.writeAttribute(Text(Orvadel::InstanceNamespace), QStringLiteral("nil"),
                                              QStringLiteral("true"));
                    } else {
                        // The type tells the service how to read the text: an integer 5 goes out
                        // as x:int, a string "5" as x:string.
                        writer.writeAttribute(Text(Orvadel::InstanceNamespace), QStringLiteral("type"), TypeOf(item));
                        writer.writeCharacters(TextOf(item));
                    }
                    writer.writeEndElement();
                }
            }
        } else if (!member.text) {
            writer.writeNamespace(Text(Orvadel::InstanceNamespace), QStringLiteral("i"));
            writer.writeAttribute(Text(Orvadel::InstanceNamespace), QStringLiteral("nil"), QStringLiteral("true"));
        } else {
            writer.writeCharacters(*member.text);
        }
        writer.writeEndElement();
    }
    // Also closes the operation, body and envelope elements, which are still open here.
    writer.writeEndDocument();
    return body;
}

/// An element of a response, read whole; answers are small and bounded.
struct Node {
    QString name;
    QString ns;
    QString type;
    bool nil = false;
    QString text;
    // The tree owns its nodes by value, so a pointer to a child is good only while its parent
    // lives and the list does not change.
    std::vector<Node> children;

    // Gives the first child with that local name, or null. The namespace is not compared; callers
    // that care check `ns` themselves.
    [[nodiscard]] const Node *Child(QStringView local) const
    {
        for (const Node &child : children) {
            if (child.name == local)
                return &child;
        }
        return nullptr;
    }
};

// Bounds the recursion of `ReadNode` so that a deeply nested answer cannot exhaust the stack.
// `ReadNode` counts the root as 0 and so accepts 33 nested elements; `ReadServiceEndpoint` counts
// it as 1 and accepts 32.
constexpr int MaxDepth = 32;

// The reader must stand on a start tag and is left on the matching end tag. Broken or cut-off XML
// ends the loop early and gives a partial node without an exception, so the caller has to check
// the reader for errors.
Node ReadNode(QXmlStreamReader &reader, int depth)
{
    if (depth > MaxDepth)
        throw Error(QStringLiteral("La respuesta del servicio de traducción tiene demasiados niveles."));
    Node node;
    node.name = reader.name().toString();
    node.ns = reader.namespaceUri().toString();
    // A schema Boolean is written "true" or "1".
    const QStringView nil =
        reader.attributes().value(Text(Orvadel::InstanceNamespace), QStringLiteral("nil")).trimmed();
    node.nil = nil == u"true" || nil == u"1";
    node.type = reader.attributes().value(Text(Orvadel::InstanceNamespace), QStringLiteral("type")).toString();
    // Drops the prefix: "x:int" becomes "int". Without a colon `indexOf` gives -1, so the text is
    // taken from 0, whole.
    node.type = node.type.mid(node.type.indexOf(u':') + 1);
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement)
            node.children.push_back(ReadNode(reader, depth + 1));
        else if (token == QXmlStreamReader::Characters)
            node.text += reader.text();
        else if (token == QXmlStreamReader::EndElement)
            break;
    }
    return node;
}

// A missing or unlisted type, such as a date, gives the text unchanged, spaces included. Numbers
// are trimmed first, and one that does not parse or fit raises an error: 3000000000 typed as int
// is refused.
QVariant ItemValue(const Node &item)
{
    if (item.nil)
        return NullValue();
    const QString &type = item.type;
    bool ok = true;
    QVariant value;
    if (type == u"int" || type == u"short" || type == u"unsignedShort" || type == u"byte" || type == u"unsignedByte")
        value = item.text.trimmed().toInt(&ok);
    else if (type == u"long" || type == u"unsignedInt")
        value = item.text.trimmed().toLongLong(&ok);
    else if (type == u"double" || type == u"float" || type == u"decimal")
        value = item.text.trimmed().toDouble(&ok);
    else if (type == u"boolean")
        value = item.text.trimmed() == u"true" || item.text.trimmed() == u"1";
    else
        value = item.text;
    if (!ok)
        throw ConversionError(
            QStringLiteral("'%1' no es un valor %2 válido en la respuesta del servicio de traducción.")
                .arg(item.text, type));
    return value;
}

// A missing or nil array gives no value, a present one without items an empty list. Children with
// other names are skipped.
std::optional<QVariantList> ItemsOf(const Node *array)
{
    if (!array || array->nil)
        return std::nullopt;
    QVariantList items;
    for (const Node &child : array->children) {
        if (child.name == u"anyType")
            items.append(ItemValue(child));
    }
    return items;
}

std::optional<QString> TextOf(const Node *member)
{
    if (!member || member->nil)
        return std::nullopt;
    return member->text;
}

// The number is required: a missing member leaves `ok` false and fails just like empty or
// non-numeric text. `name` serves only the message.
int IntegerOf(const Node *member, const QString &name)
{
    bool ok = false;
    const int value = member ? member->text.trimmed().toInt(&ok) : 0;
    if (!ok)
        throw ConversionError(
            QStringLiteral("La respuesta del servicio de traducción no trae un %1 válido.").arg(name));
    return value;
}

/// The response element of the operation, from a whole envelope; a fault is raised with its text.
Node ReadResponse(const QByteArray &body, const QString &operation)
{
    QXmlStreamReader reader(body);
    std::optional<Node> envelope;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            envelope = ReadNode(reader, 0);
            break;
        }
    }
    // Reads on past the root element, so that faulty text after it is also found.
    while (!reader.atEnd() && !reader.hasError())
        reader.readNext();
    // Must come before the tree is used, because after an error the tree may be incomplete.
    if (reader.hasError() || !envelope)
        throw Error(QStringLiteral("La respuesta del servicio de traducción no es un XML válido: %1.")
                        .arg(reader.errorString()));
    const Node *soapBody = envelope->name == u"Envelope" && envelope->ns == Text(Orvadel::SoapNamespace)
                               ? envelope->Child(u"Body")
                               : nullptr;
    if (!soapBody)
        throw Error(QStringLiteral("La respuesta del servicio de traducción no es un mensaje SOAP."));
    // Checked before the response element, since a fault takes its place; otherwise the service's
    // own explanation would be lost behind a general message.
    if (const Node *fault = soapBody->Child(u"Fault")) {
        const Node *text = fault->Child(u"faultstring");
        throw Error(QStringLiteral("El servicio de traducción respondió con un error: %1")
                        .arg(text ? Trim(text->text) : QStringLiteral("sin descripción")));
    }
    // For `Translate` this looks for "TranslateResponse", which must also be in the service's
    // namespace.
    const Node *response = soapBody->Child(QString(operation + QStringLiteral("Response")));
    if (!response || response->ns != Text(Orvadel::TargetNamespace))
        throw Error(
            QStringLiteral("La respuesta del servicio de traducción no corresponde a la operación %1.").arg(operation));
    // Returned as a copy, because the pointer leads into the envelope, which ends with this
    // function.
    return *response;
}

/// Posts one operation's envelope, or, without an operation, fetches the service's description.
QByteArray Exchange(const QString &address, int timeout, const QString &operation, const QByteArray &envelope)
{
    const QUrl url(address);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https"))
        throw Error(QStringLiteral("La dirección del servicio de traducción no es válida: %1").arg(address));
    QNetworkRequest request(url);
    // Limits the time without any data moving, not the whole call: a slow answer that keeps
    // arriving can take longer.
    request.setTransferTimeout(timeout);
    // Declared before the reply so that it is destroyed after it. The client is the reply's parent
    // and would otherwise delete it first, leaving the pointer to delete it again.
    QNetworkAccessManager client;
    std::unique_ptr<QNetworkReply> reply;
    if (operation.isEmpty()) {
        reply.reset(client.get(request));
    } else {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
        request.setRawHeader(
            "SOAPAction", '"' + (Text(Orvadel::TargetNamespace) + Text(Orvadel::Interface) + operation).toUtf8() + '"');
        reply.reset(client.post(request, envelope));
    }
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Stops the download as soon as the limit is passed, instead of buffering the whole answer
    // first.
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64) {
        if (received > IKWsOrvadel::MaxResponse)
            reply->abort();
    });
    // If the reply were already finished, its signal would be past and the loop would never quit.
    // User input is held back while waiting, so no click starts another action, but timers and
    // other events still run and can enter the caller's code again.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Asks for one byte more than allowed: a body of exactly 8388608 bytes passes, and 8388609
    // shows that the limit was exceeded.
    const QByteArray body = reply->isOpen() ? reply->read(IKWsOrvadel::MaxResponse + 1) : QByteArray();
    if (body.size() > IKWsOrvadel::MaxResponse)
        throw Error(QStringLiteral("La respuesta del servicio de traducción es demasiado grande."));
    // Qt may report an expired transfer timeout as a cancelled operation, so both codes are
    // tested.
    if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError)
        throw Error(QStringLiteral("El servicio de traducción no respondió a tiempo (%1).").arg(address));
    // A fault comes with status 500 and says itself what went wrong.
    if (status == 500 && !body.isEmpty() && !operation.isEmpty())
        return body;
    // A status of 0 means that no HTTP answer came, which the next check explains better. This
    // test comes first because Qt also reports HTTP error statuses as network errors, and the
    // status says more.
    if (status != 0 && status != 200)
        throw Error(QStringLiteral("El servicio de traducción respondió con el estado HTTP %1.").arg(status));
    if (reply->error() != QNetworkReply::NoError)
        throw Error(QStringLiteral("No fue posible comunicarse con el servicio de traducción (%1): %2")
                        .arg(address, reply->errorString()));
    return body;
}

TArrayResponse ArrayCall(const QString &address, int timeout, const QString &operation,
                         const std::optional<QVariantList> &pDataIN)
{
    Member input{QStringLiteral("pDataIN"), std::nullopt, pDataIN, true};
    // The operation name is passed three times: for the request element, the action header and the
    // names expected in the answer. All must agree.
    return ReadArrayResponse(Exchange(address, timeout, operation, Envelope(operation, {input})), operation);
}

TServiceResponse2 ServiceCall(const QString &address, int timeout, const QString &operation,
                              const std::vector<Member> &members)
{
    return ReadServiceResponse(Exchange(address, timeout, operation, Envelope(operation, members)), operation);
}

} // namespace

// The result number must be there, while the array and the error text may be missing or nil. A
// result other than 0 is returned to the caller, not raised.
TArrayResponse ReadArrayResponse(const QByteArray &body, const QString &operation)
{
    const Node response = ReadResponse(body, operation);
    TArrayResponse answer;
    const QString result = operation + QStringLiteral("Result");
    answer.Result = IntegerOf(response.Child(result), result);
    answer.pDataOUT = ItemsOf(response.Child(u"pDataOUT"));
    answer.pStError = TextOf(response.Child(u"pStError"));
    return answer;
}

TServiceResponse2 ReadServiceResponse(const QByteArray &body, const QString &operation)
{
    const Node response = ReadResponse(body, operation);
    // The temporary string lives until the call returns, and `Child` does not keep the view.
    const Node *result = response.Child(QString(operation + QStringLiteral("Result")));
    if (!result || result->nil)
        throw Error(
            QStringLiteral("La respuesta del servicio de traducción no trae el resultado de %1.").arg(operation));
    TServiceResponse2 answer;
    // These fields sit inside the result element, unlike those of the array operations, which
    // stand beside it. The text may be missing; the exit code may not.
    answer.Especification = TextOf(result->Child(u"Especification"));
    answer.ExitCode = IntegerOf(result->Child(u"ExitCode"), QStringLiteral("ExitCode"));
    return answer;
}

// Contacts nothing; a wrong address shows only at the first call.
IKWsOrvadel::IKWsOrvadel(QString address, int timeout) : address_(std::move(address)), timeout_(timeout) {}

TArrayResponse IKWsOrvadel::Translate(const std::optional<QVariantList> &pDataIN) const
{
    return ArrayCall(address_, timeout_, QStringLiteral("Translate"), pDataIN);
}

TArrayResponse IKWsOrvadel::Diccionario(const std::optional<QVariantList> &pDataIN) const
{
    return ArrayCall(address_, timeout_, QStringLiteral("Diccionario"), pDataIN);
}

TServiceResponse2 IKWsOrvadel::GetEspecificactionByLenguage(const std::optional<QString> &LangId,
                                                            const std::optional<QString> &ProgramId) const
{
    // The operation and member names are sent exactly as spelled here and also determine the
    // answer's expected names, so correcting the spelling would change the protocol.
    return ServiceCall(address_, timeout_, QStringLiteral("GetEspecificactionByLenguage"),
                       {{QStringLiteral("LangId"), LangId}, {QStringLiteral("ProgramId"), ProgramId}});
}

TServiceResponse2 IKWsOrvadel::TranslateByAPI(const std::optional<QString> &Text, const std::optional<QString> &Source,
                                              const std::optional<QString> &Target) const
{
    // Within this method the parameter `Text` hides the conversion function of the same name.
    return ServiceCall(
        address_, timeout_, QStringLiteral("TranslateByAPI"),
        {{QStringLiteral("Text"), Text}, {QStringLiteral("Source"), Source}, {QStringLiteral("Target"), Target}});
}

// Walks the description without building a tree. The two flags remember whether the reader is
// inside the wanted service and port, so an address elsewhere is ignored. Reading stops at the
// first address found, so errors after it go unnoticed.
QString ReadServiceEndpoint(const QByteArray &description)
{
    QXmlStreamReader reader(description);
    bool inService = false;
    bool inPort = false;
    QString endpoint;
    int depth = 0;
    while (!reader.atEnd() && endpoint.isEmpty()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            // Each start tag adds one level and its end tag takes it back, so the depth counts
            // open elements and not all those seen.
            --depth;
            if (reader.namespaceUri() == Text(Orvadel::WsdlNamespace) && reader.name() == u"service")
                inService = false;
            else if (reader.namespaceUri() == Text(Orvadel::WsdlNamespace) && reader.name() == u"port")
                inPort = false;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (++depth > MaxDepth)
            throw Error(QStringLiteral("La descripción del servicio de traducción tiene demasiados niveles."));
        const QStringView name = reader.attributes().value(QStringLiteral("name"));
        // Set anew at each service, so one with another name turns the flag off and its ports are
        // not considered.
        if (reader.namespaceUri() == Text(Orvadel::WsdlNamespace) && reader.name() == u"service")
            inService = name == Text(Orvadel::ServiceName);
        else if (inService && reader.namespaceUri() == Text(Orvadel::WsdlNamespace) && reader.name() == u"port")
            inPort = name == Text(Orvadel::PortName);
        else if (inPort && reader.namespaceUri() == Text(Orvadel::WsdlSoapNamespace) && reader.name() == u"address")
            endpoint = reader.attributes().value(QStringLiteral("location")).trimmed().toString();
    }
    // Tested before the general message, so that broken XML is not reported as a missing port.
    if (reader.hasError() && endpoint.isEmpty())
        throw Error(QStringLiteral("La descripción del servicio de traducción no es un XML válido: %1.")
                        .arg(reader.errorString()));
    if (endpoint.isEmpty())
        throw Error(QStringLiteral("La descripción del servicio de traducción no nombra la dirección del puerto %1 "
                                   "del servicio %2.")
                        .arg(Text(Orvadel::PortName), Text(Orvadel::ServiceName)));
    return endpoint;
}

std::unique_ptr<IKWsOrvadel> GetIKWsOrvadel(bool useWsdl, const QString &address, int timeout)
{
    QString target = address;
    if (target.isEmpty())
        target = Text(useWsdl ? Orvadel::DefaultWsdlAddress : Orvadel::DefaultAddress);
    // A description names where the service's port listens; the calls go there.
    if (useWsdl)
        target = ReadServiceEndpoint(Exchange(target, timeout, QString(), QByteArray()));
    // With a description, the object holds the address found in it and not the one passed in.
    return std::make_unique<IKWsOrvadel>(target, timeout);
}

} // namespace tavrin
