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
    // Two callers that both find no counter row both insert one; the second is refused by the key and tries again,
    // and then finds the first one's row, locked until the first one's transaction ends.
    for (int attempt = 1;; ++attempt) {
        try {
            Unit unit(connection);
            (void)connection.ExecSQL(
                QStringLiteral(" UPDATE GN_CORMT SET RMT_MAXI = RMT_MAXI  WHERE (COD_EMPR = :P_COD_EMPR)"
                               " AND  (UPPER (NOM_TABL) = UPPER (:P_NOM_TABL)) "),
                key);
            const SqlRows counter = Select(connection,
                                           {QStringLiteral(" SELECT RMT_MAXI  FROM GN_CORMT  WHERE (COD_EMPR "
                                                           "= :P_COD_EMPR) AND  (UPPER (NOM_TABL) = UPPER "
                                                           "(:P_NOM_TABL)) ")},
                                           key);
            const SqlRows highest = Select(connection,
                                           {QStringLiteral(" SELECT MAX (%1) AS SECUENCIAL  FROM %2 WHERE "
                                                           "(COD_EMPR = :P_COD_EMPR) ")
                                                .arg(column, table)},
                                           {{"P_COD_EMPR", company}});
            const qint64 used = highest.IsNull(0, u"SECUENCIAL") ? 0 : ToLargeInteger(highest.Value(0, u"SECUENCIAL"));
            TParams write{{"P_COD_EMPR", company}, {"P_NOM_TABL", table}};
            qint64 first = 0;
            if (counter.Empty() || counter.IsNull(0, u"RMT_MAXI")) {
                first = used + 1;
                write.Add("P_RMT_MAXI", first + count - 1);
                if (counter.Empty())
                    (void)connection.ExecSQL(
                        QStringLiteral(
                            " INSERT INTO GN_CORMT  VALUES (:P_COD_EMPR, UPPER (:P_NOM_TABL), :P_RMT_MAXI) "),
                        write);
                else
                    (void)connection.ExecSQL(
                        QStringLiteral(" UPDATE GN_CORMT SET RMT_MAXI = :P_RMT_MAXI  WHERE (COD_EMPR = "
                                       ":P_COD_EMPR) AND  (UPPER (NOM_TABL) = UPPER (:P_NOM_TABL)) "),
                        write);
            } else {
                first = qMax<qint64>(ToLargeInteger(counter.Value(0, u"RMT_MAXI")), used) + 1;
                write.Add("P_RMT_MAXI", first + count - 1);
                (void)connection.ExecSQL(
                    QStringLiteral(" UPDATE GN_CORMT SET RMT_MAXI = :P_RMT_MAXI  WHERE (COD_EMPR = "
                                   ":P_COD_EMPR) AND  (UPPER (NOM_TABL) = UPPER (:P_NOM_TABL)) "),
                    write);
            }
            unit.Commit();
            return int(first);
        } catch (const DatabaseError &error) {
            if (error.Why() != DatabaseError::Cause::DuplicateKey || attempt >= 5)
                throw;
        }
    }
}

} // namespace tavrin
