/*
 * Binds an editable combo box to one field. ShowValue brings the field's text in, StoreValue takes
 * the control's text back, and Changed reports the user's edits. While showing_ is set, the
 * program is filling the control, and an activation is not taken for an edit.
 */
#include "framework/controls/SDBComboBox.h"

#include "framework/controls/USGlobalFunctionClient.h"
#include "platform/data/Field.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace tavrin {

SDBComboBox::SDBComboBox(QWidget *parent) : QComboBox(parent), TFieldControl(static_cast<QWidget &>(*this))
{
    // Must come before lineEdit() is used below, which is null until the box is editable.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    normalColor_ = BackgroundOf(*this);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { Changed(); });
    connect(this, &QComboBox::activated, this, [this] {
        if (!showing_)
            Changed();
    });
}

SDBComboBox::~SDBComboBox() = default;

QStringList SDBComboBox::Items() const
{
    QStringList items;
    for (int index = 0; index < count(); ++index)
        items.append(itemText(index));
    return items;
}

void SDBComboBox::SetItems(const QStringList &items)
{
    showing_ = true;
    const QString shown = currentText();
    clear();
    addItems(items);
    // A text outside the list gives index -1, which empties the edit, so the text is put back
    // afterwards.
    setCurrentIndex(findText(shown));
    setEditText(shown);
    showing_ = false;
}

void SDBComboBox::UpdateRequiredColor()
{
    if (IsRequiredField(DataSource(), DataField()))
        return;
    required_ = false;
    PaintBackground(*this, noRequiredColor_);
}

void SDBComboBox::ShowValue(const TField *field)
{
    showing_ = true;
    const QString text = field ? field->Text() : QString();
    setCurrentIndex(findText(text));
    setEditText(text);
    showing_ = false;
}

void SDBComboBox::StoreValue(TField &field)
{
    field.SetText(currentText());
}

void SDBComboBox::focusInEvent(QFocusEvent *event)
{
    PaintBackground(*this, focusColor_);
    PointNavigator(DataSource());
    QComboBox::focusInEvent(event);
}

void SDBComboBox::focusOutEvent(QFocusEvent *event)
{
    // Opening the list also takes the focus, but the control is still in use and keeps its focus
    // colour.
    if (event->reason() != Qt::PopupFocusReason)
        PaintBackground(*this, required_ ? normalColor_ : noRequiredColor_);
    QComboBox::focusOutEvent(event);
    Leave(*event);
}

} // namespace tavrin
