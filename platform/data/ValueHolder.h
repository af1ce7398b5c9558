#pragma once

#include "platform/data/FieldDef.h"

namespace tavrin {

/// The typed readers and writers that fields and parameters share. Null reads as "", 0 or false.
class TAVRIN_API ValueHolder {
public:
    virtual ~ValueHolder() = default;

    [[nodiscard]] virtual QVariant Value() const = 0;
    [[nodiscard]] virtual FieldType DataType() const = 0;

    [[nodiscard]] bool IsNull() const { return !HasValue(Value()); }
    [[nodiscard]] QString AsString() const;
    [[nodiscard]] int AsInteger() const { return ToInteger(Value()); }
    [[nodiscard]] qint64 AsLargeInt() const { return ToLargeInteger(Value()); }
    [[nodiscard]] double AsFloat() const { return ToFloat(Value()); }
    [[nodiscard]] bool AsBoolean() const { return ToBoolean(Value()); }
    [[nodiscard]] DateTime AsDateTime() const { return ToDateTime(Value()); }
    [[nodiscard]] QByteArray AsBytes() const { return ToBytes(Value()); }

    void SetValue(const QVariant &value) { Assign(value, TypeOfValue(value)); }
    void Clear() { Assign(NullValue(), FieldType::Unknown); }
    void SetAsString(const QString &value) { Assign(value, FieldType::String); }
    void SetAsSmallInt(int value) { Assign(value, FieldType::SmallInt); }
    void SetAsInteger(int value) { Assign(value, FieldType::Integer); }
    void SetAsLargeInt(qint64 value) { Assign(value, FieldType::LargeInt); }
    void SetAsFloat(double value) { Assign(value, FieldType::Float); }
    void SetAsBoolean(bool value) { Assign(value, FieldType::Boolean); }
    void SetAsDateTime(DateTime value) { Assign(ToValue(value), FieldType::DateTime); }
    void SetAsBytes(const QByteArray &value) { Assign(value, FieldType::Blob); }

protected:
    /// `type` is the type that the caller wrote; Unknown for null.
    virtual void Assign(const QVariant &value, FieldType type) = 0;
};

} // namespace tavrin
