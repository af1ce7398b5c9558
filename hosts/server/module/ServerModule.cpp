#include "hosts/server/module/ServerModule.h"

#include "hosts/server/module/Statements.h"

#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/database/DbConnection.h"
#include "platform/remoting/ApplicationServer.h"

#include <functional>

namespace tavrin {

namespace {

/// Gives the method the arguments it reads and writes, also when a client sent fewer.
void EnsureArguments(QVariantList &arguments, int count)
{
    while (arguments.size() < count)
        arguments.append(QVariant());
}

QString QuotedName(const QString &name)
{
    QString quoted = name;
    return u'\'' + quoted.replace(u'\'', QLatin1String("''")) + u'\'';
}

} // namespace

struct ServerModule::Providers {
};

ServerModule::ServerModule(const ServerSettings &settings, ExecuteAnswer answer)
    : settings_(settings), answer_(answer), connection_(OpenConnection(settings.database)),
      database_(std::make_unique<ServerDatabase>(settings.database, *connection_)), providers_(std::make_unique<Providers>())
{
}

ServerModule::~ServerModule()
{
    // The providers and their queries go before the connection they run on.
    providers_.reset();
    database_.reset();
}

void ServerModule::RequireSignOn(const QString &what) const
{
    if (!user_)
        throw DatabaseError(QStringLiteral("No se ha iniciado sesión en el servidor: %1 no está disponible antes de "
                                           "ProgramLogin.")
                                .arg(what));
}

QVariant ServerModule::Invoke(const QString &method, QVariantList &arguments)
{
    if (SameText(method, u"Set_Appserver")) {
        SetAppserver(arguments);
        return {};
    }
    if (SameText(method, u"ProgramLogin"))
        return ProgramLogin(arguments);

    RequireSignOn(method);
    if (SameText(method, u"BuscarFechaServidor"))
        return ToValue(DateTime::Now());
    if (SameText(method, u"AsignaEmpresa")) {
        AsignaEmpresa(arguments);
        return {};
    }
    if (SameText(method, u"EjecutarSQL"))
        return EjecutarSQL(arguments);
    if (SameText(method, u"Generic"))
        return Generic(arguments);
    if (SameText(method, u"ActualizarSalidas")) {
        ActualizarSalidas(arguments);
        return {};
    }
    if (SameText(method, u"DiviPol"))
        return DiviPol(arguments);
    throw DatabaseError(QStringLiteral("El servidor no tiene el método %1.").arg(method));
}

int ServerModule::ProgramLogin(QVariantList &arguments)
{
    EnsureArguments(arguments, 3);
    // Whatever happens now, the connection is no longer signed on as before.
    user_.reset();
    arguments[1] = QVariantList();
    SignOnResult result;
    try {
        result = SignOn(*database_, SignOnRequest::Read(arguments[0]));
    } catch (const DatabaseError &error) {
        arguments[2] = error.Message();
        return 1;
    }
    // A refusal tells nothing about the user beyond its message.
    if (result.code == 0)
        arguments[1] = result.reply.ToVariant();
    arguments[2] = result.message;
    user_ = std::move(result.user);
    return result.code;
}

void ServerModule::SetAppserver(QVariantList &arguments)
{
    EnsureArguments(arguments, 2);
    // This server serves its clients itself: the protocol and the server only say how the client reached it.
    protocol_ = ToText(arguments[0]);
    appServer_ = ToText(arguments[1]);
}

void ServerModule::AsignaEmpresa(QVariantList &arguments)
{
    EnsureArguments(arguments, 1);
    const QVariant value = arguments[0].typeId() == QMetaType::QVariantList && !arguments[0].toList().isEmpty()
        ? arguments[0].toList().front()
        : arguments[0];
    int company = 0;
    try {
        company = ToInteger(value);
    } catch (const ConversionError &) {
        throw DatabaseError(QStringLiteral("El código de la empresa no es un número."));
    }
    if (!user_->companies.contains(company))
        throw DatabaseError(
            QStringLiteral("El usuario %1 no tiene permiso para la empresa %2.").arg(user_->user).arg(company));
    user_->company = company;
}

int ServerModule::EjecutarSQL(QVariantList &arguments)
{
    EnsureArguments(arguments, 3);
    const int ran = answer_ == ExecuteAnswer::OneIsRan ? 1 : 0;
    const int failed = answer_ == ExecuteAnswer::OneIsRan ? 0 : 1;
    try {
        const StatementCall call = StatementCall::Read(arguments[0]);
        const StatementList list = StatementList::Split(call.text);
        if (list.statements.isEmpty())
            throw DatabaseError(QStringLiteral("No se recibió la sentencia que se debe ejecutar."));
        const TParams params = BindInOrder(list, call.values);
        ServerTransaction transaction(*database_);
        for (const QString &statement : list.statements) {
            TParams own;
            own.ParseSql(statement);
            own.AssignValues(params);
            database_->Execute(statement, own);
        }
        transaction.Commit();
    } catch (const Error &error) {
        arguments[1] = failed;
        arguments[2] = error.Message();
        return failed;
    }
    arguments[1] = ran;
    arguments[2] = QString();
    return ran;
}

int ServerModule::Generic(QVariantList &arguments)
{
    EnsureArguments(arguments, 2);
    const QVariantList request = arguments[0].toList();
    const QString function = request.isEmpty() ? QString() : Trim(ToText(request.front()));
    QVariantList reply{QString()};
    int status = 0;
    if (SameText(function, u"FechaServidor"))
        reply.append(ToValue(DateTime::Now()));
    else if (SameText(function, u"VersionServidor"))
        reply << ServerVersion() << ServerDate();
    else {
        reply[0] = QStringLiteral("El servidor no tiene la función remota %1.").arg(QuotedName(function));
        status = 1;
    }
    arguments[1] = reply;
    return status;
}

void ServerModule::ActualizarSalidas(QVariantList &arguments)
{
    EnsureArguments(arguments, 1);
    database_->Execute(QStringLiteral("UPDATE GN_SESIO SET FEC_SALI = :SALIDA WHERE NUM_SESI = :SESION"),
        {{QStringLiteral("SALIDA"), ToValue(DateTime::Now())}, {QStringLiteral("SESION"), user_->session}});
}

int ServerModule::DiviPol(QVariantList &arguments)
{
    EnsureArguments(arguments, 3);
    const QVariantList codes = arguments[0].toList();
    arguments[1] = QVariantList();
    if (codes.isEmpty() || codes.size() > 4) {
        arguments[2] = QStringLiteral("Se esperaban de uno a cuatro códigos de división política y llegaron %1.")
                           .arg(codes.size());
        return 1;
    }
    std::vector<int> numbers;
    try {
        for (const QVariant &code : codes)
            numbers.push_back(HasValue(code) ? ToInteger(code) : 0);
    } catch (const ConversionError &) {
        arguments[2] = QStringLiteral("Los códigos de división política deben ser números.");
        return 1;
    }
    // Country, department, municipality, locality: each level is the row whose lower levels are 0.
    QVariantList names;
    for (size_t level = 0; level < numbers.size(); ++level) {
        if (numbers[level] == 0) {
            names.append(QString());
            continue;
        }
        ServerDatabase::Rows rows;
        if (level == 0) {
            rows = database_->Select(QStringLiteral("SELECT NOM_PAIS FROM GN_PAISE WHERE COD_PAIS = :PAIS"),
                {{QStringLiteral("PAIS"), numbers[0]}});
        } else {
            auto code = [&](size_t index) { return index <= level ? numbers[index] : 0; };
            rows = database_->Select(QStringLiteral("SELECT NOM_MPIO FROM GN_DIVIP WHERE COD_PAIS = :PAIS AND COD_DPTO = "
                                                    ":DPTO AND COD_MPIO = :MPIO AND COD_LOCA = :LOCA"),
                {{QStringLiteral("PAIS"), code(0)}, {QStringLiteral("DPTO"), code(1)}, {QStringLiteral("MPIO"), code(2)},
                    {QStringLiteral("LOCA"), code(3)}});
        }
        names.append(rows.empty() ? QStringLiteral("NO EXISTE") : Trim(ToText(rows.front().at(0))));
    }
    arguments[1] = names;
    arguments[2] = QString();
    return 0;
}

DataProvider &ServerModule::Provider(const QString &name)
{
    RequireSignOn(QStringLiteral("el proveedor %1").arg(name));
    throw DatabaseError(QStringLiteral("El servidor no tiene el proveedor %1.").arg(name));
}

void FinishServerLogs()
{
}

void RegisterServerClasses(ApplicationServer &server, const ServerSettings &settings)
{
    server.RegisterClass(QString::fromUtf16(MasterServerClass), [settings] {
        return std::make_unique<ServerModule>(settings, ExecuteAnswer::OneIsRan);
    });
    server.RegisterClass(QString::fromUtf16(ProcessServerClass), [settings] {
        return std::make_unique<ServerModule>(settings, ExecuteAnswer::OneIsFailed);
    });
}

} // namespace tavrin
