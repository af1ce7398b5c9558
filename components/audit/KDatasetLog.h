#pragma once

#include "components/audit/AuditTrail.h"

#include <memory>

namespace tavrin {

/// The audit trail of one single-table dataset of a screen: the delete of a record and the save of an edited record
/// each write a row of the change log `GN_LOGBO`, listing every stored field of a deleted record, and for an edit the
/// fields whose value changed, the key fields and the fields the screen always wants to see.
///
/// The log's columns are filled by position, never by name: operation letter ("D" or "E"), user, moment, table,
/// detail, IP addresses, computer, employee. The row is written before the user's own delete or save goes ahead, so
/// a check that fails refuses the user's operation with its message, and nothing is written.
///
/// The watched dataset is a framework client dataset, which writes through the application server, or a server query,
/// which writes through its connection. With any other kind, every delete and save of an edit is refused while the
/// trail is enabled.
class TAVRIN_API TKDatasetLog : public AuditTrail {
    Q_OBJECT

public:
    explicit TKDatasetLog(QObject *parent = nullptr);
    ~TKDatasetLog() override;

    void SetDataSet(TDataSet *dataSet) override;

    /// Writes one row with the operation letter and the detail text.
    void CreateLog(QChar operation, const QString &text) override;

    /// Whether the upper-cased name occurs in the key's field list.
    [[nodiscard]] bool FieldIsPrimaryKey(const QString &fieldName) const;

    /// The dataset on `GN_LOGBO` that the rows are written through; null for a dataset of another kind.
    [[nodiscard]] TDataSet *LogDataSet() const { return log_.get(); }

private:
    enum class Kind { Other, Client, Query };

    void Verify(bool edit) override;
    [[nodiscard]] bool AlwaysWritten(const QString &fieldName) const override;
    void VerifyDatabase();
    void VerifyTableName();
    void VerifyFieldsPrimaryKey();
    void VerifyDatMachine();

    Kind kind_ = Kind::Other;
    std::unique_ptr<TDataSet> log_;
    QString fieldsPrimaryKey_;
    bool fieldsPrimaryKeyVerified_ = false;
};

} // namespace tavrin
