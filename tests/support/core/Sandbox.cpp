/*
 * Keeps the test process inside one temporary folder and resolves the paths tests use.
 * `EnterSandbox` points the environment there once, and `ResetSandbox` can then empty the two
 * subfolders repeatedly without changing their paths.
 */
#include "tests/support/core/Sandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <ctime>

namespace tavrin {
namespace {

QString SandboxPath(const QString &name)
{
    // Created on the first call and shared by the whole process, so every path lies under the same
    // folder.
    static const QTemporaryDir folder(QDir::temp().filePath("tavrin-XXXXXX"));
    return folder.filePath(name);
}

} // namespace

void EnterSandbox()
{
    qputenv("TAVRIN_HOME", SandboxPath("home").toUtf8());
    qputenv("XDG_RUNTIME_DIR", SandboxPath({}).toUtf8());
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("TAVRIN_TEST_PLATFORM", "offscreen").toUtf8());
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("TZ", "America/Bogota");
    // Makes the C library take up the new `TZ`.
    tzset();
    ResetSandbox();
}

void ResetSandbox()
{
    for (const char *name : {"home", "scratch"}) {
        QDir(SandboxPath(name)).removeRecursively();
        QDir().mkpath(SandboxPath(name));
    }
}

QString ScratchPath(const QString &name)
{
    return QDir(SandboxPath("scratch")).filePath(name);
}

QString SourcePath(const QString &relative)
{
    return QDir(TAVRIN_SOURCE_FOLDER).filePath(relative);
}

QString BuiltPath(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

void EndWithTheTest(QProcess &program, int signal)
{
    // Read in the parent, since the modifier runs in the child, where `getpid` would give the
    // child's own number.
    const pid_t test = ::getpid();
    program.setChildProcessModifier([test, signal] {
        ::prctl(PR_SET_PDEATHSIG, signal);
        // The test may have ended before the request was made.
        if (::getppid() != test)
            ::_exit(127);
    });
}

} // namespace tavrin
