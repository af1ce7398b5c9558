/*
 * Fills the session of a screen program before its window exists, taking the server, user and
 * permission text from the command line, the password from the menu's hand-over and the program
 * and server names from the caller.
 */
#include "hosts/screens/RunScreen.h"

#include <QApplication>

namespace tavrin {

MenuHandOver::ScreenArguments PrepareScreenSession(SessionVariables &session, const QString &programName,
                                                   const QString &serverName)
{
    // The first argument is the program's own path, so mid(1) drops it.
    auto arguments = MenuHandOver::ScreenArguments::FromList(QApplication::arguments().mid(1));
    session.gStNombProg = programName;
    session.gStParSrv = arguments.server;
    session.gStParUsu = arguments.user;
    session.gStParPas = MenuHandOver::ReadPassword();
    session.gStParEmp = arguments.permissionText;
    session.gStAliasCnx = QStringLiteral("TAVRIN");
    session.gStProtocolo = QStringLiteral("DCOM");
    session.gStServerName = serverName;
    return arguments;
}

} // namespace tavrin
