#pragma once

#include "platform/remoting/RemoteModule.h"

#include <QHostAddress>
#include <QObject>

#include <memory>

namespace tavrin {

struct ServerOptions {
    QHostAddress address = QHostAddress::LocalHost;
    /// 0 takes a free port; `Listen` answers the one taken.
    quint16 port = 0;
    /// The server's certificate and private key in PEM. Both are made, owner-only, when the files do not exist.
    QString certificatePath;
    QString keyPath;
};

/// Serves remote modules over the wire: a thread for each client connection, which makes its own module through the
/// factory registered for the class the client asks for. Refuses damaged frames and drops that client only.
class TAVRIN_API ApplicationServer : public QObject {
    Q_OBJECT

public:
    explicit ApplicationServer(ServerOptions options, QObject *parent = nullptr);
    ~ApplicationServer() override;

    /// Class names are compared without regard to case.
    void RegisterClass(const QString &className, RemoteModuleFactory factory);
    /// Raises a resource error when it cannot listen.
    quint16 Listen();
    /// Stops accepting, ends every client connection and waits for their threads.
    void Stop();

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

} // namespace tavrin
