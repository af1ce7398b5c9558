#include "hosts/server/module/ServerDatabase.h"

#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/core/Value.h"

#include <QAtomicInteger>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

namespace tavrin {

namespace {

QString NextConnectionName()
{
    static QAtomicInteger<quint64> count;
    return QStringLiteral("tavrin-server-%1").arg(count.fetchAndAddRelaxed(1));
}

QVariant Bindable(const QVariant &value)
{
    if (IsEmpty(value) || IsNull(value))
        return QVariant(QMetaType::fromType<QString>());
    if (IsDateTime(value))
        return value.value<DateTime>().ToIso();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    return value;
}

[[noreturn]] void Fail(const QString &what, const QSqlError &error)
{
    throw DatabaseError(QStringLiteral("%1: %2").arg(what, error.text().trimmed()));
}

} // namespace

DatabaseTarget DatabaseTarget::Parse(const QString &text)
{
    DatabaseTarget target;
    if (!text.startsWith(QLatin1String("postgresql://")) && !text.startsWith(QLatin1String("postgres://"))) {
        if (text.trimmed().isEmpty())
            throw ResourceError(QStringLiteral("Falta el archivo de la base de datos."));
        target.database = text;
        return target;
    }
    const QUrl url(text, QUrl::StrictMode);
    const QString name = url.path().mid(1);
    if (!url.isValid() || url.host().isEmpty() || name.isEmpty() || name.contains(u'/'))
        throw ResourceError(QStringLiteral("La dirección de la base de datos no es válida: %1").arg(url.toString(QUrl::RemovePassword)));
    if (!url.password().isEmpty())
        throw ResourceError(QStringLiteral("La clave de la base de datos no va en la dirección; désela en PGPASSWORD."));
    target.kind = Kind::PostgreSQL;
    target.database = name;
    target.host = url.host();
    target.port = url.port(5432);
    target.user = url.userName();
    return target;
}

QString DatabaseTarget::Describe() const
{
    if (kind == Kind::SQLite)
        return database;
    return QStringLiteral("postgresql://%1@%2:%3/%4").arg(user, host).arg(port).arg(database);
}

ServerDatabase::ServerDatabase(const DatabaseTarget &target) : target_(target), connectionName_(NextConnectionName())
{
    if (target.kind == DatabaseTarget::Kind::SQLite) {
        database_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
        database_.setDatabaseName(target.database);
        // Every client has a connection of its own, and they take turns at writing.
        database_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    } else {
        database_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName_);
        database_.setDatabaseName(target.database);
        database_.setHostName(target.host);
        database_.setPort(target.port);
        database_.setUserName(target.user);
        database_.setPassword(qEnvironmentVariable("PGPASSWORD"));
    }
    if (!database_.open()) {
        const QString message = database_.lastError().text().trimmed();
        database_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName_);
        throw DatabaseError(QStringLiteral("No se pudo abrir la base de datos %1: %2").arg(target.Describe(), message));
    }
    if (target.kind == DatabaseTarget::Kind::SQLite) {
        // Readers do not wait for a writer, and LIKE tells capitals apart as it does on PostgreSQL.
        Execute(QStringLiteral("PRAGMA journal_mode=WAL"));
        Execute(QStringLiteral("PRAGMA case_sensitive_like=ON"));
    }
}

ServerDatabase::~ServerDatabase()
{
    database_.close();
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

QString ServerDatabase::DriverName() const
{
    return target_.kind == DatabaseTarget::Kind::SQLite ? QStringLiteral("SQLITE") : QStringLiteral("PG");
}

namespace {

QSqlQuery Run(QSqlDatabase &database, const QString &sql, const TParams &params)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        Fail(QStringLiteral("No se pudo preparar la sentencia"), query.lastError());
    for (const TParam &param : params)
        query.bindValue(u':' + param.Name(), Bindable(param.Value()));
    if (!query.exec())
        Fail(QStringLiteral("Error en la base de datos"), query.lastError());
    return query;
}

} // namespace

ServerDatabase::Rows ServerDatabase::Select(const QString &sql, const TParams &params)
{
    QSqlQuery query = Run(database_, sql, params);
    Rows rows;
    const int columns = query.record().count();
    while (query.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int column = 0; column < columns; ++column) {
            const QVariant value = query.value(column);
            row.append(value.isNull() ? NullValue() : value);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

int ServerDatabase::Execute(const QString &sql, const TParams &params)
{
    return Run(database_, sql, params).numRowsAffected();
}

void ServerDatabase::Begin()
{
    // An immediate transaction takes SQLite's write lock at once, so two writers never deadlock on an upgrade.
    if (target_.kind == DatabaseTarget::Kind::SQLite)
        Execute(QStringLiteral("BEGIN IMMEDIATE"));
    else if (!database_.transaction())
        Fail(QStringLiteral("No se pudo iniciar la transacción"), database_.lastError());
}

void ServerDatabase::Commit()
{
    if (target_.kind == DatabaseTarget::Kind::SQLite)
        Execute(QStringLiteral("COMMIT"));
    else if (!database_.commit())
        Fail(QStringLiteral("No se pudo confirmar la transacción"), database_.lastError());
}

void ServerDatabase::Rollback()
{
    if (target_.kind == DatabaseTarget::Kind::SQLite)
        Execute(QStringLiteral("ROLLBACK"));
    else
        database_.rollback();
}

ServerTransaction::~ServerTransaction()
{
    if (!done_) {
        try {
            database_.Rollback();
        } catch (const std::exception &) {
            // The connection is gone, and the transaction with it.
        }
    }
}

void ServerTransaction::Commit()
{
    database_.Commit();
    done_ = true;
}

} // namespace tavrin
