#pragma once

#include "platform/core/Event.h"
#include "platform/data/Field.h"
#include "platform/data/Provider.h"

#include <QObject>

#include <memory>

Q_MOC_INCLUDE("platform/data/DataSource.h")

namespace tavrin {

class TDataSource;
enum class DataEvent;

enum class DataSetState { Inactive, Browse, Edit, Insert };
enum class UpdateStatus { Unmodified, Modified, Inserted };

enum class LocateOption { CaseInsensitive = 1, PartialKey = 2 };
using LocateOptions = QFlags<LocateOption>;
Q_DECLARE_OPERATORS_FOR_FLAGS(LocateOptions)

/// Names one row for as long as the dataset stays open, whatever the filter and the order.
struct Bookmark {
    int row = -1;
    int opening = 0;

    friend bool operator==(Bookmark, Bookmark) = default;
};

/// An order of the rows. Field names are separated by ";".
struct IndexDef {
    QString name;
    QString fields;
    QString descendingFields;
    bool primary = false;
    bool unique = false;
    bool caseInsensitive = false;
};

/// What becomes of a change that the server refused.
enum class ReconcileAction {
    /// It stays in the change log.
    Skip,
    /// As Skip, and the remaining refusals are not offered.
    Abort,
    /// It stays in the log, laid over the row as the server has it now.
    Merge,
    /// As Merge, with the new values that the handler put into the refusal.
    Correct,
    /// It is undone.
    Cancel,
    /// It is undone and the row becomes what the server has now.
    Refresh,
};

struct Refusal {
    FieldDefList fields;
    RowChange change;
    /// The row as the server has it now; an empty list when that is not known.
    QVariantList currentValues;
    QString message;
    DatabaseError::Cause cause = DatabaseError::Cause::Other;
};

/// One row of the change log as a file keeps it.
struct LoggedChange {
    /// The row in the image's rows.
    int row = -1;
    UpdateKind kind = UpdateKind::Modify;
    /// The row as it was read, for a modify and a delete; empty for an insert.
    QVariantList oldValues;
};

/// The rows of a dataset with the changes not yet applied, as a file keeps them. A deleted row holds its values as
/// they were read and is not shown.
struct DataImage {
    RowSet rows;
    /// In the order in which the changes were first made.
    std::vector<LoggedChange> log;
};

/// Rows in typed columns, with a cursor, fields over the current row, and a log of the changes not yet applied.
/// Descendants say where the rows come from and where the changes go. Misuse raises a database error.
class TAVRIN_API TDataSet : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive STORED false DESIGNABLE false)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)
    Q_PROPERTY(bool Filtered READ Filtered WRITE SetFiltered)
    Q_PROPERTY(QString IndexFieldNames READ IndexFieldNames WRITE SetIndexFieldNames)
    Q_PROPERTY(tavrin::TDataSource *MasterSource READ MasterSource WRITE SetMasterSource)
    Q_PROPERTY(QString MasterFields READ MasterFields WRITE SetMasterFields)

public:
    /// Fires no event.
    ~TDataSet() override;

    void Open() { SetActive(true); }
    /// Drops a pending edit and the change log.
    void Close() { SetActive(false); }
    virtual void SetActive(bool active);
    [[nodiscard]] bool Active() const { return State() != DataSetState::Inactive; }
    /// Reads the rows again and stays on the row with the same key. Refused while changes are not applied.
    void Refresh();
    [[nodiscard]] DataSetState State() const;
    /// In edit or insert state.
    [[nodiscard]] bool Editing() const { return State() == DataSetState::Edit || State() == DataSetState::Insert; }

    // Declared fields exist while the dataset is closed, come first, and keep their labels and handlers over every
    // reopening. Each other column gets a field at opening, which is destroyed at closing.

    /// With the type Unknown or the size 0, the field takes those of its column.
    TField &AddField(const QString &name, FieldType type = FieldType::Unknown, int size = 0);
    TField &AddCalculatedField(const QString &name, FieldType type, int size = 0);
    TField &AddLookupField(const QString &name, FieldType type, const LookupDef &lookup);
    /// Closes the dataset and drops the declared fields.
    void ClearFields();
    [[nodiscard]] const QList<TField *> &Fields() const;
    [[nodiscard]] int FieldCount() const { return int(Fields().size()); }
    [[nodiscard]] TField &FieldAt(int index) const;
    /// Names are compared without regard to case.
    [[nodiscard]] TField *FindField(QStringView name) const;
    [[nodiscard]] TField *FindField(const QString &name) const { return FindField(QStringView(name)); }
    [[nodiscard]] TField &FieldByName(const QString &name) const;
    [[nodiscard]] TField &operator[](const QString &name) const { return FieldByName(name); }
    /// The columns of the latest opening; they outlast the closing.
    [[nodiscard]] const FieldDefList &FieldDefs() const;

    // Moving posts a pending edit first, or cancels it when nothing was assigned.

    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    /// Answers how far it got.
    int MoveBy(int distance);
    /// True after `First`, a move past the first row, and when there are no rows; `Eof` likewise.
    [[nodiscard]] bool Bof() const;
    [[nodiscard]] bool Eof() const;
    [[nodiscard]] bool IsEmpty() const { return RowCount() == 0; }
    /// The posted rows that pass the filter.
    [[nodiscard]] int RecordCount() const;
    /// Counts from 1; 0 without a current row.
    [[nodiscard]] int RecNo() const { return Position() + 1; }
    void SetRecNo(int number);
    [[nodiscard]] Bookmark GetBookmark() const;
    [[nodiscard]] bool BookmarkValid(Bookmark bookmark) const;
    void GotoBookmark(Bookmark bookmark);

    /// Moves to the first row whose fields ("A;B") hold the values (one value, or a list); else stays.
    bool Locate(const QString &keyFields, const QVariant &keyValues, LocateOptions options = {});
    /// The value of `resultFields` (a list for several) in that row, without moving; null when there is none.
    [[nodiscard]] QVariant Lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultFields);

    // Reading any row without moving the cursor. Positions count from 0 and include a row being inserted.

    [[nodiscard]] int RowCount() const;
    /// The cursor's position; -1 without a current row.
    [[nodiscard]] int Position() const;
    [[nodiscard]] QVariant ValueAt(int position, const TField &field) const;
    /// While it lives the fields, `Position` and `RecNo` read another row. No event fires; nothing may move or edit.
    class TAVRIN_API Peek {
    public:
        Peek(const TDataSet &dataSet, int position);
        ~Peek();
        Q_DISABLE_COPY_MOVE(Peek)

    private:
        const TDataSet &dataSet_;
        std::optional<int> earlier_;
    };
    /// For bulk reading: the posted values, and the rows of them that pass the filter, in the dataset's order.
    [[nodiscard]] const RowSet &Store() const;
    [[nodiscard]] std::vector<int> StoreRows() const;

    /// Inserts instead when there are no rows.
    void Edit();
    void Insert();
    void Append();
    /// Appends and posts a row with the values of the first fields.
    void AppendRecord(const QVariantList &values);
    virtual void Post();
    void Cancel();
    /// Cancels instead when the row is being inserted.
    void Delete();
    /// Posts a pending edit, or cancels it when nothing was assigned.
    void CheckBrowseMode();
    /// Has the controls write what was typed into their fields.
    void UpdateRecord();
    /// Whether a field was assigned since the edit or insert began.
    [[nodiscard]] bool Modified() const;
    [[nodiscard]] bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    [[nodiscard]] virtual bool CanModify() const { return Active() && !ReadOnly(); }

    /// Comparisons, IS NULL, LIKE, IN, BETWEEN, AND, OR, NOT, arithmetic, UPPER, LOWER and TRIM over the fields.
    /// A literal that ends in "*" matches by its beginning.
    [[nodiscard]] const QString &Filter() const;
    void SetFilter(const QString &filter);
    [[nodiscard]] bool Filtered() const;
    /// Also applies `OnFilterRecord` again, and goes to the first row.
    void SetFiltered(bool filtered);

    /// Those added, after the primary key of the latest opening when it has one.
    [[nodiscard]] std::vector<IndexDef> IndexDefs() const;
    /// Replaces an index of the same name.
    void AddIndex(const IndexDef &index);
    [[nodiscard]] const QString &IndexName() const;
    void SetIndexName(const QString &name);
    [[nodiscard]] const QString &IndexFieldNames() const;
    void SetIndexFieldNames(const QString &names);

    /// A detail follows its master's row. When it has parameters named like fields of the master it is read again with
    /// their values; otherwise it shows the rows whose `IndexFieldNames` equal the master's `MasterFields`.
    /// A new row gets the master's values.
    [[nodiscard]] TDataSource *MasterSource() const;
    void SetMasterSource(TDataSource *source);
    [[nodiscard]] const QString &MasterFields() const;
    void SetMasterFields(const QString &names);

    [[nodiscard]] TParams &Params();
    [[nodiscard]] const TParams &Params() const;
    [[nodiscard]] TParam &ParamByName(const QString &name) { return Params().ParamByName(name); }

    [[nodiscard]] bool LogChanges() const;
    void SetLogChanges(bool log);
    [[nodiscard]] int ChangeCount() const;
    [[nodiscard]] UpdateStatus RowStatus() const;
    [[nodiscard]] Delta PendingChanges() const;
    /// Sends the change log and answers how many changes were refused; each goes to `OnReconcileError`. When the
    /// sending itself fails, the error is raised and the log stays as it is. -1 is no limit on refusals.
    int ApplyUpdates(int maxErrors = -1);
    /// Undoes every logged change.
    void CancelUpdates();
    /// Undoes the logged change of the current row.
    void RevertRecord();
    /// Keeps the changes and forgets that they were changes.
    void MergeChangeLog();

    /// Calls nest. Prefer the guards of QuietWalk.h.
    void DisableControls();
    void EnableControls();
    [[nodiscard]] bool ControlsDisabled() const;

    using DataSetEvent = Event<TDataSet &>;
    DataSetEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    DataSetEvent BeforeInsert, OnNewRecord, AfterInsert, BeforeEdit, AfterEdit;
    DataSetEvent BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete, AfterDelete;
    /// `AfterScroll` also follows an opening that found rows, an insert and a delete.
    DataSetEvent BeforeScroll, AfterScroll;
    /// Assigns the calculated fields of the row that the fields read; runs when one of them is first needed.
    DataSetEvent OnCalcFields;
    Event<TDataSet &, bool &> OnFilterRecord;
    /// The cursor stands on the refused row unless it was deleted or is filtered out. The action starts as Abort.
    Event<TDataSet &, Refusal &, ReconcileAction &> OnReconcileError;

protected:
    explicit TDataSet(QObject *parent);

    /// The rows of an opening or a refresh.
    [[nodiscard]] virtual RowSet LoadRows() = 0;
    /// One result per change.
    [[nodiscard]] virtual std::vector<ChangeResult> SendChanges(const Delta &delta, int maxErrors) = 0;
    /// Called while changes are not logged, with the one change that a post or delete is about to make; raising refuses
    /// it. Answers the values that the database assigned, as `ChangeResult::values`.
    virtual QVariantList WriteThrough(const Delta &delta);
    /// The statement that the rows are read with, for the delta.
    [[nodiscard]] virtual QString SourceStatement() const { return {}; }

    // Each fires the event of its name.
    virtual void DoBeforeOpen() { BeforeOpen(*this); }
    virtual void DoAfterOpen() { AfterOpen(*this); }
    virtual void DoAfterClose() { AfterClose(*this); }
    virtual void DoAfterEdit() { AfterEdit(*this); }
    virtual void DoOnNewRecord() { OnNewRecord(*this); }
    /// Removes the current row, between `BeforeDelete` and `AfterDelete`.
    virtual void InternalDelete();

    /// Replaces the rows of an open dataset by others with the same columns, dropping a pending edit and the log.
    void ReplaceRows(RowSet rows);
    /// The rows that pass the filter, in the dataset's order, followed by the deleted rows of the log, with the log.
    [[nodiscard]] DataImage Image() const;
    /// The next opening takes this log along with the rows that `LoadRows` gives; it must speak of those rows.
    void AdoptChangeLog(std::vector<LoggedChange> log);
    void RequireActive() const;
    /// Raises a database error that begins with the dataset's name.
    [[noreturn]] void Fail(const QString &message) const;

private:
    friend class TField;
    friend class TDataSource;
    friend class MasterLink;
    struct Private;

    [[nodiscard]] QVariant ReadField(const TField &field) const;
    [[nodiscard]] QVariant ReadOldValue(const TField &field) const;
    void WriteField(TField &field, const QVariant &value);
    void Notify(DataEvent event, TField *field = nullptr);
    void Attach(TDataSource &source);
    void Detach(TDataSource &source);

    std::unique_ptr<Private> d_;
};

} // namespace tavrin
