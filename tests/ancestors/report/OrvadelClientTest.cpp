/*
 * Checks the client of the translation service against an HTTP service on loopback, so real
 * requests and answers are exchanged. The fixture records each request in requests_ and passes it
 * to answer_, which forwards to languages_ until a test replaces it. A test can then examine both
 * what the client returned and, through SoapRequest, what it sent. The client object's calls
 * report failure through an integer, an output and an error text, while binding by description and
 * the parsing functions throw. The last two tests need no service and feed XML straight to those
 * functions.
 */
#include "ancestors/report/OrvadelClientLibrary.h"
#include "ancestors/report/SKWsOrvadel.h"
#include "companions/orvadel/LanguageService.h"
#include "platform/core/Errors.h"
#include "platform/core/Value.h"

#include <QXmlStreamReader>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::HasSubstr;

// Turns the protocol's UTF-16 constants into QString so they can be compared with what the XML
// reader returns.
QString Text(const char16_t *text)
{
    return QString::fromUtf16(text);
}

/// What a SOAP request carried, read as XML: the operation's element and its members, arrays as their items with
/// their declared types.
struct SoapRequest {
    // The tests compare this with the target namespace, since an operation with the right name in
    // another namespace is a different element.
    QString operationNamespace;
    QString operation;
    QMap<QString, QString> members;
    QStringList nilMembers;
    // Each pair is the declared type and the text. The type keeps its prefix as written, such as
    // "x:short"; the prefix is not resolved to a namespace.
    QList<QPair<QString, QString>> items;
    bool envelope = false;

    // Walks the message by depth: 1 is the envelope, 2 the body, 3 the operation, 4 its members
    // and 5 the items of pDataIN. Elements at other depths are passed over. Malformed XML ends the
    // loop, because atEnd() is also true after an error, and is then reported as a test failure.
    static SoapRequest Read(const QByteArray &body)
    {
        SoapRequest request;
        QXmlStreamReader reader(body);
        int depth = 0;
        while (!reader.atEnd()) {
            const auto token = reader.readNext();
            if (token == QXmlStreamReader::EndElement) {
                --depth;
                continue;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            ++depth;
            // Looked up by namespace, so the prefix the client chose for the attribute does not
            // matter.
            const bool nil =
                reader.attributes().value(Text(Orvadel::InstanceNamespace), QStringLiteral("nil")) == u"true";
            if (depth == 1)
                request.envelope =
                    reader.name() == u"Envelope" && reader.namespaceUri() == Text(Orvadel::SoapNamespace);
            else if (depth == 3) {
                request.operation = reader.name().toString();
                request.operationNamespace = reader.namespaceUri().toString();
            } else if (depth == 4 && nil) {
                // The text is not read here, so the loop meets the end tag itself and lowers the
                // depth there.
                request.nilMembers.append(reader.name().toString());
            } else if (depth == 4 && reader.name() != u"pDataIN") {
                request.members.insert(reader.name().toString(), reader.readElementText());
                // readElementText() has already consumed the end tag, so the loop will not see it.
                // Without this step the depth would stay one too high and the next member would be
                // taken for an item. pDataIN is left out of this branch because it has child
                // elements, which readElementText() treats as an error.
                --depth;
            } else if (depth == 5) {
                EXPECT_EQ(reader.name(), u"anyType");
                EXPECT_EQ(reader.namespaceUri(), Text(Orvadel::ArraysNamespace));
                const QString type = nil ? QStringLiteral("nil")
                                         : reader.attributes()
                                               .value(Text(Orvadel::InstanceNamespace), QStringLiteral("type"))
                                               .toString();
                // A nil item is read as well, giving the pair "nil" and an empty text, and its end
                // tag is consumed like the others.
                request.items.append({type, reader.readElementText()});
                --depth;
            }
        }
        EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
        return request;
    }
};

/// The service on loopback, answering as the test says and keeping every request.
class OrvadelClient : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(service_.Listen()); }

    // Builds a client aimed at the loopback service. Each call gives a fresh object, so nothing
    // carries over between the requests of a test.
    std::unique_ptr<TOrvadelClientObject> Client(int timeout = 5000) const
    {
        auto client = std::make_unique<TOrvadelClientObject>();
        client->FURL = service_.Address(QStringLiteral("/SKWsOrvadel.svc/soap"));
        client->Timeout = timeout;
        return client;
    }

    // Language 2 knows two programs: one with a text and one, "KVacio", whose entry is an empty
    // object. The tests use the second to tell "no texts inside" from "unknown".
    LanguageService languages_{QJsonObject{
        {QStringLiteral("2"),
         QJsonObject{{QStringLiteral("KBiRepem"),
                      QJsonObject{{QStringLiteral("textos"),
                                   QJsonObject{{QStringLiteral("BitBtnPrelimin"), QStringLiteral("&Preview")}}}}},
                     {QStringLiteral("KVacio"), QJsonObject{}}}}}};
    // A test assigns its own function here to play a faulty service, without restarting anything.
    std::function<HttpAnswer(const HttpRequest &)> answer_ = [this](const HttpRequest &request) {
        return languages_.Answer(request);
    };
    std::vector<HttpRequest> requests_;
    // Declared last so that it is destroyed first, while the members its callback uses still
    // exist. The request is stored before the answer is made, so it counts even when the answer is
    // a failure.
    HttpService service_{[this](const HttpRequest &request) {
        requests_.push_back(request);
        return answer_(request);
    }};
};

TEST_F(OrvadelClient, AsksForTheTextsOfALanguageAndAProgram)
{
    QVariant output;
    // Filled beforehand to show that success clears the error text.
    QString error = QStringLiteral("antes");
    EXPECT_EQ(Client()->Especificacion(QVariantList{QVariant::fromValue(qint16(2)), QStringLiteral("KBiRepem")}, output,
                                       error),
              0)
        << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    // The texts arrive as the single element of a list, not as a bare string.
    ASSERT_EQ(output.toList().size(), 1);
    EXPECT_THAT(ToText(output.toList()[0]).toStdString(), HasSubstr("\"BitBtnPrelimin\":\"&Preview\""));

    ASSERT_EQ(requests_.size(), 1u);
    const HttpRequest &request = requests_.front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/SKWsOrvadel.svc/soap");
    // The quotes belong to the header's value. Between them stand the target namespace, the
    // contract and the operation.
    EXPECT_EQ(request.headers.value("soapaction"), "\"urn:tavrin:orvadel/IKWsOrvadel/GetEspecificactionByLenguage\"");
    EXPECT_THAT(request.headers.value("content-type").toStdString(), HasSubstr("text/xml"));
    const SoapRequest soap = SoapRequest::Read(request.body);
    EXPECT_TRUE(soap.envelope);
    EXPECT_EQ(soap.operation, "GetEspecificactionByLenguage");
    EXPECT_EQ(soap.operationNamespace, Text(Orvadel::TargetNamespace));
    // The language went in as a number and travels as text.
    EXPECT_EQ(soap.members.value(QStringLiteral("LangId")), "2");
    EXPECT_EQ(soap.members.value(QStringLiteral("ProgramId")), "KBiRepem");
}

TEST_F(OrvadelClient, EmptyTextsAreStillAnAnswerAndARefusalKeepsTheServicesCode)
{
    QVariant output;
    QString error;
    EXPECT_EQ(Client()->Especificacion(QVariantList{2, QStringLiteral("KVacio")}, output, error), 0);
    ASSERT_EQ(output.toList().size(), 1);
    // A known program with no entries gives the JSON text "{}", with result 0.
    EXPECT_EQ(ToText(output.toList()[0]), "{}");

    // Here the Especification element itself is empty, with ExitCode 0. That must still be a
    // success carrying an empty text.
    answer_ = [](const HttpRequest &) {
        return HttpAnswer{
            200, "text/xml; charset=utf-8",
            "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
            "<GetEspecificactionByLenguageResponse xmlns=\"urn:tavrin:orvadel/\"><GetEspecificactionByLenguageResult "
            "xmlns:b=\"urn:tavrin:orvadel:tipos\"><b:Especification></b:Especification><b:ExitCode>0</b:ExitCode>"
            "</GetEspecificactionByLenguageResult></GetEspecificactionByLenguageResponse></s:Body></s:Envelope>"};
    };
    EXPECT_EQ(Client()->Especificacion(QVariantList{2, QStringLiteral("KBiRepem")}, output, error), 0);
    ASSERT_EQ(output.toList().size(), 1);
    EXPECT_EQ(output.toList()[0], QString());

    answer_ = [this](const HttpRequest &request) { return languages_.Answer(request); };
    // Language 7 is unknown to the service. Its own code comes back instead of the general 1, with
    // no error text, and the list keeps its one element, now without a value.
    EXPECT_EQ(Client()->Especificacion(QVariantList{7, QStringLiteral("KBiRepem")}, output, error), Orvadel::NoTexts);
    EXPECT_TRUE(error.isEmpty());
    ASSERT_EQ(output.toList().size(), 1);
    EXPECT_FALSE(output.toList()[0].isValid());
}

TEST_F(OrvadelClient, AnInputWithoutProgramFailsBeforeAnyRequest)
{
    QVariant output;
    QString error;
    // The program is expected at index 1, but the list ends at index 0. The failed access becomes
    // result 1 and an error text, and no request goes out.
    EXPECT_EQ(Client()->Especificacion(QVariantList{2}, output, error), 1);
    EXPECT_THAT(error.toStdString(), HasSubstr("Índice"));
    EXPECT_TRUE(requests_.empty());
}

TEST_F(OrvadelClient, EveryFailureOfTheServiceIsAResultAndASpanishText)
{
    // An opened envelope that is never closed; the cases below complete it, break it off or pad
    // it.
    const QByteArray envelope = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>";
    const struct {
        const char *what;
        HttpAnswer answer;
        const char *message;
    } cases[] = {
        {"slow", {200, "text/xml", envelope, 3000}, "no respondió a tiempo"},
        {"fault", SoapFault(QStringLiteral("s:Server"), QStringLiteral("Idioma en mantenimiento")),
         "respondió con un error: Idioma en mantenimiento"},
        {"malformed", {200, "text/xml", envelope + "<GetEspecificactionByLenguageResponse"}, "no es un XML válido"},
        {"not soap", {200, "text/html", "<html><body>Hola</body></html>"}, "no es un mensaje SOAP"},
        {"another operation",
         {200, "text/xml", envelope + "<TranslateResponse xmlns=\"urn:tavrin:orvadel/\"/></s:Body></s:Envelope>"},
         "no corresponde a la operación GetEspecificactionByLenguage"},
        {"no result",
         {200, "text/xml",
          envelope + "<GetEspecificactionByLenguageResponse xmlns=\"urn:tavrin:orvadel/\"/></s:Body></s:Envelope>"},
         "no trae el resultado"},
        {"not found", {404, "text/plain", "no existe"}, "estado HTTP 404"},
        {"too large", {200, "text/xml", envelope + QByteArray(2 * IKWsOrvadel::MaxResponse, ' ')}, "demasiado grande"},
        {"hang up", {200, "text/xml", {}, 0, true}, "No fue posible comunicarse con el servicio de traducción"},
    };
    for (const auto &[what, answer, message] : cases) {
        // The init-capture copies the case's answer into the function, which therefore does not
        // depend on the loop's variables.
        answer_ = [answer = answer](const HttpRequest &) { return answer; };
        QVariant output;
        QString error;
        // Only the slow answer is waited for briefly; the others must come whole however busy the machine is.
        const int timeout = QByteArray(what) == "slow" ? 500 : 10'000;
        // For the slow case the service delays 3000 against a timeout of 500, so the client gives
        // up first. The result is 1 in each case, and only the text tells them apart.
        EXPECT_EQ(Client(timeout)->Especificacion(QVariantList{2, QStringLiteral("KBiRepem")}, output, error), 1)
            << what;
        EXPECT_THAT(error.toStdString(), HasSubstr(message)) << what;
        // Even on failure the output is a list of one element without a value, so a caller can
        // index it.
        ASSERT_EQ(output.toList().size(), 1) << what;
        EXPECT_FALSE(output.toList()[0].isValid()) << what;
    }
}

TEST_F(OrvadelClient, AServiceThatIsDownIsAResultAndItsAddress)
{
    // Taken while the service is still listening, since the test closes it before the call.
    const QString address = service_.Address(QStringLiteral("/SKWsOrvadel.svc/soap"));
    service_.Close();
    TOrvadelClientObject client;
    client.FURL = address;
    QVariant output;
    QString error;
    EXPECT_EQ(client.Traducir(QVariantList{QStringLiteral("Hola")}, output, error), 1);
    EXPECT_THAT(error.toStdString(), HasSubstr(address.toStdString()));
    // Unlike Especificacion, which answers a list of one empty value on failure, this call leaves
    // the output without any value.
    EXPECT_FALSE(output.isValid());
}

TEST_F(OrvadelClient, TranslateAndDictionarySendTheirItemsWithTheirTypes)
{
    // The value types matter: qint16 has to go out as x:short, and the text holds <, > and & to
    // show that they are escaped on the way and restored on return.
    const QVariantList input{QVariant::fromValue(qint16(2)), QStringLiteral("Hola <mundo> & más"), true, 2.5,
                             NullValue()};
    for (const char *operation : {"Translate", "Diccionario"}) {
        // Emptied on each pass so that index 0 is the request of the operation under test.
        requests_.clear();
        QVariant output;
        QString error;
        const auto client = Client();
        const int result = QByteArray(operation) == "Translate" ? client->Traducir(input, output, error)
                                                                : client->Diccionario(input, output, error);
        EXPECT_EQ(result, 0) << operation << error.toStdString();
        ASSERT_EQ(requests_.size(), 1u);
        EXPECT_EQ(requests_[0].headers.value("soapaction"),
                  "\"urn:tavrin:orvadel/IKWsOrvadel/" + QByteArray(operation) + '"');
        const SoapRequest soap = SoapRequest::Read(requests_[0].body);
        EXPECT_EQ(soap.operation, QString::fromLatin1(operation));
        // Order counts as well as content. The null value has no declared type, so it is listed as
        // "nil" with an empty text.
        const QList<QPair<QString, QString>> items{{"x:short", "2"},
                                                   {"x:string", "Hola <mundo> & más"},
                                                   {"x:boolean", "true"},
                                                   {"x:double", "2.5"},
                                                   {"nil", ""}};
        EXPECT_EQ(soap.items, items) << operation;
        const QVariantList back = output.toList();
        // The service sends the items back, which checks reading as well as writing: the Boolean
        // must return as a Boolean and the null as a null.
        ASSERT_EQ(back.size(), input.size()) << operation;
        EXPECT_EQ(back[0].toInt(), 2);
        EXPECT_EQ(back[1].toString(), input[1].toString());
        EXPECT_EQ(back[2].typeId(), QMetaType::Bool);
        EXPECT_DOUBLE_EQ(back[3].toDouble(), 2.5);
        EXPECT_TRUE(IsNull(back[4]));
    }
}

TEST_F(OrvadelClient, TheServicesDescriptionNamesWhereItsCallsGo)
{
    // With true, the address given is that of the description. It is fetched first, and the calls
    // then go to the endpoint it names.
    const auto bound = GetIKWsOrvadel(true, service_.Address(QStringLiteral("/SKWsOrvadel.svc?wsdl")), 5000);
    EXPECT_EQ(bound->Address(), service_.Address(QStringLiteral("/SKWsOrvadel.svc/soap")));
    const TServiceResponse2 answer =
        bound->GetEspecificactionByLenguage(QStringLiteral("2"), QStringLiteral("KBiRepem"));
    EXPECT_EQ(answer.ExitCode, 0);
    EXPECT_THAT(answer.Especification.value_or(QString()).toStdString(), HasSubstr("&Preview"));
    // One GET for the description and one POST for the call, so asking for Address() causes no
    // request of its own.
    ASSERT_EQ(requests_.size(), 2u);
    EXPECT_EQ(requests_[0].method, "GET");
    EXPECT_EQ(requests_[1].method, "POST");
    EXPECT_EQ(requests_[1].path, "/SKWsOrvadel.svc/soap");

    // A description that cannot be had binds nothing.
    answer_ = [](const HttpRequest &) { return HttpAnswer{404, "text/plain", "no existe"}; };
    try {
        (void)GetIKWsOrvadel(true, service_.Address(QStringLiteral("/SKWsOrvadel.svc?wsdl")), 5000);
        // Reached only if nothing was thrown; without it, a binding that wrongly succeeded would
        // let the test pass.
        ADD_FAILURE() << "a missing description was taken";
    } catch (const Error &error) {
        EXPECT_THAT(error.Message().toStdString(), HasSubstr("estado HTTP 404"));
    }
}

TEST(OrvadelDescription, NamesTheAddressOfTheServicesPortOrIsRefused)
{
    // Builds a small description in which the service, the port and the location can each be
    // varied alone.
    const auto description = [](const char *service, const char *port, const char *location) {
        return QByteArray("<wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\""
                          " xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\"><wsdl:service name=\"")
               + service + "\"><wsdl:port name=\"" + port + "\"><soap:address location=\"" + location
               + "\"/></wsdl:port></wsdl:service></wsdl:definitions>";
    };
    // The blanks around the location are trimmed.
    EXPECT_EQ(ReadServiceEndpoint(description("SKWsOrvadel", "BasicHttpBinding_IKWsOrvadel", " http://h:1/s/soap ")),
              "http://h:1/s/soap");
    // The address counts only inside the expected port of the expected service, so a soap:address
    // directly under the definitions is refused too. An empty location is treated like a missing
    // one.
    const struct {
        const char *what;
        QByteArray text;
        const char *message;
    } refused[] = {
        {"another service", description("Otro", "BasicHttpBinding_IKWsOrvadel", "http://h/"), "no nombra la dirección"},
        {"another port", description("SKWsOrvadel", "Otro", "http://h/"), "no nombra la dirección"},
        {"no location", description("SKWsOrvadel", "BasicHttpBinding_IKWsOrvadel", ""), "no nombra la dirección"},
        {"an address outside the port",
         "<wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\""
         " xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\"><soap:address location=\"http://h/\"/>"
         "<wsdl:service name=\"SKWsOrvadel\"/></wsdl:definitions>",
         "no nombra la dirección"},
        {"not XML", "<wsdl:definitions", "no es un XML válido"},
    };
    // Each refusal is an Error whose text tells a description without the address from one that is
    // not XML.
    for (const auto &[what, text, message] : refused) {
        try {
            (void)ReadServiceEndpoint(text);
            ADD_FAILURE() << what << " was read";
        } catch (const Error &error) {
            EXPECT_THAT(error.Message().toStdString(), HasSubstr(message)) << what;
        }
    }
}

TEST(OrvadelAnswer, ANilWrittenAsOneIsNilToo)
{
    // Both spellings of a schema Boolean mark a nil value; anything else is a value, even when empty.
    const QByteArray answer =
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
        "<TranslateResponse xmlns=\"urn:tavrin:orvadel/\" xmlns:a=\"urn:tavrin:orvadel:arreglos\""
        " xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:x=\"http://www.w3.org/2001/XMLSchema\">"
        "<TranslateResult>0</TranslateResult><pDataOUT>"
        "<a:anyType i:nil=\"1\"/><a:anyType i:nil=\" true \"/><a:anyType i:nil=\"0\" i:type=\"x:string\"/>"
        "<a:anyType i:type=\"x:boolean\">1</a:anyType></pDataOUT><pStError i:nil=\"1\"/>"
        "</TranslateResponse></s:Body></s:Envelope>";
    // The answer has four items: nil as "1", nil as " true " with blanks, an empty string marked
    // "0", and a Boolean written as 1.
    const TArrayResponse response = ReadArrayResponse(answer, QStringLiteral("Translate"));
    ASSERT_TRUE(response.pDataOUT);
    const QVariantList items = *response.pDataOUT;
    ASSERT_EQ(items.size(), 4);
    EXPECT_TRUE(IsNull(items[0]));
    EXPECT_TRUE(IsNull(items[1]));
    // Being empty does not make an item null: with nil="0" it stays a string of no length.
    EXPECT_FALSE(IsNull(items[2]));
    EXPECT_EQ(items[2].toString(), "");
    // The declared type x:boolean turns the text "1" into true rather than a number or a string.
    EXPECT_EQ(items[3], QVariant(true));
    // A nil member is read as absent, in the same way as a nil item is read as null.
    EXPECT_FALSE(response.pStError);
}

} // namespace
} // namespace tavrin
