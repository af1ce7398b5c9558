#include "tests/plugin/SiteServer.h"

#include <QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace tavrin {
namespace {

void SendAll(int client, const QByteArray &bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t written = ::send(client, bytes.constData() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written <= 0)
            return;
        sent += written;
    }
}

} // namespace

SiteServer::SiteServer()
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::listen(listener_, 16);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
}

SiteServer::~SiteServer()
{
    stop_ = true;
    thread_.join();
    ::close(listener_);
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

QString SiteServer::Host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

int SiteServer::Requests(const QString &path) const
{
    const std::lock_guard lock(mutex_);
    const auto found = requests_.find(path);
    return found == requests_.end() ? 0 : found->second;
}

void SiteServer::Run()
{
    while (!stop_) {
        pollfd entry{listener_, POLLIN, 0};
        if (::poll(&entry, 1, 50) <= 0)
            continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        Handle(client);
        ::close(client);
    }
}

void SiteServer::Handle(int client)
{
    QByteArray request;
    char buffer[4096];
    while (!request.contains("\r\n\r\n") && request.size() < 65536) {
        pollfd entry{client, POLLIN, 0};
        if (::poll(&entry, 1, 2000) <= 0)
            return;
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0)
            return;
        request.append(buffer, got);
    }
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    const bool head = words.value(0) == "HEAD";
    const QString path = QString::fromLatin1(words.value(1));
    Route route{{}, 404, Fault::None};
    {
        const std::lock_guard lock(mutex_);
        ++requests_[path + (head ? QStringLiteral(" HEAD") : QString())];
        if (const auto found = routes_.find(path); found != routes_.end())
            route = found->second;
    }
    QByteArray body;
    if (route.status == 200) {
        QFile file(route.file);
        if (file.open(QIODevice::ReadOnly))
            body = file.readAll();
    }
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
        for (int i = 0; i < 4096 && !stop_; ++i)
            SendAll(client, block);
        return;
    }
    case Fault::Stall:
        // Silent until the client gives up, so that the next request finds the server free.
        SendAll(client, body.left(body.size() / 2));
        for (int i = 0; i < 200 && !stop_; ++i) {
            pollfd entry{client, POLLIN, 0};
            if (::poll(&entry, 1, 50) > 0 && ::recv(client, buffer, sizeof buffer, 0) <= 0)
                return;
        }
        return;
    }
}

} // namespace tavrin
