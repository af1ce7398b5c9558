#pragma once

#include "platform/core/Export.h"

#include <QStringList>

namespace tavrin {

/// The items of a parameter text that a web page hands over, read left to right. Blanks and control characters
/// (codes 1 to 32) separate items as "&" does and are skipped around them; an item in double quotes keeps its
/// blanks and "&", with two double quotes standing for one. Two "&" in a row give an empty item between them, and a
/// final "&" an empty last item: "a b&c" is a, b, c; "a&&c" is a, "", c; "a&" is a, "".
[[nodiscard]] TAVRIN_API QStringList SplitPageItems(QStringView text);

/// The items of a text cut at every "&" and nothing else: "a&&b&" is a, "", b, "".
[[nodiscard]] TAVRIN_API QStringList SplitAtAmpersands(QStringView text);

} // namespace tavrin
