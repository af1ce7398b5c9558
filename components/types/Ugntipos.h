#pragma once

#include <QString>

#include <array>

namespace tavrin {

/// The companies read from the drivers file: row 0 holds the company codes ("Driver" + i), row 1 their names
/// ("DrvNom" + i).
using TgArArregloEmp = std::array<std::array<QString, 200>, 2>;

} // namespace tavrin
