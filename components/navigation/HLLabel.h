#pragma once

#include "platform/core/Event.h"
#include "platform/core/Export.h"

#include <QColor>
#include <QLabel>

namespace tavrin {

enum class TLType { Normal, URL, Mail, Exe };

/// A label that acts as a link: it changes colour under the pointer and, when clicked, opens the web address, the
/// mail message or the file that its caption names. `Tipo` and `Valor` are free texts for the screen.
class TAVRIN_API THLLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(tavrin::TLType LType READ LType WRITE SetLType)
    Q_PROPERTY(QColor FontColorIn READ FontColorIn WRITE SetFontColorIn)
    Q_PROPERTY(QColor FontColorOut READ FontColorOut WRITE SetFontColorOut)
    Q_PROPERTY(bool FontUnderline READ FontUnderline WRITE SetFontUnderline)
    Q_PROPERTY(QString Tipo READ Tipo WRITE SetTipo)
    Q_PROPERTY(QString Valor READ Valor WRITE SetValor)

public:
    explicit THLLabel(QWidget *parent = nullptr);
    explicit THLLabel(const QString &caption, QWidget *parent = nullptr);
    ~THLLabel() override;

    // The setters store the value only.
    [[nodiscard]] TLType LType() const { return type_; }
    void SetLType(TLType type) { type_ = type; }
    [[nodiscard]] const QColor &FontColorIn() const { return colorIn_; }
    void SetFontColorIn(const QColor &color) { colorIn_ = color; }
    [[nodiscard]] const QColor &FontColorOut() const { return colorOut_; }
    void SetFontColorOut(const QColor &color) { colorOut_ = color; }
    [[nodiscard]] bool FontUnderline() const { return underline_; }
    void SetFontUnderline(bool underline) { underline_ = underline; }
    [[nodiscard]] const QString &Tipo() const { return tipo_; }
    void SetTipo(const QString &tipo) { tipo_ = tipo; }
    [[nodiscard]] const QString &Valor() const { return valor_; }
    void SetValor(const QString &valor) { valor_ = valor; }

    [[nodiscard]] bool PointerInside() const { return inside_; }
    /// What a click opens; empty for the kind `Normal`.
    [[nodiscard]] QString Target() const;

    /// `OnClick` first, then the link.
    void Click();

    Event<THLLabel &> OnClick;
    Event<THLLabel &> OnMouseEnter;
    Event<THLLabel &> OnMouseLeave;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Setup();
    void ApplyLook();

    TLType type_ = TLType::Normal;
    QColor colorIn_ = QColor(0, 0, 255);
    QColor colorOut_ = QColor(255, 255, 255);
    bool underline_ = true;
    QString tipo_;
    QString valor_;
    bool inside_ = false;
};

} // namespace tavrin
