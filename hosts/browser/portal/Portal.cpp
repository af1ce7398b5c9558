/*
 * Answers one HTTP request per connection, on the thread that the base server gives it. `Handle`
 * gathers the header, then the body that Content-Length announces, and goes one of two ways: a
 * POST to the sign-on address fills the login values into a page, a GET or HEAD sends a file.
 * `folder_` does not change after construction, so the client threads read it without a lock.
 */
#include "hosts/browser/portal/Portal.h"

#include "framework/controls/USSegur.h"
#include "platform/core/Files.h"
#include "platform/core/VersionInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrin {
namespace {

// Bounds the body exactly and the header roughly: the size is tested before each read of up to
// 8192 bytes, so a header may reach 73728. With a body of 65536 and one more read the request
// stays under 147456, below the 3 * 65536 = 196608 that `Receive` is given.
constexpr qsizetype LongestRequest = 64 * 1024;
constexpr int Patience = 10'000;

const QString ModulePath = QStringLiteral("Tavrin/Modulos/KBIEMPLE.vxnl");
const QString SignOnPage = QStringLiteral("Tavrin/empleados.html");

QByteArray Headers(int status, const char *reason, qint64 length, const QByteArray &type)
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
           + "\r\nConnection: close\r\nCache-Control: no-store"
             "\r\nContent-Type: "
           + type + "\r\nContent-Length: " + QByteArray::number(length) + "\r\n\r\n";
}

QByteArray TypeOf(const QString &path)
{
    if (path.endsWith(QLatin1String(".html")))
        return "text/html; charset=utf-8";
    if (path.endsWith(QLatin1String(".js")))
        return "text/javascript; charset=utf-8";
    if (path.endsWith(QLatin1String(".css")))
        return "text/css; charset=utf-8";
    return "application/octet-stream";
}

/// One item of the control's "&" lists, quoted so that blanks and "&" in it stay inside it.
QString Quoted(QString item)
{
    item.replace(u'"', QStringLiteral("\"\""));
    return u'"' + item + u'"';
}

/// The login hand-over of the control: the thirteen values that it writes for the screens, scrambled.
QString HandOver(const QString &user, const QString &password, const QString &protocol)
{
    // Positions 0, 4 and 12 are filled and the others go out as a pair of quotes, so the count
    // stays thirteen. User ANA with password A"B begins as "ANA"&""&""&""&"A""B".
    QStringList items(13);
    items[0] = user;
    items[4] = password;
    items[12] = protocol;
    for (QString &item : items)
        item = Quoted(item);
    return USSegur::EncriptaClave(items.join(u'&'));
}

QString FormValue(const QUrlQuery &form, const QString &name)
{
    return form.queryItemValue(name, QUrl::FullyDecoded);
}

} // namespace

// A folder that does not exist gives an empty path, which `Listen` refuses. Links are resolved
// here so that `Handle` can compare the beginnings of paths.
Portal::Portal(QString folder) : folder_(QDir(folder).canonicalPath()) {}

Portal::~Portal()
{
    // The base destructor would stop the threads too late: by then `folder_` is gone and `Handle`
    // is no longer this class's.
    Stop();
}

bool Portal::Listen(quint16 port)
{
    if (folder_.isEmpty()) {
        SetError(QStringLiteral("La carpeta del sitio no existe."));
        return false;
    }
    return LoopbackServer::Listen(port);
}

void Portal::Handle(int client)
{
    QByteArray request;
    const auto receive = [&] { return Receive(client, request, 3 * LongestRequest, Patience); };
    while (!request.contains("\r\n\r\n")) {
        if (request.size() > LongestRequest || !receive())
            return;
    }
    const qsizetype headerEnd = request.indexOf("\r\n\r\n") + 4;
    const QList<QByteArray> lines = request.left(headerEnd - 4).split('\n');
    const QList<QByteArray> words = lines.value(0).trimmed().split(' ');
    const QByteArray method = words.value(0);
    // The query is cut off before decoding, so an encoded "?" (%3F) stays in the path.
    const QString target = QUrl::fromPercentEncoding(words.value(1).split('?').value(0));
    qint64 bodyLength = 0;
    for (const QByteArray &line : lines.mid(1)) {
        // The name with its colon is 15 characters long. Text that is no number gives 0, an empty
        // body.
        if (line.toLower().startsWith("content-length:"))
            bodyLength = line.mid(15).trimmed().toLongLong();
    }
    if (bodyLength < 0 || bodyLength > LongestRequest) {
        SendAll(client, Headers(413, "Payload Too Large", 0, "text/plain"));
        return;
    }
    while (request.size() - headerEnd < bodyLength) {
        if (!receive())
            return;
    }
    const QByteArray body = request.mid(headerEnd, bodyLength);
    if (method == "GET")
        Count(target);

    const QString relative = QDir::cleanPath(target).mid(1);
    if (method == "POST" && relative == QLatin1String("Tavrin/entrar")) {
        QByteArray fields = body;
        // A form writes a blank as "+", which QUrlQuery does not decode. Replacing it before the
        // percent codes are decoded keeps a typed plus: "a+b%2Bc" becomes "a b+c".
        fields.replace('+', ' ');
        const QUrlQuery form(QString::fromUtf8(fields));
        QString protocol = FormValue(form, QStringLiteral("protocolo"));
        if (protocol != u"HTTP" && protocol != u"TCP")
            protocol = QStringLiteral("DCOM");
        QString page;
        try {
            page = QString::fromUtf8(ReadFile(QDir(folder_).filePath(SignOnPage), 1 << 20));
        } catch (const std::exception &) {
            SendAll(client, Headers(404, "Not Found", 0, "text/plain"));
            return;
        }
        const auto version = ReadVersionInfo(QDir(folder_).filePath(ModulePath));
        QJsonObject handOver{
            {QStringLiteral("O"), HandOver(FormValue(form, QStringLiteral("usuario")).trimmed().toUpper(),
                                           FormValue(form, QStringLiteral("clave")), protocol)},
            {QStringLiteral("version"), version ? version->fileVersion : QString()},
            {QStringLiteral("protocolo"), protocol},
        };
        QByteArray json = QJsonDocument(handOver).toJson(QJsonDocument::Compact);
        // JSON reads "<\/" as "</", so the values stay the same, while "</script>" within one
        // cannot end a script element around them.
        json.replace("</", "<\\/");
        const QByteArray answer = page.toUtf8().replace("{{ENTREGA}}", json);
        SendAll(client, Headers(200, "OK", answer.size(), "text/html; charset=utf-8") + answer);
        return;
    }
    if (method != "GET" && method != "HEAD") {
        SendAll(client, Headers(405, "Method Not Allowed", 0, "text/plain"));
        return;
    }
    const QString path = QDir(folder_).filePath(relative.isEmpty() ? QStringLiteral("index.html") : relative);
    const QFileInfo info(path);
    const QString real = info.canonicalFilePath();
    // `real` has its links resolved, so a link that leads out of the folder fails here. The slash
    // after `folder_` is needed: without it, /site would also match /site-old/x.
    if (relative.split(u'/').contains(QStringLiteral("..")) || !info.isFile() || !real.startsWith(folder_ + u'/')) {
        const QByteArray text = "No existe.";
        SendAll(client, Headers(404, "Not Found", text.size(), "text/plain; charset=utf-8")
                            + (method == "HEAD" ? QByteArray() : text));
        return;
    }
    const int file = ::open(QFile::encodeName(real).constData(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (file < 0 || ::fstat(file, &status) != 0) {
        if (file >= 0)
            ::close(file);
        SendAll(client, Headers(403, "Forbidden", 0, "text/plain"));
        return;
    }
    // HEAD ends after the headers, which still tell the file's size.
    if (SendAll(client, Headers(200, "OK", status.st_size, TypeOf(real))) && method == "GET") {
        off_t offset = 0;
        // `sendfile` advances `offset` itself and may send less than asked. It gives 0 when the
        // file has shrunk since `fstat`, which ends the loop.
        while (offset < status.st_size && !Stopping()) {
            if (::sendfile(client, file, &offset, size_t(status.st_size - offset)) <= 0)
                break;
        }
    }
    ::close(file);
}

} // namespace tavrin
