#pragma once

#include <QString>

#include <array>

namespace tavrin {

/// One row of the substitution table of the documents library's keyless text packer: its number, from 1, and its two
/// codes. The table's values belong to that library.
struct TgRcCodigos {
    qint16 lSmNumero = 0;
    quint8 lChCarNormal = 0;
    quint8 lChCarAlterno = 0;
};

/// The companies read from the drivers file: row 0 holds the company codes ("Driver" + i), row 1 their names
/// ("DrvNom" + i).
using TgArArregloEmp = std::array<std::array<QString, 200>, 2>;

} // namespace tavrin
