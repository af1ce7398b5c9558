#include "tests/support/core/Together.h"

#include <QDeadlineTimer>
#include <QThread>

#include <memory>
#include <vector>

namespace tavrin {

bool RunTogether(int copies, const std::function<void(int)> &work, int milliseconds)
{
    std::vector<std::unique_ptr<QThread>> threads;
    threads.reserve(std::size_t(copies));
    for (int number = 0; number < copies; ++number)
        threads.emplace_back(QThread::create(work, number));
    for (const auto &thread : threads)
        thread->start();
    // All of them share one deadline, so that a stuck thread does not multiply the wait.
    const QDeadlineTimer deadline(milliseconds);
    bool ended = true;
    for (const auto &thread : threads)
        ended = thread->wait(deadline) && ended;
    return ended;
}

} // namespace tavrin
