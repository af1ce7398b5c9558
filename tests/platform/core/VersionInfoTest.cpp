/*
 * Embeds version fields in the test program itself, reads them back from the built file, and then
 * feeds ReadVersionInfo() damaged copies of that program. The copies differ from a good file in
 * one respect each, so each reaches a different check of the ELF header or section table.
 * Unreadable input must give no result.
 */
#include "platform/core/VersionInfo.h"

#include "platform/core/Files.h"
#include "tests/support/core/Sandbox.h"

#include <QtEndian>
#include <gmock/gmock.h>

// The first test expects exactly these fields, so both places change together.
TAVRIN_VERSION_INFO("1.2.3.40", "Tavrin", "Pruebas del núcleo", "Tavrin S.A.S.", "© 2024 Tavrin");

namespace tavrin {
namespace {

TEST(VersionInfo, ReadsTheFieldsThatAFileEmbeds)
{
    const auto info = ReadVersionInfo(BuiltPath("test-core"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->fileVersion, "1.2.3.40");
    EXPECT_EQ(info->productName, "Tavrin");
    EXPECT_EQ(info->description, "Pruebas del núcleo");
    EXPECT_EQ(info->company, "Tavrin S.A.S.");
    EXPECT_EQ(info->copyright, "© 2024 Tavrin");
    EXPECT_EQ(info->Numbers(), QList<int>({1, 2, 3, 40}));
    EXPECT_FALSE(ReadVersionInfo(BuiltPath("libTavrinCore.so"))) << "a file without the fields";
}

TEST(VersionInfo, AnswersNothingForDamagedFiles)
{
    const QByteArray good = ReadFile(BuiltPath("test-core"));
    // In a 64-bit ELF header the eight bytes at 0x28 hold the file offset of the section table.
    const quint64 sections = qFromLittleEndian<quint64>(good.constData() + 0x28);
    // Overwrites as many bytes as it is given, so the length and all other offsets stay as they
    // were.
    auto changed = [&](qsizetype at, QByteArray bytes) {
        QByteArray copy = good;
        copy.replace(at, bytes.size(), bytes);
        return copy;
    };
    // Byte arrays with a zero inside state their length, because they would otherwise end at the
    // first zero. The 64 bytes are the whole ELF header, and the cut ten bytes into the table
    // leaves its first entry incomplete.
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"nothing", {}},
        {"a text", "no soy un programa"},
        {"only the header", good.left(64)},
        {"cut before the section table", good.left(qsizetype(sections) + 10)},
        {"32-bit", changed(4, "\x01")},
        {"big-endian", changed(5, "\x02")},
        {"a section table past the end", changed(0x28, QByteArray("\xFF\xFF\xFF\xFF\xFF\xFF\x00\x00", 8))},
        {"too many sections", changed(0x3C, QByteArray("\x00\x00", 2))},
        {"names index out of range", changed(0x3E, "\xF0\x7F")},
        {"small section entries", changed(0x3A, QByteArray("\x10\x00", 2))},
    };
    for (const auto &[what, bytes] : cases) {
        const QString path = ScratchPath("dañado");
        ReplaceFile(path, bytes);
        EXPECT_FALSE(ReadVersionInfo(path)) << what;
    }
    EXPECT_FALSE(ReadVersionInfo(ScratchPath("no existe")));
}

} // namespace
} // namespace tavrin
