/*
 * Sends hand-written HTTP requests over loopback sockets to a Portal and checks the raw bytes that
 * come back. The fixture fills a scratch folder with two pages, puts a private file next to that
 * folder and a link to it inside, then starts listening. One test covers which paths, methods and
 * body sizes are answered. The other posts a sign-on form and unpacks the encrypted hand-over from
 * the page it gets.
 */
#include "hosts/browser/portal/Portal.h"

#include "framework/controls/USSegur.h"
#include "platform/core/ItemList.h"

#include "tests/support/core/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavrin {
namespace {

using testing::HasSubstr;
using testing::Not;

/// Sends one request as it stands and answers the whole reply.
QByteArray Ask(const Portal &portal, const QByteArray &request)
{
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(portal.Port());
    QByteArray reply;
    // MSG_NOSIGNAL turns a connection closed by the portal into a failed send instead of a SIGPIPE
    // that would kill the test program. A failed connect or a short send leaves the reply empty,
    // which Status reads as 0.
    if (::connect(client, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::send(client, request.constData(), size_t(request.size()), MSG_NOSIGNAL) == request.size()) {
        char buffer[4096];
        // Reads until the peer closes, so each reply must end with the portal closing the
        // connection. The call blocks this thread, so the portal has to answer without this
        // thread's event loop.
        for (ssize_t got; (got = ::recv(client, buffer, sizeof buffer, 0)) > 0;)
            reply.append(buffer, got);
    }
    ::close(client);
    return reply;
}

QByteArray Get(const Portal &portal, const QByteArray &path, const QByteArray &method = "GET")
{
    return Ask(portal, method + ' ' + path + " HTTP/1.1\r\nHost: x\r\n\r\n");
}

int Status(const QByteArray &reply)
{
    // "HTTP/1.1 404 ..." splits at the spaces, and piece 1 is "404". With no piece 1, value()
    // gives an empty array and the result is 0.
    return reply.split(' ').value(1).toInt();
}

QByteArray Body(const QByteArray &reply)
{
    return reply.mid(reply.indexOf("\r\n\r\n") + 4);
}

class PortalSite : public testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(folder_ + QStringLiteral("/Tavrin"));
        Write(QStringLiteral("/Tavrin/entrar.html"), "<form></form>");
        Write(QStringLiteral("/Tavrin/empleados.html"),
              "<script type=\"application/json\" id=\"entrega\">{{ENTREGA}}</script>");
        // Lands beside the served folder, not in it: Write cleans ".../sitio/../secreto.txt" to
        // ".../secreto.txt".
        Write(QStringLiteral("/../secreto.txt"), "no se publica");
        // A path without any ".." that still leads outside, so checking the text of the request
        // alone would not be enough to refuse it.
        ASSERT_TRUE(QFile::link(QDir::cleanPath(folder_ + QStringLiteral("/../secreto.txt")),
                                folder_ + QStringLiteral("/Tavrin/enlace.txt")));
        ASSERT_TRUE(portal_.Listen()) << portal_.Error().toStdString();
    }

    void Write(const QString &path, const QByteArray &content)
    {
        QFile file(QDir::cleanPath(folder_ + path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QString folder_ = ScratchPath(QStringLiteral("sitio"));
    // Reads folder_, so it must stay declared after it. The folder is made before Portal's
    // constructor receives its path.
    Portal portal_{[this] {
        QDir().mkpath(folder_);
        return folder_;
    }()};
};

TEST_F(PortalSite, ServesTheFilesOfItsFolderWithTheirLengthAndNothingElse)
{
    const QByteArray page = Get(portal_, "/Tavrin/entrar.html");
    EXPECT_EQ(Status(page), 200);
    EXPECT_THAT(page.toStdString(), HasSubstr("Content-Length: 13\r\n"));
    EXPECT_EQ(Body(page), "<form></form>");
    const QByteArray head = Get(portal_, "/Tavrin/entrar.html", "HEAD");
    EXPECT_EQ(Status(head), 200);
    EXPECT_EQ(Body(head), QByteArray());

    // In turn: plain climbing, climbing from a subfolder, dots escaped in both letter cases, the
    // link, a missing file and a directory.
    for (const char *outside : {"/../secreto.txt", "/Tavrin/../../secreto.txt", "/Tavrin/%2e%2e/%2E%2E/secreto.txt",
                                "/Tavrin/enlace.txt", "/Tavrin/nada.html", "/Tavrin"}) {
        const QByteArray reply = Get(portal_, outside);
        EXPECT_EQ(Status(reply), 404) << outside;
        EXPECT_THAT(reply.toStdString(), Not(HasSubstr("no se publica"))) << outside;
    }
    EXPECT_EQ(Status(Get(portal_, "/Tavrin/entrar.html", "DELETE")), 405);
    // No body follows the headers, so the refusal has to come from the declared length; a portal
    // waiting for the bytes would leave Ask blocked.
    EXPECT_EQ(Status(Ask(portal_, "POST /Tavrin/entrar HTTP/1.1\r\nContent-Length: 999999999\r\n\r\n")), 413);
    // The path was asked for with GET, HEAD and DELETE, yet the expected count is 1.
    EXPECT_EQ(portal_.Requests(QStringLiteral("/Tavrin/entrar.html")), 1);
}

TEST_F(PortalSite, SigningOnWritesTheLoginHandOverIntoTheEmployeePage)
{
    // The password decodes to: una clave "con" & </script>. It holds a quote, an ampersand and a
    // closing tag, which matter to JSON, forms and HTML respectively.
    const QByteArray form = "usuario=director&clave=una+clave+%22con%22+%26+%3C%2Fscript%3E&protocolo=HTTP";
    const QByteArray reply = Ask(portal_, "POST /Tavrin/entrar HTTP/1.1\r\nContent-Length: "
                                              + QByteArray::number(form.size()) + "\r\n\r\n" + form);
    ASSERT_EQ(Status(reply), 200);
    const QByteArray body = Body(reply);
    // Whatever the user typed, it cannot end the script element that carries it.
    EXPECT_EQ(body.count("</script>"), 1);
    const QRegularExpression json(QStringLiteral("id=\"entrega\">(.*)</script>"));
    const auto match = json.match(QString::fromUtf8(body));
    ASSERT_TRUE(match.hasMatch()) << body.toStdString();
    const QJsonObject handOver = QJsonDocument::fromJson(match.captured(1).toUtf8()).object();
    EXPECT_EQ(handOver[u"protocolo"].toString(), QStringLiteral("HTTP"));
    // Field O is an encrypted item list. The user comes back in capitals at 0, the password
    // unchanged at 4 and the protocol at 12, the last of 13.
    const QStringList items = SplitPageItems(USSegur::DesencriptaClave(handOver[u"O"].toString()));
    ASSERT_EQ(items.size(), 13);
    EXPECT_EQ(items[0], QStringLiteral("DIRECTOR"));
    EXPECT_EQ(items[4], QStringLiteral("una clave \"con\" & </script>"));
    EXPECT_EQ(items[12], QStringLiteral("HTTP"));

    // Any protocol but the two of the proxy is the product's own.
    const QByteArray other = "usuario=x&clave=y&protocolo=FTP";
    const QByteArray direct = Body(Ask(portal_, "POST /Tavrin/entrar HTTP/1.1\r\nContent-Length: "
                                                    + QByteArray::number(other.size()) + "\r\n\r\n" + other));
    EXPECT_THAT(direct.toStdString(), HasSubstr("\"protocolo\":\"DCOM\""));
}

} // namespace
} // namespace tavrin
