#pragma once

// Internal to the data library: the state of a dataset, shared by the files that implement it.

#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/FilterExpression.h"

#include <QHash>

#include <unordered_map>

namespace tavrin {

enum class RowState : quint8 {
    Unmodified,
    Modified,
    Inserted,
    Deleted,
    /// Not shown and not in the log: an insert that was undone, or a delete that was applied.
    Gone,
};

struct SortKey {
    int column = -1;
    bool descending = false;
    bool caseInsensitive = false;
};

/// Follows the master's row for a detail dataset. It follows also while the master's controls are disabled, since a
/// detail is data, not a control.
class MasterLink : public TDataLink {
public:
    explicit MasterLink(TDataSet &detail) : detail_(detail) {}
    void Follow();

protected:
    void Receive(DataEvent event, TField *field) override;

private:
    TDataSet &detail_;
};

/// Rows found by the values of some columns. It covers every row that is not deleted, shown or not, and is kept up
/// to date row by row, so that neither a post nor a search rebuilds it.
struct HashIndex {
    std::vector<int> columns;
    bool caseInsensitive = false;
    QMultiHash<QString, int> rows;
};

struct TDataSet::Private {
    explicit Private(TDataSet &owner) : q(owner) {}

    /// What a field reads: the edit buffer, or a posted row.
    struct Target {
        bool buffer = false;
        int row = -1;
    };

    TDataSet &q;
    DataSetState state = DataSetState::Inactive;
    bool readOnly = false;

    std::vector<TField *> declared;
    QList<TField *> fields;
    QHash<QString, TField *> fieldsByName;
    FieldDefList defs;
    int calcCount = 0;

    RowSet store;
    /// The natural order: the order of reading, with inserted rows placed between their neighbours.
    std::vector<qint64> ranks;
    std::vector<RowState> states;
    qint64 lastRank = 0;
    /// The rows that pass the filter, sorted by the keys and then by rank; [low, high) is the range of a detail.
    std::vector<int> order;
    int low = 0;
    int high = 0;
    int cursor = -1;
    bool bof = true;
    bool eof = true;
    int opening = 0;
    std::optional<int> peek;
    std::optional<int> forcedRow;

    QVariantList buffer;
    bool modified = false;
    int editRow = -1;
    int insertAt = -1;
    bool insertAppends = false;
    int cursorBeforeInsert = -1;

    QVariantList calcValues;
    Target calcTarget;
    bool calcValid = false;
    bool calculating = false;

    QString filterText;
    QString parsedFilterText;
    bool filterParsed = false;
    bool filtered = false;
    FilterExpression filter;

    std::vector<IndexDef> indexes;
    QString indexName;
    QString indexFieldNames;
    std::vector<SortKey> keys;

    QPointer<TDataSource> masterSource;
    QString masterFields;
    std::unique_ptr<MasterLink> masterLink;
    bool ranged = false;
    QVariantList rangeValues;
    std::optional<QVariantList> followedValues;

    TParams params;
    bool logChanges = true;
    std::unordered_map<int, QVariantList> originals;
    std::vector<int> log;
    std::optional<std::vector<LoggedChange>> incomingLog;

    int disabled = 0;
    bool missedNotice = false;
    DataSetState stateWhenDisabled = DataSetState::Inactive;
    std::vector<TDataSource *> sources;

    std::vector<HashIndex> hashes;

    // The view
    [[nodiscard]] int Count() const { return high - low; }
    [[nodiscard]] int RowAt(int position) const;
    [[nodiscard]] bool IsBufferPosition(int position) const;
    [[nodiscard]] int CurrentPosition() const { return peek ? *peek : cursor; }
    [[nodiscard]] Target CurrentTarget() const;
    [[nodiscard]] bool Less(int left, int right) const;
    [[nodiscard]] int OrderIndexOf(int row) const;
    [[nodiscard]] int PositionOf(int row) const;
    [[nodiscard]] bool Live(int row) const
    {
        return row >= 0 && row < int(states.size()) && states[std::size_t(row)] != RowState::Deleted
               && states[std::size_t(row)] != RowState::Gone;
    }
    [[nodiscard]] bool Passes(int row);
    void EnsureFilter();
    void Rebuild();
    void SortOrder();
    void ComputeRange();
    void PlaceRow(int row);
    void RemoveFromOrder(int row);
    /// Puts a row whose values changed back into the order; `index` is where it stood before the change, or -1. A
    /// row that still sorts between its neighbours stays where it is, so a post does not move the whole order.
    void Resettle(int row, int index);
    void ClampCursor();
    /// Orders the rows by the index now named, the cursor staying on its row; an index that cannot be used leaves
    /// the earlier one in place and raises its error.
    void ChangeOrder(const QString &earlierName, const QString &earlierFields);

    // Opening and closing
    void Open();
    void Close();
    void Install(RowSet rows, std::optional<std::vector<LoggedChange>> log);
    void BindFields();
    void UnbindFields();
    void UpdateKeys();

    // Values
    [[nodiscard]] QVariant DataValue(const TField &field) const;
    [[nodiscard]] QVariant CalcValue(const TField &field) const;
    [[nodiscard]] QVariant LookupValue(const TField &field) const;
    [[nodiscard]] QVariant StoredValue(int row, const TField &field) const;
    [[nodiscard]] QVariant FieldValueAt(int row, const QString &name) const;

    // Searching
    [[nodiscard]] std::vector<int> ColumnsOf(const QString &names) const;
    [[nodiscard]] HashIndex &HashFor(const std::vector<int> &columns, bool caseInsensitive);
    [[nodiscard]] QString KeyOfRow(const HashIndex &index, int row) const;
    void ForgetRow(int row);
    void RememberRow(int row);
    /// The first row shown whose columns hold the values, or -1.
    [[nodiscard]] int FindFirst(const std::vector<int> &columns, const QVariantList &values, LocateOptions options);

    // Editing and the log
    void BeginInsert(bool append);
    void FillFromMaster();
    void CheckRequired() const;
    void WriteBuffer();
    void DropEdit();
    void DeleteCurrent();
    void Revert(int row);
    void RemoveFromLog(int row);
    [[nodiscard]] FieldDefList DeltaFields() const;
    [[nodiscard]] RowChange ChangeOf(int row) const;
    void WriteValues(int row, const QVariantList &values);
    /// As WriteValues, for a row that is shown or searched: the order and the search indexes follow the new values.
    void RewriteRow(int row, const QVariantList &values);

    // Master and detail
    [[nodiscard]] TDataSet *Master() const;
    [[nodiscard]] QStringList MasterNames() const;
    [[nodiscard]] bool ParamMode() const;
    [[nodiscard]] QVariantList MasterValues() const;
    void SetParamsFromMaster();
    void MasterChanged(bool force);

    void FollowMasters(DataEvent event);
};

[[nodiscard]] bool SameValue(const QVariant &left, const QVariant &right);

/// Gaps between the ranks of the rows as read, so that rows inserted between two others seldom need a renumbering.
inline constexpr qint64 RankStep = qint64(1) << 20;

/// Texts as a case-insensitive order or search compares them.
[[nodiscard]] inline QString Fold(const QString &text)
{
    return text.toCaseFolded();
}

} // namespace tavrin
