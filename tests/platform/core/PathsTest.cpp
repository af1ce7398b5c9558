/*
 * Checks the translation of Windows paths into local ones, with drive C and the root of the
 * current drive mapped to the folder that TavrinHome gives. Other drives, relative paths and
 * network paths only have their backslashes turned.
 */
#include "platform/core/Paths.h"

#include "platform/core/Errors.h"
#include "platform/core/Files.h"
#include "tests/support/core/Sandbox.h"

#include <QDir>
#include <QStandardPaths>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

TEST(LocalPath, MapsDriveCToTheProductFolderFindingNamesInAnyCase)
{
    const QString home = TavrinHome();
    // These names are created in lower case so that the mixed-case paths below have something to
    // match.
    MakeFolder(home + "/tavrin/version");
    ReplaceFile(home + "/tavrin/version/textos.ini", QByteArray());
    // A part that exists takes its spelling from the disk and a missing one keeps the caller's,
    // hence tavrin/version/Nuevo.ini. Dot parts are resolved without the folder having to exist,
    // as with Ayuda.
    const struct {
        const char *windows;
        QString local;
    } cases[] = {
        {"C:\\Tavrin\\Version\\Textos.ini", home + "/tavrin/version/textos.ini"},
        {"c:/TAVRIN/version\\TEXTOS.INI", home + "/tavrin/version/textos.ini"},
        {"C:\\Tavrin\\Version\\Nuevo.ini", home + "/tavrin/version/Nuevo.ini"},
        {"C:\\Otro\\Sub\\x.txt", home + "/Otro/Sub/x.txt"},
        {"C:\\Tavrin\\.\\Ayuda\\..\\Version", home + "/tavrin/version"},
        {"C:\\Tavrin\\", home + "/tavrin/"},
        {"C:\\", home},
        {"C:", home},
        {"D:\\Datos\\x.txt", "D:/Datos/x.txt"},
        {"Version\\x.txt", "Version/x.txt"},
        {"\\\\servidor\\compartido\\x", "//servidor/compartido/x"},
        // A folder left blank before a file name: the root of the current drive, never that of the machine.
        {"\\CW_Data01_FrmEmpleados.doc", home + "/CW_Data01_FrmEmpleados.doc"},
        {"\\Tavrin\\Version\\Textos.ini", home + "/tavrin/version/textos.ini"},
    };
    for (const auto &[windows, local] : cases)
        EXPECT_EQ(LocalPath(QString::fromUtf8(windows)), local) << windows;
}

TEST(LocalPath, RefusesToLeaveTheProductFolder)
{
    // A path may climb as long as it stays inside: C:\Tavrin\..\..\x goes down one level and up
    // two, so it is refused.
    for (const char *windows : {"C:\\..\\etc\\passwd", "C:\\Tavrin\\..\\..\\x", "c:/a/../../b", "\\..\\etc\\passwd"})
        EXPECT_EQ(ErrorOf<FileError>([&] { return LocalPath(QString::fromUtf8(windows)); }),
                  QStringLiteral("La ruta %1 sale de la carpeta del producto").arg(windows));
}

TEST(TavrinHome, DefaultsToTheUsersDataFolder)
{
    const QByteArray set = qgetenv("TAVRIN_HOME");
    EXPECT_EQ(TavrinHome(), QDir::cleanPath(QString::fromUtf8(set)));
    qunsetenv("TAVRIN_HOME");
    const QString fallback = TavrinHome();
    // The variable is put back before the check, since other tests depend on it. TavrinHome must
    // read it on every call for the fallback to show.
    qputenv("TAVRIN_HOME", set);
    EXPECT_EQ(fallback, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/tavrin");
}

} // namespace
} // namespace tavrin
