/*
 * Builds the pages on which a note is edited: its type, lines and alert, its long text, and its
 * attached files. The controls are bound to fields through data sources, so values travel between
 * control and dataset without code here; the code covers what binding cannot do, such as enabling
 * the alert's controls, drawing priorities and choosing or opening a file. The files page works on
 * the model's `QryGnNfile` directly, and its grid calls back into the page when the path's
 * in-place editor asks for a file. Errors of the files page end in a message box and do not leave
 * its methods.
 */
#include "components/notes/NoteEditor.h"

#include "companions/elvarth/KMessageDlg.h"
#include "components/buttons/KsFecha.h"
#include "components/notes/NoteModel.h"
#include "framework/controls/SDBNavigator.h"
#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/desktop/Programs.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/MessageBox.h"

#include <QAction>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace tavrin {

namespace {

/// Draws the priorities as the notes form always did: the item's area framed in the box's colour, the priority's
/// picture at its left and top, and its name 22 pixels from the left edge.
class PriorityDelegate : public QStyledItemDelegate {
public:
    // The box is also the delegate's parent, so Qt deletes the delegate with it and the reference
    // stays valid while items are painted.
    explicit PriorityDelegate(QComboBox &box) : QStyledItemDelegate(&box), box_(box) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QPalette &palette = option.palette;
        // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size.
        // Taking one off keeps the frame inside the item: an item of 100 by 18 gives a rectangle
        // of 99 by 17, whose frame covers exactly 100 by 18.
        const QRect area = option.rect.adjusted(0, 0, -1, -1);
        painter->save();
        painter->setPen(QPen(box_.palette().color(QPalette::Base), 1, Qt::SolidLine));
        painter->setBrush(palette.color(selected ? QPalette::Highlight : QPalette::Base));
        painter->drawRect(area);
        // Pictures exist for the rows 0 to 2 only; another row is drawn with its frame and text
        // alone.
        if (index.row() >= 0 && index.row() < 3)
            painter->drawPixmap(option.rect.topLeft(), PriorityPicture(index.row()).pixmap(16, 16));
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
        painter->drawText(option.rect.adjusted(22, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        // Gives back the pen, brush and font, which the view goes on using for the next item.
        painter->restore();
    }

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // At least 18 pixels, so that the 16-pixel picture fits with the frame around it.
        size.setHeight(std::max(size.height(), 18));
        // Room for the offset at which `paint` starts the name: a hint of 40 pixels becomes 62.
        // Both places must change together.
        size.setWidth(size.width() + 22);
        return size;
    }

    // The row, the stored code and the picture's number are the same: "Baja" is row 2, code "2"
    // and NOTAS_PRIORIDAD2. Reordering the items of the box would break all three.
    static QIcon PriorityPicture(int priority)
    {
        return QIcon(QStringLiteral(":/pictures/NOTAS_PRIORIDAD%1.svg").arg(priority));
    }

private:
    QComboBox &box_;
};

// Makes a check box that stores "S" or "N" in the given field, the letters that the notes model
// compares and writes.
SDBCheckBox *Switch(const QString &caption, const QString &field, TDataSource &notes, QWidget *parent)
{
    auto *box = new SDBCheckBox(parent);
    box->setText(caption);
    box->valueChecked = QStringLiteral("S");
    box->valueUnchecked = QStringLiteral("N");
    box->SetDataSource(&notes);
    box->SetDataField(field);
    return box;
}

} // namespace

void TooltipBackground(QWidget &widget)
{
    // Works on a copy of the widget's own palette and replaces only `Base`, the colour behind
    // editable text, so its other colours stay.
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    widget.setPalette(palette);
}

void ShowNoteError(const QString &message)
{
    // Both texts are named locals because the call receives what `Get` returns from them; they
    // have to live until the dialog has closed.
    const WideText text(message);
    const WideText button(QStringLiteral("Aceptar"));
    const TavrinWideString buttons[] = {button.Get()};
    (void)KMessageDlg(text.Get(), 1, buttons, 1);
}

// Lays out the page and binds its controls to the fields of `notes`. The alternate user's list is
// the only part that reads from another source, `users`.
NotePage::NotePage(TDataSource &notes, TDataSource *users, const NoteCaptions &captions, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    tipo = new SDBRadioGroup(this);
    tipo->setTitle(captions.type);
    tipo->SetItems({QStringLiteral("Genérica"), QStringLiteral("Usuario")});
    tipo->SetValues({QStringLiteral("G"), QStringLiteral("U")});
    tipo->SetDataSource(&notes);
    tipo->SetDataField(QStringLiteral("TIP_ALER"));
    top->addWidget(tipo);
    auto *alternate = new QVBoxLayout;
    auto *alternateLabel = new QLabel(QStringLiteral("Usuario Alterno"), this);
    usuarioAlterno = new SDBLookupComboBox(this);
    usuarioAlterno->SetDataSource(&notes);
    usuarioAlterno->SetDataField(QStringLiteral("USU_ALTE"));
    usuarioAlterno->SetListSource(users);
    // The code is what goes into USU_ALTE, while the list shows the name followed by the code.
    usuarioAlterno->SetKeyField(QStringLiteral("cod_usua"));
    usuarioAlterno->SetListField(QStringLiteral("nom_usua;cod_usua"));
    usuarioAlterno->view()->setMinimumWidth(350);
    alternateLabel->setBuddy(usuarioAlterno);
    alternate->addWidget(alternateLabel);
    alternate->addWidget(usuarioAlterno);
    alternate->addStretch();
    top->addLayout(alternate, 1);
    layout->addLayout(top);

    auto *linesGroup = new QGroupBox(captions.lines, this);
    auto *lines = new QGridLayout(linesGroup);
    // Labels and fields count from 1, the array from 0: index 0 is the line "1:" over DES_NOT1,
    // index 4 is "5:" over DES_NOT5.
    for (int index = 0; index < 5; ++index) {
        auto *label = new QLabel(QStringLiteral("%1:").arg(index + 1), linesGroup);
        lineas[index] = new SDBEdit(linesGroup);
        lineas[index]->SetDataSource(&notes);
        lineas[index]->SetDataField(QStringLiteral("DES_NOT%1").arg(index + 1));
        TooltipBackground(*lineas[index]);
        label->setBuddy(lineas[index]);
        lines->addWidget(label, index, 0);
        lines->addWidget(lineas[index], index, 1);
    }
    layout->addWidget(linesGroup);

    alertGroup = new QGroupBox(this);
    auto *alert = new QGridLayout(alertGroup);
    alertas = Switch(captions.alert, QStringLiteral("ALE_NOTA"), notes, alertGroup);
    correo = Switch(QStringLiteral("Correo"), QStringLiteral("COR_ALER"), notes, alertGroup);
    cumplida = Switch(QStringLiteral("Cumplida"), QStringLiteral("CUM_ALER"), notes, alertGroup);
    mostrar = Switch(QStringLiteral("Mostrar "), QStringLiteral("MOS_NOTA"), notes, alertGroup);
    alert->addWidget(alertas, 0, 0);
    alert->addWidget(correo, 0, 1);
    alert->addWidget(cumplida, 0, 2);
    alert->addWidget(mostrar, 0, 3);
    auto *dateLabel = new QLabel(QStringLiteral("Fecha"), alertGroup);
    fecha = new SDBEdit(alertGroup);
    fecha->SetDataSource(&notes);
    fecha->SetDataField(QStringLiteral("FEC_ALER"));
    dateLabel->setBuddy(fecha);
    // The button works on the same field as the edit beside it, so a date chosen there and one
    // typed here are one value.
    fechaBoton = new TKsFecha(alertGroup);
    fechaBoton->SetDataSource(&notes);
    fechaBoton->SetDatField(QStringLiteral("FEC_ALER"));
    auto *priorityLabel = new QLabel(QStringLiteral("Prioridad"), alertGroup);
    prioridad = new TDBCmbCodigoBox(alertGroup);
    prioridad->setObjectName(QStringLiteral("DBCCBPrio"));
    prioridad->SetItems({QStringLiteral("Alta"), QStringLiteral("Media"), QStringLiteral("Baja")});
    // Items and codes pair by position, so both lists must keep the same order and length:
    // "Media", the second item, is stored as "1".
    prioridad->SetCodigos({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    prioridad->setItemDelegate(new PriorityDelegate(*prioridad));
    // The closed box shows the chosen priority's picture too.
    for (int priority = 0; priority < 3; ++priority)
        prioridad->setItemIcon(priority, PriorityDelegate::PriorityPicture(priority));
    prioridad->SetDataSource(&notes);
    prioridad->SetDataField(QStringLiteral("PRI_ALER"));
    priorityLabel->setBuddy(prioridad);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(fecha, 1);
    dateRow->addWidget(fechaBoton);
    dateRow->addWidget(priorityLabel);
    dateRow->addWidget(prioridad, 1);
    alert->addLayout(dateRow, 1, 0, 1, 4);
    layout->addWidget(alertGroup);
    layout->addStretch();

    // The switch is stored when it is clicked, so the rules see the new value before the controls follow.
    connect(alertas, &QCheckBox::clicked, this, [this] { Guarded([this] { AlertClicked(); }); });
}

// Runs on the user's click, since `QCheckBox` does not emit `clicked` when code sets its state. It
// adjusts the controls around the switch and leaves the switch itself alone.
void NotePage::AlertClicked()
{
    const bool on = alertas->isChecked();
    for (QWidget *control : std::initializer_list<QWidget *>{cumplida, fecha, fechaBoton, correo, prioridad, mostrar})
        control->setEnabled(on);
    QPalette palette = fecha->palette();
    // The date's background shows its state: a lightened window colour while it can be filled in,
    // the button colour while it cannot.
    palette.setColor(QPalette::Base,
                     on ? palette.color(QPalette::Window).lighter(200) : palette.color(QPalette::Button));
    fecha->setPalette(palette);
    // Index 1 is "Media"; -1 leaves the box without a choice, for which `PriorityShown` returns an
    // empty text.
    prioridad->setCurrentIndex(on ? 1 : -1);
    // Changing the index from code only changes what is shown, so the code "1" is also written to
    // the field, and only while the row is being edited. Switching off writes nothing here; in the
    // notes model `AlertChanged` clears PRI_ALER when ALE_NOTA becomes "N".
    if (TField *field = prioridad->Field(); field && field->DataSet().Editing()) {
        if (on)
            field->SetAsString(QStringLiteral("1"));
    }
}

QString NotePage::PriorityShown() const
{
    return prioridad->currentIndex() < 0 ? QString() : prioridad->currentText();
}

NoteTextPage::NoteTextPage(TDataSource &notes, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    texto = new SDBMemo(this);
    texto->SetDataSource(&notes);
    texto->SetDataField(QStringLiteral("LIT_NOTA"));
    texto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(texto);
}

EllipsisGrid::EllipsisGrid(QString field, QString hint, std::function<void(QLineEdit &)> pressed, QWidget *parent)
    : TDBGrid(parent), field_(std::move(field)), hint_(std::move(hint)), pressed_(std::move(pressed))
{}

void EllipsisGrid::EditorCreated(QLineEdit &editor)
{
    // The base class prepares the editor first; the button is then added to what it made.
    TDBGrid::EditorCreated(editor);
    // The grid makes editors for its other columns too, and those stay plain. Upper and lower case
    // do not matter in the field's name.
    const TField *field = SelectedField();
    if (!field || field->FieldName().compare(field_, Qt::CaseInsensitive) != 0)
        return;
    QAction *ellipsis =
        editor.addAction(QIcon(QStringLiteral(":/pictures/NOTAS_ELIPSIS.svg")), QLineEdit::TrailingPosition);
    ellipsis->setObjectName(QStringLiteral("Elipsis"));
    ellipsis->setToolTip(hint_);
    // The editor is the connection's context, so the connection ends with it and the callback
    // never receives an editor that is gone.
    QObject::connect(ellipsis, &QAction::triggered, &editor, [this, &editor] {
        if (pressed_)
            pressed_(editor);
    });
}

// Keeps a reference to the model, which must therefore outlive the page. Grid and navigator share
// the model's files source, so both act on the same current row.
NoteFilesPage::NoteFilesPage(TNoteModel &model, QWidget *parent) : QWidget(parent), model_(model)
{
    auto *layout = new QVBoxLayout(this);
    grid = new EllipsisGrid(
        QStringLiteral("RUT_FILE"), QStringLiteral("Archivo a Adicionar"),
        [this](QLineEdit &editor) { PickFile(&editor); }, this);
    grid->SetDataSource(&model.DtsGnNfile);
    grid->SetColumns({{QStringLiteral("DES_FILE"), QStringLiteral("Descripción"), {}, 262},
                      {QStringLiteral("RUT_FILE"), QStringLiteral("Archivos"), {}, 331}});
    TooltipBackground(*grid);
    layout->addWidget(grid, 1);
    auto *buttons = new QHBoxLayout;
    navigator = new SDBNavigator(this);
    navigator->SetDataSource(&model.DtsGnNfile);
    // The model applies the changes itself after a post of a file, so the buttons that apply or
    // cancel pending updates are hidden too.
    for (const auto button : {TDBNavigator::Button::First, TDBNavigator::Button::Prior, TDBNavigator::Button::Next,
                              TDBNavigator::Button::Last, TDBNavigator::Button::Refresh,
                              TDBNavigator::Button::ApplyUpdates, TDBNavigator::Button::CancelUpdates})
        navigator->SetButtonVisible(button, false);
    buttons->addWidget(navigator);
    auto *pick = new QPushButton(QStringLiteral("Archivo..."), this);
    buttons->addWidget(pick);
    buttons->addStretch();
    abrir = new QPushButton(QStringLiteral("&Abrir"), this);
    buttons->addWidget(abrir);
    layout->addLayout(buttons);
    connect(abrir, &QPushButton::clicked, this, [this] { OpenFile(); });
    // A double click is the same request as the button "Abrir"; `OpenFile` itself checks that
    // there is a row with a path.
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] { OpenFile(); });
    connect(pick, &QPushButton::clicked, this, [this] { PickFile(); });
    // The window's own shortcut to the picker, as the path's editor has it at its end.
    pick->setToolTip(QStringLiteral("Elegir el archivo de la fila"));
}

void NoteFilesPage::OpenFile()
{
    // Called from signal handlers, so a failure is shown here and not thrown on into Qt's event
    // loop.
    try {
        SClientDataSet &files = model_.QryGnNfile;
        if (!files.Active() || files.IsEmpty() || files[QStringLiteral("RUT_FILE")].IsNull())
            return;
        // The path is handed as one argument: it is opened, never run through a shell.
        (void)StartProgram(QStringLiteral("xdg-open"), {Trim(files[QStringLiteral("RUT_FILE")].AsString())});
    } catch (const std::exception &error) {
        ShowFileError(QStringLiteral("Error al Abrir el Archivo: ") + MessageOf(error));
    }
}

// The editor is given only when the request comes from the grid's in-place editor; the page's own
// button passes none. The choice is written into the row but not posted, so the user can still
// cancel it.
void NoteFilesPage::PickFile(QLineEdit *editor)
{
    try {
        SClientDataSet &files = model_.QryGnNfile;
        if (!files.Active())
            return;
        TField &path = files[QStringLiteral("RUT_FILE")];
        // The dialog takes the focus, which may close the editor before the choice is made.
        const QPointer<QLineEdit> alive(editor);
        TFileDialog dialog(this, QStringLiteral("Archivo a Adicionar"), QFileDialog::AcceptOpen);
        // Starts the dialog at the row's present file, if it has one.
        if (!path.IsNull() && !Trim(path.AsString()).isEmpty())
            dialog.selectFile(Trim(path.AsString()));
        const QString chosen = dialog.Run();
        // A cancelled dialog gives an empty path and leaves the row as it was, without putting it
        // into edit.
        if (chosen.isEmpty())
            return;
        // Starting an edit runs the model's `AfterEdit`, which stamps the row and asks the server
        // for the time. Without a server that throws, and the message below is shown before the
        // path has changed.
        if (!files.Editing())
            files.Edit();
        path.SetAsString(Trim(chosen));
        // An editor still open stores its text when it closes, so it takes the choice too.
        if (alive)
            alive->setText(Trim(chosen));
    } catch (const std::exception &error) {
        ShowFileError(QStringLiteral("Error al Eliminar la Especificación del Archivo: ") + MessageOf(error));
    }
}

void NoteFilesPage::ShowFileError(const QString &message)
{
    // The notes library says it in a box of its own, under its name; the package through the product's dialogs.
    if (model_.Edition().IsLibrary())
        ShowMessageBox(message, MessageKind::Error, unsigned(MessageButton::Ok), QStringLiteral("Notas Tavrin HCM"),
                       this);
    else
        ShowNoteError(message);
}

} // namespace tavrin
