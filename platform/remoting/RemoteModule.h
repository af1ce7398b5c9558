#pragma once

#include "platform/core/Dispatch.h"
#include "platform/data/Provider.h"

#include <functional>
#include <memory>

namespace tavrin {

/// What one client talks to on an application server: late-bound methods (through `Invoke`) and named providers.
/// The server makes one for each client connection and uses it on that connection's thread only, so it may hold a
/// database connection of its own. Errors raised by either reach the client as errors of its call.
class TAVRIN_API RemoteModule : public Dispatch {
public:
    /// Raises a database error for a name it does not know, or that it refuses to serve now.
    [[nodiscard]] virtual DataProvider &Provider(const QString &name) = 0;
};

/// Called on the client connection's own thread, once per connection.
using RemoteModuleFactory = std::function<std::unique_ptr<RemoteModule>()>;

} // namespace tavrin
