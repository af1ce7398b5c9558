/*
 * Answers two questions about updates from the workstation's ini file, both through Setting, which
 * trims the value and falls back to an empty string.
 */
#include "companions/frennick/ProgramUpdates.h"

#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"

namespace {

QString Setting(const QString &key)
{
    const tavrin::Profile settings(tavrin::LocalPath(QStringLiteral("C:\\Tavrin\\Version\\Actualizacion.ini")));
    return tavrin::Trim(settings.ReadString(QStringLiteral("Actualizacion"), key, {}));
}

} // namespace

bool DBEfectuarActualizacionUsuario(TavrinWideString, TavrinWideString)
{
    return tavrin::SameText(Setting(QStringLiteral("Efectuar")), u"S");
}

bool DBDirectorioActualizacionUsuario(TavrinWideString, TavrinWideString, TavrinWideString *folder)
{
    const QString directory = Setting(QStringLiteral("Directorio"));
    if (directory.isEmpty() || !folder)
        return false;
    // The caller's former string is released only once there is a folder to replace it, so a false
    // answer leaves it usable.
    TavrinFreeString(*folder);
    *folder = tavrin::ToWide(directory);
    return true;
}
