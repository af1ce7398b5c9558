#pragma once

#include "platform/widgets/FieldControl.h"

#include <QComboBox>
#include <QListWidget>

namespace tavrin {

// Controls that show texts to the user and keep, line for line, the codes that a program stores. Line i of
// `Codigos` is the code of item i. The list box and the combo box leave keeping both lists in step to the form that
// fills them; the form reads the line of `Codigos` at the selected index itself.

/// A list box with a code for each item.
class TAVRIN_API TKsListCodigo : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList Codigos READ Codigos WRITE SetCodigos)

public:
    explicit TKsListCodigo(QWidget *parent = nullptr);
    ~TKsListCodigo() override;

    [[nodiscard]] QStringList &Codigos() { return codigos_; }
    [[nodiscard]] const QStringList &Codigos() const { return codigos_; }
    void SetCodigos(const QStringList &codes) { codigos_ = codes; }

private:
    QStringList codigos_;
};

/// A combo box with a code for each item.
class TAVRIN_API TKsCmbCodigo : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QStringList Codigos READ Codigos WRITE SetCodigos)

public:
    explicit TKsCmbCodigo(QWidget *parent = nullptr);
    ~TKsCmbCodigo() override;

    [[nodiscard]] QStringList &Codigos() { return codigos_; }
    [[nodiscard]] const QStringList &Codigos() const { return codigos_; }
    void SetCodigos(const QStringList &codes) { codigos_ = codes; }
    /// The code of the selected item; empty when none is selected or the codes fall short of the items.
    [[nodiscard]] QString SelectedCode() const;

private:
    QStringList codigos_;
};

/// A combo box over one field that shows the item whose code the field holds and stores the code of the item the
/// user picks. A value that is not among the codes shows no item, and posting from there stores an empty text.
class TAVRIN_API TDBCmbCodigoBox : public QComboBox, public TFieldControl {
    Q_OBJECT
    Q_PROPERTY(tavrin::TDataSource *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(bool ReadOnly READ ReadOnlyData WRITE SetReadOnlyData)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(QStringList Codigos READ Codigos WRITE SetCodigos)

public:
    explicit TDBCmbCodigoBox(QWidget *parent = nullptr);
    ~TDBCmbCodigoBox() override;

    [[nodiscard]] QStringList Items() const;
    /// Both setters read the field again at once.
    void SetItems(const QStringList &items);
    [[nodiscard]] const QStringList &Codigos() const { return codigos_; }
    void SetCodigos(const QStringList &codes);

    /// The code of the selected item, or empty.
    [[nodiscard]] QString GetComboText() const;
    /// Selects the first item whose code is `value`; none for an empty or unknown value.
    void SetComboText(const QString &value);

protected:
    void ShowValue(const TField *field) override;
    void StoreValue(TField &field) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QStringList codigos_;
    bool showing_ = false;
};

} // namespace tavrin
