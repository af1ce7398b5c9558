/*
 * Puts the standard map rules of a named driver into a connection's formats.
 */
#include "utilities/maprules/AsignarMapeo.h"

void AsignarMapeo(tavrin::TDbConnection *Connection, const TavrinChar *DriverName)
{
    if (!Connection)
        return;
    Connection->Formats().mapRules = tavrin::StandardMapRules(tavrin::FromWide(DriverName));
}
