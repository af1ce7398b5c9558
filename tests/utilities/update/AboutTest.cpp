/*
 * Opens the about window through veracercade() and compares its title and labels with the version
 * section that TAVRIN_VERSION_INFO declares for this test program.
 */
#include "utilities/update/Jendral.h"

#include "platform/core/VersionInfo.h"
#include "tests/support/core/Sandbox.h"
#include "tests/support/widgets/WindowTest.h"

#include <QCoreApplication>
#include <QLabel>

#include <gmock/gmock.h>

TAVRIN_VERSION_INFO("3.2.1.0", "Tavrin", "Liquidación de nómina", "Tavrin", "Derechos reservados");

namespace tavrin {
namespace {

TEST(About, ShowsTheRunningProgramsVersionSection)
{
    // The handler has to stand before veracercade() opens the window; Seen() afterwards proves
    // that its checks had a window to run on.
    ExpectDialog about([](QWidget &window) {
        Screenshot(window, "jendral-acercade");
        const auto text = [&](const char *name) {
            const auto *label = window.findChild<QLabel *>(name);
            return label ? label->text() : QStringLiteral("(no label %1)").arg(name);
        };
        EXPECT_EQ(window.windowTitle(), "Acerca de...");
        EXPECT_EQ(text("LblTitulo"), "Liquidación de nómina");
        EXPECT_EQ(text("LblArchivo"), QCoreApplication::applicationFilePath());
        EXPECT_EQ(text("LblVersion"), "3.2.1.0");
        // The expression must match the whole text, so only the shape is fixed: the digits of the
        // date, a blank, then anything.
        EXPECT_THAT(text("LblFecha").toStdString(), testing::MatchesRegex("[0-9]{2}/[0-9]{2}/[0-9]{4} .*"));
        Press(window, "Aceptar");
    });
    veracercade();
    EXPECT_TRUE(about.Seen());
}

} // namespace
} // namespace tavrin
