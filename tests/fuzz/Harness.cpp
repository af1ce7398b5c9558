/*
 * Gives the fuzz harnesses a single QApplication, made on first need, and a temporary file holding
 * the input.
 */
#include "tests/fuzz/Harness.h"

#include <QApplication>
#include <QFile>

#include <cstdlib>

namespace tavrin::fuzz {

void NeedApplication()
{
    if (QCoreApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps referring to argc and argv, so they are static and outlive this call.
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

InputFile::InputFile(const std::uint8_t *data, std::size_t size, const QString &name) : path_(folder_.filePath(name))
{
    QFile file(path_);
    if (!folder_.isValid() || !file.open(QIODevice::WriteOnly)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size)) {
        std::abort();
    }
}

} // namespace tavrin::fuzz
