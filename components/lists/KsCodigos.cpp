/*
 * Keeps codes beside the items of list and combo boxes and, for the field-bound box, translates
 * between the item shown and the code stored. ShowValue looks the field's text up in codigos_, and
 * StoreValue writes back the code at the selected index. Only that index links the two lists, so
 * they have to be filled in the same order.
 */
#include "components/lists/KsCodigos.h"

#include "platform/core/Component.h"
#include "platform/data/Field.h"

#include <QKeyEvent>

namespace tavrin {

TKsListCodigo::TKsListCodigo(QWidget *parent) : QListWidget(parent) {}

TKsListCodigo::~TKsListCodigo() = default;

TKsCmbCodigo::TKsCmbCodigo(QWidget *parent) : QComboBox(parent) {}

TKsCmbCodigo::~TKsCmbCodigo() = default;

QString TKsCmbCodigo::SelectedCode() const
{
    const int index = currentIndex();
    return index >= 0 && index < codigos_.size() ? codigos_[index] : QString();
}

TDBCmbCodigoBox::TDBCmbCodigoBox(QWidget *parent) : QComboBox(parent), TFieldControl(static_cast<QWidget &>(*this))
{
    setEditable(false);
    // Qt emits activated for the user's choices and not for setCurrentIndex, so showing a field's
    // value does not count as an edit.
    connect(this, &QComboBox::activated, this, [this] {
        if (!showing_)
            Changed();
    });
    // The designer names a box after making it, and a box without a field shows that name.
    connect(this, &QObject::objectNameChanged, this, [this] {
        if (IsDesignTime())
            Refresh();
    });
}

TDBCmbCodigoBox::~TDBCmbCodigoBox() = default;

QStringList TDBCmbCodigoBox::Items() const
{
    QStringList items;
    for (int index = 0; index < count(); ++index)
        items.append(itemText(index));
    return items;
}

void TDBCmbCodigoBox::SetItems(const QStringList &items)
{
    const bool earlier = std::exchange(showing_, true);
    clear();
    addItems(items);
    showing_ = earlier;
    // Filling an emptied combo box can select its first item, so the field is read again to select
    // the right one.
    Refresh();
}

void TDBCmbCodigoBox::SetCodigos(const QStringList &codes)
{
    codigos_ = codes;
    Refresh();
}

QString TDBCmbCodigoBox::GetComboText() const
{
    const int index = currentIndex();
    return index >= 0 && index < codigos_.size() ? codigos_[index] : QString();
}

void TDBCmbCodigoBox::SetComboText(const QString &value)
{
    // With codes 1, 2, 2 and the third item selected, the value 2 leaves it there; the search
    // below would jump to the second.
    if (value == GetComboText() && (currentIndex() >= 0 || value.isEmpty()))
        return;
    const qsizetype found = value.isEmpty() ? -1 : codigos_.indexOf(value);
    const bool earlier = std::exchange(showing_, true);
    // A code beyond the last item selects nothing: with four codes and three items, index 3
    // becomes -1.
    setCurrentIndex(found < count() ? int(found) : -1);
    showing_ = earlier;
    update();
}

void TDBCmbCodigoBox::ShowValue(const TField *field)
{
    // In the form designer a box that shows no field shows its own name, so that it can be told from the others.
    setPlaceholderText(!field && IsDesignTime() ? objectName() : QString());
    SetComboText(field ? field->Text() : QString());
}

void TDBCmbCodigoBox::StoreValue(TField &field)
{
    field.SetText(GetComboText());
}

void TDBCmbCodigoBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        Refresh();
        event->accept();
        return;
    }
    // Moving through the items changes the value, so it needs an edit first.
    const bool changesValue = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down
                              || event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown
                              || event->key() == Qt::Key_Home || event->key() == Qt::Key_End
                              || !event->text().isEmpty();
    // When the edit is refused the key is swallowed, so the selection cannot move away from the
    // field's value.
    if (changesValue && Field() && !BeginChange()) {
        event->accept();
        return;
    }
    const int before = currentIndex();
    QComboBox::keyPressEvent(event);
    if (currentIndex() != before)
        Changed();
}

void TDBCmbCodigoBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    Leave(*event);
}

} // namespace tavrin
