#pragma once

#include "platform/core/Export.h"

#include <QDialog>

class QLineEdit;
class QSpinBox;

namespace tavrin {

class MenuSession;

/// Asks for user, password and company, and signs on; a refusal is shown and the dialog stays for another try.
class TAVRIN_API SignOnDialog : public QDialog {
    Q_OBJECT

public:
    SignOnDialog(MenuSession &session, QWidget *parent = nullptr);

    void accept() override;

private:
    MenuSession &session_;
    QLineEdit *user_;
    QLineEdit *password_;
    QLineEdit *server_;
    QSpinBox *company_;
};

} // namespace tavrin
