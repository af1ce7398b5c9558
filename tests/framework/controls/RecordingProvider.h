#pragma once

#include "platform/data/ClientDataSet.h"
#include "tests/support/data/MemoryProvider.h"

namespace tavrin {

/// The in-memory provider, keyed by its first column, which also keeps every data request that it received.
class RecordingProvider : public MemoryProvider {
public:
    RecordingProvider(const FieldDefList &fields, const std::vector<QVariantList> &rows = {})
        : MemoryProvider(Table(fields, rows), fields.front().name)
    {}

    QVariant DataRequest(const QVariant &input) override
    {
        requests.push_back(input);
        return MemoryProvider::DataRequest(input);
    }

    /// Binds the dataset to this provider under a provider name.
    void Serve(TClientDataSet &dataSet)
    {
        dataSet.SetProvider(this);
        dataSet.SetProviderName(QStringLiteral("DtsPPrueba"));
        dataSet.SetCommandText(QStringLiteral("SELECT * FROM GN_EMPRE"));
    }

    std::vector<QVariant> requests;

private:
    static RowSet Table(const FieldDefList &fields, const std::vector<QVariantList> &rows)
    {
        RowSet table(fields);
        for (const QVariantList &row : rows)
            table.AppendRow(row);
        return table;
    }
};

} // namespace tavrin
