#pragma once

#include "platform/data/Params.h"
#include "platform/data/RowSet.h"
#include "platform/database/MapRules.h"

#include <QMap>
#include <QObject>

#include <memory>

namespace tavrin {

enum class DbDriver { SQLite, PostgreSQL, MSSQL, Oracle };

/// What the catalogue says of one column of a table.
struct ColumnInfo {
    QString name;
    /// NOT NULL and without a default: a row without it is refused.
    bool required = false;
    bool key = false;
    /// A serial, identity or autoincrement column: the database numbers it when it is left out.
    bool autoAssigned = false;
    bool hasDefault = false;
};

/// The columns of one table as the catalogue has them, read once per connection.
struct TAVRIN_API TableInfo {
    /// As the query named it; empty when there is no such table.
    QString name;
    std::vector<ColumnInfo> columns;

    [[nodiscard]] bool Exists() const { return !columns.empty(); }
    /// Names are compared without regard to case.
    [[nodiscard]] const ColumnInfo *Find(QStringView column) const;
    [[nodiscard]] QStringList KeyFields() const;
};

class DbSession;

/// A connection to a database over Qt SQL, or a second handle on another connection's open session.
///
/// Driver names: "SQLITE" (the default; `Database` is the file), "PG", and "MSSQL" and "ORA" through ODBC.
/// Parameters: Database, Server, Port, User_Name, Password; ODBC takes a DSN in Database, or the driver in ODBCDriver.
/// A connection is used on the thread that opened it.
class TAVRIN_API TDbConnection : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString DriverName READ DriverName WRITE SetDriverName)
    Q_PROPERTY(QString ConnectionName READ ConnectionName WRITE SetConnectionName)
    Q_PROPERTY(bool Connected READ Connected WRITE SetConnected STORED false)

public:
    explicit TDbConnection(QObject *parent = nullptr);
    ~TDbConnection() override;

    /// Attached, the driver of the session it is attached to.
    [[nodiscard]] QString DriverName() const;
    /// Refused while connected. An unknown name raises a database error at connecting.
    void SetDriverName(const QString &name);
    [[nodiscard]] DbDriver Driver() const;

    [[nodiscard]] const QString &ConnectionName() const { return connectionName_; }
    void SetConnectionName(const QString &name) { connectionName_ = name; }

    /// Names are compared without regard to case; an unset parameter reads as "".
    [[nodiscard]] QString Param(const QString &name) const;
    void SetParam(const QString &name, const QString &value);
    void ClearParams() { params_.clear(); }
    /// Sets driver PG and the parameters from "postgresql://user[:password]@host[:port]/database".
    void SetUrl(const QString &url);

    [[nodiscard]] bool Connected() const;
    /// Connecting opens a session of its own, unless the connection is attached. Disconnecting an attached connection
    /// leaves the other's session open.
    virtual void SetConnected(bool connected);
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }

    /// Works on the open session of `other` from now on, with its driver. Closes an own session first.
    void AttachTo(TDbConnection &other);
    /// The session as a plain pointer, for a library that is handed it: valid while the session is open.
    [[nodiscard]] void *SharedCliHandle() const;
    /// Attaches to the session of that handle; null detaches.
    void SetSharedCliHandle(void *handle);
    [[nodiscard]] bool Attached() const { return attached_; }

    /// A transaction inside another becomes a savepoint.
    void StartTransaction();
    void Commit();
    void Rollback();
    /// Also when the host of an attached session began it.
    [[nodiscard]] bool InTransaction() const;

    /// Decide the field types of result columns. Changing them affects the queries opened afterwards.
    [[nodiscard]] FormatOptions &Formats() { return formats_; }
    [[nodiscard]] const FormatOptions &Formats() const { return formats_; }

    /// What the catalogue says of the table, read at the first question and kept while the session lives.
    [[nodiscard]] const TableInfo &Table(const QString &name) const;
    /// Forgets what was read of the catalogue, after the structure changed.
    void ForgetCatalogue();

    /// Runs one statement that returns no rows and answers how many it touched.
    int ExecSQL(const QString &sql, const TParams &params = {});
    /// Runs one statement and answers its rows.
    [[nodiscard]] RowSet Select(const QString &sql, const TParams &params = {});

    /// The open session; raises a database error when there is none.
    [[nodiscard]] DbSession &Session() const;

private:
    void Connect();
    void Disconnect();

    QString driverName_ = "SQLITE";
    QString connectionName_;
    QMap<QString, QString> params_;
    FormatOptions formats_;
    std::shared_ptr<DbSession> session_;
    bool attached_ = false;
};

/// The field definitions and rows that a statement answers, and how many rows it touched.
struct StatementResult {
    RowSet rows;
    int rowsAffected = 0;
};

/// The values of a statement's parameters, bound in one form that every driver reads as typed values: dates and times
/// as "yyyy-mm-dd hh:mm:ss.zzz" text (the parts that apply), never as a moment of some time zone.
[[nodiscard]] TAVRIN_API QString BindText(const QVariant &value, FieldType type);

} // namespace tavrin
