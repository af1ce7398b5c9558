#pragma once

#include "platform/core/Export.h"

#include <QString>

namespace tavrin {

/// The product folder that stands for drive C: `TAVRIN_HOME`, else "tavrin" in the user's data folder.
[[nodiscard]] TAVRIN_API QString TavrinHome();

/// The local path of a path written for Windows. Drive C ("C:\", in either case and with either slash) is the product
/// folder, and each component that exists there is found without regard to case, so "C:\Tavrin\Version\Textos.ini"
/// finds "tavrin/version/textos.ini". Components that do not exist stay as written. A path that starts with one
/// backslash is on the current drive, which is C. Any other path only gets slashes. Raises a file error, quoting the
/// text as written, for ".." that would leave the product folder.
[[nodiscard]] TAVRIN_API QString LocalPath(const QString &windowsPath);

} // namespace tavrin
