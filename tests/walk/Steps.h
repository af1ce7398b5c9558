#pragma once

#include "tests/walk/Desktop.h"

#include <QString>

namespace tavrin {

inline const QString SignOnTitle = QStringLiteral("Tavrin - Iniciar sesión");
inline const QString MenuTitle = QStringLiteral("Menú de Tavrin");

/// The menu started against the site's server, trusting its certificate.
QProcess &StartMenu(Desktop &desktop, const QString &address, const QString &certificate);
/// Types user and password into the sign-on window and presses Enter.
void SignOn(Desktop &desktop, const Window &signOn, const QString &user, const QString &password);
/// Waits for the message box that the program shows, reads it, takes its picture and answers it with "Aceptar".
QString AnswerMessage(Desktop &desktop, const QString &program, const QString &picture);
/// Whether the window shows an element of that role and name.
bool Shows(const Window &window, const QString &role, const QString &name);
/// Clicks the element of that role and name on the window, or fails saying what the window shows.
bool ClickOn(Desktop &desktop, const Window &window, const QString &role, const QString &name);

} // namespace tavrin
