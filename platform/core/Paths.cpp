#include "platform/core/Paths.h"

#include "platform/core/Errors.h"

#include <QDir>
#include <QStandardPaths>

namespace tavrin {
namespace {

// The entry of `folder` with that name: the one written alike first, else the first one that differs only in case.
QString ExistingName(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    if (!dir.exists())
        return name;
    if (QFileInfo::exists(dir.filePath(name)))
        return name;
    QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    entries.sort();
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return name;
}

} // namespace

QString TavrinHome()
{
    const QString home = qEnvironmentVariable("TAVRIN_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(home);
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath("tavrin");
}

QString LocalPath(const QString &windowsPath)
{
    // "\x" is x at the root of the current drive, which is drive C; "\\server\x" is a share and stays one.
    QString path = windowsPath.startsWith(u'\\') && !windowsPath.startsWith(u"\\\\")
                       ? QStringLiteral("C:") + windowsPath
                       : windowsPath;
    path.replace(u'\\', u'/');
    const bool onDriveC = path.size() >= 2 && (path[0] == u'C' || path[0] == u'c') && path[1] == u':';
    if (!onDriveC)
        return path;

    QStringList components;
    for (const QString &component : path.mid(2).split(u'/', Qt::SkipEmptyParts)) {
        if (component == u".")
            continue;
        if (component == u"..") {
            if (components.isEmpty())
                throw FileError(QStringLiteral("La ruta %1 sale de la carpeta del producto").arg(windowsPath));
            components.removeLast();
            continue;
        }
        components.append(component);
    }
    QString local = TavrinHome();
    for (const QString &component : components)
        local += u'/' + ExistingName(local, component);
    if (path.endsWith(u'/') && !components.isEmpty())
        local += u'/';
    return local;
}

} // namespace tavrin
