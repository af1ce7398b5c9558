/*
 * Finds rows by the values of some columns, for Locate, which moves the cursor, and Lookup, which
 * just reads. Both turn names into columns and the given values into a list, and leave the search
 * to FindFirst. An exact search builds a text key and looks it up in a hash index that HashFor
 * makes at the first search on those columns; a search by beginning walks the rows shown.
 * ForgetRow and RememberRow keep the indexes in step with edits, and have to enclose a change of a
 * row's values.
 */
#include "platform/data/DataSetPrivate.h"

#include "platform/core/Text.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tavrin {

namespace {

/// The same text for values that a search must take as equal.
QString CellKey(FieldType type, const QVariant &value, bool caseInsensitive)
{
    // The typed keys below begin with a letter, so a null matches another null and no value.
    if (!HasValue(value))
        return QStringLiteral("\x01");
    if (IsTextType(type))
        return u's' + (caseInsensitive ? Fold(ToText(value)) : ToText(value));
    // Seventeen significant digits tell any two different doubles apart.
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
    // For one field, a list with one entry is taken as the list of values and anything else as the
    // value itself. For two fields a plain 5 gives an empty list, which FindFirst refuses for its
    // count.
    if (count == 1) {
        if (values.typeId() == QMetaType::QVariantList && values.toList().size() == 1)
            return values.toList();
        return {values};
    }
    return values.toList();
}

} // namespace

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

// FindFirst builds its key in the same way, and the two must stay alike. The separator keeps cells
// apart: without it the texts "asb", "c" and the texts "a", "bsc" would both give "sasbsc".
QString TDataSet::Private::KeyOfRow(const HashIndex &index, int row) const
{
    QString key;
    for (const int column : index.columns) {
        key += CellKey(store.ColumnAt(column).Type(), store.Value(row, column), index.caseInsensitive);
        key += u'\x1f';
    }
    return key;
}

// The order of the columns counts, so A;B and B;A get an index each. The reference points into a
// vector that a later call may enlarge, so it must not be kept across calls.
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

// The key is computed from the values now stored, so this has to run before they change;
// afterwards the old entry would not be found and would stay.
void TDataSet::Private::ForgetRow(int row)
{
    for (HashIndex &index : hashes)
        index.rows.remove(KeyOfRow(index, row), row);
}

// Runs once the new values and the new state are stored, since a row that is not live gets no
// entry.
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
            // A value that the column's type cannot hold equals no cell, so the search finds
            // nothing instead of raising an error.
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
                // Texts match by their beginning and other types must be equal: "AB" with 5 finds
                // "ABC" with 5, but not "ABC" with 51.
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
    // The index also holds rows outside the filter or the range, and in no useful order, so the
    // match that stands first in the view is chosen. With the range [3, 8) and matches at 9, 6 and
    // 4, the row at 4 wins; a row not in the order gives -1 and drops out.
    for (auto found = index.rows.constFind(key); found != index.rows.cend() && found.key() == key; ++found) {
        const int at = OrderIndexOf(found.value());
        if (at >= low && at < high && (best < 0 || at < bestIndex)) {
            best = found.value();
            bestIndex = at;
        }
    }
    return best;
}

bool TDataSet::Locate(const QString &keyFields, const QVariant &keyValues, LocateOptions options)
{
    RequireActive();
    CheckBrowseMode();
    const std::vector<int> columns = d_->ColumnsOf(keyFields);
    const int row = d_->FindFirst(columns, ValuesOf(keyValues, int(columns.size())), options);
    // A miss leaves the cursor where it was and raises no scroll events.
    if (row < 0)
        return false;
    BeforeScroll(*this);
    d_->cursor = d_->PositionOf(row);
    d_->bof = d_->eof = false;
    Notify(DataEvent::Scrolled);
    AfterScroll(*this);
    return true;
}

// Neither ends an edit nor moves the cursor. One result name gives the bare value, several give a
// list in the order of the names, and a miss gives a null.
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

} // namespace tavrin
