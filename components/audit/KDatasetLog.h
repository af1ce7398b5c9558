#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/Event.h"
#include "platform/data/DataSet.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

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
class TAVRIN_API TKDatasetLog : public QObject {
    Q_OBJECT
    Q_PROPERTY(tavrin::TDataSet *DataSet READ DataSet WRITE SetDataSet)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(int CloseTime READ CloseTime WRITE SetCloseTimeValue)
    Q_PROPERTY(QString FieldsToReportOnEdit READ FieldsToReportOnEdit WRITE SetFieldsToReportOnEdit)

public:
    explicit TKDatasetLog(QObject *parent = nullptr);
    ~TKDatasetLog() override;

    [[nodiscard]] TDataSet *DataSet() const { return dataSet_; }
    /// Binds the trail to the dataset's before-edit, before-post and before-delete events, after the handlers that
    /// are there already. A second dataset takes the place of the first, whose events are left as they were.
    virtual void SetDataSet(TDataSet *dataSet);

    /// While false the trail neither takes snapshots nor writes; the dataset's own handlers run all the same.
    [[nodiscard]] bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    /// Milliseconds without a logged operation after which the idle timer stops.
    [[nodiscard]] int CloseTime() const { return closeTime_; }
    void SetCloseTimeValue(int milliseconds) { closeTime_ = milliseconds; }
    /// Field names whose lines an edit always writes; a name counts when it occurs anywhere in this text.
    [[nodiscard]] const QString &FieldsToReportOnEdit() const { return fieldsToReport_; }
    void SetFieldsToReportOnEdit(const QString &names) { fieldsToReport_ = names; }

    /// The user code of every row; required before anything is logged.
    QString Usuario;

    /// Writes one row with the operation letter and the detail text.
    void CreateLog(QChar operation, const QString &text);

    /// Whether the upper-cased name occurs in the key's field list.
    [[nodiscard]] bool FieldIsPrimaryKey(const QString &fieldName) const;
    [[nodiscard]] bool FieldHasToBeReportOnEdit(const QString &fieldName) const;

    [[nodiscard]] const QString &TableName() const { return tableName_; }
    [[nodiscard]] bool IdleTimerActive() const { return timer_.isActive(); }
    /// The dataset on `GN_LOGBO` that the rows are written through; null for a dataset of another kind.
    [[nodiscard]] TDataSet *LogDataSet() const { return log_.get(); }

private:
    enum class Kind { Other, Client, Query };

    void BeforeEditCallBack(TDataSet &dataSet);
    void BeforePostCallBack(TDataSet &dataSet);
    void BeforeDeleteCallBack(TDataSet &dataSet);

    void VerifyDatabase();
    void VerifyTableName();
    void VerifyUserName() const;
    void VerifyFieldsPrimaryKey();
    void VerifyDatMachine();
    void SetLastTimePosted(DateTime moment);
    void TimerOnTimer();

    QPointer<TDataSet> dataSet_;
    Kind kind_ = Kind::Other;
    std::unique_ptr<TDataSet> log_;
    std::vector<EventHook> hooks_;
    QString tableName_;
    double empleado_ = 0;
    QString dipMachine_;
    QString nmbMachine_;
    /// The value of every field, in field order, when the edit began; absent when the edit began unobserved.
    std::optional<QStringList> valuesBeforeEdit_;
    bool enabled_ = true;
    QTimer timer_;
    int closeTime_ = 60'000;
    DateTime lastTimePosted_;
    QString fieldsPrimaryKey_;
    bool fieldsPrimaryKeyVerified_ = false;
    QString fieldsToReport_;
};

} // namespace tavrin
