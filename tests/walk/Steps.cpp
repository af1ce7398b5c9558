// The steps that every walk takes: the menu and its sign-on, messages and clicks by name.

#include "tests/walk/Steps.h"

#include "tests/walk/Site.h"

#include "tests/support/core/Sandbox.h"

#include <gmock/gmock.h>

namespace tavrin {

QProcess &StartMenu(Desktop &desktop, const QString &address, const QString &certificate,
                    const QProcessEnvironment &extra)
{
    return desktop.Start(BuiltPath(QStringLiteral("tavrin-menu")),
                         {QStringLiteral("--servidor"), address, QStringLiteral("--certificado"), certificate}, extra);
}

// Needs the keyboard focus in the user field once the window is focused, with the password field
// one Tab further. It does not wait for the outcome; the caller has to look for the next window.
void SignOn(Desktop &desktop, const Window &signOn, const QString &user, const QString &password)
{
    desktop.Focus(signOn);
    desktop.Type(user);
    desktop.Keys({QStringLiteral("Tab")});
    desktop.Type(password);
    desktop.Keys({QStringLiteral("Return")});
}

// Waits for an alert of that program, captures it under the picture's name and presses "Aceptar".
// The answer is the message's text, or an empty string with a recorded failure when no alert came.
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
    // The short first look passes at once when the program shows no alert any more. If one is
    // still there, it may be a following message, so only the title of the answered one has to go.
    EXPECT_TRUE(
        desktop.WaitFor(
            [&](const Window &window) { return window.program == program && window.role == u"alert message"; }, 1)
            == std::nullopt
        || desktop.WaitUntilGone(box->title))
        << "the message stays after «Aceptar»";
    return box->Text();
}

bool Shows(const Window &window, const QString &role, const QString &name)
{
    return window.Find(role, name) != nullptr;
}

// The place to click comes from the window as it was last read, so pass a fresh one after the
// screen has changed. True means that the click was sent, not that the program has reacted to it.
bool ClickOn(Desktop &desktop, const Window &window, const QString &role, const QString &name)
{
    const Element *element = window.Find(role, name);
    if (element == nullptr) {
        ADD_FAILURE() << "no " << role.toStdString() << " \"" << name.toStdString() << "\" on \""
                      << window.title.toStdString() << "\":\n"
                      << window.Text().toStdString();
        return false;
    }
    desktop.Click(*element);
    return true;
}

std::optional<Window> TypeCriterion(Desktop &desktop, const Window &query, const QString &column,
                                    const QString &criterion)
{
    // The cell named after the column is its caption; the element after it takes the criterion.
    const Element *expression = query.After(query.Find(QStringLiteral("cell"), column));
    if (!expression) {
        ADD_FAILURE() << "the query by example has no column " << column.toStdString() << ":\n"
                      << query.Text().toStdString();
        return std::nullopt;
    }
    desktop.Click(*expression);
    desktop.Type(criterion);
    // Tab leaves the cell, and the window is then read again until a cell shows the criterion.
    // Callers should go on with the returned window, because the one passed in still has the old
    // contents.
    desktop.Keys({QStringLiteral("Tab")});
    std::optional<Window> typed = desktop.WaitFor(
        query.title, [&](const Window &window) { return Shows(window, QStringLiteral("cell"), criterion); }, 5000);
    if (!typed)
        ADD_FAILURE() << "the criterion " << criterion.toStdString() << " is not in its cell";
    return typed;
}

// No entry is picked here: alt+a goes to the menu as it stands, so the employee entry must already
// be the current one. Waiting for the company in the selector keeps a frame that is not yet filled
// from being taken as ready.
std::optional<Window> OpenEmployeeScreen(Desktop &desktop, const Window &menu)
{
    desktop.Focus(menu);
    desktop.Keys({QStringLiteral("alt+a")});
    return desktop.WaitFor(QStringLiteral("Empleados"), [](const Window &window) {
        return window.program == u"KBiEmple" && window.role == u"frame"
               && Shows(window, QStringLiteral("combo box"), QStringLiteral("Confecciones Andinas S.A.S."));
    });
}

// Starts the menu against the site, signs on with the site's password and waits until the tree
// lists the wanted entry. The entry is only looked for, not opened. The site must be ready, since
// its port goes into the address. Each failure is recorded and answered with an empty value, which
// does not stop the test by itself.
std::optional<Window> SignOnToMenu(Desktop &desktop, const Site &site, const QString &user, const QString &screen,
                                   const QProcessEnvironment &extra)
{
    QProcess &menu = StartMenu(desktop, site.Address(), site.Certificate(), extra);
    const std::optional<Window> signOn = desktop.WaitFor(SignOnTitle);
    if (!signOn) {
        ADD_FAILURE() << "no sign-on window; the menu says: " << menu.readAllStandardError().toStdString();
        return std::nullopt;
    }
    SignOn(desktop, *signOn, user, site.Password());
    std::optional<Window> screens = desktop.WaitFor(
        MenuTitle, [&](const Window &window) { return Shows(window, QStringLiteral("tree item"), screen); });
    if (!screens)
        ADD_FAILURE() << "the menu did not list " << screen.toStdString();
    return screens;
}

} // namespace tavrin
