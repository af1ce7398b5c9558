#pragma once

#include "platform/core/Export.h"

#include <QColor>
#include <QString>
#include <QVariant>

namespace tavrin {

// Colours as the settings files keep them: a name ("clWhite", "clInfoBk") or a number with blue in the high byte
// and red in the low one, in decimal or as "$" or "0x" hexadecimal.

/// The system colours that the screens speak of, the same on every desktop so that a stored setting looks the same.
namespace SystemColor {
inline constexpr QRgb Window = 0xFFFFFFFF;
inline constexpr QRgb WindowText = 0xFF000000;
/// The background of hints: a pale yellow.
inline constexpr QRgb InfoBk = 0xFFFFFFE1;
inline constexpr QRgb Highlight = 0xFF0078D7;
inline constexpr QRgb HighlightText = 0xFFFFFFFF;
inline constexpr QRgb BtnFace = 0xFFF0F0F0;
} // namespace SystemColor

/// Raises a conversion error for a text that is neither a known name nor a number.
[[nodiscard]] TAVRIN_API QColor ColorFromText(const QString &text);
/// A colour value, a number as stored or a text as above; raises a conversion error for anything else.
[[nodiscard]] TAVRIN_API QColor ColorFromValue(const QVariant &value);
/// The name of a standard colour, else "$00BBGGRR".
[[nodiscard]] TAVRIN_API QString ColorToText(const QColor &color);

} // namespace tavrin
