#pragma once

#include "hosts/browser/portal/LoopbackServer.h"

namespace tavrin {

/// The web site of the workstation's pages on loopback. It serves the files of one folder to GET and HEAD, each with
/// its length, and signs the user on to the page of the employee screen: the form of "Tavrin/entrar.html" posts
/// "usuario", "clave" and "protocolo" to "/Tavrin/entrar", which answers "Tavrin/empleados.html" with the login
/// hand-over for the control in place of "{{ENTREGA}}", together with the version of the module that the site offers.
/// Nothing outside the folder is served, and every request is bounded in size and in time, as is the number of
/// clients served at once.
class TAVRIN_API Portal : public LoopbackServer {
public:
    explicit Portal(QString folder);
    ~Portal() override;

    /// Listens on 127.0.0.1 at that port, a free one for 0, when the folder exists. `Requests` counts each path
    /// asked for with GET.
    bool Listen(quint16 port = 0);

protected:
    void Handle(int client) override;

private:
    QString folder_;
};

} // namespace tavrin
