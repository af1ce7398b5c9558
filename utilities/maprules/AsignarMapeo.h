#pragma once

#include "platform/core/WideString.h"
#include "platform/database/DbConnection.h"

/// Replaces the connection's map rules with those of the driver ("MSSQL", "ORA" or "PG", compared exactly); any other
/// name leaves it without rules. They count once the caller makes them the connection's own. The connection is
/// borrowed for the call; a null one is left alone.
TAVRIN_EXPORT void AsignarMapeo(tavrin::TDbConnection *Connection, const TavrinChar *DriverName);
