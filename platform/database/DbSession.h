#pragma once

#include "platform/data/Provider.h"
#include "platform/database/DbConnection.h"

#include <QHash>
#include <QMutex>

#include <memory>

struct pg_result;

namespace tavrin {

struct Placeholders;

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
    /// Runs a statement that returns rows and hands them to `sink` in batches of about `batchBytes`, each as soon as it
    /// is read where the database allows it, so that the first can travel while the rest still come. There is at least
    /// one batch. When the sink raises, the rest of the answer is dropped and the error goes on.
    void Stream(QStringView sql, const TParams &params, const FormatOptions &formats, qint64 batchBytes,
                const RowSink &sink);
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
    [[nodiscard]] StatementResult RunStatement(QStringView sql, const TParams &params, const FormatOptions &formats,
                                               bool repeated, const RowSink *sink, qint64 batchBytes, bool &handedOn);
    void StreamPostgres(QStringView sql, const Placeholders &placeholders, const TParams &params,
                        const FormatOptions &formats, qint64 batchBytes, const RowSink &sink);
    [[nodiscard]] FieldDefList DefinePostgres(const pg_result *result, const FormatOptions &formats, bool lookUp,
                                              std::vector<bool> &hexBytes);
    [[nodiscard]] bool KnowsTablesOf(const pg_result *result) const;

    DbDriver driver_ = DbDriver::SQLite;
    QString qtName_;
    bool open_ = false;
    int depth_ = 0;
    QHash<QString, std::shared_ptr<TableInfo>> tables_;
    TableInfo missing_;
    std::unique_ptr<Native> native_;
};

} // namespace tavrin
