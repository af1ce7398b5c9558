#pragma once

// Internal to the database library: what the files of a database session share.

#include "platform/data/RowSet.h"
#include "platform/database/DbSession.h"

#include <QSet>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <optional>
#include <vector>

namespace tavrin {

inline constexpr Oid BoolOid = 16, ByteaOid = 17, CharOid = 18, NameOid = 19, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23,
                     TextOid = 25, OidOid = 26, Float4Oid = 700, Float8Oid = 701, MoneyOid = 790, BpcharOid = 1042,
                     VarcharOid = 1043, DateOid = 1082, TimeOid = 1083, TimestampOid = 1114, TimestampTzOid = 1184,
                     TimeTzOid = 1266, NumericOid = 1700;

/// The statement with its parameters as the driver numbers them, and the name of each number.
struct Placeholders {
    QByteArray sql;
    QStringList names;
};

struct ColumnShape {
    DbType type = DbType::Unknown;
    int precision = 0;
    int scale = 0;
    int size = 0;
};

[[nodiscard]] ColumnShape SqliteShape(const char *declaredType);
[[nodiscard]] ColumnShape PostgresShape(Oid type, int modifier, bool fromTable);

/// An unquoted name means the same in any case, so a plain name in lower case is reported in upper case, as the
/// product's statements write them and as every driver but PostgreSQL answers them.
[[nodiscard]] QString ReportedName(const QString &name);

/// The definition of a result column: its type after the map rules, and what the catalogue says of it.
[[nodiscard]] FieldDef Define(const QString &name, const ColumnShape &shape, const FormatOptions &formats,
                              const TableInfo *table, const QString &origin);

/// Appends a value that the driver gave as text to a column of any type.
void AppendText(Column &column, const char *text, int length);

/// Appends one PostgreSQL value, given as text, or null.
void AppendPostgres(Column &column, const char *text, int length, bool bytea);

/// Raises the driver's message as a database error.
[[noreturn]] void FailStatement(const QString &driverMessage, DatabaseError::Cause cause = DatabaseError::Cause::Other);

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

} // namespace tavrin
