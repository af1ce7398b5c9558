/*
 * Reads a whole file into memory under a size cap, replaces a file through QSaveFile, and creates
 * folders, turning each failure into a FileError with the path in its message.
 */
#include "platform/core/Files.h"

#include "platform/core/Errors.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace tavrin {

QByteArray ReadFile(const QString &path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("No se puede leer el archivo %1: %2").arg(path, file.errorString()));
    if (file.size() > limit)
        throw FileError(QStringLiteral("El archivo %1 es demasiado grande").arg(path));
    // A device or a file that grows while it is read reports no size that can be trusted.
    QByteArray content = file.read(limit + 1);
    // A failed read also gives an empty or short array, so the error state has to tell it from the
    // end of the file.
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("No se puede leer el archivo %1: %2").arg(path, file.errorString()));
    // With a limit of 10 up to 11 bytes are read, and an eleventh proves the file too large.
    if (content.size() > limit)
        throw FileError(QStringLiteral("El archivo %1 es demasiado grande").arg(path));
    return content;
}

void ReplaceFile(const QString &path, const std::function<void(QIODevice &)> &write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("No se puede escribir el archivo %1: %2").arg(path, file.errorString()));
    write(file); // QSaveFile drops what was written when this raises.
    // The old file is replaced only in commit, so an error noted during the writing must stop
    // before it.
    if (file.error() != QFileDevice::NoError || !file.commit())
        throw FileError(QStringLiteral("No se puede escribir el archivo %1: %2").arg(path, file.errorString()));
}

void ReplaceFile(const QString &path, const QByteArray &content)
{
    ReplaceFile(path, [&](QIODevice &file) {
        if (file.write(content) != content.size())
            throw FileError(QStringLiteral("No se puede escribir el archivo %1: %2").arg(path, file.errorString()));
    });
}

void MakeFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        throw FileError(QStringLiteral("No se puede crear la carpeta %1").arg(path));
}

} // namespace tavrin
