/*
 * Takes a row from edit or insert through posting and deleting into the change log, and from there
 * to the server or back to what was read. Assigned values gather in one buffer while the store
 * keeps the posted row; posting moves them over and either sends the change at once or logs the
 * row. Row numbers index the store, the ranks and the states and stay fixed, since a removed row
 * is only marked Gone, while positions shift with order and filter. The state of a row, its log
 * entry and its original values must change together, because deltas and undoing are built from
 * all three.
 */
#include "platform/data/DataSetPrivate.h"

#include "platform/core/Text.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace tavrin {

// Gives a new row the values that tie it to its master. With parameters the target column is found
// by name; otherwise the k-th master value goes to the k-th key column of the order. With keys
// "ORDER;LINE" and one master field, only ORDER is filled. Values without a matching column are
// left out, and without a current master row nothing is filled.
void TDataSet::Private::FillFromMaster()
{
    TDataSet *master = Master();
    if (!master || !master->Active() || master->Position() < 0)
        return;
    const QStringList names = MasterNames();
    const QVariantList values = MasterValues();
    for (qsizetype k = 0; k < names.size() && k < values.size(); ++k) {
        int column = -1;
        if (ParamMode())
            column = IndexOfField(defs, names[k]);
        else if (k < qsizetype(keys.size()))
            column = keys[std::size_t(k)].column;
        if (column >= 0)
            buffer[column] = ConvertValue(values[k], defs[std::size_t(column)].type);
    }
}

// Opens the buffer for a new row; the store gets nothing until the post. With 5 rows and the
// cursor at 2, an insert takes position 2 and the old row there shows at 3, while an append takes
// position 5.
void TDataSet::Private::BeginInsert(bool append)
{
    q.CheckBrowseMode();
    if (!q.CanModify())
        q.Fail(QStringLiteral("no se puede modificar"));
    q.BeforeInsert(q);
    q.BeforeScroll(q);
    // Cancelling an append goes back to this position.
    cursorBeforeInsert = cursor;
    insertAppends = append || Count() == 0 || cursor < 0;
    insertAt = insertAppends ? Count() : cursor;
    buffer = QVariantList(qsizetype(defs.size()), NullValue());
    modified = false;
    calcValid = false;
    FillFromMaster();
    // The state changes before the new-record event, so that its handlers can already assign
    // fields of the new row.
    state = DataSetState::Insert;
    cursor = insertAt;
    bof = eof = false;
    try {
        q.DoOnNewRecord();
    } catch (...) {
        // A handler that raises leaves no half-begun insert: the buffer is dropped and the cursor
        // goes back to where it stood.
        DropEdit();
        cursor = cursorBeforeInsert;
        ClampCursor();
        q.Notify(DataEvent::RowsChanged);
        throw;
    }
    // Master values and defaults set by the new-record handlers do not count as input, so moving
    // away from an otherwise untouched new row cancels it instead of posting it.
    modified = false;
    q.Notify(DataEvent::StateChanged);
    q.Notify(DataEvent::RowsChanged);
    q.AfterInsert(q);
    q.AfterScroll(q);
}

// Looks at the buffer, before anything is stored or sent, so a refusal leaves the edit open with
// its values. A value that the database would assign during `WriteThrough` is not there yet and
// does not count. Calculated and lookup fields, and fields without a column, are passed over.
void TDataSet::Private::CheckRequired() const
{
    for (TField *field : fields) {
        if (field->kind_ == FieldKind::Data && field->slot_ >= 0 && field->Required()
            && !HasValue(buffer.value(field->slot_)))
            q.Fail(QStringLiteral("el campo '%1' debe tener un valor").arg(field->DisplayLabel()));
    }
}

// Starts from the column definitions so that the list keeps one entry per column, in column order,
// as the value lists of a change need; data fields only overlay their label, required mark and
// provider flags.
FieldDefList TDataSet::Private::DeltaFields() const
{
    FieldDefList result = defs;
    for (TField *field : fields) {
        if (field->kind_ != FieldKind::Data || field->slot_ < 0)
            continue;
        FieldDef &def = result[std::size_t(field->slot_)];
        def.label = field->DisplayLabel();
        def.required = field->Required();
        def.flags = field->ProviderFlags();
    }
    return result;
}

// Builds the change from the row's state and needs an entry in `originals` for a modified or
// deleted row. In a modify, unchanged columns stay default-constructed: with (1, "a", 10) read and
// (1, "b", 10) stored, the new values hold only "b".
RowChange TDataSet::Private::ChangeOf(int row) const
{
    RowChange change;
    const auto count = qsizetype(defs.size());
    switch (states[std::size_t(row)]) {
    case RowState::Inserted:
        change.kind = UpdateKind::Insert;
        change.oldValues = QVariantList(count, NullValue());
        change.newValues = store.Row(row);
        break;
    case RowState::Deleted:
        change.kind = UpdateKind::Delete;
        change.oldValues = originals.at(row);
        change.newValues = QVariantList(count);
        break;
    default: {
        change.kind = UpdateKind::Modify;
        change.oldValues = originals.at(row);
        change.newValues = QVariantList(count);
        for (qsizetype column = 0; column < count; ++column) {
            const QVariant now = store.Value(row, int(column));
            if (!SameValue(now, change.oldValues[column]))
                change.newValues[column] = now;
        }
    }
    }
    return change;
}

// An empty entry means that nothing is known for that column, so the stored value stays. The list
// may be shorter or longer than the columns.
void TDataSet::Private::WriteValues(int row, const QVariantList &values)
{
    for (qsizetype column = 0; column < values.size() && column < qsizetype(defs.size()); ++column) {
        if (!tavrin::IsEmpty(values[column]))
            store.ColumnAt(int(column)).Set(row, values[column]);
    }
}

// Changes a posted row in place while keeping order and search indexes in step. `ForgetRow` must
// run while the old values are still stored and `RememberRow` once the new ones are in. When
// nothing would differ, all of that work is skipped.
void TDataSet::Private::RewriteRow(int row, const QVariantList &values)
{
    bool changes = false;
    for (qsizetype column = 0; column < values.size() && column < qsizetype(defs.size()) && !changes; ++column)
        changes = !tavrin::IsEmpty(values[column]) && !SameValue(store.Value(row, int(column)), values[column]);
    if (!changes)
        return;
    const int index = OrderIndexOf(row);
    ForgetRow(row);
    try {
        WriteValues(row, values);
    } catch (...) {
        // Whatever was written before the failure, the row is entered again under the values it
        // now holds, so it does not drop out of the indexes.
        RememberRow(row);
        Resettle(row, index);
        throw;
    }
    RememberRow(row);
    Resettle(row, index);
}

void TDataSet::Private::RemoveFromLog(int row)
{
    log.erase(std::remove(log.begin(), log.end(), row), log.end());
}

// Moves the buffer into the store and ends the edit. `WriteThrough` is called before the store is
// touched, so when the database refuses, the edit stays open with its values.
void TDataSet::Private::WriteBuffer()
{
    if (state == DataSetState::Insert) {
        if (!logChanges) {
            Delta delta{q.SourceStatement(), DeltaFields(), {}};
            delta.changes.push_back({UpdateKind::Insert, QVariantList(qsizetype(defs.size()), NullValue()), buffer});
            // Values assigned by the database, such as a generated key, go into the buffer first
            // and so reach the store and the order together with the rest.
            const QVariantList assigned = q.WriteThrough(delta);
            for (qsizetype column = 0; column < assigned.size() && column < buffer.size(); ++column) {
                if (!tavrin::IsEmpty(assigned[column]))
                    buffer[column] = ConvertValue(assigned[column], defs[std::size_t(column)].type);
            }
        }
        // The new row takes the next row number. Every column, `ranks` and `states` must each grow
        // by one entry here, since all are indexed by that number.
        const int row = store.RowCount();
        for (qsizetype column = 0; column < qsizetype(defs.size()); ++column)
            store.ColumnAt(int(column)).Append(buffer.value(column, NullValue()));
        qint64 rank = lastRank + RankStep;
        // A rank between the neighbours keeps the row where it was inserted. When key columns set
        // the order, or the row is appended, it simply goes after the last rank.
        if (!insertAppends && keys.empty()) {
            // Positions count the row being inserted, so the row it pushed down is found at
            // `insertAt + 1`, not at `insertAt`.
            const int before = RowAt(insertAt - 1);
            const int after = RowAt(insertAt + 1);
            qint64 lower = before >= 0 ? ranks[std::size_t(before)] : 0;
            qint64 upper = after >= 0 ? ranks[std::size_t(after)] : lastRank + 2 * RankStep;
            // Between 40 and 42 there is room for 41; between 40 and 41 there is no whole number
            // left. Renumbering keeps the relative order of all rows, so the existing order stays
            // valid, but both bounds have to be read again.
            if (upper - lower < 2) {
                // Out of room between the two: number every row anew, in the natural order, with gaps again.
                std::vector<int> byRank(ranks.size());
                std::iota(byRank.begin(), byRank.end(), 0);
                std::sort(byRank.begin(), byRank.end(),
                          [&](int a, int b) { return ranks[std::size_t(a)] < ranks[std::size_t(b)]; });
                for (std::size_t index = 0; index < byRank.size(); ++index)
                    ranks[std::size_t(byRank[index])] = qint64(index + 1) * RankStep;
                lastRank = qint64(byRank.size()) * RankStep;
                lower = before >= 0 ? ranks[std::size_t(before)] : 0;
                upper = after >= 0 ? ranks[std::size_t(after)] : lastRank + 2 * RankStep;
            }
            rank = lower + (upper - lower) / 2;
        }
        ranks.push_back(rank);
        lastRank = std::max(lastRank, rank);
        states.push_back(logChanges ? RowState::Inserted : RowState::Unmodified);
        if (logChanges)
            log.push_back(row);
        RememberRow(row);
        // The insert ends before the position is looked up, because positions count a row being
        // inserted and would otherwise include it twice over.
        DropEdit();
        PlaceRow(row);
        const int position = PositionOf(row);
        // A row that the filter hides has no position; the cursor then stays where the insert took
        // place.
        cursor = position >= 0 ? position : insertAt;
        ClampCursor();
        return;
    }

    const int row = editRow;
    // Only columns that differ from the store are filled, so the database is sent just those; an
    // edit that changed nothing is not sent at all.
    QVariantList changedValues(qsizetype(defs.size()));
    bool changed = false;
    for (qsizetype column = 0; column < qsizetype(defs.size()); ++column) {
        if (!SameValue(store.Value(row, int(column)), buffer[column])) {
            changedValues[column] = buffer[column];
            changed = true;
        }
    }
    if (!logChanges) {
        if (changed) {
            Delta delta{q.SourceStatement(), DeltaFields(), {}};
            delta.changes.push_back({UpdateKind::Modify, store.Row(row), changedValues});
            const QVariantList assigned = q.WriteThrough(delta);
            for (qsizetype column = 0; column < assigned.size() && column < buffer.size(); ++column) {
                if (!tavrin::IsEmpty(assigned[column]))
                    buffer[column] = ConvertValue(assigned[column], defs[std::size_t(column)].type);
            }
        }
    } else if (changed && states[std::size_t(row)] == RowState::Unmodified) {
        // The values as read are kept only at the first change. A row already modified keeps its
        // older originals and its place in the log, and an inserted row stays an insert.
        originals[row] = store.Row(row);
        states[std::size_t(row)] = RowState::Modified;
        log.push_back(row);
    }
    const int position = cursor;
    const int index = OrderIndexOf(row);
    // The row leaves the indexes while the store still holds its old values, and comes back after
    // the new ones are written or the writing fails.
    ForgetRow(row);
    try {
        for (qsizetype column = 0; column < qsizetype(defs.size()); ++column) {
            if (!SameValue(store.Value(row, int(column)), buffer[column]))
                store.ColumnAt(int(column)).Set(row, buffer[column]);
        }
    } catch (...) {
        RememberRow(row);
        Resettle(row, index);
        throw;
    }
    if (states[std::size_t(row)] == RowState::Modified) {
        const QVariantList &original = originals.at(row);
        bool same = true;
        for (qsizetype column = 0; column < qsizetype(defs.size()) && same; ++column)
            same = SameValue(store.Value(row, int(column)), original[column]);
        if (same) {
            // Edited back to what was read: nothing is left to send.
            states[std::size_t(row)] = RowState::Unmodified;
            originals.erase(row);
            RemoveFromLog(row);
        }
    }
    RememberRow(row);
    DropEdit();
    Resettle(row, index);
    const int now = PositionOf(row);
    cursor = now >= 0 ? now : position;
    ClampCursor();
}

// Ends an edit or insert without touching the store. Callers that still need `insertAt` or
// `editRow` must copy them first, as both are reset here.
void TDataSet::Private::DropEdit()
{
    if (state == DataSetState::Edit || state == DataSetState::Insert)
        state = DataSetState::Browse;
    buffer.clear();
    editRow = -1;
    insertAt = -1;
    modified = false;
    calcValid = false;
}

// Takes the row out of the order and settles what the log must say. Its values stay in the store
// under the same row number, so an undo can bring it back.
void TDataSet::Private::DeleteCurrent()
{
    const int row = RowAt(cursor);
    if (row < 0)
        q.Fail(QStringLiteral("no hay un registro para borrar"));
    if (!logChanges) {
        Delta delta{q.SourceStatement(), DeltaFields(), {}};
        delta.changes.push_back({UpdateKind::Delete, store.Row(row), QVariantList(qsizetype(defs.size()))});
        (void)q.WriteThrough(delta);
    }
    ForgetRow(row);
    RemoveFromOrder(row);
    RowState &rowState = states[std::size_t(row)];
    if (!logChanges) {
        // This row has already been deleted in the database, so there is nothing to log and
        // nothing to undo.
        rowState = RowState::Gone;
    } else if (rowState == RowState::Inserted) {
        // The server never heard of this row, so insert and delete cancel out and no change is
        // left to send.
        rowState = RowState::Gone;
        RemoveFromLog(row);
    } else if (rowState == RowState::Modified) {
        // The row is already logged and its originals are kept from the first change; the delete
        // is sent with those, not with the edited values.
        rowState = RowState::Deleted;
    } else {
        originals[row] = store.Row(row);
        rowState = RowState::Deleted;
        log.push_back(row);
    }
    calcValid = false;
    // The count is already one lower here. Deleting position 2 of 3 rows leaves 2 rows, and 2 >= 2
    // marks the end; deleting position 1 leaves the cursor on the row that followed.
    const bool wasLast = cursor >= Count();
    ClampCursor();
    bof = Count() == 0;
    eof = Count() == 0 || wasLast;
}

// Undoes the logged change of one row, whatever its kind. Callers walking the log must use a copy,
// since the entry is removed here, and they adjust the cursor themselves.
void TDataSet::Private::Revert(int row)
{
    const RowState rowState = states[std::size_t(row)];
    if (rowState == RowState::Inserted) {
        ForgetRow(row);
        RemoveFromOrder(row);
        states[std::size_t(row)] = RowState::Gone;
    } else if (rowState == RowState::Modified || rowState == RowState::Deleted) {
        // A deleted row already left the indexes and the order when it was deleted; only a
        // modified one has to be taken out before its values change.
        if (rowState == RowState::Modified) {
            ForgetRow(row);
            RemoveFromOrder(row);
        }
        const QVariantList &original = originals.at(row);
        for (qsizetype column = 0; column < original.size(); ++column)
            store.ColumnAt(int(column)).Set(row, original[column]);
        states[std::size_t(row)] = RowState::Unmodified;
        RememberRow(row);
        PlaceRow(row);
    }
    // This comes last because `original` above refers into the entry that is erased.
    originals.erase(row);
    RemoveFromLog(row);
}

void TDataSet::Edit()
{
    RequireActive();
    if (Editing())
        return;
    if (IsEmpty()) {
        Insert();
        return;
    }
    if (!CanModify())
        Fail(QStringLiteral("no se puede modificar"));
    if (d_->cursor < 0)
        Fail(QStringLiteral("no hay un registro para modificar"));
    BeforeEdit(*this);
    // Read after `BeforeEdit`, so a handler that moves the cursor decides which row is edited.
    d_->editRow = d_->RowAt(d_->cursor);
    d_->buffer = d_->store.Row(d_->editRow);
    d_->modified = false;
    d_->calcValid = false;
    d_->state = DataSetState::Edit;
    Notify(DataEvent::StateChanged);
    DoAfterEdit();
}

void TDataSet::Insert()
{
    RequireActive();
    d_->BeginInsert(false);
}

void TDataSet::Append()
{
    RequireActive();
    d_->BeginInsert(true);
}

// Values match fields by index, and a value that falls on a calculated or lookup field is skipped,
// not shifted: with fields A, calculated B and C, the list (1, 2, 3) sets A to 1 and C to 3. Any
// failure cancels the new row and is raised again.
void TDataSet::AppendRecord(const QVariantList &values)
{
    Append();
    try {
        for (qsizetype index = 0; index < values.size() && index < FieldCount(); ++index) {
            TField &field = FieldAt(int(index));
            if (field.Kind() == FieldKind::Data && !tavrin::IsEmpty(values[index]))
                field.SetValue(values[index]);
        }
        Post();
    } catch (...) {
        Cancel();
        throw;
    }
}

// Raises when nothing is being edited, through `UpdateRecord`. That call comes first so that
// `BeforePost` and the check of required fields see what was typed into the controls.
void TDataSet::Post()
{
    RequireActive();
    UpdateRecord();
    BeforePost(*this);
    d_->CheckRequired();
    d_->WriteBuffer();
    Notify(DataEvent::StateChanged);
    Notify(DataEvent::RowsChanged);
    AfterPost(*this);
}

void TDataSet::Cancel()
{
    RequireActive();
    if (!Editing())
        return;
    BeforeCancel(*this);
    // These are copied because `DropEdit` resets the state and `insertAt`, and the cursor is
    // worked out from them afterwards.
    const bool inserting = d_->state == DataSetState::Insert;
    const int insertAt = d_->insertAt;
    const bool appended = d_->insertAppends;
    d_->DropEdit();
    if (inserting)
        d_->cursor = appended ? d_->cursorBeforeInsert : insertAt;
    d_->ClampCursor();
    Notify(DataEvent::StateChanged);
    Notify(DataEvent::RowsChanged);
    AfterCancel(*this);
}

void TDataSet::Delete()
{
    RequireActive();
    if (State() == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (IsEmpty() || d_->cursor < 0)
        Fail(QStringLiteral("no hay registros para borrar"));
    if (!CanModify())
        Fail(QStringLiteral("no se puede modificar"));
    Notify(DataEvent::CheckBrowseMode);
    BeforeDelete(*this);
    BeforeScroll(*this);
    const bool wasEditing = Editing();
    // A pending edit is dropped, not posted, so the delete works from the posted values of the
    // row.
    d_->DropEdit();
    InternalDelete();
    if (wasEditing)
        Notify(DataEvent::StateChanged);
    Notify(DataEvent::RowsChanged);
    AfterDelete(*this);
    AfterScroll(*this);
}

void TDataSet::InternalDelete()
{
    d_->DeleteCurrent();
}

// Editing is tested after the notification, so an edit that a receiver begins or ends is taken
// into account. Typed text is fetched before `modified` is read; otherwise input still in a
// control would be cancelled.
void TDataSet::CheckBrowseMode()
{
    RequireActive();
    Notify(DataEvent::CheckBrowseMode);
    if (!Editing())
        return;
    UpdateRecord();
    if (d_->modified)
        Post();
    else
        Cancel();
}

void TDataSet::UpdateRecord()
{
    if (!Editing())
        Fail(QStringLiteral("no está en edición"));
    Notify(DataEvent::UpdateRecord);
}

bool TDataSet::Modified() const
{
    return Editing() && d_->modified;
}

bool TDataSet::ReadOnly() const
{
    return d_->readOnly;
}

// Looked at when an edit, insert or delete begins; `Post` does not check it again.
void TDataSet::SetReadOnly(bool readOnly)
{
    d_->readOnly = readOnly;
    if (Active())
        Notify(DataEvent::StateChanged);
}

bool TDataSet::LogChanges() const
{
    return d_->logChanges;
}

// Takes effect with the next post or delete. Changes already logged stay in the log.
void TDataSet::SetLogChanges(bool log)
{
    d_->logChanges = log;
}

int TDataSet::ChangeCount() const
{
    return int(d_->log.size());
}

// Speaks of the row that the fields read, which may be a peeked one. A row in edit reports its
// posted state: an unmodified row stays Unmodified until the edit is posted.
UpdateStatus TDataSet::RowStatus() const
{
    if (!Active())
        return UpdateStatus::Unmodified;
    const Private::Target target = d_->CurrentTarget();
    if (target.buffer && d_->state == DataSetState::Insert)
        return UpdateStatus::Inserted;
    const int row = target.buffer ? d_->editRow : target.row;
    if (row < 0)
        return UpdateStatus::Unmodified;
    switch (d_->states[std::size_t(row)]) {
    case RowState::Modified:
        return UpdateStatus::Modified;
    case RowState::Inserted:
        return UpdateStatus::Inserted;
    default:
        return UpdateStatus::Unmodified;
    }
}

// Changes come in log order, one per entry, and `ApplyUpdates` relies on this to match results
// with rows. A pending edit is not included, since the values come from the store.
Delta TDataSet::PendingChanges() const
{
    Delta delta;
    delta.commandText = SourceStatement();
    delta.fields = d_->DeltaFields();
    for (const int row : d_->log)
        delta.changes.push_back(d_->ChangeOf(row));
    return delta;
}

// Works in two passes: first the applied changes leave the log, then each refusal is offered to
// the handler. Changes with any other outcome stay logged and are not counted.
int TDataSet::ApplyUpdates(int maxErrors)
{
    RequireActive();
    CheckBrowseMode();
    if (d_->log.empty())
        return 0;
    const Delta delta = PendingChanges();
    // A copy, because entries leave the log during both passes while `index` must keep matching
    // `delta` and `results`.
    const std::vector<int> rows = d_->log;
    // When this raises, nothing has been touched: the log stays for another try.
    const std::vector<ChangeResult> results = SendChanges(delta, maxErrors);
    if (results.size() != rows.size())
        Fail(QStringLiteral("el servidor respondió %1 resultados por %2 cambios; los cambios siguen pendientes")
                 .arg(results.size())
                 .arg(rows.size()));

    // Only the rows that the server answered for change, and each keeps the order and the search indexes in step as
    // it changes: an apply costs what its changes cost, whatever the number of rows.
    const int keptRow = d_->RowAt(d_->cursor);
    for (std::size_t index = 0; index < rows.size(); ++index) {
        if (results[index].outcome != ChangeResult::Outcome::Applied)
            continue;
        const int row = rows[index];
        RowState &rowState = d_->states[std::size_t(row)];
        if (rowState == RowState::Deleted) {
            // The row left the order when it was deleted, so only its state changes.
            rowState = RowState::Gone;
        } else {
            rowState = RowState::Unmodified;
            // The answer may carry values that the database assigned; rewriting the row can move
            // it in the order.
            d_->RewriteRow(row, results[index].values);
        }
        d_->originals.erase(row);
        d_->RemoveFromLog(row);
    }
    d_->calcValid = false;
    // The row number is fixed while positions may have shifted, so the cursor finds its row again
    // by number.
    const int kept = d_->PositionOf(keptRow);
    d_->cursor = kept >= 0 ? kept : d_->cursor;
    d_->ClampCursor();

    int refused = 0;
    bool offering = true;
    const auto settle = [&] {
        d_->calcValid = false;
        d_->ClampCursor();
        Notify(DataEvent::RowsChanged);
    };
    try {
        for (std::size_t index = 0; index < rows.size(); ++index) {
            if (results[index].outcome != ChangeResult::Outcome::Refused)
                continue;
            // Refusals after an Abort are still counted, though the handler no longer sees them.
            ++refused;
            if (!offering)
                continue;
            const int row = rows[index];
            Refusal refusal{delta.fields, delta.changes[index], results[index].values, results[index].message,
                            results[index].cause};
            if (const int position = d_->PositionOf(row); position >= 0) {
                d_->cursor = position;
                d_->bof = d_->eof = false;
                Notify(DataEvent::Scrolled);
            }
            ReconcileAction action = ReconcileAction::Abort;
            OnReconcileError(*this, refusal, action);
            const QVariantList &current = refusal.currentValues;
            // Read after the handler, which may have supplied the current row itself. Only a list
            // with one value per column can be used.
            const bool known = current.size() == qsizetype(d_->defs.size());
            switch (action) {
            case ReconcileAction::Skip:
                break;
            case ReconcileAction::Abort:
                offering = false;
                break;
            case ReconcileAction::Merge:
            case ReconcileAction::Correct: {
                const QVariantList &mine =
                    action == ReconcileAction::Correct ? refusal.change.newValues : delta.changes[index].newValues;
                const RowState rowState = d_->states[std::size_t(row)];
                if (rowState == RowState::Inserted) {
                    if (action == ReconcileAction::Correct)
                        d_->RewriteRow(row, mine);
                } else if (known) {
                    // The server's row becomes the new base for the next delta. With (1, "a", 10)
                    // read, "b" as the user's change and (1, "a", 12) on the server, the row
                    // becomes (1, "b", 12), and the next attempt sends "b" against the old value
                    // 12.
                    d_->originals[row] = current;
                    if (rowState == RowState::Modified) {
                        QVariantList laid = current;
                        for (qsizetype column = 0; column < laid.size() && column < mine.size(); ++column) {
                            if (!tavrin::IsEmpty(mine[column]))
                                laid[column] = mine[column];
                        }
                        d_->RewriteRow(row, laid);
                    }
                } else if (action == ReconcileAction::Correct && rowState == RowState::Modified) {
                    d_->RewriteRow(row, mine);
                }
                break;
            }
            case ReconcileAction::Cancel:
                d_->Revert(row);
                break;
            case ReconcileAction::Refresh: {
                // Noted before the revert, which marks an inserted row as Gone; writing values to
                // it afterwards would enter it in the indexes again.
                const bool inserted = d_->states[std::size_t(row)] == RowState::Inserted;
                d_->Revert(row);
                if (!inserted && known)
                    d_->RewriteRow(row, current);
                break;
            }
            }
        }
    } catch (...) {
        // A handler that raises keeps the settlements made so far; the cursor and the controls are
        // brought in step before the error goes on.
        settle();
        throw;
    }
    settle();
    return refused;
}

// A pending edit is cancelled first rather than posted, so it adds no change of its own.
void TDataSet::CancelUpdates()
{
    RequireActive();
    Cancel();
    const std::vector<int> rows = d_->log;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        d_->Revert(*row);
    d_->calcValid = false;
    d_->ClampCursor();
    Notify(DataEvent::RowsChanged);
}

void TDataSet::RevertRecord()
{
    RequireActive();
    Cancel();
    const int row = d_->RowAt(d_->cursor);
    if (row < 0 || std::find(d_->log.begin(), d_->log.end(), row) == d_->log.end())
        return;
    d_->Revert(row);
    d_->calcValid = false;
    // Restoring the old values can move the row, and the cursor follows it. A reverted insert has
    // no position any more, so the cursor keeps its place within the remaining rows.
    const int position = d_->PositionOf(row);
    if (position >= 0)
        d_->cursor = position;
    d_->ClampCursor();
    Notify(DataEvent::RowsChanged);
}

// Posts a pending edit first, so that its change is kept too. Nothing is sent; without log and
// originals these changes can be neither applied nor undone afterwards.
void TDataSet::MergeChangeLog()
{
    RequireActive();
    CheckBrowseMode();
    for (const int row : d_->log) {
        RowState &rowState = d_->states[std::size_t(row)];
        rowState = rowState == RowState::Deleted ? RowState::Gone : RowState::Unmodified;
    }
    d_->log.clear();
    d_->originals.clear();
}

} // namespace tavrin
