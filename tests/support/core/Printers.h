/*
 * Makes Qt values readable in test failures and turns a raised error into text that a test can
 * compare. The printers stand in the global namespace, beside the Qt types, because GoogleTest
 * finds them by argument-dependent lookup.
 */
#pragma once

#include "platform/core/Errors.h"
#include "platform/core/Value.h"

#include <QDebug>

#include <ostream>

inline std::ostream &operator<<(std::ostream &stream, const QString &text)
{
    return stream << text.toStdString();
}
inline void PrintTo(const QString &text, std::ostream *stream)
{
    *stream << QDebug::toString(text);
}
// Shows the first 400 bytes, to keep failure messages short.
inline void PrintTo(const QByteArray &bytes, std::ostream *stream)
{
    *stream << QDebug::toString(bytes.left(400));
}
inline void PrintTo(const QVariant &value, std::ostream *stream)
{
    *stream << (tavrin::IsDateTime(value) ? tavrin::ToDateTime(value).ToIso() : QDebug::toString(value));
}

namespace tavrin {

/// The message of the error of that type which the step raises, or "(no error)".
template <typename Raised = Error, typename Step>
QString ErrorOf(Step &&step)
{
    // Errors of other types pass through to the caller.
    try {
        (void)step();
    } catch (const Raised &error) {
        return error.Message();
    }
    return "(no error)";
}

} // namespace tavrin
