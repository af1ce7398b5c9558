/*
 * Answers the remote calls of a signed-on client and hands out the data providers that read and
 * write its tables. Invoke picks a method by name; apart from Set_Appserver and ProgramLogin, the
 * methods need a sign-on first. They share one connection and the signed-on user, whose name,
 * program and address go into each query and provider when it is made, so a new sign-on throws
 * those away. Methods hand results back by writing into the argument list they were given.
 */
#include "hosts/server/module/ServerModule.h"

#include "hosts/server/module/Statements.h"

#include "framework/dataaccess/SProvider.h"
#include "framework/dataaccess/SQuery.h"
#include "framework/dataaccess/USGlobalFuncProc.h"
#include "hrfunctions/payroll/Halvorn.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Library.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/core/WideString.h"
#include "platform/database/DbConnection.h"
#include "platform/database/DeltaResolver.h"
#include "platform/remoting/ApplicationServer.h"

#include <functional>
#include <mutex>

namespace tavrin {

namespace {

/// Gives the method the arguments it reads and writes, also when a client sent fewer.
void EnsureArguments(QVariantList &arguments, int count)
{
    // Missing places are filled with empty variants, so the methods can index and assign without
    // checking the size. Extra arguments stay as they are.
    while (arguments.size() < count)
        arguments.append(QVariant());
}

QString QuotedName(const QString &name)
{
    // Doubles inner quotes: O'Neil becomes 'O''Neil'. Generic uses it to show an unknown
    // function's name in its message.
    QString quoted = name;
    return u'\'' + quoted.replace(u'\'', QLatin1String("''")) + u'\'';
}

} // namespace

namespace {

/// Which key column the server numbers when a new row comes with 0 in it.
enum class Numbering : quint8 { None, HeaderWithinCompany, AttachmentWithinHeader, NoteWithinForm };

// Describes a provider that clients can ask for. An empty table marks an ad-hoc provider, whose
// table is found out from each delta that arrives; see the hook set in Provider.
struct ProviderSpec {
    const char16_t *name;
    /// What the provider runs when the client sends no statement of its own.
    const char16_t *sql;
    const char16_t *table;
    Numbering numbering = Numbering::None;
};

// The spelling of the name here is also the provider's key and object name, whichever way the
// client wrote it. A row with a numbering must have a table whose key columns NumberNewRow knows.
constexpr ProviderSpec ProviderSpecs[] = {
    {u"DtsPTemporal", u"", u""},
    {u"DtsPExiste", u"", u""},
    {u"DtsPGnDloge", u"SELECT * FROM GN_DLOGE", u"GN_DLOGE"},
    {u"DtsPGnNotas", u"SELECT * FROM GN_NOTAS", u"GN_NOTAS", Numbering::NoteWithinForm},
    {u"DtsPGnUsuar", u"SELECT COD_USUA, NOM_USUA FROM GN_USUAR", u"GN_USUAR"},
    {u"DtsPGnConot", u"SELECT * FROM GN_CONOT WHERE FOR_NOTA = :FOR_NOTA AND RMT_NOTA = :RMT_NOTA", u"GN_CONOT"},
    {u"DtsPGnNfile", u"SELECT * FROM GN_NFILE WHERE FOR_NOTA = :FORNOTA AND RMT_NOTA = :RMTNOTA", u"GN_NFILE"},
    {u"DtsPGnRadju",
     u"SELECT * FROM GN_RADJU WHERE COD_EMPR = :COD_EMPR AND PRO_CODI = :PRO_CODI AND RAD_LLAV = :RAD_LLAV",
     u"GN_RADJU", Numbering::HeaderWithinCompany},
    {u"DtsPGnAdjun", u"SELECT * FROM GN_ADJUN WHERE COD_EMPR = :COD_EMPR AND RAD_CONT = :RAD_CONT ORDER BY ADJ_CONT",
     u"GN_ADJUN", Numbering::AttachmentWithinHeader},
    {u"DtsPGnAdjFile",
     u"SELECT * FROM GN_ADJFI WHERE COD_EMPR = :COD_EMPR AND RAD_CONT = :RAD_CONT AND ADJ_CONT = :ADJ_CONT",
     u"GN_ADJFI"},
    {u"PrGeneral", u"SELECT * FROM GN_PROGR", u"GN_PROGR"},
    {u"DtsGnEmpre", u"SELECT * FROM GN_EMPRE WHERE COD_EMPR = :PSM_COD_EMPR", u"GN_EMPRE"},
    {u"DtsPGnUempr", u"SELECT * FROM GN_UEMPR WHERE COD_USUA = :P_COD_USUA", u"GN_UEMPR"},
    {u"DtsPCWord", u"SELECT * FROM GN_CWORD", u"GN_CWORD"},
    {u"DtsPGnDgraf", u"SELECT * FROM GN_DGRAF", u"GN_DGRAF"},
    {u"DtsPGnDdgra", u"SELECT * FROM GN_DDGRA", u"GN_DDGRA"},
};

// Answers null for an unknown name. The pointer goes into a constant table, so it stays valid for
// the life of the program.
const ProviderSpec *FindSpec(const QString &name)
{
    for (const ProviderSpec &spec : ProviderSpecs) {
        if (SameText(name, QStringView(spec.name)))
            return &spec;
    }
    return nullptr;
}

/// The log database is this server's own database; the log component is told where it is in its own terms.
struct LogTarget {
    QString server;
    QString database;
    QString user;
    QString password;
};

// A SQLite target gives the server name "SQLITE", the file, and no user or password. A PostgreSQL
// target on host db1 and port 5432 gives "db1:5432", with the password read from the environment
// because the target does not hold one.
LogTarget LogTargetOf(const DatabaseTarget &target)
{
    if (target.kind == DatabaseTarget::Kind::SQLite)
        return {QStringLiteral("SQLITE"), target.database, {}, {}};
    return {QStringLiteral("%1:%2").arg(target.host).arg(target.port), target.database, target.user,
            qEnvironmentVariable("PGPASSWORD")};
}

// An empty value and a numeric 0 both ask for a number. Any other value, also one that is not a
// number, is the client's own and is kept.
bool IsUnnumbered(const QVariant &value)
{
    return !HasValue(value) || (IsNumber(value) && ToFloat(value) == 0);
}

} // namespace

struct ServerModule::Providers {
    // The provider points to its query. Members are destroyed in reverse order, so with the query
    // declared first the provider goes before it.
    struct Entry {
        std::unique_ptr<SQuery> query;
        std::unique_ptr<SProvider> provider;
    };
    std::map<QString, Entry> entries;
    /// Runs the statements of EjecutarSQL, so that they reach the statement log as the providers' do.
    std::unique_ptr<SQuery> statements;
};

namespace {

// Copies the user's identity into the query once, when it is made. A later change of user does not
// reach an existing query, which is why ProgramLogin discards them.
void Configure(SQuery &query, const SignedOnUser &user, const LogTarget &log)
{
    query.SetSUser(user.user);
    query.SetSProgramName(user.program);
    query.SetSIPcliente(user.clientAddress);
    query.SetSLogSQL(true);
    query.SetSTiempoLog(QStringLiteral("S"));
    query.SetSHostNameLog(log.server);
    query.SetSDataBaseLog(log.database);
    query.SetSUserDataBaseLog(log.user);
    query.SetSPasswordDataBaseLog(log.password);
}

} // namespace

// database_ works on the connection that connection_ owns, so the connection must be open first.
// Members are initialised in the order of their declaration in the class, not in the order of this
// list.
ServerModule::ServerModule(const ModuleSettings &settings, ExecuteAnswer answer)
    : settings_(settings), answer_(answer), connection_(OpenConnection(settings.database)),
      database_(std::make_unique<ServerDatabase>(settings.database, *connection_)),
      providers_(std::make_unique<Providers>())
{}

ServerModule::~ServerModule()
{
    // The providers and their queries go before the connection they run on.
    providers_.reset();
    // This object only borrows the connection, so it has to go before it as well.
    database_.reset();
}

// Methods that read user_ without a check of their own count on this having passed. Invoke and
// Provider call it before they reach such code.
void ServerModule::RequireSignOn(const QString &what) const
{
    if (!user_)
        throw DatabaseError(QStringLiteral("No se ha iniciado sesión en el servidor: %1 no está disponible antes de "
                                           "ProgramLogin.")
                                .arg(what));
}

// Methods without a result answer an empty variant. Errors that a method does not turn into a
// status of its own leave as exceptions.
QVariant ServerModule::Invoke(const QString &method, QVariantList &arguments)
{
    if (SameText(method, u"Set_Appserver")) {
        SetAppserver(arguments);
        return {};
    }
    if (SameText(method, u"ProgramLogin"))
        return ProgramLogin(arguments);

    // The two methods above must work without a user: one says how the client came, the other
    // makes the user. Anything handled below this line may use user_ freely, so a new method that
    // needs the user belongs below it.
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

// Reads the request from argument 0, writes the reply to 1 and the message to 2, and answers the
// sign-on's code.
int ServerModule::ProgramLogin(QVariantList &arguments)
{
    EnsureArguments(arguments, 3);
    // Whatever happens now, the connection is no longer signed on as before.
    user_.reset();
    // Done before the sign-on is tried, so a refused or failed attempt leaves no provider of the
    // earlier user behind.
    providers_->entries.clear();
    providers_->statements.reset();
    // The reply starts as an empty list, and stays so when the sign-on is refused with code 1 or
    // raises a database error.
    arguments[1] = QVariantList();
    SignOnResult result;
    try {
        result = SignOn(*database_, SignOnRequest::Read(arguments[0]));
    } catch (const DatabaseError &error) {
        // A database error is told to the client like a refusal, with code 1 and its text as the
        // message, and user_ stays empty. Errors of other types go on to the caller.
        arguments[2] = error.Message();
        return 1;
    }
    // A refusal tells nothing about the user beyond its message.
    if (result.code != 1)
        arguments[1] = result.reply.ToVariant();
    arguments[2] = result.message;
    // The one place where user_ gets a value; until it does, RequireSignOn refuses the other
    // methods.
    user_ = std::move(result.user);
    // Providers made for an earlier sign-on log and audit in that user's name: the next use makes them afresh.
    providers_->entries.clear();
    providers_->statements.reset();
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
    // The company may come bare or as the first element of a list: 7 and [7] both choose company
    // 7.
    const QVariant value = arguments[0].typeId() == QMetaType::QVariantList && !arguments[0].toList().isEmpty()
                               ? arguments[0].toList().front()
                               : arguments[0];
    int company = 0;
    try {
        company = ToInteger(value);
    } catch (const ConversionError &) {
        throw DatabaseError(QStringLiteral("El código de la empresa no es un número."));
    }
    // Checked before anything is assigned, so a refused company leaves the one chosen earlier in
    // force. Later calls read the company from user_, which makes this the gate for it.
    if (!user_->companies.contains(company))
        throw DatabaseError(
            QStringLiteral("El usuario %1 no tiene permiso para la empresa %2.").arg(user_->user).arg(company));
    user_->company = company;
}

// Runs one or more statements as a unit. The status goes out twice, as the result and in argument
// 1, with the error text or an empty string in argument 2.
int ServerModule::EjecutarSQL(QVariantList &arguments)
{
    EnsureArguments(arguments, 3);
    // The two registered classes answer with opposite numbers. Under OneIsRan success is 1 and
    // failure 0; under OneIsFailed success is 0 and failure 1.
    const int ran = answer_ == ExecuteAnswer::OneIsRan ? 1 : 0;
    const int failed = answer_ == ExecuteAnswer::OneIsRan ? 0 : 1;
    try {
        const StatementCall call = StatementCall::Read(arguments[0]);
        const StatementList list = StatementList::Split(call.text);
        if (list.statements.isEmpty())
            throw DatabaseError(QStringLiteral("No se recibió la sentencia que se debe ejecutar."));
        // The values are bound once over the whole list, and each statement below is then given
        // the same set of parameters.
        const TParams params = BindInOrder(list, call.values);
        SQuery &query = StatementQuery();
        // Declared inside the try, so when the third statement fails the first two are rolled back
        // before the handler below runs.
        ServerTransaction transaction(*database_);
        for (const QString &statement : list.statements) {
            query.SetSQLText(statement);
            query.Params().AssignValues(params);
            query.ExecSQL();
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

// Dispatches a second level of functions, named by the first element of the list in argument 0.
// Argument 1 becomes a list whose first element is the error message, empty on success, followed
// by the function's values; the result is 0 when it worked.
int ServerModule::Generic(QVariantList &arguments)
{
    EnsureArguments(arguments, 2);
    const QVariantList request = arguments[0].toList();
    const QString function = request.isEmpty() ? QString() : Trim(ToText(request.front()));
    // The message takes the first place from the start, because PostponeVacation writes to
    // reply[0] and the other branches append after it.
    QVariantList reply{QString()};
    int status = 0;
    if (SameText(function, u"FechaServidor"))
        reply.append(ToValue(DateTime::Now()));
    else if (SameText(function, u"VersionServidor"))
        reply << ServerVersion() << ServerDate();
    else if (SameText(function, u"AplazarVacaciones"))
        status = PostponeVacation(request, reply[0]);
    else {
        reply[0] = QStringLiteral("El servidor no tiene la función remota %1.").arg(QuotedName(function));
        status = 1;
    }
    arguments[1] = reply;
    return status;
}

// Moves vacation that falls inside an absence, through the payroll library. It checks the library,
// the data and the overlap in that order, and answers 1 with a message at the first that fails;
// conversion errors are turned into messages too, while database errors go on to the caller.
int ServerModule::PostponeVacation(const QVariantList &request, QVariant &message)
{
    // The HR library is loaded by name, as the product's installations place it beside the server.
    using Postpone = decltype(&::AplazarVacacXAusentismo);
    static SharedLibrary library;
    static Postpone postpone = nullptr;
    static std::once_flag loaded;
    // All modules in the process share one load, and call_once keeps two threads from doing it
    // together. A load that answers false is not tried again, so a library added later is found
    // only after a restart. The library object is static so that the function's address stays
    // valid.
    std::call_once(loaded, [] {
        if (library.Load(QStringLiteral("Halvorn.dll")))
            postpone = library.Resolve<std::remove_pointer_t<Postpone>>("AplazarVacacXAusentismo");
    });
    if (!postpone) {
        message = QStringLiteral("El servidor no tiene la librería de nómina Halvorn para aplazar vacaciones.");
        return 1;
    }
    // Element 0 is the function's name and the data are elements 1 to 10, hence 11. A list of 8
    // elements is reported as 7 of 10.
    if (request.size() < 11) {
        message =
            QStringLiteral("Faltan datos para aplazar las vacaciones: llegaron %1 de 10.").arg(request.size() - 1);
        return 1;
    }
    double employee = 0;
    int days = 0, caseNumber = 0;
    DateTime start, end, filed;
    double lateDays = 0;
    try {
        employee = ToFloat(request[1]);
        start = ToDateTime(request[4]);
        end = ToDateTime(request[5]);
        days = ToInteger(request[6]);
        // Elements 7, 9 and 10 may be empty and then count as 0, an unset date and 0. The other
        // elements are converted as they come.
        caseNumber = HasValue(request[7]) ? ToInteger(request[7]) : 0;
        filed = HasValue(request[9]) ? ToDateTime(request[9]) : DateTime();
        lateDays = HasValue(request[10]) ? ToFloat(request[10]) : 0;
    } catch (const ConversionError &error) {
        message = QStringLiteral("Los datos del aplazamiento no son válidos: ") + error.Message();
        return 1;
    }
    // Named variables rather than temporaries, so that the texts live until the library call has
    // returned. The sequence is passed on empty.
    const WideText contract(ToText(request[2])), type(ToText(request[3])), sequence, filing(ToText(request[8])),
        user(user_->user);
    WideText error;
    // The library works inside this transaction and leaves it to us: what it wrote stays only when it succeeded.
    ServerTransaction transaction(*database_);
    // Two clerks may send the same absence: the contract's row is held until this one is done, and an absence
    // whose vacation has already been moved behind it is not moved a second time.
    const TParams contractKey{{QStringLiteral("EMPRESA"), user_->company},
                              {QStringLiteral("EMPLEADO"), employee},
                              {QStringLiteral("CONTRATO"), ToText(request[2])}};
    // Writes the column to itself: no value changes, but the row is locked until the transaction
    // ends. It has to come before the count below, or two calls could both count the same days and
    // both go on to move them.
    database_->Execute(QStringLiteral("UPDATE NM_CONTR SET COD_EMPL = COD_EMPL WHERE COD_EMPR = :EMPRESA AND "
                                      "COD_EMPL = :EMPLEADO AND NRO_CONT = :CONTRATO"),
                       contractKey);
    TParams overlap = contractKey;
    overlap.Add(QStringLiteral("DESDE"), ToValue(start));
    overlap.Add(QStringLiteral("HASTA"), ToValue(end));
    // Two ranges meet when each starts no later than the other ends, both ends included. For an
    // absence from the 15th to the 18th, a vacation from the 10th to the 20th meets it (10 <= 18
    // and 20 >= 15); one that starts on the 19th does not.
    const auto meets = database_->Select(
        QStringLiteral("SELECT COUNT(*) FROM NM_DIASN D JOIN NM_PARCO P ON P.COD_EMPR = D.COD_EMPR AND P.COD_VACT = "
                       "D.COD_CONC WHERE D.COD_EMPR = :EMPRESA AND D.COD_EMPL = :EMPLEADO AND D.NRO_CONT = :CONTRATO "
                       "AND D.FEC_DESD <= :HASTA AND D.FEC_HAST >= :DESDE"),
        overlap);
    // Returning from here without a commit rolls the transaction back and so releases the
    // contract's row.
    if (meets.empty() || ToInteger(meets.front().at(0)) == 0) {
        message =
            QStringLiteral("Las vacaciones del contrato %1 no caen dentro de la ausencia del %2 al %3: ya se "
                           "aplazaron o no hay días que aplazar.")
                .arg(ToText(request[2]), FormatDateTime(u"dd/mm/yyyy", start), FormatDateTime(u"dd/mm/yyyy", end));
        return 1;
    }
    // The library gets the handle of this very connection; that is what puts its writes under the
    // transaction opened above.
    const int result = postpone(error.Out(), connection_->SharedCliHandle(), user_->company, employee, contract.Get(),
                                type.Get(), start.Serial(), end.Serial(), days, sequence.Get(), caseNumber,
                                filing.Get(), filed.Serial(), lateDays, user.Get());
    if (result == 0)
        transaction.Commit();
    // The library's text is passed on after a success too. A result other than 0 is answered as 1,
    // and the transaction is then rolled back on the way out.
    message = error.Text();
    return result == 0 ? 0 : 1;
}

// Writes the time of leaving on the session row that belongs to this sign-on. Calling it again
// replaces the time with the later one.
void ServerModule::ActualizarSalidas(QVariantList &arguments)
{
    EnsureArguments(arguments, 1);
    database_->Execute(
        QStringLiteral("UPDATE GN_SESIO SET FEC_SALI = :SALIDA WHERE NUM_SESI = :SESION"),
        {{QStringLiteral("SALIDA"), ToValue(DateTime::Now())}, {QStringLiteral("SESION"), user_->session}});
}

// Turns one to four codes, from the widest level to the narrowest, into as many names. Argument 1
// gets the names and argument 2 the message; the result is 1 only when the codes themselves cannot
// be used.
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
        // An empty code counts as 0, which the loop below answers with an empty name, so positions
        // in the answer match those in the request.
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
            // For the codes 5, 8, 3 at level 1 this gives 5, 8, 0, 0, the row of department 8
            // itself. The level test also keeps the index inside the vector when fewer than four
            // codes came, since level is below its size.
            auto code = [&](size_t index) { return index <= level ? numbers[index] : 0; };
            rows =
                database_->Select(QStringLiteral("SELECT NOM_MPIO FROM GN_DIVIP WHERE COD_PAIS = :PAIS AND COD_DPTO = "
                                                 ":DPTO AND COD_MPIO = :MPIO AND COD_LOCA = :LOCA"),
                                  {{QStringLiteral("PAIS"), code(0)},
                                   {QStringLiteral("DPTO"), code(1)},
                                   {QStringLiteral("MPIO"), code(2)},
                                   {QStringLiteral("LOCA"), code(3)}});
        }
        // A code without a row is not an error: its name reads "NO EXISTE", the other levels are
        // still looked up, and the status stays 0.
        names.append(rows.empty() ? QStringLiteral("NO EXISTE") : Trim(ToText(rows.front().at(0))));
    }
    arguments[1] = names;
    arguments[2] = QString();
    return 0;
}

// Made at the first use after a sign-on and kept until the next one. It reads user_, so it may be
// called only once a user is signed on.
SQuery &ServerModule::StatementQuery()
{
    if (!providers_->statements) {
        providers_->statements = std::make_unique<SQuery>();
        providers_->statements->setObjectName(QStringLiteral("QryEjecutarSQL"));
        providers_->statements->SetConnection(connection_.get());
        Configure(*providers_->statements, *user_, LogTargetOf(settings_.database));
    }
    return *providers_->statements;
}

// Gives an inserted row its key when the client left it empty or 0, and leaves updates, deletes
// and keys chosen by the client alone. The numbering comes as an int because its enum is known
// only in this source. In each branch the text passed to NextNumber names the same scope that the
// query filters by, so a change to one must be made in the other.
void ServerModule::NumberNewRow(const QString &table, int numbering, DeltaRecord &record)
{
    if (record.Kind() != UpdateKind::Insert)
        return;
    const QVariant company = record.Value(u"COD_EMPR");
    if (Numbering(numbering) == Numbering::HeaderWithinCompany) {
        if (!IsUnnumbered(record.Value(u"RAD_CONT")))
            return;
        // The scope is the company: for company 3 the text is "GN_RADJU:3".
        const int number = NextNumber(*database_, QStringLiteral("%1:%2").arg(table, ToText(company)),
                                      QStringLiteral("SELECT MAX(RAD_CONT) FROM GN_RADJU WHERE COD_EMPR = :EMPRESA"),
                                      {{QStringLiteral("EMPRESA"), company}});
        record.SetNewValue(u"RAD_CONT", number);
    } else if (Numbering(numbering) == Numbering::AttachmentWithinHeader) {
        if (!IsUnnumbered(record.Value(u"ADJ_CONT")))
            return;
        // The attachment is numbered within its header, so the header's own number must already be
        // in the record at this point.
        const QVariant header = record.Value(u"RAD_CONT");
        const int number = NextNumber(
            *database_, QStringLiteral("%1:%2:%3").arg(table, ToText(company), ToText(header)),
            QStringLiteral("SELECT MAX(ADJ_CONT) FROM GN_ADJUN WHERE COD_EMPR = :EMPRESA AND RAD_CONT = :CABECERA"),
            {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("CABECERA"), header}});
        record.SetNewValue(u"ADJ_CONT", number);
    } else if (Numbering(numbering) == Numbering::NoteWithinForm) {
        // Alerts arrive with 0, several at a time and from several screens at once; a note keyed by its form and a
        // number of its own never takes the place of another.
        if (!IsUnnumbered(record.Value(u"RMT_NOTA")) || record.IndexOf(u"FOR_NOTA") < 0)
            return;
        const QVariant form = record.Value(u"FOR_NOTA");
        // The table's name is fixed here, so notes that arrive through an ad-hoc provider share
        // their numbering with those from DtsPGnNotas.
        const int number = NextNumber(*database_, QStringLiteral("GN_NOTAS:%1").arg(ToText(form)),
                                      QStringLiteral("SELECT MAX(RMT_NOTA) FROM GN_NOTAS WHERE FOR_NOTA = :FORMA"),
                                      {{QStringLiteral("FORMA"), form}});
        record.SetNewValue(u"RMT_NOTA", number);
    }
}

// Finds the provider or makes it at its first use, tied to this connection and user. The reference
// stays good until the next ProgramLogin or the end of the module, so a caller must not keep it
// across a sign-on.
DataProvider &ServerModule::Provider(const QString &name)
{
    RequireSignOn(QStringLiteral("el proveedor %1").arg(name));
    const ProviderSpec *spec = FindSpec(name);
    if (!spec)
        throw DatabaseError(QStringLiteral("El servidor no tiene el proveedor %1.").arg(name));
    // The key is the spelling in the table of specs, so names that SameText takes as equal lead to
    // one provider.
    const QString key = QString::fromUtf16(spec->name);
    auto found = providers_->entries.find(key);
    if (found != providers_->entries.end())
        return *found->second.provider;

    const LogTarget log = LogTargetOf(settings_.database);
    Providers::Entry entry;
    entry.query = std::make_unique<SQuery>();
    // Takes the prefix off the name: "DtsPGnNotas" gives "QryGnNotas", and "DtsGnEmpre" gives
    // "QryGnEmpre".
    entry.query->setObjectName(QStringLiteral("Qry") + key.mid(key.startsWith(QLatin1String("DtsP")) ? 4 : 3));
    entry.query->SetConnection(connection_.get());
    entry.query->SetSQLText(QString::fromUtf16(spec->sql));
    entry.query->SetSMainTable(QString::fromUtf16(spec->table));
    // A change must find the fields that it writes as the client read them: two screens that edit the same field of a
    // row never overwrite each other unseen, the second is refused and offered for reconciling.
    entry.query->Updates().mode = UpdateMode::WhereChanged;
    Configure(*entry.query, *user_, log);

    // The provider gets the user and the log target again, for its own auditing; what Configure
    // set on the query does not cover it.
    entry.provider = std::make_unique<SProvider>();
    entry.provider->setObjectName(key);
    entry.provider->SetDataSet(entry.query.get());
    entry.provider->SetSAuditoria(QStringLiteral("S"));
    entry.provider->SetSProgramName(user_->program);
    entry.provider->SetSIPcliente(user_->clientAddress);
    entry.provider->SetSHostNameLog(log.server);
    entry.provider->SetSDataBaseLog(log.database);
    entry.provider->SetSUserDataBaseLog(log.user);
    entry.provider->SetSPasswordDataBaseLog(log.password);
    if (spec->numbering != Numbering::None) {
        const QString table = QString::fromUtf16(spec->table);
        const int numbering = int(spec->numbering);
        // The hook outlives this call, so it copies the table and the numbering. It may hold the
        // module itself, because the destructor drops the providers before anything else.
        entry.provider->BeforeUpdateRecord = [this, table, numbering](TDataSetProvider &, TDataSet &,
                                                                      DeltaRecord &record, UpdateKind) {
            NumberNewRow(table, numbering, record);
        };
        if (spec->numbering == Numbering::AttachmentWithinHeader) {
            // The content of an attachment goes with it, in the same transaction, whoever deletes the attachment.
            entry.provider->AfterUpdateRecord = [this](TDataSetProvider &, TDataSet &, const DeltaRecord &record,
                                                       UpdateKind kind) {
                if (kind != UpdateKind::Delete)
                    return;
                // The key comes from the old values, which are what identifies a row that is being
                // deleted.
                database_->Execute(QStringLiteral("DELETE FROM GN_ADJFI WHERE COD_EMPR = :EMPRESA AND RAD_CONT = "
                                                  ":CABECERA AND ADJ_CONT = :ADJUNTO"),
                                   {{QStringLiteral("EMPRESA"), record.OldValue(u"COD_EMPR")},
                                    {QStringLiteral("CABECERA"), record.OldValue(u"RAD_CONT")},
                                    {QStringLiteral("ADJUNTO"), record.OldValue(u"ADJ_CONT")}});
            };
        }
    } else if (QStringView(spec->table).isEmpty()) {
        // The ad-hoc providers write to whatever table the client read; notes written through them are numbered as
        // through their own provider. Only such a delta pays for the hook: any other keeps the cheaper single write.
        SProvider *provider = entry.provider.get();
        // Runs for each delta before its rows are written, and decides afresh whether they need
        // numbering, as the same provider may get another table next time. The plain pointer stays
        // valid because the provider that it points to also owns this hook.
        entry.provider->OnBeforeApplyUpdates = [this, provider](TDataSetProvider &, Delta &delta) {
            QString table;
            for (const FieldDef &field : delta.fields) {
                if (table.isEmpty() && !field.table.isEmpty())
                    table = field.table;
            }
            // The first field that names a table decides. When no field does, the table is read
            // from the delta's statement.
            if (table.isEmpty())
                table = FirstTableOf(delta.commandText);
            if (SameText(table, u"GN_NOTAS"))
                provider->BeforeUpdateRecord = [this](TDataSetProvider &, TDataSet &, DeltaRecord &record, UpdateKind) {
                    NumberNewRow(QStringLiteral("GN_NOTAS"), int(Numbering::NoteWithinForm), record);
                };
            else
                provider->BeforeUpdateRecord = decltype(provider->BeforeUpdateRecord)::Handler();
        };
    }
    // Taken before the entry is moved into the map. The move hands over the pointers and leaves
    // the objects where they are, so this reference and the provider's link to its query still
    // hold.
    DataProvider &provider = *entry.provider;
    providers_->entries.emplace(key, std::move(entry));
    return provider;
}

// Gives the log workers a limited time to finish, and goes on without telling the caller whether
// they did.
void FinishServerLogs()
{
    (void)WaitForLogWorkers(10'000);
}

// Registers the two classes that clients can ask for; they differ only in the numbers that
// EjecutarSQL answers with.
void RegisterServerClasses(ApplicationServer &server, const ModuleSettings &settings)
{
    // The settings are copied into the factory, which may run long after this call. Each run makes
    // a module with a connection of its own, so sign-ons and transactions of different modules
    // stay apart.
    server.RegisterClass(QString::fromUtf16(MasterServerClass),
                         [settings] { return std::make_unique<ServerModule>(settings, ExecuteAnswer::OneIsRan); });
    server.RegisterClass(QString::fromUtf16(ProcessServerClass),
                         [settings] { return std::make_unique<ServerModule>(settings, ExecuteAnswer::OneIsFailed); });
}

} // namespace tavrin
