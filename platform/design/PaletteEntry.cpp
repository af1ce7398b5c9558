/*
 * Finds palette entries by class name and lists the palette's pages, in both cases by scanning the
 * entries in their order.
 */
#include "platform/design/PaletteEntry.h"

namespace tavrin {

namespace {

QStringView Bare(QStringView name)
{
    return name.mid(name.lastIndexOf(u':') + 1);
}

} // namespace

const PaletteEntry *FindEntry(const Palette &palette, QStringView className)
{
    for (const PaletteEntry &entry : palette) {
        if (entry.widgetClass == className || entry.className == className)
            return &entry;
    }
    // Namespaces are dropped only after the whole list has no exact match, so b::TGrid finds its
    // own entry even behind a::TGrid.
    for (const PaletteEntry &entry : palette) {
        if (Bare(entry.widgetClass) == Bare(className))
            return &entry;
    }
    return nullptr;
}

QStringList PageOrder(const Palette &palette)
{
    QStringList pages;
    for (const PaletteEntry &entry : palette) {
        if (!pages.contains(entry.page))
            pages << entry.page;
    }
    return pages;
}

} // namespace tavrin
