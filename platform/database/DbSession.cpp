#include "platform/database/DbSession.h"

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
namespace {

constexpr Oid BoolOid = 16, ByteaOid = 17, CharOid = 18, NameOid = 19, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23,
              TextOid = 25, OidOid = 26, Float4Oid = 700, Float8Oid = 701, MoneyOid = 790, BpcharOid = 1042,
              VarcharOid = 1043, DateOid = 1082, TimeOid = 1083, TimestampOid = 1114, TimestampTzOid = 1184,
              TimeTzOid = 1266, NumericOid = 1700;

QString NewQtName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("tavrin-session-%1").arg(counter.fetchAndAddRelaxed(1));
}

/// An unquoted name means the same in any case, so a plain name in lower case is reported in upper case, as the
/// product's statements write them and as every driver but PostgreSQL answers them.
QString ReportedName(const QString &name)
{
    if (!IsIdentifier(name))
        return name;
    for (const QChar character : name) {
        if (character >= u'A' && character <= u'Z')
            return name;
    }
    return UpperAscii(name);
}

[[noreturn]] void FailStatement(const QString &driverMessage, DatabaseError::Cause cause = DatabaseError::Cause::Other)
{
    throw DatabaseError(QStringLiteral("Error de la base de datos: %1").arg(driverMessage.trimmed()), cause);
}

} // namespace

/// The statement with its parameters as the driver numbers them, and the name of each number.
struct Placeholders {
    QByteArray sql;
    QStringList names;
};

namespace {

Placeholders Translate(QStringView sql, DbDriver driver)
{
    Placeholders result;
    QString text;
    qsizetype copied = 0;
    for (const SqlToken &token : ScanSql(sql)) {
        if (token.kind != SqlToken::Kind::Parameter)
            continue;
        text += sql.mid(copied, token.position - copied);
        copied = token.End();
        const QString name = token.Content();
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
    for (int index = 0; index < int(placeholders.names.size()); ++index) {
        const Bound bound = BoundValue(params, placeholders.names[index]);
        if (!HasValue(bound.value))
            continue;
        if (bound.value.typeId() == QMetaType::QByteArray && bound.type != FieldType::String
            && bound.type != FieldType::Memo) {
            texts[index] = bound.value.toByteArray();
            types[index] = 17; // bytea
            formats[index] = 1;
        } else {
            texts[index] = BindText(bound.value, bound.type).toUtf8();
        }
        values[index] = texts[index].constData();
        lengths[index] = int(texts[index].size());
    }
}

struct ColumnShape {
    DbType type = DbType::Unknown;
    int precision = 0;
    int scale = 0;
    int size = 0;
};

/// Reads "(p)" or "(p, s)" after a type name.
void ReadBounds(const QString &declared, int &first, int &second)
{
    const qsizetype open = declared.indexOf(u'(');
    const qsizetype close = declared.indexOf(u')', open);
    if (open < 0 || close < 0)
        return;
    const QStringList parts = declared.mid(open + 1, close - open - 1).split(u',');
    first = parts.value(0).trimmed().toInt();
    second = parts.value(1).trimmed().toInt();
}

ColumnShape SqliteShape(const char *declaredType)
{
    ColumnShape shape;
    if (!declaredType)
        return shape;
    const QString declared = QString::fromUtf8(declaredType).toUpper();
    int first = 0, second = 0;
    ReadBounds(declared, first, second);
    const auto has = [&](const char *word) { return declared.contains(QLatin1String(word)); };
    if (has("BOOL")) {
        shape.type = DbType::Boolean;
    } else if (has("INT") && !has("POINT") && !has("INTERVAL")) {
        shape.type = has("SMALL") || has("TINY") || has("INT2") ? DbType::Int16
                     : has("BIG") || has("INT8")                ? DbType::Int64
                                                                : DbType::Int32;
    } else if (has("NUMERIC") || has("DECIMAL")) {
        shape.precision = first;
        shape.scale = second;
        shape.type = first > 0 && first <= 18 ? DbType::BCD : DbType::FmtBCD;
    } else if (has("MONEY")) {
        shape.type = DbType::Currency;
    } else if (has("REAL") || has("FLOA") || has("DOUB")) {
        shape.type = DbType::Double;
    } else if (has("TIMESTAMP")) {
        shape.type = DbType::DateTimeStamp;
    } else if (has("DATETIME")) {
        shape.type = DbType::DateTime;
    } else if (has("DATE")) {
        shape.type = DbType::Date;
    } else if (has("TIME")) {
        shape.type = DbType::Time;
    } else if (has("CHAR")) {
        shape.type = declared.startsWith(u'N') ? DbType::WideString : DbType::AnsiString;
        shape.size = first;
    } else if (has("TEXT") || has("CLOB")) {
        shape.type = DbType::WideMemo;
    } else if (has("BLOB") || has("BYTEA") || has("BINARY")) {
        shape.type = DbType::Blob;
    } else {
        shape.type = DbType::WideString;
    }
    return shape;
}

ColumnShape PostgresShape(Oid type, int modifier, bool fromTable)
{
    ColumnShape shape;
    switch (type) {
    case BoolOid:
        shape.type = DbType::Boolean;
        break;
    case Int2Oid:
        shape.type = DbType::Int16;
        break;
    case Int4Oid:
        shape.type = DbType::Int32;
        break;
    case Int8Oid:
    case OidOid:
        shape.type = DbType::Int64;
        break;
    case Float4Oid:
    case Float8Oid:
        shape.type = DbType::Double;
        break;
    case NumericOid:
        if (modifier >= 4) {
            shape.precision = ((modifier - 4) >> 16) & 0xffff;
            shape.scale = (modifier - 4) & 0xffff;
        }
        shape.type = shape.precision > 0 && shape.precision <= 18 ? DbType::BCD : DbType::FmtBCD;
        break;
    case MoneyOid:
        shape.type = DbType::Currency;
        break;
    case TextOid:
        shape.type = fromTable ? DbType::WideMemo : DbType::WideString;
        break;
    case VarcharOid:
    case BpcharOid:
        shape.type = DbType::WideString;
        shape.size = modifier >= 4 ? modifier - 4 : 0;
        break;
    case CharOid:
        shape.type = DbType::WideString;
        shape.size = 1;
        break;
    case NameOid:
        shape.type = DbType::WideString;
        shape.size = 63;
        break;
    case DateOid:
        shape.type = DbType::Date;
        break;
    case TimeOid:
    case TimeTzOid:
        shape.type = DbType::Time;
        break;
    case TimestampOid:
    case TimestampTzOid:
        shape.type = DbType::DateTimeStamp;
        break;
    case ByteaOid:
        shape.type = DbType::Blob;
        break;
    default:
        shape.type = DbType::WideString;
    }
    return shape;
}

/// The definition of a result column: its type after the map rules, and what the catalogue says of it.
FieldDef Define(const QString &name, const ColumnShape &shape, const FormatOptions &formats, const TableInfo *table,
                const QString &origin)
{
    FieldDef def;
    def.name = ReportedName(name);
    def.type = FieldTypeOf(formats.Map(shape.type, shape.precision, shape.scale));
    def.size = def.type == FieldType::String ? shape.size : 0;
    const ColumnInfo *column = table ? table->Find(origin) : nullptr;
    if (!column) {
        // A computed column has no place to be written to.
        def.flags = {};
        return def;
    }
    def.table = table->name;
    def.required = column->required;
    if (column->key)
        def.flags |= ProviderFlag::InKey;
    return def;
}

std::optional<double> ReadDouble(const char *text, int length)
{
    double value = 0;
    const char *end = text + length;
    while (text < end && (*text == '$' || *text == ' '))
        ++text;
    const auto [stop, error] = std::from_chars(text, end, value);
    if (error != std::errc())
        return std::nullopt;
    (void)stop;
    return value;
}

std::optional<qint64> ReadInteger(const char *text, int length)
{
    qint64 value = 0;
    const auto [stop, error] = std::from_chars(text, text + length, value);
    if (error == std::errc() && stop == text + length)
        return value;
    if (const auto number = ReadDouble(text, length))
        return qint64(std::llround(*number));
    return std::nullopt;
}

/// Appends a value that the driver gave as text to a column of any type.
void AppendText(Column &column, const char *text, int length)
{
    const FieldType type = column.Type();
    if (IsTextType(type) || IsBinaryType(type)) {
        column.AppendBytes(QByteArrayView(text, length));
    } else if (type == FieldType::Boolean) {
        column.AppendInteger(length > 0 && (text[0] == 't' || text[0] == 'T' || text[0] == '1'));
    } else if (IsIntegerType(type)) {
        const auto value = ReadInteger(text, length);
        if (!value)
            throw ConversionError(QStringLiteral("«%1» no es un número entero").arg(QString::fromUtf8(text, length)));
        column.AppendInteger(*value);
    } else if (IsFloatType(type)) {
        const auto value = ReadDouble(text, length);
        if (!value)
            throw ConversionError(QStringLiteral("«%1» no es un número").arg(QString::fromUtf8(text, length)));
        column.AppendFloat(*value);
    } else if (IsDateTimeType(type)) {
        const auto moment = DateTime::FromIso(QByteArrayView(text, length));
        if (moment)
            column.AppendInteger(moment->Milliseconds());
        else
            column.AppendNull(); // "infinity" and the like have no place in a date-time
    } else {
        column.AppendBytes(QByteArrayView(text, length));
    }
}

void ChrFunction(sqlite3_context *context, int, sqlite3_value **arguments)
{
    const qint64 code = sqlite3_value_int64(arguments[0]);
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL || code < 0 || code > 0x10FFFF) {
        sqlite3_result_null(context);
        return;
    }
    const char32_t point = char32_t(code);
    const QByteArray text = QString::fromUcs4(&point, 1).toUtf8();
    sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

/// The local time, as PostgreSQL's now() gives it, where SQLite's CURRENT_TIMESTAMP would give UTC.
void NowFunction(sqlite3_context *context, int, sqlite3_value **)
{
    const QByteArray text = BindText(ToValue(DateTime::Now()), FieldType::DateTime).toUtf8();
    sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

/// Appends one PostgreSQL value, given as text, or null.
void AppendPostgres(Column &column, const char *text, int length, bool bytea)
{
    if (!text) {
        column.AppendNull();
    } else if (bytea) {
        // Either output form of bytea, hex or escaped: Qt's driver asks for the escaped one.
        std::size_t size = 0;
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &size);
        column.AppendBytes(QByteArrayView(reinterpret_cast<const char *>(bytes), qsizetype(size)));
        PQfreemem(bytes);
    } else {
        AppendText(column, text, length);
    }
}

/// Hands rows on in batches of about so many bytes while they are read; without a sink it only keeps them.
class BatchCutter {
public:
    BatchCutter(const FieldDefList &fields, std::vector<Column> &columns, const RowSink *sink, qint64 bytes)
        : fields_(fields), columns_(columns), sink_(sink), bytes_(bytes)
    {}

    /// After each row.
    void RowDone()
    {
        if (!sink_)
            return;
        qint64 size = 0;
        for (const Column &column : columns_)
            size += column.ByteSize();
        if (size >= bytes_)
            HandOn();
    }

    /// After the last row: the rest, and at least one batch in all.
    void Finish()
    {
        if (sink_ && (!sent_ || columns_.front().Size() > 0))
            HandOn();
    }

private:
    void HandOn()
    {
        std::vector<Column> batch;
        batch.reserve(columns_.size());
        for (Column &column : columns_) {
            const FieldType type = column.Type();
            batch.push_back(std::move(column));
            column = Column(type);
        }
        sent_ = true;
        (*sink_)(RowSet(fields_, std::move(batch)));
    }

    const FieldDefList &fields_;
    std::vector<Column> &columns_;
    const RowSink *sink_;
    qint64 bytes_;
    bool sent_ = false;
};

struct PgResultDeleter {
    void operator()(PGresult *result) const { PQclear(result); }
};
using PgResult = std::unique_ptr<PGresult, PgResultDeleter>;

struct SqliteStatementDeleter {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteStatementDeleter>;

/// A result whose only word is an error, as libpq gives for a session that failed before answering.
PgResult ErrorResult(PGconn *postgres)
{
    return PgResult(PQmakeEmptyPGresult(postgres, PGRES_FATAL_ERROR));
}

/// A statement on its way to PostgreSQL, with its parameters as libpq takes them.
struct PgStatement {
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
    if (deferred.empty() && !statement.prepare) {
        if (statement.name.isEmpty())
            return {PgResult(PQexecParams(postgres, statement.sql.constData(), statement.count, statement.types,
                                          statement.values, statement.lengths, statement.formats, 0))};
        return {PgResult(PQexecPrepared(postgres, statement.name.constData(), statement.count, statement.values,
                                        statement.lengths, statement.formats, 0))};
    }
    if (PQenterPipelineMode(postgres) != 1)
        return {ErrorResult(postgres)};
    bool sent = true;
    for (const QByteArray &text : deferred)
        sent = sent && PQsendQueryParams(postgres, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    if (statement.prepare) {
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
    const std::size_t before = deferred.size() + (statement.prepare ? 1 : 0);
    for (std::size_t index = 0; index < before; ++index) {
        PgResult result = next();
        const bool done = result && PQresultStatus(result.get()) == PGRES_COMMAND_OK;
        if (statement.prepare && index + 1 == before)
            answer.prepared = done;
        if (!failure && !done)
            failure = result ? std::move(result) : ErrorResult(postgres);
    }
    answer.result = next();
    while (!synced && next()) {
    }
    (void)PQexitPipelineMode(postgres);
    if (failure)
        answer.result = std::move(failure);
    return answer;
}

} // namespace

QString BindText(const QVariant &value, FieldType type)
{
    if (IsDateTime(value)) {
        const DateTime moment = ToDateTime(value);
        const QString date = moment.Date().toString(Qt::ISODate);
        const QTime time = moment.Time();
        QString clock = time.toString(u"HH:mm:ss");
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
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

struct DbSession::Native {
    sqlite3 *sqlite = nullptr;
    PGconn *postgres = nullptr;
    /// A PostgreSQL table by its number, with the position of each column number in the table's columns.
    struct PgTable {
        std::shared_ptr<TableInfo> info;
        QHash<int, QString> columnOf;
    };
    QHash<Oid, PgTable> pgTables;
    /// The first tables of streamed statements, looked up once each, found or not.
    QSet<QString> primed;
    std::vector<bool> savepoints;
    int savepointCounter = 0;
    /// Statements that are run again and again, kept prepared by PostgreSQL under a name, by their text and the types
    /// of their parameters. Bounded, so that a session that runs for months holds a fixed number of them.
    QHash<QByteArray, QByteArray> prepared;
    QHash<QString, Placeholders> translated;
    int preparedCounter = 0;
    static constexpr qsizetype MostPrepared = 128;
    /// PostgreSQL's BEGIN, SAVEPOINT and RELEASE wait here and travel with the next statement, so that the bookkeeping
    /// of a transaction costs no round trip of its own. They answer no rows and fail only on a broken session.
    std::vector<QByteArray> deferred;

    [[nodiscard]] QString SqliteMessage() const { return QString::fromUtf8(sqlite3_errmsg(sqlite)); }
    [[nodiscard]] DatabaseError::Cause SqliteCause() const
    {
        const int code = sqlite3_extended_errcode(sqlite);
        return code == SQLITE_CONSTRAINT_PRIMARYKEY || code == SQLITE_CONSTRAINT_UNIQUE
                   ? DatabaseError::Cause::DuplicateKey
                   : DatabaseError::Cause::Other;
    }
};

namespace {

QString ConnectFailure(const QMap<QString, QString> &params, const QString &driverText)
{
    QString where = params.value("DATABASE");
    if (!params.value("SERVER").isEmpty())
        where += QStringLiteral(" en %1").arg(params.value("SERVER"));
    return QStringLiteral("No se pudo conectar con la base de datos %1: %2").arg(where, driverText.trimmed());
}

} // namespace

std::shared_ptr<DbSession> DbSession::Open(DbDriver driver, const QMap<QString, QString> &params)
{
    std::shared_ptr<DbSession> session(new DbSession);
    session->driver_ = driver;
    session->qtName_ = NewQtName();
    session->native_ = std::make_unique<Native>();
    const char *qtDriver = driver == DbDriver::SQLite ? "QSQLITE" : driver == DbDriver::PostgreSQL ? "QPSQL" : "QODBC";
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QString::fromLatin1(qtDriver), session->qtName_);
        if (!database.isValid()) {
            QSqlDatabase::removeDatabase(session->qtName_);
            throw DatabaseError(QStringLiteral("No está instalado el controlador de base de datos %1")
                                    .arg(QString::fromLatin1(qtDriver)));
        }
        QString server = params.value("SERVER");
        int port = params.value("PORT").toInt();
        if (const qsizetype colon = server.lastIndexOf(u':'); colon > 0 && !server.contains(u'\\')) {
            port = server.mid(colon + 1).toInt();
            server = server.left(colon);
        }
        database.setUserName(params.value("USER_NAME"));
        database.setPassword(params.value("PASSWORD"));
        if (driver == DbDriver::SQLite) {
            database.setDatabaseName(params.value("DATABASE", ":memory:"));
        } else if (driver == DbDriver::PostgreSQL) {
            database.setHostName(server);
            if (port > 0)
                database.setPort(port);
            database.setDatabaseName(params.value("DATABASE"));
        } else {
            QString text = params.value("DATABASE");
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
            const QString message = ConnectFailure(params, database.lastError().text());
            database = QSqlDatabase();
            QSqlDatabase::removeDatabase(session->qtName_);
            throw DatabaseError(message);
        }
        const QVariant handle = database.driver()->handle();
        if (driver == DbDriver::SQLite && handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
            session->native_->sqlite = *static_cast<sqlite3 *const *>(handle.constData());
        if (driver == DbDriver::PostgreSQL && handle.isValid()
            && (qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0))
            session->native_->postgres = *static_cast<PGconn *const *>(handle.constData());
        if ((driver == DbDriver::SQLite && !session->native_->sqlite)
            || (driver == DbDriver::PostgreSQL && !session->native_->postgres)) {
            database.close();
            database = QSqlDatabase();
            QSqlDatabase::removeDatabase(session->qtName_);
            throw DatabaseError(QStringLiteral("El controlador %1 no da acceso a su sesión (%2)")
                                    .arg(qtDriver, QString::fromLatin1(handle.typeName())));
        }
    }
    session->open_ = true;
    if (sqlite3 *sqlite = session->native_->sqlite) {
        sqlite3_create_function_v2(sqlite, "CHR", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, ChrFunction, nullptr,
                                   nullptr, nullptr);
        sqlite3_create_function_v2(sqlite, "NOW", 0, SQLITE_UTF8, nullptr, NowFunction, nullptr, nullptr, nullptr);
        // LIKE tells the case apart on PostgreSQL, so the same criteria must find the same rows here.
        session->Execute(u"PRAGMA case_sensitive_like = ON");
        sqlite3_busy_timeout(sqlite, 10000);
    }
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
    if (!open_)
        return;
    open_ = false;
    native_->sqlite = nullptr;
    native_->postgres = nullptr;
    native_->deferred.clear();
    native_->prepared.clear();
    native_->translated.clear();
    {
        QSqlDatabase database = QSqlDatabase::database(qtName_, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(qtName_);
}

bool DbSession::Lost() const
{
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
    bool handedOn = false;
    return RunStatement(sql, params, formats, repeated, nullptr, 0, handedOn);
}

void DbSession::Stream(QStringView sql, const TParams &params, const FormatOptions &formats, qint64 batchBytes,
                       const RowSink &sink)
{
    bool handedOn = false;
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
        for (int index = 0; index < placeholders.names.size(); ++index) {
            const Bound bound = BoundValue(params, placeholders.names[index]);
            const int at = index + 1;
            if (!HasValue(bound.value)) {
                sqlite3_bind_null(raw, at);
            } else if (IsDateTime(bound.value)) {
                const QByteArray text = BindText(bound.value, bound.type).toUtf8();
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
                default:
                    shape.type = DbType::WideString;
                }
            }
            const TableInfo *table = nullptr;
            QString origin;
            if (const char *tableName = sqlite3_column_table_name(raw, index)) {
                table = &Table(QString::fromUtf8(tableName));
                origin = QString::fromUtf8(sqlite3_column_origin_name(raw, index));
            }
            fields.push_back(Define(QString::fromUtf8(sqlite3_column_name(raw, index)), shape, formats, table, origin));
            columns.emplace_back(fields.back().type);
        }
        BatchCutter cutter(fields, columns, sink, batchBytes);
        for (; step == SQLITE_ROW; step = sqlite3_step(raw)) {
            for (int index = 0; index < columnCount; ++index) {
                Column &column = columns[index];
                const FieldType type = column.Type();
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
                    column.AppendInteger(type == FieldType::Boolean ? value != 0 : value);
                } else if (IsFloatType(type) && storage != SQLITE_TEXT) {
                    column.AppendFloat(sqlite3_column_double(raw, index));
                } else if (IsDateTimeType(type) && storage != SQLITE_TEXT) {
                    column.AppendInteger(DateTime::FromSerial(sqlite3_column_double(raw, index)).Milliseconds());
                } else {
                    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(raw, index));
                    AppendText(column, text, sqlite3_column_bytes(raw, index));
                }
            }
            cutter.RowDone();
        }
        if (step != SQLITE_DONE)
            FailStatement(native_->SqliteMessage(), native_->SqliteCause());
        if (sink) {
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
            key.append('\0').append(reinterpret_cast<const char *>(types.data()),
                                    qsizetype(types.size() * sizeof(Oid)));
            statement.name = native_->prepared.value(key);
            if (statement.name.isEmpty() && native_->prepared.size() < Native::MostPrepared) {
                statement.name = "tavrin_p" + QByteArray::number(++native_->preparedCounter);
                statement.prepare = true;
            }
        }
        std::vector<QByteArray> deferred;
        deferred.swap(native_->deferred);
        PgAnswer exchanged = Exchange(postgres, deferred, statement);
        if (exchanged.prepared)
            native_->prepared.insert(key, statement.name);
        const PgResult answer = std::move(exchanged.result);
        const ExecStatusType status = answer ? PQresultStatus(answer.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK) {
            result.rowsAffected = QByteArray(PQcmdTuples(answer.get())).toInt();
            return result;
        }
        if (status != PGRES_TUPLES_OK) {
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
            for (int index = 0; index < columnCount; ++index)
                AppendPostgres(columns[index], PQgetisnull(rows, row, index) ? nullptr : PQgetvalue(rows, row, index),
                               PQgetlength(rows, row, index), hexBytes[index]);
        }
        result.rows = RowSet(std::move(fields), std::move(columns));
        return result;
    }

    // ODBC: through Qt SQL, one value at a time.
    QSqlQuery query(QSqlDatabase::database(qtName_, false));
    query.setForwardOnly(true);
    if (!query.prepare(QString::fromUtf8(placeholders.sql)))
        FailStatement(query.lastError().text());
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

FieldDefList DbSession::DefinePostgres(const PGresult *result, const FormatOptions &formats, bool lookUp,
                                       std::vector<bool> &hexBytes)
{
    const int columnCount = PQnfields(result);
    FieldDefList fields;
    hexBytes.assign(std::size_t(columnCount), false);
    for (int index = 0; index < columnCount; ++index) {
        const Oid tableOid = PQftable(result, index);
        const TableInfo *table = nullptr;
        QString origin;
        // The system's own tables (numbered below 16384) are not looked up: the lookup reads them itself.
        if (tableOid >= 16384) {
            if (lookUp && !native_->pgTables.contains(tableOid)) {
                TParams lookup{{"T", qint64(tableOid)}};
                const StatementResult named = Run(u"SELECT relname FROM pg_class WHERE oid = :T::oid", lookup, {});
                if (named.rows.RowCount() > 0)
                    (void)Table(named.rows.Value(0, 0).toString());
            }
            const auto found = native_->pgTables.constFind(tableOid);
            if (found != native_->pgTables.constEnd()) {
                table = found->info.get();
                origin = found->columnOf.value(PQftablecol(result, index));
            }
        }
        const Oid type = PQftype(result, index);
        hexBytes[std::size_t(index)] = type == ByteaOid;
        fields.push_back(Define(QString::fromUtf8(PQfname(result, index)),
                                PostgresShape(type, PQfmod(result, index), table != nullptr), formats, table, origin));
    }
    return fields;
}

bool DbSession::KnowsTablesOf(const PGresult *result) const
{
    for (int index = 0; index < PQnfields(result); ++index) {
        const Oid tableOid = PQftable(result, index);
        if (tableOid >= 16384 && !native_->pgTables.contains(tableOid))
            return false;
    }
    return true;
}

void DbSession::StreamPostgres(QStringView sql, const Placeholders &placeholders, const TParams &params,
                               const FormatOptions &formats, qint64 batchBytes, const RowSink &sink)
{
    PGconn *postgres = native_->postgres;
    // The catalogue cannot be read while rows are coming, so the statement's first table is looked up first; with
    // every table of the result known, rows go out as they come.
    const QString first = FirstTableOf(sql);
    if (!first.isEmpty() && !native_->primed.contains(UpperAscii(first))) {
        native_->primed.insert(UpperAscii(first));
        (void)Table(first);
    }
    std::vector<QByteArray> deferred;
    deferred.swap(native_->deferred);
    for (const QByteArray &text : deferred) {
        const PgResult done(PQexec(postgres, text.constData()));
        if (!done || PQresultStatus(done.get()) != PGRES_COMMAND_OK)
            FailStatement(QString::fromUtf8(done ? PQresultErrorMessage(done.get()) : PQerrorMessage(postgres)));
    }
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
    BatchCutter cutter(fields, columns, &sink, batchBytes);
    try {
        while (PGresult *next = PQgetResult(postgres)) {
            PgResult result(next);
            const ExecStatusType status = PQresultStatus(next);
            if (failure || (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK)) {
                if (!failure && status != PGRES_COMMAND_OK)
                    failure = std::move(result);
                continue;
            }
            if (!shape) {
                known = KnowsTablesOf(next);
                if (known) {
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
            if (!shape)
                shape = std::move(result);
        }
    } catch (...) {
        // The rest of the answer is still read, so that the session is ready for its next statement. Outside a
        // transaction the database is asked to stop; inside one that would spoil the transaction.
        if (!inTransaction) {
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
        fields = DefinePostgres(shape.get(), formats, true, hexBytes);
        for (const FieldDef &field : fields)
            columns.emplace_back(field.type);
        const int rows = waiting.empty() ? 0 : waiting.front().Size();
        for (int row = 0; row < rows; ++row) {
            for (std::size_t index = 0; index < waiting.size(); ++index) {
                const Column &from = waiting[index];
                const QByteArrayView bytes = from.BytesAt(row);
                AppendPostgres(columns[index],
                               from.IsNull(row) ? nullptr
                               : bytes.data()   ? bytes.data()
                                                : "",
                               int(bytes.size()), hexBytes[index]);
            }
            cutter.RowDone();
        }
    }
    cutter.Finish();
}

void DbSession::Execute(QStringView sql)
{
    (void)Run(sql, {}, {});
}

bool DbSession::InTransaction() const
{
    if (!open_)
        return false;
    if (native_->sqlite)
        return sqlite3_get_autocommit(native_->sqlite) == 0;
    if (native_->postgres)
        return !native_->deferred.empty() || PQtransactionStatus(native_->postgres) != PQTRANS_IDLE;
    return !native_->savepoints.empty();
}

void DbSession::Begin()
{
    RequireOpen();
    if (InTransaction()) {
        const QString savepoint = QStringLiteral("SAVEPOINT tavrin_%1").arg(++native_->savepointCounter);
        if (native_->postgres)
            native_->deferred.push_back(savepoint.toUtf8());
        else
            Execute(savepoint);
        native_->savepoints.push_back(true);
        return;
    }
    if (native_->postgres) {
        native_->deferred.push_back("BEGIN");
    } else if (native_->sqlite) {
        Execute(u"BEGIN");
    } else if (!QSqlDatabase::database(qtName_, false).transaction()) {
        FailStatement(QSqlDatabase::database(qtName_, false).lastError().text());
    }
    native_->savepoints.push_back(false);
}

void DbSession::Commit()
{
    RequireOpen();
    if (native_->savepoints.empty())
        throw DatabaseError(QStringLiteral("No hay una transacción abierta"));
    const bool savepoint = native_->savepoints.back();
    native_->savepoints.pop_back();
    if (savepoint) {
        const QString release = QStringLiteral("RELEASE SAVEPOINT tavrin_%1").arg(native_->savepointCounter--);
        if (native_->postgres)
            native_->deferred.push_back(release.toUtf8());
        else
            Execute(release);
    } else if (native_->postgres) {
        // A transaction whose BEGIN never left did nothing, and has nothing to commit.
        if (!native_->deferred.empty() && native_->deferred.front() == "BEGIN")
            native_->deferred.clear();
        else
            Execute(u"COMMIT");
    } else if (native_->sqlite) {
        Execute(u"COMMIT");
    } else if (!QSqlDatabase::database(qtName_, false).commit()) {
        FailStatement(QSqlDatabase::database(qtName_, false).lastError().text());
    }
}

void DbSession::Rollback()
{
    RequireOpen();
    if (native_->savepoints.empty())
        throw DatabaseError(QStringLiteral("No hay una transacción abierta"));
    const bool savepoint = native_->savepoints.back();
    native_->savepoints.pop_back();
    if (savepoint) {
        const int number = native_->savepointCounter--;
        const QString savepointText = QStringLiteral("SAVEPOINT tavrin_%1").arg(number);
        if (native_->postgres && !native_->deferred.empty() && native_->deferred.back() == savepointText.toUtf8()) {
            // Nothing ran since the savepoint was asked for, so there is nothing to undo.
            native_->deferred.pop_back();
        } else if (native_->postgres) {
            native_->deferred.push_back(QStringLiteral("ROLLBACK TO ").toUtf8() + savepointText.toUtf8());
            native_->deferred.push_back(QStringLiteral("RELEASE ").toUtf8() + savepointText.toUtf8());
        } else {
            Execute(QStringLiteral("ROLLBACK TO ") + savepointText);
            Execute(QStringLiteral("RELEASE ") + savepointText);
        }
    } else if (native_->postgres) {
        // What waits belongs to this transaction; a BEGIN that never left needs no rollback.
        const bool begun = native_->deferred.empty() || native_->deferred.front() != "BEGIN";
        native_->deferred.clear();
        if (begun)
            Execute(u"ROLLBACK");
    } else if (native_->sqlite) {
        Execute(u"ROLLBACK");
    } else {
        QSqlDatabase::database(qtName_, false).rollback();
    }
}

const TableInfo &DbSession::Table(const QString &name)
{
    RequireOpen();
    const QString key = UpperAscii(name.trimmed());
    if (const auto found = tables_.constFind(key); found != tables_.constEnd())
        return **found;
    auto info = std::make_shared<TableInfo>();
    if (native_->sqlite && IsIdentifier(name.trimmed())) {
        TParams noParams;
        const StatementResult columns =
            Run(QStringLiteral("PRAGMA table_info(\"%1\")").arg(name.trimmed()), noParams, {});
        // cid, name, type, notnull, dflt_value, pk
        int keyCount = 0;
        for (int row = 0; row < columns.rows.RowCount(); ++row)
            keyCount += columns.rows.Value(row, 5).toInt() > 0;
        for (int row = 0; row < columns.rows.RowCount(); ++row) {
            ColumnInfo column;
            column.name = columns.rows.Value(row, 1).toString();
            column.key = columns.rows.Value(row, 5).toInt() > 0;
            column.hasDefault = !IsNull(columns.rows.Value(row, 4));
            // A single key column of type INTEGER stands for the row number, which SQLite assigns.
            column.autoAssigned = column.key && keyCount == 1
                                  && columns.rows.Value(row, 2).toString().compare("INTEGER", Qt::CaseInsensitive) == 0;
            column.required = columns.rows.Value(row, 3).toInt() != 0 && !column.hasDefault && !column.autoAssigned;
            info->columns.push_back(column);
        }
    } else if (native_->postgres) {
        TParams named{{"N", name.trimmed()}};
        const StatementResult found = Run(u"SELECT to_regclass(:N)::oid", named, {});
        const qint64 oid =
            found.rows.RowCount() > 0 && !IsNull(found.rows.Value(0, 0)) ? found.rows.Value(0, 0).toLongLong() : 0;
        if (oid != 0) {
            TParams byOid{{"T", oid}};
            const StatementResult columns =
                Run(u"SELECT a.attnum, a.attname, a.attnotnull, a.atthasdef,"
                    u" a.attidentity <> '' OR COALESCE(pg_get_expr(d.adbin, d.adrelid) LIKE 'nextval(%', false),"
                    u" COALESCE(a.attnum = ANY(i.indkey), false)"
                    u" FROM pg_attribute a"
                    u" LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum"
                    u" LEFT JOIN pg_index i ON i.indrelid = a.attrelid AND i.indisprimary"
                    u" WHERE a.attrelid = :T::oid AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum",
                    byOid, {});
            Native::PgTable table;
            for (int row = 0; row < columns.rows.RowCount(); ++row) {
                ColumnInfo column;
                column.name = ReportedName(columns.rows.Value(row, 1).toString());
                column.autoAssigned = columns.rows.Value(row, 4).toBool();
                column.hasDefault = columns.rows.Value(row, 3).toBool() || column.autoAssigned;
                column.key = columns.rows.Value(row, 5).toBool();
                column.required = columns.rows.Value(row, 2).toBool() && !column.hasDefault;
                table.columnOf.insert(columns.rows.Value(row, 0).toInt(), column.name);
                info->columns.push_back(column);
            }
            table.info = info;
            native_->pgTables.insert(Oid(oid), table);
        }
    }
    if (!info->Exists()) // not kept, since the table may be made later
        return missing_;
    info->name = ReportedName(name.trimmed());
    tables_.insert(key, info);
    return *info;
}

void DbSession::ForgetCatalogue()
{
    tables_.clear();
    native_->pgTables.clear();
    native_->primed.clear();
}

} // namespace tavrin
