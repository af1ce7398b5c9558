#pragma once

#include "platform/data/DataSet.h"
#include "platform/database/DbConnection.h"
#include "platform/database/DeltaResolver.h"

#include <QPointer>

namespace tavrin {

/// A statement on a connection, read at opening into typed columns, with its rows editable.
///
/// Without cached updates every post and delete is written to the table at once, and a refusal keeps the edit; with
/// them the changes are logged until `ApplyUpdates`. The fields know from the catalogue whether they are required and
/// whether they are keys.
class TAVRIN_API TDbQuery : public TDataSet {
    Q_OBJECT
    Q_PROPERTY(QStringList SQL READ SQL WRITE SetSQL)
    Q_PROPERTY(tavrin::TDbConnection *Connection READ Connection WRITE SetConnection)
    Q_PROPERTY(bool CachedUpdates READ CachedUpdates WRITE SetCachedUpdates)

public:
    explicit TDbQuery(QObject *parent = nullptr);

    [[nodiscard]] const QStringList &SQL() const { return sql_; }
    /// Closes the query and makes the parameters those of the new text; one that stays keeps its value.
    void SetSQL(const QStringList &lines);
    /// The lines joined by line breaks, as the statement runs.
    [[nodiscard]] QString SQLText() const { return sql_.join(u'\n'); }
    void SetSQLText(const QString &text);

    [[nodiscard]] TDbConnection *Connection() const { return connection_; }
    void SetConnection(TDbConnection *connection);

    [[nodiscard]] bool CachedUpdates() const { return LogChanges(); }
    void SetCachedUpdates(bool cached) { SetLogChanges(cached); }

    [[nodiscard]] UpdateOptions &Updates() { return updates_; }
    [[nodiscard]] const UpdateOptions &Updates() const { return updates_; }

    /// Runs the statement, which returns no rows, and answers how many it touched.
    int ExecSQL();
    /// Those of the latest `ExecSQL`.
    [[nodiscard]] int RowsAffected() const { return rowsAffected_; }

protected:
    [[nodiscard]] RowSet LoadRows() override;
    [[nodiscard]] std::vector<ChangeResult> SendChanges(const Delta &delta, int maxErrors) override;
    QVariantList WriteThrough(const Delta &delta) override;
    [[nodiscard]] QString SourceStatement() const override { return SQLText(); }
    /// The connection, which must be open.
    [[nodiscard]] TDbConnection &OpenConnection() const;

private:
    friend class TDataSetProvider;

    QStringList sql_;
    /// While set, an opening also hands each batch of rows to it as soon as the batch is read.
    RowSink readTap_;
    qint64 readTapBytes_ = 0;
    QPointer<TDbConnection> connection_;
    UpdateOptions updates_;
    int rowsAffected_ = 0;
};

} // namespace tavrin
