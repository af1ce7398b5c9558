#pragma once

#include "platform/core/Export.h"
#include "platform/core/WideString.h"

// The workstation's update settings live in "C:\Tavrin\Version\Actualizacion.ini", written by the installation:
//
//   [Actualizacion]
//   Efectuar=S                 ; "S": program files are brought up to date before they start; anything else: never
//   Directorio=/srv/tavrin     ; the server's update folder, the root of the installation tree there
//
// A missing file, section or key means: no updates. Both words that the callers pass (taken from the program's
// link) are accepted and not used; they are part of the calls so that the rule can grow without changing callers.
// Nothing is cached: the file is read at each call.

/// Whether the program named by the two words is to be brought up to date.
TAVRIN_EXPORT bool DBEfectuarActualizacionUsuario(TavrinWideString first, TavrinWideString second);
/// The server's update folder, passed out through `folder`; false, leaving `folder` alone, when none is set.
TAVRIN_EXPORT bool DBDirectorioActualizacionUsuario(TavrinWideString first, TavrinWideString second,
                                                    TavrinWideString *folder);
