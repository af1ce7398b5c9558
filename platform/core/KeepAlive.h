#pragma once

#include "platform/core/Export.h"

#include <QDeadlineTimer>

namespace tavrin {

/// Keeps the windows of a long operation alive. `Tick` is cheap enough to call once per row.
class TAVRIN_API KeepAlive {
public:
    /// Keys and clicks wait by default, so that the user cannot start something else under the operation.
    /// Accept them only behind a modal window, such as one with a stop button.
    enum class Input { Held, Accepted };

    explicit KeepAlive(Input input = Input::Held);

    /// Processes the pending events when they are due, and answers whether it did.
    bool Tick();

private:
    Input input_;
    QDeadlineTimer due_;
};

} // namespace tavrin
