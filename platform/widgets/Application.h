#pragma once

#include "platform/core/Export.h"

#include <QApplication>

namespace tavrin {

/// The application of a program with windows. It speaks Spanish in Qt's own texts too, and no error that a handler
/// let through unwinds into Qt: it goes to the error handler, which shows it in an error box unless the program
/// has set another.
class TAVRIN_API TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    bool notify(QObject *receiver, QEvent *event) override;

    /// Shows the error's message in an error box; the handler that the application installs.
    static void ShowError(const std::exception &error);
};

} // namespace tavrin
