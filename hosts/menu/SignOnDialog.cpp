/*
 * Asks for user, password and company and signs the given session on. The enter button leads to
 * `accept`, which closes the dialog only after `SignOn` has returned without an error; a refusal
 * is shown and the dialog stays open for another try. The caller can therefore take an accepted
 * dialog as a completed sign-on.
 */
#include "hosts/menu/SignOnDialog.h"

#include "hosts/menu/MenuSession.h"
#include "platform/core/Errors.h"
#include "platform/widgets/MessageBox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavrin {

SignOnDialog::SignOnDialog(MenuSession &session, QWidget *parent)
    : QDialog(parent), session_(session), user_(new QLineEdit), password_(new QLineEdit), server_(new QLineEdit),
      company_(new QSpinBox)
{
    setWindowTitle(QStringLiteral("Tavrin - Iniciar sesión"));
    password_->setEchoMode(QLineEdit::Password);
    user_->setMaxLength(8);
    server_->setText(session.Options().server);
    // The server was chosen when the menu was started; it is shown so that the user knows where he signs on.
    server_->setReadOnly(true);
    // Keeps the read-only field out of the way of Tab and the mouse.
    server_->setFocusPolicy(Qt::NoFocus);
    company_->setRange(0, 9999);
    company_->setValue(1);

    auto *form = new QFormLayout;
    const auto row = [&](const QString &caption, QWidget *field) {
        auto *label = new QLabel(caption);
        label->setBuddy(field);
        // The object name comes from the caption without "&" and the final colon: "&Usuario:"
        // gives "Usuario". Each caption must therefore end in one character that can be dropped.
        field->setObjectName(QString(caption).remove(u'&').chopped(1));
        form->addRow(label, field);
    };
    row(QStringLiteral("&Usuario:"), user_);
    row(QStringLiteral("&Clave:"), password_);
    row(QStringLiteral("&Empresa:"), company_);
    row(QStringLiteral("&Servidor:"), server_);

    auto *buttons = new QDialogButtonBox;
    QPushButton *enter = buttons->addButton(QStringLiteral("&Ingresar"), QDialogButtonBox::AcceptRole);
    // Enter in a field presses this button.
    enter->setDefault(true);
    buttons->addButton(QStringLiteral("&Salir"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &SignOnDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SignOnDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setTabOrder(user_, password_);
    setTabOrder(password_, company_);
    setTabOrder(company_, enter);
    setMinimumWidth(340);
}

void SignOnDialog::accept()
{
    // A blank user is stopped here, before any connection is tried.
    if (user_->text().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("Escriba el usuario."), MessageKind::Error, unsigned(MessageButton::Ok), {},
                       this);
        user_->setFocus();
        return;
    }
    try {
        // The password goes as typed, since blanks may belong to it; only the user is trimmed.
        session_.SignOn(user_->text().trimmed(), password_->text(), company_->value());
    } catch (const std::exception &error) {
        ShowMessageBox(MessageOf(error), MessageKind::Error, unsigned(MessageButton::Ok), {}, this);
        // User and company stay, so only the password has to be typed again.
        password_->clear();
        password_->setFocus();
        return;
    }
    // The dialog object may outlive its closing, so the password is not left in the field.
    password_->clear();
    // The base version closes the dialog; an unqualified call would come back to this method.
    QDialog::accept();
}

} // namespace tavrin
