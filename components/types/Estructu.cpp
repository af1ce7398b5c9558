/*
 * Builds the program record and gives the company list its growth and its bounds-checked access to
 * the companies it owns.
 */
#include "components/types/Estructu.h"

#include "platform/core/Errors.h"

namespace tavrin::Estructu {

TPrograma::TPrograma(const char16_t *patProg, const QString &nomProg, const QString &codProg, WId handle, WId formaH)
    : PatProg(patProg ? QString::fromUtf16(patProg) : QString()), NomProg(nomProg), CodProg(codProg), Handle(handle),
      FormaH(formaH)
{}

TEmpresa &TEmpresas::Add()
{
    // Each company has its own heap block, so references handed out earlier stay valid when the
    // vector grows.
    items_.push_back(std::make_unique<TEmpresa>());
    return *items_.back();
}

TEmpresa &TEmpresas::GetItem(int index) const
{
    if (index < 0 || index >= int(items_.size()))
        throw ConversionError(QStringLiteral("Índice de la lista fuera de los límites (%1)").arg(index));
    return *items_[std::size_t(index)];
}

} // namespace tavrin::Estructu
