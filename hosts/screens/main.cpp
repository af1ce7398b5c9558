// The employee screen program, as the menu starts it: the application server's computer, the user and the
// permission text on its command line, the rest of the hand-over where the menu left it.
#include "hosts/screens/Empleados.h"
#include "hosts/screens/RunScreen.h"
#include "platform/widgets/Application.h"

int main(int argc, char **argv)
{
    tavrin::TApplication application(argc, argv);
    application.setApplicationDisplayName(QStringLiteral("Empleados"));
    tavrin::PrepareScreenSession(tavrin::Ugnnorma::Session, QStringLiteral("KBiEmple"),
                                 QStringLiteral("TavrinServidor.Maestro"));

    tavrin::TFrmEmpleados screen;
    screen.show();
    tavrin::Instalar_Validacion();
    return QApplication::exec();
}
