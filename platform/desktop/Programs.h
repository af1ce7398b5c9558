#pragma once

#include "platform/core/Export.h"

#include <QString>
#include <QStringList>

namespace tavrin {

/// Starts a program with its own argument vector, never through a shell, and does not wait for it. A bare name is
/// looked up on the PATH; anything with a folder is taken as it stands. The program outlives its starter. Answers its
/// process number; raises a resource error, naming the program, when it cannot be started.
TAVRIN_API qint64 StartProgram(const QString &program, const QStringList &arguments, const QString &workingFolder = {});

/// Starts the desktop's calculator, which stands where the product starts "Calc.exe". Answers its process number;
/// raises a resource error when this computer has no calculator.
TAVRIN_API qint64 StartCalculator();

/// Whether a process of this user with that number still runs.
[[nodiscard]] TAVRIN_API bool ProgramRunning(qint64 process);

} // namespace tavrin
