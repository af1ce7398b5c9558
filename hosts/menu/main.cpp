// The menu of Tavrin: signs the user on and starts the screens, each as a program of its own.

#include "hosts/menu/MenuSession.h"
#include "hosts/menu/MenuWindow.h"
#include "hosts/menu/SignOnDialog.h"

#include "platform/core/Errors.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/MessageBox.h"

#include <QCommandLineParser>

int main(int argc, char **argv)
{
    using namespace tavrin;
    TApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Menú de Tavrin"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Menú de Tavrin."));
    parser.addHelpOption();
    const QCommandLineOption serverOption(
        QStringLiteral("servidor"),
        QStringLiteral("Computador del servidor de aplicaciones, con :puerto si no es el de siempre."),
        QStringLiteral("computador"), QStringLiteral("localhost"));
    const QCommandLineOption certificateOption(QStringLiteral("certificado"),
                                               QStringLiteral("Certificado que el servidor debe presentar (PEM)."),
                                               QStringLiteral("archivo"));
    const QCommandLineOption screensOption(
        QStringLiteral("pantallas"),
        QStringLiteral("Carpeta de los programas de las pantallas; la del menú si no se da."),
        QStringLiteral("carpeta"));
    parser.addOptions({serverOption, certificateOption, screensOption});
    // Asking for help or giving an unknown option ends the process inside this call, so no session
    // is made in either case.
    parser.process(application);

    // Stands for failure until the guarded block sets a result: cancelling the sign-on is an
    // ordinary end and gives 0, otherwise the event loop's own result becomes the exit code.
    int code = 1;
    Guarded([&] {
        // Declared before the dialog, which keeps a reference to it, and before the window: locals
        // are destroyed in reverse order, so the session goes last. The three option values are
        // passed by position: server, certificate, folder of the screens.
        MenuSession session({parser.value(serverOption), parser.value(certificateOption), parser.value(screensOption)});
        SignOnDialog signOn(session);
        if (ShowModal(signOn) != QDialog::Accepted) {
            code = 0;
            return;
        }
        MenuWindow window(session);
        window.LoadScreens();
        window.show();
        code = QApplication::exec();
    });
    return code;
}
