#pragma once

#include "platform/data/ClientDataSet.h"

#include <QStringList>

#include <optional>

namespace tavrin {

/// What a build of the client dataset does. The screens use the full edition; each function library builds its
/// datasets with the edition that its stored forms were written for, which keeps the class and its properties but
/// sends nothing to the provider besides the statement and its parameters.
struct DataSetEdition {
    /// What becomes of an apply of updates that failed as a whole.
    enum class ApplyFailure {
        /// "SClientDataSet.  Unexpected error!" and the message, in an error box; not raised.
        UnexpectedErrorBox,
        /// Raised again as the component's name, ": " and the message.
        RaiseNamed,
        /// The component's name, ": " and the message, in an error box; not raised.
        NamedBox,
    };

    /// Filters and statements through the tagged requests, audit stamps, the debug window and the required-field
    /// test that colours the controls.
    bool full = true;
    /// The reconcile handler that offers the refused row for correction is installed at construction.
    bool reconcileHandler = true;
    ApplyFailure applyFailure = ApplyFailure::UnexpectedErrorBox;
    /// Setting the command text closes the dataset.
    bool commandTextCloses = false;

    [[nodiscard]] static DataSetEdition Full() { return {}; }
    /// The HR library, the mail-merge, cube and mail libraries.
    [[nodiscard]] static DataSetEdition Library() { return {false, true, ApplyFailure::RaiseNamed, true}; }
    /// The dynamic reports library, the oldest build.
    [[nodiscard]] static DataSetEdition ReportsLibrary() { return {false, false, ApplyFailure::NamedBox, true}; }
    /// The notes library.
    [[nodiscard]] static DataSetEdition NotesLibrary() { return {false, true, ApplyFailure::NamedBox, false}; }
};

/// The client dataset of every screen: it tells its provider the company, criteria and sort terms to apply, keeps
/// its statement also as lines, applies every post and delete at once, stamps the audit columns and offers a row
/// that the server refused for correction.
class TAVRIN_API SClientDataSet : public TClientDataSet {
    Q_OBJECT
    Q_PROPERTY(bool AutoApply READ AutoApply WRITE SetAutoApply)
    Q_PROPERTY(int Company READ Company WRITE SetCompany)
    Q_PROPERTY(QString Criteria READ Criteria WRITE SetCriteria)
    Q_PROPERTY(QString SortCriteria READ SortCriteria WRITE SetSortCriteria)
    Q_PROPERTY(QString SMainTable READ SMainTable WRITE SetSMainTable)
    Q_PROPERTY(bool SAuditFields READ SAuditFields WRITE SetSAuditFields)
    Q_PROPERTY(bool DebugMode READ DebugMode WRITE SetDebugMode)
    Q_PROPERTY(QStringList SQL READ SQL WRITE SetSQLLines)

public:
    explicit SClientDataSet(QObject *parent = nullptr, DataSetEdition edition = DataSetEdition::Full());
    ~SClientDataSet() override;

    [[nodiscard]] const DataSetEdition &Edition() const { return edition_; }

    [[nodiscard]] bool AutoApply() const { return autoApply_; }
    void SetAutoApply(bool autoApply) { autoApply_ = autoApply; }
    /// A negative number is ignored; another one reopens an open dataset.
    [[nodiscard]] int Company() const { return company_; }
    void SetCompany(int company);
    /// Kept upper-cased (a to z only); a change reopens an open dataset.
    [[nodiscard]] const QString &Criteria() const { return criteria_; }
    void SetCriteria(const QString &criteria);
    [[nodiscard]] const QString &SortCriteria() const { return sortCriteria_; }
    void SetSortCriteria(const QString &terms);
    [[nodiscard]] const QString &SMainTable() const { return mainTable_; }
    void SetSMainTable(const QString &table);
    [[nodiscard]] bool SAuditFields() const { return auditFields_; }
    void SetSAuditFields(bool stamp) { auditFields_ = stamp; }
    [[nodiscard]] bool DebugMode() const { return debugMode_; }
    void SetDebugMode(bool debug) { debugMode_ = debug; }

    /// The command text as lines. Assigning other lines closes the dataset first; the same lines change nothing.
    [[nodiscard]] const QStringList &SQL() const { return sql_; }
    void SetSQLLines(const QStringList &lines);
    /// Keeps the lines equal to the text, which then ends with a line break after its last line.
    void SetCommandText(const QString &text) override;
    /// After a stored form has been read.
    void Loaded();

    /// The user stamped into AUD_USUA.
    QString SUser;
    /// Kept for the screens; the dataset itself does not read it.
    QString CriteriaCR;

    /// Whether a field of that name exists, in any case.
    [[nodiscard]] bool ExistField(const QString &name) const;
    /// The statement of the provider's query, its filters spliced in while the dataset is open.
    [[nodiscard]] QString GetSQL();
    /// Closes the dataset and replaces the statement of the provider's query.
    void SetSQL(const QString &text);
    /// Whether the server refuses a row without that field. False while the dataset is closed.
    [[nodiscard]] bool IsRequiredField(const QString &name);
    /// Closes and opens an open dataset, so that new filters take effect.
    void Reset();

    void Post() override;

    /// The handler installed at construction: the standard dialog for the refusal, and the row is put into edit
    /// again unless the user chose to cancel the change.
    void NolvoReconcileError(TDataSet &dataSet, Refusal &refusal, ReconcileAction &action);
    /// A handler that a form may install instead: raises the refusal's message as a database error.
    void TavrinReconcileError(TDataSet &dataSet, Refusal &refusal, ReconcileAction &action);

protected:
    void DoBeforeOpen() override;
    void DoAfterOpen() override;
    void DoAfterClose() override;
    void DoAfterEdit() override;
    void DoOnNewRecord() override;
    void InternalDelete() override;

private:
    void ApplyAtOnce();
    void Stamp(const QString &state, bool company);
    void SendFilters(bool apply);
    void ShowDebugWindow();
    [[nodiscard]] QVariant Request(const QVariant &input);
    /// Copies the text into the lines without echoing it back into the text.
    void LinesFromText(const QString &text);
    void TextFromLines();

    DataSetEdition edition_;
    bool autoApply_ = true;
    int company_ = 0;
    QString criteria_;
    QString sortCriteria_;
    QString mainTable_;
    bool auditFields_ = true;
    bool debugMode_ = false;
    QStringList sql_;
    /// The columns as the first opening found them: what the required-field test reads.
    std::optional<FieldDefList> savedDefs_;
    /// Whether the latest opening asked the provider, and so told it the filters.
    bool toldProvider_ = false;
    /// The row that a refusal put back into edit, once the apply has ended.
    std::optional<Bookmark> editAgain_;
    int applying_ = 0;
};

} // namespace tavrin
