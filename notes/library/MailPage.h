#pragma once

#include "platform/core/Export.h"

#include <QWidget>

class QPushButton;

namespace tavrin {

class SDBNavigator;
class TDBGrid;
class TKPField;
class TNoteModel;

/// The employees who are to receive the current note by mail, and the button that mails it to each of them.
class TAVRIN_API NoteMailPage : public QWidget {
    Q_OBJECT

public:
    NoteMailPage(TNoteModel &model, const QString &caption, QWidget *parent = nullptr);

    TDBGrid *DBGrdCorreo;
    SDBNavigator *KNavegador1;
    QPushButton *enviar;
    TKPField *KPFieldEmpleado;

    /// Mails the note to every recipient with a mailbox, each in a message of his own, and then tells the user which
    /// recipients it could not reach.
    void EnviarMail();

private:
    TNoteModel &model_;
    QString caption_;
};

} // namespace tavrin
