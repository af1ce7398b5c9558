#pragma once

#include "platform/design/PaletteEntry.h"

namespace tavrin {

/// The page of the server-side and connection classes, as the older design package registers them.
inline const QString dataAccessPage = QStringLiteral("Nolvo Data Access");
/// The page of the framework's connection and dataset classes in the newer edition.
inline const QString dataConnectionPage = QStringLiteral("Tavrin SV Data Connection");
/// The page of the data-aware controls that a record view is drawn with.
inline const QString dataControlsPage = QStringLiteral("Tavrin SV Data Controls");

/// `SDatabase`, `SDCOMConnection`, `SProvider` and `SQuery`, in this order.
[[nodiscard]] TAVRIN_API Palette DataAccessPalette();
/// `SDatabase`, `SQuery`, `SProvider`, `SDCOMConnection`, `SClientDataSet` and `SDataSource`, in this order.
[[nodiscard]] TAVRIN_API Palette DataConnectionPalette();
/// The data-aware controls, each with its field name chosen from a list.
[[nodiscard]] TAVRIN_API Palette DataControlsPalette();

} // namespace tavrin
