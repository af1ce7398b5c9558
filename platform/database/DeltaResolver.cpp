/*
 * Turns a set of row changes into INSERT, UPDATE and DELETE statements against one table and
 * reports an outcome for each change. ResolveDelta builds one Resolver, which settles the table,
 * the writable columns and the key, then passes the changes through it in order. Each change
 * normally runs in its own savepoint inside a shared transaction, with the hooks called before and
 * after the write. Errors raised while writing become refusals in the results, and too many of
 * them undo the whole set. An empty value means the field was left alone, while an explicit null
 * is a value to write.
 */
#include "platform/database/DeltaResolver.h"

#include "platform/core/Text.h"
#include "platform/data/SqlTokens.h"
#include "platform/database/DbConnection.h"
#include "platform/database/DbSession.h"

namespace tavrin {

int DeltaRecord::IndexOf(QStringView name) const
{
    return IndexOfField(fields, name);
}

QVariant DeltaRecord::OldValue(QStringView name) const
{
    const int index = IndexOf(name);
    // A list shorter than the fields gives an empty value here, because value() tolerates an index
    // past the end.
    return index >= 0 ? change.oldValues.value(index) : QVariant();
}

QVariant DeltaRecord::NewValue(QStringView name) const
{
    const int index = IndexOf(name);
    return index >= 0 ? change.newValues.value(index) : QVariant();
}

QVariant DeltaRecord::Value(QStringView name) const
{
    const QVariant value = NewValue(name);
    // Only an empty new value falls back to the old one; a field the change sets to null answers
    // that null.
    return IsEmpty(value) ? OldValue(name) : value;
}

void DeltaRecord::SetNewValue(QStringView name, const QVariant &value)
{
    const int index = IndexOf(name);
    if (index < 0)
        throw DatabaseError(QStringLiteral("El cambio no tiene el campo %1").arg(name));
    // Received lists may be shorter than the fields, and the assignment by index below needs the
    // slot to exist.
    while (change.newValues.size() < qsizetype(fields.size()))
        change.newValues.append(QVariant());
    // An empty value would read as "not changed" and be left out of the UPDATE, so it is stored as
    // an explicit null.
    change.newValues[index] = IsEmpty(value) ? NullValue() : value;
}

QString FirstTableOf(QStringView sql)
{
    const std::vector<SqlToken> tokens = ScanSql(sql);
    // Stops one token early, since a FROM in last place has no name after it; the sum also holds
    // for an empty list.
    for (std::size_t index = 0; index + 1 < tokens.size(); ++index) {
        if (tokens[index].depth != 0 || tokens[index].kind != SqlToken::Kind::Word || !tokens[index].Is(u"FROM"))
            continue;
        QString name;
        // Names and dots are joined while they alternate. In "FROM ventas.clientes c" the name
        // grows to "ventas.clientes", and "c" ends it because no dot precedes it. A parenthesis
        // straight after FROM ends it at once, and the answer is empty.
        for (std::size_t next = index + 1; next < tokens.size(); ++next) {
            const SqlToken &token = tokens[next];
            const bool part = token.kind == SqlToken::Kind::Word || token.kind == SqlToken::Kind::QuotedName;
            if (part && (name.isEmpty() || name.endsWith(u'.')))
                name += token.Content();
            else if (token.Is(u".") && !name.isEmpty())
                name += u'.';
            else
                break;
        }
        return name;
    }
    return {};
}

namespace {

bool IsTableName(QStringView name)
{
    // Accepts "clientes" and "ventas.clientes" but not "a.b.c": at most a schema and a table, each
    // part an identifier.
    const auto parts = name.split(u'.');
    if (parts.size() > 2)
        return false;
    for (const QStringView part : parts) {
        if (!IsIdentifier(part))
            return false;
    }
    return true;
}

/// A delta as one table sees it: which fields belong to it, which are its key.
class Resolver {
public:
    Resolver(TDbConnection &connection, const Delta &delta, const UpdateOptions &options)
        : connection_(connection), delta_(delta), options_(options)
    {
        // The caller's table wins, then the first field that names one, then the statement's FROM.
        // Later fields do not replace a name already found.
        table_ = options.tableName.trimmed();
        for (const FieldDef &field : delta.fields) {
            if (table_.isEmpty() && !field.table.isEmpty())
                table_ = field.table;
        }
        if (table_.isEmpty())
            table_ = FirstTableOf(delta.commandText);
        if (table_.isEmpty())
            throw DatabaseError(QStringLiteral("No se sabe en qué tabla escribir los cambios"));
        // The table comes from a client as often as not: it must stay a name.
        if (!IsTableName(table_))
            throw DatabaseError(QStringLiteral("«%1» no es un nombre de tabla válido").arg(table_));
        info_ = &connection.Table(table_);

        for (int index = 0; index < int(delta.fields.size()); ++index) {
            const FieldDef &field = delta.fields[index];
            // A field without a table counts as ours. The last parts are compared as well, so a
            // field of "clientes" matches the table "ventas.clientes".
            const bool ours = field.table.isEmpty() || SameText(field.table, table_)
                              || SameText(field.table.section(u'.', -1), table_.section(u'.', -1));
            // When the table's description does not exist there is nothing to check against, and
            // the field is accepted by its name alone.
            const bool known = !info_->Exists() || info_->Find(field.name);
            if (!ours || !known)
                continue;
            // Field names are pasted into the SQL text, where they cannot be bound as parameters,
            // so they must be plain identifiers.
            if (!IsIdentifier(field.name))
                throw DatabaseError(QStringLiteral("«%1» no es un nombre de campo válido").arg(field.name));
            columns_.push_back(index);
        }

        // The first source that names any key is used whole: the options, then the fields marked
        // InKey, then the table's primary key. They are not merged.
        QStringList keys = SplitFieldNames(options.keyFields);
        if (keys.isEmpty()) {
            for (const int index : columns_) {
                if (delta.fields[index].flags.testFlag(ProviderFlag::InKey))
                    keys.append(delta.fields[index].name);
            }
        }
        if (keys.isEmpty())
            keys = info_->KeyFields();
        for (const QString &key : keys) {
            // A key field that the delta lacks, or that belongs to another table, is dropped. If
            // none remains, keys_ is empty and RowCondition searches by other fields.
            const int index = IndexOfField(delta.fields, key);
            if (index >= 0 && std::find(columns_.begin(), columns_.end(), index) != columns_.end())
                keys_.push_back(index);
        }
    }

    [[nodiscard]] const QString &Table() const { return table_; }

    /// Whether the change's one statement can reach no more than one row: an insert, or a row found by the whole of
    /// the table's primary key.
    [[nodiscard]] bool ReachesOneRow(const RowChange &change) const
    {
        if (change.kind == UpdateKind::Insert)
            return true;
        // The table's own primary key is asked for, not keys_, because the options may name fields
        // that are not unique. With a primary key of A and B and only A in keys_, the answer is
        // false.
        const QStringList primary = info_->KeyFields();
        if (primary.isEmpty())
            return false;
        for (const QString &name : primary) {
            const auto found = std::find_if(keys_.begin(), keys_.end(),
                                            [&](int index) { return SameText(delta_.fields[index].name, name); });
            if (found == keys_.end() || !HasValue(change.oldValues.value(*found)))
                return false;
        }
        return true;
    }

    /// Writes one change; answers what the database assigned, one value per field, or an empty list.
    QVariantList Write(const RowChange &change, const RowChange &asReceived)
    {
        // The values for the client come from two sources: what Insert reads back from the
        // database, then what a hook changed. Where both have one for a field, the database's
        // stays.
        QVariantList assigned;
        switch (change.kind) {
        case UpdateKind::Insert:
            assigned = Insert(change);
            break;
        case UpdateKind::Modify:
            Update(change);
            break;
        case UpdateKind::Delete:
            Remove(change);
            break;
        }
        // What a hook changed goes back to the client, as does what the database assigned.
        for (int index = 0; index < int(delta_.fields.size()); ++index) {
            const QVariant now = change.newValues.value(index);
            const QVariant before = asReceived.newValues.value(index);
            // The type counts as well as the value, so a hook that turns an integer 5 into a
            // floating 5 still sends it back.
            if (!IsEmpty(now)
                && (IsEmpty(before) || CompareValues(now, before) != 0 || now.typeId() != before.typeId())) {
                // Pads so that positions keep matching the fields: a change in field 3 on an empty
                // list makes it four long.
                while (assigned.size() <= index)
                    assigned.append(QVariant());
                if (IsEmpty(assigned[index]))
                    assigned[index] = now;
            }
        }
        return assigned;
    }

    /// The row as the table has it now, found by the old key; an empty list when it is gone or cannot be told.
    QVariantList Current(const RowChange &change)
    {
        // Without a key the condition would be empty and the SELECT could not single out a row.
        if (keys_.empty())
            return {};
        QStringList names;
        for (const int index : columns_)
            names.append(delta_.fields[index].name);
        TParams params;
        // Only the key is used here: the other old values may be the very ones that no longer
        // match.
        const QString where = KeyCondition(change, params);
        const RowSet rows = connection_.Select(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(names.join(", "), table_, where), params);
        if (rows.RowCount() == 0)
            return {};
        QVariantList values;
        for (int index = 0; index < int(delta_.fields.size()); ++index)
            values.append(QVariant());
        // The SELECT lists the columns in the order of columns_. If that holds 0 and 2, the second
        // result goes to field 2 and field 1 stays empty.
        for (int position = 0; position < int(columns_.size()); ++position)
            values[columns_[position]] = rows.Value(0, position);
        return values;
    }

private:
    /// Changes of the same shape write the same statement with other values, so the database keeps it prepared.
    StatementResult Run(const QString &sql, const TParams &params)
    {
        return connection_.Session().Run(sql, params, connection_.Formats(), true);
    }

    QVariantList Insert(const RowChange &change)
    {
        QStringList names, values, returned;
        std::vector<int> returnedFields;
        TParams params;
        for (const int index : columns_) {
            const FieldDef &field = delta_.fields[index];
            const QVariant value = change.newValues.value(index);
            const ColumnInfo *column = info_->Find(field.name);
            // Tested before InUpdate, so that a numbered field the client may not write is still
            // read back.
            if (!HasValue(value) && column && (column->autoAssigned || column->hasDefault)) {
                // Left out, so that the database numbers it or gives its default, and then tells which.
                returned.append(field.name);
                returnedFields.push_back(index);
                continue;
            }
            if (!field.flags.testFlag(ProviderFlag::InUpdate))
                continue;
            // Parameters carry the field's index, with V for new values and O for old ones. An
            // UPDATE that writes and also searches by field 2 binds V2 and O2 without a clash.
            const QString param = QStringLiteral("V%1").arg(index);
            names.append(field.name);
            values.append(u':' + param);
            params.Add(param, HasValue(value) ? value : NullValue(), field.type);
        }
        // With every column left out there is no list to write, and an empty pair of parentheses
        // is not accepted by every database.
        QString sql =
            names.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table_)
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table_, names.join(", "), values.join(", "));
        // On the other drivers the row is inserted just the same, but the values the database
        // assigned are not read back.
        const bool canReturn = connection_.Driver() == DbDriver::SQLite || connection_.Driver() == DbDriver::PostgreSQL;
        if (returned.isEmpty() || !canReturn) {
            (void)Run(sql, params);
            return {};
        }
        sql += " RETURNING " + returned.join(", ");
        const RowSet rows = Run(sql, params).rows;
        QVariantList assigned;
        if (rows.RowCount() == 0)
            return assigned;
        for (int index = 0; index < int(delta_.fields.size()); ++index)
            assigned.append(QVariant());
        // RETURNING answers in the order of returnedFields, so each value goes to its own field
        // and is converted to that field's type.
        for (int position = 0; position < int(returnedFields.size()); ++position)
            assigned[returnedFields[position]] =
                ConvertValue(rows.Value(0, position), delta_.fields[returnedFields[position]].type);
        return assigned;
    }

    void Update(const RowChange &change)
    {
        QStringList sets;
        TParams params;
        for (const int index : columns_) {
            const FieldDef &field = delta_.fields[index];
            const QVariant value = change.newValues.value(index);
            // An explicit null passes this test and is written; only untouched fields and those
            // not marked InUpdate are left out.
            if (IsEmpty(value) || !field.flags.testFlag(ProviderFlag::InUpdate))
                continue;
            const QString param = QStringLiteral("V%1").arg(index);
            sets.append(QStringLiteral("%1 = :%2").arg(field.name, param));
            params.Add(param, value, field.type);
        }
        // With nothing to set, the change succeeds without a statement, so no row is looked for
        // either.
        if (sets.isEmpty())
            return;
        // The condition adds its old values to the same params that already hold the new ones.
        const QString where = RowCondition(change, params);
        Expect(
            Run(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table_, sets.join(", "), where), params).rowsAffected);
    }

    void Remove(const RowChange &change)
    {
        TParams params;
        const QString where = RowCondition(change, params);
        Expect(Run(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table_, where), params).rowsAffected);
    }

    // Demands exactly one row. The statement has already run by then, so refusing more than one
    // relies on the caller's savepoint to undo it; that is why only changes that pass
    // ReachesOneRow go without one.
    void Expect(int touched) const
    {
        // The Conflict cause is what makes ResolveDelta fetch the current row for the client.
        if (touched == 0) {
            throw DatabaseError(
                QStringLiteral("El registro de la tabla %1 fue modificado o borrado por otro usuario.").arg(table_),
                DatabaseError::Cause::Conflict);
        }
        if (touched > 1) {
            throw DatabaseError(QStringLiteral("El cambio en la tabla %1 alcanzaría %2 registros en lugar de uno.")
                                    .arg(table_)
                                    .arg(touched));
        }
    }

    // Callers must pass at least one field, since an empty list would give a WHERE with nothing
    // after it.
    QString Condition(const std::vector<int> &fields, const RowChange &change, TParams &params) const
    {
        QStringList terms;
        for (const int index : fields) {
            const FieldDef &field = delta_.fields[index];
            const QVariant old = change.oldValues.value(index);
            // In SQL "= NULL" is never true, so a null old value needs its own form, as in "id =
            // :O0 AND nota IS NULL".
            if (!HasValue(old)) {
                terms.append(field.name + " IS NULL");
                continue;
            }
            const QString param = QStringLiteral("O%1").arg(index);
            terms.append(QStringLiteral("%1 = :%2").arg(field.name, param));
            params.Add(param, old, field.type);
        }
        return terms.join(" AND ");
    }

    QString KeyCondition(const RowChange &change, TParams &params) const { return Condition(keys_, change, params); }

    QString RowCondition(const RowChange &change, TParams &params) const
    {
        // The key fields come first and skip the type filter below, which applies only to what is
        // added to them.
        std::vector<int> fields = keys_;
        const auto add = [&](int index) {
            const FieldType type = delta_.fields[index].type;
            // Long texts and bytes are not compared: the database may refuse it, and a key already tells the row.
            if (type == FieldType::Memo || IsBinaryType(type))
                return;
            if (std::find(fields.begin(), fields.end(), index) == fields.end())
                fields.push_back(index);
        };
        // Without a key, every mode falls back to the InWhere fields. With key 0 and field 1
        // changed, WhereChanged gives the condition on O0 and O1, and WhereKeyOnly just O0.
        const bool all = options_.mode == UpdateMode::WhereAll || keys_.empty();
        for (const int index : columns_) {
            if (all && delta_.fields[index].flags.testFlag(ProviderFlag::InWhere))
                add(index);
            else if (options_.mode == UpdateMode::WhereChanged && !IsEmpty(change.newValues.value(index)))
                add(index);
        }
        // Stops before a statement is built that has no condition to limit it.
        if (fields.empty())
            throw DatabaseError(QStringLiteral("No hay con qué encontrar el registro en la tabla %1").arg(table_));
        return Condition(fields, change, params);
    }

    // The connection, delta and options are borrowed and must outlive the resolver, which lives
    // only within one ResolveDelta call.
    TDbConnection &connection_;
    const Delta &delta_;
    const UpdateOptions &options_;
    QString table_;
    const TableInfo *info_ = nullptr;
    std::vector<int> columns_;
    std::vector<int> keys_;
};

ChangeResult Refused(const QString &message, DatabaseError::Cause cause, QVariantList current = {})
{
    ChangeResult result;
    result.outcome = ChangeResult::Outcome::Refused;
    result.message = message;
    result.cause = cause;
    result.values = std::move(current);
    return result;
}

} // namespace

std::vector<ChangeResult> ResolveDelta(TDbConnection &connection, const Delta &delta, const UpdateOptions &options,
                                       int maxErrors, const ResolveHooks &hooks)
{
    // Built before any transaction starts, so a wrong table or field name raises with nothing to
    // undo.
    Resolver resolver(connection, delta, options);
    std::vector<ChangeResult> results(delta.changes.size());

    // Writes one change; with `contained`, inside a savepoint of its own, so that a refusal leaves the others standing.
    const auto attempt = [&](std::size_t position, bool contained) {
        // Hooks edit this copy, and the caller's delta stays as it came.
        RowChange change = delta.changes[position];
        // Missing old values are filled with null, which the condition tests as IS NULL; missing
        // new ones are left empty, meaning untouched.
        while (change.oldValues.size() < qsizetype(delta.fields.size()))
            change.oldValues.append(NullValue());
        while (change.newValues.size() < qsizetype(delta.fields.size()))
            change.newValues.append(QVariant());
        // Taken after the padding and before the hook, so that Write can tell what the hook
        // changed.
        const RowChange asReceived = change;
        if (contained)
            connection.StartTransaction();
        try {
            DeltaRecord record{delta.fields, change, int(position)};
            if (hooks.beforeUpdate)
                hooks.beforeUpdate(record);
            results[position].values = resolver.Write(change, asReceived);
            // Runs before the savepoint is released, so raising here undoes the write and replaces
            // its result with a refusal.
            if (hooks.afterUpdate)
                hooks.afterUpdate(record);
            if (contained)
                connection.Commit();
        } catch (const DatabaseError &error) {
            // Without a savepoint there is nothing to roll back, but a lost session says nothing
            // about whether the change was written, so it is raised and not reported as a refusal.
            if (contained)
                connection.Rollback();
            else if (connection.Session().Lost())
                throw; // as a rollback that cannot reach the database would
            QString message = error.Message();
            if (error.Why() == DatabaseError::Cause::DuplicateKey)
                message =
                    QStringLiteral("Ya existe un registro con la misma llave en la tabla %1.").arg(resolver.Table());
            // Read after the savepoint is undone, so the row shows nothing of this attempt. An
            // error while reading leaves the lambda and undoes the whole set.
            QVariantList current;
            if (error.Why() == DatabaseError::Cause::Conflict)
                current = resolver.Current(change);
            results[position] = Refused(message, error.Why(), std::move(current));
        } catch (const std::exception &error) {
            if (contained)
                connection.Rollback();
            results[position] = Refused(MessageOf(error), DatabaseError::Cause::Other);
        }
    };

    // One change whose one statement reaches one row at most, with nobody to run beside it, is a transaction by itself:
    // the database writes all of it or nothing, and the single post of a screen spares two round trips.
    const DbDriver driver = connection.Driver();
    // Inside an open transaction a savepoint is still needed: on PostgreSQL one failed statement
    // would otherwise block the rest of that transaction.
    if (delta.changes.size() == 1 && !hooks.beforeUpdate && !hooks.afterUpdate && !connection.InTransaction()
        && (driver == DbDriver::PostgreSQL || driver == DbDriver::SQLite) && resolver.ReachesOneRow(delta.changes[0])) {
        attempt(0, false);
        return results;
    }

    int refusals = 0;
    bool tooMany = false;
    connection.StartTransaction();
    try {
        for (std::size_t position = 0; position < delta.changes.size(); ++position) {
            attempt(position, true);
            // With a limit of 0 the first refusal stops the loop, with 2 the third does, and a
            // negative limit is never counted.
            if (results[position].outcome == ChangeResult::Outcome::Refused && maxErrors >= 0
                && ++refusals > maxErrors) {
                tooMany = true;
                break;
            }
        }
        if (tooMany) {
            connection.Rollback();
            // Writes that had succeeded are undone too, so their values are dropped. If the second
            // of four changes is refused at a limit of 0, the results are Skipped, Refused,
            // Skipped, Skipped.
            for (ChangeResult &result : results) {
                if (result.outcome != ChangeResult::Outcome::Refused) {
                    result = ChangeResult{};
                    result.outcome = ChangeResult::Outcome::Skipped;
                }
            }
        } else {
            connection.Commit();
        }
    } catch (...) {
        // Checked first, because a rollback that raised here would replace the error being passed
        // on.
        if (connection.Connected() && connection.InTransaction())
            connection.Rollback();
        throw;
    }
    return results;
}

} // namespace tavrin
