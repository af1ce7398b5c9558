#include "platform/remoting/ApplicationServer.h"

#include "platform/core/HandOff.h"
#include "platform/core/Text.h"
#include "platform/remoting/Certificates.h"
#include "platform/remoting/Wire.h"

#include <QCborArray>
#include <QDeadlineTimer>
#include <QMutex>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>

#include <atomic>
#include <future>
#include <list>
#include <map>

#include <unistd.h>

namespace tavrin {
namespace {

using namespace wire;

// A client that has not finished its handshake by then is dropped, so that idle plain connections hold nothing.
constexpr int HandshakeMilliseconds = 10'000;
// A client that takes nothing from its socket for this long is gone, or frozen; either way it is dropped.
constexpr int WriteMilliseconds = 60'000;
constexpr int PollMilliseconds = 100;
// Rows go out in pieces of about this size, and the socket holds at most about twice that, so that a large result
// never sits whole in the server's memory.
constexpr qint64 BatchBytes = qint64(4) << 20;
constexpr qint64 HighWater = qint64(8) << 20;

/// The client stopped taking what the server sends.
struct PeerGone {};

struct Shared {
    ServerOptions options;
    ServerIdentity identity;
    QMutex mutex;
    std::map<QString, RemoteModuleFactory> factories;

    RemoteModuleFactory FactoryFor(const QString &className)
    {
        const QMutexLocker lock(&mutex);
        const auto found = factories.find(LowerAscii(className));
        return found == factories.end() ? RemoteModuleFactory() : found->second;
    }
};

/// One client: its socket, its module, and the thread that serves them.
class Session : public QThread {
public:
    Session(Shared &shared, qintptr descriptor) : shared_(shared), descriptor_(descriptor) {}

    void RequestStop() { stopping_ = true; }

protected:
    void run() override
    {
        QSslSocket socket;
        socket_ = &socket;
        // A reply's last small frame must not wait for the client's delayed acknowledgement of the one before.
        if (socket.setSocketDescriptor(descriptor_)) {
            socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
            if (Handshake())
                Serve();
        }
        socket.abort();
        // The module may hold a database connection of this thread, so it goes here too.
        module_.reset();
        socket_ = nullptr;
        HandOver(this);
    }

private:
    bool Handshake()
    {
        QSslConfiguration configuration = socket_->sslConfiguration();
        configuration.setProtocol(QSsl::TlsV1_2OrLater);
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        configuration.setLocalCertificate(shared_.identity.certificate);
        configuration.setPrivateKey(shared_.identity.key);
        socket_->setSslConfiguration(configuration);
        socket_->startServerEncryption();
        const QDeadlineTimer deadline(HandshakeMilliseconds);
        while (!socket_->isEncrypted()) {
            if (stopping_ || deadline.hasExpired() || socket_->state() != QAbstractSocket::ConnectedState)
                return false;
            socket_->waitForEncrypted(PollMilliseconds);
        }
        return true;
    }

    void Serve()
    {
        FrameReader reader;
        try {
            while (!stopping_) {
                if (socket_->bytesAvailable() == 0 && !socket_->waitForReadyRead(PollMilliseconds)) {
                    if (socket_->state() != QAbstractSocket::ConnectedState)
                        return;
                    continue;
                }
                reader.Append(socket_->readAll());
                for (std::optional<QCborMap> message = reader.Next(); message; message = reader.Next()) {
                    if (!Answer(*message))
                        return;
                }
            }
        } catch (const ConversionError &damaged) {
            // The stream is out of step from here on; the client hears why, then loses only its own connection.
            try {
                Send(EncodeError(damaged));
                Flush();
            } catch (const PeerGone &) {
            }
        } catch (const PeerGone &) {
        }
    }

    /// Answers one message. Raises a conversion error when the message itself is damaged; errors of the work it asks
    /// for go back as its reply. Answers whether the connection goes on.
    bool Answer(const QCborMap &message)
    {
        const QString kind = KindOf(message);
        if (!module_)
            return Greet(message, kind);
        const std::function<void()> work = Parse(message, kind);
        try {
            work();
        } catch (const PeerGone &) {
            throw;
        } catch (const std::exception &error) {
            Send(EncodeError(error));
        } catch (...) {
            Send(EncodeError(Error(QStringLiteral("Error interno del servidor"))));
        }
        Flush();
        return true;
    }

    bool Greet(const QCborMap &message, const QString &kind)
    {
        if (kind != u"hello")
            Damaged(QStringLiteral("se esperaba el saludo"));
        const QString className = TextOf(message, QLatin1String("class"));
        const qint64 version = IntegerOf(message, QLatin1String("version"));
        try {
            if (version != ProtocolVersion) {
                throw ResourceError(QStringLiteral("El servidor habla la versión %1 del protocolo y el cliente la %2")
                                        .arg(ProtocolVersion)
                                        .arg(version));
            }
            const RemoteModuleFactory factory = shared_.FactoryFor(className);
            if (!factory)
                throw ResourceError(QStringLiteral("La clase %1 no está registrada en el servidor").arg(className));
            module_ = factory();
            if (!module_)
                throw ResourceError(QStringLiteral("La clase %1 no se pudo crear en el servidor").arg(className));
        } catch (const std::exception &error) {
            Send(EncodeError(error));
            Flush();
            return false;
        }
        Send({{QLatin1String("k"), QStringLiteral("ok")}});
        Flush();
        return true;
    }

    /// The work that a request asks for, with its arguments already read, so that a damaged request fails before
    /// anything runs.
    std::function<void()> Parse(const QCborMap &message, const QString &kind)
    {
        if (kind == u"invoke") {
            return [this, method = TextOf(message, QLatin1String("method")),
                    arguments = DecodeValues(message.value(QLatin1String("args")))]() mutable {
                const QVariant result = module_->Invoke(method, arguments);
                Send({{QLatin1String("k"), QStringLiteral("result")},
                      {QLatin1String("value"), EncodeValue(result)},
                      {QLatin1String("args"), EncodeValues(arguments)}});
            };
        }
        const QString provider = TextOf(message, QLatin1String("provider"));
        if (kind == u"records") {
            return [this, provider, command = DecodeCommand(message.value(QLatin1String("command")))] {
                bool first = true;
                module_->Provider(provider).GetRecords(command, [&](RowSet batch) {
                    for (const RowSet &piece : SplitBatch(std::move(batch), BatchBytes)) {
                        Send(EncodeBatch(piece, first));
                        first = false;
                    }
                });
                Send({{QLatin1String("k"), QStringLiteral("end")}});
            };
        }
        if (kind == u"execute") {
            return [this, provider, command = DecodeCommand(message.value(QLatin1String("command")))] {
                const int count = module_->Provider(provider).Execute(command);
                Send({{QLatin1String("k"), QStringLiteral("result")}, {QLatin1String("value"), count}});
            };
        }
        if (kind == u"apply") {
            return [this, provider, delta = DecodeDelta(message.value(QLatin1String("delta"))),
                    maxErrors = IntegerOf(message, QLatin1String("maxErrors"))] {
                const auto results = module_->Provider(provider).ApplyUpdates(delta, int(maxErrors));
                Send({{QLatin1String("k"), QStringLiteral("applied")},
                      {QLatin1String("results"), EncodeResults(results)}});
            };
        }
        if (kind == u"data") {
            return [this, provider, input = DecodeValue(message.value(QLatin1String("input")))] {
                const QVariant output = module_->Provider(provider).DataRequest(input);
                Send({{QLatin1String("k"), QStringLiteral("result")}, {QLatin1String("value"), EncodeValue(output)}});
            };
        }
        Damaged(QStringLiteral("petición desconocida «%1»").arg(kind));
    }

    void Send(const QCborMap &message)
    {
        // A long result stops at its next batch when the server stops.
        if (stopping_ || socket_->write(Frame(message)) < 0)
            throw PeerGone{};
        // Without an event loop the socket writes only when asked; asking now lets the client read this batch while
        // the next one is made.
        socket_->flush();
        Drain(HighWater);
    }

    void Flush() { Drain(0); }

    /// Waits until no more than `bytes` are left to write. A client that takes nothing for a while, or a server that
    /// stops, ends the session.
    void Drain(qint64 bytes)
    {
        QDeadlineTimer deadline(WriteMilliseconds);
        while (socket_->bytesToWrite() > bytes) {
            const qint64 before = socket_->bytesToWrite();
            socket_->waitForBytesWritten(PollMilliseconds);
            if (socket_->bytesToWrite() < before)
                deadline.setRemainingTime(WriteMilliseconds);
            if (stopping_ || deadline.hasExpired() || socket_->state() != QAbstractSocket::ConnectedState)
                throw PeerGone{};
        }
    }

    Shared &shared_;
    qintptr descriptor_;
    std::atomic<bool> stopping_ = false;
    QSslSocket *socket_ = nullptr;
    std::unique_ptr<RemoteModule> module_;
};

class Listener;

/// Accepts connections on a thread of its own, so that serving does not depend on the caller's event loop.
class ListenThread : public QThread {
public:
    explicit ListenThread(Shared &shared) : shared_(shared) {}
    ~ListenThread() override { StopSessions(); }

    std::promise<quint16> listening;

    void Accept(qintptr descriptor)
    {
        const QMutexLocker lock(&mutex_);
        // Sessions that have ended are collected here, so that a server that runs for months holds only live ones.
        for (auto session = sessions_.begin(); session != sessions_.end();) {
            if ((*session)->isFinished()) {
                TakeOver(session->get());
                session = sessions_.erase(session);
            } else {
                ++session;
            }
        }
        if (stopping_) {
            ::close(int(descriptor));
            return;
        }
        auto &session = sessions_.emplace_back(std::make_unique<Session>(shared_, descriptor));
        session->start();
    }

    void StopSessions()
    {
        std::list<std::unique_ptr<Session>> ending;
        {
            const QMutexLocker lock(&mutex_);
            stopping_ = true;
            ending.swap(sessions_);
        }
        for (const auto &session : ending)
            session->RequestStop();
        for (const auto &session : ending) {
            session->wait();
            TakeOver(session.get());
        }
    }

protected:
    void run() override;

private:
    Shared &shared_;
    QMutex mutex_;
    bool stopping_ = false;
    std::list<std::unique_ptr<Session>> sessions_;
};

class Listener : public QTcpServer {
public:
    explicit Listener(ListenThread &thread) : thread_(thread) {}

protected:
    void incomingConnection(qintptr descriptor) override { thread_.Accept(descriptor); }

private:
    ListenThread &thread_;
};

void ListenThread::run()
{
    Listener listener(*this);
    if (!listener.listen(shared_.options.address, shared_.options.port)) {
        listening.set_exception(std::make_exception_ptr(
            ResourceError(QStringLiteral("El servidor de aplicaciones no puede escuchar en %1:%2: %3")
                              .arg(shared_.options.address.toString())
                              .arg(shared_.options.port)
                              .arg(listener.errorString()))));
        return;
    }
    listening.set_value(listener.serverPort());
    exec();
    HandOver(this);
}

} // namespace

struct ApplicationServer::Private {
    Shared shared;
    std::unique_ptr<ListenThread> thread;
    quint16 port = 0;
};

ApplicationServer::ApplicationServer(ServerOptions options, QObject *parent)
    : QObject(parent), d_(std::make_unique<Private>())
{
    d_->shared.options = std::move(options);
}

ApplicationServer::~ApplicationServer()
{
    Stop();
}

void ApplicationServer::RegisterClass(const QString &className, RemoteModuleFactory factory)
{
    const QMutexLocker lock(&d_->shared.mutex);
    d_->shared.factories[LowerAscii(className)] = std::move(factory);
}

quint16 ApplicationServer::Listen()
{
    if (d_->thread)
        return d_->port;
    d_->shared.identity = LoadOrMakeIdentity(d_->shared.options.certificatePath, d_->shared.options.keyPath);
    auto thread = std::make_unique<ListenThread>(d_->shared);
    std::future<quint16> port = thread->listening.get_future();
    thread->start();
    try {
        d_->port = port.get();
    } catch (...) {
        thread->wait();
        throw;
    }
    d_->thread = std::move(thread);
    return d_->port;
}

void ApplicationServer::Stop()
{
    if (!d_->thread)
        return;
    d_->thread->quit();
    d_->thread->wait();
    TakeOver(d_->thread.get());
    d_->thread->StopSessions();
    d_->thread.reset();
    d_->port = 0;
}

} // namespace tavrin
