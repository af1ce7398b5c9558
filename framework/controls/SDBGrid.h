#pragma once

#include "framework/controls/SControlLook.h"
#include "framework/controls/SDataSource.h"
#include "platform/widgets/DBGrid.h"

namespace tavrin {

/// The framework's grid: pale yellow while the focus is in it, titles of the columns whose fields the server does not
/// require in pale blue, and typed letters turned to upper or lower case.
class TAVRIN_API SDBGrid : public TDBGrid, public RequiredColoring {
    Q_OBJECT
    Q_PROPERTY(QColor SFocusColor READ SFocusColor WRITE SetSFocusColor)
    Q_PROPERTY(QColor SNoRequiredColor READ SNoRequiredColor WRITE SetSNoRequiredColor)
    Q_PROPERTY(tavrin::TSEditCharCase SCharCase READ SCharCase WRITE SetSCharCase)

public:
    explicit SDBGrid(QWidget *parent = nullptr);
    ~SDBGrid() override;

    [[nodiscard]] const QColor &SFocusColor() const { return focusColor_; }
    void SetSFocusColor(const QColor &color) { focusColor_ = color; }
    [[nodiscard]] const QColor &SNoRequiredColor() const { return noRequiredColor_; }
    void SetSNoRequiredColor(const QColor &color) { noRequiredColor_ = color; }
    [[nodiscard]] TSEditCharCase SCharCase() const { return charCase_; }
    /// Upper or lower case also turns the text of the cell being edited.
    void SetSCharCase(TSEditCharCase charCase);
    [[nodiscard]] const QColor &NormalColor() const { return normalColor_; }

    [[nodiscard]] TDataSource *ColoredSource() const override { return DataSource(); }
    /// Only over a framework data source whose dataset is open.
    void UpdateRequiredColor() override;

protected:
    void EditorCreated(QLineEdit &editor) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Enter();
    void Leave();

    QColor focusColor_ = QColor(DefaultFocusColor);
    QColor noRequiredColor_ = QColor(DefaultNoRequiredColor);
    TSEditCharCase charCase_ = TSEditCharCase::csUpperCase;
    QColor normalColor_;
};

} // namespace tavrin
