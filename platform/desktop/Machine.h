#pragma once

#include "platform/core/Export.h"

#include <QStringList>

namespace tavrin {

/// The computer's network name: the host name up to its first point.
[[nodiscard]] TAVRIN_API QString ComputerName();

/// The login name of the user that runs the process.
[[nodiscard]] TAVRIN_API QString UserName();

/// Every IPv4 address of the computer's own name, dotted, in the resolver's order; none when it does not resolve.
[[nodiscard]] TAVRIN_API QStringList LocalIPv4Addresses();

} // namespace tavrin
