// Bravenel: the form designer's plug-in that puts the business components and the outside packs' classes on their
// pages.
#include "components/design/ComponentPalette.h"
#include "platform/design/designer/PaletteCollection.h"

namespace tavrin {

namespace {

const Palette &Entries()
{
    static const Palette palette = ComponentPalette();
    return palette;
}

} // namespace

class Bravenel : public PaletteCollection {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")

public:
    explicit Bravenel(QObject *parent = nullptr) : PaletteCollection(Entries(), parent) {}
};

} // namespace tavrin

#include "Bravenel.moc"
