#pragma once

#include "platform/data/FieldDef.h"

#include <QByteArray>

#include <bit>
#include <vector>

namespace tavrin {

/// The values of one field: eight bytes a row, and one shared buffer for texts (UTF-8) and bytes.
class TAVRIN_API Column {
public:
    explicit Column(FieldType type) : type_(type) {}

    [[nodiscard]] FieldType Type() const { return type_; }
    [[nodiscard]] int Size() const { return int(cells_.size()); }

    [[nodiscard]] bool IsNull(int row) const { return nulls_[row] != 0; }
    [[nodiscard]] QVariant Value(int row) const;
    /// Converts the value to the column's type.
    void Set(int row, const QVariant &value);
    void Append(const QVariant &value);
    void Append(const Column &more);

    // For bulk work, without a QVariant per cell. Each suits only the types it names.

    /// Integer types and Boolean; for the date and time types, `DateTime::Milliseconds`.
    [[nodiscard]] qint64 IntegerAt(int row) const { return cells_[row]; }
    /// Float types.
    [[nodiscard]] double FloatAt(int row) const { return std::bit_cast<double>(cells_[row]); }
    /// Text types, as UTF-8, and binary types. Valid until the column changes.
    [[nodiscard]] QByteArrayView BytesAt(int row) const;
    void AppendNull();
    void AppendInteger(qint64 value);
    void AppendFloat(double value) { AppendInteger(std::bit_cast<qint64>(value)); }
    void AppendBytes(QByteArrayView bytes);

    /// The bytes that the column occupies, to cut a result into batches by.
    [[nodiscard]] qint64 ByteSize() const { return qint64(cells_.size()) * 9 + buffer_.size(); }

    /// The column as it travels. `Unpack` checks everything and raises a conversion error for damaged bytes.
    [[nodiscard]] QByteArray Pack() const;
    [[nodiscard]] static Column Unpack(FieldType type, QByteArrayView packed);

private:
    [[nodiscard]] bool HoldsBytes() const { return IsTextType(type_) || IsBinaryType(type_); }
    [[nodiscard]] qint64 Encode(const QVariant &converted);
    [[nodiscard]] qint64 StoreBytes(QByteArrayView bytes);
    void Compact();

    FieldType type_;
    std::vector<qint64> cells_;
    std::vector<quint8> nulls_;
    QByteArray buffer_;
    qint64 unusedBytes_ = 0;
};

/// Rows held as typed columns: a whole result, or one batch of it.
class TAVRIN_API RowSet {
public:
    RowSet() = default;
    explicit RowSet(FieldDefList fields);
    /// Raises a conversion error unless the columns match the fields and are equally long.
    RowSet(FieldDefList fields, std::vector<Column> columns);

    [[nodiscard]] const FieldDefList &Fields() const { return fields_; }
    [[nodiscard]] int ColumnCount() const { return int(columns_.size()); }
    [[nodiscard]] int RowCount() const { return columns_.empty() ? 0 : columns_.front().Size(); }
    [[nodiscard]] const Column &ColumnAt(int index) const { return columns_[index]; }
    /// Whoever appends to one column appends to all.
    [[nodiscard]] Column &ColumnAt(int index) { return columns_[index]; }
    [[nodiscard]] qint64 ByteSize() const;

    [[nodiscard]] QVariant Value(int row, int column) const { return columns_[column].Value(row); }
    [[nodiscard]] QVariantList Row(int row) const;
    /// Missing and empty values are null. Adds nothing when one cannot be converted.
    void AppendRow(const QVariantList &values);
    /// Adds the next batch. A set without fields takes those of its first batch.
    void Append(RowSet batch);

private:
    FieldDefList fields_;
    std::vector<Column> columns_;
};

} // namespace tavrin
