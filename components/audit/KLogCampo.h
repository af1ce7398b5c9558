#pragma once

#include "components/audit/AuditTrail.h"

#include <memory>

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
class TAVRIN_API TKLogCampo : public AuditTrail {
    Q_OBJECT
    Q_PROPERTY(tavrin::TRemoteServer *RemoteServer READ RemoteServer WRITE SetRemoteServer)

public:
    explicit TKLogCampo(QObject *parent = nullptr);
    ~TKLogCampo() override;

    [[nodiscard]] TRemoteServer *RemoteServer() const { return remoteServer_; }
    void SetRemoteServer(TRemoteServer *server) { remoteServer_ = server; }

    /// The program code, which the watched fields and the alerts' form key go by.
    QString Programa;

    /// Writes the rows of a delete ('D') or of the save of an edit ('E') with the change lines. A field of
    /// `FieldsToReportOnEdit` that did not change gets no row of its own.
    void CreateLog(QChar operation, const QString &text) override;

    /// The table named after the first FROM of a statement, upper-cased; empty when there is none.
    [[nodiscard]] static QString MainTableOf(const QString &statement);
    /// "Frm" and the program code without its first letter, at most seven characters of it.
    [[nodiscard]] static QString FormKey(const QString &program);

private:
    void Verify(bool edit) override;
    void VerifyDatabase();
    void VerifyTableName();
    void VerifyDatMachine();

    [[nodiscard]] bool Watched(const QString &fieldName) const;
    void WriteTrailRow(QChar operation, const QString &text, bool important, const QString &field,
                       const QString &initial, const QString &final);
    void WriteAlerts(bool deleted, const QString &text, const QString &field);

    QPointer<TRemoteServer> remoteServer_;
    std::unique_ptr<SClientDataSet> cQuery_;
    std::unique_ptr<SClientDataSet> cQryca_;
    std::unique_ptr<SClientDataSet> cQryno_;
    std::unique_ptr<SClientDataSet> cQryUs_;
};

} // namespace tavrin
