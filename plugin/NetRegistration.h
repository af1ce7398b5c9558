#pragma once

#include "platform/core/Export.h"

#include <QString>

namespace tavrin::fenwarl {

/// Registers a library as a class of the current user for the runtime host "mscoree.dll", which finds the file
/// through its "CodeBase", so that no administrator is needed: the program identifier `progId` names the class
/// `className` with identifier `classId` ("{...}"), found in the file at `filePath`. A key that cannot be opened is
/// skipped; any other failure raises the registry's error.
TAVRIN_API void RegistrarServidorNet(const QString &progId, const QString &className, const QString &classId,
                                     const QString &publicKeyToken, const QString &filePath);

} // namespace tavrin::fenwarl
