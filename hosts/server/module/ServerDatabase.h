#pragma once

#include "platform/data/Params.h"

#include <QVariantList>

#include <memory>
#include <vector>

namespace tavrin {

/// Where the server keeps its data: a SQLite file, or "postgresql://user@host:port/database" with the password
/// taken from PGPASSWORD, so that it never stands on a command line.
struct TAVRIN_API DatabaseTarget {
    enum class Kind : quint8 { SQLite, PostgreSQL };
    Kind kind = Kind::SQLite;
    /// The file, or the database's name.
    QString database;
    QString host;
    int port = 5432;
    QString user;

    /// Raises a resource error for a URL that cannot be read.
    [[nodiscard]] static DatabaseTarget Parse(const QString &text);
    /// The text as it was given, which holds no password.
    [[nodiscard]] QString Describe() const;
};

class TDbConnection;

/// The server's own statements on a connection, used on the thread that opened it only. Values are always ":NAME"
/// parameters, which the connection binds in the one form that both databases read as typed values.
class TAVRIN_API ServerDatabase {
public:
    using Rows = std::vector<QVariantList>;

    /// Opens a connection of its own; raises a database error, in Spanish, when the database cannot be opened.
    explicit ServerDatabase(const DatabaseTarget &target);
    /// Works on a connection that stays the caller's, which is open.
    ServerDatabase(const DatabaseTarget &target, TDbConnection &connection);
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase &) = delete;
    ServerDatabase &operator=(const ServerDatabase &) = delete;

    [[nodiscard]] const DatabaseTarget &Target() const { return target_; }
    /// The driver name as clients know it: "SQLITE" or "PG".
    [[nodiscard]] QString DriverName() const;
    [[nodiscard]] TDbConnection &Connection() { return *connection_; }

    /// Raises a database error with the database's own text.
    [[nodiscard]] Rows Select(const QString &sql, const TParams &params = {});
    /// Answers how many rows it touched.
    int Execute(const QString &sql, const TParams &params = {});

    void Begin();
    void Commit();
    void Rollback();

private:
    DatabaseTarget target_;
    std::unique_ptr<TDbConnection> own_;
    TDbConnection *connection_;
};

/// Opens a connection to the target; raises a database error, in Spanish, when it cannot.
[[nodiscard]] TAVRIN_API std::unique_ptr<TDbConnection> OpenConnection(const DatabaseTarget &target);

/// Rolls back unless committed.
class TAVRIN_API ServerTransaction {
public:
    explicit ServerTransaction(ServerDatabase &database) : database_(database) { database_.Begin(); }
    ~ServerTransaction();
    ServerTransaction(const ServerTransaction &) = delete;
    ServerTransaction &operator=(const ServerTransaction &) = delete;

    void Commit();

private:
    ServerDatabase &database_;
    bool done_ = false;
};

} // namespace tavrin
