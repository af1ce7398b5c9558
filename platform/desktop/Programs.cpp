/*
 * Starts programs detached from this process and tells whether a process number is still in use;
 * the calculator is started through the same path as a named program.
 */
#include "platform/desktop/Programs.h"

#include "platform/core/Errors.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>

namespace tavrin {

qint64 StartProgram(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    // A bare name found in the working folder would run whatever someone left there.
    const QString path = program.contains(u'/') ? program : QStandardPaths::findExecutable(program);
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile() || !file.isExecutable())
        throw ResourceError(QStringLiteral("No se encontró el programa %1.").arg(program));
    QProcess process;
    // Made absolute here, so a relative program such as "tools/x" is resolved against the
    // starter's current folder, not against workingFolder.
    process.setProgram(file.absoluteFilePath());
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    qint64 number = 0;
    if (!process.startDetached(&number))
        throw ResourceError(
            QStringLiteral("No se pudo iniciar el programa %1: %2").arg(program, process.errorString()));
    return number;
}

qint64 StartCalculator()
{
    // The first name found wins; if that one fails to start, the error goes out and later names
    // are not tried.
    for (const char *name :
         {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-qt", "qalculate-gtk", "xcalc"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return StartProgram(path, {});
    }
    throw ResourceError(QStringLiteral("No hay una calculadora en este equipo."));
}

bool ProgramRunning(qint64 process)
{
    // To kill, zero and negative numbers mean process groups, not one process.
    if (process <= 0)
        return false;
    // Signal 0 delivers nothing and only checks existence; EPERM means the process exists but may
    // not be signalled.
    return ::kill(pid_t(process), 0) == 0 || errno == EPERM;
}

} // namespace tavrin
