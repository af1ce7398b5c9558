// Starts the application, lets a handler raise inside Qt's event delivery, and prints what became of it.
#include "platform/core/Errors.h"
#include "platform/widgets/Application.h"

#include <QTimer>

#include <cstdio>

namespace {

// Throws from event(), so the exception starts inside Qt's delivery and not in main.
class Raiser : public QObject {
protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw tavrin::DatabaseError(QStringLiteral("la tabla NM_NOVED está bloqueada"));
        return QObject::event(event);
    }
};

} // namespace

int main(int argc, char **argv)
{
    tavrin::TApplication application(argc, argv);
    tavrin::SetErrorHandler([](const std::exception &error) {
        std::printf("handled: %s\n", error.what());
        std::fflush(stdout);
    });
    Raiser raiser;
    // The event waits in the queue until exec() runs, by which time the error handler is set. Qt
    // owns the posted event and deletes it.
    QCoreApplication::postEvent(&raiser, new QEvent(QEvent::User));
    // quit() makes exec() return 0, so a clean exit shows that the loop went on after the throw.
    QTimer::singleShot(0, &application, [] {
        std::printf("translated: %s\n", qUtf8Printable(QCoreApplication::translate("QPlatformTheme", "Cancel")));
        QCoreApplication::quit();
    });
    return application.exec();
}
