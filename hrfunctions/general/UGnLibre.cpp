/*
 * Keeps the error log and the flag log of a process run, and offers the file, query and place-name
 * helpers that go with them. A run starts with `InicLog` or `InicLogCache`, which fix the company,
 * user, program, session and thread that later rows carry. Messages then go straight to GN_DLOGE,
 * through a cache written in batches, or into a list in memory; `RptErrores` joins the stored and
 * the in-memory messages for the viewer. The log writes on the connection given by the caller,
 * while flags and their numbers use `DBGnLibre`. Neither the log nor the flags can be written
 * before their start method has run.
 */
#include "hrfunctions/general/UGnLibre.h"

#include "hrfunctions/general/SqlRows.h"

#include "platform/core/Dispatch.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Library.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/widgets/DBGrid.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tavrin {
namespace {

// Length of the in-memory list's text field, and of the text that `GrabarLog` caches or inserts as
// a first row.
constexpr int LogTextLimit = 1024;
// Number of cached messages that sets off a write to the database.
constexpr int LogBatch = 50;

const QString NoProgram = QStringLiteral("Error al iniciar Log de Errores: El código de programa no ha sido encontrado "
                                         "en el maestro de programas.");

// Picks out the log row of one run and thread. Both the count and the append in `WriteDirect` use
// it, so they must agree on the same row. RTRIM and UPPER make the match ignore trailing blanks
// and case in the stored user and program; the caller trims its own values.
QStringList LogKeyCondition()
{
    return {QStringLiteral(" WHERE COD_EMPR = :PSM_COD_EMPR "), QStringLiteral("   AND RMT_LOGP = :PIN_RMT_LOGP "),
            QStringLiteral("   AND UPPER(RTRIM(COD_USUA)) = UPPER(:PST_COD_USUA) "),
            QStringLiteral("   AND UPPER(RTRIM(COD_PROG)) = UPPER(:PST_COD_PROG) "),
            QStringLiteral("   AND RMT_THRD = :PIN_RMT_THRD ")};
}

// Writes one line with a Windows line end in the program's code page. The flush after each line
// puts it in the file at once and lets a write error surface here, on the line that caused it. The
// file must already be open for writing.
void WriteLine(QFile &file, const QString &text, const QString &what)
{
    if (!file.isOpen() || !file.isWritable())
        throw FileError(QStringLiteral("Error de entrada y salida: el archivo %1 no está abierto").arg(what));
    const QByteArray line = ToCodePage(text) + "\r\n";
    if (file.write(line) != line.size() || !file.flush())
        throw FileError(QStringLiteral("Error de entrada y salida en el archivo %1: %2").arg(what, file.errorString()));
}

} // namespace

// Takes the name from the link that Linux keeps to the running executable, and drops ".exe" in any
// case. If the link cannot be read the name is empty, which `InicLog` then refuses.
QString RunningProgramName()
{
    QString name = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
    name.remove(QStringLiteral(".exe"), Qt::CaseInsensitive);
    return name;
}

TDtmGnLibre::TDtmGnLibre(QObject *parent) : QObject(parent)
{
    DBGnLibre.setObjectName(QStringLiteral("DBGnLibre"));
}

TDtmGnLibre::~TDtmGnLibre() = default;

void GnLibreDatabase::SetConnected(bool connected)
{
    // Must be worked out before the base call, after which the connection already counts as open.
    // Setting an open connection to connected again therefore does not repeat the session
    // settings.
    const bool connecting = connected && !Connected();
    SDatabase::SetConnected(connected);
    if (connecting)
        library_.DBGnLibreAfterConnect();
}

// Session settings last only as long as the connection, so they are sent after each connect. Both
// date settings make the server read dates day first: 03/04/2024 is the third of April. On MSSQL
// the affected-row counts are also switched on, since `ReserveNumbers` decides by such a count
// whether it locked the counter row.
void TDtmGnLibre::DBGnLibreAfterConnect()
{
    const QString driver = UpperAscii(DBGnLibre.DriverName());
    if (driver == u"MSSQL") {
        (void)DBGnLibre.ExecSQL(QStringLiteral("SET NOCOUNT OFF"));
        (void)DBGnLibre.ExecSQL(QStringLiteral("SET DATEFORMAT dmy"));
    } else if (driver == u"ORA") {
        (void)DBGnLibre.ExecSQL(QStringLiteral("ALTER SESSION SET NLS_DATE_FORMAT = 'DD/MM/YYYY'"));
    }
}

// Strips driver and schema marks wherever they stand in the text, not only in front: "[ODBC][SQL
// Server]Invalid object 'dbo.GN_PROGR'" becomes "Invalid object 'GN_PROGR'".
QString TDtmGnLibre::CleanMessage(QString message)
{
    static const char *const prefixes[] = {"[Phys]",
                                           "[ODBC]",
                                           "[Microsoft]",
                                           "[SQL Server Native Client 10.0]",
                                           "[SQL Server Native Client 11.0]",
                                           "[SQL Server Native Client 12.0]",
                                           "[SQL Server]",
                                           "dbo.",
                                           "[Firedac]"};
    for (const char *prefix : prefixes)
        message.remove(QLatin1String(prefix), Qt::CaseInsensitive);
    return message;
}

// A numeric code is written without decimals, so 15.0 reads "15"; any other code goes in as its
// own text.
QString TDtmGnLibre::CodeText(const QVariant &code)
{
    return EsNumero(code) ? FormatFloat(u"0", ToFloat(code)) : ToText(code);
}

// The list is made on first use and opened again if it was closed, so callers can rely on an open
// data set with its one field. Use this method and not the member, which may still be null.
SClientDataSet &TDtmGnLibre::CdsRptErrores()
{
    if (!cdsRptErrores_) {
        cdsRptErrores_ = std::make_unique<SClientDataSet>(nullptr, DataSetEdition::Library());
        cdsRptErrores_->setObjectName(QStringLiteral("CdsRptErrores"));
    }
    if (!cdsRptErrores_->Active())
        cdsRptErrores_->CreateDataSet({FieldDef{QStringLiteral("TXT_ERRO"), FieldType::String, LogTextLimit}});
    return *cdsRptErrores_;
}

TDbConnection &TDtmGnLibre::LogConnection() const
{
    // The pointer is set by the long `InicLog` and by `InicBanderas`. It is not owned, so the
    // caller's connection must outlive the logging.
    if (!logConnection_)
        throw DatabaseError(QStringLiteral("El log de errores no se ha iniciado sobre una base de datos"));
    return *logConnection_;
}

// Clears the error mark and the in-memory list for a new run but leaves the connection, the
// program and the cached rows alone. It also switches caching off, so later messages are written
// directly.
void TDtmGnLibre::InicLog()
{
    gBoCacheLogErrores = false;
    gBoIndErro = false;
    CdsRptErrores().EmptyDataSet();
}

void TDtmGnLibre::InicLog(const QString &pStNomProg, qint16 pSmCodigoEmpresa, qint32 pInSessionID,
                          TDbConnection &pDataBase, const QString &pStCodUsua, DateTime pDtFecProc, const QString &,
                          qint32 pInThreadID)
{
    gBoCacheLogErrores = false;
    // A user that is already set wins over the one passed in, whereas company, program and session
    // are replaced at each start.
    if (IsBlank(gStCodUsua))
        gStCodUsua = pStCodUsua;
    gStCodProg = pStNomProg;
    gSmCodigoEmpresa = pSmCodigoEmpresa;
    gBoIndErro = false;
    CdsRptErrores().EmptyDataSet();
    logConnection_ = &pDataBase;
    // Without a program name the executable's own name is used, and it has to pass the same check
    // against GN_PROGR.
    if (IsBlank(gStCodProg))
        gStCodProg = RunningProgramName();
    if (IsBlank(gStCodProg))
        throw DatabaseError(NoProgram);
    const SqlRows program = Select(pDataBase,
                                   {QStringLiteral("SELECT COD_PROG FROM GN_PROGR WHERE UPPER (COD_PROG) = "
                                                   "UPPER (:PSTCODPROG)")},
                                   {{"PSTCODPROG", gStCodProg}});
    if (program.Empty())
        throw DatabaseError(NoProgram);
    // The spelling held in GN_PROGR replaces the caller's, so that log rows carry the program as
    // it is registered.
    gStCodProg = program.Text(0, u"COD_PROG").trimmed();
    gDtFecProc = pDtFecProc;
    gInRmtLogP = pInSessionID;
    gInRmtThrd = pInThreadID;

    const bool mssql = pDataBase.DriverName() == u"MSSQL";
    const bool oracle = pDataBase.DriverName() == u"ORA";
    // Builds the statement that adds a message to an existing row on a new line. MSSQL joins text
    // with "+", and the cast to NVARCHAR(MAX) lets the result grow past the limit of ordinary
    // strings; the other databases use "||".
    QStringList append{QStringLiteral(" UPDATE GN_DLOGE SET "),
                       mssql ? QStringLiteral(" TXT_ERRO = CAST(TXT_ERRO AS NVARCHAR(MAX)) + CHAR(13) + CHAR(10) + "
                                              ":PST_TXT_ERRO ")
                             : QStringLiteral(" TXT_ERRO = TXT_ERRO || CHR(13)||CHR(10) || :PST_TXT_ERRO ")};
    append += LogKeyCondition();
    appendSql_ = append.join(u'\n');
    // Oracle is given 0 and numbers the row itself; the others are given the next number of the table's counter.
    insertSql_ =
        QStringLiteral("INSERT INTO GN_DLOGE (ACT_USUA, ACT_HORA, ACT_ESTA, COD_EMPR, RMT_LOGP, COD_USUA, "
                       "COD_PROG, FEC_PROC, RMT_THRD, TXT_ERRO, RMT_ERRO) VALUES (:PST_ACT_USUA, :PDT_ACT_HORA, "
                       ":PST_ACT_ESTA, :PSM_COD_EMPR, :PIN_RMT_LOGP, :PST_COD_USUA, :PST_COD_PROG, :PDT_FEC_PROC, "
                       ":PIN_RMT_THRD, :PST_TXT_ERRO, :PIN_RMT_ERRO)");
    Q_UNUSED(oracle)
}

void TDtmGnLibre::InicLogCache(const QString &pStNomProg, qint16 pSmCodigoEmpresa, qint32 pInSessionID,
                               TDbConnection &pDataBase, const QString &pStCodUsua, DateTime pDtFecProc,
                               const QString &pStSqlQbe, qint32 pInThreadID)
{
    // Must come before the flag is set, because `InicLog` turns caching off. If it raises, caching
    // stays off.
    InicLog(pStNomProg, pSmCodigoEmpresa, pInSessionID, pDataBase, pStCodUsua, pDtFecProc, pStSqlQbe, pInThreadID);
    // Rows still pending from an earlier run are dropped, so write them with `AplicarLogCache`
    // before starting a new one.
    cache_.clear();
    gBoCacheLogErrores = true;
}

// Logs a message under a code in bold, either into the cache or directly. The tags are kept on
// purpose, since the report renders them.
void TDtmGnLibre::GrabarLog(const QVariant &pVaCodigo, const QString &pStMenErro)
{
    const QString message = CleanMessage(pStMenErro);
    // Set before the write, so the run counts as having errors even if the log itself cannot be
    // written.
    gBoIndErro = true;
    const QString text = QStringLiteral("<b>") + CodeText(pVaCodigo) + QStringLiteral(":</b>  ") + message;
    if (gBoCacheLogErrores) {
        Cache(text.left(LogTextLimit));
        return;
    }
    // Both lengths are passed on: the whole text is appended to a row that exists, while the text
    // cut to 1024 characters starts a new one.
    WriteDirect(text, text.left(LogTextLimit));
}

// The same path as `GrabarLog` for a message without a code: no bold heading is put in front.
void TDtmGnLibre::GrabarLogQ2(const QString &pStMenErro)
{
    const QString message = CleanMessage(pStMenErro);
    gBoIndErro = true;
    if (gBoCacheLogErrores) {
        Cache(message);
        return;
    }
    WriteDirect(message, message);
}

void TDtmGnLibre::Cache(const QString &text)
{
    // The time is taken now, so a row shows when the error happened and not when its batch was
    // written.
    cache_.push_back({DateTime::Now(), text});
    // A failed write leaves the rows in place. The size then stays at or above 50, so each further
    // message tries the whole batch again.
    if (cache_.size() >= std::size_t(LogBatch))
        AplicarLogCache();
}

// Keeps one row for each company, session, user, program and thread. The first message inserts it
// and later ones are appended to its text, one to a line. The cache differs here: it stores a row
// for each message.
void TDtmGnLibre::WriteDirect(const QString &text, const QString &firstText)
{
    try {
        TDbConnection &connection = LogConnection();
        // User and program are trimmed and put in upper case to match the key condition. The
        // insert below uses them as they were given, which the condition still finds because it
        // folds the column too.
        TParams key{{"PSM_COD_EMPR", gSmCodigoEmpresa},
                    {"PIN_RMT_LOGP", gInRmtLogP},
                    {"PST_COD_USUA", UpperAscii(gStCodUsua.trimmed())},
                    {"PST_COD_PROG", UpperAscii(gStCodProg.trimmed())},
                    {"PIN_RMT_THRD", gInRmtThrd}};
        QStringList count{QStringLiteral("SELECT COUNT(*) AS CONTEO FROM GN_DLOGE ")};
        count += LogKeyCondition();
        const SqlRows rows = Select(connection, count, key);
        if (ToInteger(rows.Value(0, u"CONTEO")) > 0) {
            key.Add("PST_TXT_ERRO", text);
            (void)connection.ExecSQL(appendSql_, key);
            return;
        }
        const bool oracle = connection.DriverName() == u"ORA";
        TParams values{{"PST_ACT_USUA", gStCodUsua}, {"PDT_ACT_HORA", ToValue(DateTime::Now())},
                       {"PST_ACT_ESTA", "A"},        {"PSM_COD_EMPR", gSmCodigoEmpresa},
                       {"PIN_RMT_LOGP", gInRmtLogP}, {"PST_COD_USUA", gStCodUsua},
                       {"PST_COD_PROG", gStCodProg}, {"PDT_FEC_PROC", ToValue(gDtFecProc)},
                       {"PIN_RMT_THRD", gInRmtThrd}, {"PST_TXT_ERRO", firstText}};
        // The number is reserved only when a row is really inserted; an append keeps the number of
        // the row it extends.
        values.Add("PIN_RMT_ERRO", oracle ? 0 : ReserveNumbers(connection, gSmCodigoEmpresa, "GN_DLOGE", "RMT_ERRO"));
        (void)connection.ExecSQL(insertSql_, values);
    } catch (const DatabaseError &error) {
        throw DatabaseError(QStringLiteral("Error GrabarLog: ") + error.Message());
    }
}

// Writes the pending rows in one transaction, so either the whole batch is stored or none of it.
// It must be called once more at the end of a run, because fewer than 50 pending rows do not set
// off a write by themselves. A failure is not reported: the only sign is that the rows are still
// pending.
void TDtmGnLibre::AplicarLogCache()
{
    // Nothing pending or no connection yet is a normal case here and not an error, unlike in
    // `WriteDirect`.
    if (cache_.empty() || !logConnection_)
        return;
    try {
        TDbConnection &connection = *logConnection_;
        Unit unit(connection);
        const bool oracle = connection.DriverName() == u"ORA";
        // One call reserves numbers for the whole batch: with 50 rows and 201 as the first, the
        // rows get 201 to 250. It runs inside the unit, so a rollback also gives the numbers back.
        int number =
            oracle ? 0 : ReserveNumbers(connection, gSmCodigoEmpresa, "GN_DLOGE", "RMT_ERRO", int(cache_.size()));
        for (const PendingRow &row : cache_) {
            const TParams values{{"PST_ACT_USUA", gStCodUsua},
                                 {"PDT_ACT_HORA", ToValue(row.stamp)},
                                 {"PST_ACT_ESTA", "A"},
                                 {"PSM_COD_EMPR", gSmCodigoEmpresa},
                                 {"PIN_RMT_LOGP", gInRmtLogP},
                                 {"PST_COD_USUA", gStCodUsua},
                                 {"PST_COD_PROG", gStCodProg},
                                 {"PDT_FEC_PROC", ToValue(gDtFecProc)},
                                 {"PIN_RMT_THRD", gInRmtThrd},
                                 {"PST_TXT_ERRO", row.text},
                                 {"PIN_RMT_ERRO", oracle ? 0 : number++}};
            (void)connection.ExecSQL(insertSql_, values);
        }
        unit.Commit();
        // Only after the commit has succeeded; clearing earlier would lose the messages if it
        // failed.
        cache_.clear();
    } catch (const std::exception &) { // the rows stay cached for the next try
    }
}

void TDtmGnLibre::AddClientRow(const QString &text)
{
    SClientDataSet &list = CdsRptErrores();
    list.Append();
    list.FieldByName(QStringLiteral("TXT_ERRO")).SetAsString(text.left(LogTextLimit));
    list.Post();
}

// Logs into the list in memory and touches no database, so it works before a log has been started
// on a connection. The messages reach the user through `RptErrores`, ahead of the stored ones.
void TDtmGnLibre::GrabarLogCli(const QVariant &pVaCodigo, const QString &pStMenErro)
{
    const QString message = CleanMessage(pStMenErro);
    gBoIndErro = true;
    AddClientRow(QStringLiteral("<b>") + CodeText(pVaCodigo) + QStringLiteral(":</b>  ") + message.trimmed());
}

void TDtmGnLibre::GrabarLogQ2Cli(const QString &pStMenErro)
{
    const QString message = CleanMessage(pStMenErro);
    gBoIndErro = true;
    AddClientRow(message.trimmed());
}

void TDtmGnLibre::GrabarTitulo(const QString &pStMenErro)
{
    WriteLine(gTxArcErro, pStMenErro + u' ', QStringLiteral("de errores"));
}

// Only answers the closing moment. Rows still in the cache are written by `AplicarLogCache`, not
// here.
void TDtmGnLibre::CerrarLog(DateTime, DateTime &pDtHorFina)
{
    pDtHorFina = DateTime::Now();
}

void TDtmGnLibre::CopiarErrores(const QString &pStErrores)
{
    // The data set loads from a file, so the packet passes through a temporary one. The flush is
    // needed because the load opens the file again by name; the file is removed when this object
    // goes out of scope.
    QTemporaryFile packet;
    if (!packet.open() || packet.write(pStErrores.toUtf8()) < 0 || !packet.flush())
        throw FileError(QStringLiteral("No se pudieron copiar los errores: %1").arg(packet.errorString()));
    SClientDataSet aux(nullptr, DataSetEdition::Library());
    aux.setObjectName(QStringLiteral("CdsRptErrorAux"));
    aux.LoadFromFile(packet.fileName());
    TField &text = aux.FieldByName(QStringLiteral("TEX_EROR"));
    SClientDataSet &list = CdsRptErrores();
    // The rows are added after those already in the list, and each text is moved from TEX_EROR to
    // TXT_ERRO.
    for (aux.First(); !aux.Eof(); aux.Next()) {
        list.Append();
        list.FieldByName(QStringLiteral("TXT_ERRO")).SetAsStringCut(text.AsString());
        list.Post();
    }
}

namespace {

// Runs a statement on the application server. The call takes one list with the statement and then
// its values, in the order of the placeholders, followed by two places that the server fills. A
// result of 1 means failure, and the third argument then holds the server's message.
void RunOnServer(TRemoteServer &server, const QString &statement, const QVariantList &values, const QString &prefix)
{
    QVariantList params{statement};
    params += values;
    QVariantList arguments{params, QVariant(), QString()};
    const QVariant result = server.AppServer().Invoke(QStringLiteral("EjecutarSQL"), arguments);
    if (ToInteger(result) == 1)
        throw DatabaseError(prefix + ToText(arguments.value(2)));
}

} // namespace

// Deletes the stored log of one session, first the detail rows and then the main one; an error in
// the first step keeps the second from running. The condition does not name the thread, so the
// rows of all threads of the session go.
void TDtmGnLibre::LimpiarLogErrores(TRemoteServer &pDcomCnction, qint16 pSmCodEmpr, qint32 pInSessionID,
                                    const QString &pStCodUsua, const QString &pStCodProg)
{
    const QVariantList values{pSmCodEmpr, pInSessionID, UpperAscii(pStCodUsua.trimmed()),
                              UpperAscii(pStCodProg.trimmed())};
    const QString condition = QStringLiteral(
        "  WHERE (COD_EMPR = :PSM_COD_EMPR)    AND (RMT_LOGP = :PIN_RMT_LOGP)    AND (UPPER(RTRIM(COD_USUA)) = "
        "UPPER(RTRIM(:PST_COD_USUA)))    AND (UPPER(RTRIM(COD_PROG)) = UPPER(RTRIM(:PST_COD_PROG))) ");
    RunOnServer(pDcomCnction, QStringLiteral(" DELETE FROM GN_DLOGE") + condition, values,
                QStringLiteral("Error al Borrar el Detalle del Log de Errores: "));
    RunOnServer(pDcomCnction, QStringLiteral(" DELETE FROM GN_LOGPR") + condition, values,
                QStringLiteral("Error al Borrar el Log de Errores: "));
}

// Here the session number is matched against RMT_IPRO, and the user and program are compared
// without regard to case but are not trimmed.
void TDtmGnLibre::LimpiarRegistroProc(TRemoteServer &pDcomCnction, qint16 pSmCodEmpr, qint32 pInSessionID,
                                      const QString &pStCodUsua, const QString &pStCodProg)
{
    RunOnServer(pDcomCnction,
                QStringLiteral(" DELETE FROM GN_RGPRO  WHERE (COD_EMPR = :PSM_COD_EMPR) AND        (RMT_IPRO = "
                               ":PIN_RMT_IPRO) AND        (UPPER (COD_USUA) = UPPER (:PST_COD_USUA)) AND        (UPPER "
                               "(COD_PROG) = UPPER (:PST_COD_PROG)) "),
                {pSmCodEmpr, pInSessionID, pStCodUsua, pStCodProg},
                QStringLiteral("Error al Borrar el Registro del Proceso: "));
}

// Prepares the flag log: it creates the folder of the flag file but does not open the file.
// Company and session are not passed in, so `InicLog` has to run first for the flag rows to carry
// them.
void TDtmGnLibre::InicBanderas(const QString &pStArchivoBanderas, TDbConnection &pDataBase, const QString &pStCodUsua,
                               DateTime pDtFecProc)
{
    const QString path = LocalPath(pStArchivoBanderas);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw FileError(
            QStringLiteral("No se pudo crear la carpeta del archivo de banderas %1").arg(pStArchivoBanderas));
    logConnection_ = &pDataBase;
    gQrTemporalB = std::make_unique<SQuery>(nullptr, Edition::Reduced);
    gQrTemporalB->setObjectName(QStringLiteral("gQrTemporalB"));
    gQrTemporalB->SetConnection(&DBGnLibre);
    if (gStCodProg.isEmpty())
        gStCodProg = RunningProgramName();
    if (gStCodUsua.isEmpty())
        gStCodUsua = pStCodUsua;
    gDtFecProc = pDtFecProc;
    // The company is copied at this moment, so a later change of company does not reach the
    // numbering until the flags are started again.
    gDataIB = {gSmCodigoEmpresa, QStringLiteral("GN_DLOGF"), QStringLiteral("RMT_FLAG")};
}

void TDtmGnLibre::GenerarBandera(const QString &pStMenBand)
{
    // The file comes first, so the flag's line is kept even when the insert below fails. A file
    // that is not open stops the method before the database is touched.
    WriteLine(gTxArcBand, pStMenBand, QStringLiteral("de banderas"));
    if (!gQrTemporalB)
        throw DatabaseError(QStringLiteral("Las banderas no se han iniciado"));
    gQrTemporalB->SetSQLText(QStringLiteral(
        "INSERT INTO GN_DLOGF (ACT_USUA, ACT_HORA, ACT_ESTA, COD_EMPR, RMT_LOGP, COD_USUA, COD_PROG, FEC_PROC, "
        "RMT_FLAG, "
        "TXT_FLAG) VALUES (:PSTACT_USUA, :PDTACT_HORA, :PSTACT_ESTA, :PSMCOD_EMPR, :PINRMT_LOGP, :PSTCOD_USUA, "
        ":PSTCOD_PROG, :PDTFEC_PROC, :PINRMT_FLAG, :PSTTXT_FLAG)"));
    TParams &params = gQrTemporalB->Params();
    params.Add("PSTACT_USUA", gStCodUsua);
    params.Add("PDTACT_HORA", ToValue(DateTime::Now()));
    params.Add("PSTACT_ESTA", "A");
    params.Add("PSMCOD_EMPR", gSmCodigoEmpresa);
    params.Add("PINRMT_LOGP", gInRmtLogP);
    params.Add("PSTCOD_USUA", gStCodUsua);
    params.Add("PSTCOD_PROG", gStCodProg);
    params.Add("PDTFEC_PROC", ToValue(gDtFecProc));
    // Outside a transaction the number is committed on its own before the insert runs, so a failed
    // insert leaves a gap in the sequence.
    params.Add("PINRMT_FLAG", GenerarRMT(gDataIB));
    params.Add("PSTTXT_FLAG", pStMenBand);
    (void)gQrTemporalB->ExecSQL();
}

void TDtmGnLibre::CerrarBanderas(DateTime, DateTime)
{
    if (gBoBanderasAbierto)
        gTxArcBand.close();
    gBoBanderasAbierto = false;
    // Without the query `GenerarBandera` raises an error until `InicBanderas` is called again.
    gQrTemporalB.reset();
}

qint32 TDtmGnLibre::GenerarRMT(const QVariantList &pDataIn)
{
    if (pDataIn.size() < 3)
        throw DatabaseError(QStringLiteral("GenerarRMT espera la empresa, la tabla y la columna"));
    return ReserveNumbers(DBGnLibre, ToInteger(pDataIn[0]), ToText(pDataIn[1]), ToText(pDataIn[2]));
}

namespace {

/// The name with "_" and the number before its extension, written as the caller wrote it (Windows paths included).
QString NumberedName(const QString &name, int number)
{
    const qsizetype slash = std::max(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/'));
    qsizetype dot = name.lastIndexOf(u'.');
    // A dot before the last slash belongs to a folder: "C:\v1.2\datos" becomes
    // "C:\v1.2\datos_001", while "datos.txt" becomes "datos_001.txt". A name without a dot gets
    // the number at its end.
    if (dot <= slash)
        dot = name.size();
    return name.left(dot) + QStringLiteral("_%1").arg(number, 3, 10, QChar(u'0')) + name.mid(dot);
}

} // namespace

// Tries _001, _002 and so on until a name is free. With `pBoUseExist` a file that exists but is
// not in use is also accepted, so it may be overwritten. The file is not created here; past 999
// the number simply grows to four digits.
QString TDtmGnLibre::GenerarSecuenciaArchivo(const QString &pStFileName, bool pBoUseExist)
{
    for (int number = 1;; ++number) {
        const QString candidate = NumberedName(pStFileName, number);
        if (!QFile::exists(LocalPath(candidate)))
            return candidate;
        if (pBoUseExist && !ArchivoenUso(candidate))
            return candidate;
    }
}

QString TDtmGnLibre::GenerarSecuenciaArchivo(const QString &pStFileName, const QString &pStFileExt,
                                             QString &pStArchivoError)
{
    // Every number is drawn in turn from a random starting point, so that the search ends when all are in use.
    const int first = int(QRandomGenerator::global()->bounded(100));
    for (int step = 0; step < 100; ++step) {
        // Starting at 97 the order is 97, 98, 99, 0, 1 and on to 96, so each of the hundred
        // numbers is tried once.
        const int number = (first + step) % 100;
        const QString name = pStFileName + FormatFloat(u"00#", number) + u'.' + pStFileExt;
        if (!QFile::exists(LocalPath(name)) || !ArchivoenUso(name)) {
            // The error text tells the caller which case it got: empty with a name, filled with an
            // empty name.
            pStArchivoError.clear();
            return name;
        }
    }
    pStArchivoError =
        QStringLiteral("Todos los archivos %1000.%2 a %1099.%2 están en uso").arg(pStFileName, pStFileExt);
    return {};
}

bool TDtmGnLibre::ArchivoenUso(const QString &pStFileName)
{
    const QString path = LocalPath(pStFileName);
    if (!QFile::exists(path))
        return false;
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    // A file that cannot be opened for reading and writing counts as in use, whatever the cause,
    // because the caller could not write to it either.
    if (descriptor < 0)
        return true;
    // The lock is only a probe: it does not wait, and closing the descriptor releases it. It
    // notices only programs that lock with flock, so `IsFileInUse` is asked as well.
    const bool free = ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    ::close(descriptor);
    return !free || IsFileInUse(path);
}

// Reopens a data set only when that would change its rows: when it is closed or a given value
// differs from its parameter. Values are matched by position, and a null one means "leave this
// parameter as it is". Open with 7 and 2024, a call with 7 and null reads nothing again.
void TDtmGnLibre::ReConsultar(TDataSet &dataSet, const QVariantList &values)
{
    TParams &params = dataSet.Params();
    bool differs = !dataSet.Active();
    for (int index = 0; !differs && index < values.size() && index < params.Count(); ++index) {
        if (HasValue(values[index]) && CompareValues(params[index].Value(), values[index]) != 0)
            differs = true;
    }
    if (differs) {
        dataSet.Close();
        for (int index = 0; index < values.size() && index < params.Count(); ++index) {
            const QVariant &value = values[index];
            if (!HasValue(value))
                continue;
            TParam &param = params[index];
            // Each value is converted to the type its parameter declares, so a number that arrives
            // as text is compared as a number by the server. A Date parameter also loses its time
            // of day, which would otherwise keep equal dates from matching.
            switch (param.DataType()) {
            case FieldType::String:
            case FieldType::Memo:
                param.SetValue(ToText(value));
                break;
            case FieldType::SmallInt:
            case FieldType::Integer:
            case FieldType::LargeInt:
                param.SetValue(ToLargeInteger(value));
                break;
            case FieldType::Float:
            case FieldType::Currency:
            case FieldType::Decimal:
                param.SetValue(ToFloat(value));
                break;
            case FieldType::Date:
                param.SetValue(ToValue(ToDateTime(value).DatePart()));
                break;
            case FieldType::DateTime:
                param.SetValue(ToValue(ToDateTime(value)));
                break;
            default:
                param.SetValue(value);
            }
        }
        // Looks at every parameter, including those that had no value in this call. One without a
        // value raises an error that names its position, counted from 1, and the data set stays
        // closed.
        for (int index = 0; index < params.Count(); ++index) {
            if (!HasValue(params[index].Value()))
                throw DatabaseError(QStringLiteral("No se ha asignado el parámetro %1 de la consulta %2")
                                        .arg(index + 1)
                                        .arg(dataSet.objectName()));
        }
        dataSet.Open();
    }
    // Runs even when nothing was read again, so the caller starts at the first row in both cases.
    if (dataSet.Active() && !dataSet.IsEmpty())
        dataSet.First();
}

// Replaces the order of a query and reads it again. A blank order removes the ORDER BY; the rest
// of the statement stays.
void TDtmGnLibre::VerOrden(TDbQuery &pQuery, const QString &pStFiltro)
{
    pQuery.Close();
    pQuery.SetSQL(WithOrder(pQuery.SQL(), pStFiltro));
    pQuery.Open();
}

// Looks in the running application for a component named like the data set's owner and, inside it,
// a data set of the same name. This is done only when the owner's name has an underscore; wherever
// the search fails, the given data set is answered, so the result is always usable.
TDataSet &TDtmGnLibre::BuscarDataset(TDataSet &pDataset)
{
    const QObject *owner = pDataset.parent();
    if (!owner || !owner->objectName().contains(u'_') || !QCoreApplication::instance())
        return pDataset;
    const QObject *component = QCoreApplication::instance()->findChild<QObject *>(owner->objectName());
    if (!component)
        return pDataset;
    auto *found = component->findChild<TDataSet *>(pDataset.objectName());
    return found ? *found : pDataset;
}

// The position counts from 0 and the name must match in case. A field without a column raises an
// error instead of answering −1.
int TDtmGnLibre::NumeroColumna(const TDBGrid &grid, const QString &fieldName)
{
    const std::vector<GridColumn> &columns = grid.Columns();
    for (std::size_t index = 0; index < columns.size(); ++index) {
        if (columns[index].fieldName == fieldName)
            return int(index);
    }
    throw ConversionError(QStringLiteral("Índice de la lista fuera de los límites (%1)").arg(fieldName));
}

// Reads the setting at each call. A missing entry or one that is not a whole number gives 65.
qint16 TDtmGnLibre::VersionMSSQL()
{
    const Profile texts(LocalPath(QStringLiteral("C:\\Tavrin\\Version\\Textos.ini")));
    bool number = false;
    const int version = texts.ReadString(u"VERSION", u"MSSQL", QStringLiteral("65")).toInt(&number);
    return qint16(number ? version : 65);
}

// Answers one of four place lists, from level 0 for countries to level 3 for the finest division.
// The level indexes the three arrays below and is not checked, so it must be 0 to 3. Each list is
// fetched on first use and stays open, so later lookups need no server call and do not see later
// changes in the tables.
TClientDataSet &TDtmGnLibre::PoliticalDivision(TRemoteServer &connection, int level)
{
    // Levels 1 to 3 share one table and are told apart by which codes are zero. Their names all
    // stand in nom_mpio, which is why `LocalQuerys` asks for that field at each of them.
    static const char *const statements[] = {
        "select * from gn_paise", "select  cod_pais,cod_dpto,nom_mpio from gn_divip where  cod_mpio =  0",
        "select   cod_pais,cod_dpto,cod_mpio,nom_mpio from gn_divip where   cod_mpio  >  0 and cod_loca = 0",
        "select cod_pais,cod_dpto,cod_mpio,cod_loca,nom_mpio from gn_divip where cod_loca > 0"};
    static const char *const filters[] = {"cod_pais > 0", "cod_dpto > 0", "cod_mpio > 0", "cod_loca > 0"};
    static const char *const names[] = {"QryPais", "QryDpto", "QryMpio", "QryLoca"};
    auto &dataSet = divisions_[level];
    if (!dataSet) {
        dataSet = std::make_unique<SClientDataSet>(nullptr, DataSetEdition::Library());
        dataSet->setObjectName(QString::fromLatin1(names[level]));
    }
    if (!dataSet->Active()) {
        dataSet->SetRemoteServer(&connection);
        dataSet->SetProviderName(QStringLiteral("DtsPTemporal"));
        dataSet->SetCommandText(QString::fromLatin1(statements[level]));
        dataSet->SetFilter(QString::fromLatin1(filters[level]));
        dataSet->SetFiltered(true);
        dataSet->Open();
    }
    return *dataSet;
}

void TDtmGnLibre::LocalQuerys(TRemoteServer &connection, const QVariant &pais, const QVariant &dpto,
                              const QVariant &mpio, const QVariant &loca, QString &nomPais, QString &nomDpto,
                              QString &nomMpio, QString &nomLoca)
{
    const QString missing = QStringLiteral("NO EXISTE");
    const auto name = [&](int level, const QString &keys, const QVariantList &values, const QString &field) {
        const QVariant found = PoliticalDivision(connection, level).Lookup(keys, values, field);
        return HasValue(found) ? ToText(found) : missing;
    };
    // Each lookup gives the codes of the levels above as well, since a code is matched only within
    // its parent.
    nomPais = name(0, QStringLiteral("cod_pais"), {pais}, QStringLiteral("nom_pais"));
    nomDpto = name(1, QStringLiteral("cod_pais;cod_dpto"), {pais, dpto}, QStringLiteral("nom_mpio"));
    nomMpio = name(2, QStringLiteral("cod_pais;cod_dpto;cod_mpio"), {pais, dpto, mpio}, QStringLiteral("nom_mpio"));
    nomLoca.clear();
    // The last level is optional: null or an unknown 0 leaves the name empty, while an unknown
    // code such as 5 gives "NO EXISTE".
    if (HasValue(loca)) {
        const QVariant found = PoliticalDivision(connection, 3)
                                   .Lookup(QStringLiteral("cod_pais;cod_dpto;cod_mpio;cod_loca"),
                                           QVariantList{pais, dpto, mpio, loca}, QStringLiteral("nom_mpio"));
        if (HasValue(found))
            nomLoca = ToText(found);
        else if (ToInteger(loca) != 0)
            nomLoca = missing;
    }
}

// Asks the server for the names of several codes at once and writes them into the fields by
// position, so `fields` must follow the order of the codes. Null codes are sent as 0.
void TDtmGnLibre::DiviPol(TRemoteServer &connection, TDataSet &dataSet, const QStringList &fields,
                          const QVariantList &codes)
{
    QVariantList sent;
    for (const QVariant &code : codes)
        sent.append(HasValue(code) ? code : QVariant(0));
    QVariantList arguments{sent, QVariant(), QString()};
    const QVariant result = connection.AppServer().Invoke(QStringLiteral("DiviPol"), arguments);
    // Here every result other than 0 is a failure, unlike `EjecutarSQL`, where only 1 is.
    if (ToInteger(result) != 0)
        throw DatabaseError(ToText(arguments.value(2)));
    const QVariantList names = arguments.value(1).toList();
    // A list shorter than the fields gives a null value for the missing names instead of reading
    // past its end.
    for (int index = 0; index < fields.size(); ++index)
        dataSet.FieldByName(fields[index]).SetAsString(ToText(names.value(index)));
}

// Answers the report's variables by name. An unknown name leaves `value` untouched, so a caller
// that reuses the variable keeps the earlier answer.
void TDtmGnLibre::RptErroresGetValue(const QString &varName, QVariant &value) const
{
    if (varName == u"gStCodUsua")
        value = gStCodUsua;
    else if (varName == u"gStNomProg")
        value = gStCodProg;
    else if (varName == u"gStTituloReporte")
        value = gStTituloRpt.isEmpty() ? QStringLiteral("Reporte Errores") : gStTituloRpt;
    else if (varName == u"gStRptDefinicion")
        value = gStRptDefinicion;
}

// Gathers the data of the error report without showing it. Stored messages are read from the
// database, so cached rows appear only after `AplicarLogCache` has written them.
ErrorReportData TDtmGnLibre::RptErrores(qint32 pInSessionID, TDataSet &pQryGnEmpre, TRemoteServer &connection)
{
    ErrorReportData report;
    // A column that the company query lacks gives a null value, so the report can still be built,
    // for instance without a logo.
    const auto field = [&](const char *name) {
        TField *found = pQryGnEmpre.FindField(QString::fromLatin1(name));
        return found ? found->Value() : QVariant();
    };
    report.companyLogo = ToBytes(field("BMP_REPO"));
    report.companyName = ToText(field("NOM_EMPR"));
    report.companyNumber = QStringLiteral("NIT: ") + ToText(field("NIT_EMPR"));
    QVariant value;
    RptErroresGetValue(QStringLiteral("gStRptDefinicion"), value);
    report.definition = ToText(value);
    RptErroresGetValue(QStringLiteral("gStTituloReporte"), value);
    report.title = ToText(value);
    report.printedAt = DateTime::Now();
    SClientDataSet &list = CdsRptErrores();
    for (int row = 0; row < list.RowCount(); ++row)
        report.clientMessages.append(ToText(list.ValueAt(row, list.FieldByName(QStringLiteral("TXT_ERRO")))));
    SClientDataSet stored(nullptr, DataSetEdition::Library());
    stored.setObjectName(QStringLiteral("QryGnDloge"));
    stored.SetRemoteServer(&connection);
    stored.SetProviderName(QStringLiteral("DtsPGnDloge"));
    // Takes the rows of all users, programs and threads of the session, grouped by thread and in
    // number order within each.
    stored.SetCommandText(QStringLiteral("SELECT TXT_ERRO FROM GN_DLOGE WHERE COD_EMPR = :PSM_COD_EMPR AND RMT_LOGP = "
                                         ":PIN_RMT_LOGP ORDER BY RMT_THRD, RMT_ERRO"));
    stored.ParamByName(QStringLiteral("PSM_COD_EMPR")).SetValue(gSmCodigoEmpresa);
    stored.ParamByName(QStringLiteral("PIN_RMT_LOGP")).SetValue(pInSessionID);
    stored.Open();
    TField &text = stored.FieldByName(QStringLiteral("TXT_ERRO"));
    for (stored.First(); !stored.Eof(); stored.Next())
        report.storedMessages.append(text.AsString());
    report.programLine = QStringLiteral("Tavrin: ") + gStCodProg;
    report.userLine = QStringLiteral("Usuario: ") + gStCodUsua;
    return report;
}

void TDtmGnLibre::GenerarRptError(qint32 pInSessionID, TDataSet &pQryGnEmpre, TRemoteServer &connection, bool)
{
    // Checked before the data is gathered, so that no query runs when a host has set an empty
    // viewer.
    const ErrorReportViewer &viewer = CurrentErrorReportViewer();
    if (!viewer)
        throw ResourceError(
            QStringLiteral("No está disponible el motor de reportes para mostrar el reporte de errores"));
    viewer(RptErrores(pInSessionID, pQryGnEmpre, connection));
}

} // namespace tavrin
