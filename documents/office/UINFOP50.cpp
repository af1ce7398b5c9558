/*
 * Drives a progress window from plain calls made by the code that does the work, on the same
 * thread. A run begins with Inicializar, then names each item and reports it finished, and ends
 * with Finalizar. Labels are repainted at once because the run may not return to the event loop;
 * pending events, a click on the stop button among them, are let in when an item is named.
 * Stopping is only a flag that the caller has to read between items.
 */
#include "documents/office/UINFOP50.h"

#include "documents/office/UGnEspera.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrin {

// The remainder after whole hours is split up: 3,723,004 ms leaves 123,004 ms, shown as 2m:3s:4ms.
QString ItemTimeText(qint64 milliseconds)
{
    const qint64 withinHour = milliseconds % 3'600'000;
    return QStringLiteral("%1m:%2s:%3ms").arg(withinHour / 60'000).arg((withinHour / 1000) % 60).arg(withinHour % 1000);
}

TFrmInfoP50::TFrmInfoP50(QWidget *owner) : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("Información del Proceso"));
    auto *layout = new QVBoxLayout(this);

    PSuperior = new QWidget(this);
    auto *top = new QFormLayout(PSuperior);
    auto *itemRow = new QHBoxLayout;
    LNombreItemActual = new QLabel(PSuperior);
    LItemActual = new QLabel(PSuperior);
    LItemActual->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LItemActual->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    itemRow->addWidget(LNombreItemActual, 1);
    itemRow->addWidget(LItemActual);
    top->addRow(itemRow);
    LMensajeDelProceso = new QLabel(PSuperior);
    top->addRow(QStringLiteral("Mensaje del Proceso:"), LMensajeDelProceso);
    LUltimoError = new QLabel(PSuperior);
    LUltimoError->setWordWrap(true);
    top->addRow(QStringLiteral("Ultimo Error:"), LUltimoError);
    LNumeroDeErroresProducidos = new QLabel(QStringLiteral("0"), PSuperior);
    top->addRow(QStringLiteral("Número de errores producidos:"), LNumeroDeErroresProducidos);
    layout->addWidget(PSuperior);

    GBTiempos = new QGroupBox(QStringLiteral(" Estadísticas "), this);
    auto *times = new QVBoxLayout(GBTiempos);
    PSuperior1 = new QWidget(GBTiempos);
    auto *timeRows = new QFormLayout(PSuperior1);
    LUltimoTiempo = new QLabel(QStringLiteral("00m:00s:00ms"), PSuperior1);
    LTiempoTranscurrido = new QLabel(QStringLiteral("0h:00m:00s"), PSuperior1);
    timeRows->addRow(QStringLiteral("Ultimo tiempo Registrado:"), LUltimoTiempo);
    timeRows->addRow(QStringLiteral("Tiempo Transcurrido:"), LTiempoTranscurrido);
    times->addWidget(PSuperior1);
    GBarraDeAvance = new QProgressBar(GBTiempos);
    GBarraDeAvance->setRange(0, 0);
    GBarraDeAvance->setTextVisible(false);
    times->addWidget(GBarraDeAvance);
    layout->addWidget(GBTiempos);

    auto *buttons = new QHBoxLayout;
    SBVerDetalles = new QPushButton(QStringLiteral("&Ver Detalles"), this);
    BDetenerProceso = new QPushButton(QStringLiteral("Detener Proceso"), this);
    BSalir = new QPushButton(QStringLiteral("&Salir"), this);
    for (QPushButton *button : {SBVerDetalles, BDetenerProceso, BSalir}) {
        button->setFlat(true);
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(SBVerDetalles, &QPushButton::clicked, this, &TFrmInfoP50::SBVerDetallesClick);
    connect(BDetenerProceso, &QPushButton::clicked, this, &TFrmInfoP50::BDetenerProcesoClick);
    connect(BSalir, &QPushButton::clicked, this, &TFrmInfoP50::BSalirClick);
    resize(507, 181);
    PaintGauge(0, 255, 0);
}

TFrmInfoP50::~TFrmInfoP50() = default;

void TFrmInfoP50::SetItemActual(int item)
{
    FItemActual = item;
    LItemActual->setText(QStringLiteral("%1 de %2").arg(item).arg(FItemsAProcesar));
    LItemActual->repaint();
}

void TFrmInfoP50::SetErrores(int count)
{
    FNumeroDeErroresProducidos = count;
    LNumeroDeErroresProducidos->setText(QString::number(count));
    LNumeroDeErroresProducidos->repaint();
}

// The item clock restarts with each named item, but the run clock starts only while its flag is
// down. Inicializar lowers that flag on a full reset, so the total counts from the first item
// named afterwards.
void TFrmInfoP50::TakeStartTimes()
{
    if (!FHoraDeInicioTransAsignada) {
        FHoraDeInicioTrans.start();
        FHoraDeInicioTransAsignada = true;
    }
    FHoraDeInicioItem.start();
}

void TFrmInfoP50::ShowTimes()
{
    // A clock that was never started has no reading, so its label keeps the text it had.
    if (FHoraDeInicioItem.isValid())
        LUltimoTiempo->setText(ItemTimeText(FHoraDeInicioItem.elapsed()));
    if (FHoraDeInicioTrans.isValid())
        LTiempoTranscurrido->setText(ElapsedText(FHoraDeInicioTrans.elapsed()));
    LUltimoTiempo->repaint();
    LTiempoTranscurrido->repaint();
}

void TFrmInfoP50::PaintGauge(int red, int green, int blue)
{
    GBarraDeAvance->setStyleSheet(
        QStringLiteral("QProgressBar::chunk { background-color: rgb(%1, %2, %3); }").arg(red).arg(green).arg(blue));
}

// Counts on from the last number shown, so after Inicializar the first item named this way is
// number 1.
void TFrmInfoP50::NombreItemActual(const QString &value)
{
    NombreItemActual(value, FItemActual + 1);
}

void TFrmInfoP50::NombreItemActual(const QString &value, int pInRegActu)
{
    LNombreItemActual->setText(value);
    LNombreItemActual->repaint();
    SetItemActual(pInRegActu);
    TakeStartTimes();
    // A click on the stop button is handled here, so ContinuarProceso may have changed by the time
    // this returns.
    QCoreApplication::processEvents();
}

void TFrmInfoP50::EmpleadoActual(double pIdentificacion, const QString &pNombre)
{
    // Format 'f' with no decimals writes the number in full; the default format would turn
    // 1234567890 into 1.23457e+09.
    NombreItemActual(QString::number(pIdentificacion, 'f', 0) + QStringLiteral("   ") + pNombre);
}

void TFrmInfoP50::EmpleadoActual(double pIdentificacion, const QString &pNombre, int pInRegActu)
{
    NombreItemActual(QString::number(pIdentificacion, 'f', 0) + QStringLiteral("   ") + pNombre, pInRegActu);
}

// Red rises over the first half of the bar, then green falls over the second, passing through
// yellow. With 10 items the step is 51: items 1 to 5 take red from 51 to 255, and items 6 to 10
// take green from 204 to 0. It reads the bar's value, so the bar must be moved first. An empty
// range counts as the second half, where a step of 0 leaves the green as it is.
void TFrmInfoP50::ColourStep()
{
    const double ratio =
        GBarraDeAvance->maximum() > 0 ? double(GBarraDeAvance->value()) / GBarraDeAvance->maximum() : 1;
    if (ratio > 0.5)
        FColorVerde = std::max(0.0, FColorVerde - FPasosDeColor);
    else
        FColorRojo = std::min(255.0, FColorRojo + FPasosDeColor);
    PaintGauge(int(FColorRojo), int(FColorVerde), 0);
}

void TFrmInfoP50::ItemActualTerminado()
{
    ShowTimes();
    if (GBarraDeAvance->maximum() > 0)
        GBarraDeAvance->setValue(std::min(GBarraDeAvance->value() + 1, GBarraDeAvance->maximum()));
    ColourStep();
}

// Places the bar at the given number instead of adding one, clamped because QProgressBar ignores
// values outside its range. The colour still moves by a single step per call, however far the bar
// jumps.
void TFrmInfoP50::EmpleadoActualTerminado(int pInRegActu)
{
    ShowTimes();
    if (GBarraDeAvance->maximum() > 0)
        GBarraDeAvance->setValue(std::clamp(pInRegActu, 0, GBarraDeAvance->maximum()));
    ColourStep();
}

void TFrmInfoP50::MensajeDelProceso(const QString &value)
{
    // After a stop request later messages are dropped, so the notice of stopping stays up, even
    // through Finalizar.
    if (!FContinuarProceso)
        return;
    LMensajeDelProceso->setText(value);
    LMensajeDelProceso->repaint();
}

// An empty value clears the text and leaves the count alone. Otherwise the error is prefixed with
// the item name on display, so it has to be reported before the next item is named.
void TFrmInfoP50::UltimoError(const QString &value)
{
    if (value.isEmpty()) {
        LUltimoError->clear();
    } else {
        LUltimoError->setText(LNombreItemActual->text() + QStringLiteral(": ") + value);
        SetErrores(FNumeroDeErroresProducidos + 1);
    }
    LUltimoError->repaint();
}

// Without pResetAll, the error count, the run clock and a pending stop request carry over, so
// several passes can share one total; the bar, its colours and the item number start afresh either
// way.
void TFrmInfoP50::Inicializar(int pCantidadDeRegistros, bool pResetAll)
{
    NombreItemActual(QString(), 0);
    FItemsAProcesar = pCantidadDeRegistros;
    // Written again because the call above still showed the previous total.
    SetItemActual(0);
    if (pResetAll) {
        SetErrores(0);
        LUltimoError->clear();
        LUltimoTiempo->setText(QStringLiteral("00m:00s:00ms"));
        LTiempoTranscurrido->setText(QStringLiteral("0h:00m:00s"));
        BSalir->setEnabled(false);
        BDetenerProceso->setEnabled(true);
        // Must come after the naming call above, which starts the clocks; lowering the flag makes
        // the next item restart the run clock.
        FHoraDeInicioTransAsignada = false;
        FContinuarProceso = true;
    }
    MensajeDelProceso(QString());
    // With no items the bar stays full and green: there is nothing to go through.
    GBarraDeAvance->setRange(0, std::max(pCantidadDeRegistros, 0));
    GBarraDeAvance->setValue(0);
    FColorRojo = 0;
    FColorVerde = 255;
    PaintGauge(0, 255, 0);
    // Dividing by 2.0 keeps the half for odd counts: 3 items give 255 / 1.5 = 170 per step, and
    // the limits in ColourStep stop green at 0 when two such steps exceed 255.
    FPasosDeColor = pCantidadDeRegistros > 0 ? 255.0 / (pCantidadDeRegistros / 2.0) : 0;
    show();
    QCoreApplication::processEvents();
}

void TFrmInfoP50::Finalizar()
{
    if (FHoraDeInicioTrans.isValid())
        LTiempoTranscurrido->setText(ElapsedText(FHoraDeInicioTrans.elapsed()));
    MensajeDelProceso(QStringLiteral("PROCESO TERMINADO"));
    BSalir->setEnabled(true);
    BDetenerProceso->setEnabled(false);
    // Blue marks the end of the run, a colour that the steps between green and red do not produce.
    PaintGauge(0, 0, 255);
}

void TFrmInfoP50::BDetenerProcesoClick()
{
    // The message has to go first, since clearing the flag makes MensajeDelProceso ignore further
    // text.
    MensajeDelProceso(QStringLiteral("DETENIENDO EL PROCESO..."));
    FContinuarProceso = false;
}

// Hides the item panel and the time rows but leaves the bar and the buttons, then shrinks or grows
// the window to fit.
void TFrmInfoP50::SBVerDetallesClick()
{
    FVerDetalles = !FVerDetalles;
    PSuperior->setVisible(FVerDetalles);
    PSuperior1->setVisible(FVerDetalles);
    adjustSize();
}

} // namespace tavrin
