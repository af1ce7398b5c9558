/*
 * Matches keys to combo box items by position and answers with the chosen one's key.
 */
#include "framework/controls/SComboBox.h"

#include "platform/core/Value.h"
#include "platform/widgets/MessageBox.h"

namespace tavrin {

SComboBox::SComboBox(QWidget *parent) : QComboBox(parent) {}

SComboBox::~SComboBox() = default;

QVariant SComboBox::KeyValue() const
{
    const int index = currentIndex();
    if (count() == 0 || index < 0)
        return NullValue();
    // Items and keys are set separately: with five items and three keys, index 3 shows the box.
    if (index >= keys_.size()) {
        ShowMessageBox(
            QStringLiteral("Se presentó un Error! El mensaje es:\n\nÍndice de lista fuera de los límites (%1)")
                .arg(index),
            MessageKind::Error, unsigned(MessageButton::Yes));
        return NullValue();
    }
    return keys_.at(index);
}

} // namespace tavrin
