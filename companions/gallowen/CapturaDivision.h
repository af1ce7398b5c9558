#pragma once

#include "platform/core/Export.h"

#include <cstdint>

class QWidget;

namespace tavrin {
class TRemoteServer;
}

/// Lets the user choose a political division: country, department, municipality and locality, read through the
/// server's ad-hoc provider from the countries (GN_PAISE) and the divisions (GN_DIVIP: a department has municipality
/// 0, a municipality locality 0). The four codes come in as the division to start from (0 for none) and go out as the
/// one chosen; a cancelled dialog leaves them as they came.
TAVRIN_EXPORT void CapturaDivision2(tavrin::TRemoteServer *server, QWidget *window, std::int32_t *pais,
                                    std::int32_t *departamento, std::int32_t *municipio, std::int32_t *localidad);
