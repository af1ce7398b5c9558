#include "hosts/server/module/Schema.h"

#include "hosts/server/module/ServerDatabase.h"

#include "platform/core/Errors.h"
#include "platform/core/Value.h"

#include <QFile>

namespace tavrin {

QStringList SchemaStatements(const QString &driverName)
{
    QFile file(QStringLiteral(":/server/Schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw ResourceError(QStringLiteral("Falta el esquema de la base de datos en el servidor."));
    const QString blob = driverName == QLatin1String("PG") ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
    QStringList statements;
    QString statement;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--")))
            continue;
        statement += line + u'\n';
        if (trimmed.endsWith(u';')) {
            statement = statement.trimmed();
            statement.chop(1);
            statements.append(statement.replace(QLatin1String("${BLOB}"), blob));
            statement.clear();
        }
    }
    return statements;
}

namespace {

/// Columns that came after their tables. A database made before them gets them at its next start, empty.
const struct {
    const char *table, *column, *type;
} LaterColumns[] = {
    {"BI_EMPLE", "PAI_RESI", "SMALLINT"},
    {"BI_EMPLE", "DPT_RESI", "INTEGER"},
    {"BI_EMPLE", "MPI_RESI", "INTEGER"},
    {"GN_SARNF", "DES_VARI", "VARCHAR(200)"},
};

bool HasColumn(ServerDatabase &database, const QString &table, const QString &column)
{
    const QString sql =
        database.Target().kind == DatabaseTarget::Kind::SQLite
            ? QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(:TABLA) WHERE UPPER(name) = :COLUMNA")
            : QStringLiteral(
                "SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = current_schema() AND "
                "UPPER(table_name) = :TABLA AND UPPER(column_name) = :COLUMNA");
    const auto rows = database.Select(sql, {{QStringLiteral("TABLA"), table}, {QStringLiteral("COLUMNA"), column}});
    return !rows.empty() && ToInteger(rows.front().at(0)) > 0;
}

} // namespace

QStringList MissingColumnStatements(ServerDatabase &database)
{
    QStringList statements;
    for (const auto &[table, column, type] : LaterColumns) {
        // The names come from the table above, never from outside.
        if (!HasColumn(database, QLatin1String(table), QLatin1String(column)))
            statements.append(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                  .arg(QLatin1String(table), QLatin1String(column), QLatin1String(type)));
    }
    return statements;
}

void CreateSchema(ServerDatabase &database)
{
    // Readers then never wait for a writer; the setting stays with the file.
    if (database.Target().kind == DatabaseTarget::Kind::SQLite)
        (void)database.Select(QStringLiteral("PRAGMA journal_mode=WAL"));
    ServerTransaction transaction(database);
    for (const QString &statement : SchemaStatements(database.DriverName()))
        database.Execute(statement);
    // The tables of an older database get the columns that were added since; what they hold stays.
    for (const QString &statement : MissingColumnStatements(database))
        database.Execute(statement);
    transaction.Commit();
}

} // namespace tavrin
