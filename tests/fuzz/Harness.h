#pragma once

// What every harness shares. A harness hands the bytes to one reader and lets only the product's own errors end the
// reading quietly: a refusal is the reader's answer, anything else (another exception, a crash, a sanitizer report,
// a hang) is a fault of the reader.

#include "platform/core/Errors.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace tavrin::fuzz {

/// The input as bytes, without copying them.
inline QByteArray Bytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
}

/// The input as text, as a file read in UTF-8 gives it.
inline QString Text(const std::uint8_t *data, std::size_t size)
{
    return QString::fromUtf8(Bytes(data, size));
}

/// Runs one reading; only a typed refusal of the product is swallowed.
template <typename Reading>
void Read(Reading &&reading)
{
    try {
        reading();
    } catch (const tavrin::Error &) {
    }
}

/// Makes the application that widgets and documents need, once.
void NeedApplication();

/// A file holding the input, in a folder of its own that goes when the reading ends.
class InputFile {
public:
    InputFile(const std::uint8_t *data, std::size_t size, const QString &name);
    [[nodiscard]] const QString &Path() const { return path_; }

private:
    QTemporaryDir folder_;
    QString path_;
};

} // namespace tavrin::fuzz
