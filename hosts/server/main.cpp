// The application server: serves the product's screens over the wire, each client on a thread and a database
// connection of its own, until SIGTERM or SIGINT.

#include "hosts/server/module/Schema.h"
#include "hosts/server/module/ServerDatabase.h"
#include "hosts/server/module/ServerModule.h"

#include "platform/core/Errors.h"
#include "platform/remoting/ApplicationServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>

namespace {

using namespace tavrin;

// The folder used when --data is not given. TAVRIN_HOME wins over the user's data location, and an
// empty value counts as unset: with /srv/tavrin in it the result is /srv/tavrin/servidor.
QString DefaultDataFolder()
{
    const QString home = qEnvironmentVariable("TAVRIN_HOME");
    const QString base = home.isEmpty() ? QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                                              .filePath(QStringLiteral("tavrin"))
                                        : home;
    return QDir(base).filePath(QStringLiteral("servidor"));
}

/// "address:port"; the address must be a literal one, so that the program never listens where nobody meant.
void ReadListen(const QString &text, ServerOptions &options)
{
    // The last colon separates the port, since an IPv6 address has colons of its own: "[::1]:7070"
    // splits into "[::1]" and 7070, and the brackets are then taken off for QHostAddress.
    const qsizetype colon = text.lastIndexOf(u':');
    bool isNumber = false;
    // Without a colon isNumber stays false, so the check below refuses the text.
    const uint port = colon < 0 ? 0 : text.mid(colon + 1).toUInt(&isNumber);
    QString host = colon < 0 ? QString() : text.left(colon);
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    const QHostAddress address(host);
    // The port is checked before it is narrowed to 16 bits, where 70000 would turn into 4464. A
    // host name such as "localhost" gives a null address and is refused too.
    if (!isNumber || port > 65535 || address.isNull())
        throw ResourceError(QStringLiteral("La dirección de escucha debe tener la forma dirección:puerto, por ejemplo "
                                           "127.0.0.1:7070; se recibió «%1».")
                                .arg(text));
    options.address = address;
    options.port = quint16(port);
}

/// Turns SIGTERM and SIGINT into a quit of the event loop. The signals are blocked in every thread, the server's
/// included, and taken by one thread that waits for them, so that no handler runs in the middle of anything.
class SignalWatcher {
public:
    SignalWatcher()
    {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGTERM);
        sigaddset(&signals_, SIGINT);
        // Blocking has to come before the thread starts, because sigwait needs the signals blocked
        // in its own thread, which inherits this mask.
        pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
        thread_ = std::thread([this] {
            int signal = 0;
            // Takes one signal and then the thread ends. A second SIGINT during the shutdown stays
            // blocked and does not cut it short.
            sigwait(&signals_, &signal);
            // The call is queued because this is not the application's thread: quit then runs in
            // the event loop of the main one.
            if (!leaving_)
                QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        });
    }
    ~SignalWatcher()
    {
        // Set before the wake-up signal, so that the thread returns from sigwait without asking
        // for a quit. The join has to follow, since destroying a std::thread that is still
        // joinable ends the process.
        leaving_ = true;
        pthread_kill(thread_.native_handle(), SIGTERM); // NOLINT(bugprone-bad-signal-to-kill-thread): wakes sigwait
        thread_.join();
    }

private:
    sigset_t signals_;
    std::atomic<bool> leaving_ = false;
    std::thread thread_;
};

// Runs the server from the options to the shutdown and returns the event loop's code. The steps
// depend on each other: the folder comes before the database file and the TLS paths inside it, and
// the schema before the first client. A failure on the way is thrown to main, which reports it and
// returns 1.
int Serve(QCoreApplication &application)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Servidor de aplicaciones de Tavrin."));
    parser.addHelpOption();
    const QCommandLineOption databaseOption(
        QStringLiteral("database"),
        QStringLiteral("Archivo SQLite, o postgresql://usuario@servidor:puerto/base (la clave en PGPASSWORD)."),
        QStringLiteral("base"));
    const QCommandLineOption listenOption(
        QStringLiteral("listen"),
        QStringLiteral("Dirección y puerto de escucha; 127.0.0.1:7070 si no se da. El puerto 0 toma uno libre."),
        QStringLiteral("dirección:puerto"), QStringLiteral("127.0.0.1:7070"));
    const QCommandLineOption dataOption(QStringLiteral("data"),
                                        QStringLiteral("Carpeta del certificado y la llave TLS del servidor."),
                                        QStringLiteral("carpeta"));
    parser.addOptions({databaseOption, listenOption, dataOption});
    parser.process(application);
    if (!parser.positionalArguments().isEmpty())
        throw ResourceError(QStringLiteral("Argumento no reconocido: %1").arg(parser.positionalArguments().front()));

    const QString dataFolder = parser.isSet(dataOption) ? parser.value(dataOption) : DefaultDataFolder();
    // Creates missing parent folders as well, and succeeds when the folder is already there.
    if (!QDir().mkpath(dataFolder))
        throw ResourceError(QStringLiteral("No se pudo crear la carpeta %1.").arg(dataFolder));
    ModuleSettings settings;
    settings.database =
        DatabaseTarget::Parse(parser.isSet(databaseOption) ? parser.value(databaseOption)
                                                           : QDir(dataFolder).filePath(QStringLiteral("tavrin.db")));
    {
        // The inner scope destroys this database object before the server is set up; only the
        // settings are passed on.
        ServerDatabase database(settings.database);
        CreateSchema(database);
    }

    ServerOptions options;
    ReadListen(parser.value(listenOption), options);
    options.certificatePath = QDir(dataFolder).filePath(QStringLiteral("servidor.crt"));
    options.keyPath = QDir(dataFolder).filePath(QStringLiteral("servidor.key"));

    ApplicationServer server(options);
    RegisterServerClasses(server, settings);
    // The port printed below is the one returned here, because options.port is still 0 when a free
    // port was asked for.
    const quint16 port = server.Listen();
    std::printf("tavrin-server escuchando en %s:%u con la base %s\n", qPrintable(options.address.toString()),
                unsigned(port), qPrintable(settings.database.Describe()));
    // Output to a pipe or a file is buffered, so without the flush a program waiting for this line
    // would not see it while the server runs.
    std::fflush(stdout);

    const int code = QCoreApplication::exec();
    server.Stop();
    FinishServerLogs();
    std::printf("tavrin-server detenido\n");
    std::fflush(stdout);
    return code;
}

} // namespace

int main(int argc, char **argv)
{
    // Declared before the watcher and so destroyed after it: the watcher's thread posts to this
    // object and is joined while it still exists.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavrin-server"));
    // Before any thread starts, so that every thread inherits the blocked signals.
    const SignalWatcher watcher;
    try {
        return Serve(application);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "tavrin-server: %s\n", error.what());
        return 1;
    }
}
