#pragma once

#include "platform/widgets/DBNavigator.h"

#include <array>

namespace tavrin {

/// The names of the navigator's buttons, in the order in which they stand; the pictures are "DBN_" + name.
inline constexpr std::array<const char *, TDBNavigator::ButtonCount> BtnNombreOpcion = {
    "PRIMERO", "ANTERIOR", "PROXIMO",  "ULTIMO",    "INSERTAR",        "BORRAR",
    "EDITAR",  "APLICAR",  "CANCELAR", "REFRESCAR", "APLICAR CAMBIOS", "CANCELAR CAMBIOS"};

/// The master screens' navigator, wearing the product's pictures; the two buttons of pending changes have none.
class TAVRIN_API TKNavegador : public TDBNavigator {
    Q_OBJECT
    Q_PROPERTY(int VisibleButtons READ VisibleButtons WRITE SetVisibleButtons)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)

public:
    explicit TKNavegador(QWidget *parent = nullptr);
    ~TKNavegador() override;

    /// One bit a button, bit 0 for the first.
    [[nodiscard]] int VisibleButtons() const;
    void SetVisibleButtons(int buttons);
    [[nodiscard]] static constexpr int Bit(Button button) { return 1 << int(button); }
    [[nodiscard]] bool ButtonVisible(Button button) const { return VisibleButtons() & Bit(button); }
    void SetButtonShown(Button button, bool shown);

    /// The side of every button, in pixels; the screens make it 28.
    void SetButtonHeight(int height);

    /// Free for the screens, which remember a flag in it.
    [[nodiscard]] int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    /// The picture a button wears, "DBN_PRIMERO"; empty for the two without one.
    [[nodiscard]] static QString PictureOf(Button button);

private:
    int visible_ = 0;
    int tag_ = 0;
};

} // namespace tavrin
