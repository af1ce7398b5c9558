/*
 * Opens one database session through Qt SQL and runs statements on it: by the native handle for
 * SQLite and PostgreSQL, through QSqlQuery for the ODBC drivers. A statement has its named
 * parameters turned into the driver's placeholders, its values bound, and its answer read into
 * typed columns. Run returns the rows in one set and Stream hands them to a sink; both go through
 * RunStatement. On PostgreSQL the statements waiting in native_->deferred are sent ahead of the
 * next one. Translations and prepared names of repeated statements are kept until Close, which
 * also releases the Qt connection.
 */
#include "platform/database/DbSessionPrivate.h"

#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/data/SqlTokens.h"
#include "platform/database/DeltaResolver.h"

#include <QAtomicInteger>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <charconv>
#include <cmath>

namespace tavrin {

// The text is trimmed because libpq ends its messages with a line break.
[[noreturn]] void FailStatement(const QString &driverMessage, DatabaseError::Cause cause)
{
    throw DatabaseError(QStringLiteral("Error de la base de datos: %1").arg(driverMessage.trimmed()), cause);
}

namespace {

// Qt registers connections by name for the whole process, and adding a name again replaces the
// earlier connection, so each session needs its own. The counter is atomic for sessions opened in
// different threads; relaxed order is enough, as only uniqueness matters.
QString NewQtName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("tavrin-session-%1").arg(counter.fetchAndAddRelaxed(1));
}

// For parameters X, x and Y in that order, PostgreSQL gets $1, $1, $2 and SQLite ?1, ?1, ?2, both
// with the names X and Y. The ODBC drivers get ?, ?, ? with the names X, x and Y. The place of a
// name in the list is the place its value must be bound at.
Placeholders Translate(QStringView sql, DbDriver driver)
{
    Placeholders result;
    QString text;
    qsizetype copied = 0;
    for (const SqlToken &token : ScanSql(sql)) {
        if (token.kind != SqlToken::Kind::Parameter)
            continue;
        // `copied` marks how far the source has been dealt with: the text between two parameters
        // is taken over as it stands, and the tail is added after the loop. A statement without
        // parameters is thus copied whole.
        text += sql.mid(copied, token.position - copied);
        copied = token.End();
        const QString name = token.Content();
        // A bare ? carries no number and is filled by position, so a name used twice must be
        // listed twice to have its value bound twice.
        if (driver == DbDriver::MSSQL || driver == DbDriver::Oracle) {
            result.names.append(name);
            text += u'?';
            continue;
        }
        qsizetype index = result.names.indexOf(name, Qt::CaseInsensitive);
        if (index < 0) {
            index = result.names.size();
            result.names.append(name);
        }
        // Placeholder numbers start at 1, list indexes at 0.
        text += (driver == DbDriver::PostgreSQL ? u'$' : u'?') + QString::number(index + 1);
    }
    text += sql.mid(copied);
    result.sql = text.toUtf8();
    return result;
}

struct Bound {
    QVariant value;
    FieldType type = FieldType::Unknown;
};

// A name that the parameters do not hold is no error: it gives an empty value of unknown type.
Bound BoundValue(const TParams &params, const QString &name)
{
    if (const TParam *param = params.FindParam(name))
        return {param->Value(), param->DataType()};
    return {};
}

/// The parameters as libpq takes them: text, but bytes as bytes.
void BindPostgres(const TParams &params, const Placeholders &placeholders, std::vector<QByteArray> &texts,
                  std::vector<const char *> &values, std::vector<int> &lengths, std::vector<int> &formats,
                  std::vector<Oid> &types)
{
    // The vectors must already have one element per name, filled with null pointers and zeros,
    // since this writes by index and leaves the elements of a missing value alone. libpq sends a
    // null pointer as SQL NULL, and type 0 lets the server infer the type.
    for (int index = 0; index < int(placeholders.names.size()); ++index) {
        const Bound bound = BoundValue(params, placeholders.names[index]);
        if (!HasValue(bound.value))
            continue;
        // Bytes go in binary format only when the parameter is not declared as text; bytes in a
        // String or Memo parameter are sent as text by the other branch.
        if (bound.value.typeId() == QMetaType::QByteArray && bound.type != FieldType::String
            && bound.type != FieldType::Memo) {
            texts[index] = bound.value.toByteArray();
            types[index] = 17; // bytea
            formats[index] = 1;
        } else {
            texts[index] = BindText(bound.value, bound.type).toUtf8();
        }
        // The pointer leads into the buffer held by `texts`, so that vector must stay alive and
        // unchanged until the statement has been sent.
        values[index] = texts[index].constData();
        lengths[index] = int(texts[index].size());
    }
}

void ChrFunction(sqlite3_context *context, int, sqlite3_value **arguments)
{
    const qint64 code = sqlite3_value_int64(arguments[0]);
    // The type has to be tested as well, because SQLite reads a NULL as the integer 0. Outside 0
    // to 0x10FFFF, the range of Unicode, the answer is NULL; CHR(65) gives 'A'.
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL || code < 0 || code > 0x10FFFF) {
        sqlite3_result_null(context);
        return;
    }
    const char32_t point = char32_t(code);
    const QByteArray text = QString::fromUcs4(&point, 1).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the text, which is destroyed when this function returns.
    sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

/// The local time, as PostgreSQL's now() gives it, where SQLite's CURRENT_TIMESTAMP would give UTC.
void NowFunction(sqlite3_context *context, int, sqlite3_value **)
{
    // BindText also writes the date-time parameters, so the result has the same form as they do
    // and compares with them as text.
    const QByteArray text = BindText(ToValue(DateTime::Now()), FieldType::DateTime).toUtf8();
    sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

/// A result whose only word is an error, as libpq gives for a session that failed before answering.
PgResult ErrorResult(PGconn *postgres)
{
    return PgResult(PQmakeEmptyPGresult(postgres, PGRES_FATAL_ERROR));
}

/// A statement on its way to PostgreSQL, with its parameters as libpq takes them.
struct PgStatement {
    // The statement owns neither its text nor its parameter arrays; the caller must keep them
    // alive until Exchange returns. When `prepare` is set, `name` must be set too, since the
    // execution then refers to that name.
    const QByteArray &sql;
    int count = 0;
    const Oid *types = nullptr;
    const char *const *values = nullptr;
    const int *lengths = nullptr;
    const int *formats = nullptr;
    /// The name that the session keeps it prepared under; empty for a statement that is not kept.
    QByteArray name;
    /// Whether it must be prepared first.
    bool prepare = false;
};

struct PgAnswer {
    PgResult result;
    /// The statement was to be prepared, and now is.
    bool prepared = false;
};

/// Runs the statement after the deferred ones and answers its result; when an earlier one fails, its error is the
/// answer. Whatever goes together is sent in one pipeline: libpq holds it all until the sync, so it leaves in one write
/// and the answers come back in one round trip.
PgAnswer Exchange(PGconn *postgres, const std::vector<QByteArray> &deferred, const PgStatement &statement)
{
    // With nothing to send ahead, a plain call already takes a single round trip and needs no
    // pipeline.
    if (deferred.empty() && !statement.prepare) {
        if (statement.name.isEmpty())
            return {PgResult(PQexecParams(postgres, statement.sql.constData(), statement.count, statement.types,
                                          statement.values, statement.lengths, statement.formats, 0))};
        return {PgResult(PQexecPrepared(postgres, statement.name.constData(), statement.count, statement.values,
                                        statement.lengths, statement.formats, 0))};
    }
    if (PQenterPipelineMode(postgres) != 1)
        return {ErrorResult(postgres)};
    // Each step is tried only if the ones before it were queued, so after the first failure
    // nothing more is added.
    bool sent = true;
    for (const QByteArray &text : deferred)
        sent = sent && PQsendQueryParams(postgres, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    if (statement.prepare) {
        // The preparation is queued before the execution, which uses its name within the same
        // pipeline.
        sent = sent
               && PQsendPrepare(postgres, statement.name.constData(), statement.sql.constData(), statement.count,
                                statement.types)
                      == 1;
    }
    if (statement.name.isEmpty()) {
        sent = sent
               && PQsendQueryParams(postgres, statement.sql.constData(), statement.count, statement.types,
                                    statement.values, statement.lengths, statement.formats, 0)
                      == 1;
    } else {
        sent = sent
               && PQsendQueryPrepared(postgres, statement.name.constData(), statement.count, statement.values,
                                      statement.lengths, statement.formats, 0)
                      == 1;
    }
    sent = sent && PQpipelineSync(postgres) == 1;
    if (!sent) {
        PgResult failure = ErrorResult(postgres);
        // Nothing was synced, so nothing will be answered: the session is broken and is left as it is.
        (void)PQexitPipelineMode(postgres);
        return {std::move(failure)};
    }
    // Each statement's results end with a null; the sync's own result closes the pipeline.
    bool synced = false;
    // Reads one statement's results up to the null that ends them and returns the last, or an
    // empty one when there was none. Once the sync has been seen it reads no further, so a later
    // call returns empty at once instead of waiting for an answer.
    const auto next = [&]() -> PgResult {
        PgResult last;
        while (!synced) {
            PGresult *result = PQgetResult(postgres);
            if (!result)
                break;
            if (PQresultStatus(result) == PGRES_PIPELINE_SYNC) {
                PQclear(result);
                synced = true;
                break;
            }
            last.reset(result);
        }
        return last;
    };
    PgAnswer answer;
    PgResult failure;
    // The answers come in the order sent: the deferred statements, then the preparation if there
    // is one. With two deferred statements and a preparation this is 3, and the answer at index 2
    // is the preparation's.
    const std::size_t before = deferred.size() + (statement.prepare ? 1 : 0);
    for (std::size_t index = 0; index < before; ++index) {
        PgResult result = next();
        // Only PGRES_COMMAND_OK counts as done, so a deferred statement must be one that returns
        // no rows.
        const bool done = result && PQresultStatus(result.get()) == PGRES_COMMAND_OK;
        if (statement.prepare && index + 1 == before)
            answer.prepared = done;
        // After an error the server skips the rest of the pipeline up to the sync, and those
        // statements are merely reported as aborted. The first failure is therefore the one that
        // tells the cause, and later ones do not replace it.
        if (!failure && !done)
            failure = result ? std::move(result) : ErrorResult(postgres);
    }
    answer.result = next();
    // What is left up to the sync must be read, because libpq refuses to leave pipeline mode while
    // results are pending.
    while (!synced && next()) {
    }
    (void)PQexitPipelineMode(postgres);
    if (failure)
        answer.result = std::move(failure);
    return answer;
}

} // namespace

// Writes a value as the text that the database is to read. For 5 March 2024 at 14:30 a Date
// parameter gives 2024-03-05, a Time parameter 14:30:00, and other types 2024-03-05 14:30:00.
// Values that are not date-times are written by their own kind, whatever `type` says.
QString BindText(const QVariant &value, FieldType type)
{
    if (IsDateTime(value)) {
        const DateTime moment = ToDateTime(value);
        const QString date = moment.Date().toString(Qt::ISODate);
        const QTime time = moment.Time();
        QString clock = time.toString(u"HH:mm:ss");
        // Milliseconds are added only when there are some, as in 14:30:00.250, so whole seconds
        // have a single form.
        if (time.msec() != 0)
            clock += time.toString(u".zzz");
        if (type == FieldType::Date)
            return date;
        if (type == FieldType::Time)
            return clock;
        // Midnight is written as the bare date, so that a date written as a date-time still equals it in SQLite.
        if (moment.TimePart().Milliseconds() == 0)
            return date;
        return date + u' ' + clock;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        // The shortest form that reads back as the same double: 0.1 is written as 0.1, without a
        // tail of rounding digits.
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

namespace {

QString ConnectFailure(const QMap<QString, QString> &params, const QString &driverText)
{
    QString where = params.value("DATABASE");
    if (!params.value("SERVER").isEmpty())
        where += QStringLiteral(" en %1").arg(params.value("SERVER"));
    // Both texts go in with one call to arg, so a %2 within the database name is not taken for a
    // place to fill.
    return QStringLiteral("No se pudo conectar con la base de datos %1: %2").arg(where, driverText.trimmed());
}

} // namespace

// Registers a Qt connection, opens it, takes the native handle out of it and then prepares the
// session. Until open_ is set, Close does nothing, so a failure before that point has to
// unregister the Qt connection itself before it throws.
std::shared_ptr<DbSession> DbSession::Open(DbDriver driver, const QMap<QString, QString> &params)
{
    std::shared_ptr<DbSession> session(new DbSession);
    session->driver_ = driver;
    session->qtName_ = NewQtName();
    session->native_ = std::make_unique<Native>();
    const char *qtDriver = driver == DbDriver::SQLite ? "QSQLITE" : driver == DbDriver::PostgreSQL ? "QPSQL" : "QODBC";
    {
        // This handle lives only within the block; afterwards the connection is found by its name
        // in Qt's registry.
        QSqlDatabase database = QSqlDatabase::addDatabase(QString::fromLatin1(qtDriver), session->qtName_);
        if (!database.isValid()) {
            QSqlDatabase::removeDatabase(session->qtName_);
            throw DatabaseError(QStringLiteral("No está instalado el controlador de base de datos %1")
                                    .arg(QString::fromLatin1(qtDriver)));
        }
        QString server = params.value("SERVER");
        int port = params.value("PORT").toInt();
        // A port written after the server wins over PORT: srv1:5433 gives server srv1 and port
        // 5433. A name with a backslash, such as srv1\ventas, is left whole. Text that is not a
        // number gives port 0, which the branches below treat as no port.
        if (const qsizetype colon = server.lastIndexOf(u':'); colon > 0 && !server.contains(u'\\')) {
            port = server.mid(colon + 1).toInt();
            server = server.left(colon);
        }
        database.setUserName(params.value("USER_NAME"));
        database.setPassword(params.value("PASSWORD"));
        if (driver == DbDriver::SQLite) {
            // Without a DATABASE entry the session works on a database in memory, which is gone
            // when the session closes.
            database.setDatabaseName(params.value("DATABASE", ":memory:"));
        } else if (driver == DbDriver::PostgreSQL) {
            database.setHostName(server);
            if (port > 0)
                database.setPort(port);
            database.setDatabaseName(params.value("DATABASE"));
        } else {
            QString text = params.value("DATABASE");
            // With neither SERVER nor ODBCDRIVER, DATABASE is passed on as it is, be it a data
            // source name or a whole connection string. Otherwise the string is built: server
            // srv1, port 1433 and database ventas give SERVER=srv1,1433;DATABASE=ventas; after the
            // driver for SQL Server, and with port 1521 DBQ=srv1:1521/ventas; for Oracle.
            if (!params.value("SERVER").isEmpty() || !params.value("ODBCDRIVER").isEmpty()) {
                const QString odbcDriver =
                    params.value("ODBCDRIVER", driver == DbDriver::MSSQL ? "ODBC Driver 18 for SQL Server" : "Oracle");
                text = driver == DbDriver::MSSQL
                           ? QStringLiteral("DRIVER={%1};SERVER=%2%3;DATABASE=%4;")
                                 .arg(odbcDriver, server, port > 0 ? "," + QString::number(port) : QString(),
                                      params.value("DATABASE"))
                           : QStringLiteral("DRIVER={%1};DBQ=%2%3/%4;")
                                 .arg(odbcDriver, server, port > 0 ? ":" + QString::number(port) : QString(),
                                      params.value("DATABASE"));
            }
            database.setDatabaseName(text);
        }
        if (!database.open()) {
            // The message is taken while the connection still exists. The local handle is then
            // dropped before the removal, since Qt warns that a connection is in use when a copy
            // of it is still alive.
            const QString message = ConnectFailure(params, database.lastError().text());
            database = QSqlDatabase();
            QSqlDatabase::removeDatabase(session->qtName_);
            throw DatabaseError(message);
        }
        // The variant holds the native pointer itself, so its data is the address of that pointer,
        // hence the extra level in the casts. The type name is compared first because a cast from
        // any other content would give a meaningless pointer.
        const QVariant handle = database.driver()->handle();
        if (driver == DbDriver::SQLite && handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
            session->native_->sqlite = *static_cast<sqlite3 *const *>(handle.constData());
        // PGconn is a typedef of the struct pg_conn, so the handle is accepted under either name.
        if (driver == DbDriver::PostgreSQL && handle.isValid()
            && (qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0))
            session->native_->postgres = *static_cast<PGconn *const *>(handle.constData());
        // SQLite and PostgreSQL statements run on the native handle, so a session without it is
        // refused here. ODBC goes through Qt and needs none.
        if ((driver == DbDriver::SQLite && !session->native_->sqlite)
            || (driver == DbDriver::PostgreSQL && !session->native_->postgres)) {
            database.close();
            database = QSqlDatabase();
            QSqlDatabase::removeDatabase(session->qtName_);
            throw DatabaseError(QStringLiteral("El controlador %1 no da acceso a su sesión (%2)")
                                    .arg(qtDriver, QString::fromLatin1(handle.typeName())));
        }
    }
    // This must come before the first Execute, which refuses a closed session. From here on the
    // destructor also closes the connection if one of the steps below throws.
    session->open_ = true;
    if (sqlite3 *sqlite = session->native_->sqlite) {
        // CHR is declared deterministic, which lets SQLite reuse its result for the same argument.
        // NOW is not, since its answer changes between calls.
        sqlite3_create_function_v2(sqlite, "CHR", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, ChrFunction, nullptr,
                                   nullptr, nullptr);
        sqlite3_create_function_v2(sqlite, "NOW", 0, SQLITE_UTF8, nullptr, NowFunction, nullptr, nullptr, nullptr);
        // LIKE tells the case apart on PostgreSQL, so the same criteria must find the same rows here.
        session->Execute(u"PRAGMA case_sensitive_like = ON");
        // While another connection holds a lock, SQLite retries for up to 10 seconds before it
        // reports that the database is busy.
        sqlite3_busy_timeout(sqlite, 10000);
    }
    // Dates arrive as text in the session's DateStyle. Setting it here gives them year, month and
    // day in that order, whatever the server's default is.
    if (session->native_->postgres)
        session->Execute(u"SET DateStyle TO 'ISO, YMD'");
    return session;
}

DbSession::~DbSession()
{
    Close();
}

void DbSession::Close()
{
    // A second call does nothing, so the destructor may follow an explicit Close.
    if (!open_)
        return;
    open_ = false;
    // The native handles belong to the Qt connection, which closes them below; here they are only
    // forgotten. Deferred statements not yet sent are dropped, and the prepared names go too, as
    // they mean nothing outside this server session.
    native_->sqlite = nullptr;
    native_->postgres = nullptr;
    native_->deferred.clear();
    native_->prepared.clear();
    native_->translated.clear();
    {
        // The false keeps Qt from opening the connection just to hand it over. The block ends this
        // handle before the connection is removed.
        QSqlDatabase database = QSqlDatabase::database(qtName_, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(qtName_);
}

bool DbSession::Lost() const
{
    // A closed session counts as lost. For an open one only PostgreSQL can answer yes, and
    // PQstatus tells what libpq last found out without asking the server, so a break shows only
    // after a statement has run into it.
    if (!open_)
        return true;
    return native_->postgres && PQstatus(native_->postgres) == CONNECTION_BAD;
}

void DbSession::RequireOpen() const
{
    if (!open_)
        throw DatabaseError(QStringLiteral("La conexión con la base de datos está cerrada"));
}

StatementResult DbSession::Run(QStringView sql, const TParams &params, const FormatOptions &formats, bool repeated)
{
    // Without a sink nothing is handed on, so the flag stays false and the rows are in the result.
    bool handedOn = false;
    return RunStatement(sql, params, formats, repeated, nullptr, 0, handedOn);
}

void DbSession::Stream(QStringView sql, const TParams &params, const FormatOptions &formats, qint64 batchBytes,
                       const RowSink &sink)
{
    bool handedOn = false;
    // A batch size of zero or less is raised to 1 byte. When RunStatement has not handed the rows
    // on, as with ODBC or with a SQLite statement that returns no columns, the sink gets the whole
    // result in a single call, even if it is empty.
    StatementResult result = RunStatement(sql, params, formats, false, &sink, qMax<qint64>(1, batchBytes), handedOn);
    if (handedOn)
        return;
    sink(std::move(result.rows));
}

StatementResult DbSession::RunStatement(QStringView sql, const TParams &params, const FormatOptions &formats,
                                        bool repeated, const RowSink *sink, qint64 batchBytes, bool &handedOn)
{
    RequireOpen();
    // A statement that comes back is read for its parameters once.
    Placeholders placeholders;
    // The kept translations are looked up by the exact text, and only for repeated statements.
    // Once MostPrepared of them are kept, no more are added and none is dropped: further texts are
    // simply translated each time.
    if (const auto kept = repeated ? native_->translated.constFind(sql.toString()) : native_->translated.constEnd();
        kept != native_->translated.constEnd()) {
        placeholders = *kept;
    } else {
        placeholders = Translate(sql, driver_);
        if (repeated && native_->translated.size() < Native::MostPrepared)
            native_->translated.insert(sql.toString(), placeholders);
    }
    StatementResult result;

    if (sqlite3 *sqlite = native_->sqlite) {
        sqlite3_stmt *raw = nullptr;
        if (sqlite3_prepare_v2(sqlite, placeholders.sql.constData(), int(placeholders.sql.size()), &raw, nullptr)
            != SQLITE_OK)
            FailStatement(native_->SqliteMessage(), native_->SqliteCause());
        const SqliteStatement statement(raw);
        // Values are bound by their own kind, not all as text, because SQLite does not hold the
        // number 5 and the text '5' equal where no column type makes it convert them.
        for (int index = 0; index < placeholders.names.size(); ++index) {
            const Bound bound = BoundValue(params, placeholders.names[index]);
            const int at = index + 1;
            if (!HasValue(bound.value)) {
                sqlite3_bind_null(raw, at);
            } else if (IsDateTime(bound.value)) {
                const QByteArray text = BindText(bound.value, bound.type).toUtf8();
                // SQLite has to copy the text, since the local buffer is gone at the end of this
                // branch, long before the statement runs.
                sqlite3_bind_text(raw, at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            } else if (bound.value.typeId() == QMetaType::Bool) {
                sqlite3_bind_int(raw, at, bound.value.toBool() ? 1 : 0);
            } else if (IsInteger(bound.value)) {
                sqlite3_bind_int64(raw, at, bound.value.toLongLong());
            } else if (IsNumber(bound.value)) {
                sqlite3_bind_double(raw, at, bound.value.toDouble());
            } else if (bound.value.typeId() == QMetaType::QByteArray) {
                const QByteArray bytes = bound.value.toByteArray();
                sqlite3_bind_blob64(raw, at, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
            } else {
                const QByteArray text = bound.value.toString().toUtf8();
                sqlite3_bind_text(raw, at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
        }
        const int columnCount = sqlite3_column_count(raw);
        // The first step is taken before the columns are defined: it runs a statement that returns
        // no rows, and for a query it fetches the row whose values give the computed columns their
        // type.
        int step = sqlite3_step(raw);
        if (step != SQLITE_ROW && step != SQLITE_DONE)
            FailStatement(native_->SqliteMessage(), native_->SqliteCause());
        if (columnCount == 0) {
            result.rowsAffected = sqlite3_changes(sqlite);
            return result;
        }
        FieldDefList fields;
        std::vector<Column> columns;
        for (int index = 0; index < columnCount; ++index) {
            ColumnShape shape = SqliteShape(sqlite3_column_decltype(raw, index));
            if (shape.type == DbType::Unknown) {
                // A computed column: SQLite knows only the kind of value that the first row holds.
                switch (step == SQLITE_ROW ? sqlite3_column_type(raw, index) : SQLITE_NULL) {
                case SQLITE_INTEGER:
                    shape.type = DbType::Int64;
                    break;
                case SQLITE_FLOAT:
                    shape.type = DbType::Double;
                    break;
                case SQLITE_BLOB:
                    shape.type = DbType::Blob;
                    break;
                // Text, a NULL in the first row and a result without rows end here, so a computed
                // column with nothing to go by is read as text.
                default:
                    shape.type = DbType::WideString;
                }
            }
            const TableInfo *table = nullptr;
            QString origin;
            // A computed column has no table name. For a plain one, SELECT NOMBRE AS N FROM
            // CLIENTES gives table CLIENTES and origin NOMBRE, so the field is looked up under its
            // real name while it is shown as N.
            if (const char *tableName = sqlite3_column_table_name(raw, index)) {
                table = &Table(QString::fromUtf8(tableName));
                origin = QString::fromUtf8(sqlite3_column_origin_name(raw, index));
            }
            fields.push_back(Define(QString::fromUtf8(sqlite3_column_name(raw, index)), shape, formats, table, origin));
            columns.emplace_back(fields.back().type);
        }
        BatchCutter cutter(fields, columns, sink, batchBytes);
        // The first row has already been fetched, so the loop handles a row before it steps to the
        // next.
        for (; step == SQLITE_ROW; step = sqlite3_step(raw)) {
            for (int index = 0; index < columnCount; ++index) {
                Column &column = columns[index];
                const FieldType type = column.Type();
                // SQLite may store any kind of value in a column whatever its declared type, so
                // each value is read by its storage as well as by the column's type. Text found in
                // an integer or date column, for instance, goes to AppendText.
                const int storage = sqlite3_column_type(raw, index);
                if (storage == SQLITE_NULL) {
                    column.AppendNull();
                } else if (IsBinaryType(type) || storage == SQLITE_BLOB) {
                    const void *bytes = sqlite3_column_blob(raw, index);
                    const int length = sqlite3_column_bytes(raw, index);
                    if (IsBinaryType(type) || IsTextType(type))
                        column.AppendBytes(QByteArrayView(static_cast<const char *>(bytes), length));
                    else
                        column.Append(QVariant(QByteArray(static_cast<const char *>(bytes), length)));
                } else if ((IsIntegerType(type) || type == FieldType::Boolean) && storage == SQLITE_INTEGER) {
                    const qint64 value = sqlite3_column_int64(raw, index);
                    // In a Boolean column any number other than 0 is stored as 1.
                    column.AppendInteger(type == FieldType::Boolean ? value != 0 : value);
                } else if (IsFloatType(type) && storage != SQLITE_TEXT) {
                    column.AppendFloat(sqlite3_column_double(raw, index));
                } else if (IsDateTimeType(type) && storage != SQLITE_TEXT) {
                    // A number in a date column is taken as a serial date and kept, like other
                    // date-times, as integer milliseconds.
                    column.AppendInteger(DateTime::FromSerial(sqlite3_column_double(raw, index)).Milliseconds());
                } else {
                    // The text must be asked for before its length: sqlite3_column_text may
                    // convert the value, and sqlite3_column_bytes then counts the bytes of the
                    // converted text.
                    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(raw, index));
                    AppendText(column, text, sqlite3_column_bytes(raw, index));
                }
            }
            cutter.RowDone();
        }
        // The loop also ends on an error in mid-result, and only SQLITE_DONE means that all the
        // rows were read. With a sink, earlier batches may already be out when this throws.
        if (step != SQLITE_DONE)
            FailStatement(native_->SqliteMessage(), native_->SqliteCause());
        if (sink) {
            // Finish passes on the rows still held, and the flag keeps Stream from calling the
            // sink again with the empty result.
            cutter.Finish();
            handedOn = true;
            return result;
        }
        result.rows = RowSet(std::move(fields), std::move(columns));
        return result;
    }

    if (PGconn *postgres = native_->postgres; postgres && sink) {
        StreamPostgres(sql, placeholders, params, formats, batchBytes, *sink);
        handedOn = true;
        return result;
    }

    if (PGconn *postgres = native_->postgres) {
        const int count = int(placeholders.names.size());
        // The vectors get their full size at once because BindPostgres writes by index and keeps
        // pointers into `texts`.
        std::vector<QByteArray> texts(count);
        std::vector<const char *> values(count, nullptr);
        std::vector<int> lengths(count, 0), formatsOfValues(count, 0);
        std::vector<Oid> types(count, 0);
        BindPostgres(params, placeholders, texts, values, lengths, formatsOfValues, types);
        PgStatement statement{placeholders.sql, count,          types.data(),
                              values.data(),    lengths.data(), formatsOfValues.data()};
        QByteArray key;
        if (repeated) {
            // Planning a statement can take as long as running it; a statement that comes back is planned once.
            key = placeholders.sql;
            // The key is the text, a zero byte and the parameter types. The same text with a
            // parameter sent as bytes, type 17, and later as text, type 0, must be prepared twice,
            // since the types are fixed at preparation.
            key.append('\0').append(reinterpret_cast<const char *>(types.data()),
                                    qsizetype(types.size()) * qsizetype(sizeof(Oid)));
            statement.name = native_->prepared.value(key);
            // When MostPrepared statements are kept already, the name stays empty and Exchange
            // runs this one unprepared.
            if (statement.name.isEmpty() && native_->prepared.size() < Native::MostPrepared) {
                statement.name = "tavrin_p" + QByteArray::number(++native_->preparedCounter);
                statement.prepare = true;
            }
        }
        std::vector<QByteArray> deferred;
        // The list is emptied before anything is sent, so a deferred statement is not sent again
        // when the exchange fails.
        deferred.swap(native_->deferred);
        PgAnswer exchanged = Exchange(postgres, deferred, statement);
        // The name is kept only if the server confirmed the preparation, but also when the
        // execution then failed, as PostgreSQL keeps prepared statements through a rollback. After
        // a failed preparation the next attempt takes a new number.
        if (exchanged.prepared)
            native_->prepared.insert(key, statement.name);
        const PgResult answer = std::move(exchanged.result);
        const ExecStatusType status = answer ? PQresultStatus(answer.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK) {
            // PQcmdTuples gives a text, which is empty for commands that count no rows, such as
            // CREATE TABLE; toInt makes that 0.
            result.rowsAffected = QByteArray(PQcmdTuples(answer.get())).toInt();
            return result;
        }
        if (status != PGRES_TUPLES_OK) {
            // Without a result there is no SQLSTATE, and the message comes from the connection
            // instead. State 23505, a unique violation, is the only one told apart, so that
            // callers can recognize a duplicate key.
            const char *state = answer ? PQresultErrorField(answer.get(), PG_DIAG_SQLSTATE) : nullptr;
            const QString message =
                QString::fromUtf8(answer ? PQresultErrorMessage(answer.get()) : PQerrorMessage(postgres));
            FailStatement(message, state && qstrcmp(state, "23505") == 0 ? DatabaseError::Cause::DuplicateKey
                                                                         : DatabaseError::Cause::Other);
        }
        PGresult *rows = answer.get();
        const int columnCount = PQnfields(rows);
        std::vector<bool> hexBytes;
        FieldDefList fields = DefinePostgres(rows, formats, true, hexBytes);
        std::vector<Column> columns;
        for (const FieldDef &field : fields)
            columns.emplace_back(field.type);
        const int rowCount = PQntuples(rows);
        // Row by row, as libpq keeps them: walking a column at a time would visit every row's memory once per column.
        for (int row = 0; row < rowCount; ++row) {
            // PQgetvalue gives an empty text for a NULL too, so PQgetisnull decides, and a null
            // pointer stands for NULL from here on.
            for (int index = 0; index < columnCount; ++index)
                AppendPostgres(columns[index], PQgetisnull(rows, row, index) ? nullptr : PQgetvalue(rows, row, index),
                               PQgetlength(rows, row, index), hexBytes[index]);
        }
        result.rows = RowSet(std::move(fields), std::move(columns));
        return result;
    }

    // ODBC: through Qt SQL, one value at a time.
    QSqlQuery query(QSqlDatabase::database(qtName_, false));
    // Set before the statement is executed, this lets the driver do without a cache of the rows,
    // which are read once from first to last.
    query.setForwardOnly(true);
    if (!query.prepare(QString::fromUtf8(placeholders.sql)))
        FailStatement(query.lastError().text());
    // Values are added by position, so this order must be the one in which Translate listed the
    // names, repeats included.
    for (const QString &name : placeholders.names) {
        const Bound bound = BoundValue(params, name);
        if (!HasValue(bound.value))
            query.addBindValue(QVariant(QMetaType(QMetaType::QString)));
        else if (IsDateTime(bound.value))
            query.addBindValue(BindText(bound.value, bound.type));
        else
            query.addBindValue(bound.value);
    }
    if (!query.exec())
        FailStatement(query.lastError().text(),
                      query.lastError().nativeErrorCode() == "2627" || query.lastError().nativeErrorCode() == "1"
                          ? DatabaseError::Cause::DuplicateKey
                          : DatabaseError::Cause::Other);
    if (!query.isSelect()) {
        result.rowsAffected = query.numRowsAffected();
        return result;
    }
    const QSqlRecord record = query.record();
    FieldDefList fields;
    std::vector<Column> columns;
    for (int index = 0; index < record.count(); ++index) {
        const QSqlField field = record.field(index);
        ColumnShape shape;
        switch (field.metaType().id()) {
        case QMetaType::Bool:
            shape.type = DbType::Boolean;
            break;
        case QMetaType::Short:
            shape.type = DbType::Int16;
            break;
        case QMetaType::Int:
            shape.type = DbType::Int32;
            break;
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            shape.type = DbType::Int64;
            break;
        case QMetaType::Double:
            // A number with decimals is defined as BCD, so that it keeps its scale: length 12 and
            // precision 2 give precision 12 and scale 2. Without decimals, or when the driver does
            // not know them, it is a Double.
            shape.type = field.precision() > 0 ? DbType::BCD : DbType::Double;
            shape.precision = field.length();
            shape.scale = field.precision();
            break;
        case QMetaType::QDate:
            shape.type = DbType::Date;
            break;
        case QMetaType::QTime:
            shape.type = DbType::Time;
            break;
        case QMetaType::QDateTime:
            shape.type = DbType::DateTimeStamp;
            break;
        case QMetaType::QByteArray:
            shape.type = DbType::Blob;
            break;
        default:
            shape.type = DbType::WideString;
            // Qt gives a negative length when it is unknown, which becomes 0 here.
            shape.size = qMax(0, field.length());
        }
        fields.push_back(Define(field.name(), shape, formats, nullptr, {}));
        // Without the catalogue's word, a column of a table may still be written.
        fields.back().flags = ProviderFlag::InUpdate | ProviderFlag::InWhere;
        columns.emplace_back(fields.back().type);
    }
    while (query.next()) {
        for (int index = 0; index < record.count(); ++index) {
            QVariant value = query.value(index);
            if (value.isNull())
                columns[index].AppendNull();
            else if (value.typeId() == QMetaType::QDateTime) // the fields as stored, without a time zone's shift
                columns[index].Append(ToValue(DateTime(value.toDateTime().date(), value.toDateTime().time())));
            else if (value.typeId() == QMetaType::QDate)
                columns[index].Append(ToValue(DateTime(value.toDate())));
            else if (value.typeId() == QMetaType::QTime)
                columns[index].Append(ToValue(DateTime::FromTime(value.toTime())));
            else
                columns[index].Append(value);
        }
    }
    result.rows = RowSet(std::move(fields), std::move(columns));
    return result;
}

// Sends the statement in single-row mode. If all the tables of the result are known when its first
// part arrives, rows are typed and cut into batches as they come. If not, the whole answer is held
// as raw bytes until it has been read, and only then typed and handed on.
void DbSession::StreamPostgres(QStringView sql, const Placeholders &placeholders, const TParams &params,
                               const FormatOptions &formats, qint64 batchBytes, const RowSink &sink)
{
    PGconn *postgres = native_->postgres;
    // The catalogue cannot be read while rows are coming, so the statement's first table is looked up first; with
    // every table of the result known, rows go out as they come.
    const QString first = FirstTableOf(sql);
    // A table is looked up this way once per session, whatever the case of its name. It is marked
    // before the lookup, so one that cannot be found is not tried again each time.
    if (!first.isEmpty() && !native_->primed.contains(UpperAscii(first))) {
        native_->primed.insert(UpperAscii(first));
        (void)Table(first);
    }
    std::vector<QByteArray> deferred;
    deferred.swap(native_->deferred);
    // Here the deferred statements run one at a time, and the first that fails ends the call
    // before the query is sent.
    for (const QByteArray &text : deferred) {
        const PgResult done(PQexec(postgres, text.constData()));
        if (!done || PQresultStatus(done.get()) != PGRES_COMMAND_OK)
            FailStatement(QString::fromUtf8(done ? PQresultErrorMessage(done.get()) : PQerrorMessage(postgres)));
    }
    // This is asked after the deferred statements, which may change the transaction state, and
    // before the query is sent, as libpq reports the session as active from then on.
    const bool inTransaction = PQtransactionStatus(postgres) != PQTRANS_IDLE;

    const int count = int(placeholders.names.size());
    std::vector<QByteArray> texts(count);
    std::vector<const char *> values(count, nullptr);
    std::vector<int> lengths(count, 0), formatsOfValues(count, 0);
    std::vector<Oid> types(count, 0);
    BindPostgres(params, placeholders, texts, values, lengths, formatsOfValues, types);
    if (PQsendQueryParams(postgres, placeholders.sql.constData(), count, types.data(), values.data(), lengths.data(),
                          formatsOfValues.data(), 0)
        != 1)
        FailStatement(QString::fromUtf8(PQerrorMessage(postgres)));
    // Without it the rows still come, all at once.
    (void)PQsetSingleRowMode(postgres);

    PgResult failure;
    PgResult shape; // the first result, which describes the columns
    bool known = false;
    FieldDefList fields;
    std::vector<bool> hexBytes;
    std::vector<Column> columns;
    // Until every table of the result is known, values wait as they came, to be typed once the rows are all in.
    std::vector<Column> waiting;
    // The cutter is made while the fields and columns are still empty; they must be filled before
    // its first RowDone.
    BatchCutter cutter(fields, columns, &sink, batchBytes);
    try {
        // libpq accepts no new statement until PQgetResult has returned null, so the loop reads on
        // after a failure and discards what comes. The first failure is the one kept.
        while (PGresult *next = PQgetResult(postgres)) {
            PgResult result(next);
            const ExecStatusType status = PQresultStatus(next);
            if (failure || (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK)) {
                if (!failure && status != PGRES_COMMAND_OK)
                    failure = std::move(result);
                continue;
            }
            // A query without rows still sends one result that describes its columns, so the
            // fields get defined for it as well.
            if (!shape) {
                known = KnowsTablesOf(next);
                if (known) {
                    // The flag is false here, while rows are still arriving, and true where the
                    // answer has been read to its end.
                    fields = DefinePostgres(next, formats, false, hexBytes);
                    for (const FieldDef &field : fields)
                        columns.emplace_back(field.type);
                } else {
                    waiting.assign(std::size_t(PQnfields(next)), Column(FieldType::Blob));
                }
            }
            const int columnCount = PQnfields(next);
            for (int row = 0; row < PQntuples(next); ++row) {
                for (int index = 0; index < columnCount; ++index) {
                    const bool null = PQgetisnull(next, row, index);
                    const char *text = null ? nullptr : PQgetvalue(next, row, index);
                    const int length = PQgetlength(next, row, index);
                    if (!known)
                        text ? waiting[std::size_t(index)].AppendBytes(QByteArrayView(text, length))
                             : waiting[std::size_t(index)].AppendNull();
                    else
                        AppendPostgres(columns[std::size_t(index)], text, length, hexBytes[std::size_t(index)]);
                }
                if (known)
                    cutter.RowDone();
            }
            // The first result is kept for its column descriptions, which the untyped path needs
            // after the loop. The others are freed on each turn, so their rows do not pile up.
            if (!shape)
                shape = std::move(result);
        }
    } catch (...) {
        // The rest of the answer is still read, so that the session is ready for its next statement. Outside a
        // transaction the database is asked to stop; inside one that would spoil the transaction.
        if (!inTransaction) {
            // The usual way here is an exception from the sink. Cancelling spares reading a long
            // remainder, and the loop below still has to drain what was already sent.
            if (PGcancel *cancel = PQgetCancel(postgres)) {
                char message[256];
                (void)PQcancel(cancel, message, int(sizeof message));
                PQfreeCancel(cancel);
            }
        }
        while (PGresult *rest = PQgetResult(postgres))
            PQclear(rest);
        throw;
    }
    if (failure) {
        // Batches may have reached the sink before this is thrown, so a sink cannot take its rows
        // as complete until the call returns.
        const char *state = PQresultErrorField(failure.get(), PG_DIAG_SQLSTATE);
        FailStatement(QString::fromUtf8(PQresultErrorMessage(failure.get())), state && qstrcmp(state, "23505") == 0
                                                                                  ? DatabaseError::Cause::DuplicateKey
                                                                                  : DatabaseError::Cause::Other);
    }
    if (!shape) {
        // A statement that returns no rows at all.
        sink(RowSet());
        return;
    }
    if (!known) {
        // The answer is complete, so the session is free for reading the catalogue, and the kept
        // first result supplies the columns.
        fields = DefinePostgres(shape.get(), formats, true, hexBytes);
        for (const FieldDef &field : fields)
            columns.emplace_back(field.type);
        // The waiting columns grow together, one value per row each, so the first one's size is
        // the number of rows.
        const int rows = waiting.empty() ? 0 : waiting.front().Size();
        for (int row = 0; row < rows; ++row) {
            for (std::size_t index = 0; index < waiting.size(); ++index) {
                const Column &from = waiting[index];
                const QByteArrayView bytes = from.BytesAt(row);
                // A view of no bytes may have a null data pointer, which AppendPostgres would take
                // for NULL. An empty text is therefore passed as "", so that it stays apart from
                // NULL.
                AppendPostgres(columns[index],
                               from.IsNull(row) ? nullptr
                               : bytes.data()   ? bytes.data()
                                                : "",
                               int(bytes.size()), hexBytes[index]);
            }
            cutter.RowDone();
        }
    }
    // Hands on the rows left after the last full batch.
    cutter.Finish();
}

// For statements without parameters whose result does not matter. Errors are thrown as in Run, and
// on PostgreSQL the deferred statements leave with it.
void DbSession::Execute(QStringView sql)
{
    (void)Run(sql, {}, {});
}

} // namespace tavrin
