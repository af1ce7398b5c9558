/*
 * Downloads over plain HTTP/1.1 on non-blocking POSIX sockets. A URL is split into its parts, a
 * connection is opened, the request is sent and the headers are read; a GET then streams the body
 * into a temporary file and hands it over as a DownloadedFile. Each request has its own connection
 * and asks the server to close it, so the end of the stream marks the end of the body, and the
 * byte count is compared with the announced length. Errors leave as exceptions, and destructors
 * close the socket and remove the partial file on the way out.
 */
#include "platform/desktop/HttpDownload.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryFile>
#include <QUrl>

#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavrin {
namespace {

// Checked before each read, so the received data can pass it by up to one 4096-byte buffer.
constexpr qsizetype HeaderLimit = 64 * 1024;
constexpr qsizetype BlockSize = 64 * 1024;

// Takes the message before the status, the reverse of the DownloadError constructor, so that the
// status can be left out.
[[noreturn]] void Fail(DownloadError::Cause cause, const QString &message, const QString &status = {})
{
    throw DownloadError(cause, status, message);
}

/// One connection that closes itself.
class Socket {
public:
    explicit Socket(int descriptor) : descriptor_(descriptor) {}
    ~Socket()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    // A copy would close the same descriptor twice, and by then the number might belong to
    // something else.
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;

    [[nodiscard]] int Get() const { return descriptor_; }

private:
    int descriptor_;
};

struct Target {
    QByteArray host;
    QByteArray port;
    QByteArray path;
};

Target ParseUrl(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    // Any scheme but "http", "https" included, is refused here before a connection is tried.
    if (!parsed.isValid() || parsed.scheme() != QLatin1String("http") || parsed.host().isEmpty())
        Fail(DownloadError::Cause::NoConnection, QStringLiteral("La dirección %1 no es válida").arg(url));
    Target target;
    // The fully encoded forms are plain ASCII, so toLatin1 loses nothing.
    target.host = parsed.host(QUrl::FullyEncoded).toLatin1();
    target.port = QByteArray::number(parsed.port(80));
    target.path = parsed.path(QUrl::FullyEncoded).toLatin1();
    // The request line needs a path even when the URL has none: with only the query x=1 the result
    // is "/?x=1".
    if (target.path.isEmpty())
        target.path = "/";
    if (parsed.hasQuery())
        target.path += '?' + parsed.query(QUrl::FullyEncoded).toLatin1();
    return target;
}

// True means that the descriptor is ready or has an error pending, so the caller must learn which
// from its next call. False means that the time ran out or poll failed. An interrupted poll starts
// again with the full time.
bool Wait(int descriptor, short events, int milliseconds)
{
    pollfd entry{descriptor, events, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, milliseconds);
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0;
    }
}

int Connect(const Target &target, const QString &url, const DownloadLimits &limits)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(target.host.constData(), target.port.constData(), &hints, &found) != 0 || !found)
        Fail(DownloadError::Cause::NoConnection, QStringLiteral("No se encontró el servidor de %1").arg(url));
    int connected = -1;
    // Tries the resolved addresses in order until one connects. The stall time applies to each
    // one, so two silent addresses at 30 seconds can take a minute.
    for (addrinfo *address = found; address && connected < 0; address = address->ai_next) {
        const int descriptor =
            ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, address->ai_protocol);
        if (descriptor < 0)
            continue;
        int status = ::connect(descriptor, address->ai_addr, address->ai_addrlen);
        // A non-blocking connect usually reports EINPROGRESS. Becoming writable only says that the
        // attempt has ended, and a refused connection does that too, so SO_ERROR decides. If the
        // wait fails, `status` stays nonzero and the descriptor is closed.
        if (status != 0 && errno == EINPROGRESS && Wait(descriptor, POLLOUT, limits.stallMilliseconds)) {
            int error = 0;
            socklen_t length = sizeof error;
            ::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length);
            status = error == 0 ? 0 : -1;
        }
        if (status == 0)
            connected = descriptor;
        else
            ::close(descriptor);
    }
    ::freeaddrinfo(found);
    // Comes after the address list is freed, because Fail throws.
    if (connected < 0)
        Fail(DownloadError::Cause::NoConnection, QStringLiteral("No se pudo conectar con el servidor de %1").arg(url));
    return connected;
}

void SendAll(int descriptor, const QByteArray &request, const QString &url, const DownloadLimits &limits)
{
    qsizetype sent = 0;
    while (sent < request.size()) {
        // send may take only part of the request, so `sent` tracks where to resume. MSG_NOSIGNAL
        // turns a closed connection into an error here instead of a SIGPIPE that would end the
        // process.
        const ssize_t written = ::send(descriptor, request.constData() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (written > 0) {
            sent += written;
            continue;
        }
        if (written < 0 && (errno == EAGAIN || errno == EINTR) && Wait(descriptor, POLLOUT, limits.stallMilliseconds))
            continue;
        Fail(DownloadError::Cause::NoConnection, QStringLiteral("El servidor de %1 no recibió la petición").arg(url));
    }
}

/// Reads what is there, waiting at most the stall time; 0 at the end of the answer.
qsizetype ReadSome(int descriptor, char *buffer, qsizetype size, const QString &url, const DownloadLimits &limits)
{
    for (;;) {
        // Reads first and waits only when nothing is there. The stall time thus limits each
        // silence, not the whole transfer.
        const ssize_t got = ::recv(descriptor, buffer, size_t(size), 0);
        if (got >= 0)
            return got;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            Fail(DownloadError::Cause::NoConnection, QStringLiteral("Se perdió la conexión con %1").arg(url));
        if (!Wait(descriptor, POLLIN, limits.stallMilliseconds))
            Fail(DownloadError::Cause::NoConnection, QStringLiteral("El servidor de %1 dejó de responder").arg(url));
    }
}

struct Answer {
    HttpHead head;
    /// The part of the body that came with the headers.
    QByteArray bodyStart;
};

// Sends the request and reads up to the blank line that ends the headers. It does not judge the
// status, which is left to the caller.
Answer Ask(int descriptor, const QByteArray &method, const Target &target, const QString &url,
           const DownloadLimits &limits)
{
    const QByteArray request = method + ' ' + target.path + " HTTP/1.1\r\nHost: " + target.host + ':' + target.port
                               + "\r\nUser-Agent: Fenwarl\r\nCache-Control: no-cache\r\nConnection: close\r\n\r\n";
    SendAll(descriptor, request, url, limits);
    QByteArray received;
    qsizetype end = -1;
    std::array<char, 4096> buffer{};
    // Searches all the received data again each time, since the four-byte separator can be split
    // between two reads.
    while ((end = received.indexOf("\r\n\r\n")) < 0) {
        if (received.size() > HeaderLimit)
            Fail(DownloadError::Cause::NoConnection, QStringLiteral("La respuesta de %1 no es válida").arg(url));
        const qsizetype got = ReadSome(descriptor, buffer.data(), qsizetype(buffer.size()), url, limits);
        if (got == 0)
            Fail(DownloadError::Cause::NoConnection, QStringLiteral("La respuesta de %1 no es válida").arg(url));
        received.append(buffer.data(), got);
    }
    Answer answer;
    // Lines are split at the line feed, and trimming removes the carriage return. "HTTP/1.1 404
    // Not Found" gives "404" as its second word.
    const QList<QByteArray> lines = received.left(end).split('\n');
    const QList<QByteArray> statusLine = lines.value(0).trimmed().split(' ');
    if (statusLine.size() < 2 || !statusLine[0].startsWith("HTTP/1."))
        Fail(DownloadError::Cause::NoConnection, QStringLiteral("La respuesta de %1 no es válida").arg(url));
    answer.head.status = QString::fromLatin1(statusLine[1]);
    bool chunked = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            bool ok = false;
            const qint64 length = value.toLongLong(&ok);
            // Two different lengths leave the length unknown.
            if (!ok || length < 0 || (answer.head.contentLength >= 0 && answer.head.contentLength != length)) {
                // -2 marks a contradiction and stays: lengths 10, 20 and 10 go from 10 to -2, and
                // the third does not restore it. A plain -1 would let a later header set a length
                // again.
                answer.head.contentLength = -2;
            } else if (answer.head.contentLength != -2) {
                answer.head.contentLength = length;
            }
        } else if (name == "transfer-encoding" && !value.isEmpty()) {
            // With a transfer coding the bytes on the wire need not be the file's bytes, so any
            // value here voids the length.
            chunked = true;
        }
    }
    // Folds the internal -2 into the -1 that callers know as no usable length.
    if (chunked || answer.head.contentLength < 0)
        answer.head.contentLength = -1;
    answer.bodyStart = received.mid(end + 4);
    return answer;
}

} // namespace

DownloadedFile::~DownloadedFile()
{
    Discard();
}

// Emptying the source leaves one owner, so the file is not removed when the moved-from object
// dies.
DownloadedFile::DownloadedFile(DownloadedFile &&other) noexcept : path_(std::exchange(other.path_, {})) {}

DownloadedFile &DownloadedFile::operator=(DownloadedFile &&other) noexcept
{
    // Without this test, assigning an object to itself would delete its own file.
    if (this != &other) {
        Discard();
        path_ = std::exchange(other.path_, {});
    }
    return *this;
}

void DownloadedFile::PutInPlace(const QString &destination)
{
    // The path is empty after default construction, a move, Discard or an earlier successful call.
    if (path_.isEmpty())
        throw FileError(QStringLiteral("No hay archivo descargado para %1").arg(destination));
    // rename replaces an existing destination atomically but works only within one file system, so
    // the download folder must share it with the destination. On failure the path is kept, and the
    // file is still removed later.
    if (::rename(QFile::encodeName(path_).constData(), QFile::encodeName(destination).constData()) != 0) {
        throw FileError(QStringLiteral("No se puede reemplazar el archivo %1: %2")
                            .arg(destination, QString::fromLocal8Bit(std::strerror(errno))));
    }
    // Gives up ownership, so the destructor has nothing left to remove.
    path_.clear();
}

void DownloadedFile::Discard()
{
    if (!path_.isEmpty())
        QFile::remove(path_);
    path_.clear();
}

HttpHead HeadUrl(const QString &url, const DownloadLimits &limits)
{
    const Target target = ParseUrl(url);
    const Socket socket(Connect(target, url, limits));
    // Any status is returned as it came; a 404 is not an error here.
    return Ask(socket.Get(), "HEAD", target, url, limits).head;
}

DownloadedFile DownloadToFolder(const QString &url, const QString &folder, const DownloadLimits &limits,
                                const DownloadProgress &progress)
{
    const Target target = ParseUrl(url);
    const Socket socket(Connect(target, url, limits));
    Answer answer = Ask(socket.Get(), "GET", target, url, limits);
    // Redirects are not followed: a 301 fails with the status "301".
    if (answer.head.status != QLatin1String("200"))
        Fail(DownloadError::Cause::Status, QStringLiteral("Error %1").arg(answer.head.status), answer.head.status);
    const qint64 total = answer.head.contentLength;
    // Status, length and limit are checked before any file is created, so a refused answer leaves
    // the folder untouched.
    if (total < 0)
        Fail(DownloadError::Cause::NoLength, QStringLiteral("La respuesta de %1 no dice su tamaño").arg(url));
    if (total > limits.maxBytes)
        Fail(DownloadError::Cause::WrongSize, QStringLiteral("El archivo %1 es demasiado grande").arg(url));

    QTemporaryFile temporary(QDir(folder).filePath(QStringLiteral(".descarga-XXXXXX")));
    // Until the download is complete, any exception removes the partial file through this object's
    // destructor.
    temporary.setAutoRemove(true);
    if (!temporary.open()) {
        Fail(DownloadError::Cause::File,
             QStringLiteral("No se puede crear un archivo en %1: %2").arg(folder, temporary.errorString()));
    }
    // Writing to the descriptor directly bypasses Qt's buffer, so the later fsync covers all that
    // was written.
    const int file = temporary.handle();
    const auto write = [&](const char *data, qsizetype size) {
        while (size > 0) {
            const ssize_t written = ::write(file, data, size_t(size));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                Fail(DownloadError::Cause::File,
                     QStringLiteral("No se puede escribir el archivo %1: %2")
                         .arg(temporary.fileName(), QString::fromLocal8Bit(std::strerror(errno))));
            }
            data += written;
            size -= written;
        }
    };
    const auto tooLong = [&] {
        Fail(DownloadError::Cause::WrongSize, QStringLiteral("El archivo %1 es más largo de lo anunciado").arg(url));
    };

    // Body bytes that arrived with the headers count first: a single read of 4096 bytes with 300
    // of headers and blank line leaves 3796 here.
    qint64 received = answer.bodyStart.size();
    if (received > total)
        tooLong();
    write(answer.bodyStart.constData(), answer.bodyStart.size());
    answer.bodyStart.clear();
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    if (progress)
        progress(received, total);
    std::vector<char> buffer(BlockSize);
    // Runs until the server closes rather than until `total` is reached, since otherwise surplus
    // bytes would go unnoticed.
    for (;;) {
        const qsizetype got = ReadSome(socket.Get(), buffer.data(), BlockSize, url, limits);
        if (got == 0)
            break;
        received += got;
        // The server closes after the body; anything beyond the announced length is refused, not cut off.
        if (received > total)
            tooLong();
        write(buffer.data(), got);
        if (progress && sinceProgress.elapsed() >= 50) {
            progress(received, total);
            sinceProgress.restart();
        }
    }
    // Only a shortfall can get here, as a surplus has already thrown.
    if (received != total) {
        Fail(DownloadError::Cause::WrongSize,
             QStringLiteral("El archivo %1 llegó con %2 de %3 bytes").arg(url).arg(received).arg(total));
    }
    // Forces the data to disk before the caller can rename the file, so that the final name does
    // not point to unwritten content after a crash.
    if (::fsync(file) != 0)
        Fail(DownloadError::Cause::File,
             QStringLiteral("No se puede escribir el archivo %1").arg(temporary.fileName()));
    // Not held to the 50 ms interval, so the last report shows the full count. An empty body
    // reports 0 of 0, which a caller computing a percentage must expect.
    if (progress)
        progress(received, total);
    // Turned off only after every check has passed; from here the returned DownloadedFile is what
    // removes the file.
    temporary.setAutoRemove(false);
    const QString path = temporary.fileName();
    temporary.close();
    return DownloadedFile(path);
}

} // namespace tavrin
