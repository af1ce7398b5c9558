// Dunmerel: the form designer's plug-in that puts the server-side and connection classes on their page.
#include "framework/design/DataPalette.h"
#include "platform/design/designer/PaletteCollection.h"

namespace tavrin {

namespace {

const Palette &Entries()
{
    static const Palette palette = DataAccessPalette();
    return palette;
}

} // namespace

class Dunmerel : public PaletteCollection {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")

public:
    explicit Dunmerel(QObject *parent = nullptr) : PaletteCollection(Entries(), parent) {}
};

} // namespace tavrin

#include "Dunmerel.moc"
