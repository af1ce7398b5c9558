#pragma once

#include "platform/data/DataSet.h"

#include <QJsonObject>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace tavrin {

enum class Aggregate { Sum = 1, Count = 2, Min = 3, Max = 4, Average = 5 };

struct CubeMeasure {
    QString field;
    Aggregate function = Aggregate::Sum;
    QString caption;

    friend bool operator==(const CubeMeasure &, const CubeMeasure &) = default;
};

/// Keeps only rows whose field holds one of the values; null stands for the empty value.
struct ValueFilter {
    QString field;
    QVariantList values;

    /// Values compare as values: a number read back from a file equals the number written.
    friend TAVRIN_API bool operator==(const ValueFilter &left, const ValueFilter &right);
};

/// What a cube shows: the fields along its rows and columns, its measures and its filters. It holds no rows, so a
/// stored cube opens on whatever data its screen has now.
struct CubeDefinition {
    QStringList rows;
    QStringList columns;
    std::vector<CubeMeasure> measures;
    std::vector<ValueFilter> filters;
    /// Captions of the dimension fields, by field name.
    std::map<QString, QString> captions;

    [[nodiscard]] QJsonObject ToJson() const;
    /// Raises a file error for a definition that is not whole.
    [[nodiscard]] static CubeDefinition FromJson(const QJsonObject &object);
    friend bool operator==(const CubeDefinition &, const CubeDefinition &) = default;
};

/// One value of a measure over a group of rows: as SQL computes it, nulls left out; null when no value counted.
struct Accumulator {
    double sum = 0;
    qint64 count = 0;
    double minimum = 0;
    double maximum = 0;

    void Add(double value);
    [[nodiscard]] QVariant Result(Aggregate function) const;
};

/// The keys of one header, outermost first. A total stands for the fields it leaves out by being shorter.
using PivotKey = QVariantList;

/// A computed cube: every cell, with the subtotals of each level and the grand totals along both axes.
class TAVRIN_API PivotTable {
public:
    /// Raises a database error naming a field that the data lacks.
    PivotTable(const TDataSet &data, CubeDefinition definition);

    [[nodiscard]] const CubeDefinition &Definition() const { return definition_; }
    /// The headers in display order: each group followed by its subtotals and the grand total last.
    [[nodiscard]] const std::vector<PivotKey> &RowHeaders() const { return rowHeaders_; }
    [[nodiscard]] const std::vector<PivotKey> &ColumnHeaders() const { return columnHeaders_; }
    /// The value of a measure where a row and a column header meet; null when no row falls there.
    [[nodiscard]] QVariant Value(const PivotKey &row, const PivotKey &column, int measure) const;
    /// Rows of the data that passed the filters.
    [[nodiscard]] int RowsCounted() const { return counted_; }

    /// How a key reads in a header: null is "(vacío)".
    [[nodiscard]] static QString KeyText(const QVariant &key);

private:
    CubeDefinition definition_;
    std::map<std::pair<PivotKey, PivotKey>, std::vector<Accumulator>,
             bool (*)(const std::pair<PivotKey, PivotKey> &, const std::pair<PivotKey, PivotKey> &)>
        cells_;
    std::vector<PivotKey> rowHeaders_;
    std::vector<PivotKey> columnHeaders_;
    int counted_ = 0;
};

/// The cube file: its definition, versioned. Written beside and renamed.
TAVRIN_API void SaveCubeFile(const QString &path, const CubeDefinition &definition);
/// Raises a file error with a Spanish message for a missing, damaged or foreign file.
[[nodiscard]] TAVRIN_API CubeDefinition LoadCubeFile(const QString &path);

/// How a slice is laid out for its user: the chart kind and the axes it shows.
struct SliceLayout {
    enum class Chart { Bars, Lines, Pie } chart = Chart::Bars;
    CubeDefinition definition;
};
TAVRIN_API void SaveSliceFile(const QString &path, const SliceLayout &layout);
[[nodiscard]] TAVRIN_API SliceLayout LoadSliceFile(const QString &path);

} // namespace tavrin
