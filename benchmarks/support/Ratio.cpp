/*
 * Supplies the main of a benchmark program and the timing behind its printed ratios: main hands
 * the first argument to RunBenchmark, whose cases can time work with SecondsOf and compare two
 * sides with PrintRatio.
 */
#include "benchmarks/support/Ratio.h"

#include "tests/support/core/Sandbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace tavrin {
namespace {

double Median(std::vector<double> seconds)
{
    std::ranges::sort(seconds);
    // Of seven sorted values this takes index 3; an even count gives the upper of the two middle
    // ones. The list must not be empty, so PrintRatio needs at least one repetition.
    return seconds[seconds.size() / 2];
}

} // namespace

double SecondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    // Makes the compiler assume that memory is read here, so that it does not drop the writes of
    // the work being timed.
    benchmark::ClobberMemory();
    return double(timer.nsecsElapsed()) / 1e9;
}

void PrintRatio(const QString &name, const Measurement &subject, const Measurement &baseline, int repetitions,
                const std::function<QString()> &remark)
{
    subject();
    baseline();
    std::vector<double> ours, theirs;
    for (int i = 0; i < repetitions; ++i) {
        ours.push_back(subject());
        theirs.push_back(baseline());
    }
    std::printf("%-13s %s%10.3f ms  baseline %10.3f ms  ratio %.2f\n", qPrintable(name),
                remark ? qPrintable('(' + remark() + ") ") : "", Median(ours) * 1e3, Median(theirs) * 1e3,
                Median(ours) / Median(theirs));
}

} // namespace tavrin

int main(int argc, char **argv)
{
    tavrin::EnterSandbox();
    const QApplication application(argc, argv);
    return tavrin::Guarded([] { tavrin::RunBenchmark(QApplication::arguments().value(1)); }) ? 0 : 1;
}
