#pragma once

#include "platform/core/Export.h"

#include <QStringList>

namespace tavrin {

class ServerDatabase;

/// The statements that make the product's tables on that kind of database, each creating only what is missing.
[[nodiscard]] TAVRIN_API QStringList SchemaStatements(const QString &driverName);

/// Creates the tables that are missing, all or none.
TAVRIN_API void CreateSchema(ServerDatabase &database);

} // namespace tavrin
