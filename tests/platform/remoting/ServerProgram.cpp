// A server in a process of its own, for the tests that stop or kill it: it serves "Test" and prints its port.
#include "platform/remoting/ApplicationServer.h"
#include "tests/platform/remoting/TestModule.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: remoting-test-server CERTIFICATE KEY\n", stderr);
        return 2;
    }
    tavrin::ServerOptions options;
    options.certificatePath = arguments[1];
    options.keyPath = arguments[2];
    tavrin::ApplicationServer server(options);
    server.RegisterClass(QStringLiteral("Test"), [] { return std::make_unique<tavrin::TestModule>(); });
    try {
        std::printf("%u\n", unsigned(server.Listen()));
        std::fflush(stdout);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return QCoreApplication::exec();
}
