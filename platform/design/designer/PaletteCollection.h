#pragma once

#include "platform/design/PaletteEntry.h"

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

namespace tavrin {

/// What a form designer plug-in offers: the entries of one palette, in their order. A plug-in derives from it, names
/// its interface with Q_PLUGIN_METADATA and hands it its list. Loading one makes the process a design process.
class TAVRIN_API PaletteCollection : public QObject, public QDesignerCustomWidgetCollectionInterface {
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

public:
    explicit PaletteCollection(const Palette &palette, QObject *parent = nullptr);
    ~PaletteCollection() override;

    [[nodiscard]] QList<QDesignerCustomWidgetInterface *> customWidgets() const override;

private:
    QList<QDesignerCustomWidgetInterface *> widgets_;
};

} // namespace tavrin
