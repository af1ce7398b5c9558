#pragma once

#include "platform/core/Export.h"

#include <QComboBox>

namespace tavrin {

/// A combo box whose items each carry a key: the user reads the item, the program reads its key.
class TAVRIN_API SComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QStringList Keys READ Keys WRITE SetKeys)

public:
    explicit SComboBox(QWidget *parent = nullptr);
    ~SComboBox() override;

    /// In the order of the items.
    [[nodiscard]] const QStringList &Keys() const { return keys_; }
    void SetKeys(const QStringList &keys) { keys_ = keys; }
    /// The key of the item chosen, as text; null without items or without a choice. A missing key is shown to the
    /// user in an error box, and the answer is then null.
    [[nodiscard]] virtual QVariant KeyValue() const;

private:
    QStringList keys_;
};

} // namespace tavrin
