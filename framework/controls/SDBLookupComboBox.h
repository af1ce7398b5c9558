#pragma once

#include "framework/controls/SControlLook.h"
#include "framework/controls/SDataSource.h"

#include <QComboBox>

namespace tavrin {

/// The rows of a list dataset as the choices of a lookup: the value of the key field that is stored, and the text
/// of the list field that the user reads. Read in place, without moving the list dataset.
class TAVRIN_API LookupChoices {
public:
    LookupChoices();
    Q_DISABLE_COPY_MOVE(LookupChoices)

    [[nodiscard]] TDataSource *ListSource() const { return link_.DataSource(); }
    void SetListSource(TDataSource *source);
    QString keyField;
    /// Empty: the key field itself.
    QString listField;

    /// Reads the choices again; `Changed` then runs.
    void Reload();
    [[nodiscard]] int Count() const { return int(keys_.size()); }
    [[nodiscard]] const QVariant &KeyAt(int index) const { return keys_[index]; }
    [[nodiscard]] const QString &TextAt(int index) const { return texts_[index]; }
    /// -1 when no choice has that key.
    [[nodiscard]] int IndexOf(const QVariant &key) const;

    std::function<void()> Changed;

private:
    TDataLink link_;
    std::vector<QVariant> keys_;
    QStringList texts_;
};

/// The framework's lookup combo box: the user picks a row of the list source by its text, and its key goes into the
/// field. Coloured as the framework's combo box.
class TAVRIN_API SDBLookupComboBox : public QComboBox, public TFieldControl, public RequiredColoring {
    Q_OBJECT
    Q_PROPERTY(tavrin::TDataSource *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(tavrin::TDataSource *ListSource READ ListSource WRITE SetListSource)
    Q_PROPERTY(QString KeyField READ KeyField WRITE SetKeyField)
    Q_PROPERTY(QString ListField READ ListField WRITE SetListField)
    Q_PROPERTY(QColor SFocusColor READ SFocusColor WRITE SetSFocusColor)
    Q_PROPERTY(QColor SNoRequiredColor READ SNoRequiredColor WRITE SetSNoRequiredColor)

public:
    explicit SDBLookupComboBox(QWidget *parent = nullptr);
    ~SDBLookupComboBox() override;

    [[nodiscard]] TDataSource *ListSource() const { return choices_.ListSource(); }
    void SetListSource(TDataSource *source) { choices_.SetListSource(source); }
    [[nodiscard]] const QString &KeyField() const { return choices_.keyField; }
    void SetKeyField(const QString &name);
    [[nodiscard]] const QString &ListField() const { return choices_.listField; }
    void SetListField(const QString &name);
    /// The key of the row chosen; null without one.
    [[nodiscard]] QVariant KeyValue() const;

    [[nodiscard]] const QColor &SFocusColor() const { return focusColor_; }
    void SetSFocusColor(const QColor &color) { focusColor_ = color; }
    [[nodiscard]] const QColor &SNoRequiredColor() const { return noRequiredColor_; }
    void SetSNoRequiredColor(const QColor &color) { noRequiredColor_ = color; }
    [[nodiscard]] const QColor &NormalColor() const { return normalColor_; }
    [[nodiscard]] bool RequiredFlag() const { return required_; }

    [[nodiscard]] TDataSource *ColoredSource() const override { return DataSource(); }
    void UpdateRequiredColor() override;

protected:
    void LinkChanged() override { RecolorForLink(*this); }
    void ShowValue(const TField *field) override;
    void StoreValue(TField &field) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Fill();

    LookupChoices choices_;
    QColor focusColor_ = QColor(DefaultFocusColor);
    QColor noRequiredColor_ = QColor(DefaultNoRequiredColor);
    QColor normalColor_;
    bool required_ = true;
    bool showing_ = false;
};

} // namespace tavrin
