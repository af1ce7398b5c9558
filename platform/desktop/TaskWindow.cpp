#include "platform/desktop/TaskWindow.h"

#include "platform/core/Errors.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <map>
#include <memory>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrin {
namespace {

// A request is the message as a 32-bit number and both parameters as 64-bit numbers; the answer one 64-bit number.
constexpr qint64 RequestSize = 4 + 8 + 8;
constexpr qint64 AnswerSize = 8;
// How long a window waits for the rest of a request that has begun, so that a stuck sender cannot hold it.
constexpr int RequestTimeout = 2000;
// The window answers this request itself, with the length of its title in UTF-8 and the title; no program message
// is negative.
constexpr qint32 TitleRequest = -1;
// Titles are short; a longer answer is not a window's.
constexpr qint64 MaximumTitleBytes = 4096;

/// The folder of the user's windows. The runtime folder is the user's alone; without one, a folder of the temporary
/// folder that must belong to the user and be closed to everybody else, so that nobody can put a window in the way.
QString WindowFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder = !runtime.isEmpty() && QFileInfo(runtime).isDir()
                               ? QDir(runtime).filePath(QStringLiteral("tavrin-ventanas"))
                               : QDir::temp().filePath(QStringLiteral("tavrin-ventanas-%1").arg(geteuid()));
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        throw ResourceError(QStringLiteral("No se pudo crear la carpeta de ventanas %1.").arg(folder));
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != geteuid()
        || (status.st_mode & 077) != 0)
        throw ResourceError(QStringLiteral("La carpeta de ventanas %1 no es solo del usuario.").arg(folder));
    return folder;
}

QString SocketPath(const QString &folder, qint64 handle, const QString &className)
{
    return QDir(folder).filePath(QStringLiteral("%1.%2").arg(handle).arg(className));
}

/// The windows of this process by handle, so that a message to one of them is answered on the spot.
struct LocalWindows {
    QMutex mutex;
    std::map<qint64, QPointer<TaskWindow>> windows;
};

LocalWindows &Locals()
{
    static LocalWindows locals;
    return locals;
}

qint64 NewHandle()
{
    // Process numbers stay below 2^22, which leaves 8 bits for this process's own windows within 31 bits.
    static std::atomic<int> next = 0;
    const int sequence = next.fetch_add(1) % 255 + 1;
    return (qint64(getpid()) & 0x3FFFFF) << 8 | sequence;
}

/// The live socket files of the folder whose name matches, newest first; dead ones are removed.
QStringList LiveWindows(const QString &pattern)
{
    const QString folder = WindowFolder();
    QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList({pattern}, QDir::System | QDir::Files, QDir::Time);
    QStringList live;
    for (const QFileInfo &entry : entries) {
        QLocalSocket probe;
        probe.connectToServer(entry.absoluteFilePath());
        if (probe.waitForConnected(1000)) {
            live.append(entry.fileName());
            probe.disconnectFromServer();
        } else if (probe.error() == QLocalSocket::ConnectionRefusedError) {
            QFile::remove(entry.absoluteFilePath());
        }
    }
    return live;
}

bool IsClassName(const QString &name)
{
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    return valid.match(name).hasMatch();
}

qint64 SenderOf(QLocalSocket &socket)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return 0;
    return credentials.pid;
}

/// A request sent to the window of another process; no socket when the window is gone or does not answer in time.
std::unique_ptr<QLocalSocket> Request(qint64 handle, qint32 message, qint64 wParam, qint64 lParam, int timeout)
{
    const QStringList live = LiveWindows(QStringLiteral("%1.*").arg(handle));
    if (live.isEmpty())
        return nullptr;
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(QDir(WindowFolder()).filePath(live.front()));
    if (!socket->waitForConnected(timeout))
        return nullptr;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << message << wParam << lParam;
    socket->write(bytes);
    if (!socket->waitForBytesWritten(timeout))
        return nullptr;
    return socket;
}

bool ReadAtLeast(QLocalSocket &socket, qint64 size, int timeout)
{
    while (socket.bytesAvailable() < size) {
        if (!socket.waitForReadyRead(timeout))
            return false;
    }
    return true;
}

/// The 64-bit number that an answer starts with.
qint64 ReadNumber(QLocalSocket &socket)
{
    QDataStream in(socket.read(8));
    qint64 number = 0;
    in >> number;
    return number;
}

} // namespace

struct TaskWindow::Private {
    QLocalServer server;
    QString path;
    mutable QMutex mutex;
    QString title;
};

TaskWindow::TaskWindow(const QString &className, QObject *parent)
    : QObject(parent), className_(className), d_(std::make_unique<Private>())
{
    if (!IsClassName(className))
        throw ResourceError(QStringLiteral("El nombre de clase de ventana «%1» no es válido.").arg(className));
    const QString folder = WindowFolder();
    handle_ = NewHandle();
    d_->path = SocketPath(folder, handle_, className_);
    // A file left by a process that had this number before is dead: nobody else can write in the folder.
    QLocalServer::removeServer(d_->path);
    d_->server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!d_->server.listen(d_->path))
        throw ResourceError(
            QStringLiteral("No se pudo abrir la ventana %1: %2").arg(className_, d_->server.errorString()));
    connect(&d_->server, &QLocalServer::newConnection, this, &TaskWindow::Accept);
    const QMutexLocker lock(&Locals().mutex);
    Locals().windows[handle_] = this;
}

TaskWindow::~TaskWindow()
{
    {
        const QMutexLocker lock(&Locals().mutex);
        Locals().windows.erase(handle_);
    }
    d_->server.close();
    QFile::remove(d_->path);
}

QString TaskWindow::Title() const
{
    const QMutexLocker lock(&d_->mutex);
    return d_->title;
}

void TaskWindow::SetTitle(const QString &title)
{
    const QMutexLocker lock(&d_->mutex);
    d_->title = title.left(int(MaximumTitleBytes / 4));
}

qint64 TaskWindow::Dispatch(const TaskMessage &message)
{
    qint64 answer = 0;
    if (OnMessage)
        Guarded([&] { answer = OnMessage(message); });
    return answer;
}

void TaskWindow::Accept()
{
    while (QLocalSocket *socket = d_->server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const qint64 sender = SenderOf(*socket);
        // The request is read as a whole once it is there; a sender that stops half-way is dropped.
        auto read = [this, socket, sender] {
            if (socket->bytesAvailable() < RequestSize)
                return;
            QDataStream in(socket->read(RequestSize));
            qint32 number = 0;
            TaskMessage message;
            in >> number >> message.wParam >> message.lParam;
            message.message = number;
            message.sender = sender;
            if (number == TitleRequest) {
                const QByteArray title = Title().toUtf8();
                QByteArray bytes;
                QDataStream out(&bytes, QIODevice::WriteOnly);
                out << qint64(title.size());
                socket->write(bytes + title);
                socket->flush();
                socket->disconnectFromServer();
                return;
            }
            const QPointer<QLocalSocket> alive(socket);
            const qint64 answer = Dispatch(message);
            if (!alive)
                return;
            QByteArray bytes;
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << answer;
            socket->write(bytes);
            socket->flush();
            socket->disconnectFromServer();
        };
        connect(socket, &QLocalSocket::readyRead, socket, read);
        auto *timer = new QTimer(socket);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, socket, [socket] { socket->abort(); });
        timer->start(RequestTimeout);
        read();
    }
}

qint64 FindTaskWindow(const QString &className)
{
    if (!IsClassName(className))
        return 0;
    const QStringList live = LiveWindows(QStringLiteral("*.") + className);
    return live.isEmpty() ? 0 : live.front().section(u'.', 0, 0).toLongLong();
}

QList<qint64> TaskWindows(const QString &className)
{
    QList<qint64> handles;
    if (!IsClassName(className))
        return handles;
    for (const QString &name : LiveWindows(QStringLiteral("*.") + className))
        handles.append(name.section(u'.', 0, 0).toLongLong());
    return handles;
}

std::optional<QString> TaskWindowTitle(qint64 handle, int timeout)
{
    if (handle <= 0)
        return std::nullopt;
    {
        const QMutexLocker lock(&Locals().mutex);
        const auto found = Locals().windows.find(handle);
        if (found != Locals().windows.end() && found->second)
            return found->second->Title();
    }
    const std::unique_ptr<QLocalSocket> socket = Request(handle, TitleRequest, 0, 0, timeout);
    if (!socket || !ReadAtLeast(*socket, 8, timeout))
        return std::nullopt;
    const qint64 size = ReadNumber(*socket);
    if (size < 0 || size > MaximumTitleBytes || !ReadAtLeast(*socket, size, timeout))
        return std::nullopt;
    return QString::fromUtf8(socket->read(size));
}

bool TaskWindowExists(qint64 handle)
{
    return handle > 0 && !LiveWindows(QStringLiteral("%1.*").arg(handle)).isEmpty();
}

std::optional<qint64> SendTaskMessage(qint64 handle, int message, qint64 wParam, qint64 lParam, int timeout)
{
    if (handle <= 0)
        return std::nullopt;
    {
        QMutexLocker lock(&Locals().mutex);
        const auto found = Locals().windows.find(handle);
        if (found != Locals().windows.end() && found->second && found->second->thread() == QThread::currentThread()) {
            TaskWindow *window = found->second;
            lock.unlock();
            return window->Dispatch({message, wParam, lParam, getpid()});
        }
    }
    const std::unique_ptr<QLocalSocket> socket = Request(handle, qint32(message), wParam, lParam, timeout);
    if (!socket || !ReadAtLeast(*socket, AnswerSize, timeout))
        return std::nullopt;
    return ReadNumber(*socket);
}

} // namespace tavrin
