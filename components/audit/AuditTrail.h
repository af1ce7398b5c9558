#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/Event.h"
#include "platform/data/DataSet.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <optional>
#include <vector>

namespace tavrin {

/// What the audit trails of a screen's dataset do alike: they watch one dataset's edits, saves and deletes, keep the
/// values as an edit began, check what their rows need before the user's operation goes ahead, and keep an idle
/// timer. Each trail writes its own rows.
class TAVRIN_API AuditTrail : public QObject {
    Q_OBJECT
    Q_PROPERTY(tavrin::TDataSet *DataSet READ DataSet WRITE SetDataSet)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(int CloseTime READ CloseTime WRITE SetCloseTimeValue)
    Q_PROPERTY(QString FieldsToReportOnEdit READ FieldsToReportOnEdit WRITE SetFieldsToReportOnEdit)

public:
    ~AuditTrail() override;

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

    /// Writes the rows of a delete ('D') or of the save of an edit ('E') with the change lines.
    virtual void CreateLog(QChar operation, const QString &text) = 0;
    [[nodiscard]] bool FieldHasToBeReportOnEdit(const QString &fieldName) const;

    /// The main table, found at the first logged operation.
    [[nodiscard]] const QString &TableName() const { return tableName_; }
    [[nodiscard]] bool IdleTimerActive() const { return timer_.isActive(); }

protected:
    explicit AuditTrail(QObject *parent);

    /// The checks before a save of an edit (`edit`) or a delete is logged; one that fails refuses the operation.
    virtual void Verify(bool edit) = 0;
    /// Whether the line of an unchanged field goes into the text of an edit all the same.
    [[nodiscard]] virtual bool AlwaysWritten(const QString &fieldName) const;
    void VerifyUserName() const;
    /// The values as the edit began; null when it began unobserved.
    [[nodiscard]] const QStringList *ValuesBeforeEdit() const
    {
        return valuesBeforeEdit_ ? &*valuesBeforeEdit_ : nullptr;
    }

    QPointer<TDataSet> dataSet_;
    QString tableName_;
    double empleado_ = 0;
    QString dipMachine_;
    QString nmbMachine_;

private:
    void BeforeEditCallBack(TDataSet &dataSet);
    void BeforePostCallBack(TDataSet &dataSet);
    void BeforeDeleteCallBack(TDataSet &dataSet);
    void SetLastTimePosted(DateTime moment);
    void TimerOnTimer();

    std::vector<EventHook> hooks_;
    /// The value of every field, in field order, when the edit began; absent when the edit began unobserved.
    std::optional<QStringList> valuesBeforeEdit_;
    bool enabled_ = true;
    QTimer timer_;
    int closeTime_ = 60'000;
    DateTime lastTimePosted_;
    QString fieldsToReport_;
};

} // namespace tavrin
