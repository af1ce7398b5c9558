/*
 * Builds the modal dialogs that edit a report's elements, bands, frames, page settings and data
 * sets, and a wizard that turns chosen fields into a list report. Values go from the object into
 * widgets and come back only after the dialog is accepted, so cancelling leaves the caller's
 * object as it was. Colours, fonts, pictures and frames are the exception: their buttons change a
 * working copy at once, and that copy reaches the caller on acceptance. Many choices are stored as
 * combo indexes cast to enums, which ties the order of those lists to the enum values.
 */
#include "platform/report/DesignerDialogs.h"

#include "platform/report/FileChoice.h"
#include "platform/widgets/MessageBox.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

/// A dialog with "Aceptar" and "Cancelar" under its content.
class FormDialog : public QDialog {
public:
    // The form starts empty above the buttons. Rows added later through the helpers appear in the
    // order of the calls, which is therefore the order the user sees.
    FormDialog(QWidget *parent, const QString &title) : QDialog(parent)
    {
        setWindowTitle(title);
        auto *layout = new QVBoxLayout(this);
        form = new QFormLayout;
        layout->addLayout(form);
        extra = new QVBoxLayout;
        layout->addLayout(extra);
        auto *buttons = new QDialogButtonBox(this);
        buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole)->setDefault(true);
        buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
    }
    // Adds a row and returns its box. The dialog owns the box, so the pointer is good only while
    // the dialog lives. With the default of one decimal, 12.34 is shown and read back as 12.3.
    QDoubleSpinBox *Number(const QString &label, double value, double low = 0, double high = 100000, int decimals = 1)
    {
        auto *box = new QDoubleSpinBox(this);
        // Range and decimals go in before the value, because setValue clamps and rounds to the
        // limits in force at that moment. A fresh box ends at 99.99, so a value of 250 set first
        // would be cut to that.
        box->setRange(low, high);
        box->setDecimals(decimals);
        box->setValue(value);
        form->addRow(label, box);
        return box;
    }
    QLineEdit *Line(const QString &label, const QString &value)
    {
        auto *edit = new QLineEdit(value, this);
        // Given a text and a widget, addRow makes the label the widget's buddy, so the letter
        // after & moves the focus to the edit. Rows that hold a layout get no such buddy.
        form->addRow(label, edit);
        return edit;
    }
    QCheckBox *Check(const QString &label, bool value)
    {
        auto *box = new QCheckBox(label, this);
        box->setChecked(value);
        form->addRow(QString(), box);
        return box;
    }
    QComboBox *Combo(const QString &label, const QStringList &items, int current)
    {
        auto *box = new QComboBox(this);
        box->addItems(items);
        // An index of -1 means no selection and is kept. A larger one than the list has falls on
        // the last item: 9 among six pen styles selects 5. With an empty list both bounds are -1,
        // so the clamp stays valid.
        box->setCurrentIndex(std::clamp(current, -1, int(items.size()) - 1));
        form->addRow(label, box);
        return box;
    }
    QFormLayout *form = nullptr;
    QVBoxLayout *extra = nullptr;
};

// Gives a summary such as "Arial, 10 pt, negrita, cursiva". The arg call binds to the literal
// alone, so a percent sign in the family name is not taken for a placeholder.
QString FontText(const TextStyle &style)
{
    QString text = style.family + QStringLiteral(", %1 pt").arg(style.size);
    if (style.bold)
        text += QStringLiteral(", negrita");
    if (style.italic)
        text += QStringLiteral(", cursiva");
    if (style.underline)
        text += QStringLiteral(", subrayada");
    return text;
}

// The button keeps a reference to `colour` and writes the choice into it at once, so nothing has
// to be read back when the dialog closes. The colour must outlive the button; callers pass a
// member of a working copy that is declared before the dialog.
QPushButton *ColourButton(QWidget *parent, QColor &colour, const QString &title)
{
    auto *button = new QPushButton(parent);
    auto show = [button, &colour] {
        button->setText(colour.name());
        button->setStyleSheet(QStringLiteral("background-color: %1").arg(colour.name()));
    };
    show();
    // The title and the `show` lambda are captured by copy, because both are gone from the stack
    // by the time of a click. Only the colour is held by reference, so that the choice reaches the
    // caller.
    QObject::connect(button, &QPushButton::clicked, parent, [=, &colour] {
        const QColor chosen = QColorDialog::getColor(colour, parent, title, QColorDialog::DontUseNativeDialog);
        // Cancelling the colour dialog gives an invalid colour, which must not replace the current
        // one.
        if (chosen.isValid()) {
            colour = chosen;
            show();
        }
    });
    return button;
}

// The index of a name is the value of its Qt::PenStyle: "Punteado" at 3 is Qt::DotLine. Reordering
// the list would store a different style from the one shown.
const QStringList &PenStyleNames()
{
    static const QStringList names = {QStringLiteral("Ninguno"),      QStringLiteral("Sólido"),
                                      QStringLiteral("Rayado"),       QStringLiteral("Punteado"),
                                      QStringLiteral("Raya y punto"), QStringLiteral("Raya, punto y punto")};
    return names;
}

// The index of a name is the value of its Qt::BrushStyle, from 0 for Qt::NoBrush to 14: "Denso 7"
// at 8 is Qt::Dense7Pattern. The list is built once and shared by reference.
const QStringList &BrushStyleNames()
{
    static const QStringList names = {QStringLiteral("Vacío"),
                                      QStringLiteral("Sólido"),
                                      QStringLiteral("Denso 1"),
                                      QStringLiteral("Denso 2"),
                                      QStringLiteral("Denso 3"),
                                      QStringLiteral("Denso 4"),
                                      QStringLiteral("Denso 5"),
                                      QStringLiteral("Denso 6"),
                                      QStringLiteral("Denso 7"),
                                      QStringLiteral("Líneas horizontales"),
                                      QStringLiteral("Líneas verticales"),
                                      QStringLiteral("Cruz"),
                                      QStringLiteral("Diagonal descendente"),
                                      QStringLiteral("Diagonal ascendente"),
                                      QStringLiteral("Cruz diagonal")};
    return names;
}

} // namespace

// Shows the rows that suit the element's kind. A widget pointer that stays null marks a property
// the kind does not offer, and the reading after acceptance tests it, so such a property keeps its
// value. Returns true only when `original` has been replaced.
bool EditElementProperties(QWidget *parent, ReportElement &original, const std::vector<DesignerField> &fields)
{
    // This copy is declared before the dialog so that it is destroyed after it. The colour buttons
    // and the lambdas below hold references into it.
    ReportElement e = original;
    FormDialog dialog(parent, QStringLiteral("Propiedades: ") + ElementKindName(e.kind));
    dialog.setObjectName(QStringLiteral("PropiedadesElemento"));
    QLineEdit *name = dialog.Line(QStringLiteral("&Nombre:"), e.name);
    QDoubleSpinBox *left = dialog.Number(QStringLiteral("&Izquierda:"), e.rect.left());
    QDoubleSpinBox *top = dialog.Number(QStringLiteral("&Arriba:"), e.rect.top());
    // Sizes start at 1, unlike positions, so an element cannot be given a zero width or height
    // here.
    QDoubleSpinBox *width = dialog.Number(QStringLiteral("A&ncho:"), e.rect.width(), 1);
    QDoubleSpinBox *height = dialog.Number(QStringLiteral("A&lto:"), e.rect.height(), 1);
    QLineEdit *caption = nullptr;
    QPlainTextEdit *longText = nullptr;
    QComboBox *field = nullptr;
    QLineEdit *format = nullptr;
    QComboBox *system = nullptr;
    QComboBox *shape = nullptr;
    QComboBox *penStyle = nullptr;
    QDoubleSpinBox *penWidth = nullptr;
    QComboBox *brushStyle = nullptr;
    QCheckBox *autoSize = nullptr, *autoStretch = nullptr, *wordWrap = nullptr, *html = nullptr,
              *stretchPicture = nullptr, *centerPicture = nullptr, *reset = nullptr, *transparent = nullptr,
              *shift = nullptr, *fixBottom = nullptr;
    QComboBox *alignment = nullptr;
    switch (e.kind) {
    case ElementKind::Label:
        caption = dialog.Line(QStringLiteral("&Texto:"), e.text);
        break;
    case ElementKind::SystemField:
        caption = dialog.Line(QStringLiteral("&Texto antes:"), e.text);
        // The position in this list is cast to SystemData on acceptance and the current value is
        // cast to a position here, so the list must follow the order of the enum.
        system = dialog.Combo(QStringLiteral("&Dato:"),
                              {SystemDataName(SystemData::Date), SystemDataName(SystemData::Time),
                               SystemDataName(SystemData::DateTime), SystemDataName(SystemData::DetailCount),
                               SystemDataName(SystemData::DetailNumber), SystemDataName(SystemData::PageNumber),
                               SystemDataName(SystemData::ReportTitle)},
                              int(e.system));
        break;
    case ElementKind::Memo:
    case ElementKind::Expression:
    case ElementKind::RichText: {
        longText = new QPlainTextEdit(e.text, &dialog);
        longText->setMinimumHeight(100);
        dialog.form->addRow(
            e.kind == ElementKind::Expression ? QStringLiteral("&Expresión:") : QStringLiteral("&Texto:"), longText);
        // The helper that inserts fields is offered for memos and expressions only, and just when
        // there are fields to insert.
        if (e.kind != ElementKind::RichText && !fields.empty()) {
            auto *insert = new QComboBox(&dialog);
            insert->addItem(QStringLiteral("(insertar un campo)"));
            for (const DesignerField &f : fields)
                insert->addItem(f.dataSet + u'.' + f.name);
            // The `activated` signal comes from a choice by the user and not from setCurrentIndex,
            // so going back to the prompt at index 0 does not run this again. The reset lets the
            // same field be chosen twice in a row.
            QObject::connect(insert, &QComboBox::activated, &dialog, [=](int index) {
                if (index <= 0)
                    return;
                const QString reference = insert->itemText(index);
                // A memo mixes plain text with references, so the reference goes in brackets, as
                // in [Ventas.Total]. An expression takes it bare, as Ventas.Total.
                longText->insertPlainText(e.kind == ElementKind::Memo ? u'[' + reference + u']' : reference);
                insert->setCurrentIndex(0);
            });
            dialog.form->addRow(QStringLiteral("&Campos:"), insert);
        }
        break;
    }
    default:
        break;
    }
    if (e.HasData()) {
        QStringList items;
        // Stays at -1 when the element has no field yet; the combo then opens without a selection.
        // Names are compared without regard to case, and among equal entries the last one wins, as
        // the loop runs to its end.
        int current = -1;
        for (size_t i = 0; i < fields.size(); ++i) {
            items.append(fields[i].dataSet + u'.' + fields[i].name);
            if (fields[i].dataSet.compare(e.dataSet, Qt::CaseInsensitive) == 0
                && fields[i].name.compare(e.field, Qt::CaseInsensitive) == 0)
                current = int(i);
        }
        // A field that is not among those offered gets an entry of its own, so that accepting the
        // dialog does not lose it. With three fields on offer it becomes index 3 and is selected.
        if (current < 0 && !e.field.isEmpty()) {
            items.append(e.dataSet + u'.' + e.field);
            current = int(items.size()) - 1;
        }
        field = dialog.Combo(QStringLiteral("&Campo:"), items, current);
    }
    if (e.kind == ElementKind::DataField || e.kind == ElementKind::Expression || e.kind == ElementKind::Memo)
        format = dialog.Line(QStringLiteral("&Formato:"), e.format);
    if (e.kind == ElementKind::Shape) {
        shape = dialog.Combo(QStringLiteral("&Figura:"),
                             {ShapeKindName(ShapeKind::Rectangle), ShapeKindName(ShapeKind::Circle),
                              ShapeKindName(ShapeKind::HorizontalLine), ShapeKindName(ShapeKind::VerticalLine),
                              ShapeKindName(ShapeKind::TopBottomLines), ShapeKindName(ShapeKind::LeftRightLines)},
                             int(e.shape));
        // Opens on the stored style by using its enum value as the index into the names; the
        // reading below casts the index back.
        penStyle = dialog.Combo(QStringLiteral("&Línea:"), PenStyleNames(), int(e.penStyle));
        penWidth = dialog.Number(QStringLiteral("&Grosor:"), e.penWidth, 0, 50);
        // This button changes `e` directly and has no widget pointer to read after acceptance. The
        // same holds for the other colour rows.
        dialog.form->addRow(QStringLiteral("Color de la línea:"),
                            ColourButton(&dialog, e.penColor, QStringLiteral("Color")));
        brushStyle = dialog.Combo(QStringLiteral("&Relleno:"), BrushStyleNames(), int(e.brushStyle));
        dialog.form->addRow(QStringLiteral("Color del relleno:"),
                            ColourButton(&dialog, e.brushColor, QStringLiteral("Color")));
    }
    if (e.kind == ElementKind::Image) {
        auto *load = new QPushButton(QStringLiteral("&Cargar imagen..."), &dialog);
        auto *state = new QLabel(e.picture.isEmpty() ? QStringLiteral("sin imagen")
                                                     : QStringLiteral("%1 bytes").arg(e.picture.size()),
                                 &dialog);
        // `state` is captured by value because the pointer belongs to this block, which ends
        // before the dialog is shown. The dialog and `e` outlive the click, so references to them
        // are enough.
        QObject::connect(load, &QPushButton::clicked, &dialog, [&, state] {
            const QString path = ChooseFile(
                &dialog, {QStringLiteral("Cargar imagen"), QStringLiteral("Imágenes (*.png *.bmp *.jpg *.jpeg)")});
            if (path.isEmpty())
                return;
            QFile file(path);
            // The tests run from cheap to costly: the size limit of 20 MiB (20,971,520 bytes)
            // stops a huge file before it is read into memory. Decoding uses peek, which leaves
            // the position at the start, so that readAll below still gets the whole file.
            if (!file.open(QIODevice::ReadOnly) || file.size() > 20 * 1024 * 1024
                || QImage::fromData(file.peek(file.size())).isNull()) {
                ShowMessageBox(QStringLiteral("El archivo %1 no es una imagen que se pueda usar.").arg(path),
                               MessageKind::Error, unsigned(MessageButton::Ok), QStringLiteral("Imagen"), &dialog);
                return;
            }
            // What is stored is the content of the file as it stands, not the decoded image, which
            // served only as a test.
            e.picture = file.readAll();
            state->setText(QStringLiteral("%1 bytes").arg(e.picture.size()));
        });
        auto *row = new QHBoxLayout;
        row->addWidget(load);
        row->addWidget(state, 1);
        dialog.form->addRow(QStringLiteral("Imagen:"), row);
    }
    if (e.kind == ElementKind::Image || e.kind == ElementKind::DataImage) {
        stretchPicture = dialog.Check(QStringLiteral("&Estirar"), e.stretchPicture);
        centerPicture = dialog.Check(QStringLiteral("C&entrar"), e.centerPicture);
    }
    QLabel *fontLabel = nullptr;
    // Text kinds share font, colour, alignment and wrapping; the conditions inside leave out what
    // a particular kind does not offer.
    if (e.IsText()) {
        auto *fontButton = new QPushButton(QStringLiteral("&Fuente..."), &dialog);
        fontLabel = new QLabel(FontText(e.font), &dialog);
        QObject::connect(fontButton, &QPushButton::clicked, &dialog, [&, fontLabel] {
            bool ok = false;
            const QFont chosen = QFontDialog::getFont(&ok, e.font.Font(), &dialog, QStringLiteral("Fuente"),
                                                      QFontDialog::DontUseNativeDialog);
            if (!ok)
                return;
            // Only these five attributes are taken from the chosen font. The colour of the text is
            // a part of the same style but has its own button, so it must not be reset here.
            e.font.family = chosen.family();
            e.font.size = chosen.pointSizeF();
            e.font.bold = chosen.bold();
            e.font.italic = chosen.italic();
            e.font.underline = chosen.underline();
            fontLabel->setText(FontText(e.font));
        });
        auto *row = new QHBoxLayout;
        row->addWidget(fontButton);
        row->addWidget(fontLabel, 1);
        dialog.form->addRow(QStringLiteral("Fuente:"), row);
        dialog.form->addRow(QStringLiteral("Color del texto:"),
                            ColourButton(&dialog, e.font.color, QStringLiteral("Color")));
        // The vertical bits are masked off before the choice. Right with vertical centring, for
        // example, leaves only AlignRight and gives index 2. Without one of the three flags
        // tested, the text counts as left-aligned, index 0.
        const Qt::Alignment horizontal = e.alignment & Qt::AlignHorizontal_Mask;
        alignment = dialog.Combo(QStringLiteral("Ali&neación:"),
                                 {QStringLiteral("Izquierda"), QStringLiteral("Centro"), QStringLiteral("Derecha"),
                                  QStringLiteral("Justificada")},
                                 horizontal & Qt::AlignHCenter   ? 1
                                 : horizontal & Qt::AlignRight   ? 2
                                 : horizontal & Qt::AlignJustify ? 3
                                                                 : 0);
        // Memos and both rich text kinds get no automatic size and no fixed bottom edge; their two
        // pointers stay null and the stored flags are left alone.
        if (e.kind != ElementKind::Memo && e.kind != ElementKind::RichText && e.kind != ElementKind::DataRichText) {
            autoSize = dialog.Check(QStringLiteral("Tamaño &automático"), e.autoSize);
            fixBottom = dialog.Check(QStringLiteral("Mantener el borde &inferior"), e.fixBottom);
        }
        autoStretch = dialog.Check(QStringLiteral("&Crecer con el texto"), e.autoStretch);
        wordWrap = dialog.Check(QStringLiteral("&Partir líneas"), e.wordWrap);
        if (e.kind == ElementKind::Memo)
            html = dialog.Check(QStringLiteral("Mostrar las etiquetas &HTML"), e.htmlTags);
        if (e.kind == ElementKind::Expression)
            reset = dialog.Check(QStringLiteral("&Reiniciar los totales después de imprimir"), e.resetAfterPrint);
    }
    // From here on the rows apply to each kind, so `transparent` and `shift` are set in every case
    // and are read below without a test.
    transparent = dialog.Check(QStringLiteral("&Transparente"), e.transparent);
    dialog.form->addRow(QStringLiteral("Color de fondo:"), ColourButton(&dialog, e.color, QStringLiteral("Color")));
    shift = dialog.Check(QStringLiteral("&Bajar cuando crece un elemento de arriba"), e.shiftDown);
    auto *frameButton = new QPushButton(QStringLiteral("&Marco..."), &dialog);
    // The frame dialog opens on top of this one and changes only the copy. A frame accepted there
    // is still dropped when this dialog is cancelled.
    QObject::connect(frameButton, &QPushButton::clicked, &dialog, [&] { EditFrame(&dialog, e.frame); });
    dialog.form->addRow(QStringLiteral("Marco:"), frameButton);
    if (ShowModal(dialog) != QDialog::Accepted)
        return false;
    e.name = name->text().trimmed();
    e.rect = QRectF(left->value(), top->value(), width->value(), height->value());
    if (caption)
        e.text = caption->text();
    // `caption` and `longText` both feed the text, but the switch creates at most one of them.
    if (longText)
        e.text = longText->toPlainText();
    // With nothing selected the element keeps the data set and field it had.
    if (field && field->currentIndex() >= 0) {
        const QString chosen = field->currentText();
        // The entry is cut at its first dot: "Ventas.Total" gives the data set Ventas and the
        // field Total. Data set names accepted by EditOneDataSet hold no dots, so a further dot
        // belongs to the field. An entry made without a data set, such as ".Total", gives an empty
        // data set again.
        const qsizetype dot = chosen.indexOf(u'.');
        e.dataSet = dot >= 0 ? chosen.left(dot) : QString();
        e.field = dot >= 0 ? chosen.mid(dot + 1) : chosen;
    }
    if (format)
        e.format = format->text();
    // A combo without a selection reports -1, which is no value of the enum; max turns it into the
    // first entry. The casts below rely on the same guard.
    if (system)
        e.system = SystemData(std::max(0, system->currentIndex()));
    if (shape)
        e.shape = ShapeKind(std::max(0, shape->currentIndex()));
    if (penStyle)
        e.penStyle = Qt::PenStyle(std::max(0, penStyle->currentIndex()));
    if (penWidth)
        e.penWidth = penWidth->value();
    if (brushStyle)
        e.brushStyle = Qt::BrushStyle(std::max(0, brushStyle->currentIndex()));
    if (stretchPicture)
        e.stretchPicture = stretchPicture->isChecked();
    if (centerPicture)
        e.centerPicture = centerPicture->isChecked();
    if (alignment) {
        // The order matches the entries of the alignment combo. Only the horizontal bits are
        // replaced: right with vertical centring, changed to "Centro", becomes AlignHCenter with
        // the vertical centring kept.
        static const Qt::Alignment values[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
        e.alignment = (e.alignment & ~Qt::AlignHorizontal_Mask) | values[std::max(0, alignment->currentIndex())];
    }
    if (autoSize)
        e.autoSize = autoSize->isChecked();
    if (fixBottom)
        e.fixBottom = fixBottom->isChecked();
    if (autoStretch)
        e.autoStretch = autoStretch->isChecked();
    if (wordWrap)
        e.wordWrap = wordWrap->isChecked();
    if (html)
        e.htmlTags = html->isChecked();
    if (reset)
        e.resetAfterPrint = reset->isChecked();
    e.transparent = transparent->isChecked();
    e.shiftDown = shift->isChecked();
    // The one place where the caller's element changes, after each property has been read into the
    // copy.
    original = e;
    return true;
}

// Edits a copy of the band. The report is only read, to list the data sets and the other bands
// that this one may refer to.
bool EditBandProperties(QWidget *parent, ReportBand &original, const ReportDefinition &report)
{
    ReportBand band = original;
    FormDialog dialog(parent, QStringLiteral("Propiedades: ") + BandTypeName(band.type));
    QLineEdit *name = dialog.Line(QStringLiteral("&Nombre:"), band.name);
    QStringList types;
    // Relies on the band types being consecutive from 0 with PageFooter as the last. A type added
    // after it would be missing from the list.
    for (int t = 0; t <= int(BandType::PageFooter); ++t)
        types.append(BandTypeName(BandType(t)));
    QComboBox *type = dialog.Combo(QStringLiteral("&Tipo:"), types, int(band.type));
    QDoubleSpinBox *height = dialog.Number(QStringLiteral("&Alto:"), band.height, 1);
    QCheckBox *stretch = dialog.Check(QStringLiteral("&Crecer con sus elementos"), band.stretch);
    QCheckBox *newPage = dialog.Check(QStringLiteral("&Empezar en una página nueva"), band.forceNewPage);
    QLineEdit *expression = dialog.Line(QStringLiteral("E&xpresión del grupo:"), band.expression);
    // The blank first entry stands for no data set. When indexOf finds nothing it gives -1, which
    // max turns into 0, the blank entry. The list of bands works the same way.
    QStringList sets{QString()};
    for (const DataSetDef &def : report.dataSets)
        sets.append(def.name);
    QComboBox *dataSet =
        dialog.Combo(QStringLiteral("&Datos del subdetalle:"), sets, std::max(0, int(sets.indexOf(band.dataSet))));
    QStringList bands{QString()};
    // The band itself is left out, so it cannot be made to follow itself. The comparison uses the
    // name it had when the dialog opened.
    for (const ReportBand &other : report.bands)
        if (other.name != band.name)
            bands.append(other.name);
    QComboBox *parentBand =
        dialog.Combo(QStringLiteral("&Sigue a la banda:"), bands, std::max(0, int(bands.indexOf(band.parent))));
    auto *frameButton = new QPushButton(QStringLiteral("&Marco..."), &dialog);
    QObject::connect(frameButton, &QPushButton::clicked, &dialog, [&] { EditFrame(&dialog, band.frame); });
    dialog.form->addRow(QStringLiteral("Marco:"), frameButton);
    if (ShowModal(dialog) != QDialog::Accepted)
        return false;
    // A name that is empty or only spaces is refused quietly: the band keeps its former name, by
    // which other bands may refer to it.
    band.name = name->text().trimmed().isEmpty() ? original.name : name->text().trimmed();
    band.type = BandType(std::max(0, type->currentIndex()));
    band.height = height->value();
    band.stretch = stretch->isChecked();
    band.forceNewPage = newPage->isChecked();
    band.expression = expression->text().trimmed();
    band.dataSet = dataSet->currentText();
    band.parent = parentBand->currentText();
    original = band;
    return true;
}

// Used for both elements and bands, whose dialogs pass the frame of their own working copy. The
// caller's frame is replaced as a whole on acceptance, which still leaves the outer dialog free to
// discard it.
bool EditFrame(QWidget *parent, ElementFrame &original)
{
    ElementFrame frame = original;
    FormDialog dialog(parent, QStringLiteral("Configurar marco"));
    dialog.setObjectName(QStringLiteral("Marco"));
    QCheckBox *left = dialog.Check(QStringLiteral("&Izquierda"), frame.left);
    QCheckBox *top = dialog.Check(QStringLiteral("&Arriba"), frame.top);
    QCheckBox *right = dialog.Check(QStringLiteral("&Derecha"), frame.right);
    QCheckBox *bottom = dialog.Check(QStringLiteral("A&bajo"), frame.bottom);
    QDoubleSpinBox *width = dialog.Number(QStringLiteral("&Grosor:"), frame.width, 0, 50);
    QComboBox *style = dialog.Combo(QStringLiteral("&Línea:"), PenStyleNames(), int(frame.style));
    dialog.form->addRow(QStringLiteral("Color:"),
                        ColourButton(&dialog, frame.color, QStringLiteral("Color del marco")));
    if (ShowModal(dialog) != QDialog::Accepted)
        return false;
    frame.left = left->isChecked();
    frame.top = top->isChecked();
    frame.right = right->isChecked();
    frame.bottom = bottom->isChecked();
    frame.width = width->value();
    frame.style = Qt::PenStyle(std::max(0, style->currentIndex()));
    original = frame;
    return true;
}

// Works without a copy: the report is only read while the dialog is open and is written after
// acceptance, as no button here changes it directly.
bool EditReportProperties(QWidget *parent, ReportDefinition &report)
{
    FormDialog dialog(parent, QStringLiteral("Propiedades del reporte"));
    dialog.setObjectName(QStringLiteral("PropiedadesReporte"));
    QLineEdit *title = dialog.Line(QStringLiteral("&Título:"), report.title);
    QStringList sets{QString()};
    for (const DataSetDef &def : report.dataSets)
        sets.append(def.name);
    // The main data set may be one that the report does not define itself. It is added to the list
    // so that it shows as selected and survives acceptance.
    if (!report.dataSet.isEmpty() && !sets.contains(report.dataSet))
        sets.append(report.dataSet);
    QComboBox *dataSet = dialog.Combo(QStringLiteral("&Datos:"), sets, std::max(0, int(sets.indexOf(report.dataSet))));
    QStringList papers;
    // Stays at -1 for a paper size that is not in the table; the combo then shows no selection.
    int paperIndex = -1;
    for (const PaperSize &paper : PaperSizes()) {
        papers.append(QString::fromUtf8(paper.name));
        // Both sides must agree within half a millimetre: 209.9 by 297 matches a paper of 210 by
        // 297, but 209.5 does not. Sides are not swapped, so 297 by 210 does not match it either;
        // the orientation is a separate setting.
        if (std::abs(paper.mm.width() - report.page.paperMm.width()) < 0.5
            && std::abs(paper.mm.height() - report.page.paperMm.height()) < 0.5)
            paperIndex = int(papers.size()) - 1;
    }
    QComboBox *paper = dialog.Combo(QStringLiteral("&Papel:"), papers, paperIndex);
    QComboBox *orientation =
        dialog.Combo(QStringLiteral("&Orientación:"), {QStringLiteral("Vertical"), QStringLiteral("Horizontal")},
                     report.page.landscape ? 1 : 0);
    QDoubleSpinBox *left = dialog.Number(QStringLiteral("Margen &izquierdo (mm):"), report.page.leftMm, 0, 100);
    QDoubleSpinBox *top = dialog.Number(QStringLiteral("Margen &superior (mm):"), report.page.topMm, 0, 100);
    QDoubleSpinBox *right = dialog.Number(QStringLiteral("Margen &derecho (mm):"), report.page.rightMm, 0, 100);
    QDoubleSpinBox *bottom = dialog.Number(QStringLiteral("Margen i&nferior (mm):"), report.page.bottomMm, 0, 100);
    auto *columns = new QSpinBox(&dialog);
    // At least one column is required, so a stored 0 shows as 1 and is saved as 1 on acceptance.
    columns->setRange(1, 20);
    columns->setValue(report.page.columns);
    dialog.form->addRow(QStringLiteral("&Columnas:"), columns);
    QDoubleSpinBox *space =
        dialog.Number(QStringLiteral("&Espacio entre columnas (mm):"), report.page.columnSpaceMm, 0, 100);
    QCheckBox *empty = dialog.Check(QStringLiteral("Imprimir aunque no haya &datos"), report.printIfEmpty);
    QCheckBox *firstHeader = dialog.Check(QStringLiteral("Encabezado en la &primera página"), report.firstPageHeader);
    QCheckBox *lastFooter = dialog.Check(QStringLiteral("Pie en la ú&ltima página"), report.lastPageFooter);
    if (ShowModal(dialog) != QDialog::Accepted)
        return false;
    report.title = title->text();
    report.dataSet = dataSet->currentText();
    // Without a selection the report keeps its own paper size. The index fits the table because
    // the loop above added one name for each of its papers, in order.
    if (paper->currentIndex() >= 0)
        report.page.paperMm = PaperSizes()[size_t(paper->currentIndex())].mm;
    report.page.landscape = orientation->currentIndex() == 1;
    report.page.leftMm = left->value();
    report.page.topMm = top->value();
    report.page.rightMm = right->value();
    report.page.bottomMm = bottom->value();
    report.page.columns = columns->value();
    report.page.columnSpaceMm = space->value();
    report.printIfEmpty = empty->isChecked();
    report.firstPageHeader = firstHeader->isChecked();
    report.lastPageFooter = lastFooter->isChecked();
    return true;
}

namespace {

// Writes into `def` only once the name has passed the checks. `def` must be an element of
// `report.dataSets` and not a copy of one, because the search for a taken name tells it from the
// others by its address.
bool EditOneDataSet(QWidget *parent, DataSetDef &def, const ReportDefinition &report)
{
    FormDialog dialog(parent, QStringLiteral("Conjunto de datos"));
    QLineEdit *name = dialog.Line(QStringLiteral("&Nombre:"), def.name);
    QLineEdit *provider = dialog.Line(QStringLiteral("&Proveedor:"), def.provider);
    auto *sql = new QPlainTextEdit(def.commandText, &dialog);
    sql->setMinimumHeight(120);
    dialog.form->addRow(QStringLiteral("&Sentencia SQL:"), sql);
    QStringList masters{QString()};
    // A data set cannot be its own master, so it is left out of the choices.
    for (const DataSetDef &other : report.dataSets)
        if (other.name != def.name)
            masters.append(other.name);
    QComboBox *master =
        dialog.Combo(QStringLiteral("&Sigue a:"), masters, std::max(0, int(masters.indexOf(def.masterSource))));
    QLineEdit *masterFields = dialog.Line(QStringLiteral("&Campos del maestro:"), def.masterFields);
    // After a refused name the same dialog is shown again, with what the user typed still in it.
    // The loop ends with a valid name or a cancellation.
    for (;;) {
        if (ShowModal(dialog) != QDialog::Accepted)
            return false;
        const QString chosen = name->text().trimmed();
        // The first character must be a letter or an underscore and the rest letters, digits or
        // underscores: "_ventas2" passes, "2Ventas" and "Ventas 2" do not. The test for emptiness
        // comes first because chosen[0] needs a character. Refusing dots also keeps
        // "dataSet.field" easy to cut.
        bool valid = !chosen.isEmpty() && (chosen[0].isLetter() || chosen[0] == u'_');
        for (QChar c : chosen)
            valid = valid && (c.isLetterOrNumber() || c == u'_');
        // A name is taken when another data set has it in whatever case: with Ventas in the
        // report, Clientes cannot become VENTAS. A set that already shared the old name of `def`
        // does not count, so such a pair can still be edited without a change of name.
        bool taken = false;
        for (const DataSetDef &other : report.dataSets)
            taken = taken
                    || (&other != &def && other.name.compare(chosen, Qt::CaseInsensitive) == 0
                        && other.name.compare(def.name, Qt::CaseInsensitive) != 0);
        if (!valid || taken) {
            // A name that is both taken and not valid gets the message about being taken.
            ShowMessageBox(taken ? QStringLiteral("Ya existe un conjunto de datos llamado %1.").arg(chosen)
                                 : QStringLiteral("El nombre \"%1\" no es válido.").arg(chosen),
                           MessageKind::Error, unsigned(MessageButton::Ok), dialog.windowTitle(), &dialog);
            continue;
        }
        def.name = chosen;
        def.provider = provider->text().trimmed();
        def.commandText = sql->toPlainText();
        def.masterSource = master->currentText();
        def.masterFields = masterFields->text().trimmed();
        // The index follows the master fields only when there is none yet. One that is already set
        // stays, even if the master fields have just changed.
        if (def.indexFields.isEmpty())
            def.indexFields = def.masterFields;
        return true;
    }
}

} // namespace

// Adding, changing and removing act on a copy of the report, and only its list of data sets goes
// back on acceptance. The whole report is copied because the name checks and FreeName need a
// report that includes the changes made so far.
bool EditDataSets(QWidget *parent, ReportDefinition &original)
{
    ReportDefinition report = original;
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Bases de datos del reporte"));
    dialog.setObjectName(QStringLiteral("BasesDeDatos"));
    auto *layout = new QHBoxLayout(&dialog);
    auto *list = new QListWidget(&dialog);
    layout->addWidget(list, 1);
    auto *side = new QVBoxLayout;
    layout->addLayout(side);
    auto *add = new QPushButton(QStringLiteral("&Adicionar..."), &dialog);
    auto *edit = new QPushButton(QStringLiteral("&Modificar..."), &dialog);
    auto *remove = new QPushButton(QStringLiteral("&Eliminar"), &dialog);
    auto *accept = new QPushButton(QStringLiteral("Aceptar"), &dialog);
    auto *cancel = new QPushButton(QStringLiteral("Cancelar"), &dialog);
    accept->setDefault(true);
    for (QPushButton *button : {add, edit, remove})
        side->addWidget(button);
    side->addStretch();
    side->addWidget(accept);
    side->addWidget(cancel);
    // Row n of the list stands for dataSets[n], and the handlers index by row. Each change to the
    // vector must be followed by this call, or the rows would point at the wrong data sets.
    // Clearing the list also drops the selection.
    auto fill = [&] {
        list->clear();
        for (const DataSetDef &def : report.dataSets)
            list->addItem(def.name + (def.provider.isEmpty() ? QString() : QStringLiteral(" (") + def.provider + u')'));
    };
    fill();
    QObject::connect(add, &QPushButton::clicked, &dialog, [&] {
        DataSetDef def;
        def.name = report.FreeName(QStringLiteral("Query"));
        def.provider = QStringLiteral("DtsPTemporal");
        // The new data set goes into the report before it is edited, because the editor expects
        // its argument to be an element there. If the user cancels, it is the last element and is
        // taken out again. The reference stays valid meanwhile, as the editor does not add to the
        // vector.
        report.dataSets.push_back(def);
        if (!EditOneDataSet(&dialog, report.dataSets.back(), report))
            report.dataSets.pop_back();
        fill();
    });
    // Shared by the button and the double click. The result of the editor is not needed: after a
    // cancellation the data set is unchanged and the list is filled with the same rows.
    auto editCurrent = [&] {
        const int row = list->currentRow();
        // Without a current row the list gives -1, which must not reach the conversion to size_t.
        if (row < 0 || row >= int(report.dataSets.size()))
            return;
        EditOneDataSet(&dialog, report.dataSets[size_t(row)], report);
        fill();
        // Filling the list lost the current row; setting it again lets the user go on with the
        // same data set.
        list->setCurrentRow(row);
    };
    QObject::connect(edit, &QPushButton::clicked, &dialog, editCurrent);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, editCurrent);
    QObject::connect(remove, &QPushButton::clicked, &dialog, [&] {
        const int row = list->currentRow();
        if (row < 0 || row >= int(report.dataSets.size()))
            return;
        // The data set that drives the report cannot be removed. This is tested before the
        // question, so the user is not asked to confirm something that would then be refused.
        if (report.dataSets[size_t(row)].name.compare(report.dataSet, Qt::CaseInsensitive) == 0) {
            ShowMessageBox(QStringLiteral("No se puede eliminar el conjunto de datos principal del reporte."),
                           MessageKind::Error, unsigned(MessageButton::Ok), dialog.windowTitle(), &dialog);
            return;
        }
        if (ShowMessageBox(QStringLiteral("¿Eliminar el conjunto de datos %1?").arg(report.dataSets[size_t(row)].name),
                           MessageKind::Confirmation, MessageButton::Yes | MessageButton::No, dialog.windowTitle(),
                           &dialog)
            != MessageButton::Yes)
            return;
        report.dataSets.erase(report.dataSets.begin() + row);
        fill();
    });
    QObject::connect(accept, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    dialog.resize(480, 300);
    if (ShowModal(dialog) != QDialog::Accepted)
        return false;
    // Only the data sets are copied back; nothing else in the report can be edited in this dialog.
    original.dataSets = report.dataSets;
    return true;
}

// Lays out a plain list: a page header with title, page number and date, a row of column titles, a
// detail band with one field under each title, and an empty page footer. It leaves the report's
// own data set definitions empty for the caller to fill.
ReportDefinition ListReportOf(const QString &title, const QString &dataSet, const std::vector<DesignerField> &columns,
                              const PageSetup &page)
{
    ReportDefinition report;
    report.title = title;
    report.dataSet = dataSet;
    report.page = page;
    const double width = page.BandWidth();
    ReportBand header;
    header.type = BandType::PageHeader;
    header.name = QStringLiteral("Encabezado");
    header.height = 40;
    ReportElement caption;
    caption.kind = ElementKind::Label;
    caption.name = QStringLiteral("Titulo");
    caption.text = title;
    caption.font.size = 14;
    caption.font.bold = true;
    caption.autoSize = true;
    // The title takes the left 60 percent, and the page number and date the last 120 units. At a
    // width of 700 the title ends at 420 and the others start at 580.
    caption.rect = QRectF(0, 4, width * 0.6, 24);
    header.elements.push_back(caption);
    ReportElement pageNumber;
    pageNumber.kind = ElementKind::SystemField;
    pageNumber.name = QStringLiteral("Pagina");
    pageNumber.system = SystemData::PageNumber;
    pageNumber.text = QStringLiteral("Página: ");
    pageNumber.rect = QRectF(width - 120, 4, 120, 16);
    header.elements.push_back(pageNumber);
    // Copying keeps the kind, size and left edge, and moveTop shifts the box without resizing it.
    // The page number covers 4 to 20 and the date 20 to 36, both within the band's height of 40.
    ReportElement date = pageNumber;
    date.name = QStringLiteral("Fecha");
    date.system = SystemData::Date;
    date.text = QStringLiteral("Fecha: ");
    date.rect.moveTop(20);
    header.elements.push_back(date);
    ReportBand titles;
    titles.type = BandType::ColumnHeader;
    titles.name = QStringLiteral("TitulosColumnas");
    titles.height = 22;
    ReportBand detail;
    detail.type = BandType::Detail;
    detail.name = QStringLiteral("Detalle");
    detail.height = 20;
    // With no columns the count is taken as 1, which avoids a division by zero; the loop below
    // then adds nothing.
    const int count = std::max(1, int(columns.size()));
    // Columns are equally wide in whole units, and the remainder stays free at the right: a width
    // of 700 for three columns gives 233 each and leaves 1.
    const int step = int(width) / count;
    for (int i = 0; i < int(columns.size()); ++i) {
        ReportElement label;
        label.kind = ElementKind::Label;
        // The numbers start at 1, so these names differ from "Titulo" in the header.
        label.name = QStringLiteral("Titulo%1").arg(i + 1);
        // A field without a label is titled with its name.
        label.text = columns[size_t(i)].label.isEmpty() ? columns[size_t(i)].name : columns[size_t(i)].label;
        label.font.bold = true;
        // Leaves 2 units free on each side. With a step of 233 the second title runs from 235 to
        // 464 and the third starts at 468. The value below uses the same left edge and width, so
        // it lines up with its title.
        label.rect = QRectF(step * i + 2, 3, step - 4, 16);
        label.frame.bottom = true;
        titles.elements.push_back(label);
        ReportElement value;
        value.kind = ElementKind::DataField;
        value.name = QStringLiteral("Campo%1").arg(i + 1);
        value.dataSet = columns[size_t(i)].dataSet;
        value.field = columns[size_t(i)].name;
        value.rect = QRectF(step * i + 2, 2, step - 4, 16);
        detail.elements.push_back(value);
    }
    ReportBand footer;
    footer.type = BandType::PageFooter;
    footer.name = QStringLiteral("Pie");
    footer.height = 24;
    // The bands are copied into the report here, so their elements must be complete by now; adding
    // to the local bands afterwards would have no effect.
    report.bands = {header, titles, detail, footer};
    return report;
}

// Returns a new report, or nothing when the user cancels; `current` is not changed. The new one
// takes over only the page setup and the data sets of `current`, and its title as a suggestion.
// Bands and other settings start afresh.
std::optional<ReportDefinition> RunReportWizard(QWidget *parent, const std::vector<DesignerField> &fields,
                                                const ReportDefinition &current)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Asistente de reportes"));
    dialog.setObjectName(QStringLiteral("Asistente"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *form = new QFormLayout;
    auto *title = new QLineEdit(current.title.isEmpty() ? QStringLiteral("Nuevo reporte") : current.title, &dialog);
    form->addRow(QStringLiteral("&Título:"), title);
    auto *sets = new QComboBox(&dialog);
    QStringList names;
    // Each data set is listed once, in the order in which its first field appears.
    for (const DesignerField &field : fields)
        if (!names.contains(field.dataSet))
            names.append(field.dataSet);
    sets->addItems(names);
    form->addRow(QStringLiteral("&Datos:"), sets);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Campos del reporte (marque los que llevan columna):"), &dialog));
    auto *list = new QListWidget(&dialog);
    layout->addWidget(list, 1);
    // Lists the fields of the selected data set, all ticked. Changing the data set builds the list
    // again, so ticks removed earlier are not remembered.
    auto fill = [&] {
        list->clear();
        for (const DesignerField &field : fields)
            if (field.dataSet == sets->currentText()) {
                // Passing the list to the constructor adds the item to it and makes the list its
                // owner; clear() deletes it.
                auto *item = new QListWidgetItem(field.label.isEmpty() ? field.name : field.label, list);
                // The row may show a label, so the field's real name is kept beside it for the
                // search after acceptance.
                item->setData(Qt::UserRole, field.name);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Checked);
            }
    };
    // The combo selected its first entry before the signal was connected, so the first filling has
    // to be done by hand.
    fill();
    QObject::connect(sets, &QComboBox::currentIndexChanged, &dialog, fill);
    auto *buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("&Crear"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(420, 420);
    if (ShowModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    // The ticked rows are turned back into fields by data set and name, in the order of the list.
    // With nothing ticked this stays empty, and the report gets its bands but no columns.
    std::vector<DesignerField> chosen;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            for (const DesignerField &field : fields)
                if (field.dataSet == sets->currentText() && field.name == list->item(i)->data(Qt::UserRole).toString())
                    chosen.push_back(field);
    ReportDefinition report = ListReportOf(title->text(), sets->currentText(), chosen, current.page);
    // The definitions go along so that the main data set, if the report defines it, is still found
    // under its name.
    report.dataSets = current.dataSets;
    return report;
}

} // namespace tavrin
