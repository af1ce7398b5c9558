// The companies screen program, as the menu starts it. It has no company selector: the company of the permission
// text is the one its tools work in.
#include "ancestors/session/PermissionText.h"
#include "hosts/screens/Empresas.h"
#include "hosts/screens/RunScreen.h"
#include "platform/widgets/Application.h"

int main(int argc, char **argv)
{
    tavrin::TApplication application(argc, argv);
    application.setApplicationDisplayName(QStringLiteral("Empresas"));
    tavrin::SessionVariables &session = tavrin::UGNNRMSE::Session;
    const auto arguments =
        tavrin::PrepareScreenSession(session, QStringLiteral("KGnEmpre"), QStringLiteral("TavrinServidor.Maestro"));
    session.applicationTag = tavrin::PermissionText::Parse(arguments.permissionText).companyCode.toInt();

    tavrin::TFrmGnEmpre screen;
    screen.show();
    return QApplication::exec();
}
