/*
 * Answers HTTP requests through a handler function, one per connection, without threads of its
 * own. Each readyRead runs Read, which gathers bytes until header and body are complete; then
 * Answer calls the handler and sends the result at once or after a delay. What a connection has
 * received, and whether it was answered, is kept in dynamic properties on its socket, so the
 * service holds no table of connections.
 */
#include "companions/orvadel/HttpService.h"

#include "platform/core/Errors.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace tavrin {

namespace {

constexpr qsizetype MaxHeader = 64 * 1024;

QByteArray StatusText(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 413:
        return "Payload Too Large";
    default:
        return status >= 500 ? "Internal Server Error" : "Status";
    }
}

void Write(QTcpSocket &socket, const HttpAnswer &answer)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + StatusText(answer.status) + "\r\n";
    head += "Content-Type: " + answer.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
    socket.write(head + answer.body);
    // Closes once the pending bytes are written, so the answer is not cut off.
    socket.disconnectFromHost();
}

} // namespace

HttpService::HttpService(Handler handler, QObject *parent)
    : QObject(parent), handler_(std::move(handler)), server_(new QTcpServer(this))
{
    connect(server_, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is drained.
        while (QTcpSocket *socket = server_->nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(*socket); });
        }
    });
}

HttpService::~HttpService() = default;

bool HttpService::Listen(const QHostAddress &address, quint16 port)
{
    return server_->listen(address, port);
}

void HttpService::Close()
{
    // Stops new connections only; those already accepted can still be answered.
    server_->close();
}

quint16 HttpService::Port() const
{
    return server_->serverPort();
}

QString HttpService::Address(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(Port()).arg(path);
}

void HttpService::Read(QTcpSocket &socket)
{
    if (socket.property("answered").toBool())
        return;
    QByteArray data = socket.property("received").toByteArray() + socket.readAll();
    // A request may arrive in pieces, so the buffer is kept and searched again from its start at
    // the next signal.
    socket.setProperty("received", data);
    const qsizetype end = data.indexOf("\r\n\r\n");
    if (end < 0) {
        if (data.size() > MaxHeader) {
            socket.setProperty("answered", true);
            Write(socket, {400, "text/plain", "header too large"});
        }
        return;
    }
    HttpRequest request;
    const QList<QByteArray> lines = data.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (qsizetype index = 1; index < lines.size(); ++index) {
        const qsizetype colon = lines[index].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[index].left(colon).trimmed().toLower(), lines[index].mid(colon + 1).trimmed());
    }
    bool number = false;
    // Without the header the length is 0, so the request is complete at the blank line.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong(&number);
    if (!number || length < 0 || length > MaxBody) {
        socket.setProperty("answered", true);
        Write(socket, {413, "text/plain", "body too large"});
        return;
    }
    // The 4 counts the bytes that end the header: with them at offset 100 and a length of 20, 124
    // bytes are needed.
    if (data.size() - end - 4 < length)
        return;
    request.body = data.mid(end + 4, length);
    // Set before the handler runs, so bytes arriving during a delay cannot run it again.
    socket.setProperty("answered", true);
    Answer(socket, request);
}

void HttpService::Answer(QTcpSocket &socket, const HttpRequest &request)
{
    HttpAnswer answer;
    try {
        answer = handler_(request);
    } catch (const std::exception &error) {
        answer = {500, "text/plain; charset=utf-8", MessageOf(error).toUtf8()};
    }
    // The client may disconnect during a delay, which deletes the socket; the guarded pointer is
    // then null.
    QPointer<QTcpSocket> alive(&socket);
    const auto send = [alive, answer] {
        if (!alive)
            return;
        if (answer.hangUp)
            alive->abort();
        else
            Write(*alive, answer);
    };
    if (answer.delay > 0)
        QTimer::singleShot(answer.delay, this, send);
    else
        send();
}

} // namespace tavrin
