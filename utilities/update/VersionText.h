#pragma once

#include <QString>

namespace tavrin {

/// One text of a file's version section ("FileVersion", "FileDescription", ...); empty when the file has no
/// version section. Raises a resource error when the section lacks the text.
[[nodiscard]] QString VersionText(const QString &path, const QString &name);

/// The four numbers of the file's version joined by points, "0.0.0.0" without a version section, empty when there
/// is no such file.
[[nodiscard]] QString FixedVersionText(const QString &path);

/// The file's modification time in the regional settings' date and time form; empty when there is no such file.
[[nodiscard]] QString ModificationText(const QString &path);

} // namespace tavrin
