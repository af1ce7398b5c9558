/*
 * Runs a modal window that loads a prepared report from disk, previews it and sets up a printer.
 * Pages and printer belong to a holder created by the entry function, and the window keeps only a
 * reference to it. Loading replaces the pages that the preview then reads. The entry function also
 * installs its own error handler for the time the window is open.
 */
#include "documents/viewer/MostrarPantalla.h"

#include "platform/core/Errors.h"
#include "platform/report/FileChoice.h"
#include "platform/report/ReportFiles.h"
#include "platform/report/ReportPreview.h"
#include "platform/widgets/MessageBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

TFrmReportes::TFrmReportes() : printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}
// Defined here, where QPrinter is a complete type, because unique_ptr needs that to delete it.
TFrmReportes::~TFrmReportes() = default;

// The holder is kept by reference, so it has to outlive the window.
TFrmManRepo::TFrmManRepo(TFrmReportes &holder, QWidget *parent) : QDialog(parent), holder_(holder)
{
    setObjectName(QStringLiteral("FrmManRepo"));
    setWindowTitle(QStringLiteral("GESTION GENERAL - Reportes"));
    auto *layout = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    auto *logo = new QLabel(QStringLiteral("Tavrin"), this);
    logo->setObjectName(QStringLiteral("ImgTavrin"));
    logo->setToolTip(QStringLiteral("Acerca de Tavrin"));
    QFont big = logo->font();
    big.setBold(true);
    big.setPointSize(14);
    logo->setFont(big);
    auto *title = new QLabel(QStringLiteral("Reportes"), this);
    title->setFont(big);
    header->addWidget(logo);
    header->addStretch();
    header->addWidget(title);
    layout->addLayout(header);
    auto *label = new QLabel(QStringLiteral("Reporte Trabajo"), this);
    EdtArcReporte = new QLineEdit(this);
    EdtArcReporte->setToolTip(QStringLiteral("Vista Preliminar"));
    EdtArcReporte->setMinimumWidth(360);
    label->setBuddy(EdtArcReporte);
    layout->addWidget(label);
    layout->addWidget(EdtArcReporte);
    auto *buttons = new QHBoxLayout;
    SpeedButton1 = new QPushButton(QStringLiteral("Cargar "), this);
    SpeedButton1->setToolTip(QStringLiteral("Cargar Reporte"));
    SpeedButton3 = new QPushButton(QStringLiteral("Preparar"), this);
    SpeedButton3->setToolTip(QStringLiteral("Preparar Impresora"));
    SpeedButton2 = new QPushButton(QStringLiteral("Reporte"), this);
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton3);
    buttons->addWidget(SpeedButton2);
    layout->addLayout(buttons);
    // Exceptions must not escape from a Qt slot, and SpeedButton1Click throws on purpose, so each
    // click runs through Guarded.
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { Guarded([this] { SpeedButton1Click(); }); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { Guarded([this] { SpeedButton2Click(); }); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { Guarded([this] { SpeedButton3Click(); }); });
    // Comes last, when the layout holds all its widgets and sizeHint covers them.
    setFixedSize(sizeHint());
}

// Loads the chosen file into the holder. Cancelling gives an empty path and keeps the report
// loaded before.
void TFrmManRepo::SpeedButton1Click()
{
    const QString path =
        ChooseFile(this, {QStringLiteral("Cargar Reporte"), QStringLiteral("Archivos QuickReport (*.QRP)"),
                          QStringLiteral("QRP"), false});
    if (path.isEmpty())
        return;
    EdtArcReporte->setText(path);
    try {
        // Releases the old pages first, so two reports are not held in memory at once.
        holder_.pages = PreparedReport{};
        holder_.pages = LoadPreparedReport(EdtArcReporte->text());
    } catch (const std::exception &error) {
        // A failed load leaves both the path box and the pages empty, so no file name is shown
        // without its report.
        EdtArcReporte->clear();
        holder_.pages = PreparedReport{};
        throw FileError(
            QStringLiteral("No Fue Posible Cargar Este Reporte.Existen Inconsistencias en el Formato del Reporte!!")
            + MessageOf(error));
    }
}

void TFrmManRepo::SpeedButton2Click()
{
    try {
        PreviewOptions options;
        options.load = false;
        ReportPreview preview(holder_.pages, options, this);
        // Set before the window is shown, so it opens maximized.
        preview.setWindowState(Qt::WindowMaximized);
        ShowModal(preview);
    } catch (const std::exception &) {
        // A preview that fails leaves nothing behind to print from.
        holder_.pages = PreparedReport{};
    }
}

// The dialog works directly on the holder's printer, so accepted settings stay there after it
// closes. Nothing is printed here.
void TFrmManRepo::SpeedButton3Click()
{
    QPrintDialog dialog(holder_.printer.get(), this);
    dialog.setWindowTitle(QStringLiteral("Preparar Impresora"));
    ShowModal(dialog);
}

} // namespace tavrin

void MostrarPantalla()
{
    using namespace tavrin;
    const ErrorHandler previous = SetErrorHandler([](const std::exception &error) {
        ShowMessageBox(MessageOf(error), MessageKind::Error, unsigned(MessageButton::Ok),
                       QStringLiteral("GESTION GENERAL - Reportes"));
    });
    // Puts the previous handler back on any way out, including an exception. Being declared before
    // holder and window, it is destroyed after them, so the handler set above still applies while
    // they are torn down.
    struct Restore {
        const ErrorHandler &previous;
        ~Restore() { SetErrorHandler(previous); }
    } restore{previous};
    // Declared before the window, so it is destroyed after it and the window's reference stays
    // valid.
    TFrmReportes holder;
    TFrmManRepo window(holder);
    ShowModal(window);
}
