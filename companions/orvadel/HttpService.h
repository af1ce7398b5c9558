#pragma once

#include "platform/core/Export.h"

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QObject>

#include <functional>

class QTcpServer;
class QTcpSocket;

namespace tavrin {

/// One request as it arrived: the method, the path, the headers by lower-case name, and the body.
struct HttpRequest {
    QByteArray method;
    QByteArray path;
    QMap<QByteArray, QByteArray> headers;
    QByteArray body;
};

/// What to answer. A delay holds the answer back that many milliseconds; `hangUp` closes the connection without one.
struct HttpAnswer {
    int status = 200;
    QByteArray contentType = "text/xml; charset=utf-8";
    QByteArray body;
    int delay = 0;
    bool hangUp = false;
};

/// A small HTTP/1.1 server on the calling thread's event loop: one request per connection, bodies of at most 1 MB
/// given by Content-Length. Whatever the handler raises is answered with status 500 and the message.
class TAVRIN_API HttpService : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<HttpAnswer(const HttpRequest &)>;

    explicit HttpService(Handler handler, QObject *parent = nullptr);
    ~HttpService() override;

    /// Answers false when the port is taken; 0 takes a free one.
    bool Listen(const QHostAddress &address = QHostAddress::LocalHost, quint16 port = 0);
    void Close();
    [[nodiscard]] quint16 Port() const;
    /// "http://127.0.0.1:<port>" + path.
    [[nodiscard]] QString Address(const QString &path) const;

    static constexpr qsizetype MaxBody = 1 << 20;

private:
    void Read(QTcpSocket &socket);
    void Answer(QTcpSocket &socket, const HttpRequest &request);

    Handler handler_;
    QTcpServer *server_;
};

} // namespace tavrin
