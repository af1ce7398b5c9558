#include "platform/core/Errors.h"

#include <cstdio>
#include <utility>

namespace tavrin {
namespace {

// Each thread decides who shows its errors: a worker has no window to show them in.
thread_local ErrorHandler currentHandler;

} // namespace

Error::Error(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

QString MessageOf(const std::exception &error)
{
    if (const auto *ours = dynamic_cast<const Error *>(&error))
        return ours->Message();
    return QString::fromUtf8(error.what());
}

ErrorHandler SetErrorHandler(ErrorHandler handler)
{
    return std::exchange(currentHandler, std::move(handler));
}

void ReportError(const std::exception &error) noexcept
{
    if (dynamic_cast<const Abort *>(&error))
        return;
    try {
        if (currentHandler) {
            currentHandler(error);
            return;
        }
    } catch (...) {
        // A handler that fails leaves the message to standard error, which always works.
    }
    std::fprintf(stderr, "%s\n", MessageOf(error).toLocal8Bit().constData());
}

} // namespace tavrin
