#pragma once

#include "platform/data/ClientDataSet.h"
#include "platform/data/RowSet.h"

#include <optional>

namespace tavrin {

/// A provider in memory: it serves one table, records every data request and every delta it was sent, and can be
/// told to fail an apply as a whole or to refuse its changes.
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
        sink(rows_);
    }
    int Execute(const DataCommand &) override { return 0; }
    std::vector<ChangeResult> ApplyUpdates(const Delta &delta, int) override
    {
        deltas.push_back(delta);
        if (failure)
            throw DatabaseError(*failure);
        std::vector<ChangeResult> results(delta.changes.size());
        if (refusal) {
            for (ChangeResult &result : results) {
                result.outcome = ChangeResult::Outcome::Refused;
                result.message = *refusal;
            }
        }
        return results;
    }
    QVariant DataRequest(const QVariant &input) override
    {
        requests.push_back(input);
        return answer;
    }

    /// Binds the dataset to this provider under a provider name.
    void Serve(TClientDataSet &dataSet)
    {
        dataSet.SetProvider(this);
        dataSet.SetProviderName(QStringLiteral("DtsPPrueba"));
        dataSet.SetCommandText(QStringLiteral("SELECT * FROM GN_EMPRE"));
    }

    std::vector<QVariant> requests;
    std::vector<Delta> deltas;
    std::vector<QString> commands;
    /// What a data request answers.
    QVariant answer;
    /// Set: an apply fails as a whole with this message.
    std::optional<QString> failure;
    /// Set: every change of an apply is refused with this message.
    std::optional<QString> refusal;

private:
    RowSet rows_;
};

} // namespace tavrin
