// Signs a file with a private key: firmar KEY.pem INPUT OUTPUT.
#include "platform/core/Files.h"
#include "platform/desktop/CodeSignature.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "Uso: firmar CLAVE.pem ENTRADA SALIDA\n");
        return 2;
    }
    try {
        tavrin::ReplaceFile(arguments[3],
                            tavrin::SignContent(tavrin::ReadFile(arguments[2]), tavrin::ReadFile(arguments[1])));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
