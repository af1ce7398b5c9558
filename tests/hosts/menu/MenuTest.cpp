/*
 * Drives the sign-on dialog and the menu window with keystrokes against a demonstration server.
 * The fixture links a small test program into the screens' folder, so the menu starts a real child
 * process. That process writes what it received to a report file, which the test reads once the
 * menu shows the task as closed. Other tests cover restoring the window on a request from another
 * process, tab order, failed sign-ons and refused program codes.
 */
#include "hosts/menu/MenuSession.h"
#include "hosts/menu/MenuWindow.h"
#include "hosts/menu/SignOnDialog.h"

#include "ancestors/session/MenuHandOver.h"
#include "platform/widgets/MessageBox.h"

#include "tests/support/core/Sandbox.h"
#include "tests/support/server/DemoServer.h"
#include "tests/support/widgets/WindowTest.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <QTreeWidget>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

/// Lets events run until `done`, at most `milliseconds`.
bool WaitFor(const std::function<bool()> &done, int milliseconds = 20'000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds)
        QTest::qWait(20);
    // Asked once more, so a condition that came true during the last 20 ms slice still counts
    // although the time is up.
    return done();
}

/// Types the user's name and password into the sign-on dialog as a person does, and presses Enter.
void TypeSignOn(SignOnDialog &dialog, const QString &user, const QString &password)
{
    dialog.show();
    // The keystrokes go to QApplication::focusWidget(), which is null while no window of the
    // program is active.
    QApplication::setActiveWindow(&dialog);
    QTest::keyClicks(QApplication::focusWidget(), user);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), password);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// Holds the server for one test and prepares the folder and the environment that a started screen
// depends on.
class Menu : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(server_.Port(), 0);
        // The screens' folder holds the test screen under the name of the demonstration's program.
        QDir().mkpath(ScratchPath(QStringLiteral("pantallas")));
        // The link's name matters twice: the menu looks for a program called KBiEmple, and the
        // test screen takes its own program name from the path it was started with.
        ASSERT_TRUE(QFile::link(BuiltPath(QStringLiteral("menu-test-screen")),
                                ScratchPath(QStringLiteral("pantallas/KBiEmple"))));
        // Child processes inherit the environment as it is when they start, so this is set before
        // any menu can launch a screen.
        qputenv("TAVRIN_PANTALLA_INFORME", ScratchPath(QStringLiteral("informe.txt")).toUtf8());
    }

    [[nodiscard]] MenuOptions Options(quint16 port) const
    {
        return {QStringLiteral("127.0.0.1:%1").arg(port), server_.Certificate(),
                ScratchPath(QStringLiteral("pantallas"))};
    }

    DemoServer server_;
};

TEST_F(Menu, StartsAScreenWithItsHandOverAndHearsThatItIsUp)
{
    MenuSession session(Options(server_.Port()));
    SignOnDialog signOn(session);
    TypeSignOn(signOn, QStringLiteral("analista"), DemoPassword);
    Screenshot(signOn, QStringLiteral("menu-inicio-sesion"));
    // Sign-on finishes while events run, so its result is known only after waiting, not when Enter
    // has been pressed.
    ASSERT_TRUE(WaitFor([&] { return session.SignedOn(); }));
    EXPECT_EQ(signOn.result(), QDialog::Accepted);
    EXPECT_FALSE(signOn.findChild<QLineEdit *>()->text().isEmpty()) << "the user stays";

    MenuWindow window(session);
    window.LoadScreens();
    window.show();
    QApplication::setActiveWindow(&window);
    QTreeWidget &screens = window.Screens();
    ASSERT_EQ(screens.topLevelItemCount(), 6);
    EXPECT_EQ(screens.topLevelItem(0)->text(0), "KBiEmple");
    EXPECT_EQ(screens.topLevelItem(1)->text(0), "KBiRepem");
    EXPECT_EQ(screens.topLevelItem(3)->text(0), "KNmAplVa");
    EXPECT_FALSE(screens.topLevelItem(0)->isDisabled());
    // Six screens are listed but SetUp linked a program for the first alone, so rows 1 to 5 must
    // be disabled.
    for (int row = 1; row < 6; ++row)
        EXPECT_TRUE(screens.topLevelItem(row)->isDisabled()) << "no program installed for it";

    // Enter on the first screen starts it.
    screens.setFocus();
    screens.setCurrentItem(screens.topLevelItem(0));
    QTest::keyClick(&screens, Qt::Key_Return);
    QTreeWidget &tasks = window.Tasks();
    ASSERT_EQ(tasks.topLevelItemCount(), 1);
    // Column 1 holds the task number and column 2 the state. The number is kept here to compare
    // with what the screen reports.
    const QString taskNumber = tasks.topLevelItem(0)->text(1);
    ASSERT_TRUE(WaitFor([&] { return tasks.topLevelItem(0)->text(2) == u"Abierta"; }))
        << tasks.topLevelItem(0)->text(2).toStdString();
    Screenshot(window, QStringLiteral("menu-pantallas"));
    // The screen writes and closes its report before it quits, so waiting for the closed state
    // ensures that the file is complete when it is read.
    ASSERT_TRUE(WaitFor([&] { return tasks.topLevelItem(0)->text(2) == u"Cerrada"; }));

    QFile file(ScratchPath(QStringLiteral("informe.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString report = QString::fromUtf8(file.readAll());
    // Gives the text after "name: " in the first matching line. For "tarea: 12" the name has 5
    // letters, so mid(7) leaves "12". The fallback "(falta)" keeps a missing line apart from one
    // with an empty value, which "mensajes" is expected to have.
    const auto line = [&](const char *name) {
        for (const QString &entry : report.split(u'\n'))
            if (entry.startsWith(QString::fromUtf8(name) + QStringLiteral(": ")))
                return entry.mid(int(qstrlen(name)) + 2);
        return QStringLiteral("(falta)");
    };
    EXPECT_EQ(line("resultado"), "lista") << report.toStdString();
    EXPECT_EQ(line("mensajes"), "");
    // The user typed "analista" and the screen receives it in capitals. The task number is
    // appended straight to the permission text, with no separator.
    EXPECT_EQ(line("argumentos"), QStringLiteral("127.0.0.1|ANALISTA|1CNNNNNNNNN") + taskNumber)
        << "server, user and the permission text with the task number; never the password";
    EXPECT_FALSE(report.contains(DemoPassword));
    // The screen writes this word when it could read a password back but the stored text does not
    // contain it as typed.
    EXPECT_EQ(line("clave"), "revuelta");
    EXPECT_EQ(line("tarea"), taskNumber);
    EXPECT_EQ(line("ventana"), QString::number(window.TaskWindowHandle()));
    EXPECT_FALSE(line("texto").isEmpty());
    EXPECT_FALSE(line("valor").isEmpty());
    EXPECT_GT(line("sesion").toInt(), 0);
}

TEST_F(Menu, ComesForwardWhenAScreenAsksForTheTaskManager)
{
    MenuSession session(Options(server_.Port()));
    SignOnDialog signOn(session);
    TypeSignOn(signOn, QStringLiteral("analista"), DemoPassword);
    ASSERT_TRUE(WaitFor([&] { return session.SignedOn(); }));
    MenuWindow window(session);
    window.show();
    window.showMinimized();
    // Lets the minimizing take effect first; otherwise the wait below could succeed before the
    // window had ever been minimized.
    QApplication::processEvents();
    ASSERT_TRUE(window.isMinimized());
    // Another process of the user asks, as the screens' "Administrador de Tareas" does.
    QProcess peer;
    // The window is addressed by its handle alone, passed as decimal text together with the
    // command numbers and a final 0.
    peer.start(BuiltPath(QStringLiteral("desktop-peer")),
               {QStringLiteral("send"), QString::number(window.TaskWindowHandle()),
                QString::number(MenuHandOver::SystemCommand), QString::number(MenuHandOver::RestoreCommand),
                QStringLiteral("0")});
    ASSERT_TRUE(WaitFor([&] { return !window.isMinimized(); }));
    EXPECT_TRUE(window.isVisible());
    // Lets the helper end before its QProcess is destroyed, since destroying a running one kills
    // it.
    peer.waitForFinished(10'000);
}

TEST_F(Menu, TabGoesThroughTheSignOnAndTheMenuInReadingOrder)
{
    MenuSession session(Options(server_.Port()));
    SignOnDialog signOn(session);
    signOn.show();
    QApplication::setActiveWindow(&signOn);
    // TabStops starts from this widget. Five tabs give six names, and the last repeats the first,
    // which shows that the circle closes.
    ASSERT_TRUE(QApplication::focusWidget());
    // The server is only shown: it was chosen when the menu started.
    EXPECT_EQ(TabStops(*QApplication::focusWidget(), 5),
              QStringList({"Usuario", "Clave", "Empresa", "Ingresar", "Salir", "Usuario"}));
    signOn.hide();

    MenuWindow window(session);
    window.show();
    EXPECT_EQ(TabStops(window.Screens(), 4), QStringList({"Pantallas", "Abrir", "Actualizar", "Tareas", "Pantallas"}));
}

TEST_F(Menu, AWrongPasswordAndAnUnreachableServerEachGiveTheirMessage)
{
    {
        // The block ends this session and its dialog before the second half makes its own pair for
        // the other server.
        MenuSession session(Options(server_.Port()));
        SignOnDialog signOn(session);
        // In place before the typing, because the message box can open as soon as events run.
        ExpectDialog refusal([](QWidget &box) {
            Screenshot(box, QStringLiteral("menu-clave-errada"));
            Press(box, QStringLiteral("Aceptar"));
        });
        TypeSignOn(signOn, QStringLiteral("ANALISTA"), QStringLiteral("no es la clave"));
        ASSERT_TRUE(WaitFor([&] { return refusal.Seen(); }));
        EXPECT_THAT(refusal.Text().toStdString(),
                    testing::HasSubstr("Error al iniciar sesión: Usuario o clave no válidos."));
        EXPECT_FALSE(session.SignedOn());
        EXPECT_TRUE(signOn.isVisible()) << "the user may try again";
    }
    // Listening without naming a port makes the system pick a free one. The probe closes at the
    // end of the block, so the number then belongs to a port where nobody listens.
    quint16 deadPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        deadPort = probe.serverPort();
    }
    MenuSession session(Options(deadPort));
    SignOnDialog signOn(session);
    ExpectDialog unreachable("Aceptar");
    TypeSignOn(signOn, QStringLiteral("ANALISTA"), DemoPassword);
    ASSERT_TRUE(WaitFor([&] { return unreachable.Seen(); }));
    // The text must name the address that was tried, not just report a failure.
    EXPECT_THAT(unreachable.Text().toStdString(), testing::HasSubstr("127.0.0.1"));
    EXPECT_FALSE(session.SignedOn());
}

// The code is used to name a registry key. One that climbs with "..", holds a separator or is
// empty must make Prepare throw Error.
TEST(MenuHandOver, RefusesAProgramCodeThatWouldLeaveItsKey)
{
    MenuHandOver::Launcher launcher;
    for (const QString &code : {QStringLiteral("..\\OTRO"), QStringLiteral("a/b"), QString()})
        EXPECT_THROW(launcher.Prepare(code, 1, 0, QStringLiteral("x")), Error) << code.toStdString();
}

} // namespace
} // namespace tavrin
