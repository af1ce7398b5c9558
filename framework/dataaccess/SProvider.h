#pragma once

#include "framework/dataaccess/SQuery.h"
#include "framework/dataaccess/TaggedRequest.h"
#include "platform/database/DataSetProvider.h"

namespace tavrin {

/// The provider of the application server: it answers the client's tagged requests on its `SQuery` and, with
/// `SAuditoria` "S", writes an audit entry for every row that an apply has written.
class TAVRIN_API SProvider : public TDataSetProvider {
    Q_OBJECT
    Q_PROPERTY(QString SAuditoria MEMBER audit_)
    Q_PROPERTY(QString SProgramName MEMBER programName_)
    Q_PROPERTY(QString SIPcliente MEMBER clientAddress_)
    Q_PROPERTY(QString SMaquinaCliente MEMBER clientMachine_)
    Q_PROPERTY(QString SHostNameLog MEMBER logServer_)
    Q_PROPERTY(QString SDataBaseLog MEMBER logDatabase_)
    Q_PROPERTY(QString SUserDataBaseLog MEMBER logUser_)
    Q_PROPERTY(QString SPasswordDataBaseLog MEMBER logPassword_ STORED false)

public:
    explicit SProvider(QObject *parent = nullptr, Edition edition = Edition::Full);

    [[nodiscard]] const QString &SAuditoria() const { return audit_; }
    void SetSAuditoria(const QString &on) { audit_ = on; }
    [[nodiscard]] const QString &SProgramName() const { return programName_; }
    void SetSProgramName(const QString &name) { programName_ = name; }
    [[nodiscard]] const QString &SIPcliente() const { return clientAddress_; }
    void SetSIPcliente(const QString &address) { clientAddress_ = address; }
    [[nodiscard]] const QString &SMaquinaCliente() const { return clientMachine_; }
    void SetSMaquinaCliente(const QString &machine) { clientMachine_ = machine; }
    [[nodiscard]] const QString &SHostNameLog() const { return logServer_; }
    void SetSHostNameLog(const QString &server) { logServer_ = server; }
    [[nodiscard]] const QString &SDataBaseLog() const { return logDatabase_; }
    void SetSDataBaseLog(const QString &database) { logDatabase_ = database; }
    [[nodiscard]] const QString &SUserDataBaseLog() const { return logUser_; }
    void SetSUserDataBaseLog(const QString &user) { logUser_ = user; }
    [[nodiscard]] const QString &SPasswordDataBaseLog() const { return logPassword_; }
    void SetSPasswordDataBaseLog(const QString &password) { logPassword_ = password; }

    /// The after-update-record handler that the constructor installs: builds the audit entry of one written row.
    /// The entries of an apply are handed to the log once its transaction is committed, so that a row rolled back
    /// leaves no trace of a change that never happened.
    void GenerarAuditoria(TDataSetProvider &sender, TDataSet &source, const DeltaRecord &delta, UpdateKind kind);

    /// A tagged request acts on the query; anything else goes to the standard handling.
    QVariant DataRequest(const QVariant &input) override;
    /// A statement that the client sends takes the place of the query's own; while a client's filters are applied,
    /// they are spliced into it as they would be into the query's own.
    void GetRecords(const DataCommand &command, const RowSink &sink) override;
    std::vector<ChangeResult> ApplyUpdates(const Delta &delta, int maxErrors) override;

    /// The texts of an audit entry.
    struct AuditTexts {
        QString kind;
        QString keys;
        QString changes;
    };
    [[nodiscard]] static AuditTexts AuditOf(const DeltaRecord &delta);

protected:
    /// The query's `SMainTable`, unless it has none; an `OnGetTableName` handler may still change it.
    QString GetTableName(TDataSet &dataSet, const Delta &delta) override;

private:
    void ApplyFilters(SQuery &query, const TaggedRequest &request);

    Edition edition_;
    QString audit_;
    QString programName_;
    QString clientAddress_;
    QString clientMachine_;
    QString logServer_;
    QString logDatabase_;
    QString logUser_;
    QString logPassword_;
    struct PendingEntry {
        int position;
        QString user;
        QString table;
        AuditTexts texts;
    };
    std::vector<PendingEntry> pending_;
};

} // namespace tavrin
