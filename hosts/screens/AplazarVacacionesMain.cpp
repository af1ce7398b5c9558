// The vacation postponement program, as the menu starts it: the application server's computer, the user and the
// permission text on its command line, the rest of the hand-over where the menu left it.
#include "hosts/screens/AplazarVacaciones.h"
#include "hosts/screens/RunScreen.h"
#include "platform/widgets/Application.h"

int main(int argc, char **argv)
{
    tavrin::TApplication application(argc, argv);
    application.setApplicationDisplayName(QStringLiteral("Aplazamiento de Vacaciones"));
    tavrin::PrepareScreenSession(tavrin::UGnProce::Session, QStringLiteral("KNmAplVa"),
                                 QStringLiteral("TavrinServidor.Proceso"));

    tavrin::TFrmAplazarVacaciones screen;
    screen.show();
    return QApplication::exec();
}
