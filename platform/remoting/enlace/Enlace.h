#pragma once

#include "platform/core/Export.h"

#include <QString>
#include <QUuid>

namespace tavrin::enlace {

// The in-process class that the product creates for protocols other than its own: once told the protocol and the
// server through the method `Set_Appserver`, it connects to that server over the wire and hands it every call.
// The class it asks the server for is the server's "Clase" setting, else the program identifier under which it was
// made. `Set_Appserver` takes the protocol's name and the server computer, and raises when it cannot connect.

inline const QString ProgramId = QStringLiteral("Tavrin.Enlace");
inline const QUuid ClassId = QUuid::fromString(QStringLiteral("{6E1C2A57-3B4D-4F0A-9C8E-2D7B5A1F40C3}"));
inline const QString LibraryName = QStringLiteral("TavrinEnlace.dll");

} // namespace tavrin::enlace

namespace tavrin {
class RemoteModule;
}

namespace tavrin::enlace {

/// A new module of the class, for a library of its own that registers under other names and hands its classes on:
/// a module's proxy. The caller owns it.
[[nodiscard]] TAVRIN_API RemoteModule *CreateModule(const char16_t *programId);

} // namespace tavrin::enlace
