// The version fields of a library or a program file, read without loading it.

#include "platform/core/VersionInfo.h"
#include "tests/fuzz/Harness.h"

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const fuzz::InputFile file(data, size, QStringLiteral("libTavrin.so"));
    fuzz::Read([&] {
        if (const std::optional<VersionInfo> info = ReadVersionInfo(file.Path())) {
            (void)info->Numbers();
        }
    });
    return 0;
}
