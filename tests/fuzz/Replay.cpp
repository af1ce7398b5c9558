// Replays the kept inputs of one reader: every file of the folders named on the command line, each once, in name
// order. A reader that crashes or raises what it should not ends the run, so the test fails on that input.

#include "tests/fuzz/Harness.h"

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    int replayed = 0;
    for (int argument = 1; argument < argc; ++argument) {
        const QString folder = QString::fromLocal8Bit(argv[argument]);
        const QDir dir(folder);
        if (!dir.exists()) {
            std::fprintf(stderr, "No existe la carpeta %s\n", qPrintable(folder));
            return 2;
        }
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "No se puede leer %s\n", qPrintable(file.fileName()));
                return 2;
            }
            const QByteArray bytes = file.readAll();
            std::fprintf(stderr, "%s\n", qPrintable(name));
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                   std::size_t(bytes.size()));
            ++replayed;
        }
    }
    if (replayed == 0) {
        std::fprintf(stderr, "No hay entradas que repetir\n");
        return 2;
    }
    std::fprintf(stderr, "%d entradas\n", replayed);
    return 0;
}
