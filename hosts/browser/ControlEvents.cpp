#include "hosts/browser/ControlEvents.h"

namespace tavrin {

QVariant ControlEvents::Invoke(const QString &name, QVariantList &arguments)
{
    Q_EMIT Raised(name, arguments);
    return {};
}

} // namespace tavrin
