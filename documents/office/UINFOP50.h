#pragma once

#include "platform/core/Export.h"

#include <QElapsedTimer>
#include <QWidget>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace tavrin {

/// The progress window of a long run: the item being worked on and its number, the run's messages and last error,
/// the times, a bar that goes from green to red, and a button that asks the run to stop. It is shown without
/// waiting and driven by its user's calls; the user reads `ContinuarProceso` between items.
class TAVRIN_API TFrmInfoP50 : public QWidget {
    Q_OBJECT

public:
    explicit TFrmInfoP50(QWidget *owner = nullptr);
    ~TFrmInfoP50() override;

    void Inicializar(int pCantidadDeRegistros, bool pResetAll);
    void NombreItemActual(const QString &value);
    void NombreItemActual(const QString &value, int pInRegActu);
    void EmpleadoActual(double pIdentificacion, const QString &pNombre);
    void EmpleadoActual(double pIdentificacion, const QString &pNombre, int pInRegActu);
    void ItemActualTerminado();
    void EmpleadoActualTerminado() { ItemActualTerminado(); }
    void EmpleadoActualTerminado(int pInRegActu);
    void MensajeDelProceso(const QString &value);
    void UltimoError(const QString &value);
    void Finalizar();
    [[nodiscard]] bool ContinuarProceso() const { return FContinuarProceso; }

    void BDetenerProcesoClick();
    void BSalirClick() { close(); }
    void SBVerDetallesClick();

    QWidget *PSuperior;
    QLabel *LNombreItemActual;
    QLabel *LItemActual;
    QLabel *LMensajeDelProceso;
    QLabel *LUltimoError;
    QLabel *LNumeroDeErroresProducidos;
    QGroupBox *GBTiempos;
    QWidget *PSuperior1;
    QLabel *LUltimoTiempo;
    QLabel *LTiempoTranscurrido;
    QProgressBar *GBarraDeAvance;
    QPushButton *SBVerDetalles;
    QPushButton *BDetenerProceso;
    QPushButton *BSalir;

    /// The gauge's colour parts, for whoever looks at them.
    [[nodiscard]] double ColorRojo() const { return FColorRojo; }
    [[nodiscard]] double ColorVerde() const { return FColorVerde; }

private:
    void SetItemActual(int item);
    void SetErrores(int count);
    void TakeStartTimes();
    void ShowTimes();
    void PaintGauge(int red, int green, int blue);
    void ColourStep();

    bool FContinuarProceso = true;
    int FItemActual = 0;
    int FItemsAProcesar = 0;
    bool FHoraDeInicioTransAsignada = false;
    QElapsedTimer FHoraDeInicioTrans;
    QElapsedTimer FHoraDeInicioItem;
    int FNumeroDeErroresProducidos = 0;
    bool FVerDetalles = true;
    double FColorRojo = 0;
    double FColorVerde = 255;
    double FPasosDeColor = 0;
};

/// How long an item took, as "2m:3s:4ms": minutes, seconds and milliseconds without leading zeros, hours dropped.
[[nodiscard]] TAVRIN_API QString ItemTimeText(qint64 milliseconds);

} // namespace tavrin
