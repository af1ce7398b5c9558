#include "tests/walk/Steps.h"

#include "tests/walk/Site.h"

#include "tests/support/core/Sandbox.h"

#include <gtest/gtest.h>

namespace tavrin {

bool Shows(const Window &window, const QString &role, const QString &name)
{
    return window.Find(role, name) != nullptr;
}

bool ClickOn(Desktop &desktop, const Window &window, const QString &role, const QString &name)
{
    const Element *element = window.Find(role, name);
    if (element == nullptr) {
        ADD_FAILURE() << "no " << role.toStdString() << " \"" << name.toStdString() << "\" on:\n"
                      << window.Text().toStdString();
        return false;
    }
    desktop.Click(*element);
    return true;
}

std::optional<Window> SignOnToMenu(Desktop &desktop, const Site &site, const QString &user, const QString &screen)
{
    QProcess &menu = desktop.Start(BuiltPath(QStringLiteral("tavrin-menu")),
        {QStringLiteral("--servidor"), site.Address(), QStringLiteral("--certificado"), site.Certificate()});
    const std::optional<Window> signOn = desktop.WaitFor(QStringLiteral("Tavrin - Iniciar sesión"));
    if (!signOn) {
        ADD_FAILURE() << "no sign-on window; the menu says: " << menu.readAllStandardError().toStdString();
        return std::nullopt;
    }
    desktop.Focus(*signOn);
    desktop.Type(user);
    desktop.Keys({QStringLiteral("Tab")});
    desktop.Type(site.Password());
    desktop.Keys({QStringLiteral("Return")});
    std::optional<Window> screens = desktop.WaitFor(QStringLiteral("Menú de Tavrin"),
        [&](const Window &window) { return Shows(window, QStringLiteral("tree item"), screen); });
    if (!screens)
        ADD_FAILURE() << "the menu did not list " << screen.toStdString();
    return screens;
}

} // namespace tavrin
