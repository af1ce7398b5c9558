#pragma once

#include <functional>

namespace tavrin {

/// Runs the work on so many threads at once, each given its number from 0, and answers whether all of them ended
/// within the time. The work catches its own errors: one that leaves a thread ends the test program.
[[nodiscard]] bool RunTogether(int copies, const std::function<void(int)> &work, int milliseconds = 120'000);

} // namespace tavrin
