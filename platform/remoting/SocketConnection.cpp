/*
 * Carries calls to an application server as CBOR messages framed over TLS, one exchange at a time.
 * RemoteDispatch and RemoteProvider turn each call into a request; Request takes one reply and
 * Stream takes replies until its callback declines more. Both open the connection when needed, and
 * Open ends with a greeting that must be accepted before any request. WaitUntil does all the
 * waiting and keeps the event loop turning, so other code can run in the middle of a call; busy_
 * stops such code from starting a second exchange on the same socket.
 */
#include "platform/remoting/SocketConnection.h"

#include "platform/core/Text.h"
#include "platform/remoting/Certificates.h"
#include "platform/remoting/Wire.h"

#include <QCborArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

namespace tavrin {

using namespace wire;

namespace {

// The longest that the waiting loop sleeps before it checks its condition and deadline again.
constexpr int PollMilliseconds = 50;
// Most replies come within a few milliseconds. For that long the socket is waited on alone, which costs a fraction of a
// turn of the event loop; the loop still turns at least this often, so that windows and timers keep going.
constexpr int QuickMilliseconds = 5;
constexpr int QuietMilliseconds = 25;
// 1048576 bytes; beyond that the socket stops reading until the rows already received are taken.
constexpr qint64 ReadBufferBytes = qint64(1) << 20;

// The kind travels under "k"; the other entries of a message depend on it.
QCborMap Message(const char *kind)
{
    return {{QLatin1String("k"), QString::fromLatin1(kind)}};
}

void Expect(const QCborMap &reply, const char *kind)
{
    if (KindOf(reply) != QLatin1String(kind))
        Damaged(QStringLiteral("se esperaba «%1» y llegó «%2»").arg(QLatin1String(kind), KindOf(reply)));
}

} // namespace

// Holds a reference to its connection, which owns it, so it must not be used after the connection
// is destroyed.
class TSocketConnection::RemoteDispatch : public Dispatch {
public:
    explicit RemoteDispatch(TSocketConnection &connection) : connection_(connection) {}

    QVariant Invoke(const QString &method, QVariantList &arguments) override
    {
        QCborMap request = Message("invoke");
        request.insert(QLatin1String("method"), method);
        request.insert(QLatin1String("args"), EncodeValues(arguments));
        const QCborMap reply = connection_.Request(request);
        return connection_.Decoding([&] {
            Expect(reply, "result");
            // The result is decoded before the arguments are replaced, so a reply that cannot be
            // decoded leaves the caller's list as it was.
            QVariant result = DecodeValue(reply.value(QLatin1String("value")));
            arguments = DecodeValues(reply.value(QLatin1String("args")));
            return result;
        });
    }

private:
    TSocketConnection &connection_;
};

class TSocketConnection::RemoteProvider : public DataProvider {
public:
    RemoteProvider(TSocketConnection &connection, QString name) : connection_(connection), name_(std::move(name)) {}

    // Hands rows to the sink batch by batch until an "end" reply. If the sink throws on the second
    // of three batches, the third is still received and decoded but not delivered, and the sink's
    // exception is raised once the stream has ended.
    void GetRecords(const DataCommand &command, const RowSink &sink) override
    {
        QCborMap request = Addressed("records");
        request.insert(QLatin1String("command"), EncodeCommand(command));
        FieldDefList fields;
        bool first = true;
        std::exception_ptr refused;
        connection_.Stream(request, [&](const QCborMap &reply) {
            std::optional<RowSet> batch = connection_.Decoding([&]() -> std::optional<RowSet> {
                if (KindOf(reply) == u"end")
                    return std::nullopt;
                Expect(reply, "batch");
                // Only the first batch is asked for field definitions; the later ones are decoded
                // against those, so they are kept across replies.
                if (first)
                    fields = DecodeFields(reply.value(QLatin1String("fields")));
                first = false;
                return DecodeBatch(reply, fields);
            });
            if (!batch)
                return false;
            // The rest of the stream is still read, so that the connection stays in step for the next call.
            if (!refused) {
                try {
                    sink(std::move(*batch));
                } catch (...) {
                    refused = std::current_exception();
                }
            }
            return true;
        });
        if (refused)
            std::rethrow_exception(refused);
    }

    int Execute(const DataCommand &command) override
    {
        QCborMap request = Addressed("execute");
        request.insert(QLatin1String("command"), EncodeCommand(command));
        const QCborMap reply = connection_.Request(request);
        return connection_.Decoding([&] {
            Expect(reply, "result");
            return int(IntegerOf(reply, QLatin1String("value")));
        });
    }

    std::vector<ChangeResult> ApplyUpdates(const Delta &delta, int maxErrors) override
    {
        QCborMap request = Addressed("apply");
        request.insert(QLatin1String("delta"), EncodeDelta(delta));
        request.insert(QLatin1String("maxErrors"), maxErrors);
        const QCborMap reply = connection_.Request(request);
        return connection_.Decoding([&] {
            Expect(reply, "applied");
            std::vector<ChangeResult> results = DecodeResults(reply.value(QLatin1String("results")));
            // Results are matched to changes by count, so three changes answered by two results
            // make the reply damaged.
            if (results.size() != delta.changes.size())
                Damaged(QStringLiteral("el servidor no respondió por cada cambio"));
            return results;
        });
    }

    QVariant DataRequest(const QVariant &input) override
    {
        QCborMap request = Addressed("data");
        request.insert(QLatin1String("input"), EncodeValue(input));
        const QCborMap reply = connection_.Request(request);
        return connection_.Decoding([&] {
            Expect(reply, "result");
            return DecodeValue(reply.value(QLatin1String("value")));
        });
    }

private:
    QCborMap Addressed(const char *kind) const
    {
        QCborMap request = Message(kind);
        request.insert(QLatin1String("provider"), name_);
        return request;
    }

    TSocketConnection &connection_;
    QString name_;
};

TSocketConnection::TSocketConnection(QObject *parent) : TRemoteServer(parent) {}

TSocketConnection::~TSocketConnection()
{
    Close();
}

void TSocketConnection::SetHost(const QString &host)
{
    if (host == host_)
        return;
    // A different host needs a new connection, whereas the same value leaves the open one alone.
    // The other setters follow the same rule.
    Close();
    host_ = host;
}

void TSocketConnection::SetPort(int port)
{
    if (port == port_)
        return;
    Close();
    port_ = port;
}

void TSocketConnection::SetClassName(const QString &name)
{
    if (name == className_)
        return;
    Close();
    className_ = name;
}

void TSocketConnection::SetTrustedCertificate(const QString &path)
{
    if (path == trustedCertificate_)
        return;
    Close();
    trustedCertificate_ = path;
}

bool TSocketConnection::Connected() const
{
    // The greeting flag alone is not enough: it stays set when the server drops the connection,
    // and the socket's state then reveals it. The next SetConnected(true) opens a new one.
    return greeted_ && socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

void TSocketConnection::SetConnected(bool connected)
{
    if (!connected) {
        Close();
        return;
    }
    if (Connected())
        return;
    if (busy_)
        throw ConnectionError(QStringLiteral("Hay otra petición en curso con el servidor %1").arg(Where()));
    // Open waits in the event loop, where a timer may call back into this object. The flag makes
    // that call fail instead of starting a second opening over the first.
    busy_ = true;
    try {
        Open();
    } catch (...) {
        busy_ = false;
        throw;
    }
    busy_ = false;
}

Dispatch &TSocketConnection::AppServer()
{
    SetConnected(true);
    // Kept when the connection closes, as the providers are, so references handed out earlier
    // still work: their next call reconnects through Stream.
    if (!dispatch_)
        dispatch_ = std::make_unique<RemoteDispatch>(*this);
    return *dispatch_;
}

DataProvider &TSocketConnection::Provider(const QString &name)
{
    SetConnected(true);
    // Names differing only in the case of ASCII letters share one provider, which sends the server
    // the spelling it was first asked for with.
    auto &provider = providers_[LowerAscii(name)];
    if (!provider)
        provider = std::make_unique<RemoteProvider>(*this, name);
    return *provider;
}

QCborMap TSocketConnection::Request(const QCborMap &message)
{
    QCborMap reply;
    Stream(message, [&](const QCborMap &answer) {
        // Declines further replies after the first, which ends Stream.
        reply = answer;
        return false;
    });
    return reply;
}

void TSocketConnection::Stream(const QCborMap &message, const std::function<bool(const QCborMap &)> &take)
{
    // Comes before the busy check because opening sets and clears the same flag. With a call
    // already in progress, the connection is open, nothing happens here and the check below
    // refuses.
    SetConnected(true);
    if (busy_)
        throw ConnectionError(QStringLiteral("Hay otra petición en curso con el servidor %1").arg(Where()));
    busy_ = true;
    // Clears the flag on every way out, including exceptions from the callback; otherwise all
    // later calls would be refused.
    const auto release = qScopeGuard([this] { busy_ = false; });
    Send(message);
    for (;;) {
        const QCborMap reply = Receive();
        // An error reply ends the exchange without reaching the callback. The connection is not
        // closed here, so the next call can go on using it.
        if (Decoding([&] { return KindOf(reply); }) == u"error")
            Raise(Decoding([&] { return ReadError(reply); }));
        if (!take(reply))
            return;
    }
}

void TSocketConnection::Open()
{
    // Drops what a failed attempt may have left, such as a socket without a completed greeting.
    Close();
    // Lets a derived class fill in the settings, so the checks for a missing class or certificate
    // come after it.
    PrepareConnection();
    if (className_.isEmpty())
        throw ConnectionError(QStringLiteral("No se indicó la clase del servidor de aplicaciones %1").arg(Where()));
    if (trustedCertificate_.isEmpty())
        throw ConnectionError(QStringLiteral("No se indicó el certificado de confianza del servidor %1").arg(Where()));
    // Read before the socket exists, so an unusable file raises its error without contacting the
    // server.
    const QSslCertificate trusted = ReadCertificate(trustedCertificate_);

    socket_ = std::make_unique<QSslSocket>();
    // Read as the rows are taken, not as fast as they come: a long result would otherwise pile up here whole.
    socket_->setReadBufferSize(ReadBufferBytes);
    reader_ = std::make_unique<FrameReader>();
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    // Replaces the system's authorities: a server certificate issued by a public one is not
    // accepted unless it is the file's.
    configuration.setCaCertificates({trusted});
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket_->setSslConfiguration(configuration);
    // The trusted certificate is the whole trust: it is accepted under whatever name the computer is reached by.
    socket_->ignoreSslErrors({QSslError(QSslError::HostNameMismatch, trusted)});
    socket_->connectToHostEncrypted(host_, quint16(port_));
    WaitUntil([this] { return socket_->isEncrypted(); }, "connect");
    // Requests go out as small frames one at a time; none waits for the acknowledgement of the one before.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);

    // The greeting names the class wanted and the protocol version, and is answered by "ok" or by
    // "error".
    QCborMap hello = Message("hello");
    hello.insert(QLatin1String("class"), className_);
    hello.insert(QLatin1String("version"), ProtocolVersion);
    Send(hello);
    const QCborMap reply = Receive();
    if (Decoding([&] { return KindOf(reply); }) == u"error") {
        // The error is read out first, then the connection is closed, since a refused one cannot
        // carry requests.
        const RemoteError refusal = Decoding([&] { return ReadError(reply); });
        Close();
        Raise(refusal);
    }
    Decoding([&] { Expect(reply, "ok"); });
    // Set last, so Connected() stays false through the handshake and the greeting.
    greeted_ = true;
}

void TSocketConnection::Close()
{
    greeted_ = false;
    if (socket_) {
        // Aborting discards unsent data and does not wait for the server.
        socket_->abort();
        socket_.reset();
    }
    // Bytes of an unfinished frame go with the old connection; kept, they would be read as the
    // start of the next one's first frame.
    reader_.reset();
}

// Closes and then throws, without returning. Callers build the message first, while the socket
// that supplies its error text still exists.
void TSocketConnection::Lose(const QString &message)
{
    Close();
    throw ConnectionError(message);
}

void TSocketConnection::Send(const QCborMap &message)
{
    if (!socket_ || socket_->write(Frame(message)) < 0)
        Lose(QStringLiteral("Se perdió la conexión con el servidor %1").arg(Where()));
    // Left to the event loop, the bytes would wait for its next turn.
    socket_->flush();
}

QCborMap TSocketConnection::Receive()
{
    std::optional<QCborMap> message;
    WaitUntil(
        [&] {
            // Moves what has arrived into the reader, which yields a message once a frame is
            // whole. Data may bring half a frame, and then the wait continues.
            if (socket_->bytesAvailable() > 0)
                reader_->Append(socket_->readAll());
            message = Decoding([&] { return reader_->Next(); });
            return message.has_value();
        },
        "reply");
    return *message;
}

// Returns once done() is true, and raises through Lose when the connection ends or stays silent
// too long. The condition may consume data, as Receive's does, so it is not called again after it
// has answered true.
void TSocketConnection::WaitUntil(const std::function<bool()> &done, const char *phase)
{
    const bool connecting = qstrcmp(phase, "connect") == 0;
    if (!connecting) {
        // The timer is shared by successive calls: with a hundred replies of 2 milliseconds each,
        // the loop still turns about every 25 milliseconds instead of waiting for a slow reply.
        if (!turned_.isValid() || turned_.elapsed() >= QuietMilliseconds) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            turned_.start();
        }
        const QDeadlineTimer quick(QuickMilliseconds);
        for (;;) {
            if (done())
                return;
            // Leaves the reporting of a lost connection to the loop below, which tests the
            // condition once more first, so a reply that came just before the end is still
            // delivered.
            if (quick.hasExpired() || socket_->state() != QAbstractSocket::ConnectedState)
                break;
            // The remaining time may reach zero after the check above; at least 1 millisecond
            // keeps this a real wait.
            socket_->waitForReadyRead(int(std::max<qint64>(1, quick.remainingTime())));
        }
    }
    QDeadlineTimer deadline(timeout_);
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(PollMilliseconds);
    QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto progress = [&] {
        // The timeout measures silence, not the whole call: each read or write starts it again, so
        // a long result may take many times timeout_ while data keeps moving.
        deadline.setRemainingTime(timeout_);
        loop.quit();
    };
    // The local loop is the receiver, so these connections vanish with it on return or exception,
    // and the lambda never outlives the deadline it refers to.
    QObject::connect(socket_.get(), &QSslSocket::readyRead, &loop, progress);
    QObject::connect(socket_.get(), &QSslSocket::bytesWritten, &loop, progress);
    QObject::connect(socket_.get(), &QSslSocket::encrypted, &loop, &QEventLoop::quit);
    QObject::connect(socket_.get(), &QSslSocket::stateChanged, &loop, &QEventLoop::quit);
    tick.start();
    while (!done()) {
        if (socket_->state() == QAbstractSocket::UnconnectedState) {
            if (!socket_->sslHandshakeErrors().isEmpty()) {
                Lose(QStringLiteral("El servidor %1 presentó un certificado que no es el de confianza; "
                                    "la conexión fue rechazada")
                         .arg(Where()));
            }
            if (connecting) {
                Lose(QStringLiteral("No se pudo conectar con el servidor %1: %2").arg(Where(), socket_->errorString()));
            }
            Lose(QStringLiteral("Se perdió la conexión con el servidor %1").arg(Where()));
        }
        if (deadline.hasExpired()) {
            // Shown in seconds with Spanish punctuation: 60000 gives "60" and 2500 gives "2,5".
            Lose(QStringLiteral("El servidor %1 no respondió en %2 segundos")
                     .arg(Where())
                     .arg(QLocale(QLocale::Spanish).toString(timeout_ / 1000.0, 'g', 3)));
        }
        // Paints, timers and sockets go on; keys and clicks stay queued until the call is over.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        // This wait has just turned the loop, so the next quick one need not do so at once.
        turned_.start();
    }
}

QString TSocketConnection::Where() const
{
    return QStringLiteral("%1:%2").arg(host_).arg(port_);
}

} // namespace tavrin
