#include "utilities/update/Jendral.h"

#include "platform/core/Errors.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "utilities/update/ProgramUpdate.h"
#include "utilities/update/UAcercade.h"
#include "utilities/update/VersionText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QSysInfo>

#include <cstring>

#include <pwd.h>
#include <unistd.h>

namespace tavrin {
namespace {

constexpr qsizetype UserBufferSize = 21;
constexpr qsizetype MachineBufferSize = 16;

/// The help program's page of a topic; empty for none.
QString HelpPage(const QString &topic)
{
    if (IsBlank(topic))
        return {};
    const Profile help(LocalPath(QStringLiteral("c:\\tavrin\\version\\help.ini")));
    const QString server =
        help.ReadString(QStringLiteral("AYUDAS"), QStringLiteral("ServidorWeb"), QStringLiteral("ERROR"));
    const QString base = server == u"ERROR" ? QStringLiteral("C:\\Tavrin\\Ayuda") : server + QStringLiteral("\\Ayudas");
    if (UpperAscii(topic.mid(1, 2)) == u"GN")
        return base + QStringLiteral("\\Garh\\GN\\") + topic + QStringLiteral(".htm");
    return base + QStringLiteral("\\Ggen\\") + topic + QStringLiteral(".htm");
}

/// The installed program of a Windows program path: its file as it is named, or without the ".exe" of old.
QString InstalledProgram(const QString &path)
{
    const QString local = LocalPath(path);
    if (QFileInfo(local).isFile() || !local.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        return local;
    return local.chopped(4);
}

void WriteName(const QString &name, char16_t *buffer)
{
    std::memcpy(buffer, name.utf16(), name.size() * sizeof(char16_t));
    buffer[name.size()] = u'\0';
}

} // namespace
} // namespace tavrin

using namespace tavrin;

void ejecutarayuda(const char16_t *topic)
{
    Guarded([&] {
        const QString page = HelpPage(topic ? QString::fromUtf16(topic) : QString());
        QStringList arguments;
        if (!page.isEmpty())
            arguments.append(LocalPath(page));
        QProcess::startDetached(InstalledProgram(QStringLiteral("c:\\Tavrin\\Ggen\\bin\\Quadrell.exe")), arguments);
    });
}

void veracercade()
{
    const QString program = QCoreApplication::applicationFilePath();
    TFrmAcercade form;
    form.LblTitulo->setText(VersionText(program, QStringLiteral("FileDescription")));
    form.LblArchivo->setText(program);
    form.LblFecha->setText(ModificationText(program));
    form.LblVersion->setText(VersionText(program, QStringLiteral("FileVersion")));
    form.exec();
}

void actprogserv(TavrinWideString first, TavrinWideString second, TavrinWideString programPath)
{
    UpdateProgramFile(FromWide(first), FromWide(second), FromWide(programPath));
}

void getusermachine(char16_t *buffer)
{
    const passwd *user = getpwuid(geteuid());
    const QString name = user ? QString::fromLocal8Bit(user->pw_name) : qEnvironmentVariable("USER");
    if (buffer && !name.isEmpty() && name.size() < UserBufferSize)
        WriteName(name, buffer);
}

void getnmbmachine(char16_t *buffer)
{
    const QString host = QSysInfo::machineHostName().section(u'.', 0, 0);
    if (buffer && !host.isEmpty())
        WriteName(host.left(MachineBufferSize - 1), buffer);
}
