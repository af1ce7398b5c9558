#pragma once

#include "platform/core/DateTime.h"

#include <QVariant>

namespace tavrin {

// A value is a QVariant that is empty (never assigned), null, or holds a bool, an integer, a double, a QString,
// a QByteArray, a DateTime or a QVariantList of values.

[[nodiscard]] inline QVariant NullValue()
{
    return QVariant::fromValue(nullptr);
}
[[nodiscard]] inline QVariant ToValue(DateTime moment)
{
    return QVariant::fromValue(moment);
}

[[nodiscard]] inline bool IsEmpty(const QVariant &value)
{
    return !value.isValid();
}
[[nodiscard]] inline bool IsNull(const QVariant &value)
{
    return value.typeId() == QMetaType::Nullptr;
}
[[nodiscard]] inline bool HasValue(const QVariant &value)
{
    return !IsEmpty(value) && !IsNull(value);
}
[[nodiscard]] TAVRIN_API bool IsDateTime(const QVariant &value);
[[nodiscard]] TAVRIN_API bool IsInteger(const QVariant &value);
/// An integer or a floating number.
[[nodiscard]] TAVRIN_API bool IsNumber(const QVariant &value);

// Texts are read and written with the regional settings. Null and empty give "", 0 or false; what cannot be converted,
// or does not fit, raises a conversion error.
[[nodiscard]] TAVRIN_API QString ToText(const QVariant &value);
[[nodiscard]] TAVRIN_API int ToInteger(const QVariant &value);
[[nodiscard]] TAVRIN_API qint64 ToLargeInteger(const QVariant &value);
[[nodiscard]] TAVRIN_API double ToFloat(const QVariant &value);
[[nodiscard]] TAVRIN_API bool ToBoolean(const QVariant &value);
[[nodiscard]] TAVRIN_API DateTime ToDateTime(const QVariant &value);
/// Bytes as they are; anything else as its text in UTF-8.
[[nodiscard]] TAVRIN_API QByteArray ToBytes(const QVariant &value);

/// Negative, zero or positive. Null sorts first, texts by character code; a text is converted to the other's type.
[[nodiscard]] TAVRIN_API int CompareValues(const QVariant &left, const QVariant &right);

} // namespace tavrin
