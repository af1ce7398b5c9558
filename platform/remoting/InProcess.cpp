/*
 * Finds classes in the registry, loads the libraries that implement them and makes their modules.
 * A program identifier leads to a class identifier, and that to a library, whose exported factory
 * CreateInProcessModule calls. Registration writes the same entries that the lookups read, and
 * lookups answer empty or null when an entry is missing, leaving it to CreateInProcessModule to
 * raise the error. TLocalConnection wraps one such module and makes it on first use.
 */
#include "platform/remoting/InProcess.h"

#include "platform/core/Library.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"

#include <QMutex>
#include <QRegularExpression>

#include <map>

namespace tavrin {
namespace {

const QString ClassesKey = QStringLiteral("\\Software\\Classes\\");

QString ClassKey(const QUuid &classId)
{
    return ClassesKey + QStringLiteral("CLSID\\") + ClassIdText(classId);
}

// A name with a backslash would address another key of the store.
bool UsableProgramId(const QString &programId)
{
    return !IsBlank(programId) && !programId.contains(u'\\');
}

QString DefaultValueOf(const QString &key)
{
    Registry registry;
    if (!registry.OpenKey(key, false))
        return {};
    return registry.ReadString({});
}

void WriteDefault(const QString &key, const QString &value)
{
    Registry registry;
    registry.OpenKey(key, true);
    registry.WriteString({}, value);
}

// The runtime host of the desktop's managed classes; such a class names its own file in "CodeBase".
const QString RuntimeHost = QStringLiteral("mscoree.dll");
const QString FileUrl = QStringLiteral("file:///");

// Loads a library once per process and shares it among callers. Entries are never removed, so the
// returned reference stays valid after the lock is released.
SharedLibrary &LoadedLibrary(const QString &name, const QString &programId)
{
    static QMutex mutex;
    static std::map<QString, std::unique_ptr<SharedLibrary>> libraries;
    const QMutexLocker lock(&mutex);
    const bool byPath = name.startsWith(u'/');
    // The lookup inserts an empty entry, which is filled only once loading succeeds; after a
    // failure it stays empty, and the next call tries again.
    auto &library = libraries[byPath ? name : LibraryFileName(name)];
    if (!library) {
        auto loading = std::make_unique<SharedLibrary>();
        if (!(byPath ? loading->LoadFile(name) : loading->Load(name))) {
            throw ResourceError(QStringLiteral("No se pudo cargar la librería %1 de la clase %2: %3")
                                    .arg(name, programId, loading->Error()));
        }
        library = std::move(loading);
    }
    return *library;
}

} // namespace

QString ClassIdText(const QUuid &classId)
{
    return classId.toString(QUuid::WithBraces).toUpper();
}

std::optional<QUuid> ReadClassId(const QString &text)
{
    // QUuid::fromString also takes text without braces, so the registry's form is checked first.
    static const QRegularExpression form(
        QStringLiteral("^\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    return QUuid::fromString(text);
}

void RegisterInProcessClass(const ClassRegistration &registration)
{
    if (!UsableProgramId(registration.programId))
        throw ResourceError(QStringLiteral("«%1» no sirve como identificador de programa").arg(registration.programId));
    if (registration.classId.isNull())
        throw ResourceError(QStringLiteral("La clase %1 no tiene identificador").arg(registration.programId));
    // Clears what the class had before: if it moves from the name "A.X" to "A.Y", the entry of
    // "A.X" goes too, provided it still points at this class.
    UnregisterInProcessClass(registration.classId);
    WriteDefault(ClassesKey + registration.programId + QStringLiteral("\\CLSID"), ClassIdText(registration.classId));
    WriteDefault(ClassKey(registration.classId) + QStringLiteral("\\ProgID"), registration.programId);
    WriteDefault(ClassKey(registration.classId) + QStringLiteral("\\InprocServer32"), registration.library);
}

bool UnregisterInProcessClass(const QUuid &classId)
{
    Registry registry;
    bool removed = false;
    // Read before anything is deleted, since the name is stored under the class key removed below.
    const QString programId = ProgramIdOf(classId);
    // Only the name that still points at this class goes, so that a name taken over by another class keeps working.
    if (UsableProgramId(programId) && ClassIdOf(programId) == classId)
        removed = registry.DeleteKey(ClassesKey + programId);
    // DeleteKey stands on the left of the "or" so that it runs even when the name was already
    // removed.
    removed = registry.DeleteKey(ClassKey(classId)) || removed;
    return removed;
}

QUuid ClassIdOf(const QString &programId)
{
    if (!UsableProgramId(programId))
        return {};
    // Text that is not a class identifier counts as no registration and gives a null identifier.
    return ReadClassId(DefaultValueOf(ClassesKey + programId + QStringLiteral("\\CLSID"))).value_or(QUuid());
}

QString ProgramIdOf(const QUuid &classId)
{
    if (classId.isNull())
        return {};
    return DefaultValueOf(ClassKey(classId) + QStringLiteral("\\ProgID"));
}

QString LibraryOf(const QUuid &classId)
{
    if (classId.isNull())
        return {};
    const QString key = ClassKey(classId) + QStringLiteral("\\InprocServer32");
    const QString library = DefaultValueOf(key);
    // An ordinary library is answered as registered; only the runtime host needs the second
    // lookup.
    if (library.compare(RuntimeHost, Qt::CaseInsensitive) != 0)
        return library;
    Registry registry;
    if (!registry.OpenKey(key, false))
        return {};
    const QString codeBase = registry.ReadString(QStringLiteral("CodeBase"));
    if (!codeBase.startsWith(FileUrl, Qt::CaseInsensitive))
        return {};
    // "file:///" followed by an absolute path, which on this system begins with "/" itself.
    const QString path = codeBase.mid(FileUrl.size());
    return path.startsWith(u'/') && !path.split(u'/').contains(QStringLiteral("..")) ? path : QString();
}

std::unique_ptr<RemoteModule> CreateInProcessModule(const QString &programId, const QUuid &classId)
{
    // A given class identifier wins, and the program identifier is then used only for messages and
    // for the factory. Without one, the name is looked up; an unknown name gives a null class,
    // hence an empty library and the error below.
    const QUuid found = classId.isNull() ? ClassIdOf(programId) : classId;
    const QString name = programId.isEmpty() ? ProgramIdOf(found) : programId;
    const QString library = LibraryOf(found);
    if (IsBlank(library)) {
        throw ResourceError(QStringLiteral("La clase %1 no está registrada en este computador")
                                .arg(name.isEmpty() ? ClassIdText(found) : name));
    }
    auto *factory = LoadedLibrary(library, name).Resolve<ModuleFactory>(ModuleFactoryName);
    if (!factory)
        throw ResourceError(QStringLiteral("La librería %1 de la clase %2 no crea clases").arg(library, name));
    // Owned from the moment the factory returns, so the module is deleted on every later path. The
    // text passed belongs to the local name and is valid only during the call.
    std::unique_ptr<RemoteModule> module(factory(reinterpret_cast<const char16_t *>(name.utf16())));
    if (!module)
        throw ResourceError(QStringLiteral("La librería %1 no crea la clase %2").arg(library, name));
    return module;
}

TLocalConnection::~TLocalConnection() = default;

void TLocalConnection::SetProgramId(const QString &programId)
{
    if (programId == programId_)
        return;
    // A module of the old class must not answer for the new one; the next use makes another.
    module_.reset();
    programId_ = programId;
}

void TLocalConnection::SetClassId(const QUuid &classId)
{
    if (classId == classId_)
        return;
    module_.reset();
    classId_ = classId;
}

void TLocalConnection::SetConnected(bool connected)
{
    if (!connected)
        module_.reset();
    else if (!module_)
        module_ = CreateInProcessModule(programId_, classId_);
}

Dispatch &TLocalConnection::AppServer()
{
    // Either leaves a module in place or raises, so the dereference below has one. The reference
    // lasts until the connection is closed or its class changes.
    SetConnected(true);
    return *module_;
}

DataProvider &TLocalConnection::Provider(const QString &name)
{
    SetConnected(true);
    return module_->Provider(name);
}

} // namespace tavrin
