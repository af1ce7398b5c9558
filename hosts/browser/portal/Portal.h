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

/// The web site of the workstation's pages on loopback. It serves the files of one folder to GET and HEAD, each with
/// its length, and signs the user on to the page of the employee screen: the form of "Tavrin/entrar.html" posts
/// "usuario", "clave" and "protocolo" to "/Tavrin/entrar", which answers "Tavrin/empleados.html" with the login
/// hand-over for the control in place of "{{ENTREGA}}", together with the version of the module that the site offers.
/// Nothing outside the folder is served, and every request is bounded in size and in time, as is the number of
/// clients served at once.
class TAVRIN_API Portal {
public:
    explicit Portal(QString folder);
    ~Portal();
    Portal(const Portal &) = delete;
    Portal &operator=(const Portal &) = delete;

    /// Listens on 127.0.0.1 at that port, a free one for 0. Answers false, with `Error` saying why, when it cannot.
    bool Listen(quint16 port = 0);
    [[nodiscard]] quint16 Port() const { return port_; }
    /// "127.0.0.1:<port>", as a page names its web server.
    [[nodiscard]] QString Host() const;
    [[nodiscard]] const QString &Error() const { return error_; }
    /// How many times a path was asked for with GET.
    [[nodiscard]] int Requests(const QString &path) const;

private:
    void Run();
    void Handle(int client);
    void Reap(bool all);

    QString folder_;
    QString error_;
    int listener_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<QString, int> requests_;
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Worker> workers_;
};

} // namespace tavrin
