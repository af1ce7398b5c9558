/*
 * Hands one message to the desktop's mail program and turns the outcome into a code, a message box
 * and an event. The caller fills the public fields, calls `Sendmail` and hears of the result
 * through `OnSuccess` or `OnMapiError`; `Reset` empties the fields between two messages.
 */
#include "components/notes/MapiControl.h"

#include "platform/desktop/MailCompose.h"
#include "platform/widgets/MessageBox.h"

#include <QFileInfo>

namespace tavrin {

TMapiControl::TMapiControl(QObject *parent) : QObject(parent) {}

void TMapiControl::Reset()
{
    subject.clear();
    body.clear();
    fromName.clear();
    fromAdress.clear();
    recipients.clear();
    copyTo.clear();
    blindCopyTo.clear();
    attachedFiles.clear();
    displayFileName_.clear();
}

void TMapiControl::Sendmail()
{
    // Leaving here raises neither event, so a caller that waits for an outcome must have set both
    // values first.
    if (password.isEmpty() || profile.isEmpty())
        return;
    MailMessage message;
    message.subject = subject;
    message.body = body;
    message.to = recipients;
    message.cc = copyTo;
    message.bcc = blindCopyTo;
    message.attachments = attachedFiles;
    // Without files the names of the previous message's files stay until `Reset`.
    if (!attachedFiles.isEmpty()) {
        displayFileName_.clear();
        for (const QString &path : attachedFiles)
            displayFileName_.append(QFileInfo(path).fileName());
    }
    int code = 0;
    try {
        switch (ComposeMail(message)) {
        case ComposeResult::Shown:
            code = 0;
            break;
        case ComposeResult::NoMailProgram:
            code = 3;
            break;
        case ComposeResult::Failed:
            code = 2;
            break;
        }
    } catch (const MailAddressError &) {
        // An address that cannot be used ends like `Failed`: code 2, the box about the sending,
        // then `OnMapiError` with 2.
        code = 2;
    }
    switch (code) {
    case 0:
        OnSuccess(*this);
        return;
    case 2:
        ShowMessageBox(QStringLiteral("Fallo en el Envio del Correo"), MessageKind::Error, unsigned(MessageButton::Ok));
        break;
    case 3:
        ShowMessageBox(QStringLiteral("Fallo al Iniciar Session"), MessageKind::Error, unsigned(MessageButton::Ok));
        break;
    default:
        break;
    }
    OnMapiError(*this, code);
}

} // namespace tavrin
