#include "utilities/update/ProgramUpdate.h"

#include "companions/elvarth/KMessageDlg.h"
#include "companions/frennick/ProgramUpdates.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/core/Library.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "utilities/update/UActualiza.h"
#include "utilities/update/VersionText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrin {
namespace {

const QString Root = QStringLiteral("C:\\TAVRIN\\");

// The failure codes that workstations have always shown, with their texts.
enum : int {
    FileNotFound = 2,
    PathNotFound = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    OutOfMemory = 14,
    InvalidDrive = 15,
    WriteProtected = 19,
    WriteFault = 29,
    ReadFault = 30,
    SharingViolation = 32,
    BadNetworkPath = 53,
    DiskFull = 112,
};

enum class Step { OpenSource, CreateCopy, Read, Write, Replace };

int CodeOf(int error, Step step)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return step == Step::OpenSource ? FileNotFound : PathNotFound;
    case EMFILE:
    case ENFILE:
        return TooManyOpenFiles;
    case EACCES:
    case EPERM:
        return AccessDenied;
    case ENOMEM:
        return OutOfMemory;
    case ENODEV:
    case ENXIO:
        return InvalidDrive;
    case EROFS:
        return WriteProtected;
    case ETXTBSY:
    case EBUSY:
        return SharingViolation;
    case ENOSPC:
    case EDQUOT:
        return DiskFull;
    case EIO:
        return step == Step::Read || step == Step::OpenSource ? ReadFault : WriteFault;
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
        return BadNetworkPath;
    default:
        return error;
    }
}

/// Closes a file descriptor and removes the unfinished copy, unless the copy was completed.
class PartialCopy {
public:
    explicit PartialCopy(QByteArray path) : path_(std::move(path)) {}
    ~PartialCopy()
    {
        if (file >= 0)
            close(file);
        if (!kept_)
            unlink(path_.constData());
    }
    Q_DISABLE_COPY_MOVE(PartialCopy)

    void Keep() { kept_ = true; }

    int file = -1;

private:
    QByteArray path_;
    bool kept_ = false;
};

class Descriptor {
public:
    explicit Descriptor(int file) : file_(file) {}
    ~Descriptor()
    {
        if (file_ >= 0)
            close(file_);
    }
    Q_DISABLE_COPY_MOVE(Descriptor)

    [[nodiscard]] int Get() const { return file_; }

private:
    int file_;
};

void Tell(const QString &text)
{
    const WideText button(QStringLiteral("Aceptar"));
    const TavrinWideString buttons[] = {button.Get()};
    KMessageDlg(WideText(text).Get(), KMessageError, buttons, 1);
}

/// The modification time as the date and time fields of the file systems of old, two seconds apart: files copied
/// between such systems compare as equal. -1 when it cannot be read or written in that form.
qint64 DosTimeOf(int file)
{
    struct stat status {};
    if (fstat(file, &status) != 0)
        return -1;
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(status.st_mtim.tv_sec).toLocalTime();
    const QDate date = moment.date();
    const QTime time = moment.time();
    if (date.year() < 1980 || date.year() > 2107)
        return -1;
    return qint64(date.year() - 1980) << 25 | qint64(date.month()) << 21 | qint64(date.day()) << 16
           | qint64(time.hour()) << 11 | qint64(time.minute()) << 5 | qint64(time.second() / 2);
}

QString FolderOf(const QString &path)
{
    const qsizetype separator = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return separator < 0 ? QString() : path.left(separator);
}

QString NameOf(const QString &path)
{
    const qsizetype separator = std::max({path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'), path.lastIndexOf(u':')});
    return path.mid(separator + 1);
}

} // namespace

UpdateFiles FilesOfUpdate(const QString &programPath, const QString &serverFolder)
{
    const QString fileName = NameOf(programPath);
    QString relative = FolderOf(programPath);
    if (UpperAscii(relative).contains(Root))
        relative = relative.mid(Root.size());
    else if (UpperAscii(relative) == Root.chopped(1))
        relative.clear();
    // A program outside the root keeps its drive as a folder name, so that no drive is named inside the path.
    if (relative.size() >= 2 && relative[1] == u':' && relative[0].isLetter())
        relative.remove(1, 1);
    while (relative.startsWith(u'\\') || relative.startsWith(u'/'))
        relative.remove(0, 1);
    const QString below = relative.isEmpty() ? fileName : relative + u'\\' + fileName;
    return {LocalPath(Trim(serverFolder) + u'\\' + below), Root + below};
}

QString CopyErrorText(int code)
{
    static const QHash<int, QString> texts = {
        {2, QStringLiteral("Archivo no encontrado")},
        {3, QStringLiteral("Ruta no encontrada")},
        {4, QStringLiteral("Muchos archivos abiertos")},
        {5, QStringLiteral("Acceso denegado")},
        {14, QStringLiteral("Sistema sin memoria")},
        {15, QStringLiteral("Unidad no válida")},
        {19, QStringLiteral("Protegido contra escritura")},
        {29, QStringLiteral("Error al escribir")},
        {30, QStringLiteral("Error al leer")},
        {32, QStringLiteral("Violación al compartir o archivo en uso")},
        {33, QStringLiteral("Violación de seguro")},
        {34, QStringLiteral("Disco erroneo")},
        {54, QStringLiteral("Red Ocupada")},
        {55, QStringLiteral("Unidad no existe")},
        {65, QStringLiteral("Acceso a red denegado")},
        {110, QStringLiteral("Error al abrir")},
        {112, QStringLiteral("Disco Lleno")},
    };
    return texts.value(code, QStringLiteral("Error al Copiar") + QString::number(code));
}

int CopyWholeFile(const QString &from, const QString &to)
{
    const Descriptor source(open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC));
    if (source.Get() < 0)
        return CodeOf(errno, Step::OpenSource);
    struct stat status {};
    if (fstat(source.Get(), &status) != 0)
        return CodeOf(errno, Step::Read);
    if (IsFileInUse(to))
        return SharingViolation;

    QByteArray copyPath =
        QFile::encodeName(QFileInfo(to).absolutePath() + u'/' + u'.' + QFileInfo(to).fileName()) + ".XXXXXX";
    const int file = mkostemp(copyPath.data(), O_CLOEXEC);
    if (file < 0)
        return CodeOf(errno, Step::CreateCopy);
    PartialCopy copy(copyPath);
    copy.file = file;

    char buffer[1 << 16];
    for (;;) {
        const ssize_t read = ::read(source.Get(), buffer, sizeof buffer);
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return CodeOf(errno, Step::Read);
        if (read == 0)
            break;
        for (ssize_t written = 0; written < read;) {
            const ssize_t now = write(copy.file, buffer + written, size_t(read - written));
            if (now < 0 && errno == EINTR)
                continue;
            if (now < 0)
                return CodeOf(errno, Step::Write);
            written += now;
        }
    }
    const struct timespec times[2] = {status.st_atim, status.st_mtim};
    if (fchmod(copy.file, status.st_mode & 07777) != 0 || futimens(copy.file, times) != 0 || fsync(copy.file) != 0)
        return CodeOf(errno, Step::Write);
    const int finished = close(copy.file);
    copy.file = -1;
    if (finished != 0)
        return CodeOf(errno, Step::Write);
    // Checked again just before the file changes: a program may have started in the meantime.
    if (IsFileInUse(to))
        return SharingViolation;
    if (rename(copyPath.constData(), QFile::encodeName(to).constData()) != 0)
        return CodeOf(errno, Step::Replace);
    copy.Keep();
    return 0;
}

void UpdateProgramFile(const QString &first, const QString &second, const QString &programPath)
{
    const WideText firstWord(first);
    const WideText secondWord(second);
    WideText folder;
    if (!DBEfectuarActualizacionUsuario(firstWord.Get(), secondWord.Get())
        || !DBDirectorioActualizacionUsuario(firstWord.Get(), secondWord.Get(), folder.Out()))
        return;
    const QString serverFolder = folder.Text();

    const UpdateFiles files = FilesOfUpdate(programPath, serverFolder);
    const QString serverFile = files.server;
    const QString localFile = LocalPath(files.local);
    if (!QFileInfo(serverFile).isFile()) {
        Tell(QStringLiteral("No fue posible encontrar el archivo ") + serverFile + u'.' + u'\r'
             + QStringLiteral("Verifique que su computador este conectado a red, que el")
             + QStringLiteral(" equipo especificado en la ruta este encendido, conectado a red,")
             + QStringLiteral(" comparte el directorio especificado y que dentro de este existe")
             + QStringLiteral(" el resto de la ruta, incluyendo el archivo."));
        return;
    }
    if (!QFileInfo::exists(localFile)) {
        QDir().mkpath(QFileInfo(localFile).absolutePath());
        if (const int failure = CopyWholeFile(serverFile, localFile); failure != 0)
            Tell(QStringLiteral("El programa detecto que no existía el archivo ") + files.local
                 + QStringLiteral(" he intento copiar el archivo pero hubo un error: ") + CopyErrorText(failure));
        return;
    }

    qint64 localTime = -1;
    qint64 serverTime = -1;
    {
        const Descriptor local(open(QFile::encodeName(localFile).constData(), O_RDONLY | O_CLOEXEC));
        const Descriptor server(open(QFile::encodeName(serverFile).constData(), O_RDONLY | O_CLOEXEC));
        if (local.Get() < 0) {
            Tell(QStringLiteral("No fue posible abrir los archivos destino ") + files.local
                 + QStringLiteral(" para verificar su fecha.") + u'\r'
                 + QStringLiteral("Verifique tenga atributo de lectura."));
            return;
        }
        if (server.Get() < 0) {
            Tell(QStringLiteral("No fue posible abrir los archivos origen ") + serverFile
                 + QStringLiteral(" para verificar su fecha.") + u'\r'
                 + QStringLiteral("Verifique tenga atributo de lectura."));
            return;
        }
        localTime = DosTimeOf(local.Get());
        serverTime = DosTimeOf(server.Get());
    }
    if (serverTime <= localTime)
        return;

    TFrmVersion form;
    form.FOldVersion = VersionText(localFile, QStringLiteral("FileVersion"));
    form.FNewVersion = VersionText(serverFile, QStringLiteral("FileVersion"));
    form.FOldFile = localFile;
    form.FNewFile = serverFile;
    form.exec();
    if (const int failure = CopyWholeFile(serverFile, localFile); failure != 0)
        Tell(CopyErrorText(failure));
    QCoreApplication::processEvents();
}

} // namespace tavrin
