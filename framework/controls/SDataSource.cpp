#include "framework/controls/SDataSource.h"

#include "platform/core/Component.h"

namespace tavrin {

SDataSource::SDataSource(QObject *parent) : TDataSource(parent) {}

SDataSource::~SDataSource() = default;

void SDataSource::UpdateComponentRequiredColor()
{
    if (IsDesignTime())
        return;
    QObject *owner = OwnerOf(*this);
    if (!owner)
        return;
    for (RequiredColoring *control : ComponentsOf<RequiredColoring>(*owner)) {
        if (control->ColoredSource() == this)
            control->UpdateRequiredColor();
    }
}

} // namespace tavrin
