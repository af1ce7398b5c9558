#pragma once

#include "platform/core/Export.h"

#include <QIcon>
#include <QString>

namespace tavrin {

/// An icon from a picture that holds two glyphs side by side, the normal one and the disabled one, drawn afresh at
/// the size and scale asked for, so that it stays sharp on any screen. A picture of one glyph is used for both.
[[nodiscard]] TAVRIN_API QIcon GlyphIcon(const QString &resource, int glyphs = 2);

} // namespace tavrin
