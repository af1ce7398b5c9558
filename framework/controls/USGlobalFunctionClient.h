#pragma once

#include "platform/core/Export.h"

#include <QString>

namespace tavrin {

class TDataSource;

namespace Usglobalfunctionclient {

/// Whether a control of that field must look required. Only a framework data source over a full-edition client
/// dataset that knows the field to be optional says no; anything else, an error too, counts as required, so that a
/// doubt never paints a field as optional.
[[nodiscard]] TAVRIN_API bool IsRequiredField(TDataSource *source, const QString &fieldName) noexcept;

} // namespace Usglobalfunctionclient

using Usglobalfunctionclient::IsRequiredField;

} // namespace tavrin
