#pragma once

#include "documents/office/UgnExpor.h"

namespace tavrin {

class TDataSet;

/// The master form's own field chooser for "Exportar Excel": the same two lists as the library's export dialog, and
/// an export with the form's settings for the title row, the column width and the spreadsheet program.
class TAVRIN_API TFrmExcelex : public TFrmExporta {
    Q_OBJECT

public:
    explicit TFrmExcelex(QWidget *owner = nullptr);
    ~TFrmExcelex() override;

    /// Fills the lists, shows the dialog and, on "&Aceptar", exports the chosen fields in their order. `FCampos` is
    /// not read; `FExporta` is always false on return. Errors of the export reach the caller once the wait window
    /// is gone.
    void PStGn_CamposExp(TDataSet *FDataset, QStringList &FCampos, bool &FExporta, const QString &pStTipoUsuario);
};

} // namespace tavrin
