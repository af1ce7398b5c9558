/*
 * Checks which command the sound starts, and that a desktop without a player costs the caller
 * neither time nor an error.
 */
#include "companions/jorvane/GenerarSonido.h"

#include "tests/support/core/Sandbox.h"
#include "tests/support/recorder/ProgramRecorder.h"

#include <QElapsedTimer>

#include <gmock/gmock.h>

namespace tavrin {
namespace {

TEST(Sound, PlaysTheThemeSoundThroughTheDesktopsPlayer)
{
    const ProgramRecorder player("canberra-gtk-play");
    GenerarSonido(nullptr, 6);
    EXPECT_EQ(player.Arguments(), (QStringList{"--id", "complete"}));
}

TEST(Sound, NeitherWaitsNorFailsWithoutAPlayer)
{
    const QByteArray path = qgetenv("PATH");
    // No player can be found on this path; the old value goes back because the whole process
    // shares it.
    qputenv("PATH", "/nonexistent");
    QElapsedTimer clock;
    clock.start();
    GenerarSonido(nullptr, 6);
    EXPECT_LT(clock.elapsed(), 1000);
    qputenv("PATH", path);
}

} // namespace
} // namespace tavrin
