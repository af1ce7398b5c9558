// The answer of a web server to a download: the bytes are what a server on this machine sends back to each request.

#include "platform/desktop/HttpDownload.h"
#include "tests/fuzz/Harness.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

using namespace tavrin;

namespace {

// A listening socket on the loopback address, made once.
int Listener(int &port)
{
    static int listener = -1;
    static int bound = 0;
    // The address leaves sin_port at zero, so the system picks a free port and getsockname reads
    // back which one. Both results are kept in statics, and later calls return the same socket and
    // port.
    if (listener < 0) {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(listener, 4) != 0
            || ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
            std::abort();
        }
        bound = ntohs(address.sin_port);
    }
    port = bound;
    return listener;
}

// Answers `requests` connections with the bytes, each after reading the request's head.
void Serve(int listener, QByteArray answer, int requests)
{
    for (int request = 0; request < requests; ++request) {
        const int connection = ::accept(listener, nullptr, nullptr);
        if (connection < 0) {
            return;
        }
        QByteArray head;
        char buffer[1024];
        // The end of the head is sought in all that has arrived, so a blank line split between two
        // reads is still found. A client that closes early ends the loop as well.
        while (!head.contains("\r\n\r\n")) {
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) {
                break;
            }
            head.append(buffer, got);
        }
        for (qsizetype sent = 0; sent < answer.size();) {
            // A send may take only part of the bytes, so the loop goes on from where it stopped.
            // MSG_NOSIGNAL turns a client that has hung up into an error result; without it
            // SIGPIPE would end the process.
            const ssize_t put =
                ::send(connection, answer.constData() + sent, size_t(answer.size() - sent), MSG_NOSIGNAL);
            if (put <= 0) {
                break;
            }
            sent += put;
        }
        ::close(connection);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir folder;
    int port = 0;
    const int listener = Listener(port);
    const QString url = QStringLiteral("http://127.0.0.1:%1/actualizaciones/Tavrin.bin").arg(port);
    const DownloadLimits limits{.maxBytes = 1 << 16, .stallMilliseconds = 2000};

    // The count of 2 stands for the two calls below, the head request and the download, at one
    // connection each. The join returns once both are answered, so a call added or removed here
    // needs the count changed too.
    std::thread server(Serve, listener, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), 2);
    fuzz::Read([&] { (void)HeadUrl(url, limits); });
    fuzz::Read([&] {
        DownloadedFile file = DownloadToFolder(url, folder.path(), limits, [](qint64, qint64) {});
        file.Discard();
    });
    server.join();
    return 0;
}
