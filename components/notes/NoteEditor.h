#pragma once

#include "components/lists/KsCodigos.h"
#include "framework/controls/SDBControls.h"
#include "framework/controls/SDBEdit.h"
#include "framework/controls/SDBLookupComboBox.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/FieldControl.h"

#include <QWidget>

#include <array>
#include <functional>

class QPushButton;
class QGroupBox;

namespace tavrin {

class SDBNavigator;
class TKsFecha;
class TNoteModel;

/// The captions in which the editors of a note differ from one window to the other.
struct NoteCaptions {
    QString type = QStringLiteral("  Tipo  ");
    QString lines = QStringLiteral(" Notas ");
    QString alert = QStringLiteral("Alertas");
};

/// The page of a note's type, alternate user, five lines and alert switches.
class TAVRIN_API NotePage : public QWidget {
    Q_OBJECT

public:
    NotePage(TDataSource &notes, TDataSource *users, const NoteCaptions &captions, QWidget *parent = nullptr);

    SDBRadioGroup *tipo;
    SDBLookupComboBox *usuarioAlterno;
    std::array<SDBEdit *, 5> lineas{};
    QGroupBox *alertGroup;
    SDBCheckBox *alertas;
    SDBCheckBox *correo;
    SDBCheckBox *cumplida;
    SDBCheckBox *mostrar;
    SDBEdit *fecha;
    TKsFecha *fechaBoton;
    /// "Alta", "Media" and "Baja" over the codes "0", "1" and "2", each drawn with its picture.
    TDBCmbCodigoBox *prioridad;
    /// The priority's name as the box shows it; empty when it shows none.
    [[nodiscard]] QString PriorityShown() const;

    /// What a click on the alert switch does: the alert's controls follow it, and a new alert shows "Media".
    void AlertClicked();
};

/// The long text of a note.
class TAVRIN_API NoteTextPage : public QWidget {
    Q_OBJECT

public:
    NoteTextPage(TDataSource &notes, QWidget *parent = nullptr);
    SDBMemo *texto;
};

/// A grid whose in-place editor of one column carries a button at its end, for a value that is rather chosen than
/// typed; the button hands over the editor, so that what was chosen is what the editor stores.
class TAVRIN_API EllipsisGrid : public TDBGrid {
public:
    EllipsisGrid(QString field, QString hint, std::function<void(QLineEdit &)> pressed, QWidget *parent = nullptr);

protected:
    void EditorCreated(QLineEdit &editor) override;

private:
    QString field_;
    QString hint_;
    std::function<void(QLineEdit &)> pressed_;
};

/// The files of a note: their paths and descriptions, a file picker and opening a file.
class TAVRIN_API NoteFilesPage : public QWidget {
    Q_OBJECT

public:
    NoteFilesPage(TNoteModel &model, QWidget *parent = nullptr);

    TDBGrid *grid;
    SDBNavigator *navigator;
    QPushButton *abrir;

    /// Opens the current file with the desktop's program for it.
    void OpenFile();
    /// Lets the user choose the file of the current row; an open editor of the path shows the choice.
    void PickFile(QLineEdit *editor = nullptr);

private:
    void ShowFileError(const QString &message);

    TNoteModel &model_;
};

/// Shows an error through the product's standard message, with the one button "Aceptar".
TAVRIN_API void ShowNoteError(const QString &message);

/// The background of the system's tooltips, which the notes' edits and grids take.
TAVRIN_API void TooltipBackground(QWidget &widget);

} // namespace tavrin
