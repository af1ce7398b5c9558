#include "hosts/server/module/Schema.h"

#include "hosts/server/module/ServerDatabase.h"

#include "platform/core/Errors.h"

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

/// Columns that came after their table: a database made before has the table without them.
struct AddedColumn {
    const char16_t *table;
    const char16_t *column;
    const char16_t *type;
};

constexpr AddedColumn AddedColumns[] = {
    {u"GN_SARNF", u"DES_VARI", u"VARCHAR(200)"},
};

bool HasColumn(ServerDatabase &database, const QString &table, const QString &column)
{
    if (database.Target().kind == DatabaseTarget::Kind::SQLite) {
        for (const QVariantList &row : database.Select(QStringLiteral("PRAGMA table_info(%1)").arg(table))) {
            if (row.size() > 1 && row.at(1).toString().compare(column, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }
    return !database
                .Select(QStringLiteral("SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() "
                                       "AND table_name = :TABLA AND column_name = :COLUMNA"),
                    {{QStringLiteral("TABLA"), table.toLower()}, {QStringLiteral("COLUMNA"), column.toLower()}})
                .empty();
}

} // namespace

QStringList MissingColumnStatements(ServerDatabase &database)
{
    QStringList statements;
    for (const AddedColumn &added : AddedColumns) {
        const QString table = QString::fromUtf16(added.table);
        const QString column = QString::fromUtf16(added.column);
        if (!HasColumn(database, table, column))
            statements.append(
                QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, QString::fromUtf16(added.type)));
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
