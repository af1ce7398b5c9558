#include "platform/data/DataSetPrivate.h"

#include "platform/core/Text.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace tavrin {

namespace {

/// Gaps between the ranks of the rows as read, so that rows inserted between two others seldom need a renumbering.
constexpr qint64 RankStep = qint64(1) << 20;

QString Fold(const QString &text)
{
    return text.toCaseFolded();
}

int Sign(qint64 value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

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

/// The same text for values that a search must take as equal.
QString CellKey(FieldType type, const QVariant &value, bool caseInsensitive)
{
    if (!HasValue(value))
        return QStringLiteral("\x01");
    if (IsTextType(type))
        return u's' + (caseInsensitive ? Fold(ToText(value)) : ToText(value));
    if (IsFloatType(type))
        return u'f' + QString::number(ToFloat(value), 'g', 17);
    if (IsDateTimeType(type))
        return u'd' + QString::number(ToDateTime(value).Milliseconds());
    if (IsBinaryType(type))
        return u'b' + QString::fromLatin1(ToBytes(value).toHex());
    if (type == FieldType::Boolean)
        return ToBoolean(value) ? QStringLiteral("t") : QStringLiteral("F");
    return u'i' + QString::number(ToLargeInteger(value));
}

/// The values as a list with one entry per field.
QVariantList ValuesOf(const QVariant &values, int count)
{
    if (count == 1) {
        if (values.typeId() == QMetaType::QVariantList && values.toList().size() == 1)
            return values.toList();
        return {values};
    }
    return values.toList();
}

} // namespace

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
// The view

int TDataSet::Private::RowAt(int position) const
{
    if (state == DataSetState::Insert) {
        if (position == insertAt)
            return -1;
        if (position > insertAt)
            --position;
    }
    if (position < 0 || position >= Count())
        return -1;
    return order[std::size_t(low + position)];
}

bool TDataSet::Private::IsBufferPosition(int position) const
{
    return (state == DataSetState::Insert && position == insertAt)
           || (state == DataSetState::Edit && position == cursor);
}

TDataSet::Private::Target TDataSet::Private::CurrentTarget() const
{
    if (forcedRow)
        return {false, *forcedRow};
    const int position = CurrentPosition();
    if (IsBufferPosition(position))
        return {true, -1};
    return {false, RowAt(position)};
}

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
    if (!Live(row))
        return -1;
    const auto found = std::lower_bound(order.begin(), order.end(), row, [&](int a, int b) { return Less(a, b); });
    return found != order.end() && *found == row ? int(found - order.begin()) : -1;
}

int TDataSet::Private::PositionOf(int row) const
{
    const int index = OrderIndexOf(row);
    if (index < low || index >= high)
        return -1;
    return index - low;
}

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

bool TDataSet::Private::Passes(int row)
{
    if (!filtered)
        return true;
    if (!filter.Accepts(store, row))
        return false;
    if (!q.OnFilterRecord)
        return true;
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
    if (filtered)
        EnsureFilter();
    order.clear();
    order.reserve(states.size());
    for (int row = 0; row < int(states.size()); ++row) {
        if (Live(row) && Passes(row))
            order.push_back(row);
    }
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
    if (rangeValues.isEmpty() || rangeValues.size() > qsizetype(keys.size())) {
        low = high = 0;
        return;
    }
    const auto compare = [&](int row) {
        for (qsizetype k = 0; k < rangeValues.size(); ++k) {
            const SortKey &key = keys[std::size_t(k)];
            const int result = CompareCellToValue(store.ColumnAt(key.column), row, rangeValues[k], key.caseInsensitive);
            if (result != 0)
                return key.descending ? -result : result;
        }
        return 0;
    };
    low = int(std::partition_point(order.begin(), order.end(), [&](int row) { return compare(row) < 0; })
              - order.begin());
    high = int(std::partition_point(order.begin() + low, order.end(), [&](int row) { return compare(row) <= 0; })
               - order.begin());
}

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

void TDataSet::Private::RemoveFromOrder(int row)
{
    const int index = OrderIndexOf(row);
    if (index >= 0)
        order.erase(order.begin() + index);
    ComputeRange();
}

void TDataSet::Private::Resettle(int row, int index)
{
    bool shown = false;
    try {
        shown = Live(row) && Passes(row);
    } catch (...) {
        if (index >= 0)
            order.erase(order.begin() + index);
        ComputeRange();
        throw;
    }
    if (index >= 0 && shown) {
        const auto at = std::size_t(index);
        const bool afterPrevious = at == 0 || Less(order[at - 1], row);
        const bool beforeNext = at + 1 == order.size() || Less(row, order[at + 1]);
        if (afterPrevious && beforeNext) {
            ComputeRange();
            return;
        }
    }
    if (index >= 0)
        order.erase(order.begin() + index);
    if (shown)
        order.insert(std::upper_bound(order.begin(), order.end(), row, [&](int a, int b) { return Less(a, b); }), row);
    ComputeRange();
}

void TDataSet::Private::ClampCursor()
{
    if (Count() == 0) {
        cursor = -1;
        bof = eof = true;
        return;
    }
    cursor = std::clamp(cursor, 0, Count() - 1);
}

// ---------------------------------------------------------------------------------------------------------------
// Fields

void TDataSet::Private::BindFields()
{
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
            field->type_ = field->declaredType_ == FieldType::Unknown ? def.type : field->declaredType_;
            field->size_ = field->declaredSize_ == 0 ? def.size : field->declaredSize_;
        } else {
            field->slot_ = calcCount++;
        }
        fields.append(field);
    }
    if (!declaredOnly) {
        for (std::size_t column = 0; column < defs.size(); ++column) {
            if (covered[column])
                continue;
            const FieldDef &def = defs[column];
            auto *field = new TField(q, def.name, FieldKind::Data, def.type, def.size);
            field->automatic_ = true;
            field->slot_ = int(column);
            fields.append(field);
        }
    }
    fieldsByName.clear();
    for (int index = 0; index < fields.size(); ++index) {
        fields[index]->index_ = index;
        fieldsByName.insert(UpperAscii(fields[index]->name_), fields[index]);
    }
    calcValues = QVariantList(calcCount, NullValue());
}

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
    if (rows.Fields().empty() && !defs.empty() && rows.RowCount() == 0)
        rows = RowSet(defs);
    defs = rows.Fields();
    store = std::move(rows);
    const int count = store.RowCount();
    states.assign(std::size_t(count), RowState::Unmodified);
    ranks.resize(std::size_t(count));
    for (int row = 0; row < count; ++row)
        ranks[std::size_t(row)] = (row + 1) * RankStep;
    lastRank = count * RankStep;
    originals.clear();
    log.clear();
    hashes.clear();
    if (changes) {
        for (LoggedChange &change : *changes) {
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
            if (change.kind != UpdateKind::Insert) {
                if (change.oldValues.size() != qsizetype(defs.size()))
                    q.Fail(QStringLiteral("el registro de cambios no corresponde a los datos"));
                originals[change.row] = std::move(change.oldValues);
            }
            log.push_back(change.row);
        }
    }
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
    if (paramMode)
        SetParamsFromMaster();
    RowSet rows = q.LoadRows();
    std::optional<std::vector<LoggedChange>> changes = std::move(incomingLog);
    incomingLog.reset();
    try {
        Install(std::move(rows), std::move(changes));
        BindFields();
        // The filter's handler reads the fields, which answer only for an open dataset.
        state = DataSetState::Browse;
        ranged = false;
        if (Master() && !paramMode && !masterFields.trimmed().isEmpty()) {
            ranged = true;
            followedValues = MasterValues();
            rangeValues = *followedValues;
        } else {
            followedValues = paramMode ? std::optional<QVariantList>(MasterValues()) : std::nullopt;
        }
        UpdateKeys();
        for (qsizetype k = 0; k < rangeValues.size() && k < qsizetype(keys.size()); ++k)
            rangeValues[k] = ConvertValue(rangeValues[k], defs[std::size_t(keys[std::size_t(k)].column)].type);
        Rebuild();
    } catch (...) {
        state = DataSetState::Inactive;
        store = RowSet();
        states.clear();
        order.clear();
        low = high = 0;
        UnbindFields();
        throw;
    }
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
    UnbindFields();
    q.Notify(DataEvent::StateChanged);
    q.DoAfterClose();
}

// ---------------------------------------------------------------------------------------------------------------
// Values

QVariant TDataSet::Private::StoredValue(int row, const TField &field) const
{
    const QVariant value = store.Value(row, field.slot_);
    if (field.type_ == store.ColumnAt(field.slot_).Type() || !HasValue(value))
        return value;
    return ConvertValue(value, field.type_);
}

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

QVariant TDataSet::Private::CalcValue(const TField &field) const
{
    auto &self = const_cast<Private &>(*this);
    if (field.slot_ < 0)
        return NullValue();
    if (calculating)
        return calcValues.value(field.slot_, NullValue());
    const Target target = CurrentTarget();
    if (!target.buffer && target.row < 0)
        return NullValue();
    if (!calcValid || calcTarget.buffer != target.buffer || calcTarget.row != target.row) {
        self.calcValues = QVariantList(calcCount, NullValue());
        self.calcTarget = target;
        self.calculating = true;
        try {
            q.OnCalcFields(q);
        } catch (...) {
            self.calculating = false;
            self.calcValid = false;
            throw;
        }
        self.calculating = false;
        self.calcValid = true;
    }
    return calcValues.value(field.slot_, NullValue());
}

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
// Searching

std::vector<int> TDataSet::Private::ColumnsOf(const QString &names) const
{
    std::vector<int> columns;
    for (const QString &name : SplitFieldNames(names)) {
        const int column = IndexOfField(defs, name);
        if (column < 0)
            q.Fail(QStringLiteral("no existe el campo '%1'").arg(name));
        columns.push_back(column);
    }
    return columns;
}

QString TDataSet::Private::KeyOfRow(const HashIndex &index, int row) const
{
    QString key;
    for (const int column : index.columns) {
        key += CellKey(store.ColumnAt(column).Type(), store.Value(row, column), index.caseInsensitive);
        key += u'\x1f';
    }
    return key;
}

HashIndex &TDataSet::Private::HashFor(const std::vector<int> &columns, bool caseInsensitive)
{
    for (HashIndex &index : hashes) {
        if (index.columns == columns && index.caseInsensitive == caseInsensitive)
            return index;
    }
    HashIndex index{columns, caseInsensitive, {}};
    index.rows.reserve(qsizetype(states.size()));
    for (int row = 0; row < int(states.size()); ++row) {
        if (Live(row))
            index.rows.insert(KeyOfRow(index, row), row);
    }
    hashes.push_back(std::move(index));
    return hashes.back();
}

void TDataSet::Private::ForgetRow(int row)
{
    for (HashIndex &index : hashes)
        index.rows.remove(KeyOfRow(index, row), row);
}

void TDataSet::Private::RememberRow(int row)
{
    if (!Live(row))
        return;
    for (HashIndex &index : hashes)
        index.rows.insert(KeyOfRow(index, row), row);
}

int TDataSet::Private::FindFirst(const std::vector<int> &columns, const QVariantList &values, LocateOptions options)
{
    if (columns.size() != std::size_t(values.size()))
        q.Fail(QStringLiteral("se buscan %1 campos con %2 valores").arg(columns.size()).arg(values.size()));
    QVariantList converted;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const FieldType type = defs[std::size_t(columns[k])].type;
        try {
            converted.append(options.testFlag(LocateOption::PartialKey) && IsTextType(type)
                                 ? QVariant(ToText(values[qsizetype(k)]))
                                 : ConvertValue(values[qsizetype(k)], type));
        } catch (const ConversionError &) {
            return -1;
        }
    }
    const bool caseInsensitive = options.testFlag(LocateOption::CaseInsensitive);
    if (options.testFlag(LocateOption::PartialKey)) {
        // A beginning cannot be hashed; this walks the rows shown.
        const Qt::CaseSensitivity sensitivity = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
        for (int index = low; index < high; ++index) {
            const int row = order[std::size_t(index)];
            bool match = true;
            for (std::size_t k = 0; k < columns.size() && match; ++k) {
                const Column &column = store.ColumnAt(columns[k]);
                const QVariant &wanted = converted[qsizetype(k)];
                if (IsTextType(column.Type()) && HasValue(wanted))
                    match = !column.IsNull(row)
                            && QString::fromUtf8(column.BytesAt(row)).startsWith(wanted.toString(), sensitivity);
                else if (caseInsensitive && IsTextType(column.Type()))
                    match = column.IsNull(row);
                else
                    match = SameValue(column.Value(row), wanted);
            }
            if (match)
                return row;
        }
        return -1;
    }
    HashIndex &index = HashFor(columns, caseInsensitive);
    QString key;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        key += CellKey(defs[std::size_t(columns[k])].type, converted[qsizetype(k)], caseInsensitive);
        key += u'\x1f';
    }
    int best = -1;
    int bestIndex = 0;
    for (auto found = index.rows.constFind(key); found != index.rows.cend() && found.key() == key; ++found) {
        const int at = OrderIndexOf(found.value());
        if (at >= low && at < high && (best < 0 || at < bestIndex)) {
            best = found.value();
            bestIndex = at;
        }
    }
    return best;
}

// ---------------------------------------------------------------------------------------------------------------
// Editing and the log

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

void TDataSet::Private::BeginInsert(bool append)
{
    q.CheckBrowseMode();
    if (!q.CanModify())
        q.Fail(QStringLiteral("no se puede modificar"));
    q.BeforeInsert(q);
    q.BeforeScroll(q);
    cursorBeforeInsert = cursor;
    insertAppends = append || Count() == 0 || cursor < 0;
    insertAt = insertAppends ? Count() : cursor;
    buffer = QVariantList(qsizetype(defs.size()), NullValue());
    modified = false;
    calcValid = false;
    FillFromMaster();
    state = DataSetState::Insert;
    cursor = insertAt;
    bof = eof = false;
    try {
        q.DoOnNewRecord();
    } catch (...) {
        DropEdit();
        cursor = cursorBeforeInsert;
        ClampCursor();
        q.Notify(DataEvent::RowsChanged);
        throw;
    }
    modified = false;
    q.Notify(DataEvent::StateChanged);
    q.Notify(DataEvent::RowsChanged);
    q.AfterInsert(q);
    q.AfterScroll(q);
}

void TDataSet::Private::CheckRequired() const
{
    for (TField *field : fields) {
        if (field->kind_ == FieldKind::Data && field->slot_ >= 0 && field->Required()
            && !HasValue(buffer.value(field->slot_)))
            q.Fail(QStringLiteral("el campo '%1' debe tener un valor").arg(field->DisplayLabel()));
    }
}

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

void TDataSet::Private::WriteValues(int row, const QVariantList &values)
{
    for (qsizetype column = 0; column < values.size() && column < qsizetype(defs.size()); ++column) {
        if (!tavrin::IsEmpty(values[column]))
            store.ColumnAt(int(column)).Set(row, values[column]);
    }
}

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

void TDataSet::Private::WriteBuffer()
{
    if (state == DataSetState::Insert) {
        if (!logChanges) {
            Delta delta{q.SourceStatement(), DeltaFields(), {}};
            delta.changes.push_back({UpdateKind::Insert, QVariantList(qsizetype(defs.size()), NullValue()), buffer});
            const QVariantList assigned = q.WriteThrough(delta);
            for (qsizetype column = 0; column < assigned.size() && column < buffer.size(); ++column) {
                if (!tavrin::IsEmpty(assigned[column]))
                    buffer[column] = ConvertValue(assigned[column], defs[std::size_t(column)].type);
            }
        }
        const int row = store.RowCount();
        for (qsizetype column = 0; column < qsizetype(defs.size()); ++column)
            store.ColumnAt(int(column)).Append(buffer.value(column, NullValue()));
        qint64 rank = lastRank + RankStep;
        if (!insertAppends && keys.empty()) {
            const int before = RowAt(insertAt - 1);
            const int after = RowAt(insertAt + 1);
            qint64 lower = before >= 0 ? ranks[std::size_t(before)] : 0;
            qint64 upper = after >= 0 ? ranks[std::size_t(after)] : lastRank + 2 * RankStep;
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
        DropEdit();
        PlaceRow(row);
        const int position = PositionOf(row);
        cursor = position >= 0 ? position : insertAt;
        ClampCursor();
        return;
    }

    const int row = editRow;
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
        originals[row] = store.Row(row);
        states[std::size_t(row)] = RowState::Modified;
        log.push_back(row);
    }
    const int position = cursor;
    const int index = OrderIndexOf(row);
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
        rowState = RowState::Gone;
    } else if (rowState == RowState::Inserted) {
        rowState = RowState::Gone;
        RemoveFromLog(row);
    } else if (rowState == RowState::Modified) {
        rowState = RowState::Deleted;
    } else {
        originals[row] = store.Row(row);
        rowState = RowState::Deleted;
        log.push_back(row);
    }
    calcValid = false;
    const bool wasLast = cursor >= Count();
    ClampCursor();
    bof = Count() == 0;
    eof = Count() == 0 || wasLast;
}

void TDataSet::Private::Revert(int row)
{
    const RowState rowState = states[std::size_t(row)];
    if (rowState == RowState::Inserted) {
        ForgetRow(row);
        RemoveFromOrder(row);
        states[std::size_t(row)] = RowState::Gone;
    } else if (rowState == RowState::Modified || rowState == RowState::Deleted) {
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
    originals.erase(row);
    RemoveFromLog(row);
}

// ---------------------------------------------------------------------------------------------------------------
// Master and detail

void MasterLink::Receive(DataEvent event, TField *field)
{
    TDataLink::Receive(event, field);
    if (event == DataEvent::StateChanged || event == DataEvent::RowsChanged || event == DataEvent::Scrolled)
        Follow();
}

void MasterLink::Follow()
{
    detail_.d_->MasterChanged(false);
}

TDataSet *TDataSet::Private::Master() const
{
    return masterSource ? masterSource->DataSet() : nullptr;
}

bool TDataSet::Private::ParamMode() const
{
    const TDataSet *master = Master();
    if (!master)
        return false;
    for (const TParam &param : params) {
        if (master->FindField(param.Name()))
            return true;
    }
    return false;
}

QStringList TDataSet::Private::MasterNames() const
{
    if (ParamMode()) {
        QStringList names;
        for (const TParam &param : params) {
            if (Master()->FindField(param.Name()))
                names.append(param.Name());
        }
        return names;
    }
    return SplitFieldNames(masterFields);
}

QVariantList TDataSet::Private::MasterValues() const
{
    TDataSet *master = Master();
    if (!master || !master->Active() || master->RowCount() == 0 || master->Position() < 0)
        return {};
    QVariantList values;
    for (const QString &name : MasterNames())
        values.append(master->FieldByName(name).Value());
    return values;
}

void TDataSet::Private::SetParamsFromMaster()
{
    const QVariantList values = MasterValues();
    const QStringList names = MasterNames();
    for (qsizetype k = 0; k < names.size(); ++k)
        params.ParamByName(names[k]).SetValue(k < values.size() ? values[k] : NullValue());
}

void TDataSet::Private::MasterChanged(bool force)
{
    if (state == DataSetState::Inactive)
        return;
    TDataSet *master = Master();
    if (master && (master->State() == DataSetState::Edit || master->State() == DataSetState::Insert) && !force)
        return;
    const QVariantList values = MasterValues();
    if (!force && followedValues && followedValues->size() == values.size()
        && std::equal(values.begin(), values.end(), followedValues->begin(), SameValue))
        return;
    q.CheckBrowseMode();
    if (master && ParamMode()) {
        if (!log.empty())
            q.Fail(QStringLiteral("tiene cambios sin aplicar y no puede seguir a su maestro"));
        followedValues = values;
        ranged = false;
        if (values.isEmpty()) {
            q.ReplaceRows(RowSet(defs));
        } else {
            SetParamsFromMaster();
            q.ReplaceRows(q.LoadRows());
        }
    } else {
        followedValues = values;
        ranged = master && !masterFields.trimmed().isEmpty();
        UpdateKeys();
        rangeValues = values;
        for (qsizetype k = 0; k < rangeValues.size() && k < qsizetype(keys.size()); ++k)
            rangeValues[k] = ConvertValue(rangeValues[k], defs[std::size_t(keys[std::size_t(k)].column)].type);
        SortOrder();
        ComputeRange();
        cursor = Count() > 0 ? 0 : -1;
        bof = true;
        eof = Count() == 0;
        calcValid = false;
        q.Notify(DataEvent::RowsChanged);
    }
    if (Count() > 0)
        q.AfterScroll(q);
}

void TDataSet::Private::FollowMasters(DataEvent event)
{
    if (event != DataEvent::StateChanged && event != DataEvent::RowsChanged && event != DataEvent::Scrolled)
        return;
    const std::vector<TDataSource *> current = sources;
    for (TDataSource *source : current) {
        if (std::find(sources.begin(), sources.end(), source) == sources.end() || !source->Enabled())
            continue;
        const std::vector<TDataLink *> links = source->links_;
        for (TDataLink *link : links) {
            if (auto *follower = dynamic_cast<MasterLink *>(link))
                follower->Follow();
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// TDataSet

TDataSet::TDataSet(QObject *parent) : QObject(parent), d_(std::make_unique<Private>(*this)) {}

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

void TDataSet::Refresh()
{
    RequireActive();
    CheckBrowseMode();
    if (ChangeCount() > 0)
        Fail(QStringLiteral("no se puede refrescar mientras haya cambios sin aplicar"));
    std::vector<int> keyColumns;
    for (std::size_t column = 0; column < d_->defs.size(); ++column) {
        if (d_->defs[column].flags.testFlag(ProviderFlag::InKey))
            keyColumns.push_back(int(column));
    }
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

void TDataSet::SetDeclaredFieldsOnly(bool only)
{
    if (Active())
        Fail(QStringLiteral("no se pueden cambiar los campos con el conjunto de datos abierto"));
    d_->declaredOnly = only;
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
    d_->cursor = d_->Count() - 1;
    d_->eof = true;
    d_->bof = d_->Count() == 0;
    if (earlier != d_->cursor)
        Notify(DataEvent::Scrolled);
    AfterScroll(*this);
}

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
    const int to = int(std::clamp(qint64(from) + distance, qint64(0), qint64(count - 1)));
    const int moved = to - from;
    d_->cursor = to;
    if (distance > 0) {
        d_->bof = false;
        d_->eof = moved < distance;
    } else {
        d_->eof = false;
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

void TDataSet::SetRecNo(int number)
{
    RequireActive();
    CheckBrowseMode();
    const int target = std::clamp(number - 1, 0, std::max(d_->Count() - 1, 0));
    if (target != d_->cursor)
        MoveBy(target - std::max(d_->cursor, 0));
}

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

bool TDataSet::Locate(const QString &keyFields, const QVariant &keyValues, LocateOptions options)
{
    RequireActive();
    CheckBrowseMode();
    const std::vector<int> columns = d_->ColumnsOf(keyFields);
    const int row = d_->FindFirst(columns, ValuesOf(keyValues, int(columns.size())), options);
    if (row < 0)
        return false;
    BeforeScroll(*this);
    d_->cursor = d_->PositionOf(row);
    d_->bof = d_->eof = false;
    Notify(DataEvent::Scrolled);
    AfterScroll(*this);
    return true;
}

QVariant TDataSet::Lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultFields)
{
    RequireActive();
    const std::vector<int> columns = d_->ColumnsOf(keyFields);
    const int row = d_->FindFirst(columns, ValuesOf(keyValues, int(columns.size())), {});
    const QStringList names = SplitFieldNames(resultFields);
    if (row < 0)
        return NullValue();
    if (names.size() == 1)
        return d_->FieldValueAt(row, names.front());
    QVariantList values;
    for (const QString &name : names)
        values.append(d_->FieldValueAt(row, name));
    return values;
}

int TDataSet::RowCount() const
{
    if (!Active())
        return 0;
    return d_->Count() + (d_->state == DataSetState::Insert ? 1 : 0);
}

int TDataSet::Position() const
{
    return Active() ? d_->CurrentPosition() : -1;
}

QVariant TDataSet::ValueAt(int position, const TField &field) const
{
    if (!Active() || position < 0 || position >= RowCount())
        return NullValue();
    const Peek peek(*this, position);
    return field.Value();
}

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

std::vector<int> TDataSet::StoreRows() const
{
    if (!Active())
        return {};
    return {d_->order.begin() + d_->low, d_->order.begin() + d_->high};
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

void TDataSet::SetReadOnly(bool readOnly)
{
    d_->readOnly = readOnly;
    if (Active())
        Notify(DataEvent::StateChanged);
}

const QString &TDataSet::Filter() const
{
    return d_->filterText;
}

void TDataSet::SetFilter(const QString &filter)
{
    if (filter == d_->filterText)
        return;
    if (!Active() || !d_->filtered) {
        d_->filterText = filter;
        return;
    }
    CheckBrowseMode();
    const QString earlier = d_->filterText;
    d_->filterText = filter;
    try {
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
    if (Active() && !d_->indexName.isEmpty() && SameText(d_->indexName, index.name))
        SetIndexName(index.name);
}

const QString &TDataSet::IndexName() const
{
    return d_->indexName;
}

void TDataSet::SetIndexName(const QString &name)
{
    const QString earlierName = d_->indexName;
    const QString earlierFields = d_->indexFieldNames;
    d_->indexName = name;
    d_->indexFieldNames.clear();
    if (!Active())
        return;
    CheckBrowseMode();
    const int row = d_->RowAt(d_->cursor);
    try {
        d_->UpdateKeys();
    } catch (...) {
        d_->indexName = earlierName;
        d_->indexFieldNames = earlierFields;
        d_->UpdateKeys();
        throw;
    }
    d_->SortOrder();
    d_->ComputeRange();
    const int position = d_->PositionOf(row);
    d_->cursor = position >= 0 ? position : 0;
    d_->ClampCursor();
    Notify(DataEvent::RowsChanged);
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
    if (!Active())
        return;
    CheckBrowseMode();
    const int row = d_->RowAt(d_->cursor);
    try {
        d_->UpdateKeys();
    } catch (...) {
        d_->indexName = earlierName;
        d_->indexFieldNames = earlierFields;
        d_->UpdateKeys();
        throw;
    }
    d_->SortOrder();
    d_->ComputeRange();
    const int position = d_->PositionOf(row);
    d_->cursor = position >= 0 ? position : 0;
    d_->ClampCursor();
    Notify(DataEvent::RowsChanged);
}

TDataSource *TDataSet::MasterSource() const
{
    return d_->masterSource;
}

void TDataSet::SetMasterSource(TDataSource *source)
{
    if (source && source->DataSet() == this)
        Fail(QStringLiteral("no puede ser su propio maestro"));
    d_->masterLink.reset();
    d_->masterSource = source;
    if (source) {
        d_->masterLink = std::make_unique<MasterLink>(*this);
        d_->masterLink->SetDataSource(source);
    }
    if (Active())
        d_->MasterChanged(true);
}

const QString &TDataSet::MasterFields() const
{
    return d_->masterFields;
}

void TDataSet::SetMasterFields(const QString &names)
{
    d_->masterFields = names;
    if (Active() && d_->Master())
        d_->MasterChanged(true);
}

TParams &TDataSet::Params()
{
    return d_->params;
}

const TParams &TDataSet::Params() const
{
    return d_->params;
}

bool TDataSet::LogChanges() const
{
    return d_->logChanges;
}

void TDataSet::SetLogChanges(bool log)
{
    d_->logChanges = log;
}

int TDataSet::ChangeCount() const
{
    return int(d_->log.size());
}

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

Delta TDataSet::PendingChanges() const
{
    Delta delta;
    delta.commandText = SourceStatement();
    delta.fields = d_->DeltaFields();
    for (const int row : d_->log)
        delta.changes.push_back(d_->ChangeOf(row));
    return delta;
}

int TDataSet::ApplyUpdates(int maxErrors)
{
    RequireActive();
    CheckBrowseMode();
    if (d_->log.empty())
        return 0;
    const Delta delta = PendingChanges();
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
            rowState = RowState::Gone;
        } else {
            rowState = RowState::Unmodified;
            d_->RewriteRow(row, results[index].values);
        }
        d_->originals.erase(row);
        d_->RemoveFromLog(row);
    }
    d_->calcValid = false;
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
                const bool inserted = d_->states[std::size_t(row)] == RowState::Inserted;
                d_->Revert(row);
                if (!inserted && known)
                    d_->RewriteRow(row, current);
                break;
            }
            }
        }
    } catch (...) {
        settle();
        throw;
    }
    settle();
    return refused;
}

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
    const int position = d_->PositionOf(row);
    if (position >= 0)
        d_->cursor = position;
    d_->ClampCursor();
    Notify(DataEvent::RowsChanged);
}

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

void TDataSet::DisableControls()
{
    if (d_->disabled++ == 0) {
        d_->stateWhenDisabled = State();
        d_->missedNotice = false;
    }
}

void TDataSet::EnableControls()
{
    if (d_->disabled == 0)
        return;
    if (--d_->disabled > 0)
        return;
    if (d_->stateWhenDisabled != State())
        Notify(DataEvent::StateChanged);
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
    d_->incomingLog.reset();
    d_->Install(std::move(rows), std::nullopt);
    d_->Rebuild();
    ++d_->opening;
    d_->cursor = d_->Count() > 0 ? 0 : -1;
    d_->bof = true;
    d_->eof = d_->Count() == 0;
    if (wasEditing)
        Notify(DataEvent::StateChanged);
    Notify(DataEvent::RowsChanged);
}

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
    d_->incomingLog = std::move(log);
}

void TDataSet::RequireActive() const
{
    if (!Active())
        Fail(QStringLiteral("el conjunto de datos está cerrado"));
}

void TDataSet::Fail(const QString &message) const
{
    const QString name = objectName();
    throw DatabaseError(name.isEmpty() ? message : name + QStringLiteral(": ") + message);
}

QVariant TDataSet::ReadField(const TField &field) const
{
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
        if (!d_->calculating)
            Fail(QStringLiteral("el campo '%1' es calculado y solo se asigna al calcular").arg(field.DisplayLabel()));
        d_->calcValues[field.slot_] = value;
        return;
    }
    if (!Editing() || d_->peek || d_->forcedRow)
        Fail(QStringLiteral("no está en edición; el campo '%1' no se puede asignar").arg(field.DisplayLabel()));
    d_->buffer[field.slot_] = value;
    d_->modified = true;
    d_->calcValid = false;
    Notify(DataEvent::FieldChanged, &field);
}

void TDataSet::Notify(DataEvent event, TField *field)
{
    const bool always =
        event == DataEvent::UpdateRecord || event == DataEvent::CheckBrowseMode || event == DataEvent::FocusControl;
    if (d_->disabled > 0 && !always) {
        d_->missedNotice = true;
        d_->FollowMasters(event);
        return;
    }
    const std::vector<TDataSource *> current = d_->sources;
    for (TDataSource *source : current) {
        if (std::find(d_->sources.begin(), d_->sources.end(), source) != d_->sources.end())
            source->Receive(event, field);
    }
}

void TDataSet::Attach(TDataSource &source)
{
    if (std::find(d_->sources.begin(), d_->sources.end(), &source) == d_->sources.end())
        d_->sources.push_back(&source);
}

void TDataSet::Detach(TDataSource &source)
{
    d_->sources.erase(std::remove(d_->sources.begin(), d_->sources.end(), &source), d_->sources.end());
}

} // namespace tavrin
