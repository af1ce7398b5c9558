#pragma once

#include "platform/data/Provider.h"

#include <optional>
#include <vector>

namespace tavrin {

/// A provider over a table held in memory, for tests of whatever reads or writes through a client dataset.
///
/// - Reads answer the whole table, in batches, narrowed to the rows whose columns equal the command's parameters of
///   the same names (so a detail that is read with its master's values gets only its rows).
/// - Updates find the row of a change by the key fields. A modify or delete whose row is gone, or whose `InWhere`
///   fields no longer hold the old values, is refused as a conflict and answers the row as it is now; an insert with a
///   key that exists is refused as a duplicate. More than `maxErrors` refusals write nothing and skip the rest.
/// - It can number new rows, refuse chosen rows, fail a whole sending, and it counts its calls.
class MemoryProvider : public DataProvider {
public:
    /// The key fields ("A;B") are marked `InKey` in what the provider reads.
    MemoryProvider(RowSet table, const QString &keyFields);

    /// The table as the server has it now; a test may change it to play another user.
    [[nodiscard]] RowSet &Table() { return table_; }
    [[nodiscard]] QVariantList Row(int row) const { return table_.Row(row); }
    /// The row whose first key field holds the value, or -1.
    [[nodiscard]] int FindRow(const QVariant &key) const;

    /// New rows get the next number in that column, which goes back to the client as an assigned value.
    void NumberRows(const QString &field, qint64 next = 1);
    /// Rows per batch of a read; 0 sends everything in one batch.
    void SetBatchSize(int rows) { batchSize_ = rows; }
    /// Changes of the row whose first key field holds the value are refused with the message.
    void RefuseKey(const QVariant &key, const QString &message = QStringLiteral("Rechazado por el servidor"));
    /// The next sending of updates raises a database error with the message, writing nothing.
    void FailNextSend(const QString &message) { failNext_ = message; }

    struct Calls {
        int getRecords = 0;
        int execute = 0;
        int applyUpdates = 0;
        int dataRequest = 0;
    };
    [[nodiscard]] const Calls &Counted() const { return calls_; }
    [[nodiscard]] const DataCommand &LastCommand() const { return lastCommand_; }
    /// The text of every statement that was read, in order, as it was sent.
    [[nodiscard]] const std::vector<QString> &Statements() const { return statements_; }
    /// Set: reading fails with a database error of this message.
    std::optional<QString> readFailure;
    [[nodiscard]] const Delta &LastDelta() const { return lastDelta_; }
    /// What `Execute` answers, and what `DataRequest` answers (by default its input).
    int executeAnswer = 0;
    std::optional<QVariant> requestAnswer;

    void GetRecords(const DataCommand &command, const RowSink &sink) override;
    int Execute(const DataCommand &command) override;
    std::vector<ChangeResult> ApplyUpdates(const Delta &delta, int maxErrors) override;
    QVariant DataRequest(const QVariant &input) override;

private:
    [[nodiscard]] int FindByKey(const FieldDefList &fields, const QVariantList &values) const;
    void RemoveRow(int row);

    RowSet table_;
    std::vector<int> keyColumns_;
    int numberColumn_ = -1;
    qint64 nextNumber_ = 1;
    int batchSize_ = 0;
    std::vector<std::pair<QVariant, QString>> refused_;
    QString failNext_;
    Calls calls_;
    DataCommand lastCommand_;
    std::vector<QString> statements_;
    Delta lastDelta_;
};

} // namespace tavrin
