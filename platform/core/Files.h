#pragma once

#include "platform/core/Export.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

namespace tavrin {

// All of these take a local path and raise a file error that names it.

/// Refuses a file larger than `limit` bytes.
[[nodiscard]] TAVRIN_API QByteArray ReadFile(const QString &path, qint64 limit = qint64(256) << 20);

/// Writes beside `path` and renames, so that an earlier file survives any failure, also an error raised by `write`.
TAVRIN_API void ReplaceFile(const QString &path, const std::function<void(QIODevice &)> &write);
TAVRIN_API void ReplaceFile(const QString &path, const QByteArray &content);

/// Creates the folder and those above it that are missing.
TAVRIN_API void MakeFolder(const QString &path);

} // namespace tavrin
