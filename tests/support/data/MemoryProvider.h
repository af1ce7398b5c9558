#pragma once

#include "platform/data/ClientDataSet.h"
#include "platform/data/RowSet.h"

namespace tavrin {

/// A provider in memory for the tests of screens' datasets: it serves one table as it is, whatever the statement,
/// and keeps every statement it was asked to run, so a test can see what a component sent.
class MemoryProvider : public DataProvider {
public:
    explicit MemoryProvider(FieldDefList fields, const std::vector<QVariantList> &rows = {}) : rows_(fields)
    {
        for (const QVariantList &row : rows)
            rows_.AppendRow(row);
    }

    void GetRecords(const DataCommand &command, const RowSink &sink) override
    {
        commands.push_back(command.text);
        if (failure)
            throw DatabaseError(*failure);
        sink(rows_);
    }
    int Execute(const DataCommand &) override { return 0; }
    std::vector<ChangeResult> ApplyUpdates(const Delta &delta, int) override
    {
        return std::vector<ChangeResult>(delta.changes.size());
    }
    QVariant DataRequest(const QVariant &) override { return {}; }

    /// Every statement that was opened, as it was sent.
    std::vector<QString> commands;
    /// Set: opening fails with this database error.
    std::optional<QString> failure;

private:
    RowSet rows_;
};

} // namespace tavrin
