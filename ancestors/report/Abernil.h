#pragma once

#include "ancestors/report/UPARAREP.h"

namespace tavrin::Abernil {

namespace Upararep {
/// The older build's own session variables.
TAVRIN_API extern SessionVariables Session;
} // namespace Upararep

/// The older build of the report form: the same form without the translation, on the older start-up.
class TAVRIN_API TfrmFormaReporte : public tavrin::TfrmFormaReporte {
    Q_OBJECT

public:
    explicit TfrmFormaReporte(QWidget *parent = nullptr);

protected:
    [[nodiscard]] std::unique_ptr<SessionStartUp> MakeStartUp() override;
};

} // namespace tavrin::Abernil
