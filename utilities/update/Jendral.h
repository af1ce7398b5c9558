#pragma once

#include "platform/core/Export.h"
#include "platform/core/WideString.h"

/// Starts the help program on the page of `topic`, a NUL-terminated text (null or blank: the help program alone).
/// The pages lie under the folder of key "ServidorWeb" of section "AYUDAS" of "C:\Tavrin\Version\help.ini" followed
/// by "\Ayudas", or under "C:\Tavrin\Ayuda" without it: a topic whose second and third letters are "GN" under
/// "Garh\GN", any other under "Ggen". Whether the program starts is not reported.
TAVRIN_EXPORT void ejecutarayuda(const char16_t *topic);

/// Shows the about window of the running program, modally: its description, path, date and version.
TAVRIN_EXPORT void veracercade();

/// Brings the local copy of a program file (a path below "C:\TAVRIN\") up to date from the server's update folder,
/// when the workstation's update settings ask for it. A missing local copy is copied at once; an older one is
/// replaced after the user has seen both versions. A copy replaces the file only once it is whole, and never while
/// another process has the file in use. Every problem is shown to the user and the call returns normally; only a
/// version section without the file's version, or a path that would leave the product folder, raises.
TAVRIN_EXPORT void actprogserv(TavrinWideString first, TavrinWideString second, TavrinWideString programPath);

/// The user's login name, NUL-terminated, into a buffer of at least 21 characters. A longer name does not fit and
/// leaves the buffer as it was.
TAVRIN_EXPORT void getusermachine(char16_t *buffer);
/// The computer's name, NUL-terminated, into a buffer of at least 16 characters: the host name up to its first
/// point, cut to 15 characters as the network names of workstations are.
TAVRIN_EXPORT void getnmbmachine(char16_t *buffer);
