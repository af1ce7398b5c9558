#pragma once

#include "platform/core/Export.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <functional>

namespace tavrin {

/// The root of every error of the product. It carries the message that the user reads.
class TAVRIN_API Error : public std::exception {
public:
    explicit Error(QString message);

    [[nodiscard]] const QString &Message() const { return message_; }
    [[nodiscard]] const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

/// Raised by databases, datasets and fields.
class TAVRIN_API DatabaseError : public Error {
public:
    enum class Cause {
        Other,
        DuplicateKey,
        /// The row is no longer as it was read: another user changed or deleted it.
        Conflict,
    };

    explicit DatabaseError(QString message, Cause cause = Cause::Other) : Error(std::move(message)), cause_(cause) {}

    [[nodiscard]] Cause Why() const { return cause_; }

private:
    Cause cause_;
};

class TAVRIN_API ConversionError : public Error {
public:
    using Error::Error;
};

class TAVRIN_API ResourceError : public Error {
public:
    using Error::Error;
};

/// A file that cannot be read or written, or whose content is not what it should be.
class TAVRIN_API FileError : public Error {
public:
    using Error::Error;
};

/// Ends the current operation without a message.
class TAVRIN_API Abort : public Error {
public:
    Abort() : Error(QStringLiteral("Operación cancelada")) {}
};

/// The user's message of any exception.
[[nodiscard]] TAVRIN_API QString MessageOf(const std::exception &error);

using ErrorHandler = std::function<void(const std::exception &)>;

/// Sets who shows the errors that nobody caught on the calling thread, and answers the previous handler.
/// Without a handler they go to standard error.
TAVRIN_API ErrorHandler SetErrorHandler(ErrorHandler handler);

/// Hands an error to the handler. An `Abort` is dropped.
TAVRIN_API void ReportError(const std::exception &error) noexcept;

/// Runs a step that Qt called, so that no error unwinds through Qt. Answers whether the step ended normally.
template <typename Step>
bool Guarded(Step &&step) noexcept
{
    try {
        step();
        return true;
    } catch (const std::exception &error) {
        ReportError(error);
        return false;
    }
}

} // namespace tavrin
