#pragma once

#include "platform/core/Export.h"
#include "platform/core/WideString.h"

#include <QStringList>

class QWidget;

namespace tavrin::USSegur {

/// Added to every character code before it is written as three digits. Every scrambler that exchanges texts with
/// this one (the 8-bit twin, the browser control) uses this same constant. It makes the codes 0 to 899 three-digit
/// numbers, which covers Latin-1 and the Latin letters beyond it.
inline constexpr int ScramblerAddend = 100;
/// The longest text that the scrambler keeps.
inline constexpr qsizetype ScramblerLimit = 255;

/// Hides a short text (a password, a parameter string) from casual reading as three decimal digits per character.
/// It is no encryption. Raises a conversion error for a text longer than `ScramblerLimit` or a character beyond the
/// codes above.
[[nodiscard]] TAVRIN_API QString EncriptaClave(QStringView text);
/// The inverse. The text ends before the first "~". Raises a conversion error for a group that is not three decimal
/// digits, a group below the addend, and more groups than `ScramblerLimit`.
[[nodiscard]] TAVRIN_API QString DesencriptaClave(QStringView text);

/// The items of an "&"-separated parameter text: "a&b&&c" gives a, b, an empty item and c; a final "&" adds no
/// empty item; the empty text gives one empty item.
[[nodiscard]] TAVRIN_API QStringList ConvertirEnLista(QStringView text);

/// Opens a URL in the browser program, named or found on the PATH, without waiting; with no program named, in the
/// desktop's own browser (xdg-open). Blanks of the URL become "%20". For "IEXPLORE.EXE" a version above 7 in the
/// machine's registry value "Software\Microsoft\Internet Explorer" "Version" adds "-noframemerging" before the URL.
/// Never through a shell; a program that cannot be started is not reported.
TAVRIN_API void EjecutarUrl(const QString &url, const QString &program, QWidget *window);
/// The same without the extra argument, waiting until the program ends while the windows stay alive.
TAVRIN_API void EjecutarUrlEsperar(const QString &url, const QString &program, QWidget *window);
/// Opens the URL with "IEXPLORE.EXE", without waiting.
TAVRIN_API void EjecutarUrl_IE(const QString &url, QWidget *window);

} // namespace tavrin::USSegur

// The same for callers that know only plain functions. Texts follow the rules of the wide-string type: arguments are
// borrowed, results belong to the caller. An error of the scrambler crosses as the conversion error.

TAVRIN_EXPORT TavrinWideString EncriptaClave(TavrinWideString text);
TAVRIN_EXPORT TavrinWideString DesencriptaClave(TavrinWideString text);
/// Replaces the items of `list`.
TAVRIN_EXPORT void ConvertirEnLista(TavrinWideString text, QStringList *list);
TAVRIN_EXPORT void EjecutarUrl(TavrinWideString url, TavrinWideString program, QWidget *window);
TAVRIN_EXPORT void EjecutarUrlEsperar(TavrinWideString url, TavrinWideString program, QWidget *window);
TAVRIN_EXPORT void EjecutarUrl_IE(TavrinWideString url, QWidget *window);

/// The major version of the browser named "IEXPLORE.EXE", read from the registry when it is 0. Set it to 0 to have
/// it read again.
TAVRIN_EXPORT int verIE;
