#include "ancestors/master/rastelm/FrmMaestroSinEmpresa.h"

#include "framework/controls/SDBControls.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolButton>

namespace tavrin {

namespace UGNNRMSE {
SessionVariables Session;
QPointer<TfrmMaestroSinEmpresa> frmMaestroSinEmpresa;
} // namespace UGNNRMSE

namespace {

MasterOptions WithoutCompany()
{
    MasterOptions options;
    options.session = &UGNNRMSE::Session;
    options.companySelector = false;
    options.menuCopiesRecord = false;
    options.confirmDeletes = false;
    return options;
}

} // namespace

TfrmMaestroSinEmpresa::TfrmMaestroSinEmpresa(QWidget *parent) : TfrmFormaMaestro(parent, WithoutCompany())
{
    setObjectName(QStringLiteral("frmMaestroSinEmpresa"));
    SpdBttnGraph->setToolTip(QStringLiteral("Cubos/Graficas"));
    SpBAyuda->setToolTip(QStringLiteral("Combinación Word"));
    DBGFrm->SetColorFoco(QColor(0x00, 0x80, 0xC0));
    Ayuda1->setShortcut(QKeySequence(Qt::Key_F1));
    AcercaDe1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    resize(788, 495 + menuBar()->sizeHint().height());
}

void TfrmMaestroSinEmpresa::MenuItem5Click()
{
    close();
}

void TfrmMaestroSinEmpresa::MenuItem7Click()
{
    SpbCortarClick();
}

void TfrmMaestroSinEmpresa::MenuItem9Click()
{
    QWidget *focused = QApplication::focusWidget();
    if (auto *edit = qobject_cast<QLineEdit *>(focused))
        edit->paste();
    else if (auto *image = qobject_cast<SDBImage *>(focused))
        image->setPixmap(QApplication::clipboard()->pixmap());
}

void TfrmMaestroSinEmpresa::MenuItem11Click()
{
    if (DBQbe1->isEnabled())
        DBQbe1->animateClick();
}

void TfrmMaestroSinEmpresa::MenuItem12Click()
{
    SpeedButton1Click();
}

void TfrmMaestroSinEmpresa::dddd1Click()
{
    Calculadora();
}

} // namespace tavrin
