/*
 * Hands a named theme sound to an external player process and falls back to the application's beep
 * when that cannot be done.
 */
#include "companions/jorvane/GenerarSonido.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>

namespace {

QString ThemeSoundOf(int sound)
{
    switch (sound) {
    case 1:
        return QStringLiteral("dialog-information");
    case 2:
        return QStringLiteral("dialog-warning");
    case 3:
        return QStringLiteral("dialog-error");
    case 4:
        return QStringLiteral("dialog-question");
    case 6:
        return QStringLiteral("complete");
    default:
        // Numbers without a case, such as 0 or 5, get this sound.
        return QStringLiteral("bell");
    }
}

} // namespace

void GenerarSonido(QWidget *, int sound)
{
    const QString player = QStandardPaths::findExecutable(QStringLiteral("canberra-gtk-play"));
    // An empty path skips the start.
    if (player.isEmpty() || !QProcess::startDetached(player, {QStringLiteral("--id"), ThemeSoundOf(sound)}))
        QApplication::beep();
}
