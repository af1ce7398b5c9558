// The employee report program, as the menu starts it: the application server's computer, the user and the
// permission text on its command line, the rest of the hand-over where the menu left it.
#include "ancestors/session/MenuHandOver.h"
#include "hosts/screens/ReporteEmpleados.h"
#include "platform/widgets/Application.h"

int main(int argc, char **argv)
{
    tavrin::TApplication application(argc, argv);
    application.setApplicationDisplayName(QStringLiteral("Reporte de empleados"));
    const auto arguments = tavrin::MenuHandOver::ScreenArguments::FromList(QApplication::arguments().mid(1));

    tavrin::SessionVariables &session = tavrin::Upararep::Session;
    session.gStNombProg = QStringLiteral("KBiRepem");
    session.gStParSrv = arguments.server;
    session.gStParUsu = arguments.user;
    session.gStParPas = tavrin::MenuHandOver::ReadPassword();
    session.gStParEmp = arguments.permissionText;
    session.gStAliasCnx = QStringLiteral("TAVRIN");
    session.gStProtocolo = QStringLiteral("DCOM");
    session.gStServerName = QStringLiteral("TavrinServidor.Maestro");

    tavrin::TFrmRepEmpleados screen;
    screen.show();
    return QApplication::exec();
}
