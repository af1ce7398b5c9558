/*
 * Shows a waiting window whose clock starts when the window appears. The one-second timer only
 * prompts a redraw; the figure comes from a separate elapsed-time counter, so ticks missed while
 * the operation is busy cost no accuracy. The timer fires only while events are being processed.
 */
#include "documents/office/UGnEspera.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrin {

// Hours are not wrapped at a day, while minutes and seconds are padded to two digits: 3,723,000 ms
// is 3,723 s, shown as 1h:02m:03s.
QString ElapsedText(qint64 milliseconds)
{
    const qint64 seconds = milliseconds / 1000;
    return QStringLiteral("%1h:%2m:%3s")
        .arg(seconds / 3600)
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

TFrmEspera::TFrmEspera(QWidget *owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint)
{
    setWindowTitle(QStringLiteral("Procesando"));
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Exportando a Excel, espere un momento por favor."), this);
    Label1->setAlignment(Qt::AlignCenter);
    LblTimeEllapsed = new QLabel(this);
    LblTimeEllapsed->setAlignment(Qt::AlignCenter);
    ProgressBar1 = new QProgressBar(this);
    // An empty range makes Qt draw a busy bar, with no share of the work done.
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setTextVisible(false);
    layout->addWidget(Label1);
    layout->addWidget(LblTimeEllapsed);
    layout->addWidget(ProgressBar1);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    // A coarse timer may tick early and show the second before last.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &TFrmEspera::Timer1Timer);
    // The stated size at least, and whatever the message needs beyond it.
    setMinimumSize(267, 75);
    adjustSize();
}

TFrmEspera::~TFrmEspera() = default;

void TFrmEspera::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Lets the window paint before the caller goes on to work that may hold up the event loop.
    QCoreApplication::processEvents();
    gDtHorInic.start();
    Timer1->start();
    ProgressBar1->setValue(ProgressBar1->value() + 1);
    QCoreApplication::processEvents();
}

void TFrmEspera::closeEvent(QCloseEvent *event)
{
    // Only its user ends it, by destroying it.
    if (event->spontaneous())
        event->ignore();
    else
        QWidget::closeEvent(event);
}

void TFrmEspera::Timer1Timer()
{
    // The counter is not valid before the first show, so the text is then zero.
    LblTimeEllapsed->setText(ElapsedText(gDtHorInic.isValid() ? gDtHorInic.elapsed() : 0));
    LblTimeEllapsed->repaint();
}

} // namespace tavrin
