#pragma once

#include "platform/data/Params.h"

#include <QSqlDatabase>
#include <QVariantList>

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

/// One connection of the server's own, used on the thread that opened it only. Values are always ":NAME"
/// parameters; dates and times are bound as text in the one form that both databases read as typed values.
class TAVRIN_API ServerDatabase {
public:
    using Rows = std::vector<QVariantList>;

    /// Raises a database error, in Spanish, when the database cannot be opened.
    explicit ServerDatabase(const DatabaseTarget &target);
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase &) = delete;
    ServerDatabase &operator=(const ServerDatabase &) = delete;

    [[nodiscard]] const DatabaseTarget &Target() const { return target_; }
    /// The driver name as clients know it: "SQLITE" or "PG".
    [[nodiscard]] QString DriverName() const;
    [[nodiscard]] QSqlDatabase &Handle() { return database_; }

    /// Raises a database error with the database's own text.
    [[nodiscard]] Rows Select(const QString &sql, const TParams &params = {});
    /// Answers how many rows it touched.
    int Execute(const QString &sql, const TParams &params = {});

    void Begin();
    void Commit();
    void Rollback();

private:
    DatabaseTarget target_;
    QString connectionName_;
    QSqlDatabase database_;
};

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
