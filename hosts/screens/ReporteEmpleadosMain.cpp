// The employee report program, as the menu starts it: the application server's computer, the user and the
// permission text on its command line, the rest of the hand-over where the menu left it.
#include "hosts/screens/ReporteEmpleados.h"
#include "hosts/screens/RunScreen.h"
#include "platform/widgets/Application.h"

int main(int argc, char **argv)
{
    tavrin::TApplication application(argc, argv);
    application.setApplicationDisplayName(QStringLiteral("Reporte de empleados"));
    tavrin::PrepareScreenSession(tavrin::Upararep::Session, QStringLiteral("KBiRepem"),
                                 QStringLiteral("TavrinServidor.Maestro"));

    tavrin::TFrmRepEmpleados screen;
    screen.show();
    return QApplication::exec();
}
