#pragma once

#include "hosts/server/module/ServerDatabase.h"
#include "hosts/server/module/SignOn.h"

#include "platform/remoting/RemoteModule.h"

#include <map>
#include <memory>

namespace tavrin {

class ApplicationServer;
class SQuery;
struct DeltaRecord;

/// The two server classes differ only in how `EjecutarSQL` answers: master screens read 1 as "ran", process screens
/// and the function libraries read 1 as "failed".
enum class ExecuteAnswer : quint8 { OneIsRan, OneIsFailed };

/// The class names that clients ask the server for.
inline constexpr auto MasterServerClass = u"TavrinServidor.Maestro";
inline constexpr auto ProcessServerClass = u"TavrinServidor.Proceso";

/// What every client's module needs to know of the server it runs in.
struct ModuleSettings {
    DatabaseTarget database;
};

/// What one client talks to: the sign-on, the utility methods and the providers, over a database connection of its
/// own. Nothing but `Set_Appserver` and `ProgramLogin` is served before a sign-on succeeds.
class TAVRIN_API ServerModule : public RemoteModule {
public:
    /// Opens the connection; raises a database error when it cannot.
    ServerModule(const ModuleSettings &settings, ExecuteAnswer answer);
    ~ServerModule() override;

    QVariant Invoke(const QString &method, QVariantList &arguments) override;
    [[nodiscard]] DataProvider &Provider(const QString &name) override;

    /// Who signed on; nothing before a sign-on.
    [[nodiscard]] const std::optional<SignedOnUser> &User() const { return user_; }

private:
    void RequireSignOn(const QString &what) const;

    int ProgramLogin(QVariantList &arguments);
    void SetAppserver(QVariantList &arguments);
    void AsignaEmpresa(QVariantList &arguments);
    int EjecutarSQL(QVariantList &arguments);
    int Generic(QVariantList &arguments);
    /// Moves an employee's scheduled vacation behind an absence, through the HR library, in a transaction of its own.
    int PostponeVacation(const QVariantList &request, QVariant &message);
    void ActualizarSalidas(QVariantList &arguments);
    int DiviPol(QVariantList &arguments);
    [[nodiscard]] SQuery &StatementQuery();
    void NumberNewRow(const QString &table, int numbering, DeltaRecord &record);

    ModuleSettings settings_;
    ExecuteAnswer answer_;
    std::unique_ptr<TDbConnection> connection_;
    std::unique_ptr<ServerDatabase> database_;
    std::optional<SignedOnUser> user_;
    QString protocol_;
    QString appServer_;
    struct Providers;
    std::unique_ptr<Providers> providers_;
};

/// Waits, for a bounded time, for the statement and audit entries that are still being written.
TAVRIN_API void FinishServerLogs();

/// Makes both server classes known to the server, each client getting a module of its own.
TAVRIN_API void RegisterServerClasses(ApplicationServer &server, const ModuleSettings &settings);

} // namespace tavrin
