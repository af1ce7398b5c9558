// The steps that every walk takes: the menu and its sign-on, messages and clicks by name.

#include "tests/walk/Steps.h"

#include "tests/support/core/Sandbox.h"

#include <gmock/gmock.h>

namespace tavrin {

QProcess &StartMenu(Desktop &desktop, const QString &address, const QString &certificate)
{
    return desktop.Start(BuiltPath(QStringLiteral("tavrin-menu")),
        {QStringLiteral("--servidor"), address, QStringLiteral("--certificado"), certificate});
}

void SignOn(Desktop &desktop, const Window &signOn, const QString &user, const QString &password)
{
    desktop.Focus(signOn);
    desktop.Type(user);
    desktop.Keys({QStringLiteral("Tab")});
    desktop.Type(password);
    desktop.Keys({QStringLiteral("Return")});
}

QString AnswerMessage(Desktop &desktop, const QString &program, const QString &picture)
{
    const std::optional<Window> box = desktop.WaitFor(
        [&](const Window &window) { return window.program == program && window.role == u"alert message"; });
    if (!box) {
        ADD_FAILURE() << "no message from " << program.toStdString();
        return {};
    }
    desktop.Capture(*box, picture);
    const Element *accept = box->Find(QStringLiteral("push button"), QStringLiteral("Aceptar"));
    EXPECT_NE(accept, nullptr) << box->Text().toStdString();
    if (accept)
        desktop.Click(*accept);
    EXPECT_TRUE(desktop.WaitFor([&](const Window &window) { return window.program == program && window.role == u"alert message"; }, 1) == std::nullopt
        || desktop.WaitUntilGone(box->title))
        << "the message stays after «Aceptar»";
    return box->Text();
}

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

} // namespace tavrin
