#include "platform/core/KeepAlive.h"

#include <QCoreApplication>

namespace tavrin {
namespace {

// Below the 50 ms after which a person notices that a window stopped answering.
constexpr int interval = 40;

} // namespace

KeepAlive::KeepAlive(Input input) : input_(input), due_(interval) {}

bool KeepAlive::Tick()
{
    if (!due_.hasExpired())
        return false;
    due_.setRemainingTime(interval);
    if (!QCoreApplication::instance())
        return false;
    QCoreApplication::processEvents(input_ == Input::Held ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
    return true;
}

} // namespace tavrin
