#pragma once

#include "ancestors/session/SessionVariables.h"
#include "tests/support/server/DemoServer.h"

namespace tavrin {

/// The session as the menu hands it to a screen of that program: the user, the permission text with its task number,
/// the server's address and the alias, protocol and class of the application server.
[[nodiscard]] inline SessionVariables MenuLaunch(const QString &program, const QString &user,
                                                 const QString &permissions, const QString &password = DemoPassword,
                                                 const QString &server = QStringLiteral("127.0.0.1"))
{
    SessionVariables session;
    session.gStNombProg = program;
    session.gStParSrv = server;
    session.gStParUsu = user;
    session.gStParPas = password;
    session.gStParEmp = permissions;
    session.gStAliasCnx = QStringLiteral("TAVRIN");
    session.gStProtocolo = QStringLiteral("DCOM");
    session.gStServerName = QStringLiteral("TavrinServidor.Maestro");
    return session;
}

} // namespace tavrin
