#include "platform/core/Library.h"
#include "platform/remoting/Certificates.h"
#include "utilities/rest/DInUtili.h"

#include "tests/support/core/Sandbox.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSslConfiguration>
#include <QTcpServer>

#include <thread>

namespace tavrin {
namespace {

/// A real HTTP server in another process on loopback, which answers every request with what it received.
class EchoServer {
public:
    explicit EchoServer(bool tls = false)
    {
        QStringList arguments = {SourcePath("tests/utilities/rest/EchoServer.py")};
        if (tls) {
            const ServerIdentity identity = LoadOrMakeIdentity(ScratchPath("eco.crt"), ScratchPath("eco.key"));
            certificate_ = identity.certificate;
            arguments << ScratchPath("eco.crt") << ScratchPath("eco.key");
        }
        process_.start("python3", arguments);
        if (!process_.waitForStarted(10'000) || !process_.waitForReadyRead(10'000))
            throw std::runtime_error("the echo server did not start: " + process_.readAllStandardError().toStdString());
        port_ = process_.readLine().trimmed().toInt();
        scheme_ = tls ? "https" : "http";
    }
    ~EchoServer()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5'000))
            process_.kill();
        process_.waitForFinished(5'000);
    }

    [[nodiscard]] QString Url(const QString &path, const QString &host = "127.0.0.1") const
    {
        return QStringLiteral("%1://%2:%3%4").arg(scheme_, host).arg(port_).arg(path);
    }
    [[nodiscard]] const QSslCertificate &Certificate() const { return certificate_; }

private:
    QProcess process_;
    int port_ = 0;
    QString scheme_;
    QSslCertificate certificate_;
};

struct Echo {
    QString method, path, body;
    QMap<QString, QString> headers;
};

Echo Read(const RestResponse &response)
{
    EXPECT_EQ(response.statusCode, 200) << response.statusText.toStdString();
    const QJsonObject object = QJsonDocument::fromJson(response.body.toUtf8()).object();
    Echo echo{object["method"].toString(), object["path"].toString(), object["body"].toString(), {}};
    for (const QJsonValue header : object["headers"].toArray())
        echo.headers.insert(header[0].toString().toLower(), header[1].toString());
    return echo;
}

TEST(Rest, SendsEachVerbWithItsBody)
{
    const EchoServer server;
    const Echo get = Read(
        TDtmUtili::ServiciosRestHTTPClient(TTipoVerbo::tvGET, server.Url("/empleados?id=1"), {}, "|", "ignorado=1"));
    EXPECT_EQ(get.method, "GET");
    EXPECT_EQ(get.path, "/empleados?id=1");
    EXPECT_EQ(get.body, "");

    const Echo form = Read(
        TDtmUtili::ServiciosRestHTTPClient(TTipoVerbo::tvPOST, server.Url("/f"), {}, "|", "a=1\r\nb=x y\r\nc=ñ&z"));
    EXPECT_EQ(form.method, "POST");
    EXPECT_EQ(form.body, "a=1&b=x+y&c=%C3%B1%26z");
    EXPECT_EQ(form.headers["content-type"], "application/x-www-form-urlencoded");

    const Echo put = Read(TDtmUtili::ServiciosRestHTTPClient(TTipoVerbo::tvPUT, server.Url("/p"), {}, "|", "uno\ndos"));
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.body, "uno\r\ndos\r\n");

    const Echo raw = Read(TDtmUtili::ServiciosRestHTTPClientT(
        TTipoVerbo::tvPOST, server.Url("/t"), "Content-Type: application/json", "|", R"({"nombre":"Íñigo"})"));
    EXPECT_EQ(raw.body, QString::fromLatin1(QString(R"({"nombre":"Íñigo"})").toUtf8())) << "UTF-8 on the wire";
    EXPECT_EQ(raw.headers["content-type"], "application/json");

    QBuffer stream;
    stream.setData("datos binarios \x01\x02");
    stream.open(QIODevice::ReadOnly);
    const Echo streamed =
        Read(TDtmUtili::ServiciosRestHTTPClient2(TTipoVerbo::tvPUT, server.Url("/s"), {}, "|", &stream));
    EXPECT_EQ(streamed.body, "datos binarios \x01\x02");
    EXPECT_TRUE(stream.isOpen()) << "the caller's stream stays the caller's";

    const Echo deleted =
        Read(TDtmUtili::ServiciosRestHTTPClientT(TTipoVerbo::tvDELETE, server.Url("/d/7"), {}, "|", {}));
    EXPECT_EQ(deleted.method, "DELETE");
    EXPECT_EQ(deleted.path, "/d/7");
}

TEST(Rest, SplitsTheHeaderText)
{
    const EchoServer server;
    const struct {
        const char *headers, *separator;
        QMap<QString, QString> expected;
    } cases[] = {
        {"Accept: application/json|X-Key:  abc", "|", {{"accept", "application/json"}, {"x-key", "abc"}}},
        {"Accept: text/plain||X-Key:abc", "||", {{"accept", "text/plain"}, {"x-key", "abc"}}},
        {"X-Key: uno|X-Key: dos", "|", {{"x-key", "dos"}}},
        {"X-Hora: 10:30", "", {{"x-hora", "10:30"}}},
    };
    for (const auto &[headers, separator, expected] : cases) {
        const Echo echo =
            Read(TDtmUtili::ServiciosRestHTTPClient(TTipoVerbo::tvGET, server.Url("/"), headers, separator, {}));
        for (auto header = expected.begin(); header != expected.end(); ++header)
            EXPECT_EQ(echo.headers.value(header.key()), header.value()) << headers << " " << header.key().toStdString();
        EXPECT_FALSE(echo.headers.contains("|x-key")) << headers;
    }
    const Echo plain = Read(TDtmUtili::ServiciosRestHTTPClient(TTipoVerbo::tvGET, server.Url("/"), {}, "|", {}));
    EXPECT_FALSE(plain.headers.contains("x-key"));
}

TEST(Rest, RefusesAHeaderWithoutMakingTheRequest)
{
    const EchoServer server;
    for (const char *headers :
         {"Accept application/json", "X-A: 1|X-B", "X-A: 1\r\nX-Inyectada: si", ": sin nombre", "X-A: 1||X-B: 2"}) {
        const RestResponse response =
            TDtmUtili::ServiciosRestHTTPClient(TTipoVerbo::tvGET, server.Url("/"), headers, "|", {});
        EXPECT_EQ(response.statusCode, 0) << headers;
        EXPECT_EQ(response.statusText, "Formato de header no válido") << headers;
        EXPECT_EQ(response.body, "") << headers;
    }
}

TEST(Rest, AnErrorPageComesBackWithItsCode)
{
    const EchoServer server;
    const RestResponse missing =
        TDtmUtili::ServiciosRestHTTPClient(TTipoVerbo::tvGET, server.Url("/estado/404"), {}, "|", {});
    EXPECT_EQ(missing.statusCode, 404);
    EXPECT_EQ(missing.statusText, "Not Found");
    EXPECT_EQ(missing.body, "<html>No está aquí</html>");

    const RestResponse redirected =
        TDtmUtili::ServiciosRestHTTPClient(TTipoVerbo::tvGET, server.Url("/redirige"), {}, "|", {});
    EXPECT_EQ(Read(redirected).path, "/destino");
}

TEST(Rest, NoAnswerGivesCodeZeroAndTheError)
{
    quint16 closed = 0;
    {
        // A port that was just free, so that nobody listens on it.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closed = probe.serverPort();
    }
    const RestResponse refused = TDtmUtili::ServiciosRestHTTPClient(
        TTipoVerbo::tvGET, QStringLiteral("http://127.0.0.1:%1/").arg(closed), {}, "|", {});
    EXPECT_EQ(refused.statusCode, 0);
    EXPECT_FALSE(refused.statusText.isEmpty());
    EXPECT_EQ(refused.body, "");

    const RestResponse nonsense = TDtmUtili::ServiciosRestHTTPClient(TTipoVerbo(9), "http://127.0.0.1:1/", {}, "|", {});
    EXPECT_EQ(nonsense.statusCode, 0);
    EXPECT_NE(nonsense.statusText.indexOf("verbo"), -1) << nonsense.statusText.toStdString();
    EXPECT_EQ(TDtmUtili::ServiciosRestHTTPClient(TTipoVerbo::tvGET, "ftp://127.0.0.1/", {}, "|", {}).statusCode, 0);
}

TEST(Rest, ChecksTheCertificateOnHttps)
{
    const EchoServer server(true);
    const RestResponse untrusted =
        TDtmUtili::ServiciosRestHTTPClient(TTipoVerbo::tvGET, server.Url("/", "localhost"), {}, "|", {});
    EXPECT_EQ(untrusted.statusCode, 0) << "a certificate that nobody vouches for";
    EXPECT_FALSE(untrusted.statusText.isEmpty());

    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    const QSslConfiguration saved = trusting;
    trusting.addCaCertificate(server.Certificate());
    QSslConfiguration::setDefaultConfiguration(trusting);
    const RestResponse trusted =
        TDtmUtili::ServiciosRestHTTPClient(TTipoVerbo::tvGET, server.Url("/ok", "localhost"), {}, "|", {});
    QSslConfiguration::setDefaultConfiguration(saved);
    EXPECT_EQ(Read(trusted).path, "/ok");
}

TEST(Rest, TheExportsWorkByNameAndFromSeveralThreads)
{
    const EchoServer server;
    SharedLibrary library;
    ASSERT_TRUE(library.Load("Mirendal.dll")) << library.Error().toStdString();
    const auto call = library.Resolve<decltype(ServiciosRestHTTPClient)>("ServiciosRestHTTPClient");
    const auto callText = library.Resolve<decltype(ServiciosRestHTTPClientT)>("ServiciosRestHTTPClientT");
    ASSERT_NE(call, nullptr);
    ASSERT_NE(callText, nullptr);
    ASSERT_NE(library.Resolve<decltype(ServiciosRestHTTPClient2)>("ServiciosRestHTTPClient2"), nullptr);

    int32_t code = -1;
    WideText status(QStringLiteral("lo que había"));
    const WideText body =
        WideText::Adopt(call(1, WideText(server.Url("/x")).Get(), WideText("X-A: 1").Get(), WideText(",").Get(),
                             WideText("|").Get(), WideText("a=1").Get(), 5, &code, status.Out()));
    EXPECT_EQ(code, 200);
    EXPECT_EQ(status.Text(), "Todo bien");
    EXPECT_NE(body.Text().indexOf("\"a=1\""), -1) << body.Text().toStdString();

    int answers[4] = {};
    std::vector<std::thread> calls;
    calls.reserve(4);
    for (int index = 0; index < 4; ++index) {
        calls.emplace_back([&, index] {
            int32_t answer = 0;
            TavrinWideString text = nullptr;
            const WideText reply = WideText::Adopt(callText(0, WideText(server.Url("/hilo/%1").arg(index)).Get(),
                                                            nullptr, nullptr, nullptr, 0, &answer, &text));
            TavrinFreeString(text);
            answers[index] = reply.Text().contains(QStringLiteral("/hilo/%1").arg(index)) ? answer : -1;
        });
    }
    for (std::thread &thread : calls)
        thread.join();
    for (const int answer : answers)
        EXPECT_EQ(answer, 200);
}

} // namespace
} // namespace tavrin
