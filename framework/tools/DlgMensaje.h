#pragma once

#include "platform/core/Export.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPlainTextEdit;

namespace tavrin {

class PictureButton;

/// The framework's own message window: borderless, white and rounded, with a title bar that drags it, one icon for
/// the type of message, the message, and "Aceptar" (result 1) or "Aceptar" and "Cancelar" (result 2).
/// Enter answers 1 and Escape 2.
class TAVRIN_API TDlgMensaje : public QDialog {
    Q_OBJECT

public:
    explicit TDlgMensaje(QWidget *parent = nullptr);
    ~TDlgMensaje() override;

    void SetTitulo(const QString &title);
    /// "Error", "Confirmation" and "Warning" in any case; any other text is information. A confirmation asks with
    /// "Aceptar" and "Cancelar".
    void SetTipoMensaje(const QString &type);
    void SetMensaje(const QString &text);
    void SetMensaje(const QStringList &lines);
    /// Bounded to 230..500 high and 305..630 wide.
    void SetTamano(int height, int width);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *title_ = nullptr;
    QLabel *caption_ = nullptr;
    QList<QLabel *> icons_;
    QPlainTextEdit *memo_ = nullptr;
    PictureButton *ok_ = nullptr;
    PictureButton *cancel_ = nullptr;
    /// Where the pointer grabbed the window, while it is dragged by hand.
    std::optional<QPoint> grip_;
};

} // namespace tavrin
