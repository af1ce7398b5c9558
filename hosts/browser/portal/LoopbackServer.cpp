#include "hosts/browser/portal/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tavrin {
namespace {

constexpr std::size_t MostClients = 64;

} // namespace

bool SendAll(int client, const char *bytes, qsizetype size)
{
    while (size > 0) {
        // Without MSG_NOSIGNAL, writing to a client that has gone would raise SIGPIPE and end the
        // process.
        const ssize_t written = ::send(client, bytes, size_t(size), MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        bytes += written;
        size -= written;
    }
    return true;
}

LoopbackServer::~LoopbackServer()
{
    Stop();
}

bool LoopbackServer::Listen(quint16 port)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(listener_, 64) != 0) {
        error_ = QStringLiteral("No se pudo escuchar en 127.0.0.1:%1: %2")
                     .arg(port)
                     .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // For port 0 the system picks the port at `bind`, so the real one is read back.
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
    return true;
}

QString LoopbackServer::Host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

int LoopbackServer::Requests(const QString &key) const
{
    const std::lock_guard lock(mutex_);
    const auto found = requests_.find(key);
    return found == requests_.end() ? 0 : found->second;
}

void LoopbackServer::Count(const QString &key)
{
    const std::lock_guard lock(mutex_);
    ++requests_[key];
}

void LoopbackServer::Stop()
{
    // The flag goes first, or the joins below would not end: `Run` looks at it about every 50 ms,
    // `Receive` at its next call. A second call finds nothing left to join or close, so a derived
    // destructor and this class's may both stop the server.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    Reap(true);
    if (listener_ >= 0)
        ::close(listener_);
    listener_ = -1;
}

bool LoopbackServer::Receive(int client, QByteArray &into, qsizetype most, int patience)
{
    char buffer[8192];
    pollfd entry{client, POLLIN, 0};
    if (stop_ || ::poll(&entry, 1, patience) <= 0)
        return false;
    const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
    // A piece that would pass `most` is dropped whole: with 100 bytes held and `most` 120, 30 more
    // answer false and leave `into` at 100.
    if (got <= 0 || into.size() + got > most)
        return false;
    into.append(buffer, got);
    return true;
}

void LoopbackServer::Run()
{
    while (!stop_) {
        Reap(false);
        pollfd entry{listener_, POLLIN, 0};
        if (::poll(&entry, 1, 50) <= 0)
            continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        if (workers_.size() >= MostClients) {
            ::close(client);
            continue;
        }
        // Shared by the thread and its entry, because the vector may move the entry meanwhile. It
        // is set last, so `Reap(false)` does not wait for a client.
        auto done = std::make_shared<std::atomic<bool>>(false);
        workers_.push_back({std::thread([this, client, done] {
                                Handle(client);
                                ::close(client);
                                *done = true;
                            }),
                            done});
    }
}

void LoopbackServer::Reap(bool all)
{
    for (auto worker = workers_.begin(); worker != workers_.end();) {
        if (all || *worker->done) {
            worker->thread.join();
            worker = workers_.erase(worker);
        } else {
            ++worker;
        }
    }
}

} // namespace tavrin
