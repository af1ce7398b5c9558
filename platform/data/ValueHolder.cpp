#include "platform/data/ValueHolder.h"

#include "platform/core/Format.h"

namespace tavrin {

QString ValueHolder::AsString() const
{
    const QVariant value = Value();
    if (!HasValue(value))
        return {};
    // A date field shows no time and a time field no date, whatever the value carries.
    switch (DataType()) {
    case FieldType::Date:
        return DateToText(ToDateTime(value));
    case FieldType::Time:
        return TimeToText(ToDateTime(value));
    default:
        return ToText(value);
    }
}

} // namespace tavrin
