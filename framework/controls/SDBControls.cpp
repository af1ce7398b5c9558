/*
 * Binds Qt widgets to a data set field through TFieldControl. Data runs two ways: ShowValue()
 * copies the field into the widget, and a user's change is reported with Changed() so that
 * StoreValue() can write it back later. Filling a widget from the field must not count as a
 * change, so these controls either raise showing_ around it or listen to signals that Qt emits for
 * user clicks alone. Leaving a control is reported through Leave() after the base class has
 * handled the focus event; the radio group uses a FocusWatch instead, and SDBText only displays.
 */
#include "framework/controls/SDBControls.h"

#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/data/Field.h"

#include <QApplication>
#include <QBuffer>
#include <QButtonGroup>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrin {

SDBMemo::SDBMemo(QWidget *parent) : QPlainTextEdit(parent), TFieldControl(static_cast<QWidget &>(*this))
{
    setTabChangesFocus(true);
    // textChanged also fires for setPlainText(), so without the showing_ test merely moving to
    // another row would mark the field as changed.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_)
            Changed();
    });
}

SDBMemo::~SDBMemo() = default;

void SDBMemo::ShowValue(const TField *field)
{
    showing_ = true;
    setPlainText(field ? field->AsString() : QString());
    showing_ = false;
}

void SDBMemo::StoreValue(TField &field)
{
    field.SetText(toPlainText());
}

void SDBMemo::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    Leave(*event);
}

SDBCheckBox::SDBCheckBox(QWidget *parent) : QCheckBox(parent), TFieldControl(static_cast<QWidget &>(*this))
{
    // clicked is not emitted by setChecked(), so ShowValue() needs no showing_ flag here.
    connect(this, &QCheckBox::clicked, this, [this] { Changed(); });
}

SDBCheckBox::~SDBCheckBox() = default;

// A missing or null field shows as unchecked, and so does a text other than valueChecked. With the
// default "True", a field holding "TRUE" is checked, while "Yes" is not.
void SDBCheckBox::ShowValue(const TField *field)
{
    if (!field || field->IsNull())
        setChecked(false);
    else if (field->DataType() == FieldType::Boolean)
        setChecked(field->AsBoolean());
    else
        setChecked(SameText(field->AsString(), valueChecked));
}

void SDBCheckBox::StoreValue(TField &field)
{
    if (field.DataType() == FieldType::Boolean)
        field.SetAsBoolean(isChecked());
    else
        field.SetText(isChecked() ? valueChecked : valueUnchecked);
}

void SDBCheckBox::focusOutEvent(QFocusEvent *event)
{
    QCheckBox::focusOutEvent(event);
    Leave(*event);
}

SDBImage::SDBImage(QWidget *parent) : QLabel(parent), TFieldControl(static_cast<QWidget &>(*this))
{
    // A label takes no focus by default; without this policy neither the key presses nor the
    // focus-out event that ends an edit would arrive.
    setFocusPolicy(Qt::StrongFocus);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(32, 32);
}

SDBImage::~SDBImage() = default;

void SDBImage::SetImage(const QImage &image)
{
    // The edit has to be granted before image_ is touched, so a refused change leaves the old
    // picture both in memory and on screen.
    if (!BeginChange())
        return;
    image_ = image;
    Changed();
    Paint();
}

void SDBImage::ShowValue(const TField *field)
{
    // Resetting first means that a null field, or bytes that cannot be decoded, leave a null image
    // and an empty label instead of the previous row's picture.
    image_ = QImage();
    if (field && !field->IsNull())
        image_.loadFromData(field->AsBytes());
    Paint();
}

void SDBImage::StoreValue(TField &field)
{
    // A null image is how "no picture" is represented, so the field becomes null instead of
    // holding empty bytes.
    if (image_.isNull()) {
        field.Clear();
        return;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The picture is encoded again as PNG, whatever format the field's bytes had when they were
    // loaded.
    image_.save(&buffer, "PNG");
    field.SetAsBytes(bytes);
}

void SDBImage::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        if (const QImage pasted = QApplication::clipboard()->image(); !pasted.isNull())
            SetImage(pasted);
    } else if (event->matches(QKeySequence::Copy)) {
        if (!image_.isNull())
            QApplication::clipboard()->setImage(image_);
    } else if (event->key() == Qt::Key_Delete) {
        // Deleting is setting a null image, which StoreValue() later turns into a cleared field.
        SetImage(QImage());
    } else {
        QLabel::keyPressEvent(event);
    }
}

void SDBImage::focusOutEvent(QFocusEvent *event)
{
    QLabel::focusOutEvent(event);
    Leave(*event);
}

void SDBImage::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    Paint();
}

void SDBImage::Paint()
{
    if (image_.isNull()) {
        clear();
        return;
    }
    // Scaling starts from the full image_ on each call, so repeated resizing does not degrade the
    // picture. A 200x100 image in a 50x50 area is drawn as 50x25.
    setPixmap(QPixmap::fromImage(image_.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

SDBListBox::SDBListBox(QWidget *parent) : QListWidget(parent), TFieldControl(static_cast<QWidget &>(*this))
{
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        if (!showing_)
            Changed();
    });
}

SDBListBox::~SDBListBox() = default;

QStringList SDBListBox::Items() const
{
    QStringList items;
    for (int row = 0; row < count(); ++row)
        items.append(item(row)->text());
    return items;
}

void SDBListBox::SetItems(const QStringList &items)
{
    // Clearing and adding items can move the current row, which must not pass for a user's choice.
    // The rebuild also loses the selection, hence the Refresh() at the end.
    showing_ = true;
    clear();
    addItems(items);
    showing_ = false;
    Refresh();
}

void SDBListBox::ShowValue(const TField *field)
{
    showing_ = true;
    // The whole text must match, including case. If several items match, the first is selected; if
    // none does, row -1 leaves the list without a current item.
    const QList<QListWidgetItem *> found =
        field ? findItems(field->Text(), Qt::MatchFixedString | Qt::MatchCaseSensitive) : QList<QListWidgetItem *>();
    setCurrentRow(found.isEmpty() ? -1 : row(found.front()));
    showing_ = false;
}

void SDBListBox::StoreValue(TField &field)
{
    field.SetText(currentItem() ? currentItem()->text() : QString());
}

void SDBListBox::focusOutEvent(QFocusEvent *event)
{
    QListWidget::focusOutEvent(event);
    Leave(*event);
}

SDBLookupListBox::SDBLookupListBox(QWidget *parent) : QListWidget(parent), TFieldControl(static_cast<QWidget &>(*this))
{
    // Fill() runs whenever choices_ reports a change, so the visible rows are rebuilt from it and
    // not edited separately.
    choices_.Changed = [this] { Fill(); };
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        if (!showing_)
            Changed();
    });
}

SDBLookupListBox::~SDBLookupListBox()
{
    // choices_ is destroyed after this body has run; dropping the callback keeps it from calling
    // Fill() on a partly destroyed list.
    choices_.Changed = nullptr;
}

void SDBLookupListBox::SetKeyField(const QString &name)
{
    choices_.keyField = name;
    choices_.Reload();
}

void SDBLookupListBox::SetListField(const QString &name)
{
    choices_.listField = name;
    choices_.Reload();
}

QVariant SDBLookupListBox::KeyValue() const
{
    const int index = currentRow();
    // The row is checked against choices_ as well, since the widget can still hold rows from
    // before the choices changed.
    return index >= 0 && index < choices_.Count() ? choices_.KeyAt(index) : NullValue();
}

void SDBLookupListBox::Fill()
{
    // Rows are added in the order of choices_, so row n is entry n. KeyValue() and ShowValue()
    // depend on that.
    showing_ = true;
    clear();
    for (int index = 0; index < choices_.Count(); ++index)
        addItem(choices_.TextAt(index));
    showing_ = false;
    if (!Typed())
        Refresh();
}

void SDBLookupListBox::ShowValue(const TField *field)
{
    showing_ = true;
    setCurrentRow(field ? choices_.IndexOf(field->Value()) : -1);
    showing_ = false;
}

void SDBLookupListBox::StoreValue(TField &field)
{
    const QVariant key = KeyValue();
    if (HasValue(key))
        field.SetValue(key);
    else
        field.Clear();
}

void SDBLookupListBox::focusOutEvent(QFocusEvent *event)
{
    QListWidget::focusOutEvent(event);
    Leave(*event);
}

SDBRadioGroup::SDBRadioGroup(QWidget *parent)
    : QGroupBox(parent), TFieldControl(static_cast<QWidget &>(*this)), buttons_(new QButtonGroup(this))
{
    // The layout installs itself on the group; SetItems() reaches it through layout().
    new QVBoxLayout(this);
    connect(buttons_, &QButtonGroup::idClicked, this, [this] { Changed(); });
    // The buttons take the focus, not the group: the group is left when the focus goes out of all of them.
    new FocusWatch(
        *this, [] {}, [this] { QTimer::singleShot(0, this, [this] { CommitTyped(); }); });
}

SDBRadioGroup::~SDBRadioGroup() = default;

void SDBRadioGroup::SetItems(const QStringList &items)
{
    items_ = items;
    for (QAbstractButton *button : buttons_->buttons()) {
        buttons_->removeButton(button);
        delete button;
    }
    for (int index = 0; index < items_.size(); ++index) {
        auto *button = new QRadioButton(items_[index], this);
        // The button's id is its index in items_, which lets ItemIndex() return checkedId()
        // directly, -1 included.
        buttons_->addButton(button, index);
        layout()->addWidget(button);
    }
    Refresh();
}

void SDBRadioGroup::SetValues(const QStringList &values)
{
    values_ = values;
    Refresh();
}

int SDBRadioGroup::ItemIndex() const
{
    return buttons_->checkedId();
}

// The index must not be negative; StoreValue() deals with -1 beforehand. With Items "Yes", "No"
// and Values "Y", index 0 gives "Y" and index 1 falls back to "No".
QString SDBRadioGroup::ValueOf(int index) const
{
    return index < values_.size() ? values_[index] : items_.value(index);
}

void SDBRadioGroup::ShowValue(const TField *field)
{
    const QString text = field ? field->Text() : QString();
    int chosen = -1;
    // The loop does not stop at a match, so of several buttons with the same value the last one is
    // chosen.
    for (int index = 0; index < items_.size() && field; ++index) {
        if (ValueOf(index) == text)
            chosen = index;
    }
    // An exclusive group cannot show "none" while one of its buttons is checked.
    buttons_->setExclusive(false);
    for (QAbstractButton *button : buttons_->buttons())
        button->setChecked(buttons_->id(button) == chosen);
    buttons_->setExclusive(true);
}

void SDBRadioGroup::StoreValue(TField &field)
{
    const int index = ItemIndex();
    if (index < 0)
        field.Clear();
    else
        field.SetText(ValueOf(index));
}

SDBRichEdit::SDBRichEdit(QWidget *parent) : QTextEdit(parent), TFieldControl(static_cast<QWidget &>(*this))
{
    setTabChangesFocus(true);
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!showing_)
            Changed();
    });
}

SDBRichEdit::~SDBRichEdit() = default;

void SDBRichEdit::ShowValue(const TField *field)
{
    showing_ = true;
    const QString text = field ? field->AsString() : QString();
    // Plain text goes in through setPlainText() because read as HTML it would lose its line
    // breaks.
    if (Qt::mightBeRichText(text))
        setHtml(text);
    else
        setPlainText(text);
    showing_ = false;
}

void SDBRichEdit::StoreValue(TField &field)
{
    // toHtml() returns a full HTML skeleton even for an empty document, so emptiness is tested
    // first and stored as an empty text.
    field.SetText(document()->isEmpty() ? QString() : toHtml());
}

void SDBRichEdit::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    Leave(*event);
}

SDBText::SDBText(QWidget *parent) : QLabel(parent), TFieldControl(static_cast<QWidget &>(*this)) {}

SDBText::~SDBText() = default;

void SDBText::ShowValue(const TField *field)
{
    setText(field ? field->DisplayText() : QString());
}

} // namespace tavrin
