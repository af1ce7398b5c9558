/*
 * Decides which rows a dataset shows and in what order. Rebuild collects the live rows that pass
 * the filter, SortOrder sorts them and ComputeRange narrows them to [low, high) for a detail;
 * PlaceRow, RemoveFromOrder and Resettle do the same for a single row. RowAt and PositionOf
 * translate between positions in the view and row numbers of the store. The searches halve the
 * order, so it must be sorted just as Less compares, and a row has to be looked up before its
 * values change. The setters for filter and index end an edit, apply the change and tell the
 * listeners, and go back to the earlier setting when the new one fails.
 */
#include "platform/data/DataSetPrivate.h"

#include "platform/core/Text.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tavrin {

namespace {

int Sign(qint64 value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// With equal common bytes the shorter one comes first: "ab" against "abc" compares two bytes as
// equal, then 2 - 3 gives -1. An empty side skips memcmp, as its data pointer may be null.
int CompareBytes(QByteArrayView left, QByteArrayView right)
{
    const qsizetype common = std::min(left.size(), right.size());
    const int order = common ? std::memcmp(left.data(), right.data(), std::size_t(common)) : 0;
    return order != 0 ? Sign(order) : Sign(left.size() - right.size());
}

/// Nulls first; texts by character code, which is the order of their UTF-8 bytes.
int CompareCells(const Column &column, int left, int right, bool caseInsensitive)
{
    const bool leftNull = column.IsNull(left);
    const bool rightNull = column.IsNull(right);
    // With just the left null this is 0 - 1 = -1, so the null comes first; two nulls give 0.
    if (leftNull || rightNull)
        return int(rightNull) - int(leftNull);
    const FieldType type = column.Type();
    if (IsFloatType(type)) {
        const double a = column.FloatAt(left);
        const double b = column.FloatAt(right);
        return a < b ? -1 : a > b ? 1 : 0;
    }
    if (IsTextType(type)) {
        if (caseInsensitive)
            return Sign(
                Fold(QString::fromUtf8(column.BytesAt(left))).compare(Fold(QString::fromUtf8(column.BytesAt(right)))));
        return CompareBytes(column.BytesAt(left), column.BytesAt(right));
    }
    if (IsBinaryType(type))
        return CompareBytes(column.BytesAt(left), column.BytesAt(right));
    const qint64 a = column.IntegerAt(left);
    const qint64 b = column.IntegerAt(right);
    return a < b ? -1 : a > b ? 1 : 0;
}

// ComputeRange uses this on an order sorted by CompareCells, so both have to rank nulls, cases and
// values alike.
int CompareCellToValue(const Column &column, int row, const QVariant &value, bool caseInsensitive)
{
    const bool rowNull = column.IsNull(row);
    const bool valueNull = !HasValue(value);
    if (rowNull || valueNull)
        return int(valueNull) - int(rowNull);
    if (caseInsensitive && IsTextType(column.Type()))
        return Sign(Fold(QString::fromUtf8(column.BytesAt(row))).compare(Fold(value.toString())));
    return Sign(CompareValues(column.Value(row), value));
}

} // namespace

int TDataSet::Private::RowAt(int position) const
{
    // An insert adds one position that has no row in the order. With insertAt 2, position 2 gives
    // -1 and position 3 gives the row that stood at 2.
    if (state == DataSetState::Insert) {
        if (position == insertAt)
            return -1;
        if (position > insertAt)
            --position;
    }
    if (position < 0 || position >= Count())
        return -1;
    const int index = low + position;
    return order[std::size_t(index)];
}

bool TDataSet::Private::IsBufferPosition(int position) const
{
    return (state == DataSetState::Insert && position == insertAt)
           || (state == DataSetState::Edit && position == cursor);
}

TDataSet::Private::Target TDataSet::Private::CurrentTarget() const
{
    // A forced row goes before the cursor and the edit buffer, so that a filter handler reads the
    // row under test even during an edit.
    if (forcedRow)
        return {false, *forcedRow};
    const int position = CurrentPosition();
    if (IsBufferPosition(position))
        return {true, -1};
    return {false, RowAt(position)};
}

// Equal keys fall back to the rank, which rises even under a descending key. Distinct ranks leave
// no two rows equal, and OrderIndexOf relies on that to find the exact row.
bool TDataSet::Private::Less(int left, int right) const
{
    for (const SortKey &key : keys) {
        const int order = CompareCells(store.ColumnAt(key.column), left, right, key.caseInsensitive);
        if (order != 0)
            return key.descending ? order > 0 : order < 0;
    }
    return ranks[std::size_t(left)] < ranks[std::size_t(right)];
}

int TDataSet::Private::OrderIndexOf(int row) const
{
    // A row that is no longer live gives -1 even if it still stands in the order.
    if (!Live(row))
        return -1;
    const auto found = std::lower_bound(order.begin(), order.end(), row, [&](int a, int b) { return Less(a, b); });
    // For a row that the filter left out, the search ends at another row's place or at the end, so
    // the row itself is compared.
    return found != order.end() && *found == row ? int(found - order.begin()) : -1;
}

int TDataSet::Private::PositionOf(int row) const
{
    const int index = OrderIndexOf(row);
    if (index < low || index >= high)
        return -1;
    return index - low;
}

// The text alone decides whether to parse again, so a change of defs needs filterParsed cleared.
// When parsing fails, the filter and the text it came from stay as they were.
void TDataSet::Private::EnsureFilter()
{
    if (filterParsed && parsedFilterText == filterText)
        return;
    try {
        filter = FilterExpression::Parse(filterText, defs);
    } catch (const DatabaseError &error) {
        q.Fail(error.Message());
    }
    parsedFilterText = filterText;
    filterParsed = true;
}

// Expects EnsureFilter to have run. The handler is asked just about rows that the expression
// accepted.
bool TDataSet::Private::Passes(int row)
{
    if (!filtered)
        return true;
    if (!filter.Accepts(store, row))
        return false;
    if (!q.OnFilterRecord)
        return true;
    // The earlier row is kept because a filter test may run inside another. Calculated values are
    // dropped before and after, as they belong to one row.
    const std::optional<int> earlier = forcedRow;
    forcedRow = row;
    calcValid = false;
    bool accept = true;
    try {
        q.OnFilterRecord(q, accept);
    } catch (...) {
        forcedRow = earlier;
        calcValid = false;
        throw;
    }
    forcedRow = earlier;
    calcValid = false;
    return accept;
}

// Has to give the same order as Less, or the searches by halves would miss rows.
void TDataSet::Private::SortOrder()
{
    if (keys.empty()) {
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return ranks[std::size_t(a)] < ranks[std::size_t(b)]; });
        return;
    }
    // Folding each text once, not once per comparison.
    std::vector<std::vector<QString>> folded(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const Column &column = store.ColumnAt(keys[k].column);
        if (!keys[k].caseInsensitive || !IsTextType(column.Type()))
            continue;
        // Sized for the whole column, because the texts are looked up by row number and not by
        // place in the order.
        folded[k].resize(std::size_t(column.Size()));
        for (const int row : order) {
            if (!column.IsNull(row))
                folded[k][std::size_t(row)] = Fold(QString::fromUtf8(column.BytesAt(row)));
        }
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const SortKey &key = keys[k];
            const Column &column = store.ColumnAt(key.column);
            int result;
            // A null has no folded text. CompareCells settles nulls before it looks at case, so
            // passing false is right for a folded key too.
            if (!folded[k].empty() && !column.IsNull(a) && !column.IsNull(b))
                result = Sign(folded[k][std::size_t(a)].compare(folded[k][std::size_t(b)]));
            else
                result = CompareCells(column, a, b, false);
            if (result != 0)
                return key.descending ? result > 0 : result < 0;
        }
        return ranks[std::size_t(a)] < ranks[std::size_t(b)];
    });
}

void TDataSet::Private::Rebuild()
{
    // A filter that does not parse raises its error here, before the order is cleared.
    if (filtered)
        EnsureFilter();
    order.clear();
    order.reserve(states.size());
    for (int row = 0; row < int(states.size()); ++row) {
        if (Live(row) && Passes(row))
            order.push_back(row);
    }
    // The cursor is not touched, so the caller has to place it anew when the number of rows
    // changes.
    SortOrder();
    ComputeRange();
}

void TDataSet::Private::ComputeRange()
{
    if (!ranged) {
        low = 0;
        high = int(order.size());
        return;
    }
    // A detail without master values, or with more of them than keys, shows no rows rather than
    // all of them.
    if (rangeValues.isEmpty() || rangeValues.size() > qsizetype(keys.size())) {
        low = high = 0;
        return;
    }
    const auto compare = [&](int row) {
        for (qsizetype k = 0; k < rangeValues.size(); ++k) {
            const SortKey &key = keys[std::size_t(k)];
            const int result = CompareCellToValue(store.ColumnAt(key.column), row, rangeValues[k], key.caseInsensitive);
            // Turned round for a descending key, so that the result rises along the order, as
            // partition_point needs.
            if (result != 0)
                return key.descending ? -result : result;
        }
        return 0;
    };
    // For keys 3, 5, 5, 8 and the value 5 the comparison gives -1, 0, 0, 1, so low is 1, high is 3
    // and two rows are shown. Values for the first keys alone leave the later keys free.
    low = int(std::partition_point(order.begin(), order.end(), [&](int row) { return compare(row) < 0; })
              - order.begin());
    high = int(std::partition_point(order.begin() + low, order.end(), [&](int row) { return compare(row) <= 0; })
               - order.begin());
}

// The row must not be in the order yet, or it would show twice. A handler that throws in Passes
// does so before the order changes.
void TDataSet::Private::PlaceRow(int row)
{
    if (!Live(row) || !Passes(row)) {
        ComputeRange();
        return;
    }
    const auto place = std::upper_bound(order.begin(), order.end(), row, [&](int a, int b) { return Less(a, b); });
    order.insert(place, row);
    ComputeRange();
}

// Call it while the row is live and holds the values it was sorted by; otherwise it is not found
// and stays in the order.
void TDataSet::Private::RemoveFromOrder(int row)
{
    const int index = OrderIndexOf(row);
    if (index >= 0)
        order.erase(order.begin() + index);
    ComputeRange();
}

// The caller passes the old index because the changed row can no longer be found by halves.
void TDataSet::Private::Resettle(int row, int index)
{
    bool shown = false;
    try {
        shown = Live(row) && Passes(row);
    } catch (...) {
        // The row may no longer sort where it stands, so it leaves the order before the error goes
        // on.
        if (index >= 0)
            order.erase(order.begin() + index);
        ComputeRange();
        throw;
    }
    if (index >= 0 && shown) {
        const auto at = std::size_t(index);
        // In 10, 20, 30 a middle row that becomes 25 still lies between its neighbours and stays.
        // If it becomes 35 it fails against 30 and is moved to the end.
        const bool afterPrevious = at == 0 || Less(order[at - 1], row);
        const bool beforeNext = at + 1 == order.size() || Less(row, order[at + 1]);
        if (afterPrevious && beforeNext) {
            ComputeRange();
            return;
        }
    }
    // Taken out before the search for a new place, which needs the remaining rows sorted.
    if (index >= 0)
        order.erase(order.begin() + index);
    if (shown)
        order.insert(std::upper_bound(order.begin(), order.end(), row, [&](int a, int b) { return Less(a, b); }), row);
    ComputeRange();
}

void TDataSet::Private::ClampCursor()
{
    // An empty view is at its beginning and its end at once. With rows left, bof and eof stay as
    // they are and the cursor moves inside: 5 with three rows becomes 2.
    if (Count() == 0) {
        cursor = -1;
        bof = eof = true;
        return;
    }
    cursor = std::clamp(cursor, 0, Count() - 1);
}

// The caller has already stored the new names and passes the earlier ones for the way back. On a
// closed dataset the names are kept unchecked.
void TDataSet::Private::ChangeOrder(const QString &earlierName, const QString &earlierFields)
{
    if (!q.Active())
        return;
    q.CheckBrowseMode();
    // The cursor is a position, which means another row after sorting, so the row itself is
    // remembered.
    const int row = RowAt(cursor);
    try {
        UpdateKeys();
    } catch (...) {
        indexName = earlierName;
        indexFieldNames = earlierFields;
        UpdateKeys();
        throw;
    }
    // The same rows stay in the order, so sorting is enough and the filter is not run again.
    SortOrder();
    ComputeRange();
    const int position = PositionOf(row);
    // A row outside the view sends the cursor to the first position, and ClampCursor makes that -1
    // if nothing is shown.
    cursor = position >= 0 ? position : 0;
    ClampCursor();
    q.Notify(DataEvent::RowsChanged);
}

const QString &TDataSet::Filter() const
{
    return d_->filterText;
}

void TDataSet::SetFilter(const QString &filter)
{
    if (filter == d_->filterText)
        return;
    // Nothing is filtered now, so the text is just stored; Rebuild parses it once filtering is on.
    if (!Active() || !d_->filtered) {
        d_->filterText = filter;
        return;
    }
    CheckBrowseMode();
    const QString earlier = d_->filterText;
    d_->filterText = filter;
    try {
        // Parsed ahead of Rebuild, so that a wrong text leaves the rows shown as they were.
        d_->EnsureFilter();
    } catch (...) {
        d_->filterText = earlier;
        throw;
    }
    d_->Rebuild();
    d_->calcValid = false;
    Notify(DataEvent::RowsChanged);
    First();
}

bool TDataSet::Filtered() const
{
    return d_->filtered;
}

void TDataSet::SetFiltered(bool filtered)
{
    if (!Active()) {
        d_->filtered = filtered;
        return;
    }
    CheckBrowseMode();
    const bool earlier = d_->filtered;
    d_->filtered = filtered;
    try {
        d_->Rebuild();
    } catch (...) {
        d_->filtered = earlier;
        // The failed pass may have left the order half filled, so resetting the flag alone would
        // not bring the rows back.
        d_->Rebuild();
        throw;
    }
    d_->calcValid = false;
    Notify(DataEvent::RowsChanged);
    First();
}

std::vector<IndexDef> TDataSet::IndexDefs() const
{
    std::vector<IndexDef> result;
    QStringList keyNames;
    for (const FieldDef &def : d_->defs) {
        if (def.flags.testFlag(ProviderFlag::InKey))
            keyNames.append(def.name);
    }
    // The key fields appear as a first index that is made up at each call and not stored among the
    // added ones.
    if (!keyNames.isEmpty())
        result.push_back({QStringLiteral("PRIMARY"), keyNames.join(u';'), {}, true, true, false});
    result.insert(result.end(), d_->indexes.begin(), d_->indexes.end());
    return result;
}

void TDataSet::AddIndex(const IndexDef &index)
{
    const auto found = std::find_if(d_->indexes.begin(), d_->indexes.end(),
                                    [&](const IndexDef &other) { return SameText(other.name, index.name); });
    if (found != d_->indexes.end())
        *found = index;
    else
        d_->indexes.push_back(index);
    // The index in use was defined anew, so it is applied again and the rows follow the new
    // definition.
    if (Active() && !d_->indexName.isEmpty() && SameText(d_->indexName, index.name))
        SetIndexName(index.name);
}

const QString &TDataSet::IndexName() const
{
    return d_->indexName;
}

// An index name and a list of index fields exclude each other, so setting one clears the other.
// ChangeOrder gets both earlier values to restore them.
void TDataSet::SetIndexName(const QString &name)
{
    const QString earlierName = d_->indexName;
    const QString earlierFields = d_->indexFieldNames;
    d_->indexName = name;
    d_->indexFieldNames.clear();
    d_->ChangeOrder(earlierName, earlierFields);
}

const QString &TDataSet::IndexFieldNames() const
{
    return d_->indexFieldNames;
}

void TDataSet::SetIndexFieldNames(const QString &names)
{
    const QString earlierName = d_->indexName;
    const QString earlierFields = d_->indexFieldNames;
    d_->indexFieldNames = names;
    d_->indexName.clear();
    d_->ChangeOrder(earlierName, earlierFields);
}

} // namespace tavrin
