#pragma once

#include "tests/support/core/Printers.h"

#include <QString>

namespace tavrin {

/// Gives the process a private product folder, no display and Bogotá's time zone. Call it before Qt starts.
void EnterSandbox();
/// Empties the product folder and the scratch folder.
void ResetSandbox();

/// A path in a folder that is empty when the test starts.
[[nodiscard]] QString ScratchPath(const QString &name = {});
/// A path in the source tree.
[[nodiscard]] QString SourcePath(const QString &relative);
/// One of the programs or libraries of this build.
[[nodiscard]] QString BuiltPath(const QString &name);

} // namespace tavrin
