#include "ancestors/report/Abernil.h"

#include "ancestors/report/ReportStartUp.h"

namespace tavrin::Abernil {

namespace Upararep {
SessionVariables Session;
} // namespace Upararep

TfrmFormaReporte::TfrmFormaReporte(QWidget *parent) : tavrin::TfrmFormaReporte(Upararep::Session, parent, false) {}

std::unique_ptr<SessionStartUp> TfrmFormaReporte::MakeStartUp()
{
    return std::make_unique<ReportStartUp>(*this, true);
}

} // namespace tavrin::Abernil
