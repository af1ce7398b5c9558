#pragma once

#include "framework/controls/SControlLook.h"

#include <QFrame>

class QScrollBar;

namespace tavrin {

/// A panel that carries data-aware controls for the current row of its data source, with a scroll bar that moves
/// through the rows. The panel is pale yellow while the focus is inside it.
class TAVRIN_API SDBCtrlGrid : public QFrame {
    Q_OBJECT
    Q_PROPERTY(tavrin::TDataSource *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QColor SFocusColor READ SFocusColor WRITE SetSFocusColor)

public:
    explicit SDBCtrlGrid(QWidget *parent = nullptr);
    ~SDBCtrlGrid() override;

    [[nodiscard]] TDataSource *DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource *source);
    [[nodiscard]] const QColor &SFocusColor() const { return focusColor_; }
    void SetSFocusColor(const QColor &color) { focusColor_ = color; }
    [[nodiscard]] const QColor &NormalColor() const { return normalColor_; }

    /// Where the controls of a row go: give it a layout and put them in.
    [[nodiscard]] QWidget &Panel() const { return *panel_; }
    [[nodiscard]] QScrollBar &ScrollBar() const { return *scrollBar_; }

private:
    void FollowDataSet();

    TDataLink link_;
    QWidget *panel_;
    QScrollBar *scrollBar_;
    QColor focusColor_ = QColor(DefaultFocusColor);
    QColor normalColor_;
    bool following_ = false;
};

} // namespace tavrin
