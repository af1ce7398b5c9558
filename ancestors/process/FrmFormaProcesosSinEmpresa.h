#pragma once

#include "ancestors/process/FrmFormaProcesos.h"

namespace tavrin::UGNPSE50 {

/// The session of the process screens without a company selector. A host that wants a link's filter applied sets
/// `gBoParametro` and `gBoHipervinculo` itself before it shows the screen.
TAVRIN_API extern ProcessSessionVariables Session;

/// The process form for screens that run in the company of the permission text: no company selector, the menu's
/// task number under the machine's keys, the text export only, and "Administrador de Tareas" under
/// "E&xportar Datos".
class TAVRIN_API TfrmFormaProcesos : public UGnProce::TFrmFormaProcesos {
    Q_OBJECT

public:
    explicit TfrmFormaProcesos(QWidget *parent = nullptr);

protected:
    [[nodiscard]] std::unique_ptr<UGnProce::ProcessStartUp> MakeStartUp() override;
    /// The form comes up in the middle of the screen.
    void showEvent(QShowEvent *event) override;

private:
    bool centred_ = false;
};

} // namespace tavrin::UGNPSE50
