/*
 * Computes pivot tables from the rows of a data set and keeps cube definitions and slice layouts
 * in JSON files. The constructor does the aggregation in one pass: the values of a row become
 * small codes, the codes form a row group and a column group, and each pair of groups that occurs
 * gets its own accumulators. Those are then merged into the cells of every shorter key, so that
 * Value only has to look a result up. Headers and cells share one key order, which is what lets a
 * header find its cell.
 */
#include "platform/cube/Pivot.h"

#include "platform/core/Errors.h"
#include "platform/core/Files.h"
#include "platform/core/Value.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tavrin {

namespace {

// Loading demands exactly this number, so raising it makes the files already written count as
// damaged.
constexpr int FileVersion = 1;
constexpr qint64 FileLimit = 4 << 20;

// Orders keys part by part, with null before any value and a key before its own extensions: ("A"),
// ("A", null), ("A", "x"), ("B"). Sets and maps take two keys as the same when neither is less, so
// this also decides which keys are equal.
bool KeyLess(const PivotKey &left, const PivotKey &right)
{
    for (qsizetype i = 0; i < std::min(left.size(), right.size()); ++i) {
        const bool leftNull = !HasValue(left[i]);
        const bool rightNull = !HasValue(right[i]);
        if (leftNull != rightNull)
            return leftNull;
        // Both parts are null and thus equal, so the next part decides; CompareValues is never
        // given a null.
        if (leftNull)
            continue;
        const int order = CompareValues(left[i], right[i]);
        if (order != 0)
            return order < 0;
    }
    return left.size() < right.size();
}

// Rows decide first. The second test is needed to tell equal rows, where the columns decide, from
// a greater left row.
bool PairLess(const std::pair<PivotKey, PivotKey> &left, const std::pair<PivotKey, PivotKey> &right)
{
    if (KeyLess(left.first, right.first))
        return true;
    if (KeyLess(right.first, left.first))
        return false;
    return KeyLess(left.second, right.second);
}

/// Every group, each followed by the subtotals that end with it, and the grand total last.
std::vector<PivotKey> Headers(const std::set<PivotKey, bool (*)(const PivotKey &, const PivotKey &)> &keys, int depth)
{
    std::vector<PivotKey> out;
    const std::vector<PivotKey> sorted(keys.begin(), keys.end());
    for (size_t i = 0; i < sorted.size(); ++i) {
        out.push_back(sorted[i]);
        // Runs from the longest prefix to the shortest, so that inner subtotals come before outer
        // ones. With depth 2, the keys (A, x), (A, y), (B, x) give (A, x), (A, y), (A), (B, x),
        // (B) and at the end the empty key.
        for (int level = depth - 1; level >= 1; --level) {
            const PivotKey prefix = sorted[i].mid(0, level);
            // The prefix ends here if the next key has a different one; as there is only a "less",
            // both directions are tried.
            const bool last = i + 1 == sorted.size() || KeyLess(prefix, sorted[i + 1].mid(0, level))
                              || KeyLess(sorted[i + 1].mid(0, level), prefix);
            if (last)
                out.push_back(prefix);
        }
    }
    // Without dimensions the sole group is already the empty key, so it is added only when there
    // was no group at all. This way the result always ends with a grand total and never holds it
    // twice.
    if (depth > 0 || out.empty())
        out.push_back({});
    return out;
}

// These names are stored in the files and FromJson looks them up through this same function, so a
// changed name makes saved definitions unreadable.
const char *FunctionName(Aggregate function)
{
    switch (function) {
    case Aggregate::Sum:
        return "sum";
    case Aggregate::Count:
        return "count";
    case Aggregate::Min:
        return "min";
    case Aggregate::Max:
        return "max";
    case Aggregate::Average:
        return "avg";
    }
    // Reached only by a value outside the enum.
    return "sum";
}

// Being noreturn, it lets the loaders end in it without returning a value.
[[noreturn]] void Damaged(const QString &path)
{
    throw FileError(QStringLiteral("El archivo %1 está dañado o no es un archivo de cubos de Tavrin.").arg(path));
}

// Checks what both kinds of file share and leaves the content to the caller. `kind` keeps a slice
// file from being read as a cube file and the other way round. A version that is missing or no
// number reads as 0 and so does not match.
QJsonObject ReadDocument(const QString &path, const char *kind)
{
    if (!QFileInfo::exists(path))
        throw FileError(QStringLiteral("No existe el archivo %1.").arg(path));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(ReadFile(path, FileLimit), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        Damaged(path);
    const QJsonObject object = document.object();
    if (object.value(u"tipo").toString() != QLatin1String(kind) || object.value(u"version").toInt() != FileVersion)
        Damaged(path);
    return object;
}

} // namespace

// The order of the values counts: the same values listed differently make unequal filters. A null
// equals only another null.
bool operator==(const ValueFilter &left, const ValueFilter &right)
{
    if (left.field != right.field || left.values.size() != right.values.size())
        return false;
    for (qsizetype i = 0; i < left.values.size(); ++i) {
        const bool leftNull = !HasValue(left.values[i]);
        if (leftNull != !HasValue(right.values[i])
            || (!leftNull && CompareValues(left.values[i], right.values[i]) != 0))
            return false;
    }
    return true;
}

void Accumulator::Add(double value)
{
    // The first value sets both bounds, so what they held before never takes part in a comparison.
    if (count == 0) {
        minimum = maximum = value;
    } else {
        minimum = std::min(minimum, value);
        maximum = std::max(maximum, value);
    }
    sum += value;
    ++count;
}

QVariant Accumulator::Result(Aggregate function) const
{
    // Comes before the empty check because a count of nothing is 0, while the other functions have
    // no result without a value and answer null.
    if (function == Aggregate::Count)
        return count;
    if (count == 0)
        return NullValue();
    switch (function) {
    case Aggregate::Sum:
        return sum;
    case Aggregate::Min:
        return minimum;
    case Aggregate::Max:
        return maximum;
    case Aggregate::Average:
        return sum / double(count);
    case Aggregate::Count:
        break;
    }
    return NullValue();
}

QJsonObject CubeDefinition::ToJson() const
{
    QJsonArray measureArray;
    for (const CubeMeasure &measure : measures)
        measureArray.append(QJsonObject{{u"campo"_qs, measure.field},
                                        {u"funcion"_qs, QString::fromLatin1(FunctionName(measure.function))},
                                        {u"titulo"_qs, measure.caption}});
    QJsonArray filterArray;
    for (const ValueFilter &filter : filters) {
        QJsonArray values;
        // A null is written as a JSON null, which FromJson turns back into a null value.
        for (const QVariant &value : filter.values)
            values.append(HasValue(value) ? QJsonValue::fromVariant(value) : QJsonValue());
        filterArray.append(QJsonObject{{u"campo"_qs, filter.field}, {u"valores"_qs, values}});
    }
    QJsonObject captionObject;
    for (const auto &[field, caption] : captions)
        captionObject.insert(field, caption);
    return {{u"filas"_qs, QJsonArray::fromStringList(rows)},
            {u"columnas"_qs, QJsonArray::fromStringList(columns)},
            {u"medidas"_qs, measureArray},
            {u"filtros"_qs, filterArray},
            {u"titulos"_qs, captionObject}};
}

// Rows, columns and measures must be present as arrays, though they may be empty. Filters and
// captions may be missing and then read as none. Errors carry no path, since only the file loaders
// know it.
CubeDefinition CubeDefinition::FromJson(const QJsonObject &object)
{
    const auto names = [&](const char *key) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isArray())
            throw FileError(QStringLiteral("La definición del cubo no está completa."));
        QStringList out;
        for (const auto &item : value.toArray()) {
            if (!item.isString())
                throw FileError(QStringLiteral("La definición del cubo no está completa."));
            out << item.toString();
        }
        return out;
    };
    CubeDefinition definition;
    definition.rows = names("filas");
    definition.columns = names("columnas");
    if (!object.value(u"medidas").isArray())
        throw FileError(QStringLiteral("La definición del cubo no está completa."));
    for (const auto &item : object.value(u"medidas").toArray()) {
        // An item that is no object reads as an empty one, so its function name matches nothing
        // and it is refused below.
        const QJsonObject measure = item.toObject();
        const QString function = measure.value(u"funcion").toString();
        CubeMeasure read{measure.value(u"campo").toString(), Aggregate::Sum, measure.value(u"titulo").toString()};
        bool known = false;
        // A new aggregate must be added to this list as well as to FunctionName, or definitions
        // that use it can be saved but not loaded.
        for (const Aggregate candidate :
             {Aggregate::Sum, Aggregate::Count, Aggregate::Min, Aggregate::Max, Aggregate::Average}) {
            if (function == QLatin1String(FunctionName(candidate))) {
                read.function = candidate;
                known = true;
            }
        }
        if (!known || read.field.isEmpty())
            throw FileError(QStringLiteral("La definición del cubo tiene una medida desconocida."));
        definition.measures.push_back(read);
    }
    for (const auto &item : object.value(u"filtros").toArray()) {
        const QJsonObject filter = item.toObject();
        ValueFilter read{filter.value(u"campo").toString(), {}};
        for (const auto &value : filter.value(u"valores").toArray())
            read.values.append(value.isNull() ? NullValue() : value.toVariant());
        definition.filters.push_back(read);
    }
    const QJsonObject captionObject = object.value(u"titulos").toObject();
    for (auto it = captionObject.begin(); it != captionObject.end(); ++it)
        definition.captions[it.key()] = it.value().toString();
    return definition;
}

namespace {

/// The distinct values of one dimension, each with a small number; 0 is null. Texts are told apart by their bytes,
/// numbers and dates by their cells, so that no value is built per row.
class Dictionary {
public:
    explicit Dictionary(const Column &column) : column_(column) { values_.push_back(NullValue()); }

    // A code is a position in values_, so a new value takes the current size as its code and is
    // appended at once. The rows North, South, null, North give 1, 2, 0, 1.
    quint32 CodeOf(int row)
    {
        if (column_.IsNull(row))
            return 0;
        if (IsTextType(column_.Type()) || IsBinaryType(column_.Type())) {
            const QByteArrayView bytes = column_.BytesAt(row);
            // The map's keys are views, not copies, so the column's bytes must stay in place while
            // the dictionary is in use.
            const auto [found, added] =
                texts_.try_emplace(std::string_view(bytes.data(), size_t(bytes.size())), quint32(values_.size()));
            if (added)
                values_.push_back(column_.Value(row));
            return found->second;
        }
        const auto [found, added] = cells_.try_emplace(column_.IntegerAt(row), quint32(values_.size()));
        if (added)
            values_.push_back(column_.Value(row));
        return found->second;
    }
    [[nodiscard]] const QVariant &ValueOf(quint32 code) const { return values_[code]; }

private:
    // A reference, so the data set's store must outlive the dictionary.
    const Column &column_;
    std::vector<QVariant> values_;
    std::unordered_map<std::string_view, quint32> texts_;
    std::unordered_map<qint64, quint32> cells_;
};

/// The groups of one axis: each distinct tuple of dimension codes, numbered in the order first seen.
class Groups {
public:
    // The key is the packed codes of one row. An axis without dimensions packs to an empty string,
    // which makes a single group numbered 0.
    quint32 GroupOf(const std::string &key)
    {
        const auto [found, added] = numbers_.try_emplace(key, quint32(keys_.size()));
        if (added)
            keys_.push_back(key);
        return found->second;
    }
    [[nodiscard]] size_t Count() const { return keys_.size(); }
    /// The tuple decoded into the values of its dimensions.
    [[nodiscard]] PivotKey KeyOf(quint32 group, const std::vector<Dictionary> &dimensions) const
    {
        PivotKey key;
        const std::string &codes = keys_[group];
        for (size_t d = 0; d < dimensions.size(); ++d) {
            quint32 code = 0;
            // Each code takes four bytes, so the third dimension lies at bytes 8 to 11. The
            // dimensions must be the ones that built the key, in the same order. Copying avoids
            // reading a number at an address that may not be aligned for it.
            std::memcpy(&code, codes.data() + d * sizeof code, sizeof code);
            key.append(dimensions[d].ValueOf(code));
        }
        return key;
    }

private:
    std::unordered_map<std::string, quint32> numbers_;
    std::vector<std::string> keys_;
};

// Adds sums and counts instead of results, so that averages stay right: one value of 10 merged
// with three values summing to 6 gives 16 / 4 = 4, not the 6 that averaging 10 and 2 would give.
void Merge(std::vector<Accumulator> &into, const std::vector<Accumulator> &from)
{
    // A cell just created by the map has no accumulators yet; later merges bring the same number
    // of measures and change nothing here.
    into.resize(from.size());
    for (size_t m = 0; m < from.size(); ++m) {
        if (from[m].count == 0)
            continue;
        // Copied whole, because the bounds of an empty accumulator are no values and must not
        // enter min and max.
        if (into[m].count == 0) {
            into[m] = from[m];
            continue;
        }
        into[m].sum += from[m].sum;
        into[m].count += from[m].count;
        into[m].minimum = std::min(into[m].minimum, from[m].minimum);
        into[m].maximum = std::max(into[m].maximum, from[m].maximum);
    }
}

} // namespace

PivotTable::PivotTable(const TDataSet &data, CubeDefinition definition)
    : definition_(std::move(definition)), cells_(PairLess)
{
    // Resolves a field name to its column in the store. As it runs for all names before the first
    // row is read, an unknown field throws before any counting.
    const auto column = [&](const QString &name) {
        const TField *field = data.FindField(name);
        if (field == nullptr || field->ColumnIndex() < 0)
            throw DatabaseError(QStringLiteral("El campo %1 no existe en los datos.").arg(name));
        return field->ColumnIndex();
    };
    const RowSet &store = data.Store();
    std::vector<Dictionary> rowDimensions, columnDimensions;
    for (const QString &name : definition_.rows)
        rowDimensions.emplace_back(store.ColumnAt(column(name)));
    for (const QString &name : definition_.columns)
        columnDimensions.emplace_back(store.ColumnAt(column(name)));
    std::vector<const Column *> measureColumns;
    measureColumns.reserve(definition_.measures.size());
    for (const CubeMeasure &measure : definition_.measures)
        measureColumns.push_back(&store.ColumnAt(column(measure.field)));
    std::vector<std::pair<int, const ValueFilter *>> filters;
    filters.reserve(definition_.filters.size());
    for (const ValueFilter &filter : definition_.filters)
        filters.emplace_back(column(filter.field), &filter);

    const size_t measures = measureColumns.size();
    Groups rowGroups, columnGroups;
    // The accumulators of every cell of full keys, measure after measure, found by the pair of group numbers.
    std::unordered_map<quint64, size_t> cellIndex;
    std::vector<Accumulator> accumulators;
    std::string rowKey, columnKey;
    for (const int row : data.StoreRows()) {
        bool kept = true;
        // A row has to pass every filter, and within one filter a single matching value is enough.
        // An allowed null matches only null, and a filter without values lets no row through.
        for (const auto &[index, filter] : filters) {
            const QVariant value = store.Value(row, index);
            kept = kept && std::any_of(filter->values.begin(), filter->values.end(), [&](const QVariant &allowed) {
                       return HasValue(allowed) == HasValue(value)
                              && (!HasValue(value) || CompareValues(allowed, value) == 0);
                   });
        }
        if (!kept)
            continue;
        // Counts the rows that pass the filters, even those whose measures are all null.
        ++counted_;
        rowKey.clear();
        for (Dictionary &dimension : rowDimensions) {
            const quint32 code = dimension.CodeOf(row);
            // The fixed width of four bytes per code keeps different tuples from packing into the
            // same string.
            rowKey.append(reinterpret_cast<const char *>(&code), sizeof code);
        }
        columnKey.clear();
        for (Dictionary &dimension : columnDimensions) {
            const quint32 code = dimension.CodeOf(row);
            columnKey.append(reinterpret_cast<const char *>(&code), sizeof code);
        }
        // The row group goes in the upper 32 bits and the column group in the lower: groups 2 and
        // 5 give 8589934597. The loop after the rows splits it the same way.
        const quint64 cell = (quint64(rowGroups.GroupOf(rowKey)) << 32) | columnGroups.GroupOf(columnKey);
        // Maps to a position rather than a pointer, as the vector moves when it grows. With three
        // measures, the cells start at 0, 3, 6 and so on.
        const auto [found, added] = cellIndex.try_emplace(cell, accumulators.size());
        if (added)
            accumulators.resize(accumulators.size() + measures);
        // Must be taken after the resize, which may have moved the accumulators.
        Accumulator *values = accumulators.data() + found->second;
        for (size_t m = 0; m < measures; ++m) {
            const Column &source = *measureColumns[m];
            // Nulls are left out of the count too, so an average divides by the values present and
            // not by the rows.
            if (source.IsNull(row))
                continue;
            const FieldType type = source.Type();
            // A measure of another type counts its values, as it is offered only for the count.
            values[m].Add(IsFloatType(type)                                   ? source.FloatAt(row)
                          : IsIntegerType(type) || type == FieldType::Boolean ? double(source.IntegerAt(row))
                                                                              : 0.0);
        }
    }

    // Subtotals and totals are sums of the groups' cells, not of the rows again.
    std::vector<PivotKey> rowKeys(rowGroups.Count()), columnKeys(columnGroups.Count());
    // Decodes each group once here, since many cells may share it.
    for (quint32 g = 0; g < rowGroups.Count(); ++g)
        rowKeys[g] = rowGroups.KeyOf(g, rowDimensions);
    for (quint32 g = 0; g < columnGroups.Count(); ++g)
        columnKeys[g] = columnGroups.KeyOf(g, columnDimensions);
    for (const auto &[cell, index] : cellIndex) {
        const PivotKey &rowFull = rowKeys[cell >> 32];
        const PivotKey &columnFull = columnKeys[cell & 0xFFFFFFFF];
        const std::vector<Accumulator> values(accumulators.begin() + qsizetype(index),
                                              accumulators.begin() + qsizetype(index + measures));
        // Both loops include length 0, the total, and the full length, the cell itself. Two row
        // dimensions and one column dimension spread each full cell over 3 x 2 = 6 cells.
        for (qsizetype r = 0; r <= rowFull.size(); ++r) {
            for (qsizetype c = 0; c <= columnFull.size(); ++c)
                Merge(cells_[{rowFull.mid(0, r), columnFull.mid(0, c)}], values);
        }
    }
    // Sorts the keys for Headers, which needs equal prefixes side by side, and drops keys that
    // compare as equal, just as cells_ joins them.
    std::set<PivotKey, bool (*)(const PivotKey &, const PivotKey &)> rowSet(KeyLess), columnSet(KeyLess);
    rowSet.insert(rowKeys.begin(), rowKeys.end());
    columnSet.insert(columnKeys.begin(), columnKeys.end());
    rowHeaders_ = Headers(rowSet, int(rowDimensions.size()));
    columnHeaders_ = Headers(columnSet, int(columnDimensions.size()));
}

// A shorter key asks for a subtotal and two empty keys for the grand total. Null means that no
// counted row falls on the pair, that the measure is out of range or that the cell has no values.
// A count therefore gives 0 for a cell with only nulls but null for a pair that never occurred.
QVariant PivotTable::Value(const PivotKey &row, const PivotKey &column, int measure) const
{
    const auto found = cells_.find({row, column});
    if (found == cells_.end() || measure < 0 || measure >= int(found->second.size()))
        return NullValue();
    return found->second[size_t(measure)].Result(definition_.measures[size_t(measure)].function);
}

QString PivotTable::KeyText(const QVariant &key)
{
    return HasValue(key) ? ToText(key) : QStringLiteral("(vacío)");
}

void SaveCubeFile(const QString &path, const CubeDefinition &definition)
{
    QJsonObject object{{u"tipo"_qs, u"cubo"_qs}, {u"version"_qs, FileVersion}, {u"cubo"_qs, definition.ToJson()}};
    ReplaceFile(path, QJsonDocument(object).toJson());
}

CubeDefinition LoadCubeFile(const QString &path)
{
    const QJsonObject object = ReadDocument(path, "cubo");
    // The definition's own errors do not name the file, so they are replaced by one that does. A
    // "cubo" entry that is missing or no object reads as empty and fails for its missing lists.
    try {
        return CubeDefinition::FromJson(object.value(u"cubo").toObject());
    } catch (const FileError &) {
        Damaged(path);
    }
}

void SaveSliceFile(const QString &path, const SliceLayout &layout)
{
    // LoadSliceFile compares with these same three words, so both places have to change together.
    const char *chart = layout.chart == SliceLayout::Chart::Bars    ? "barras"
                        : layout.chart == SliceLayout::Chart::Lines ? "lineas"
                                                                    : "torta";
    QJsonObject object{{u"tipo"_qs, u"corte"_qs},
                       {u"version"_qs, FileVersion},
                       {u"grafica"_qs, QString::fromLatin1(chart)},
                       {u"cubo"_qs, layout.definition.ToJson()}};
    ReplaceFile(path, QJsonDocument(object).toJson());
}

SliceLayout LoadSliceFile(const QString &path)
{
    const QJsonObject object = ReadDocument(path, "corte");
    SliceLayout layout;
    // A missing or unknown name matches none of the three and counts as damage instead of falling
    // back to a default chart.
    const QString chart = object.value(u"grafica").toString();
    if (chart == u"lineas")
        layout.chart = SliceLayout::Chart::Lines;
    else if (chart == u"torta")
        layout.chart = SliceLayout::Chart::Pie;
    else if (chart != u"barras")
        Damaged(path);
    try {
        layout.definition = CubeDefinition::FromJson(object.value(u"cubo").toObject());
    } catch (const FileError &) {
        Damaged(path);
    }
    return layout;
}

} // namespace tavrin
