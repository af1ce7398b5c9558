#pragma once

#include <QString>

#include <functional>

namespace tavrin {

/// Runs the named case of this program; every benchmark program defines it.
void RunBenchmark(const QString &name);

/// One side of a comparison. It answers the seconds that count, so it can leave its preparation out.
using Measurement = std::function<double()>;

[[nodiscard]] double SecondsOf(const std::function<void()> &work);

/// Measures both sides in turn, after one run of each that does not count, and prints the case's line:
/// both medians, the remark, and their ratio.
void PrintRatio(const QString &name, const Measurement &subject, const Measurement &baseline, int repetitions = 7,
                const std::function<QString()> &remark = {});

} // namespace tavrin
