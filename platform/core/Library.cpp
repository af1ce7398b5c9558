#include "platform/core/Library.h"

#include "platform/core/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <utility>

namespace tavrin {
namespace {

QString ProgramFolder()
{
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QString FolderOf(const void *address)
{
    Dl_info info{};
    if (!address || ::dladdr(address, &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return {};
    const QFileInfo file(QFile::decodeName(info.dli_fname));
    // The program itself may be reported by the name it was started with; that is covered by its own folder.
    return file.isAbsolute() ? file.canonicalPath() : QString();
}

QString FindIn(const QString &folder, const QString &fileName)
{
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(fileName)).isFile())
        return dir.filePath(fileName);
    for (const QString &entry : dir.entryList({QStringLiteral("*.so")}, QDir::Files)) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

} // namespace

QString LibraryFileName(const QString &windowsName)
{
    QString name = windowsName;
    name.replace(u'\\', u'/');
    name = name.mid(name.lastIndexOf(u'/') + 1);
    if (const qsizetype dot = name.lastIndexOf(u'.'); dot > 0)
        name.truncate(dot);
    return QStringLiteral("lib") + name + QStringLiteral(".so");
}

SharedLibrary::~SharedLibrary()
{
    Unload();
}

SharedLibrary::SharedLibrary(SharedLibrary &&other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), lock_(std::exchange(other.lock_, -1)),
      path_(std::move(other.path_)), error_(std::move(other.error_))
{}

SharedLibrary &SharedLibrary::operator=(SharedLibrary &&other) noexcept
{
    if (this != &other) {
        Unload();
        handle_ = std::exchange(other.handle_, nullptr);
        lock_ = std::exchange(other.lock_, -1);
        path_ = std::move(other.path_);
        error_ = std::move(other.error_);
    }
    return *this;
}

bool SharedLibrary::Load(const QString &windowsName, const void *asker)
{
    Unload();
    const QString fileName = LibraryFileName(windowsName);
    if (fileName == QStringLiteral("lib.so")) {
        error_ = QStringLiteral("No se encontró la librería %1").arg(windowsName);
        return false;
    }
    QString found = FindIn(ProgramFolder(), fileName);
    if (found.isEmpty())
        found = FindIn(FolderOf(asker), fileName);
    if (found.isEmpty()) {
        error_ = QStringLiteral("No se encontró la librería %1").arg(windowsName);
        return false;
    }
    const QByteArray encoded = QFile::encodeName(found);
    // Locked before loading, so that an updater never replaces a file between the check and the load.
    const int lock = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC);
    if (lock >= 0)
        ::flock(lock, LOCK_SH);
    void *handle = ::dlopen(encoded.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *why = ::dlerror();
        error_ = QStringLiteral("No se pudo cargar la librería %1: %2").arg(windowsName, QString::fromLocal8Bit(why));
        if (lock >= 0)
            ::close(lock);
        return false;
    }
    handle_ = handle;
    lock_ = lock;
    path_ = found;
    error_.clear();
    return true;
}

bool SharedLibrary::LoadFile(const QString &path, int lockedFile)
{
    Unload();
    int lock = lockedFile;
    if (lock < 0) {
        lock = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (lock >= 0)
            ::flock(lock, LOCK_SH);
    }
    if (lock < 0) {
        error_ = QStringLiteral("No se encontró la librería %1").arg(path);
        return false;
    }
    const QByteArray opened = "/proc/self/fd/" + QByteArray::number(lock);
    void *handle = ::dlopen(opened.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error_ = QStringLiteral("No se pudo cargar la librería %1: %2").arg(path, QString::fromLocal8Bit(::dlerror()));
        ::close(lock);
        return false;
    }
    handle_ = handle;
    lock_ = lock;
    path_ = path;
    error_.clear();
    return true;
}

void SharedLibrary::Require(const QString &windowsName, const void *asker)
{
    if (!Load(windowsName, asker))
        throw ResourceError(error_);
}

void SharedLibrary::Unload()
{
    if (handle_)
        ::dlclose(handle_);
    if (lock_ >= 0)
        ::close(lock_);
    handle_ = nullptr;
    lock_ = -1;
    path_.clear();
}

void *SharedLibrary::Symbol(const char *name) const
{
    return handle_ ? ::dlsym(handle_, name) : nullptr;
}

bool IsFileInUse(const QString &path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool inUse = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);
    return inUse;
}

} // namespace tavrin
