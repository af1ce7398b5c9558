#pragma once

#include "tests/walk/Desktop.h"

#include <optional>

namespace tavrin {

class Site;

// What every walk does the same way: looking for an element, clicking it, and signing on to the menu.

/// Whether the window shows an element of that role and name.
[[nodiscard]] bool Shows(const Window &window, const QString &role, const QString &name);

/// Clicks the element of that role and name on the window, or fails the test saying what the window shows.
bool ClickOn(Desktop &desktop, const Window &window, const QString &role, const QString &name);

/// Starts the menu against the site's server, signs on as that user with the site's password, and answers the menu
/// once it lists `screen`; fails the test saying why when it does not.
[[nodiscard]] std::optional<Window> SignOnToMenu(Desktop &desktop, const Site &site, const QString &user,
                                                 const QString &screen);

} // namespace tavrin
