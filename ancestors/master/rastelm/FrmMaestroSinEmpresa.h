#pragma once

#include "ancestors/master/FrmFormaMaestro.h"

namespace tavrin {

class TfrmMaestroSinEmpresa;

namespace UGNNRMSE {
/// The session of the master screens without a company selector; the host fills the launch parameters and the
/// application's tag, which stays the company that the tools read.
TAVRIN_API extern SessionVariables Session;
TAVRIN_API extern QPointer<TfrmMaestroSinEmpresa> frmMaestroSinEmpresa;
} // namespace UGNNRMSE

/// The master form for screens that run without a company selector: the same toolbar, grid and record view, menus,
/// tools and filters as `TfrmFormaMaestro`, whose implementation it is. The user never switches company here; the
/// filters add no company condition, the group delete asks only once, and the Edit menu copies the focused
/// control's selection rather than the record.
class TAVRIN_API TfrmMaestroSinEmpresa : public TfrmFormaMaestro {
    Q_OBJECT

public:
    explicit TfrmMaestroSinEmpresa(QWidget *parent = nullptr);

    // Offered to the menus and controls of derived screens; the form wires none of them.
    /// Closes the form.
    void MenuItem5Click();
    /// Cuts the record.
    void MenuItem7Click();
    /// Pastes the clipboard into the focused edit, or its picture into the focused image.
    void MenuItem9Click();
    /// The query by example, as "QBE".
    void MenuItem11Click();
    /// Shows or hides the record view.
    void MenuItem12Click();
    /// The calculator.
    void dddd1Click();

    /// A plain navigator on the same data, for derived screens; hidden, as the permissions act on `KNvgdrFrm` only.
    TDBNavigator *DBNFrm = nullptr;
};

} // namespace tavrin
