// The SELECT splitter, on a statement that a screen or a user wrote.

#include "platform/data/SqlSelection.h"
#include "tests/fuzz/Harness.h"

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = fuzz::Text(data, size);
    fuzz::Read([&] {
        const SqlSelection selection = SqlSelection::Of(text);
        (void)selection.OneTable();
    });
    fuzz::Read([&] { (void)ParameterNamesInOrder(text); });
    return 0;
}
