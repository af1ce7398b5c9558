/*
 * Keeps a dataset's rows in a store and presents them through an ordered list of row numbers, a
 * window in that list and a cursor, which is a position and not a store row. Opening loads the
 * rows, installs them with any change log, binds the fields to columns, works out the sort keys
 * and rebuilds the list; closing undoes this. Field reads pass through ReadField, which answers
 * from the edit buffer, the store, the calculated values or another dataset, depending on the
 * field's kind and the current target. Data sources learn of each change through Notify, which
 * holds most events back while controls are disabled.
 */
#include "platform/data/DataSetPrivate.h"

#include "platform/core/Text.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tavrin {

// Two nulls are the same and a null differs from any value. Values that cannot be converted to
// each other count as different instead of raising an error.
bool SameValue(const QVariant &left, const QVariant &right)
{
    const bool leftNull = !HasValue(left);
    const bool rightNull = !HasValue(right);
    if (leftNull || rightNull)
        return leftNull == rightNull;
    if (left.typeId() == QMetaType::QByteArray || right.typeId() == QMetaType::QByteArray)
        return ToBytes(left) == ToBytes(right);
    try {
        return CompareValues(left, right) == 0;
    } catch (const ConversionError &) {
        return false;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Fields

void TDataSet::Private::BindFields()
{
    // Declared fields come first, in their own order, then a new field for each column that none
    // of them covers. A data field's slot is its column; the slot of other kinds indexes
    // calcValues. With columns id, name, price and declared name and a calculated total, the list
    // is name (slot 1), total (slot 0), id (slot 0), price (slot 2).
    fields.clear();
    calcCount = 0;
    std::vector<bool> covered(defs.size(), false);
    for (TField *field : declared) {
        if (field->kind_ == FieldKind::Data) {
            const int column = IndexOfField(defs, field->name_);
            if (column < 0)
                q.Fail(QStringLiteral("no existe el campo '%1' en los datos").arg(field->name_));
            field->slot_ = column;
            covered[std::size_t(column)] = true;
            const FieldDef &def = defs[std::size_t(column)];
            // A declared type wins over the column's, and StoredValue converts on reading; an
            // unknown type or a size of 0 takes what the data has.
            field->type_ = field->declaredType_ == FieldType::Unknown ? def.type : field->declaredType_;
            field->size_ = field->declaredSize_ == 0 ? def.size : field->declaredSize_;
        } else {
            field->slot_ = calcCount++;
        }
        fields.append(field);
    }
    for (std::size_t column = 0; column < defs.size(); ++column) {
        if (covered[column])
            continue;
        const FieldDef &def = defs[column];
        auto *field = new TField(q, def.name, FieldKind::Data, def.type, def.size);
        // This mark tells UnbindFields to delete the field.
        field->automatic_ = true;
        field->slot_ = int(column);
        fields.append(field);
    }
    fieldsByName.clear();
    for (int index = 0; index < fields.size(); ++index) {
        fields[index]->index_ = index;
        // Names are stored in upper case because FindField looks them up that way.
        fieldsByName.insert(UpperAscii(fields[index]->name_), fields[index]);
    }
    calcValues = QVariantList(calcCount, NullValue());
}

// Deletes the automatic fields, so pointers to them end here, and returns the declared ones to
// their closed state: no slot, and the type and size as declared, ready to adapt to other data.
// AddField also calls this to refresh the list of a closed dataset.
void TDataSet::Private::UnbindFields()
{
    for (TField *field : fields) {
        if (field->automatic_)
            delete field;
    }
    fields.clear();
    fieldsByName.clear();
    for (std::size_t index = 0; index < declared.size(); ++index) {
        TField *field = declared[index];
        field->slot_ = -1;
        field->index_ = int(index);
        field->type_ = field->declaredType_;
        field->size_ = field->declaredSize_;
        fields.append(field);
        fieldsByName.insert(UpperAscii(field->name_), field);
    }
}

// The explicit field names win over the named index, and that one over the master's fields. The
// first two raise an error for an unknown field, while master fields that the data lacks are
// skipped. With none of them there are no keys.
void TDataSet::Private::UpdateKeys()
{
    keys.clear();
    const auto column = [&](const QString &name) {
        const int index = IndexOfField(defs, name);
        if (index < 0)
            q.Fail(QStringLiteral("el índice nombra el campo '%1', que no existe").arg(name));
        return index;
    };
    if (!indexFieldNames.trimmed().isEmpty()) {
        for (const QString &name : SplitFieldNames(indexFieldNames))
            keys.push_back({column(name), false, false});
    } else if (!indexName.isEmpty()) {
        const std::vector<IndexDef> all = q.IndexDefs();
        const auto found = std::find_if(all.begin(), all.end(),
                                        [&](const IndexDef &index) { return SameText(index.name, indexName); });
        if (found == all.end())
            q.Fail(QStringLiteral("no existe el índice '%1'").arg(indexName));
        const QStringList descending = SplitFieldNames(found->descendingFields);
        for (const QString &name : SplitFieldNames(found->fields)) {
            // The descending fields are a subset named apart: for fields A and B with B
            // descending, A sorts up and B down.
            const bool down = std::any_of(descending.begin(), descending.end(),
                                          [&](const QString &other) { return SameText(other, name); });
            keys.push_back({column(name), down, found->caseInsensitive});
        }
    } else if (ranged || (Master() && !ParamMode() && !masterFields.trimmed().isEmpty())) {
        // A detail without an order of its own is ordered by the fields that it shares with its master.
        for (const QString &name : SplitFieldNames(masterFields)) {
            if (const int index = IndexOfField(defs, name); index >= 0)
                keys.push_back({index, false, false});
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Opening and closing

void TDataSet::Private::Install(RowSet rows, std::optional<std::vector<LoggedChange>> changes)
{
    // A result with neither columns nor rows keeps the columns known from before, so the fields
    // can still be bound.
    if (rows.Fields().empty() && !defs.empty() && rows.RowCount() == 0)
        rows = RowSet(defs);
    defs = rows.Fields();
    store = std::move(rows);
    const int count = store.RowCount();
    states.assign(std::size_t(count), RowState::Unmodified);
    ranks.resize(std::size_t(count));
    // Ranks record the load order in steps: the first row gets RankStep and the third 3 *
    // RankStep. lastRank is the last row's rank, or 0 without rows.
    for (int row = 0; row < count; ++row)
        ranks[std::size_t(row)] = (row + 1) * RankStep;
    lastRank = count * RankStep;
    originals.clear();
    log.clear();
    hashes.clear();
    if (changes) {
        for (LoggedChange &change : *changes) {
            // Requiring an unmodified state also rejects a second entry for the same row, since
            // the first one has already changed it.
            if (change.row < 0 || change.row >= count || states[std::size_t(change.row)] != RowState::Unmodified)
                q.Fail(QStringLiteral("el registro de cambios no corresponde a los datos"));
            const auto row = std::size_t(change.row);
            switch (change.kind) {
            case UpdateKind::Insert:
                states[row] = RowState::Inserted;
                break;
            case UpdateKind::Modify:
                states[row] = RowState::Modified;
                break;
            case UpdateKind::Delete:
                states[row] = RowState::Deleted;
                break;
            }
            // An inserted row has no earlier values; the other kinds must bring one for each
            // column, because ReadOldValue looks them up by column.
            if (change.kind != UpdateKind::Insert) {
                if (change.oldValues.size() != qsizetype(defs.size()))
                    q.Fail(QStringLiteral("el registro de cambios no corresponde a los datos"));
                originals[change.row] = std::move(change.oldValues);
            }
            log.push_back(change.row);
        }
    }
    // An edit, a cached calculation or a redirected read would refer to row numbers of the
    // previous store, so all of them are dropped.
    buffer.clear();
    editRow = insertAt = -1;
    modified = false;
    calcValid = false;
    peek.reset();
    forcedRow.reset();
}

void TDataSet::Private::Open()
{
    q.DoBeforeOpen();
    const bool paramMode = Master() && ParamMode();
    // The parameters must hold the master's values before LoadRows, which may send them with its
    // request.
    if (paramMode)
        SetParamsFromMaster();
    RowSet rows = q.LoadRows();
    // Taken after LoadRows, which may itself hand over a log read from a file. The reset is needed
    // because a moved-from optional still counts as holding a value.
    std::optional<std::vector<LoggedChange>> changes = std::move(incomingLog);
    incomingLog.reset();
    try {
        Install(std::move(rows), std::move(changes));
        BindFields();
        // The filter's handler reads the fields, which answer only for an open dataset.
        state = DataSetState::Browse;
        ranged = false;
        // A detail that does not filter through parameters keeps to its master by a range: the
        // master's values become the range over the shared fields.
        if (Master() && !paramMode && !masterFields.trimmed().isEmpty()) {
            ranged = true;
            followedValues = MasterValues();
            rangeValues = *followedValues;
        } else {
            followedValues = paramMode ? std::optional<QVariantList>(MasterValues()) : std::nullopt;
        }
        UpdateKeys();
        // Each range value is converted to the type of the key column at the same position,
        // leaving aside values beyond the last key.
        for (qsizetype k = 0; k < rangeValues.size() && k < qsizetype(keys.size()); ++k)
            rangeValues[k] = ConvertValue(rangeValues[k], defs[std::size_t(keys[std::size_t(k)].column)].type);
        Rebuild();
    } catch (...) {
        // A failure after loading puts the dataset back to closed and passes the error on; no
        // source has been notified yet.
        state = DataSetState::Inactive;
        store = RowSet();
        states.clear();
        order.clear();
        low = high = 0;
        UnbindFields();
        throw;
    }
    // Bookmarks carry this number, so those taken in an earlier opening stop being valid.
    ++opening;
    state = DataSetState::Browse;
    cursor = Count() > 0 ? 0 : -1;
    bof = true;
    eof = Count() == 0;
    q.Notify(DataEvent::StateChanged);
    q.Notify(DataEvent::RowsChanged);
    q.DoAfterOpen();
    if (Count() > 0)
        q.AfterScroll(q);
}

void TDataSet::Private::Close()
{
    // The handler runs while the rows and fields can still be read.
    q.BeforeClose(q);
    DropEdit();
    state = DataSetState::Inactive;
    store = RowSet();
    states.clear();
    ranks.clear();
    order.clear();
    low = high = 0;
    cursor = -1;
    bof = eof = true;
    originals.clear();
    log.clear();
    hashes.clear();
    rangeValues.clear();
    followedValues.reset();
    calcValid = false;
    peek.reset();
    // Sources are told only after the automatic fields are gone, so they must fetch their fields
    // anew and not keep earlier pointers.
    UnbindFields();
    q.Notify(DataEvent::StateChanged);
    q.DoAfterClose();
}

// ---------------------------------------------------------------------------------------------------------------
// Values

QVariant TDataSet::Private::StoredValue(int row, const TField &field) const
{
    // Conversion is needed only where a declared field has another type than its column; nulls
    // pass through unchanged.
    const QVariant value = store.Value(row, field.slot_);
    if (field.type_ == store.ColumnAt(field.slot_).Type() || !HasValue(value))
        return value;
    return ConvertValue(value, field.type_);
}

// The record being edited or inserted is read from the buffer, others from the store. A closed
// field or a missing row gives null.
QVariant TDataSet::Private::DataValue(const TField &field) const
{
    if (field.slot_ < 0)
        return NullValue();
    const Target target = CurrentTarget();
    if (target.buffer)
        return buffer.value(field.slot_, NullValue());
    if (target.row < 0)
        return NullValue();
    return StoredValue(target.row, field);
}

// Runs OnCalcFields when the target differs from the last one calculated or the cache was marked
// stale, and otherwise answers from the cache. All calculated fields of a record are therefore
// computed together, by one call of the handler.
QVariant TDataSet::Private::CalcValue(const TField &field) const
{
    auto &self = const_cast<Private &>(*this);
    if (field.slot_ < 0)
        return NullValue();
    // While the handler runs, reading a calculated field gives what it has assigned so far instead
    // of calling it again.
    if (calculating)
        return calcValues.value(field.slot_, NullValue());
    const Target target = CurrentTarget();
    if (!target.buffer && target.row < 0)
        return NullValue();
    if (!calcValid || calcTarget.buffer != target.buffer || calcTarget.row != target.row) {
        // Starting from nulls keeps a field that the handler leaves unassigned from showing the
        // value of the previous record.
        self.calcValues = QVariantList(calcCount, NullValue());
        self.calcTarget = target;
        self.calculating = true;
        try {
            q.OnCalcFields(q);
        } catch (...) {
            // Were the flag left set, WriteField would go on accepting values for calculated
            // fields after the failure.
            self.calculating = false;
            self.calcValid = false;
            throw;
        }
        self.calculating = false;
        self.calcValid = true;
    }
    return calcValues.value(field.slot_, NullValue());
}

// Reads the key fields of the current record, finds the first row of the other dataset that
// matches them and takes the result field from it. The key lists pair up by position, so their
// lengths must agree. A closed dataset or no match gives null.
QVariant TDataSet::Private::LookupValue(const TField &field) const
{
    auto *other = qobject_cast<TDataSet *>(field.lookupDataSet_.data());
    if (!other || !other->Active())
        return NullValue();
    const QStringList keyNames = SplitFieldNames(field.lookup_.keyFields);
    QVariantList values;
    for (const QString &name : keyNames)
        values.append(q.FieldByName(name).Value());
    const std::vector<int> columns = other->d_->ColumnsOf(field.lookup_.lookupKeyFields);
    if (columns.size() != std::size_t(values.size()))
        q.Fail(QStringLiteral("el campo de búsqueda '%1' no tiene tantos campos clave como el otro conjunto")
                   .arg(field.name_));
    const int row = other->d_->FindFirst(columns, values, {});
    if (row < 0)
        return NullValue();
    return other->d_->FieldValueAt(row, field.lookup_.resultField);
}

// A data field is read straight from the store. Other kinds are worked out by position, so a row
// outside the view gives null for them.
QVariant TDataSet::Private::FieldValueAt(int row, const QString &name) const
{
    const TField &field = q.FieldByName(name);
    if (field.kind_ == FieldKind::Data && field.slot_ >= 0)
        return StoredValue(row, field);
    const int position = PositionOf(row);
    if (position < 0)
        return NullValue();
    return q.ValueAt(position, field);
}

// ---------------------------------------------------------------------------------------------------------------
// TDataSet

TDataSet::TDataSet(QObject *parent) : QObject(parent), d_(std::make_unique<Private>(*this)) {}

// Each source is told that the dataset is going, so none keeps pointing to it. Close is not called
// here, so BeforeClose does not run.
TDataSet::~TDataSet()
{
    d_->masterLink.reset();
    for (TDataSource *source : d_->sources)
        source->DataSetGone();
    d_->sources.clear();
}

void TDataSet::SetActive(bool active)
{
    if (active == Active())
        return;
    if (active)
        d_->Open();
    else
        d_->Close();
}

// Loads the rows again and returns to the same record by its key columns. If the record at
// position 4 has moved to position 6, the cursor goes to 6; if it is gone, the cursor stays at 4,
// or within the rows that remain.
void TDataSet::Refresh()
{
    RequireActive();
    CheckBrowseMode();
    // The new rows are installed without a change log, so pending changes would be lost.
    if (ChangeCount() > 0)
        Fail(QStringLiteral("no se puede refrescar mientras haya cambios sin aplicar"));
    std::vector<int> keyColumns;
    for (std::size_t column = 0; column < d_->defs.size(); ++column) {
        if (d_->defs[column].flags.testFlag(ProviderFlag::InKey))
            keyColumns.push_back(int(column));
    }
    // The key is read before ReplaceRows, which discards the row that holds it.
    QVariantList keyValues;
    const int row = d_->RowAt(d_->cursor);
    if (row >= 0) {
        for (const int column : keyColumns)
            keyValues.append(d_->store.Value(row, column));
    }
    const int earlier = d_->cursor;
    ReplaceRows(LoadRows());
    int found = -1;
    if (!keyColumns.empty() && !keyValues.isEmpty())
        found = d_->FindFirst(keyColumns, keyValues, {});
    d_->cursor = found >= 0 ? d_->PositionOf(found) : earlier;
    d_->ClampCursor();
    d_->bof = d_->eof = d_->Count() == 0;
    Notify(DataEvent::Scrolled);
}

DataSetState TDataSet::State() const
{
    return d_->state;
}

// Works only while closed, because binding happens at opening. The dataset owns the field, and the
// reference holds until ClearFields deletes it.
TField &TDataSet::AddField(const QString &name, FieldType type, int size)
{
    if (Active())
        Fail(QStringLiteral("no se pueden agregar campos con el conjunto de datos abierto"));
    if (std::any_of(d_->declared.begin(), d_->declared.end(),
                    [&](const TField *field) { return SameText(field->FieldName(), name); }))
        Fail(QStringLiteral("ya tiene un campo '%1'").arg(name));
    auto *field = new TField(*this, name, FieldKind::Data, type, size);
    d_->declared.push_back(field);
    d_->UnbindFields();
    return *field;
}

TField &TDataSet::AddCalculatedField(const QString &name, FieldType type, int size)
{
    TField &field = AddField(name, type, size);
    // The kind may change after the field is added because slots are given out only when the
    // dataset opens.
    field.kind_ = FieldKind::Calculated;
    return field;
}

TField &TDataSet::AddLookupField(const QString &name, FieldType type, const LookupDef &lookup)
{
    TField &field = AddField(name, type, 0);
    field.kind_ = FieldKind::Lookup;
    field.lookup_ = lookup;
    field.lookupDataSet_ = lookup.dataSet;
    return field;
}

void TDataSet::ClearFields()
{
    Close();
    // The declared fields are still bound, and unbinding reads each bound field, so they go only afterwards.
    const std::vector<TField *> declared = std::exchange(d_->declared, {});
    d_->UnbindFields();
    for (TField *field : declared)
        delete field;
}

const QList<TField *> &TDataSet::Fields() const
{
    return d_->fields;
}

TField &TDataSet::FieldAt(int index) const
{
    if (index < 0 || index >= FieldCount())
        Fail(QStringLiteral("no existe el campo número %1").arg(index));
    return *d_->fields[index];
}

// Answers null for an unknown name, whereas FieldByName raises an error.
TField *TDataSet::FindField(QStringView name) const
{
    return d_->fieldsByName.value(UpperAscii(name.toString()), nullptr);
}

TField &TDataSet::FieldByName(const QString &name) const
{
    TField *field = FindField(name);
    if (!field)
        Fail(QStringLiteral("no existe el campo '%1'").arg(name));
    return *field;
}

const FieldDefList &TDataSet::FieldDefs() const
{
    return d_->defs;
}

// Sets bof even when the cursor was already on the first row. The scroll handlers run either way,
// but sources hear of it only if the cursor moved.
void TDataSet::First()
{
    RequireActive();
    CheckBrowseMode();
    BeforeScroll(*this);
    const int earlier = d_->cursor;
    d_->cursor = d_->Count() > 0 ? 0 : -1;
    d_->bof = true;
    d_->eof = d_->Count() == 0;
    if (earlier != d_->cursor)
        Notify(DataEvent::Scrolled);
    AfterScroll(*this);
}

void TDataSet::Last()
{
    RequireActive();
    CheckBrowseMode();
    BeforeScroll(*this);
    const int earlier = d_->cursor;
    // Gives -1, meaning no record, when there are no rows.
    d_->cursor = d_->Count() - 1;
    d_->eof = true;
    d_->bof = d_->Count() == 0;
    if (earlier != d_->cursor)
        Notify(DataEvent::Scrolled);
    AfterScroll(*this);
}

// Moves as far as the rows allow and returns the distance covered, negative when going back. The
// end marks are set only by trying to pass an end. With 10 rows and the cursor at 8, MoveBy(1)
// reaches 9 with eof still false; another MoveBy(1) moves 0 and sets eof. This lets a loop that
// runs until Eof visit the last row.
int TDataSet::MoveBy(int distance)
{
    RequireActive();
    CheckBrowseMode();
    if (distance == 0)
        return 0;
    BeforeScroll(*this);
    const int count = d_->Count();
    if (count == 0) {
        d_->bof = d_->eof = true;
        return 0;
    }
    const int from = std::max(d_->cursor, 0);
    // The sum is made in 64 bits, so a huge distance cannot overflow before it is clamped.
    const int to = int(std::clamp(qint64(from) + distance, qint64(0), qint64(count - 1)));
    const int moved = to - from;
    d_->cursor = to;
    if (distance > 0) {
        d_->bof = false;
        d_->eof = moved < distance;
    } else {
        d_->eof = false;
        // Both numbers are negative or zero here: from 2, a distance of -5 moves -2, which is
        // greater, so the start was passed.
        d_->bof = moved > distance;
    }
    if (moved != 0) {
        Notify(DataEvent::Scrolled);
        AfterScroll(*this);
    }
    return moved;
}

bool TDataSet::Bof() const
{
    // A closed dataset is at both ends at once, so a loop over its records stops immediately.
    return !Active() || d_->bof;
}

bool TDataSet::Eof() const
{
    return !Active() || d_->eof;
}

int TDataSet::RecordCount() const
{
    return Active() ? d_->Count() : 0;
}

// Numbers start at 1 and are clamped: with 3 rows, 0 goes to the first and 9 to the third. MoveBy
// gets an exact distance, so reaching the last row this way does not set eof.
void TDataSet::SetRecNo(int number)
{
    RequireActive();
    CheckBrowseMode();
    const int target = std::clamp(number - 1, 0, std::max(d_->Count() - 1, 0));
    if (target != d_->cursor)
        MoveBy(target - std::max(d_->cursor, 0));
}

// Marks a store row together with the opening it belongs to. A record being edited is marked by
// the row it came from; one being inserted has no row yet and gets -1.
Bookmark TDataSet::GetBookmark() const
{
    if (!Active())
        return {};
    const Private::Target target = d_->CurrentTarget();
    if (target.buffer && d_->state == DataSetState::Edit)
        return {d_->editRow, d_->opening};
    return {target.buffer ? -1 : target.row, d_->opening};
}

bool TDataSet::BookmarkValid(Bookmark bookmark) const
{
    // The row must also still be in view: one that the filter now hides has no position.
    return Active() && bookmark.opening == d_->opening && d_->PositionOf(bookmark.row) >= 0;
}

void TDataSet::GotoBookmark(Bookmark bookmark)
{
    RequireActive();
    CheckBrowseMode();
    if (!BookmarkValid(bookmark))
        Fail(QStringLiteral("el registro marcado ya no está disponible"));
    BeforeScroll(*this);
    d_->cursor = d_->PositionOf(bookmark.row);
    d_->bof = d_->eof = false;
    Notify(DataEvent::Scrolled);
    AfterScroll(*this);
}

int TDataSet::RowCount() const
{
    if (!Active())
        return 0;
    // A record being inserted is not yet among the rows but takes up a position, so it is counted
    // here and not in RecordCount.
    return d_->Count() + (d_->state == DataSetState::Insert ? 1 : 0);
}

int TDataSet::Position() const
{
    return Active() ? d_->CurrentPosition() : -1;
}

// Reads another position without moving the cursor, so no scroll events occur.
QVariant TDataSet::ValueAt(int position, const TField &field) const
{
    if (!Active() || position < 0 || position >= RowCount())
        return NullValue();
    const Peek peek(*this, position);
    return field.Value();
}

// Redirects field reads to a position for as long as the object lives. Keeping the earlier value
// lets these nest, and the destructor restores it even when a read throws.
TDataSet::Peek::Peek(const TDataSet &dataSet, int position) : dataSet_(dataSet), earlier_(dataSet.d_->peek)
{
    dataSet.d_->peek = position;
}

TDataSet::Peek::~Peek()
{
    dataSet_.d_->peek = earlier_;
}

const RowSet &TDataSet::Store() const
{
    return d_->store;
}

// Store row numbers in display order, limited to the range: order 4, 0, 2, 1 with low 1 and high 3
// gives 0, 2.
std::vector<int> TDataSet::StoreRows() const
{
    if (!Active())
        return {};
    return {d_->order.begin() + d_->low, d_->order.begin() + d_->high};
}

// Calls nest, and each needs its own EnableControls. Only the outermost one records the state to
// compare with later.
void TDataSet::DisableControls()
{
    if (d_->disabled++ == 0) {
        d_->stateWhenDisabled = State();
        d_->missedNotice = false;
    }
}

void TDataSet::EnableControls()
{
    // A surplus call is ignored, so the count does not go below zero.
    if (d_->disabled == 0)
        return;
    if (--d_->disabled > 0)
        return;
    if (d_->stateWhenDisabled != State())
        Notify(DataEvent::StateChanged);
    // However many events were held back, the sources get a single one that covers all rows.
    if (d_->missedNotice)
        Notify(DataEvent::RowsChanged);
}

bool TDataSet::ControlsDisabled() const
{
    return d_->disabled > 0;
}

QVariantList TDataSet::WriteThrough(const Delta &)
{
    return {};
}

// Swaps the rows of an open dataset while its fields stay bound to their columns, hence the demand
// for equal names and types in the same order; sizes may differ. Any edit under way is dropped,
// and so is the change log.
void TDataSet::ReplaceRows(RowSet rows)
{
    RequireActive();
    if (!rows.Fields().empty()) {
        const FieldDefList &fields = rows.Fields();
        bool same = fields.size() == d_->defs.size();
        for (std::size_t column = 0; same && column < fields.size(); ++column)
            same = SameText(fields[column].name, d_->defs[column].name) && fields[column].type == d_->defs[column].type;
        if (!same)
            Fail(QStringLiteral("los datos nuevos no tienen las mismas columnas"));
    }
    const bool wasEditing = Editing();
    d_->DropEdit();
    // LoadRows may have left a log behind, as when refreshing from a file; without this the next
    // opening would apply it to other rows.
    d_->incomingLog.reset();
    d_->Install(std::move(rows), std::nullopt);
    d_->Rebuild();
    // Row numbers now refer to new rows, so earlier bookmarks must not match.
    ++d_->opening;
    d_->cursor = d_->Count() > 0 ? 0 : -1;
    d_->bof = true;
    d_->eof = d_->Count() == 0;
    if (wasEditing)
        Notify(DataEvent::StateChanged);
    Notify(DataEvent::RowsChanged);
}

// Copies the visible rows in display order, then the deleted ones, and numbers the log to suit.
// With order 2, 0 and row 1 deleted, the image holds rows 2, 0, 1, and the entry for row 1 names
// image row 2. The whole order is used, not just the current range.
DataImage TDataSet::Image() const
{
    DataImage image;
    image.rows = RowSet(d_->defs);
    std::unordered_map<int, int> renumbered;
    const auto add = [&](int row) {
        renumbered[row] = image.rows.RowCount();
        for (int column = 0; column < int(d_->defs.size()); ++column)
            image.rows.ColumnAt(column).Append(d_->store.Value(row, column));
    };
    if (Active()) {
        for (const int row : d_->order)
            add(row);
        for (const int row : d_->log) {
            if (d_->states[std::size_t(row)] == RowState::Deleted)
                add(row);
        }
        for (const int row : d_->log) {
            const auto found = renumbered.find(row);
            // A changed row that the filter hides was not copied, and an entry must name a row of
            // the image, so it is left out.
            if (found == renumbered.end())
                continue;
            const RowChange change = d_->ChangeOf(row);
            image.log.push_back(
                {found->second, change.kind, change.kind == UpdateKind::Insert ? QVariantList() : change.oldValues});
        }
    }
    return image;
}

void TDataSet::AdoptChangeLog(std::vector<LoggedChange> log)
{
    // Held until the next opening installs it with its rows; ReplaceRows discards it.
    d_->incomingLog = std::move(log);
}

void TDataSet::RequireActive() const
{
    if (!Active())
        Fail(QStringLiteral("el conjunto de datos está cerrado"));
}

// Always throws, putting the object's name, if it has one, before the message.
void TDataSet::Fail(const QString &message) const
{
    const QString name = objectName();
    throw DatabaseError(name.isEmpty() ? message : name + QStringLiteral(": ") + message);
}

QVariant TDataSet::ReadField(const TField &field) const
{
    // A proposed value hides the stored one, whatever the field's kind and even while the dataset
    // is closed.
    if (field.proposed_.isValid())
        return field.proposed_;
    if (!Active())
        return NullValue();
    switch (field.kind_) {
    case FieldKind::Data:
        return d_->DataValue(field);
    case FieldKind::Calculated:
        return d_->CalcValue(field);
    case FieldKind::Lookup:
        return d_->LookupValue(field);
    }
    return NullValue();
}

// The value before any logged change: null for an inserted record, the saved original for a
// changed one, and otherwise the stored value, which an edit under way has not yet touched.
QVariant TDataSet::ReadOldValue(const TField &field) const
{
    if (!Active() || field.kind_ != FieldKind::Data || field.slot_ < 0)
        return NullValue();
    const Private::Target target = d_->CurrentTarget();
    if (target.buffer && d_->state == DataSetState::Insert)
        return NullValue();
    const int row = target.buffer ? d_->editRow : target.row;
    if (row < 0 || d_->states[std::size_t(row)] == RowState::Inserted)
        return NullValue();
    if (const auto found = d_->originals.find(row); found != d_->originals.end())
        return found->second.value(field.slot_, NullValue());
    return d_->StoredValue(row, field);
}

void TDataSet::WriteField(TField &field, const QVariant &value)
{
    if (field.kind_ != FieldKind::Data) {
        // Calculated and lookup fields take values only while OnCalcFields runs, and these go to
        // the cache, not to the record.
        if (!d_->calculating)
            Fail(QStringLiteral("el campo '%1' es calculado y solo se asigna al calcular").arg(field.DisplayLabel()));
        d_->calcValues[field.slot_] = value;
        return;
    }
    // While a read is redirected to another row, the buffer does not belong to the record being
    // read, so assigning is refused even during an edit.
    if (!Editing() || d_->peek || d_->forcedRow)
        Fail(QStringLiteral("no está en edición; el campo '%1' no se puede asignar").arg(field.DisplayLabel()));
    d_->buffer[field.slot_] = value;
    d_->modified = true;
    // Calculated fields may depend on the new value, so the next read computes them again.
    d_->calcValid = false;
    Notify(DataEvent::FieldChanged, &field);
}

void TDataSet::Notify(DataEvent event, TField *field)
{
    const bool always =
        event == DataEvent::UpdateRecord || event == DataEvent::CheckBrowseMode || event == DataEvent::FocusControl;
    // Three kinds of event reach the sources even while controls are disabled. The others are only
    // noted as missed, but FollowMasters still runs for them.
    if (d_->disabled > 0 && !always) {
        d_->missedNotice = true;
        d_->FollowMasters(event);
        return;
    }
    // Works on a copy, since a source may attach or detach others while it handles the event.
    // Looking each one up again skips those detached meanwhile, which may no longer exist.
    const std::vector<TDataSource *> current = d_->sources;
    for (TDataSource *source : current) {
        if (std::find(d_->sources.begin(), d_->sources.end(), source) != d_->sources.end())
            source->Receive(event, field);
    }
}

void TDataSet::Attach(TDataSource &source)
{
    // A source is listed once, so attaching it twice does not make it receive events twice.
    if (std::find(d_->sources.begin(), d_->sources.end(), &source) == d_->sources.end())
        d_->sources.push_back(&source);
}

void TDataSet::Detach(TDataSource &source)
{
    d_->sources.erase(std::remove(d_->sources.begin(), d_->sources.end(), &source), d_->sources.end());
}

} // namespace tavrin
