#pragma once

#include "platform/core/Export.h"

#include <QStringList>

namespace tavrin {

class ServerDatabase;

/// The statements that make the product's tables on that kind of database, each creating only what is missing.
[[nodiscard]] TAVRIN_API QStringList SchemaStatements(const QString &driverName);

/// The statements that give the existing tables the columns that were added to them since they were made.
[[nodiscard]] TAVRIN_API QStringList MissingColumnStatements(ServerDatabase &database);

/// Creates the tables that are missing and adds the columns that an older database lacks, all or none.
TAVRIN_API void CreateSchema(ServerDatabase &database);

} // namespace tavrin
