#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace tavrin {

/// A web server on loopback, on a thread of its own, that answers each path as it was told: a file, a status, or
/// one of the faults of a bad server. It counts what each path was asked.
class SiteServer {
public:
    enum class Fault { None, CutBody, LongerBody, EndlessBody, Stall, NoLength };

    SiteServer();
    ~SiteServer();
    SiteServer(const SiteServer &) = delete;
    SiteServer &operator=(const SiteServer &) = delete;

    void Serve(const QString &path, const QString &file);
    void Answer(const QString &path, int status);
    void Break(const QString &path, const QString &file, Fault fault);
    void Forget(const QString &path);

    /// "127.0.0.1:port", as the page names the web server.
    [[nodiscard]] QString Host() const;
    [[nodiscard]] int Requests(const QString &path) const;

private:
    struct Route {
        QString file;
        int status = 200;
        Fault fault = Fault::None;
    };
    void Run();
    void Handle(int client);

    int listener_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<QString, Route> routes_;
    std::map<QString, int> requests_;
    std::thread thread_;
};

} // namespace tavrin
