// The companies screen program, as the menu starts it. It has no company selector: the company of the permission
// text is the one its tools work in.
#include "ancestors/session/MenuHandOver.h"
#include "ancestors/session/PermissionText.h"
#include "hosts/screens/Empresas.h"
#include "platform/widgets/Application.h"

int main(int argc, char **argv)
{
    tavrin::TApplication application(argc, argv);
    application.setApplicationDisplayName(QStringLiteral("Empresas"));
    const auto arguments = tavrin::MenuHandOver::ScreenArguments::FromList(QApplication::arguments().mid(1));

    tavrin::SessionVariables &session = tavrin::UGNNRMSE::Session;
    session.gStNombProg = QStringLiteral("KGnEmpre");
    session.gStParSrv = arguments.server;
    session.gStParUsu = arguments.user;
    session.gStParPas = tavrin::MenuHandOver::ReadPassword();
    session.gStParEmp = arguments.permissionText;
    session.gStAliasCnx = QStringLiteral("TAVRIN");
    session.gStProtocolo = QStringLiteral("DCOM");
    session.gStServerName = QStringLiteral("TavrinServidor.Maestro");
    session.applicationTag = tavrin::PermissionText::Parse(arguments.permissionText).companyCode.toInt();

    tavrin::TFrmGnEmpre screen;
    screen.show();
    return QApplication::exec();
}
