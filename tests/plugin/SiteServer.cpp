/*
 * Plays a small web server for tests: a route table maps a path to a file, a status and a fault,
 * and each connection is answered from it. `Serve`, `Answer`, `Break` and `Forget` change the
 * table, while `Handle` reads one request, takes its route and sends the reply. Both sides lock
 * `mutex_` to reach the table, so a test can change a route between requests.
 */
#include "tests/plugin/SiteServer.h"

#include <QFile>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>

namespace tavrin {

// A constructor can't return a failure, so a failed `Listen` is recorded against the running test,
// which goes on.
SiteServer::SiteServer()
{
    if (!Listen())
        ADD_FAILURE() << Error().toStdString();
}

// Stops here, while `routes_` and `mutex_` still exist, because `Handle` uses both.
SiteServer::~SiteServer()
{
    Stop();
}

void SiteServer::Serve(const QString &path, const QString &file)
{
    const std::lock_guard lock(mutex_);
    routes_[path] = {file, 200, Fault::None};
}

void SiteServer::Answer(const QString &path, int status)
{
    const std::lock_guard lock(mutex_);
    routes_[path] = {{}, status, Fault::None};
}

void SiteServer::Break(const QString &path, const QString &file, Fault fault)
{
    const std::lock_guard lock(mutex_);
    routes_[path] = {file, 200, fault};
}

void SiteServer::Forget(const QString &path)
{
    const std::lock_guard lock(mutex_);
    routes_.erase(path);
}

void SiteServer::Handle(int client)
{
    QByteArray request;
    while (!request.contains("\r\n\r\n")) {
        if (!Receive(client, request, 65536, 2000))
            return;
    }
    // `value` gives an empty word when one is missing, so a malformed request line needs no check
    // of its own.
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    const bool head = words.value(0) == "HEAD";
    const QString path = QString::fromLatin1(words.value(1));
    // Counted before the lookup, so paths without a route are counted too.
    Count(path + (head ? QStringLiteral(" HEAD") : QString()));
    Route route{{}, 404, Fault::None};
    {
        // The route is copied out so that the lock isn't held during the slow sends.
        const std::lock_guard lock(mutex_);
        if (const auto found = routes_.find(path); found != routes_.end())
            route = found->second;
    }
    QByteArray body;
    if (route.status == 200) {
        QFile file(route.file);
        if (file.open(QIODevice::ReadOnly))
            body = file.readAll();
    }
    // For a body of 10 bytes, `LongerBody` announces 5 and sends 10, while `CutBody` announces 10
    // and sends 5.
    const qint64 announced = route.fault == Fault::LongerBody ? body.size() / 2 : body.size();
    QByteArray headers = "HTTP/1.1 " + QByteArray::number(route.status) + " X\r\nConnection: close\r\n";
    if (route.fault != Fault::NoLength)
        headers += "Content-Length: " + QByteArray::number(announced) + "\r\n";
    SendAll(client, headers + "\r\n");
    if (head || route.status != 200)
        return;
    switch (route.fault) {
    case Fault::None:
    case Fault::LongerBody:
    case Fault::NoLength:
        SendAll(client, body);
        return;
    case Fault::CutBody:
        SendAll(client, body.left(body.size() / 2));
        return;
    case Fault::EndlessBody: {
        const QByteArray block(64 * 1024, 'x');
        // Ends after 4096 blocks of 64 KiB, 256 MiB in all, or sooner when a send fails or the
        // server is stopping.
        for (int i = 0; i < 4096 && !Stopping(); ++i) {
            if (!SendAll(client, block))
                return;
        }
        return;
    }
    case Fault::Stall: {
        // Silent until the client gives up.
        SendAll(client, body.left(body.size() / 2));
        char buffer[512];
        // Waits in steps of 50 ms, at most about ten seconds, so that stopping the server is
        // noticed quickly. Received bytes are dropped; a result of 0 or less from `recv` means the
        // connection is over.
        for (int i = 0; i < 200 && !Stopping(); ++i) {
            pollfd entry{client, POLLIN, 0};
            if (::poll(&entry, 1, 50) > 0 && ::recv(client, buffer, sizeof buffer, 0) <= 0)
                return;
        }
        return;
    }
    }
}

} // namespace tavrin
