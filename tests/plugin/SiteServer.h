#pragma once

#include "hosts/browser/portal/LoopbackServer.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <mutex>

namespace tavrin {

/// A web server on loopback that answers each path as it was told: a file, a status, or one of the faults of a bad
/// server. `Requests` counts what each path was asked, HEAD requests as the path followed by " HEAD".
class SiteServer : public LoopbackServer {
public:
    enum class Fault { None, CutBody, LongerBody, EndlessBody, Stall, NoLength };

    SiteServer();
    ~SiteServer() override;

    void Serve(const QString &path, const QString &file);
    void Answer(const QString &path, int status);
    void Break(const QString &path, const QString &file, Fault fault);
    void Forget(const QString &path);

protected:
    void Handle(int client) override;

private:
    struct Route {
        QString file;
        int status = 200;
        Fault fault = Fault::None;
    };

    std::mutex mutex_;
    std::map<QString, Route> routes_;
};

} // namespace tavrin
