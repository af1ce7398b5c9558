#pragma once

#include "platform/core/Errors.h"

namespace tavrin {

/// The application server cannot be reached, refused this client, stopped answering or went away during a call.
/// Errors that the server's own work raised come back as their own types instead.
class TAVRIN_API ConnectionError : public Error {
public:
    using Error::Error;
};

} // namespace tavrin
