/*
 * Finds out which tables and columns a session's results come from, and keeps the answers. A table
 * is looked up by name with statements sent through the session's own Run, and its TableInfo goes
 * into tables_; for PostgreSQL the same object is also filed in pgTables under the table's oid.
 * PostgreSQL results name their origin by oid and column number, so defining them leads from the
 * oid to that entry and on to the column name.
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

// Sets hexBytes at the index of each bytea column, whose text needs unescaping. With lookUp false
// no statement is sent, and a column of a table not yet in pgTables is defined as if it were
// computed.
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
            // Searched afresh, because the lookup above may have added the entry or found nothing
            // to add.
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

// Tells whether DefinePostgres could do without a lookup for this result. Computed columns report
// table 0, so they do not count against it.
bool DbSession::KnowsTablesOf(const PGresult *result) const
{
    for (int index = 0; index < PQnfields(result); ++index) {
        const Oid tableOid = PQftable(result, index);
        if (tableOid >= 16384 && !native_->pgTables.contains(tableOid))
            return false;
    }
    return true;
}

// The reference leads to an object held by tables_, or to missing_. Later insertions do not move
// it, but ForgetCatalogue may end its life.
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
        // pk is the column's place in the key, counted from 1, and 0 outside it. PRIMARY KEY (A,
        // B) gives 1 and 2, so keyCount is 2 and neither column is taken as assigned by SQLite.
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
        // to_regclass answers null for an unknown name instead of raising an error, which would
        // abort a transaction in progress.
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
                // An identity column has no stored default, so atthasdef alone would leave it out
                // and make it required.
                column.hasDefault = columns.rows.Value(row, 3).toBool() || column.autoAssigned;
                column.key = columns.rows.Value(row, 5).toBool();
                column.required = columns.rows.Value(row, 2).toBool() && !column.hasDefault;
                // Filed by attnum, not by row, since dropped columns leave gaps: without the
                // second of three, the numbers are 1 and 3. PQftablecol counts the same way.
                table.columnOf.insert(columns.rows.Value(row, 0).toInt(), column.name);
                info->columns.push_back(column);
            }
            table.info = info;
            native_->pgTables.insert(Oid(oid), table);
        }
    }
    if (!info->Exists()) // not kept, since the table may be made later
        return missing_;
    // The entry in pgTables shares this object, so it gets the name too.
    info->name = ReportedName(name.trimmed());
    tables_.insert(key, info);
    return *info;
}

void DbSession::ForgetCatalogue()
{
    // primed goes as well, or the first tables of streamed statements would still count as looked
    // up.
    tables_.clear();
    native_->pgTables.clear();
    native_->primed.clear();
}

} // namespace tavrin
