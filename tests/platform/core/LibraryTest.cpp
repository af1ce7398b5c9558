/*
 * Tests how a Windows library name is turned into a Linux shared library, found beside the program
 * and loaded. SharedLibrary holds the loaded file, Resolve gives typed function pointers from it,
 * and IsFileInUse reports whether the file is held. Load returns false and leaves a message in
 * Error, while Require throws.
 */
#include "platform/core/Library.h"

#include "platform/core/Errors.h"
#include "platform/core/Files.h"
#include "platform/core/WideString.h"
#include "tests/support/core/Sandbox.h"

#include <QDir>
#include <QFile>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

TEST(Library, NamesTheFileOfAWindowsLibrary)
{
    // The folder and the .dll or .bpl ending are dropped in any case, but the stem keeps its own
    // case: Lomvary.DLL becomes libLomvary.so.
    const struct {
        const char *windows, *file;
    } cases[] = {
        {"Ostravel.dll", "libOstravel.so"},
        {"Pendrow.bpl", "libPendrow.so"},
        {"C:\\Tavrin\\Bin\\Lomvary.DLL", "libLomvary.so"},
        {"Halvorn", "libHalvorn.so"},
    };
    for (const auto &[windows, file] : cases)
        EXPECT_EQ(LibraryFileName(windows), file) << windows;
}

TEST(Library, LoadsBesideTheProgramInAnyCaseAndMarksTheFileInUse)
{
    SharedLibrary core;
    ASSERT_TRUE(core.Load("TAVRINCORE.DLL")) << core.Error();
    // Canonical paths make the comparison independent of symbolic links.
    EXPECT_EQ(QFileInfo(core.Path()).canonicalFilePath(), QFileInfo(BuiltPath("libTavrinCore.so")).canonicalFilePath());
    const auto length = core.Resolve<int32_t(const TavrinChar *)>("TavrinStringLength");
    ASSERT_NE(length, nullptr);
    const WideText text("hola");
    EXPECT_EQ(length(text.Get()), 4);
    EXPECT_EQ(core.Resolve<void()>("TavrinNoExiste"), nullptr);

    // Other tests load the product's libraries meanwhile; only this test loads this one.
    const QString file = BuiltPath("libTavrinLoadTest.so");
    EXPECT_FALSE(IsFileInUse(file));
    {
        // The inner scope ends the holder's life, which is what lets the last check find the file
        // free again.
        SharedLibrary library;
        ASSERT_TRUE(library.Load("tavrinloadtest.dll")) << library.Error();
        EXPECT_TRUE(IsFileInUse(file));
        const auto answer = library.Resolve<int()>("TavrinLoadTestAnswer");
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer(), 42);
        // The move hands over the one hold on the file, so it stays in use although the source is
        // now empty.
        SharedLibrary moved = std::move(library);
        EXPECT_FALSE(library.Loaded()); // NOLINT(bugprone-use-after-move): a moved-from library holds nothing
        EXPECT_TRUE(moved.Loaded());
        EXPECT_TRUE(IsFileInUse(file));
    }
    EXPECT_FALSE(IsFileInUse(file));
}

TEST(Library, FindsNothingInTheWorkingFolder)
{
    const QString folder = ScratchPath("trabajo");
    MakeFolder(folder);
    // The copy is a real library, so the load can fail only because the working folder is not
    // searched.
    QFile::copy(BuiltPath("libTavrinCore.so"), folder + "/libSoloAqui.so");
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder);
    SharedLibrary library;
    const bool loaded = library.Load("SoloAqui.dll");
    // The working folder belongs to the whole process, so it is restored before anything is
    // checked.
    QDir::setCurrent(before);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(library.Error(), "No se encontró la librería SoloAqui.dll");
    EXPECT_EQ(ErrorOf<ResourceError>([&] { library.Require("NoExiste.dll"); }),
              "No se encontró la librería NoExiste.dll");
}

TEST(Library, ReportsAFileThatIsNoLibrary)
{
    const QString fake = BuiltPath("libTavrinFalsa.so");
    // The file must lie beside the program to be found at all; the expected message then tells a
    // failed load from a missing library.
    ReplaceFile(fake, QByteArray("no soy una librería"));
    SharedLibrary library;
    const bool loaded = library.Load("TavrinFalsa.dll");
    // Removed before the checks, so that the fake does not stay among the built files.
    QFile::remove(fake);
    EXPECT_FALSE(loaded);
    EXPECT_THAT(library.Error().toStdString(), testing::HasSubstr("No se pudo cargar la librería TavrinFalsa.dll"));
    EXPECT_FALSE(IsFileInUse(fake));
}

} // namespace
} // namespace tavrin
