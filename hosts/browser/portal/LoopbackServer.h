#pragma once

#include "platform/core/Export.h"

#include <QString>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tavrin {

/// A server on 127.0.0.1 that answers each client on a thread of its own, at most 64 at once: a browser opens
/// connections ahead of need and may leave them silent. A derived server answers in `Handle` and calls `Stop` in its
/// own destructor, before what `Handle` uses is gone.
class TAVRIN_API LoopbackServer {
public:
    LoopbackServer() = default;
    virtual ~LoopbackServer();
    LoopbackServer(const LoopbackServer &) = delete;
    LoopbackServer &operator=(const LoopbackServer &) = delete;

    /// Listens at that port, a free one for 0. Answers false, with `Error` saying why, when it cannot.
    bool Listen(quint16 port = 0);
    [[nodiscard]] quint16 Port() const { return port_; }
    /// "127.0.0.1:<port>", as a page names its web server.
    [[nodiscard]] QString Host() const;
    [[nodiscard]] const QString &Error() const { return error_; }
    /// How many requests `Count` was told of under that key.
    [[nodiscard]] int Requests(const QString &key) const;

protected:
    /// Answers one client; the socket is closed when it returns.
    virtual void Handle(int client) = 0;
    void Count(const QString &key);
    void SetError(QString error) { error_ = std::move(error); }
    /// Ends the listening and waits for the clients being answered.
    void Stop();
    [[nodiscard]] bool Stopping() const { return stop_; }
    /// Adds what the client sends next to `into`, waiting at most `patience` milliseconds; answers false when the
    /// client went silent or away, `into` would pass `most` bytes, or the server stops.
    bool Receive(int client, QByteArray &into, qsizetype most, int patience);

private:
    void Run();
    void Reap(bool all);

    std::atomic<bool> stop_{false};
    QString error_;
    int listener_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<QString, int> requests_;
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Worker> workers_;
};

/// Writes all the bytes, or answers false when the client went away.
TAVRIN_API bool SendAll(int client, const char *bytes, qsizetype size);
inline bool SendAll(int client, const QByteArray &bytes)
{
    return SendAll(client, bytes.constData(), bytes.size());
}

} // namespace tavrin
