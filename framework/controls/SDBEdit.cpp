#include "framework/controls/SDBEdit.h"

#include "framework/controls/USGlobalFunctionClient.h"
#include "platform/data/Field.h"

#include <QApplication>
#include <QKeyEvent>

namespace tavrin {

SDBEdit::SDBEdit(QWidget *parent) : QLineEdit(parent), TFieldControl(static_cast<QWidget &>(*this))
{
    normalColor_ = BackgroundOf(*this);
    connect(this, &QLineEdit::textEdited, this, [this] { Changed(); });
}

SDBEdit::~SDBEdit() = default;

void SDBEdit::SetSCharCase(TSEditCharCase charCase)
{
    charCase_ = charCase;
    if (charCase_ != TSEditCharCase::csNormal)
        setText(WithCase(text(), charCase_));
}

void SDBEdit::UpdateRequiredColor()
{
    required_ = IsRequiredField(DataSource(), DataField());
    PaintBackground(*this, required_ ? normalColor_ : noRequiredColor_);
}

void SDBEdit::ShowValue(const TField *field)
{
    if (!field) {
        setMaxLength(32767);
        setText({});
        return;
    }
    setMaxLength(IsTextType(field->DataType()) && field->Size() > 0 ? field->Size() : 32767);
    setAlignment((field->Alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    // What is being typed shows as it is edited; otherwise as it is read.
    setText(hasFocus() ? field->Text() : field->DisplayText());
}

void SDBEdit::StoreValue(TField &field)
{
    field.SetText(text());
}

void SDBEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && Typed()) {
        Refresh();
        selectAll();
        return;
    }
    const QString typed = event->text();
    if (typed.size() == 1 && typed.at(0).isPrint()) {
        const TField *field = Field();
        if ((field && !field->IsValidChar(typed.at(0))) || !BeginChange()) {
            QApplication::beep();
            return;
        }
    }
    if (std::unique_ptr<QKeyEvent> turned = KeyWithCase(*event, charCase_)) {
        QLineEdit::keyPressEvent(turned.get());
        event->setAccepted(turned->isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void SDBEdit::focusInEvent(QFocusEvent *event)
{
    PaintBackground(*this, focusColor_);
    PointNavigator(DataSource());
    if (!Typed())
        Refresh();
    QLineEdit::focusInEvent(event);
}

void SDBEdit::focusOutEvent(QFocusEvent *event)
{
    PaintBackground(*this, required_ ? normalColor_ : noRequiredColor_);
    QLineEdit::focusOutEvent(event);
    Leave(*event);
    if (!Typed())
        Refresh();
}

} // namespace tavrin
