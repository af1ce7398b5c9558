#pragma once

#include "platform/core/Event.h"
#include "platform/database/DbQuery.h"

#include <QObject>
#include <QPointer>

namespace tavrin {

/// Serves a dataset (normally a `TDbQuery`) to client datasets: its rows in batches, statements, and the changes
/// written back to its table through its connection.
class TAVRIN_API TDataSetProvider : public QObject, public DataProvider {
    Q_OBJECT
    Q_PROPERTY(tavrin::TDataSet *DataSet READ DataSet WRITE SetDataSet)

public:
    explicit TDataSetProvider(QObject *parent = nullptr);

    [[nodiscard]] TDataSet *DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet *dataSet) { dataSet_ = dataSet; }

    /// The most bytes of one batch of rows; a single larger row still travels alone.
    [[nodiscard]] qint64 BatchBytes() const { return batchBytes_; }
    void SetBatchBytes(qint64 bytes) { batchBytes_ = qMax<qint64>(1, bytes); }

    /// A command text that is not empty replaces the dataset's statement; the parameters are set by name.
    void GetRecords(const DataCommand &command, const RowSink &sink) override;
    int Execute(const DataCommand &command) override;
    std::vector<ChangeResult> ApplyUpdates(const Delta &delta, int maxErrors) override;
    /// Answers what `OnDataRequest` puts into its answer; empty without a handler.
    QVariant DataRequest(const QVariant &input) override;

    Event<TDataSetProvider &, DataCommand &> OnBeforeGetRecords;
    Event<TDataSetProvider &, Delta &> OnBeforeApplyUpdates;
    Event<TDataSetProvider &, const Delta &, std::vector<ChangeResult> &> OnAfterApplyUpdates;
    /// May change the table that the changes are written to.
    Event<TDataSetProvider &, TDataSet &, QString &> OnGetTableName;
    /// May change the values to write (to number a row, say); they come back to the client. Raising refuses the row.
    Event<TDataSetProvider &, TDataSet &, DeltaRecord &, UpdateKind> BeforeUpdateRecord;
    /// Runs once the row is written, inside the apply's transaction. Raising refuses the row.
    Event<TDataSetProvider &, TDataSet &, const DeltaRecord &, UpdateKind> AfterUpdateRecord;
    Event<TDataSetProvider &, const QVariant &, QVariant &> OnDataRequest;

protected:
    // The steps that a descendant may take over; each fires the event of its name.
    virtual void DoBeforeGetRecords(DataCommand &command) { OnBeforeGetRecords(*this, command); }
    virtual void DoBeforeApplyUpdates(Delta &delta) { OnBeforeApplyUpdates(*this, delta); }
    virtual void DoAfterApplyUpdates(const Delta &delta, std::vector<ChangeResult> &results)
    {
        OnAfterApplyUpdates(*this, delta, results);
    }
    /// The query's update table, else the table of the delta's fields, else the first of its statement.
    virtual QString GetTableName(TDataSet &dataSet, const Delta &delta);
    /// Gives the dataset the client's statement.
    virtual void SetCommandText(TDataSet &dataSet, const QString &text);

    /// The dataset as a query; raises a database error when it is none.
    [[nodiscard]] TDbQuery &Query() const;
    [[nodiscard]] TDataSet &RequireDataSet() const;

private:
    void Prepare(const DataCommand &command);

    QPointer<TDataSet> dataSet_;
    qint64 batchBytes_ = qint64(1) << 20;
    /// The first table of the latest statement that a table was asked of.
    QString firstTableText_;
    QString firstTable_;
};

/// Cuts rows into batches of about `bytes` each, in the order of `rows`; always at least one batch.
TAVRIN_API void SendInBatches(const RowSet &store, const std::vector<int> &rows, qint64 bytes, const RowSink &sink);

} // namespace tavrin
