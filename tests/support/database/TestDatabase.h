#pragma once

#include "platform/database/DbConnection.h"
#include "tests/support/core/Sandbox.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace tavrin {

/// The databases that a table of cases runs on.
enum class Engine { SQLite, PostgreSQL };

inline std::ostream &operator<<(std::ostream &stream, Engine engine)
{
    return stream << (engine == Engine::SQLite ? "SQLite" : "PostgreSQL");
}

/// For `INSTANTIATE_TEST_SUITE_P(Engines, Suite, BothEngines(), EngineName)`.
inline auto BothEngines()
{
    return testing::Values(Engine::SQLite, Engine::PostgreSQL);
}
inline std::string EngineName(const testing::TestParamInfo<Engine> &info)
{
    return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL";
}

/// An empty database of its own for one test: a new SQLite file in the scratch folder, or a new database on the
/// PostgreSQL cluster that TAVRIN_TEST_POSTGRES names (postgresql://user@host:port/database, the password in
/// PGPASSWORD), dropped again at the end. Without that variable a PostgreSQL test fails; it is never skipped.
class TestDatabase {
public:
    explicit TestDatabase(Engine engine);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    [[nodiscard]] Engine Kind() const { return engine_; }
    /// Open; the test's own.
    [[nodiscard]] TDbConnection &Connection() { return *connection_; }
    /// Another connection to the same database, with a session of its own, open.
    [[nodiscard]] std::unique_ptr<TDbConnection> NewConnection() const;
    /// Configures a connection for this database without opening it.
    void Configure(TDbConnection &connection) const;

    /// Runs one statement on the test's connection; forgets the catalogue, as statements here mostly make tables.
    void Exec(const QString &sql);

    // The database as the log writer names one: server "SQLITE" and a file, or host:port, database, user, password.
    [[nodiscard]] QString Server() const;
    [[nodiscard]] const QString &Database() const { return database_; }
    [[nodiscard]] QString User() const;
    [[nodiscard]] static QString Password();

private:
    Engine engine_;
    QString database_;
    std::unique_ptr<TDbConnection> admin_;
    std::unique_ptr<TDbConnection> connection_;
};

} // namespace tavrin
