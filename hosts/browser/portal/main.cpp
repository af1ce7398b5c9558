// The workstation's web site on loopback: tavrin-portal --sitio FOLDER [--puerto N]
#include "hosts/browser/portal/Portal.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Sitio web de las páginas de Tavrin, en 127.0.0.1."));
    const QCommandLineOption site(QStringLiteral("sitio"), QStringLiteral("Carpeta que se publica."),
                                  QStringLiteral("carpeta"));
    const QCommandLineOption port(QStringLiteral("puerto"), QStringLiteral("Puerto; 0 toma uno libre."),
                                  QStringLiteral("número"), QStringLiteral("0"));
    parser.addOptions({site, port});
    parser.addHelpOption();
    parser.process(application);
    // Exit code 2 means that the option is missing, 1 that `Listen` refused the folder or the
    // port. `process` has already ended the program for --help or an unknown option.
    if (!parser.isSet(site)) {
        std::fprintf(stderr, "Falta la carpeta del sitio (--sitio).\n");
        return 2;
    }
    tavrin::Portal portal(parser.value(site));
    if (!portal.Listen(quint16(parser.value(port).toUInt()))) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(portal.Error()));
        return 1;
    }
    std::printf("tavrin-portal escuchando en %s\n", qUtf8Printable(portal.Host()));
    // Stdout into a pipe is buffered in blocks; without the flush, a program that started this one
    // would wait for the address, which for port 0 is told only here.
    std::fflush(stdout);
    // Clients are answered on the portal's own threads; the event loop just keeps the process, and
    // with it `portal`, alive.
    return QCoreApplication::exec();
}
