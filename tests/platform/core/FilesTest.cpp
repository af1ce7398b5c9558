/*
 * Covers reading and replacing files in the scratch folder. ReplaceFile takes either the bytes or
 * a callback that writes them, and the old content stays until the new is complete.
 */
#include "platform/core/Files.h"

#include "platform/core/Errors.h"
#include "tests/support/core/Sandbox.h"

#include <QFile>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

TEST(Files, ReplacesAFileWholeOrNotAtAll)
{
    const QString path = ScratchPath("a/b/datos.txt");
    MakeFolder(ScratchPath("a/b"));
    ReplaceFile(path, QByteArray("primero"));
    EXPECT_EQ(ReadFile(path), "primero");
    // The callback has already written part of the data when it throws, yet the next read must
    // still find "primero".
    EXPECT_NE(ErrorOf([&] {
                  ReplaceFile(path, [](QIODevice &file) {
                      file.write("a medias");
                      throw FileError("fallo al escribir");
                  });
              }),
              "(no error)");
    EXPECT_EQ(ReadFile(path), "primero");
    ReplaceFile(path, QByteArray("segundo"));
    EXPECT_EQ(ReadFile(path), "segundo");
}

TEST(Files, RefusesMissingAndTooLargeFiles)
{
    const QString path = ScratchPath("grande.bin");
    ReplaceFile(path, QByteArray(100, 'x'));
    // The size limit is inclusive: 100 bytes pass a limit of 100 and fail one of 99.
    EXPECT_EQ(ReadFile(path, 100).size(), 100);
    EXPECT_THAT(ErrorOf<FileError>([&] { return ReadFile(path, 99); }).toStdString(),
                testing::HasSubstr("demasiado grande"));
    EXPECT_THAT(ErrorOf<FileError>([] { return ReadFile(ScratchPath("falta.txt")); }).toStdString(),
                testing::HasSubstr("falta.txt"));
    // ReplaceFile does not create missing folders, which is why the test above calls MakeFolder
    // first.
    EXPECT_NE(ErrorOf<FileError>([] { ReplaceFile(ScratchPath("no/existe/x.txt"), QByteArray("x")); }), "(no error)");
}

} // namespace
} // namespace tavrin
