/*
 * Copies the rows of a list dataset into parallel keys and texts, offers the texts in a combo box,
 * and moves the chosen key to and from the bound field. A change in the list runs Reload, whose
 * Changed callback runs Fill to rebuild the items. An item's index is also its index in the
 * choices, so both must be rebuilt together and in the same order. While the code itself changes
 * the selection, showing_ is set so that this is not taken for the user's choice.
 */
#include "framework/controls/SDBLookupComboBox.h"

#include "framework/controls/USGlobalFunctionClient.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"

#include <QFocusEvent>
#include <QLineEdit>

#include <vector>

namespace tavrin {

LookupChoices::LookupChoices()
{
    // These callbacks capture this, so the object must stay at one address; that is why it can be
    // neither copied nor moved.
    link_.OnActiveChange = [this] { Reload(); };
    link_.OnDataSetChange = [this] { Reload(); };
    link_.OnLayoutChange = [this] { Reload(); };
    link_.OnRecordChange = [this](TField *) {
        // Editing a row of the list changes its text.
        if (const TDataSet *dataSet = link_.DataSet(); dataSet && !dataSet->Editing())
            Reload();
    };
}

void LookupChoices::SetListSource(TDataSource *source)
{
    link_.SetDataSource(source);
    Reload();
}

void LookupChoices::Reload()
{
    // Cleared before any check, so a closed list or an unknown key field leaves no choices instead
    // of the old ones.
    keys_.clear();
    texts_.clear();
    const TDataSet *dataSet = link_.Active() ? link_.DataSet() : nullptr;
    const TField *key = dataSet ? dataSet->FindField(keyField) : nullptr;
    // A list of several fields, named with ";" between them, shows them side by side.
    std::vector<const TField *> shown;
    for (const QString &name : (listField.isEmpty() ? keyField : listField).split(u';', Qt::SkipEmptyParts)) {
        const TField *field = dataSet ? dataSet->FindField(name.trimmed()) : nullptr;
        if (!field) {
            // One unknown name drops the whole list: with "A;B" and no field B, no row is read at
            // all.
            shown.clear();
            break;
        }
        shown.push_back(field);
    }
    if (key && !shown.empty()) {
        const int rows = dataSet->RowCount();
        keys_.reserve(std::size_t(rows));
        for (int row = 0; row < rows; ++row) {
            // The row being inserted cannot be chosen yet. Skipping it before either append keeps
            // keys_ and texts_ equally long.
            if (row == dataSet->Position() && dataSet->State() == DataSetState::Insert)
                continue;
            keys_.push_back(dataSet->ValueAt(row, *key));
            if (shown.size() == 1) {
                texts_.append(DisplayTextAt(*shown.front(), row));
                continue;
            }
            // Only joined pieces are trimmed: "01 " and "North" give "01 - North", while a single
            // field keeps its blanks.
            QStringList pieces;
            for (const TField *field : shown)
                pieces.append(DisplayTextAt(*field, row).trimmed());
            texts_.append(pieces.join(QStringLiteral(" - ")));
        }
    }
    // Runs for an empty result too, so that the combo box drops its old items.
    if (Changed)
        Changed();
}

int LookupChoices::IndexOf(const QVariant &key) const
{
    // A null key matches no row, not even one whose own key is null. Among duplicate keys the
    // first row wins.
    if (!HasValue(key))
        return -1;
    for (int index = 0; index < Count(); ++index) {
        if (HasValue(keys_[index]) && CompareValues(keys_[index], key) == 0)
            return index;
    }
    return -1;
}

SDBLookupComboBox::SDBLookupComboBox(QWidget *parent) : QComboBox(parent), TFieldControl(static_cast<QWidget &>(*this))
{
    // It looks like an edit with a drop-down button, so that its colours show as those of the edits do; the text
    // comes from the list only.
    setEditable(true);
    lineEdit()->setReadOnly(true);
    lineEdit()->installEventFilter(this);
    normalColor_ = BackgroundOf(*this);
    choices_.Changed = [this] { Fill(); };
    connect(this, &QComboBox::activated, this, [this] {
        if (!showing_)
            Changed();
    });
}

SDBLookupComboBox::~SDBLookupComboBox()
{
    // choices_ is destroyed after this body, so a late reload must not reach Fill on a partly
    // destroyed widget.
    choices_.Changed = nullptr;
}

void SDBLookupComboBox::SetKeyField(const QString &name)
{
    choices_.keyField = name;
    choices_.Reload();
}

void SDBLookupComboBox::SetListField(const QString &name)
{
    choices_.listField = name;
    choices_.Reload();
}

bool SDBLookupComboBox::eventFilter(QObject *watched, QEvent *event)
{
    // The press lands on the line edit, not on the combo box, so it is caught here to open the
    // list; returning true keeps it from the edit.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress) {
        showPopup();
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

QVariant SDBLookupComboBox::KeyValue() const
{
    const int index = currentIndex();
    return index >= 0 && index < choices_.Count() ? choices_.KeyAt(index) : NullValue();
}

void SDBLookupComboBox::Fill()
{
    showing_ = true;
    clear();
    for (int index = 0; index < choices_.Count(); ++index)
        addItem(choices_.TextAt(index));
    showing_ = false;
    // Refilling has lost the old selection, so the field's value is selected again unless Typed()
    // holds.
    if (!Typed())
        Refresh();
}

void SDBLookupComboBox::UpdateRequiredColor()
{
    if (IsRequiredField(DataSource(), DataField()))
        return;
    required_ = false;
    PaintBackground(*this, noRequiredColor_);
}

void SDBLookupComboBox::ShowValue(const TField *field)
{
    showing_ = true;
    // A value without a matching row selects nothing; the field keeps it.
    setCurrentIndex(field ? choices_.IndexOf(field->Value()) : -1);
    showing_ = false;
}

void SDBLookupComboBox::StoreValue(TField &field)
{
    const QVariant key = KeyValue();
    if (HasValue(key))
        field.SetValue(key);
    else
        field.Clear();
}

void SDBLookupComboBox::focusInEvent(QFocusEvent *event)
{
    PaintBackground(*this, focusColor_);
    PointNavigator(DataSource());
    QComboBox::focusInEvent(event);
}

void SDBLookupComboBox::focusOutEvent(QFocusEvent *event)
{
    // Opening the drop-down list also takes the focus, but the user is still in this control, so
    // the focus colour stays.
    if (event->reason() != Qt::PopupFocusReason)
        PaintBackground(*this, required_ ? normalColor_ : noRequiredColor_);
    QComboBox::focusOutEvent(event);
    Leave(*event);
}

} // namespace tavrin
