#include "hosts/screens/AplazarVacaciones.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrin {

TFrmAplazarVacaciones::TFrmAplazarVacaciones(QWidget *parent) : UGnProce::TFrmFormaProcesos(parent)
{
    setObjectName(QStringLiteral("FrmAplazarVacaciones"));
    setWindowTitle(QStringLiteral("Aplazamiento de Vacaciones"));
    NotasTavrin->FTituloForma = windowTitle();
    auto *work = qobject_cast<QVBoxLayout *>(ScBFrm->layout());
    auto *heading = new QLabel(QStringLiteral("Aplaza los días de vacaciones programados que caen dentro de una "
                                              "ausencia del empleado."), ScBFrm);
    heading->setWordWrap(true);
    work->insertWidget(0, heading);
}

} // namespace tavrin
