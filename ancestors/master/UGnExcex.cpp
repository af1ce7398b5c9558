#include "ancestors/master/UGnExcex.h"

#include "components/lists/KsCodigos.h"
#include "documents/office/UGnEspera.h"
#include "platform/widgets/MessageBox.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScopeGuard>

#include <memory>

namespace tavrin {

TFrmExcelex::TFrmExcelex(QWidget *owner) : TFrmExporta(owner)
{
    setObjectName(QStringLiteral("FrmExcelex"));
    resize(432, 348);
}

TFrmExcelex::~TFrmExcelex() = default;

void TFrmExcelex::PStGn_CamposExp(TDataSet *FDataset, QStringList &, bool &FExporta, const QString &pStTipoUsuario)
{
    const auto done = qScopeGuard([&FExporta] { FExporta = false; });
    FUsuario = pStTipoUsuario;
    if (FDataset != nullptr)
        LlenarCamposHabiles(*FDataset);
    if (ShowModal(*this) != QDialog::Accepted)
        return;
    const auto wait = std::make_unique<TFrmEspera>(this);
    wait->Label1->setText(QStringLiteral("Exportando a excel, espere un momento por favor."));
    wait->show();
    QCoreApplication::processEvents();
    scExcelExport1->SetBorderTitles({QColor(0xC0, 0xC0, 0xC0), QColor(Qt::black), TitleLine::Double});
    scExcelExport1->SetColumnWidth(100);
    scExcelExport1->SetExcelVisible(true);
    // This window already tells the user to wait.
    scExcelExport1->SetShowsWaitWindow(false);
    scExcelExport1->SetDataset(FDataset);
    scExcelExport1->SetCampos(LstCdgSeleccion->Codigos());
    scExcelExport1->ExportDataset();
    scExcelExport1->Disconnect(false);
}

} // namespace tavrin
