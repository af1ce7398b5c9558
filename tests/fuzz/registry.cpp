// The registry store, a file under the product folder that another process may have left damaged.

#include "platform/core/Registry.h"
#include "tests/fuzz/Harness.h"

#include <QDir>
#include <QFile>

using namespace tavrin;

namespace {

void Walk(Registry &registry, const QString &key, int depth)
{
    if (depth > 8 || !registry.OpenKey(key, false)) {
        return;
    }
    for (const QString &name : registry.ValueNames()) {
        fuzz::Read([&] { (void)registry.ReadString(name); });
        fuzz::Read([&] { (void)registry.ReadInteger(name); });
    }
    for (const QString &below : registry.SubKeyNames()) {
        Walk(registry, key + u'\\' + below, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir home;
    qputenv("TAVRIN_HOME", QFile::encodeName(home.path()));
    Registry registry;
    QDir().mkpath(QFileInfo(registry.FilePath()).path());
    QFile store(registry.FilePath());
    if (!store.open(QIODevice::WriteOnly)
        || store.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size)) {
        std::abort();
    }
    store.close();
    fuzz::Read([&] {
        Walk(registry, QStringLiteral("\\"), 0);
        // One input in eight is changed and read again, as writing syncs the disk.
        if (size % 8 != 0) {
            return;
        }
        registry.OpenKey(QStringLiteral("\\SOFTWARE\\TAVRIN"), true);
        registry.WriteString(QStringLiteral("Servidor"), QStringLiteral("local"));
        registry.WriteInteger(QStringLiteral("Puerto"), 211);
        Walk(registry, QStringLiteral("\\"), 0);
    });
    return 0;
}
