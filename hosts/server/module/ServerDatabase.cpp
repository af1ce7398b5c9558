/*
 * Reads where the data lives, opens a connection there and runs statements on it for the rest of
 * the server. A text becomes a target, the target a connection, and the database object passes
 * statements on to that connection, whether it owns it or borrows it. A transaction object wraps a
 * group of statements and undoes them unless it was told to commit.
 */
#include "hosts/server/module/ServerDatabase.h"

#include "platform/core/Errors.h"
#include "platform/core/Value.h"
#include "platform/database/DbConnection.h"

#include <QUrl>

namespace tavrin {

DatabaseTarget DatabaseTarget::Parse(const QString &text)
{
    DatabaseTarget target;
    // Without one of these two prefixes the text is a SQLite file, kept as given, and the host,
    // port and user keep their defaults.
    if (!text.startsWith(QLatin1String("postgresql://")) && !text.startsWith(QLatin1String("postgres://"))) {
        if (text.trimmed().isEmpty())
            throw ResourceError(QStringLiteral("Falta el archivo de la base de datos."));
        target.database = text;
        return target;
    }
    const QUrl url(text, QUrl::StrictMode);
    // Drops the leading slash: "/nomina" gives "nomina", while "/a/b" leaves "a/b" and is refused
    // below.
    const QString name = url.path().mid(1);
    if (!url.isValid() || url.host().isEmpty() || name.isEmpty() || name.contains(u'/'))
        throw ResourceError(QStringLiteral("La dirección de la base de datos no es válida: %1")
                                .arg(url.toString(QUrl::RemovePassword)));
    if (!url.password().isEmpty())
        throw ResourceError(
            QStringLiteral("La clave de la base de datos no va en la dirección; désela en PGPASSWORD."));
    target.kind = Kind::PostgreSQL;
    target.database = name;
    target.host = url.host();
    // An address without a port gets 5432, and Describe then shows it.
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

std::unique_ptr<TDbConnection> OpenConnection(const DatabaseTarget &target)
{
    auto connection = std::make_unique<TDbConnection>();
    if (target.kind == DatabaseTarget::Kind::SQLite) {
        connection->SetDriverName(QStringLiteral("SQLITE"));
        connection->SetParam(QStringLiteral("Database"), target.database);
    } else {
        // The password comes from PGPASSWORD, which the database's own client library reads.
        connection->SetDriverName(QStringLiteral("PG"));
        connection->SetParam(QStringLiteral("Database"), target.database);
        connection->SetParam(QStringLiteral("Server"), target.host);
        connection->SetParam(QStringLiteral("Port"), QString::number(target.port));
        connection->SetParam(QStringLiteral("User_Name"), target.user);
    }
    try {
        connection->Open();
        // SQLite keeps the references between tables only when each connection asks it to.
        if (target.kind == DatabaseTarget::Kind::SQLite)
            connection->ExecSQL(QStringLiteral("PRAGMA foreign_keys = ON"));
    } catch (const Error &error) {
        throw DatabaseError(
            QStringLiteral("No se pudo abrir la base de datos %1: %2").arg(target.Describe(), error.Message()));
    }
    return connection;
}

// connection_ is set from own_, so own_ must stay declared before it in the class.
ServerDatabase::ServerDatabase(const DatabaseTarget &target)
    : target_(target), own_(OpenConnection(target)), connection_(own_.get())
{}

// own_ stays empty here, so destroying this object leaves the caller's connection open.
ServerDatabase::ServerDatabase(const DatabaseTarget &target, TDbConnection &connection)
    : target_(target), connection_(&connection)
{}

// Defined here, where TDbConnection is a complete type, as the header only declares it and
// unique_ptr needs the whole type to delete it.
ServerDatabase::~ServerDatabase() = default;

QString ServerDatabase::DriverName() const
{
    return target_.kind == DatabaseTarget::Kind::SQLite ? QStringLiteral("SQLITE") : QStringLiteral("PG");
}

ServerDatabase::Rows ServerDatabase::Select(const QString &sql, const TParams &params)
{
    const RowSet rows = connection_->Select(sql, params);
    Rows result;
    result.reserve(size_t(rows.RowCount()));
    for (int row = 0; row < rows.RowCount(); ++row)
        result.push_back(rows.Row(row));
    return result;
}

int ServerDatabase::Execute(const QString &sql, const TParams &params)
{
    return connection_->ExecSQL(sql, params);
}

void ServerDatabase::Begin()
{
    connection_->StartTransaction();
}

void ServerDatabase::Commit()
{
    connection_->Commit();
}

void ServerDatabase::Rollback()
{
    connection_->Rollback();
}

// A destructor must not let an exception out, least of all while another one is unwinding the
// stack.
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
    // Set only after the commit has returned: when the commit throws, the destructor still rolls
    // back.
    done_ = true;
}

} // namespace tavrin
