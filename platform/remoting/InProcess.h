#pragma once

#include "platform/remoting/RemoteModule.h"

#include <QUuid>

#include <memory>

namespace tavrin {

// An in-process class is a shared library that makes modules, found through the per-user registry much as the
// desktop finds its classes:
//   \Software\Classes\<program identifier>\CLSID            default value: the class identifier, "{...}"
//   \Software\Classes\CLSID\{...}\ProgID                    default value: the program identifier
//   \Software\Classes\CLSID\{...}\InprocServer32            default value: the library, as "TavrinEnlace.dll"
// The library is searched beside the program only, and exports one factory under the name below.

/// The name under which a library of in-process classes exports its `ModuleFactory`.
inline constexpr char ModuleFactoryName[] = "TavrinCreateModule";
/// Answers a new module of the class with that program identifier, which the caller owns and deletes, or null when
/// the library does not make that class. May raise the errors of the product.
using ModuleFactory = RemoteModule *(const char16_t *programId);

struct ClassRegistration {
    QString programId;
    QUuid classId;
    QString library;
};

/// Writes the entries of the class, replacing those it had.
TAVRIN_API void RegisterInProcessClass(const ClassRegistration &registration);
/// Removes the entries of the class and of its program identifier. Answers whether there were any.
TAVRIN_API bool UnregisterInProcessClass(const QUuid &classId);

/// The class identifier registered for the program identifier; null when there is none.
[[nodiscard]] TAVRIN_API QUuid ClassIdOf(const QString &programId);
/// The program identifier registered for the class; empty when there is none.
[[nodiscard]] TAVRIN_API QString ProgramIdOf(const QUuid &classId);
/// The library registered for the class; empty when there is none. A class registered for the runtime host
/// "mscoree.dll" is the absolute file that its "CodeBase" value names as "file:///" + path.
[[nodiscard]] TAVRIN_API QString LibraryOf(const QUuid &classId);

/// Makes a module of the class named by its identifier or, when that is null, by its program identifier. The library
/// stays loaded while the process lives, since its code may still be running in objects that it handed out. Raises
/// a resource error that names the class or the library when the class is not registered, the library is missing or
/// has no factory, or the factory does not make the class.
[[nodiscard]] TAVRIN_API std::unique_ptr<RemoteModule> CreateInProcessModule(const QString &programId,
                                                                             const QUuid &classId = {});

/// The registry's text form of a class identifier: hexadecimal groups in braces, in capitals.
[[nodiscard]] TAVRIN_API QString ClassIdText(const QUuid &classId);
/// Reads that form; nothing for any other text.
[[nodiscard]] TAVRIN_API std::optional<QUuid> ReadClassId(const QString &text);

/// A connection to a module of an in-process class, in the manner of a connection to a server.
class TAVRIN_API TLocalConnection : public TRemoteServer {
    Q_OBJECT
    Q_PROPERTY(QString ProgramId READ ProgramId WRITE SetProgramId)

public:
    using TRemoteServer::TRemoteServer;
    ~TLocalConnection() override;

    [[nodiscard]] const QString &ProgramId() const { return programId_; }
    /// Changing the class closes an open connection.
    void SetProgramId(const QString &programId);
    [[nodiscard]] const QUuid &ClassId() const { return classId_; }
    void SetClassId(const QUuid &classId);

    [[nodiscard]] bool Connected() const override { return module_ != nullptr; }
    void SetConnected(bool connected) override;
    [[nodiscard]] Dispatch &AppServer() override;
    [[nodiscard]] DataProvider &Provider(const QString &name) override;

private:
    QString programId_;
    QUuid classId_;
    std::unique_ptr<RemoteModule> module_;
};

} // namespace tavrin
