#pragma once
// What every screen program does before its window opens, as the menu starts it: the application server's computer,
// the user and the permission text from the command line, the password from where the menu left it, and the
// connection the screens all use.
#include "ancestors/session/MenuHandOver.h"
#include "ancestors/session/SessionVariables.h"

#include <QString>

namespace tavrin {

// Fills the program's session from its command line and returns what was read there. Call it once the application
// object exists.
TAVRIN_API MenuHandOver::ScreenArguments PrepareScreenSession(SessionVariables &session, const QString &programName,
                                                              const QString &serverName);

} // namespace tavrin
