// Another process of the user's, for the tests of task windows. As its arguments say:
//   window CLASS          opens a window, prints "ventana HANDLE" and, for every message, "mensaje M W L", answering
//                         M + W + L; it ends after a message 0
//   send HANDLE M W L     sends one message and prints "respuesta N", or "sin respuesta"

#include "platform/desktop/TaskWindow.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.value(0) == u"window") {
        tavrin::TaskWindow window(arguments.value(1));
        window.OnMessage = [](const tavrin::TaskMessage &message) {
            std::printf("mensaje %d %lld %lld\n", message.message, qlonglong(message.wParam),
                        qlonglong(message.lParam));
            std::fflush(stdout);
            if (message.message == 0)
                QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
            return message.message + message.wParam + message.lParam;
        };
        std::printf("ventana %lld\n", qlonglong(window.Handle()));
        std::fflush(stdout);
        QTimer::singleShot(60'000, &application, &QCoreApplication::quit);
        return QCoreApplication::exec();
    }
    if (arguments.value(0) == u"send" && arguments.size() == 5) {
        const auto answer = tavrin::SendTaskMessage(arguments[1].toLongLong(), arguments[2].toInt(),
                                                    arguments[3].toLongLong(), arguments[4].toLongLong());
        if (answer)
            std::printf("respuesta %lld\n", qlonglong(*answer));
        else
            std::printf("sin respuesta\n");
        return 0;
    }
    return 2;
}
