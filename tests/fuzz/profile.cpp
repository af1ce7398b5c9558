// The INI profile, read from a file that anyone may have edited.

#include "platform/core/Profile.h"
#include "tests/fuzz/Harness.h"

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const fuzz::InputFile file(data, size, QStringLiteral("tavrin.ini"));
    fuzz::Read([&] {
        Profile profile(file.Path());
        for (const QString &section : {QStringLiteral("General"), QStringLiteral("Base de datos"), QString()}) {
            for (const auto &[key, value] : profile.ReadSection(section)) {
                (void)profile.ReadString(section, key);
                (void)profile.ReadInteger(section, key, -1);
            }
            (void)profile.SectionExists(section);
        }
        // A change keeps every other line as it was, so writing exercises the lines as they were read. One input in
        // eight, as writing syncs the disk and would otherwise take most of the time.
        if (size % 8 != 0) {
            return;
        }
        profile.WriteString(QStringLiteral("General"), QStringLiteral("Servidor"), QStringLiteral("local"));
        (void)Profile(file.Path()).ReadString(QStringLiteral("General"), QStringLiteral("Servidor"));
    });
    return 0;
}
