/*
 * Stands in for a database with a table held in memory, and records the calls and commands it
 * receives so that tests can inspect them. `GetRecords` filters the rows by parameters and hands
 * them to a sink in batches; `ApplyUpdates` finds rows by key, applies a delta change by change,
 * and can undo it as a whole. Tests can also prepare failures, refusals and automatic numbers
 * beforehand. Fields are matched by name, so a delta may order its columns differently from the
 * table.
 */
#include "tests/support/data/MemoryProvider.h"

#include "platform/core/Text.h"

namespace tavrin {

namespace {

// Two missing values count as equal, and a missing one never equals a present one; `CompareValues`
// is asked just when both are there.
bool Same(const QVariant &left, const QVariant &right)
{
    if (!HasValue(left) || !HasValue(right))
        return HasValue(left) == HasValue(right);
    return CompareValues(left, right) == 0;
}

} // namespace

// Rebuilds the table instead of keeping the one given, because its key fields must carry `InKey`.
// Every name in `keyFields` must exist in the table, and there must be at least one: other methods
// use `keyColumns_.front()`.
MemoryProvider::MemoryProvider(RowSet table, const QString &keyFields)
{
    FieldDefList fields = table.Fields();
    for (const QString &name : SplitFieldNames(keyFields)) {
        const int column = IndexOfField(fields, name);
        Q_ASSERT(column >= 0);
        keyColumns_.push_back(column);
        fields[std::size_t(column)].flags |= ProviderFlag::InKey;
    }
    table_ = RowSet(fields);
    for (int row = 0; row < table.RowCount(); ++row)
        table_.AppendRow(table.Row(row));
}

// Compares the first key column alone and returns the first match, or -1. With a key of several
// fields, use it where the first one tells the rows apart.
int MemoryProvider::FindRow(const QVariant &key) const
{
    for (int row = 0; row < table_.RowCount(); ++row) {
        if (Same(table_.Value(row, keyColumns_.front()), key))
            return row;
    }
    return -1;
}

// A field the table lacks leaves `numberColumn_` negative, which turns numbering off.
void MemoryProvider::NumberRows(const QString &field, qint64 next)
{
    numberColumn_ = IndexOfField(table_.Fields(), field);
    nextNumber_ = next;
}

// The refusal stays for later calls of `ApplyUpdates`. It is checked against a stored row's first
// key column, so inserting a key not yet in the table isn't refused.
void MemoryProvider::RefuseKey(const QVariant &key, const QString &message)
{
    refused_.emplace_back(key, message);
}

void MemoryProvider::GetRecords(const DataCommand &command, const RowSink &sink)
{
    // Recorded before the failure is raised, so a failed read is counted as well.
    ++calls_.getRecords;
    lastCommand_ = command;
    statements_.push_back(command.text);
    if (readFailure)
        throw DatabaseError(*readFailure);
    // A parameter named after no column is ignored. One without a value matches no row, as a
    // comparison with NULL does in SQL.
    std::vector<std::pair<int, QVariant>> conditions;
    for (const TParam &param : command.params) {
        if (const int column = IndexOfField(table_.Fields(), param.Name()); column >= 0)
            conditions.emplace_back(column, param.Value());
    }
    RowSet batch(table_.Fields());
    bool sent = false;
    for (int row = 0; row < table_.RowCount(); ++row) {
        bool match = true;
        for (const auto &[column, value] : conditions)
            match = match && HasValue(value) && Same(table_.Value(row, column), value);
        if (!match)
            continue;
        batch.AppendRow(table_.Row(row));
        if (batchSize_ > 0 && batch.RowCount() == batchSize_) {
            sink(std::move(batch));
            batch = RowSet(table_.Fields());
            sent = true;
        }
    }
    // An empty result still sends one empty batch, which carries the fields. With a batch size of
    // 2, five rows go out as 2, 2 and 1, and four rows as 2 and 2 with no empty batch after them.
    if (!sent || batch.RowCount() > 0)
        sink(std::move(batch));
}

int MemoryProvider::Execute(const DataCommand &command)
{
    ++calls_.execute;
    lastCommand_ = command;
    return executeAnswer;
}

QVariant MemoryProvider::DataRequest(const QVariant &input)
{
    ++calls_.dataRequest;
    return requestAnswer ? *requestAnswer : input;
}

// All key columns must match. A delta that lacks one of them finds no row.
int MemoryProvider::FindByKey(const FieldDefList &fields, const QVariantList &values) const
{
    for (int row = 0; row < table_.RowCount(); ++row) {
        bool match = true;
        for (const int column : keyColumns_) {
            const int at = IndexOfField(fields, table_.Fields()[std::size_t(column)].name);
            match = match && at >= 0 && Same(table_.Value(row, column), values.value(at));
        }
        if (match)
            return row;
    }
    return -1;
}

// Rows after the removed one move up by one, so an index found earlier may no longer fit.
void MemoryProvider::RemoveRow(int row)
{
    RowSet kept(table_.Fields());
    for (int other = 0; other < table_.RowCount(); ++other) {
        if (other != row)
            kept.AppendRow(table_.Row(other));
    }
    table_ = std::move(kept);
}

std::vector<ChangeResult> MemoryProvider::ApplyUpdates(const Delta &delta, int maxErrors)
{
    ++calls_.applyUpdates;
    lastDelta_ = delta;
    if (!failNext_.isEmpty()) {
        // Emptied as it is thrown, so the failure strikes once and the next call works. Nothing
        // has been changed at this point.
        const QString message = std::exchange(failNext_, QString());
        throw DatabaseError(message);
    }
    // Copies to return to if the refusals exceed the limit.
    const RowSet before = table_;
    const qint64 numberBefore = nextNumber_;
    std::vector<ChangeResult> results;
    int refusals = 0;
    for (const RowChange &change : delta.changes) {
        // A negative `maxErrors` sets no limit. With 0, the first refusal makes the remaining
        // changes `Skipped`; with 1, the second does. A result is still added for each, so results
        // line up with the changes.
        if (maxErrors >= 0 && refusals > maxErrors) {
            results.push_back({ChangeResult::Outcome::Skipped});
            continue;
        }
        const bool inserting = change.kind == UpdateKind::Insert;
        // An insert looks for a row already holding its new key; other kinds look for the row
        // under its old key. Earlier changes of the same delta are already visible here.
        const int row = FindByKey(delta.fields, inserting ? change.newValues : change.oldValues);
        ChangeResult result;
        const auto refuse = [&](const QString &message, DatabaseError::Cause cause) {
            result.outcome = ChangeResult::Outcome::Refused;
            result.message = message;
            result.cause = cause;
            if (row >= 0)
                result.values = table_.Row(row);
            ++refusals;
        };
        const QVariant key = row >= 0 ? table_.Value(row, keyColumns_.front()) : QVariant();
        const auto chosen = std::find_if(refused_.begin(), refused_.end(),
                                         [&](const auto &pair) { return row >= 0 && Same(pair.first, key); });
        // A refusal set by the test comes before the checks for duplicates and conflicts.
        if (chosen != refused_.end()) {
            refuse(chosen->second, DatabaseError::Cause::Other);
        } else if (inserting) {
            if (row >= 0) {
                refuse(QStringLiteral("Ya existe un registro con esa llave"), DatabaseError::Cause::DuplicateKey);
            } else {
                QVariantList values;
                // Puts the values in the table's column order; a field the delta lacks becomes an
                // empty value.
                for (const FieldDef &field : table_.Fields())
                    values.append(change.newValues.value(IndexOfField(delta.fields, field.name)));
                // One entry for each delta field, left empty except for a number assigned here. If
                // `nextNumber_` is 7, the row and this entry get 7 and the next row gets 8.
                result.values = QVariantList(qsizetype(delta.fields.size()));
                if (numberColumn_ >= 0 && !HasValue(values[numberColumn_])) {
                    values[numberColumn_] = nextNumber_;
                    const int at = IndexOfField(delta.fields, table_.Fields()[std::size_t(numberColumn_)].name);
                    if (at >= 0)
                        result.values[at] = nextNumber_;
                    ++nextNumber_;
                }
                table_.AppendRow(values);
            }
        } else if (row < 0) {
            refuse(QStringLiteral("Otro usuario borró el registro"), DatabaseError::Cause::Conflict);
        } else {
            // Compares the old values of the `InWhere` fields with the stored row. A difference in
            // another field is no conflict.
            bool same = true;
            for (std::size_t at = 0; at < delta.fields.size(); ++at) {
                const int column = IndexOfField(table_.Fields(), delta.fields[at].name);
                if (column >= 0 && delta.fields[at].flags.testFlag(ProviderFlag::InWhere))
                    same = same && Same(table_.Value(row, column), change.oldValues.value(qsizetype(at)));
            }
            if (!same) {
                refuse(QStringLiteral("Otro usuario cambió el registro"), DatabaseError::Cause::Conflict);
            } else if (change.kind == UpdateKind::Delete) {
                RemoveRow(row);
            } else {
                for (std::size_t at = 0; at < delta.fields.size(); ++at) {
                    const int column = IndexOfField(table_.Fields(), delta.fields[at].name);
                    const QVariant &value = change.newValues.value(qsizetype(at));
                    // An empty new value leaves the stored one as it is.
                    if (column >= 0 && !IsEmpty(value))
                        table_.ColumnAt(column).Set(row, value);
                }
            }
        }
        results.push_back(result);
    }
    // Past the limit nothing is kept, neither rows nor numbers. With `maxErrors` 0 and the second
    // of three changes refused, the results read `Skipped`, `Refused`, `Skipped`: the first had
    // been applied and is turned back, and the refusal keeps its message.
    if (maxErrors >= 0 && refusals > maxErrors) {
        table_ = before;
        nextNumber_ = numberBefore;
        for (ChangeResult &result : results) {
            if (result.outcome == ChangeResult::Outcome::Applied)
                result = {ChangeResult::Outcome::Skipped};
        }
    }
    return results;
}

} // namespace tavrin
