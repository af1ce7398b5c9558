#include "hrfunctions/general/SqlRows.h"

#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"

namespace tavrin {

QVariant SqlRows::Value(int row, QStringView column) const
{
    const int index = IndexOfField(rows_.Fields(), column);
    if (index < 0)
        throw DatabaseError(QStringLiteral("La consulta no tiene la columna %1").arg(column));
    return rows_.Value(row, index);
}

QString SqlRows::Text(int row, QStringView column) const
{
    return ToText(Value(row, column));
}

double SqlRows::Number(int row, QStringView column) const
{
    return ToFloat(Value(row, column));
}

DateTime SqlRows::Date(int row, QStringView column) const
{
    const QVariant value = Value(row, column);
    return HasValue(value) ? ToDateTime(value) : DateTime();
}

SqlRows Select(TDbConnection &connection, const QStringList &lines, const TParams &params)
{
    return SqlRows(connection.Select(lines.join(u'\n'), params));
}

int Execute(TDbConnection &connection, const QStringList &lines, const TParams &params)
{
    return connection.ExecSQL(lines.join(u'\n'), params);
}

Tolerated::Tolerated(TDbConnection &connection) : connection_(connection)
{
    if (connection_.InTransaction()) {
        connection_.StartTransaction();
        savepoint_ = true;
    }
}

Tolerated::~Tolerated()
{
    if (!savepoint_)
        return;
    try {
        if (done_)
            connection_.Commit();
        else
            connection_.Rollback();
    } catch (const std::exception &) { // the statement's own error is the one that counts
    }
}

void Tolerated::Done()
{
    done_ = true;
}

Unit::Unit(TDbConnection &connection) : connection_(connection)
{
    connection_.StartTransaction();
}

Unit::~Unit()
{
    if (!open_)
        return;
    try {
        connection_.Rollback();
    } catch (const std::exception &) { // the error that brought us here is the one that counts
    }
}

void Unit::Commit()
{
    open_ = false;
    connection_.Commit();
}

int ReserveNumbers(TDbConnection &connection, int company, const QString &table, const QString &column, int count)
{
    if (!IsIdentifier(table) || !IsIdentifier(column))
        throw DatabaseError(QStringLiteral("No se puede generar el consecutivo: \"%1\" y \"%2\" deben ser nombres de "
                                           "tabla y columna sin espacios ni signos")
                                .arg(table, column));
    const TParams key{{"P_COD_EMPR", company}, {"P_NOM_TABL", table}};
    const QString where =
        QStringLiteral(" WHERE (COD_EMPR = :P_COD_EMPR) AND  (UPPER (NOM_TABL) = UPPER (:P_NOM_TABL)) ");
    // The first UPDATE locks the counter row until the surrounding transaction ends, and only a row that it locked is
    // read: under read committed a row that another caller inserts but has not yet committed is invisible to the
    // UPDATE, which then locks nothing, yet the next statement may already see it once committed. Without a locked
    // row the caller inserts one; when another caller's row is already there the key refuses the insert, the attempt
    // is undone and the next one finds that row and waits for its lock. On SQLite that UPDATE takes the database's
    // write lock whether or not it finds the row; being the first statement of a transaction of our own, it waits
    // through the busy timeout instead of failing, so a deferred BEGIN serializes callers as well as an immediate one.
    for (int attempt = 1;; ++attempt) {
        try {
            Unit unit(connection);
            const bool locked =
                connection.ExecSQL(QStringLiteral(" UPDATE GN_CORMT SET RMT_MAXI = RMT_MAXI ") + where, key) > 0;
            const SqlRows counter =
                locked ? Select(connection, {QStringLiteral(" SELECT RMT_MAXI  FROM GN_CORMT ") + where}, key)
                       : SqlRows();
            const SqlRows highest = Select(connection,
                                           {QStringLiteral(" SELECT MAX (%1) AS SECUENCIAL  FROM %2 WHERE "
                                                           "(COD_EMPR = :P_COD_EMPR) ")
                                                .arg(column, table)},
                                           {{"P_COD_EMPR", company}});
            const qint64 used = highest.IsNull(0, u"SECUENCIAL") ? 0 : ToLargeInteger(highest.Value(0, u"SECUENCIAL"));
            const bool counted = !counter.Empty() && !counter.IsNull(0, u"RMT_MAXI");
            const qint64 first =
                (counted ? qMax<qint64>(ToLargeInteger(counter.Value(0, u"RMT_MAXI")), used) : used) + 1;
            TParams write{{"P_COD_EMPR", company}, {"P_NOM_TABL", table}, {"P_RMT_MAXI", first + count - 1}};
            if (locked)
                (void)connection.ExecSQL(QStringLiteral(" UPDATE GN_CORMT SET RMT_MAXI = :P_RMT_MAXI ") + where, write);
            else
                (void)connection.ExecSQL(
                    QStringLiteral(" INSERT INTO GN_CORMT  VALUES (:P_COD_EMPR, UPPER (:P_NOM_TABL), :P_RMT_MAXI) "),
                    write);
            unit.Commit();
            return int(first);
        } catch (const DatabaseError &error) {
            if (error.Why() != DatabaseError::Cause::DuplicateKey || attempt >= 5)
                throw;
        }
    }
}

} // namespace tavrin
