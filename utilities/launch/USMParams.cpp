#include "utilities/launch/USMParams.h"

#include "utilities/launch/LaunchBlock.h"

namespace {

/// Opened when the library is loaded and closed when it is unloaded, so the block lives as long as some process
/// holds the library.
const std::unique_ptr<tavrin::LaunchBlock> block = tavrin::LaunchBlock::Open();

} // namespace

void SetParams(TavrinWideString value)
{
    if (block)
        block->Write(tavrin::FromWide(value));
}

void GetParams(TavrinWideString *value)
{
    if (value)
        tavrin::AssignWide(*value, block ? block->Read() : QString());
}
