#pragma once

#include "platform/core/Export.h"

#include <QList>

#include <functional>

class QToolButton;
class QWidget;

namespace tavrin {

/// Gives the pickers, lookups and extra search and notes buttons of a screen the toolbar's pictures (two glyphs,
/// 28 x 28), whatever their design gave them. The buttons in `keep` (the form's own search and notes buttons) stay as
/// they are. `hinted` is called for the lookups, searches and notes, whose hints the status line shows.
TAVRIN_API void AssignComponentPictures(QWidget &form, const QList<const QWidget *> &keep,
                                        const std::function<void(QToolButton &)> &hinted);

/// The product's logo on a form, a flat button of that size that opens the about box when the form connects it.
[[nodiscard]] TAVRIN_API QToolButton *MakeProductLogo(QWidget *parent, int width, int height);

} // namespace tavrin
