#pragma once

#include "platform/database/DbQuery.h"

namespace tavrin {

/// What an edition of the framework classes does beyond storing their properties.
enum class Edition {
    /// The server's: filters spliced into the statement, the statement log, the audit trail, the debug window.
    Full,
    /// The function libraries': the same properties, plainly stored, and no behaviour of their own.
    Reduced,
};

/// The query behind each provider of the application server: company, criteria and sort terms that a client sets are
/// spliced into its statement, and each opening or execution may be logged.
class TAVRIN_API SQuery : public TDbQuery {
    Q_OBJECT
    Q_PROPERTY(int Company READ Company WRITE SetCompany)
    Q_PROPERTY(QString Criteria READ Criteria WRITE SetCriteria)
    Q_PROPERTY(QString SortCriteria READ SortCriteria WRITE SetSortCriteria)
    Q_PROPERTY(bool DebugMode MEMBER debugMode_)
    Q_PROPERTY(QString SMainTable READ SMainTable WRITE SetSMainTable)
    Q_PROPERTY(QString SProgramName MEMBER programName_)
    Q_PROPERTY(QString SUser MEMBER user_)
    Q_PROPERTY(QString OriginalSQL MEMBER originalSql_)
    Q_PROPERTY(QString SIPcliente MEMBER clientAddress_)
    Q_PROPERTY(QString SMaquinaCliente MEMBER clientMachine_)
    Q_PROPERTY(bool SLogSQL MEMBER logSql_)
    Q_PROPERTY(QString SFiltrarUsuarioLog MEMBER logOnlyUser_)
    Q_PROPERTY(QString SFiltrarProgramaLog MEMBER logOnlyProgram_)
    Q_PROPERTY(QString STiempoLog MEMBER logTimes_)
    Q_PROPERTY(QString SHostNameLog MEMBER logServer_)
    Q_PROPERTY(QString SDataBaseLog MEMBER logDatabase_)
    Q_PROPERTY(QString SUserDataBaseLog MEMBER logUser_)
    Q_PROPERTY(QString SPasswordDataBaseLog MEMBER logPassword_ STORED false)

public:
    explicit SQuery(QObject *parent = nullptr, Edition edition = Edition::Full);

    [[nodiscard]] Edition EditionOf() const { return edition_; }

    /// 0 is no company condition. A negative number stores 0. Reopens an open query.
    [[nodiscard]] int Company() const { return company_; }
    void SetCompany(int company);
    /// Stored upper-cased outside quotes. Reopens an open query.
    [[nodiscard]] const QString &Criteria() const { return criteria_; }
    void SetCriteria(const QString &criteria);
    [[nodiscard]] const QString &SortCriteria() const { return sortCriteria_; }
    void SetSortCriteria(const QString &terms);
    [[nodiscard]] const QString &SMainTable() const { return mainTable_; }
    void SetSMainTable(const QString &table) { mainTable_ = table; }

    [[nodiscard]] bool DebugMode() const { return debugMode_; }
    void SetDebugMode(bool on) { debugMode_ = on; }
    [[nodiscard]] const QString &SProgramName() const { return programName_; }
    void SetSProgramName(const QString &name) { programName_ = name; }
    [[nodiscard]] const QString &SUser() const { return user_; }
    void SetSUser(const QString &user) { user_ = user; }
    [[nodiscard]] const QString &OriginalSQL() const { return originalSql_; }
    void SetOriginalSQL(const QString &sql) { originalSql_ = sql; }
    [[nodiscard]] const QString &SIPcliente() const { return clientAddress_; }
    void SetSIPcliente(const QString &address) { clientAddress_ = address; }
    [[nodiscard]] const QString &SMaquinaCliente() const { return clientMachine_; }
    void SetSMaquinaCliente(const QString &machine) { clientMachine_ = machine; }
    [[nodiscard]] bool SLogSQL() const { return logSql_; }
    void SetSLogSQL(bool on) { logSql_ = on; }
    [[nodiscard]] const QString &SFiltrarUsuarioLog() const { return logOnlyUser_; }
    void SetSFiltrarUsuarioLog(const QString &user) { logOnlyUser_ = user; }
    [[nodiscard]] const QString &SFiltrarProgramaLog() const { return logOnlyProgram_; }
    void SetSFiltrarProgramaLog(const QString &program) { logOnlyProgram_ = program; }
    /// "N": logged before running, without times; "S": after running, with both times; else not logged.
    [[nodiscard]] const QString &STiempoLog() const { return logTimes_; }
    void SetSTiempoLog(const QString &when) { logTimes_ = when; }
    [[nodiscard]] const QString &SHostNameLog() const { return logServer_; }
    void SetSHostNameLog(const QString &server) { logServer_ = server; }
    [[nodiscard]] const QString &SDataBaseLog() const { return logDatabase_; }
    void SetSDataBaseLog(const QString &database) { logDatabase_ = database; }
    [[nodiscard]] const QString &SUserDataBaseLog() const { return logUser_; }
    void SetSUserDataBaseLog(const QString &user) { logUser_ = user; }
    [[nodiscard]] const QString &SPasswordDataBaseLog() const { return logPassword_; }
    void SetSPasswordDataBaseLog(const QString &password) { logPassword_ = password; }

    /// True while a client's filters are spliced in.
    bool SUsingClient = false;

    /// Splices criteria, sort terms and the company condition into the statement, keeping it in `OriginalSQL`.
    void GenerateSQL();
    /// Puts back the statement of before the splice.
    void RestoreSQL();

    void Open() { TDbQuery::Open(); }
    void Close() { TDbQuery::Close(); }
    /// Runs the statement with the debug window and the statement log.
    int ExecSQL();

    void SetActive(bool active) override;

private:
    void Reset();
    [[nodiscard]] bool HasCompanyField();
    [[nodiscard]] bool DecideToLog() const;
    void QueueStatement(DateTime start, DateTime end);
    void ShowDebug(const QString &title);

    Edition edition_;
    int company_ = 0;
    QString criteria_;
    QString sortCriteria_;
    bool debugMode_ = false;
    QString mainTable_;
    QString programName_;
    QString user_;
    QString originalSql_;
    /// The statement, without a client's filters, that the field definitions were read with at the latest opening.
    QString defsStatement_;
    QString clientAddress_;
    QString clientMachine_;
    bool logSql_ = false;
    QString logOnlyUser_;
    QString logOnlyProgram_;
    QString logTimes_;
    QString logServer_;
    QString logDatabase_;
    QString logUser_;
    QString logPassword_;
};

/// Upper-cases the letters a to z outside quotes; a single or a double quote opens and closes alike.
[[nodiscard]] TAVRIN_API QString UpperOutsideQuotes(const QString &text);

} // namespace tavrin
