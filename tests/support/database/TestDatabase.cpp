/*
 * Gives a test a fresh SQLite file or a newly created PostgreSQL database. On PostgreSQL, one
 * connection to the cluster's existing database creates the new one and stays open to drop it in
 * the destructor. The test's own connection and any further ones go through the same configuring
 * step, so they all reach the same database.
 */
#include "tests/support/database/TestDatabase.h"

#include "tests/support/core/Sandbox.h"

#include <QRandomGenerator>
#include <QUrl>

namespace tavrin {
namespace {

QUrl ClusterUrl()
{
    const QString url = qEnvironmentVariable("TAVRIN_TEST_POSTGRES");
    if (url.isEmpty()) {
        throw DatabaseError("TAVRIN_TEST_POSTGRES is not set: start a private cluster as scripts/test does "
                            "(scripts/common.sh, start_postgres)");
    }
    return QUrl(url);
}

} // namespace

TestDatabase::TestDatabase(Engine engine) : engine_(engine)
{
    // 64 random bits in hexadecimal keep names apart, and leave only lower-case letters, digits
    // and an underscore, so the name can stand unquoted in SQL.
    const QString name = QStringLiteral("tavrin_%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
    if (engine == Engine::SQLite) {
        database_ = ScratchPath(name + ".db");
    } else {
        database_ = name;
        admin_ = std::make_unique<TDbConnection>();
        admin_->SetUrl(ClusterUrl().toString());
        admin_->Open();
        // PostgreSQL accepts an encoding that differs from the template's only when it copies
        // template0.
        admin_->ExecSQL("CREATE DATABASE " + name + " TEMPLATE template0 ENCODING 'UTF8'");
    }
    connection_ = NewConnection();
}

TestDatabase::~TestDatabase()
{
    // Closed before the drop; FORCE then ends the sessions of connections that a test still holds.
    connection_.reset();
    if (admin_) {
        try {
            admin_->ExecSQL("DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)");
        } catch (const std::exception &error) {
            ADD_FAILURE() << "Could not drop " << database_.toStdString() << ": " << error.what();
        }
    }
}

void TestDatabase::Configure(TDbConnection &connection) const
{
    if (engine_ == Engine::SQLite) {
        connection.SetDriverName("SQLITE");
        connection.SetParam("Database", database_);
        return;
    }
    QUrl url = ClusterUrl();
    // Only the path changes: host:5433/postgres becomes host:5433/tavrin_1f, with the same user.
    url.setPath("/" + database_);
    connection.SetUrl(url.toString());
}

std::unique_ptr<TDbConnection> TestDatabase::NewConnection() const
{
    auto connection = std::make_unique<TDbConnection>();
    Configure(*connection);
    connection->Open();
    return connection;
}

void TestDatabase::Exec(const QString &sql)
{
    connection_->ExecSQL(sql);
    connection_->ForgetCatalogue();
}

QString TestDatabase::Server() const
{
    if (engine_ == Engine::SQLite)
        return "SQLITE";
    const QUrl url = ClusterUrl();
    return url.host() + ":" + QString::number(url.port(5432));
}

QString TestDatabase::User() const
{
    return engine_ == Engine::SQLite ? QString() : ClusterUrl().userName();
}

QString TestDatabase::Password()
{
    return qEnvironmentVariable("PGPASSWORD");
}

} // namespace tavrin
