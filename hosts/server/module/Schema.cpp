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

void CreateSchema(ServerDatabase &database)
{
    // Readers then never wait for a writer; the setting stays with the file.
    if (database.Target().kind == DatabaseTarget::Kind::SQLite)
        (void)database.Select(QStringLiteral("PRAGMA journal_mode=WAL"));
    ServerTransaction transaction(database);
    for (const QString &statement : SchemaStatements(database.DriverName()))
        database.Execute(statement);
    transaction.Commit();
}

} // namespace tavrin
