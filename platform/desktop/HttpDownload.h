#pragma once

#include "platform/core/Errors.h"
#include "platform/core/Export.h"

#include <QString>

#include <functional>

namespace tavrin {

/// What a download may take before it is refused.
struct DownloadLimits {
    /// The longest body accepted, whatever the server announces.
    qint64 maxBytes = qint64(512) << 20;
    /// How long the server may stay silent, while connecting or in the middle of a body.
    int stallMilliseconds = 30'000;
};

/// A failed download. `status` is the server's answer ("404"), empty when there was none.
class TAVRIN_API DownloadError : public Error {
public:
    enum class Cause {
        /// No connection could be made, or the server went silent.
        NoConnection,
        /// The answer carried no usable Content-Length.
        NoLength,
        /// The server answered with a status other than 200.
        Status,
        /// The body was shorter or longer than announced, or longer than the limits allow.
        WrongSize,
        /// The file could not be written.
        File,
    };

    DownloadError(Cause cause, QString status, QString message)
        : Error(std::move(message)), cause_(cause), status_(std::move(status))
    {}

    [[nodiscard]] Cause Why() const { return cause_; }
    [[nodiscard]] const QString &Status() const { return status_; }

private:
    Cause cause_;
    QString status_;
};

/// What a server answers about an address, without its body.
struct HttpHead {
    QString status;
    /// -1 when the answer carried none.
    qint64 contentLength = -1;
};

/// A downloaded body in a file of its own, readable and writable by its owner alone, beside where it is meant to go.
/// It is removed when this dies, unless it was put in place.
class TAVRIN_API DownloadedFile {
public:
    DownloadedFile() = default;
    explicit DownloadedFile(QString path) : path_(std::move(path)) {}
    ~DownloadedFile();
    DownloadedFile(DownloadedFile &&other) noexcept;
    DownloadedFile &operator=(DownloadedFile &&other) noexcept;
    DownloadedFile(const DownloadedFile &) = delete;
    DownloadedFile &operator=(const DownloadedFile &) = delete;

    [[nodiscard]] const QString &Path() const { return path_; }
    /// Renames it over `destination` in one step; raises a file error naming the destination.
    void PutInPlace(const QString &destination);
    void Discard();

private:
    QString path_;
};

/// Called while a body arrives, at most every 50 ms, with the bytes received and the bytes announced.
using DownloadProgress = std::function<void(qint64 received, qint64 total)>;

/// Asks an "http://" address with a HEAD request. Raises a download error when no connection can be made.
[[nodiscard]] TAVRIN_API HttpHead HeadUrl(const QString &url, const DownloadLimits &limits = {});

/// Fetches an "http://" address into a new private file in `folder`. The body must be exactly as long as the
/// Content-Length that the server announced: shorter, longer or without one, the file is removed and the download
/// fails. Nothing is kept in memory beyond one block.
[[nodiscard]] TAVRIN_API DownloadedFile DownloadToFolder(const QString &url, const QString &folder,
                                                         const DownloadLimits &limits = {},
                                                         const DownloadProgress &progress = {});

} // namespace tavrin
