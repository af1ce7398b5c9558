// The cube and slice files that a user saves and opens again.

#include "platform/cube/Pivot.h"
#include "tests/fuzz/Harness.h"

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::NeedApplication();
    const fuzz::InputFile file(data, size, QStringLiteral("plantilla.cub"));
    fuzz::Read([&] { SaveCubeFile(file.Path() + QStringLiteral(".copia"), LoadCubeFile(file.Path())); });
    fuzz::Read([&] { SaveSliceFile(file.Path() + QStringLiteral(".rebanada"), LoadSliceFile(file.Path())); });
    return 0;
}
