#include "utilities/launch/LaunchBlock.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrin {
namespace {

constexpr char BlockName[] = "Ostravel";

/// Where the block and its gate live: files of the runtime folder, or names of the shared memory.
struct Place {
    bool inSharedMemory = false;
    QByteArray block;
    QByteArray gate;
};

Place PlaceOfBlock()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        const QByteArray base = QFile::encodeName(QDir(runtime).filePath(BlockName));
        return {false, base, base + ".lock"};
    }
    // Without a runtime folder the user id keeps the users apart; the owner check below keeps a name that another
    // user took in advance from being used.
    const QByteArray base = QByteArray("/") + BlockName + '-' + QByteArray::number(geteuid());
    return {true, base, base + ".lock"};
}

int OpenPrivate(const Place &place, const QByteArray &name)
{
    const int flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW;
    const int file =
        place.inSharedMemory ? shm_open(name.constData(), flags, 0600) : open(name.constData(), flags, 0600);
    if (file < 0)
        return -1;
    struct stat status {};
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid()
        || ((status.st_mode & 0777) != 0600 && fchmod(file, 0600) != 0)) {
        close(file);
        return -1;
    }
    return file;
}

/// Holds the gate while a process opens or closes the block, so that it alone decides whether it is the first or
/// the last one.
class Gate {
public:
    explicit Gate(int file) : file_(file) { held_ = flock(file_, LOCK_EX) == 0; }
    ~Gate()
    {
        if (held_)
            flock(file_, LOCK_UN);
    }
    Q_DISABLE_COPY_MOVE(Gate)

    [[nodiscard]] bool Held() const { return held_; }

private:
    int file_;
    bool held_ = false;
};

} // namespace

// Every process that holds the block open keeps a shared lock on it. Whoever can take it exclusively under the gate
// is alone: on opening it starts the block empty, on closing it wipes the text. A process that dies loses its lock
// with it, so a crash never leaves the text behind for ever.
std::unique_ptr<LaunchBlock> LaunchBlock::Open()
{
    const Place place = PlaceOfBlock();
    const int gate = OpenPrivate(place, place.gate);
    if (gate < 0)
        return nullptr;
    {
        const Gate held(gate);
        const int block = held.Held() ? OpenPrivate(place, place.block) : -1;
        if (block >= 0) {
            const bool first = flock(block, LOCK_EX | LOCK_NB) == 0;
            struct stat status {};
            const bool sized =
                first ? ftruncate(block, 0) == 0 && ftruncate(block, Size) == 0
                      : fstat(block, &status) == 0 && (status.st_size == Size || ftruncate(block, Size) == 0);
            if (sized && flock(block, LOCK_SH) == 0) {
                void *view = mmap(nullptr, Size, PROT_READ | PROT_WRITE, MAP_SHARED, block, 0);
                if (view != MAP_FAILED)
                    return std::unique_ptr<LaunchBlock>(new LaunchBlock(gate, block, static_cast<char16_t *>(view)));
            }
            close(block);
        }
    }
    close(gate);
    return nullptr;
}

LaunchBlock::~LaunchBlock()
{
    {
        const Gate held(gate_);
        if (held.Held() && flock(block_, LOCK_EX | LOCK_NB) == 0) {
            std::memset(view_, 0, Size);
            (void)ftruncate(block_, 0);
        }
        munmap(view_, Size);
        close(block_);
    }
    close(gate_);
}

QString LaunchBlock::Read() const
{
    qsizetype length = 0;
    while (length < Capacity && view_[length] != u'\0')
        ++length;
    return QString(reinterpret_cast<const QChar *>(view_), length);
}

void LaunchBlock::Write(QStringView text)
{
    const qsizetype length = std::min(text.size(), Capacity);
    std::memcpy(view_, text.utf16(), length * sizeof(char16_t));
    view_[length] = u'\0';
}

} // namespace tavrin
