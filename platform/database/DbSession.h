#pragma once

#include "platform/database/DbConnection.h"

#include <QHash>
#include <QMutex>

#include <memory>

namespace tavrin {

/// One open session with a database, shared by the connection that opened it and by those attached to it.
/// SQLite and PostgreSQL are spoken through their native handles, so that rows go straight into columns and the
/// catalogue tells the table of each column; ODBC goes through Qt SQL.
class TAVRIN_API DbSession : public std::enable_shared_from_this<DbSession> {
public:
    /// Raises a database error when the database cannot be reached. The message never holds the password.
    [[nodiscard]] static std::shared_ptr<DbSession> Open(DbDriver driver, const QMap<QString, QString> &params);
    ~DbSession();
    Q_DISABLE_COPY_MOVE(DbSession)

    [[nodiscard]] DbDriver Driver() const { return driver_; }
    [[nodiscard]] bool IsOpen() const { return open_; }
    /// Whether the database can no longer be reached through the session, so that nothing more can be tried on it.
    [[nodiscard]] bool Lost() const;
    /// Ends the session for everybody attached to it.
    void Close();

    /// One statement with ":NAME" parameters, which are found outside literals and comments. A statement that is
    /// `repeated` (the same text, run again and again with other values) is planned once and kept for the session.
    [[nodiscard]] StatementResult Run(QStringView sql, const TParams &params, const FormatOptions &formats,
                                      bool repeated = false);
    /// A statement without parameters whose rows nobody reads.
    void Execute(QStringView sql);

    [[nodiscard]] bool InTransaction() const;
    void Begin();
    void Commit();
    void Rollback();

    [[nodiscard]] const TableInfo &Table(const QString &name);
    void ForgetCatalogue();

    struct Native;

private:
    DbSession() = default;
    void RequireOpen() const;

    DbDriver driver_ = DbDriver::SQLite;
    QString qtName_;
    bool open_ = false;
    int depth_ = 0;
    QHash<QString, std::shared_ptr<TableInfo>> tables_;
    TableInfo missing_;
    std::unique_ptr<Native> native_;
};

} // namespace tavrin
