#pragma once

#include "platform/widgets/DBNavigator.h"

#include <array>

namespace tavrin {

/// The framework's navigator bar, which can wear either of the framework's two sets of button pictures.
class TAVRIN_API SDBNavigator : public TDBNavigator {
    Q_OBJECT
    Q_PROPERTY(int STipoInterfase READ STipoInterfase WRITE SetSTipoInterfase)

public:
    /// The pictures of the buttons, in the order in which the buttons stand, for interface 1 and for interface 2.
    static constexpr std::array<const char *, ButtonCount> BtnNombreOpcionNuevo = {
        "PRIMERO", "ANTERIOR", "PROXIMO",  "ULTIMO",    "INSERTAR", "BORRAR",
        "EDITAR",  "APLICAR",  "CANCELAR", "REFRESCAR", "APLICAR",  "CANCELAR"};
    static constexpr std::array<const char *, ButtonCount> BtnNombreOpcionDefault = {
        "PRIMERO_1", "ANTERIOR_1", "PROXIMO_1",  "ULTIMO_1",    "INSERTAR_1", "BORRAR_1",
        "EDITAR_1",  "APLICAR_1",  "CANCELAR_1", "REFRESCAR_1", "APLICAR",    "CANCELAR"};

    explicit SDBNavigator(QWidget *parent = nullptr);
    ~SDBNavigator() override;

    /// 1 and 2 choose a set of pictures; any other value leaves the buttons as they are.
    [[nodiscard]] int STipoInterfase() const { return tipoInterfase_; }
    void SetSTipoInterfase(int tipo);
    /// The picture that a button wears now, as its resource name ("dbn_primero"); empty for the bar's own.
    [[nodiscard]] QString PictureOf(Button button) const { return pictures_[std::size_t(button)]; }

private:
    int tipoInterfase_ = 0;
    std::array<QString, ButtonCount> pictures_;
};

} // namespace tavrin
