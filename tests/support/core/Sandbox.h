#pragma once

#include "tests/support/core/Printers.h"

#include <QString>

#include <csignal>

class QProcess;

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
/// Makes a program that the test starts end with the test's process, also when that one crashes or is killed: it
/// receives `signal` then. SIGTERM lets a program end the ones it started itself; SIGKILL also ends a stopped one.
/// Call it before starting the program.
void EndWithTheTest(QProcess &program, int signal = SIGKILL);

} // namespace tavrin
