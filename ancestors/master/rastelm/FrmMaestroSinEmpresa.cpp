#include "ancestors/master/rastelm/FrmMaestroSinEmpresa.h"

#include "framework/controls/SDBControls.h"

#include "platform/widgets/DBNavigator.h"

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
    options.taskNumberFromCommandLine = true;
    options.wholePermissionsOnly = true;
    options.helpPerModule = true;
    options.gridColourMenu = false;
    options.catalogueShortcuts = true;
    options.catalogueEntriesAtStart = false;
    options.linkAddsRecord = false;
    options.soundAfterOpen = false;
    options.qbeShowsGrid = false;
    options.tableMenuSwitchesView = false;
    return options;
}

} // namespace

TfrmMaestroSinEmpresa::TfrmMaestroSinEmpresa(QWidget *parent) : TfrmFormaMaestro(parent, WithoutCompany())
{
    setObjectName(QStringLiteral("frmMaestroSinEmpresa"));
    SpdBttnGraph->setToolTip(QStringLiteral("Cubos/Graficas"));
    SpBAyuda->setToolTip(QStringLiteral("Combinación Word"));
    // The spreadsheet export tells what it does in the status panel only, not in a hint over the button.
    SpExportaExcel->setStatusTip(SpExportaExcel->toolTip());
    SpExportaExcel->setToolTip(QString());
    DBGFrm->SetColorFoco(QColor(0x00, 0x80, 0xC0));
    Ayuda1->setShortcut(QKeySequence(Qt::Key_F1));
    AcercaDe1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    resize(788, 495 + menuBar()->sizeHint().height());

    using Nav = TDBNavigator::Button;
    const char *const hints[] = {"Primero", "Anterior", "Siguiente", "Ultimo",    "Nuevo",
                                 "Borrar",  "Editar",   "Aplicar",   "Descartar", "Refrescar"};
    DBNFrm = new TDBNavigator(PnlMenu);
    DBNFrm->setObjectName(QStringLiteral("DBNFrm"));
    DBNFrm->SetDataSource(dtsFrm);
    for (int index = 0; index < TDBNavigator::ButtonCount; ++index) {
        const bool shown = index <= int(Nav::Cancel);
        DBNFrm->SetButtonVisible(Nav(index), shown);
        DBNFrm->ButtonAt(Nav(index)).setAutoRaise(true);
        if (index < int(std::size(hints))) {
            const QString hint = QString::fromUtf8(hints[index]);
            for (TDBNavigator *navigator :
                 {static_cast<TDBNavigator *>(DBNFrm), static_cast<TDBNavigator *>(KNvgdrFrm)}) {
                navigator->ButtonAt(Nav(index)).setToolTip(hint);
                navigator->ButtonAt(Nav(index)).setAccessibleName(hint);
            }
        }
    }
    DBNFrm->setGeometry(142, 2, 252, 28);
    // It lies under the navigator that the permissions act on, and would show its own buttons, which know nothing of
    // them, wherever that one hides one; so it stays hidden until a derived screen shows it for a use of its own.
    DBNFrm->stackUnder(KNvgdrFrm);
    DBNFrm->hide();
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
