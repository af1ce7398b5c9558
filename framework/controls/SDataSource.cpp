/*
 * Recolours controls either singly, when their own link changes, or together, when their data
 * source asks for it.
 */
#include "framework/controls/SDataSource.h"

#include "platform/core/Component.h"

#include <QWidget>

namespace tavrin {

void RequiredColoring::RecolorForLink(const QWidget &widget)
{
    if (IsDesignTime() || widget.hasFocus())
        return;
    UpdateRequiredColor();
}

SDataSource::SDataSource(QObject *parent) : TDataSource(parent) {}

SDataSource::~SDataSource() = default;

void SDataSource::UpdateComponentRequiredColor()
{
    if (IsDesignTime())
        return;
    QObject *owner = OwnerOf(*this);
    if (!owner)
        return;
    // One owner may hold several data sources, so controls showing another source are passed over.
    for (RequiredColoring *control : ComponentsOf<RequiredColoring>(*owner)) {
        if (control->ColoredSource() == this)
            control->UpdateRequiredColor();
    }
}

} // namespace tavrin
