#pragma once

#include "platform/core/Export.h"

#include <QAbstractButton>
#include <QColor>

namespace tavrin {

enum class TCheckBoxAlignment {
    /// The box at the right, the caption at the left.
    cbaLeft,
    /// The box at the left, the caption at the right.
    cbaRight,
};

/// A check box drawn in the light style of `TxpButton`, its box on either side of the caption. It toggles when the
/// left button or Space is released over it, on a double click and on its accelerator.
class TAVRIN_API TxpCheckBox : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)

public:
    explicit TxpCheckBox(QWidget *parent = nullptr);

    [[nodiscard]] const QString &Caption() const { return caption_; }
    void SetCaption(const QString &caption);
    [[nodiscard]] QChar HotKey() const { return hotKey_; }
    [[nodiscard]] bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);
    [[nodiscard]] QColor Color() const { return color_; }
    void SetColor(const QColor &color);
    [[nodiscard]] TCheckBoxAlignment Alignment() const { return alignment_; }
    void SetAlignment(TCheckBoxAlignment alignment);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void Toggle();

    QString caption_;
    QChar hotKey_;
    bool active_ = false;
    bool downed_ = false;
    QColor color_;
    TCheckBoxAlignment alignment_ = TCheckBoxAlignment::cbaRight;
};

} // namespace tavrin
