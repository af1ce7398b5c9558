#pragma once

#include "platform/report/Prepared.h"

#include <QDialog>

#include <memory>

class QLineEdit;
class QPrinter;
class QPushButton;

namespace tavrin {

/// What the viewer prints with: the pages of the loaded file and the printer they go to.
struct TFrmReportes {
    PreparedReport pages;
    std::unique_ptr<QPrinter> printer;
    TFrmReportes();
    ~TFrmReportes();
};

/// The window of the saved-report viewer: load a ".QRP" file, preview it (and print it from there), set up the printer.
class TAVRIN_API TFrmManRepo : public QDialog {
    Q_OBJECT

public:
    explicit TFrmManRepo(TFrmReportes &holder, QWidget *parent = nullptr);

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

    QLineEdit *EdtArcReporte = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QPushButton *SpeedButton3 = nullptr;

private:
    TFrmReportes &holder_;
};

} // namespace tavrin

/// Shows the viewer modally; it starts with no pages every time.
TAVRIN_EXPORT void MostrarPantalla();
