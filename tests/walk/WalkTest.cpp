// The walk over the real programs: the menu, the screens it starts and the server, each a process of its own on a
// display of its own, driven by keyboard and mouse as a person does; afterwards the database is looked at directly.

#include "tests/walk/Desktop.h"
#include "tests/walk/Site.h"

#include "platform/core/Value.h"

#include "tests/support/core/Sandbox.h"

#include <QTcpServer>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::HasSubstr;

const QString SignOnTitle = QStringLiteral("Tavrin - Iniciar sesión");
const QString MenuTitle = QStringLiteral("Menú de Tavrin");

/// The menu started against the site's server, trusting its certificate.
QProcess &StartMenu(Desktop &desktop, const QString &address, const QString &certificate)
{
    return desktop.Start(BuiltPath(QStringLiteral("tavrin-menu")),
        {QStringLiteral("--servidor"), address, QStringLiteral("--certificado"), certificate});
}

/// Types user and password into the sign-on window and presses Enter.
void SignOn(Desktop &desktop, const Window &signOn, const QString &user, const QString &password)
{
    desktop.Focus(signOn);
    desktop.Type(user);
    desktop.Keys({QStringLiteral("Tab")});
    desktop.Type(password);
    desktop.Keys({QStringLiteral("Return")});
}

/// The message box that the program shows, with its one "Aceptar" button.
std::optional<Window> WaitForMessage(Desktop &desktop, const QString &program)
{
    for (const QString &title : {QStringLiteral("Error"), QStringLiteral("Información"), QStringLiteral("Advertencia")}) {
        if (auto box = desktop.WaitFor(title, [&](const Window &window) { return window.program == program; }, 1))
            return box;
    }
    return desktop.WaitFor(QStringLiteral("Error"), [&](const Window &window) { return window.program == program; });
}

/// Reads the message, takes its picture and answers it with "Aceptar".
QString AnswerMessage(Desktop &desktop, const QString &program, const QString &picture)
{
    const std::optional<Window> box = WaitForMessage(desktop, program);
    if (!box) {
        ADD_FAILURE() << "no message from " << program.toStdString();
        return {};
    }
    desktop.Capture(*box, picture);
    const Element *accept = box->Find(QStringLiteral("push button"), QStringLiteral("Aceptar"));
    EXPECT_NE(accept, nullptr) << box->Text().toStdString();
    if (accept)
        desktop.Click(*accept);
    EXPECT_TRUE(desktop.WaitUntilGone(box->title)) << "the message stays after «Aceptar»";
    return box->Text();
}

class Walk : public testing::TestWithParam<Engine> {};

TEST_P(Walk, SignsOnInTheMenuAndSeesItsScreens)
{
    Site site(GetParam());
    ASSERT_TRUE(site.Ready());
    Desktop desktop;
    ASSERT_TRUE(desktop.Ready());
    QProcess &menu = StartMenu(desktop, site.Address(), site.Certificate());

    const std::optional<Window> signOn = desktop.WaitFor(SignOnTitle);
    ASSERT_TRUE(signOn) << "no sign-on window; the menu says: " << menu.readAllStandardError().toStdString();
    desktop.Capture(*signOn, QStringLiteral("menu-inicio-sesion"));
    SignOn(desktop, *signOn, QStringLiteral("analista"), site.Password());

    const std::optional<Window> screens = desktop.WaitFor(MenuTitle,
        [](const Window &window) { return window.Text().contains(QStringLiteral("KBiEmple")); });
    ASSERT_TRUE(screens) << "the menu did not open";
    desktop.Capture(*screens, QStringLiteral("menu"));
    const QString shown = screens->Text();
    for (const char *expected : {"KBiEmple", "Empleados", "KNmContr", "Contratos", "Usuario: ANALISTA"})
        EXPECT_THAT(shown.toStdString(), HasSubstr(expected));
    EXPECT_FALSE(shown.contains(site.Password())) << "the password is on a window";

    // The sign-on is a session of the server's.
    const RowSet sessions = site.Database().Connection().Select(QStringLiteral("SELECT COD_USUA FROM GN_SESIO"));
    ASSERT_EQ(sessions.RowCount(), 1);
    EXPECT_EQ(ToText(sessions.Value(0, 0)).trimmed(), "ANALISTA");

    desktop.Close(*screens);
    EXPECT_TRUE(menu.waitForFinished(20'000)) << "the menu did not end when its window closed";
    EXPECT_EQ(menu.exitCode(), 0) << menu.readAllStandardError().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, Walk, BothEngines(), EngineName);

TEST(WalkRefusals, AWrongPasswordAndAnUnreachableServerEachGiveTheirMessage)
{
    Site site(Engine::SQLite);
    ASSERT_TRUE(site.Ready());
    Desktop desktop;
    ASSERT_TRUE(desktop.Ready());
    {
        QProcess &menu = StartMenu(desktop, site.Address(), site.Certificate());
        const std::optional<Window> signOn = desktop.WaitFor(SignOnTitle);
        ASSERT_TRUE(signOn);
        SignOn(desktop, *signOn, QStringLiteral("ANALISTA"), QStringLiteral("no es la clave"));
        EXPECT_THAT(AnswerMessage(desktop, MenuTitle, QStringLiteral("clave-errada")).toStdString(),
            HasSubstr("Error al iniciar sesión: Usuario o clave no válidos."));
        // The sign-on stays for another try, with the password emptied.
        const std::optional<Window> again = desktop.WaitFor(SignOnTitle);
        ASSERT_TRUE(again);
        const Element *password = again->Find(QStringLiteral("text"), QStringLiteral("Clave:"));
        ASSERT_NE(password, nullptr);
        EXPECT_EQ(password->text, "");
        desktop.Close(*again);
        EXPECT_TRUE(menu.waitForFinished(20'000));
    }

    quint16 deadPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        deadPort = probe.serverPort();
    }
    QProcess &menu = StartMenu(desktop, QStringLiteral("127.0.0.1:%1").arg(deadPort), site.Certificate());
    const std::optional<Window> signOn = desktop.WaitFor(SignOnTitle);
    ASSERT_TRUE(signOn);
    SignOn(desktop, *signOn, QStringLiteral("ANALISTA"), site.Password());
    const QString message = AnswerMessage(desktop, MenuTitle, QStringLiteral("servidor-inalcanzable"));
    EXPECT_THAT(message.toStdString(), HasSubstr(QStringLiteral("127.0.0.1").toStdString()));
    EXPECT_FALSE(message.contains(site.Password()));
    EXPECT_TRUE(desktop.WaitFor(SignOnTitle)) << "the sign-on stays";
    desktop.Close(*desktop.WaitFor(SignOnTitle));
    EXPECT_TRUE(menu.waitForFinished(20'000));
}

} // namespace
} // namespace tavrin
