#include "platform/cube/Pivot.h"

#include "platform/core/Errors.h"
#include "platform/core/Files.h"
#include "platform/core/Value.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <set>

namespace tavrin {

namespace {

constexpr int FileVersion = 1;
constexpr qint64 FileLimit = 4 << 20;

bool KeyLess(const PivotKey &left, const PivotKey &right)
{
    for (qsizetype i = 0; i < std::min(left.size(), right.size()); ++i) {
        const bool leftNull = !HasValue(left[i]);
        const bool rightNull = !HasValue(right[i]);
        if (leftNull != rightNull)
            return leftNull;
        if (leftNull)
            continue;
        const int order = CompareValues(left[i], right[i]);
        if (order != 0)
            return order < 0;
    }
    return left.size() < right.size();
}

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
        for (int level = depth - 1; level >= 1; --level) {
            const PivotKey prefix = sorted[i].mid(0, level);
            const bool last = i + 1 == sorted.size() || KeyLess(prefix, sorted[i + 1].mid(0, level)) ||
                              KeyLess(sorted[i + 1].mid(0, level), prefix);
            if (last)
                out.push_back(prefix);
        }
    }
    if (depth > 0 || out.empty())
        out.push_back({});
    return out;
}

const char *FunctionName(Aggregate function)
{
    switch (function) {
    case Aggregate::Sum: return "sum";
    case Aggregate::Count: return "count";
    case Aggregate::Min: return "min";
    case Aggregate::Max: return "max";
    case Aggregate::Average: return "avg";
    }
    return "sum";
}

[[noreturn]] void Damaged(const QString &path)
{
    throw FileError(QStringLiteral("El archivo %1 está dañado o no es un archivo de cubos de Tavrin.").arg(path));
}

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

bool operator==(const ValueFilter &left, const ValueFilter &right)
{
    if (left.field != right.field || left.values.size() != right.values.size())
        return false;
    for (qsizetype i = 0; i < left.values.size(); ++i) {
        const bool leftNull = !HasValue(left.values[i]);
        if (leftNull != !HasValue(right.values[i]) || (!leftNull && CompareValues(left.values[i], right.values[i]) != 0))
            return false;
    }
    return true;
}

void Accumulator::Add(double value)
{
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
    if (function == Aggregate::Count)
        return count;
    if (count == 0)
        return NullValue();
    switch (function) {
    case Aggregate::Sum: return sum;
    case Aggregate::Min: return minimum;
    case Aggregate::Max: return maximum;
    case Aggregate::Average: return sum / double(count);
    case Aggregate::Count: break;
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

CubeDefinition CubeDefinition::FromJson(const QJsonObject &object)
{
    const auto names = [&](const char *key) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isArray())
            throw FileError(QStringLiteral("La definición del cubo no está completa."));
        QStringList out;
        for (const QJsonValue &item : value.toArray()) {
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
    for (const QJsonValue &item : object.value(u"medidas").toArray()) {
        const QJsonObject measure = item.toObject();
        const QString function = measure.value(u"funcion").toString();
        CubeMeasure read{measure.value(u"campo").toString(), Aggregate::Sum, measure.value(u"titulo").toString()};
        bool known = false;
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
    for (const QJsonValue &item : object.value(u"filtros").toArray()) {
        const QJsonObject filter = item.toObject();
        ValueFilter read{filter.value(u"campo").toString(), {}};
        for (const QJsonValue &value : filter.value(u"valores").toArray())
            read.values.append(value.isNull() ? NullValue() : value.toVariant());
        definition.filters.push_back(read);
    }
    const QJsonObject captionObject = object.value(u"titulos").toObject();
    for (auto it = captionObject.begin(); it != captionObject.end(); ++it)
        definition.captions[it.key()] = it.value().toString();
    return definition;
}

PivotTable::PivotTable(const TDataSet &data, CubeDefinition definition)
    : definition_(std::move(definition)), cells_(PairLess)
{
    const auto column = [&](const QString &name) {
        const TField *field = data.FindField(name);
        if (field == nullptr || field->ColumnIndex() < 0)
            throw DatabaseError(QStringLiteral("El campo %1 no existe en los datos.").arg(name));
        return field->ColumnIndex();
    };
    std::vector<int> rowColumns, columnColumns, measureColumns;
    for (const QString &name : definition_.rows)
        rowColumns.push_back(column(name));
    for (const QString &name : definition_.columns)
        columnColumns.push_back(column(name));
    for (const CubeMeasure &measure : definition_.measures)
        measureColumns.push_back(column(measure.field));
    std::vector<std::pair<int, const ValueFilter *>> filters;
    for (const ValueFilter &filter : definition_.filters)
        filters.emplace_back(column(filter.field), &filter);

    const RowSet &store = data.Store();
    std::set<PivotKey, bool (*)(const PivotKey &, const PivotKey &)> rowKeys(KeyLess), columnKeys(KeyLess);
    const size_t measures = measureColumns.size();
    std::vector<double> values(measures);
    std::vector<bool> present(measures);
    for (const int row : data.StoreRows()) {
        bool kept = true;
        for (const auto &[index, filter] : filters) {
            const QVariant value = store.Value(row, index);
            kept = kept && std::any_of(filter->values.begin(), filter->values.end(), [&](const QVariant &allowed) {
                       return HasValue(allowed) == HasValue(value) && (!HasValue(value) || CompareValues(allowed, value) == 0);
                   });
        }
        if (!kept)
            continue;
        ++counted_;
        PivotKey rowKey, columnKey;
        for (const int index : rowColumns)
            rowKey.append(store.Value(row, index));
        for (const int index : columnColumns)
            columnKey.append(store.Value(row, index));
        rowKeys.insert(rowKey);
        columnKeys.insert(columnKey);
        for (size_t m = 0; m < measures; ++m) {
            const Column &values_ = store.ColumnAt(measureColumns[m]);
            present[m] = !values_.IsNull(row);
            if (!present[m])
                continue;
            if (IsFloatType(values_.Type()))
                values[m] = values_.FloatAt(row);
            else if (IsIntegerType(values_.Type()) || values_.Type() == FieldType::Boolean)
                values[m] = double(values_.IntegerAt(row));
            else
                values[m] = 0;
        }
        for (qsizetype r = 0; r <= rowKey.size(); ++r) {
            for (qsizetype c = 0; c <= columnKey.size(); ++c) {
                std::vector<Accumulator> &cell = cells_[{rowKey.mid(0, r), columnKey.mid(0, c)}];
                cell.resize(measures);
                for (size_t m = 0; m < measures; ++m) {
                    if (present[m])
                        cell[m].Add(values[m]);
                }
            }
        }
    }
    rowHeaders_ = Headers(rowKeys, int(rowColumns.size()));
    columnHeaders_ = Headers(columnKeys, int(columnColumns.size()));
}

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
    try {
        return CubeDefinition::FromJson(object.value(u"cubo").toObject());
    } catch (const FileError &) {
        Damaged(path);
    }
}

void SaveSliceFile(const QString &path, const SliceLayout &layout)
{
    const char *chart = layout.chart == SliceLayout::Chart::Bars ? "barras"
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
