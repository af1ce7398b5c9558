#pragma once

#include "components/types/Ugntipos.h"
#include "platform/core/Export.h"

#include <QStringList>

#include <array>

namespace tavrin::Empaquetar {

using tavrin::TgRcCodigos;

/// How far the second code of a row stands from its first.
inline constexpr int PackerDistance = 73;
/// Characters up to this position are packed through rows counted back by the position; later ones through their
/// own row.
inline constexpr int PackerPositionLimit = 24;
/// The longest text that the scrambler takes.
inline constexpr qsizetype ScrambleLimit = 254;

/// Built once, when the library is loaded.
[[nodiscard]] TAVRIN_API const std::array<TgRcCodigos, 256> &Table();

/// Texts here are of the system's 8-bit code page: a character it lacks is "?".
[[nodiscard]] TAVRIN_API QString Encripta(const QString &text);
/// Raises a conversion error for a group that is not a number.
[[nodiscard]] TAVRIN_API QString DesencriptaClave(const QString &text);
[[nodiscard]] TAVRIN_API QString Empaqueta(const QString &text);
[[nodiscard]] TAVRIN_API QString Desempaqueta(const QString &text);

/// The companies of the installation: codes and names, in file order, at most 200.
struct CompanyList {
    QStringList codes;
    QStringList names;
};
[[nodiscard]] TAVRIN_API CompanyList LeerEmpresas(const QString &iniFile);

} // namespace tavrin::Empaquetar
