#include "platform/core/Registry.h"

#include "platform/core/Errors.h"
#include "platform/core/Files.h"
#include "platform/core/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace tavrin {
namespace {

constexpr qint64 storeLimit = qint64(16) << 20;
constexpr char header[] = "TAVRIN REGISTRY 1";

struct StoredValue {
    QString name;
    bool integer = false;
    QString text;
    qint32 number = 0;
};

struct StoredKey {
    QString path; // without the first "\"; "" is the root
    std::vector<StoredValue> values;
};

// The whole store of one root, in creation order.
struct Store {
    std::vector<StoredKey> keys;

    StoredKey *Find(const QString &path)
    {
        for (StoredKey &key : keys) {
            if (key.path.compare(path, Qt::CaseInsensitive) == 0)
                return &key;
        }
        return nullptr;
    }
    // Creates the key and those above it; answers the key as it is stored, with the case written first.
    StoredKey &Create(const QString &path)
    {
        if (StoredKey *found = Find(path))
            return *found;
        const qsizetype slash = path.lastIndexOf(u'\\');
        QString stored = path;
        if (!path.isEmpty()) {
            const QString parent = Create(slash < 0 ? QString() : path.left(slash)).path;
            const QString last = path.mid(slash + 1);
            stored = parent.isEmpty() ? last : parent + u'\\' + last;
        }
        keys.push_back({stored, {}});
        return keys.back();
    }
    static StoredValue *FindValue(StoredKey &key, const QString &name)
    {
        for (StoredValue &value : key.values) {
            if (value.name.compare(name, Qt::CaseInsensitive) == 0)
                return &value;
        }
        return nullptr;
    }
};

QString Escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::optional<QString> Unescaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        switch (text[i].unicode()) {
        case u'\\':
            out += u'\\';
            break;
        case u't':
            out += u'\t';
            break;
        case u'n':
            out += u'\n';
            break;
        case u'r':
            out += u'\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

QByteArray Serialized(const Store &store)
{
    QString text = QString::fromLatin1(header) + u'\n';
    for (const StoredKey &key : store.keys) {
        text += QStringLiteral("K\t") + Escaped(key.path) + u'\n';
        for (const StoredValue &value : key.values) {
            if (value.integer)
                text += QStringLiteral("I\t") + Escaped(value.name) + u'\t' + QString::number(value.number) + u'\n';
            else
                text += QStringLiteral("S\t") + Escaped(value.name) + u'\t' + Escaped(value.text) + u'\n';
        }
    }
    return text.toUtf8();
}

Store Parsed(const QByteArray &content, const QString &path)
{
    auto damaged = [&] { return FileError(QStringLiteral("El registro %1 está dañado").arg(path)); };
    Store store;
    const QString text = QString::fromUtf8(content);
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty() || lines.front() != QLatin1StringView(header))
        throw damaged();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u'\t');
        if (fields[0] == u"K" && fields.size() == 2) {
            const auto key = Unescaped(fields[1]);
            if (!key || store.Find(*key))
                throw damaged();
            store.keys.push_back({*key, {}});
            continue;
        }
        if (store.keys.empty() || fields.size() != 3 || (fields[0] != u"S" && fields[0] != u"I"))
            throw damaged();
        const auto name = Unescaped(fields[1]);
        if (!name)
            throw damaged();
        StoredValue value{*name};
        if (fields[0] == u"I") {
            bool ok = false;
            value.integer = true;
            value.number = fields[2].toInt(&ok);
            if (!ok)
                throw damaged();
        } else {
            const auto unescaped = Unescaped(fields[2]);
            if (!unescaped)
                throw damaged();
            value.text = *unescaped;
        }
        store.keys.back().values.push_back(std::move(value));
    }
    if (!store.Find(QString()))
        store.keys.insert(store.keys.begin(), StoredKey{});
    return store;
}

// Holds the lock of a root for one read, or for one read-modify-write.
class StoreLock {
public:
    StoreLock(const QString &lockPath, bool exclusive)
    {
        descriptor_ = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (descriptor_ < 0)
            throw FileError(QStringLiteral("No se puede abrir el registro %1").arg(lockPath));
        int result;
        do
            result = ::flock(descriptor_, exclusive ? LOCK_EX : LOCK_SH);
        while (result != 0 && errno == EINTR);
        if (result != 0) {
            ::close(descriptor_);
            throw FileError(QStringLiteral("No se puede bloquear el registro %1").arg(lockPath));
        }
    }
    ~StoreLock() { ::close(descriptor_); }
    Q_DISABLE_COPY_MOVE(StoreLock)

private:
    int descriptor_ = -1;
};

QString Folder()
{
    return TavrinHome() + QStringLiteral("/registry");
}

void PrepareFolder()
{
    const QString folder = Folder();
    MakeFolder(folder);
    // Owner only, also when the folder was made by someone with another mask.
    ::chmod(QFile::encodeName(folder).constData(), 0700);
}

Store Load(const QString &path)
{
    if (!QFileInfo::exists(path))
        return Store{{StoredKey{}}};
    return Parsed(ReadFile(path, storeLimit), path);
}

void Save(const QString &path, const Store &store)
{
    const QByteArray content = Serialized(store);
    if (content.size() > storeLimit)
        throw FileError(QStringLiteral("El registro %1 está lleno").arg(path));
    ReplaceFile(path, [&](QIODevice &device) {
        if (auto *file = dynamic_cast<QFileDevice *>(&device))
            file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (device.write(content) != content.size())
            throw FileError(QStringLiteral("No se puede escribir el registro %1").arg(path));
    });
}

template <typename Result>
Result Reading(const QString &path, const std::function<Result(Store &)> &read)
{
    if (!QFileInfo::exists(path)) {
        Store empty{{StoredKey{}}};
        return read(empty);
    }
    const StoreLock lock(path + QStringLiteral(".lock"), false);
    Store store = Load(path);
    return read(store);
}

template <typename Result>
Result Changing(const QString &path, const std::function<Result(Store &, bool &changed)> &change)
{
    PrepareFolder();
    const StoreLock lock(path + QStringLiteral(".lock"), true);
    Store store = Load(path);
    bool changed = false;
    Result result = change(store, changed);
    if (changed)
        Save(path, store);
    return result;
}

// Drops empty components, so that "\A\\B\" is "A\B".
QString Normal(const QString &path)
{
    return path.split(u'\\', Qt::SkipEmptyParts).join(u'\\');
}

bool IsBelow(const QString &path, const QString &key)
{
    return key.isEmpty() ? !path.isEmpty()
                         : path.size() > key.size() && path[key.size()] == u'\\'
                               && path.left(key.size()).compare(key, Qt::CaseInsensitive) == 0;
}

} // namespace

Registry::Registry(Root root) : root_(root) {}

QString Registry::FilePath() const
{
    return Folder() + (root_ == Root::CurrentUser ? QStringLiteral("/user.reg") : QStringLiteral("/machine.reg"));
}

QString Registry::Resolve(const QString &key) const
{
    if (key.startsWith(u'\\') || current_.isEmpty())
        return Normal(key);
    return Normal(current_ + u'\\' + key);
}

bool Registry::OpenKey(const QString &key, bool create)
{
    const QString path = Resolve(key);
    QString stored;
    if (create) {
        stored = Changing<QString>(FilePath(), [&](Store &store, bool &changed) {
            changed = store.Find(path) == nullptr;
            return store.Create(path).path;
        });
    } else {
        const auto found = Reading<std::optional<QString>>(FilePath(), [&](Store &store) -> std::optional<QString> {
            if (const StoredKey *existing = store.Find(path))
                return existing->path;
            return std::nullopt;
        });
        if (!found)
            return false;
        stored = *found;
    }
    current_ = stored;
    return true;
}

bool Registry::CreateKey(const QString &key)
{
    const QString path = Resolve(key);
    return Changing<bool>(FilePath(), [&](Store &store, bool &changed) {
        changed = store.Find(path) == nullptr;
        store.Create(path);
        return changed;
    });
}

bool Registry::KeyExists(const QString &key) const
{
    const QString path = Resolve(key);
    return Reading<bool>(FilePath(), [&](Store &store) { return store.Find(path) != nullptr; });
}

bool Registry::DeleteKey(const QString &key)
{
    const QString path = Resolve(key);
    if (path.isEmpty())
        return false;
    const bool deleted = Changing<bool>(FilePath(), [&](Store &store, bool &changed) {
        changed =
            std::erase_if(store.keys,
                          [&](const StoredKey &stored) {
                              return stored.path.compare(path, Qt::CaseInsensitive) == 0 || IsBelow(stored.path, path);
                          })
            > 0;
        return changed;
    });
    if (current_.compare(path, Qt::CaseInsensitive) == 0 || IsBelow(current_, path))
        current_.clear();
    return deleted;
}

QStringList Registry::SubKeyNames() const
{
    return Reading<QStringList>(FilePath(), [&](Store &store) {
        QStringList names;
        for (const StoredKey &key : store.keys) {
            if (IsBelow(key.path, current_)) {
                const QString rest = current_.isEmpty() ? key.path : key.path.mid(current_.size() + 1);
                if (!rest.contains(u'\\'))
                    names.append(rest);
            }
        }
        return names;
    });
}

QStringList Registry::ValueNames() const
{
    return Reading<QStringList>(FilePath(), [&](Store &store) {
        QStringList names;
        if (const StoredKey *key = store.Find(current_)) {
            for (const StoredValue &value : key->values)
                names.append(value.name);
        }
        return names;
    });
}

bool Registry::ValueExists(const QString &name) const
{
    return Reading<bool>(FilePath(), [&](Store &store) {
        StoredKey *key = store.Find(current_);
        return key && Store::FindValue(*key, name);
    });
}

QString Registry::ReadString(const QString &name) const
{
    return Reading<QString>(FilePath(), [&](Store &store) {
        StoredKey *key = store.Find(current_);
        const StoredValue *value = key ? Store::FindValue(*key, name) : nullptr;
        if (!value)
            return QString();
        if (value->integer)
            throw ResourceError(QStringLiteral("Tipo de dato no válido para '%1'").arg(name));
        return value->text;
    });
}

int Registry::ReadInteger(const QString &name) const
{
    return Reading<int>(FilePath(), [&](Store &store) {
        StoredKey *key = store.Find(current_);
        const StoredValue *value = key ? Store::FindValue(*key, name) : nullptr;
        if (!value || !value->integer)
            throw ResourceError(QStringLiteral("Tipo de dato no válido para '%1'").arg(name));
        return int(value->number);
    });
}

void Registry::WriteString(const QString &name, const QString &value)
{
    Changing<bool>(FilePath(), [&](Store &store, bool &changed) {
        StoredKey &key = store.Create(current_);
        StoredValue *stored = Store::FindValue(key, name);
        if (!stored)
            stored = &key.values.emplace_back(StoredValue{name});
        stored->integer = false;
        stored->text = value;
        changed = true;
        return true;
    });
}

void Registry::WriteInteger(const QString &name, int value)
{
    Changing<bool>(FilePath(), [&](Store &store, bool &changed) {
        StoredKey &key = store.Create(current_);
        StoredValue *stored = Store::FindValue(key, name);
        if (!stored)
            stored = &key.values.emplace_back(StoredValue{name});
        stored->integer = true;
        stored->text.clear();
        stored->number = value;
        changed = true;
        return true;
    });
}

bool Registry::DeleteValue(const QString &name)
{
    return Changing<bool>(FilePath(), [&](Store &store, bool &changed) {
        StoredKey *key = store.Find(current_);
        if (key)
            changed = std::erase_if(
                          key->values,
                          [&](const StoredValue &value) { return value.name.compare(name, Qt::CaseInsensitive) == 0; })
                      > 0;
        return changed;
    });
}

} // namespace tavrin
