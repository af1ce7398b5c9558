#pragma once

#include "platform/design/PaletteEntry.h"

namespace tavrin {

/// The business components' page.
inline const QString componentsPage = QStringLiteral("Tavrin SV");
/// Their second page, which holds the menu look.
inline const QString componentsSecondPage = QStringLiteral("Tavrin SV 2");
/// The page of the outside report pack's data bridge, in the newer edition.
inline const QString frxPage = QStringLiteral("Tavrin SV FrxDBComponents");
/// The pages of the outside packs, named after them.
inline const QString grabBarPage = QStringLiteral("DFS");
inline const QString mapiPage = QStringLiteral("MAPI");
inline const QString checkPage = QStringLiteral("PCheck");

/// The business components' pages as the design package registers them: its components page, then the splitter
/// bar, the mail sender, the check box and the menu look on the pages of their packs.
[[nodiscard]] TAVRIN_API Palette ComponentPalette();

/// The newer edition: the framework's connection and dataset classes and the data-aware controls first, then the
/// components page with the query-by-example button in front and the outside database export, then the report
/// pack's page, then the same outside packs.
[[nodiscard]] TAVRIN_API Palette NewerComponentPalette();

/// Every class that a stored form of either edition may name, each once: what `FormReader` takes.
[[nodiscard]] TAVRIN_API Palette FormPalette();

} // namespace tavrin
