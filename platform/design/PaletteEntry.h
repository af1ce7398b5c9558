#pragma once

#include "platform/core/Export.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

namespace tavrin {

/// One class on the form designer's palette, and how a stored form makes it.
struct PaletteEntry {
    /// The palette page it stands on.
    QString page;
    /// Its name on the palette, without the namespace.
    QString className;
    /// The class of the widget that stands for it on a form, as a stored form names it.
    QString widgetClass;
    /// The header that declares that widget, from the root.
    QString header;
    /// Its palette picture, a resource path.
    QString picture;
    /// A non-visual component stands on a form as an icon (a `ComponentIcon`) that hides itself at run time.
    bool visual = true;
    /// Makes the widget on `parent`.
    std::function<QWidget *(QWidget *parent)> create;
    /// Its string properties that name a field of a dataset, chosen in the designer from a list.
    QStringList fieldProperties;
    /// Its string properties that name a spreadsheet file, chosen in the designer through a file dialog.
    QStringList fileProperties;
    /// Its read-only string properties that tell the version of its pack, which the designer shows in a box.
    QStringList versionProperties;
};

using Palette = std::vector<PaletteEntry>;

/// An entry for a widget class that takes its parent widget.
template <typename Widget>
PaletteEntry VisualEntry(QString page, QString className, QString header, QString picture)
{
    return {std::move(page),
            std::move(className),
            QString::fromLatin1(Widget::staticMetaObject.className()),
            std::move(header),
            std::move(picture),
            true,
            [](QWidget *parent) -> QWidget * { return new Widget(parent); }};
}

/// An entry for a non-visual component class, which stands on a form inside the icon class `Icon` (a
/// `ComponentIcon` of its own, so that a stored form names what it holds).
template <typename Component, typename Icon>
PaletteEntry ComponentEntry(QString page, QString className, QString header, QString picture)
{
    return {std::move(page),
            std::move(className),
            QString::fromLatin1(Icon::staticMetaObject.className()),
            std::move(header),
            picture,
            false,
            [picture](QWidget *parent) -> QWidget * { return new Icon(new Component(), picture, parent); }};
}

/// The entry for a palette or widget class name, with or without its namespace; null when none has it.
[[nodiscard]] TAVRIN_API const PaletteEntry *FindEntry(const Palette &palette, QStringView className);

/// The palette's pages in the order in which they first appear.
[[nodiscard]] TAVRIN_API QStringList PageOrder(const Palette &palette);

} // namespace tavrin
