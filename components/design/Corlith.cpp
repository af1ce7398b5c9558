// Corlith: the form designer's plug-in that puts the newer edition of the business components' palette, with the
// framework's data classes in front.
#include "components/design/ComponentPalette.h"
#include "platform/design/designer/PaletteCollection.h"

namespace tavrin {

namespace {

const Palette &Entries()
{
    static const Palette palette = NewerComponentPalette();
    return palette;
}

} // namespace

class Corlith : public PaletteCollection {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")

public:
    explicit Corlith(QObject *parent = nullptr) : PaletteCollection(Entries(), parent) {}
};

} // namespace tavrin

#include "Corlith.moc"
