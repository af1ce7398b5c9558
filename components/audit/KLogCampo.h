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

class SClientDataSet;
class TRemoteServer;

/// The field-level audit trail of a screen's client dataset: a deleted record writes one row of `GN_LOGCA`, and the
/// save of an edited record one row for every field whose value changed. Changes that `GN_PRONC` marks as important
/// for the user and the program also leave an alert note in `GN_NOTAS` for every active user of type "D".
///
/// Everything goes through the application server's ad-hoc provider on the trail's own connection. The watched
/// fields and the recipients are read at the first logged operation and kept for the trail's life. A failing check
/// refuses the user's operation with its message; a delete goes on even when its trail row or alerts fail, while a
/// save whose trail fails is refused.
class TAVRIN_API TKLogCampo : public QObject {
    Q_OBJECT
    Q_PROPERTY(tavrin::TRemoteServer *RemoteServer READ RemoteServer WRITE SetRemoteServer)
    Q_PROPERTY(tavrin::TDataSet *DataSet READ DataSet WRITE SetDataSet)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(int CloseTime READ CloseTime WRITE SetCloseTimeValue)
    Q_PROPERTY(QString FieldsToReportOnEdit READ FieldsToReportOnEdit WRITE SetFieldsToReportOnEdit)

public:
    explicit TKLogCampo(QObject *parent = nullptr);
    ~TKLogCampo() override;

    [[nodiscard]] TRemoteServer *RemoteServer() const { return remoteServer_; }
    void SetRemoteServer(TRemoteServer *server) { remoteServer_ = server; }
    [[nodiscard]] TDataSet *DataSet() const { return dataSet_; }
    /// Binds the trail to the dataset's before-edit, before-post and before-delete events, after the handlers that
    /// are there already. A second dataset takes the place of the first, whose events are left as they were.
    virtual void SetDataSet(TDataSet *dataSet);

    [[nodiscard]] bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    [[nodiscard]] int CloseTime() const { return closeTime_; }
    void SetCloseTimeValue(int milliseconds) { closeTime_ = milliseconds; }
    /// Field names whose lines an edit always writes; a name counts when it occurs anywhere in this text. Such a
    /// field gets no row of its own while unchanged.
    [[nodiscard]] const QString &FieldsToReportOnEdit() const { return fieldsToReport_; }
    void SetFieldsToReportOnEdit(const QString &names) { fieldsToReport_ = names; }

    /// The user code of every row; required before anything is logged.
    QString Usuario;
    /// The program code, which the watched fields and the alerts' form key go by.
    QString Programa;

    /// Writes the rows of a delete ('D') or of the save of an edit ('E') with the change lines.
    void CreateLog(QChar operation, const QString &text);
    [[nodiscard]] bool FieldHasToBeReportOnEdit(const QString &fieldName) const;

    /// The main table, read from the dataset's statement at the first logged operation.
    [[nodiscard]] const QString &TableName() const { return tableName_; }
    [[nodiscard]] bool IdleTimerActive() const { return timer_.isActive(); }
    /// The table named after the first FROM of a statement, upper-cased; empty when there is none.
    [[nodiscard]] static QString MainTableOf(const QString &statement);
    /// "Frm" and the program code without its first letter, at most seven characters of it.
    [[nodiscard]] static QString FormKey(const QString &program);

private:
    void BeforeEditCallBack(TDataSet &dataSet);
    void BeforePostCallBack(TDataSet &dataSet);
    void BeforeDeleteCallBack(TDataSet &dataSet);

    void VerifyDatabase();
    void VerifyTableName();
    void VerifyUserName() const;
    void VerifyDatMachine();
    void SetLastTimePosted(DateTime moment);
    void TimerOnTimer();

    [[nodiscard]] bool Watched(const QString &fieldName) const;
    void WriteTrailRow(QChar operation, const QString &text, bool important, const QString &field,
                       const QString &initial, const QString &final);
    void WriteAlerts(bool deleted, const QString &text, const QString &field);

    QPointer<TDataSet> dataSet_;
    QPointer<TRemoteServer> remoteServer_;
    std::vector<EventHook> hooks_;
    QString tableName_;
    double empleado_ = 0;
    QString dipMachine_;
    QString nmbMachine_;
    /// The value of every field, in field order, when the edit began; absent when the edit began unobserved.
    std::optional<QStringList> valuesBeforeEdit_;
    bool enabled_ = true;
    std::unique_ptr<SClientDataSet> cQuery_;
    std::unique_ptr<SClientDataSet> cQryca_;
    std::unique_ptr<SClientDataSet> cQryno_;
    std::unique_ptr<SClientDataSet> cQryUs_;
    QTimer timer_;
    int closeTime_ = 60'000;
    DateTime lastTimePosted_;
    QString fieldsToReport_;
};

} // namespace tavrin
