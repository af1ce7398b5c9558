#pragma once

#include "tests/walk/Desktop.h"

#include <QString>

#include <optional>

namespace tavrin {

class Site;

inline const QString SignOnTitle = QStringLiteral("Tavrin - Iniciar sesión");
inline const QString MenuTitle = QStringLiteral("Menú de Tavrin");

/// The menu started against the site's server, trusting its certificate; `extra` is added to its environment and so
/// to that of the screens it starts.
QProcess &StartMenu(Desktop &desktop, const QString &address, const QString &certificate,
                    const QProcessEnvironment &extra = {});
/// Types user and password into the sign-on window and presses Enter.
void SignOn(Desktop &desktop, const Window &signOn, const QString &user, const QString &password);
/// Waits for the message box that the program shows, reads it, takes its picture and answers it with "Aceptar".
QString AnswerMessage(Desktop &desktop, const QString &program, const QString &picture);
/// Whether the window shows an element of that role and name.
bool Shows(const Window &window, const QString &role, const QString &name);
/// Clicks the element of that role and name on the window, or fails saying what the window shows.
bool ClickOn(Desktop &desktop, const Window &window, const QString &role, const QString &name);
/// Types the criterion into the expression cell of that column of the query by example and leaves the cell; answers
/// the query's window once it shows the criterion, or fails the test saying what the window shows.
[[nodiscard]] std::optional<Window> TypeCriterion(Desktop &desktop, const Window &query, const QString &column,
                                                  const QString &criterion);
/// Opens the first screen of the menu's list, the employees', and answers it once it shows the first company.
[[nodiscard]] std::optional<Window> OpenEmployeeScreen(Desktop &desktop, const Window &menu);
/// Starts the menu against the site's server, signs on as that user with the site's password, and answers the menu
/// once it lists `screen`; fails the test saying why when it does not.
[[nodiscard]] std::optional<Window> SignOnToMenu(Desktop &desktop, const Site &site, const QString &user,
                                                 const QString &screen, const QProcessEnvironment &extra = {});

} // namespace tavrin
