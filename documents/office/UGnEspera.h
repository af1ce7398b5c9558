#pragma once

#include "platform/core/Export.h"

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;

namespace tavrin {

/// A small window that a long operation shows while it works: a message, a moving bar and the time gone by. The user
/// cannot close it; its clock ticks whenever the operation lets pending events through.
class TAVRIN_API TFrmEspera : public QWidget {
    Q_OBJECT

public:
    explicit TFrmEspera(QWidget *owner = nullptr);
    ~TFrmEspera() override;

    QLabel *Label1;
    QLabel *LblTimeEllapsed;
    QProgressBar *ProgressBar1;
    QTimer *Timer1;

    void Timer1Timer();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QElapsedTimer gDtHorInic;
};

/// A span of time as "0h:05m:07s".
[[nodiscard]] TAVRIN_API QString ElapsedText(qint64 milliseconds);

} // namespace tavrin
