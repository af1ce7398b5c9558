#pragma once

#include "platform/core/Export.h"

#include <QWidget>

class QPushButton;

namespace tavrin {

class SDBNavigator;
class TCaptura;
class TDBGrid;
class TKPField;
class TNoteModel;

/// The employees who are to receive the current note by mail, and the button that mails it to each of them.
class TAVRIN_API NoteMailPage : public QWidget {
    Q_OBJECT

public:
    /// The employees are picked in `capture`, the value pick that stands beside the notes window.
    NoteMailPage(TNoteModel &model, TCaptura &capture, const QString &caption, QWidget *parent = nullptr);

    TDBGrid *DBGrdCorreo;
    SDBNavigator *KNavegador1;
    QPushButton *enviar;
    TKPField *KPFieldEmpleado;

    /// Mails the note to every recipient with a mailbox, each in a message of his own, and then tells the user which
    /// recipients it could not reach.
    void EnviarMail();
    /// The employee pick, while a recipient is being entered or edited: the chosen row's company and employee codes
    /// go into the recipient.
    void PickEmployee();

private:
    TNoteModel &model_;
    TCaptura &capture_;
    QString caption_;
};

} // namespace tavrin
