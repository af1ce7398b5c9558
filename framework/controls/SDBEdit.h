#pragma once

#include "framework/controls/SControlLook.h"
#include "framework/controls/SDataSource.h"

#include <QLineEdit>

namespace tavrin {

/// The framework's edit of one field: pale yellow while it has the focus, pale blue when the server does not
/// require its field, and typed letters turned to upper or lower case.
class TAVRIN_API SDBEdit : public QLineEdit, public TFieldControl, public RequiredColoring {
    Q_OBJECT
    Q_PROPERTY(tavrin::TDataSource *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(tavrin::TSEditCharCase SCharCase READ SCharCase WRITE SetSCharCase)
    Q_PROPERTY(QColor SFocusColor READ SFocusColor WRITE SetSFocusColor)
    Q_PROPERTY(QColor SNoRequiredColor READ SNoRequiredColor WRITE SetSNoRequiredColor)

public:
    explicit SDBEdit(QWidget *parent = nullptr);
    ~SDBEdit() override;

    [[nodiscard]] TSEditCharCase SCharCase() const { return charCase_; }
    /// Upper or lower case also turns the text that the edit holds now.
    void SetSCharCase(TSEditCharCase charCase);
    [[nodiscard]] const QColor &SFocusColor() const { return focusColor_; }
    void SetSFocusColor(const QColor &color) { focusColor_ = color; }
    [[nodiscard]] const QColor &SNoRequiredColor() const { return noRequiredColor_; }
    void SetSNoRequiredColor(const QColor &color) { noRequiredColor_ = color; }
    /// The colour that the edit had when it was made, which a required field keeps.
    [[nodiscard]] const QColor &NormalColor() const { return normalColor_; }
    [[nodiscard]] bool RequiredFlag() const { return required_; }

    [[nodiscard]] TDataSource *ColoredSource() const override { return DataSource(); }
    void UpdateRequiredColor() override;

protected:
    void LinkChanged() override { RecolorForLink(*this); }
    void ShowValue(const TField *field) override;
    void StoreValue(TField &field) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    TSEditCharCase charCase_ = TSEditCharCase::csUpperCase;
    QColor focusColor_ = QColor(DefaultFocusColor);
    QColor noRequiredColor_ = QColor(DefaultNoRequiredColor);
    QColor normalColor_;
    bool required_ = true;
};

} // namespace tavrin
