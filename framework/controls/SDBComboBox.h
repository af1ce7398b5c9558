#pragma once

#include "framework/controls/SControlLook.h"
#include "framework/controls/SDataSource.h"

#include <QComboBox>

namespace tavrin {

/// The framework's combo box of one field: the user picks one of its items or types a text, which goes into the field.
/// Pale yellow while it has the focus; pale blue once the server has said that its field is optional.
class TAVRIN_API SDBComboBox : public QComboBox, public TFieldControl, public RequiredColoring {
    Q_OBJECT
    Q_PROPERTY(tavrin::TDataSource *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(QColor SFocusColor READ SFocusColor WRITE SetSFocusColor)
    Q_PROPERTY(QColor SNoRequiredColor READ SNoRequiredColor WRITE SetSNoRequiredColor)

public:
    explicit SDBComboBox(QWidget *parent = nullptr);
    ~SDBComboBox() override;

    [[nodiscard]] QStringList Items() const;
    void SetItems(const QStringList &items);
    [[nodiscard]] const QColor &SFocusColor() const { return focusColor_; }
    void SetSFocusColor(const QColor &color) { focusColor_ = color; }
    [[nodiscard]] const QColor &SNoRequiredColor() const { return noRequiredColor_; }
    void SetSNoRequiredColor(const QColor &color) { noRequiredColor_ = color; }
    [[nodiscard]] const QColor &NormalColor() const { return normalColor_; }
    [[nodiscard]] bool RequiredFlag() const { return required_; }

    [[nodiscard]] TDataSource *ColoredSource() const override { return DataSource(); }
    /// Only ever turns the control pale blue: a field found required later leaves flag and colour as they are.
    void UpdateRequiredColor() override;

protected:
    void LinkChanged() override { RecolorForLink(*this); }
    void ShowValue(const TField *field) override;
    void StoreValue(TField &field) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QColor focusColor_ = QColor(DefaultFocusColor);
    QColor noRequiredColor_ = QColor(DefaultNoRequiredColor);
    QColor normalColor_;
    bool required_ = true;
    bool showing_ = false;
};

} // namespace tavrin
