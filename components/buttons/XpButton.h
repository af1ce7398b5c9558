#pragma once

#include "platform/core/Export.h"

#include <QAbstractButton>
#include <QPixmap>

class QShortcut;

namespace tavrin {

/// A push button drawn in one light style whatever the desktop's theme: silver face, dark blue rounded frame and an
/// orange frame while the pointer is over it. It clicks when the left button or a held key is released over it, on
/// its accelerator, and, as the default or cancel button, on Enter or Escape anywhere in its window. A click with a
/// modal result closes the dialog it is in with that result, after the click's handlers ran.
class TAVRIN_API TxpButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QPixmap Glyph READ Glyph WRITE SetGlyph)
    Q_PROPERTY(int NumGlyph READ NumGlyph WRITE SetNumGlyph)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Cancel READ Cancel WRITE SetCancel)
    Q_PROPERTY(bool Default READ Default WRITE SetDefault)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)

public:
    explicit TxpButton(QWidget *parent = nullptr);

    [[nodiscard]] const QString &Caption() const { return caption_; }
    /// "&" marks the accelerator.
    void SetCaption(const QString &caption);
    [[nodiscard]] QChar HotKey() const { return hotKey_; }

    /// One picture, or two side by side (enabled, disabled) when `NumGlyph` is 2. Fuchsia pixels are transparent.
    [[nodiscard]] const QPixmap &Glyph() const { return glyph_; }
    void SetGlyph(const QPixmap &glyph);
    [[nodiscard]] int NumGlyph() const { return numGlyph_; }
    void SetNumGlyph(int count) { numGlyph_ = count; }

    [[nodiscard]] bool Cancel() const { return cancel_; }
    void SetCancel(bool cancel);
    [[nodiscard]] bool Default() const { return default_; }
    void SetDefault(bool isDefault);
    [[nodiscard]] int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }

    [[nodiscard]] bool Hot() const { return active_; }
    [[nodiscard]] bool Pressed() const { return downed_; }

    /// Performs the click when the button is held down; otherwise does nothing.
    void Click();

    [[nodiscard]] QSize sizeHint() const override { return {75, 25}; }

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
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void PerformClick();
    void CloseWithResult();
    void UpdateShortcuts();

    QString caption_;
    QChar hotKey_;
    bool active_ = false;
    bool downed_ = false;
    bool focused_ = false;
    int modalResult_ = 0;
    bool performing_ = false;
    bool cancel_ = false;
    bool default_ = false;
    QPixmap glyph_;
    int numGlyph_ = 1;
    QShortcut *enter_ = nullptr;
    QShortcut *keypadEnter_ = nullptr;
    QShortcut *escape_ = nullptr;
};

/// Draws the caption without its first "&" at `at` (the top left of the text) and underlines the accelerator.
void DrawCaption(QPainter &painter, const QString &caption, QPoint at, const QRect &clip);

} // namespace tavrin
