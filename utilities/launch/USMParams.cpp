#include "utilities/launch/USMParams.h"

#include "utilities/launch/LaunchBlock.h"

namespace {

/// Opened when the library is loaded and closed when it is unloaded, so the block lives as long as some process
/// holds the library.
const std::unique_ptr<tavrin::LaunchBlock> block = tavrin::LaunchBlock::Open();

void StoreText(TavrinWideString value)
{
    block->Write(tavrin::FromWide(value));
}

void ReadText(TavrinWideString *value)
{
    if (!value)
        return;
    TavrinFreeString(*value);
    *value = tavrin::ToWide(block->Read());
}

} // namespace

// Without its block the library must refuse to load, and its callers then treat the launch text as missing. A
// library cannot make its own loading fail, so it offers no entries instead: the loader looks an entry up through
// these resolvers, which find nothing then, and the callers take the same path as for a missing library.
extern "C" {
// The ifunc attributes below name the resolvers, which the compiler does not count as a use.
[[maybe_unused]] static decltype(&StoreText) ResolveSetParams()
{
    return block ? &StoreText : nullptr;
}
[[maybe_unused]] static decltype(&ReadText) ResolveGetParams()
{
    return block ? &ReadText : nullptr;
}
}

void SetParams(TavrinWideString value) __attribute__((ifunc("ResolveSetParams")));
void GetParams(TavrinWideString *value) __attribute__((ifunc("ResolveGetParams")));
