/*
 * Checks how the about box shortens a program name to a title, and what its labels show with and
 * without a file name.
 */
#include "components/about/Gn_acerc.h"

#include "tests/support/core/Sandbox.h"
#include "tests/support/widgets/WindowTest.h"

#include <QCoreApplication>
#include <QLabel>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

TEST(AboutBox, TheTitleIsTheLastPartAfterAHyphen)
{
    // What follows the last hyphen is trimmed, so "Tavrin - Nómina - Empleados " gives
    // "Empleados". A name without a hyphen is kept whole, and one that ends in a hyphen leaves
    // nothing.
    const struct {
        const char *name, *shown;
    } cases[] = {
        {"Tavrin - Nómina - Empleados ", "Empleados"}, {"  Empleados  ", "Empleados"}, {"", ""}, {"Tavrin-", ""}};
    for (const auto &[name, shown] : cases)
        EXPECT_EQ(AboutTitle(QString::fromUtf8(name)), QString::fromUtf8(shown)) << name;
}

TEST(AboutBox, ShowsTheFileInLowerCaseAndTheRunningProgramWhenThereIsNone)
{
    // The upper-case path makes the change to lower case visible; the null one falls back to the
    // running program.
    for (const QString &file : {QStringLiteral("/OPT/TAVRIN/LIBBRENLAK.SO"), QString()}) {
        ExpectDialog look([&](QWidget &window) {
            auto &box = static_cast<TAcerca &>(window);
            const QString expected = (file.isEmpty() ? QCoreApplication::applicationFilePath() : file).toLower();
            EXPECT_EQ(box.lblArchivo->text(), expected);
            EXPECT_TRUE(box.LblFechaCliente->text().isEmpty());
            EXPECT_TRUE(box.nVersionServidor->text().isEmpty());
            // The memory figures differ by machine, so just their form is checked.
            EXPECT_THAT(box.LblMemoriaUsada->text().toStdString(), testing::MatchesRegex("[0-9]+ %"));
            EXPECT_THAT(box.lblLibre->text().toStdString(), testing::EndsWith(" MB libres"));
            Press(box, QStringLiteral("Cerrar"));
        });
        ShowAboutBox(nullptr, {}, file, {}, {}, {}, {});
    }
}

} // namespace
} // namespace tavrin
