// The master form without a company selector where its start-up and menus differ from the form with one: the task
// number of the command line, the admission of the permission text, help per module, the catalogue keys and the
// grid without its colour menu. Through the server program, with the companies screen.

#include "ancestors/session/MenuHandOver.h"
#include "hosts/screens/Empresas.h"
#include "platform/core/Paths.h"
#include "platform/desktop/TaskWindow.h"

#include "tests/support/core/Sandbox.h"
#include "tests/support/recorder/ProgramRecorder.h"
#include "tests/support/server/DemoServer.h"
#include "tests/support/server/MenuLaunch.h"
#include "tests/support/widgets/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

// Serves both as the number given to the launcher and as the tail of the permission text, after
// its nine letters.
constexpr int TaskNumber = 48213;

// Each test has a demonstration server of its own and shows the companies screen inside the test
// process. Only the test of the task number also starts the built program, because the third
// argument belongs to a real command line.
class WithoutCompany : public testing::Test {
protected:
    // Port 0 means that no server is listening; a failed ASSERT here keeps the body of the test
    // from running.
    void SetUp() override { ASSERT_NE(server_.Port(), 0); }

    /// The launch of the companies screen for the director with that permission text, as the menu prepares it.
    void Prepare(const QString &permissions, qint64 taskWindow = 0)
    {
        // The session is replaced whole, so the tag is set afterwards. The launcher comes last, as
        // it takes the program's name from the session.
        SessionVariables &session = UGNNRMSE::Session;
        session = MenuLaunch(QStringLiteral("KGnEmpre"), QStringLiteral("DIRECTOR"), permissions);
        session.applicationTag = 2;
        launcher_.Prepare(session.gStNombProg, TaskNumber, taskWindow, DemoPassword);
    }

    // Prepares the launch before the form exists. A refusal by FormCreate() is recorded but the
    // screen is still returned, so the tests assert Started() before they use it.
    std::unique_ptr<TFrmGnEmpre> Start(const QString &permissions, qint64 taskWindow = 0)
    {
        Prepare(permissions, taskWindow);
        auto screen = std::make_unique<TFrmGnEmpre>();
        screen->show();
        EXPECT_TRUE(screen->FormCreate()) << permissions.toStdString();
        return screen;
    }

    DemoServer server_{4, QStringLiteral("127.0.0.1")};
    MenuHandOver::Launcher launcher_;
};

TEST_F(WithoutCompany, AdmitsTheServersPermissionTextAndAppliesIt)
{
    // The server always answers nine letters, so the refusal of a shorter text stays with the permission table.
    const auto screen = Start(QStringLiteral("2DNNNNNNNNN"));
    ASSERT_TRUE(screen->Started());
    // The text handed over holds nine N, yet the five rights must end as S: its letters are not
    // simply copied into them.
    for (const QString *letter :
         {&UGNNRMSE::Session.gpStPerMod, &UGNNRMSE::Session.gpStPerIns, &UGNNRMSE::Session.gpStPerBor,
          &UGNNRMSE::Session.gpStPerCon, &UGNNRMSE::Session.gpStPerRep})
        EXPECT_EQ(*letter, "S");
    EXPECT_FALSE(UGNNRMSE::Session.gBoUsuaAudi);
    // The two group menus go with the rights to change and to delete that were just examined.
    EXPECT_TRUE(screen->ActualizacionGrupo1->menuAction()->isVisible());
    EXPECT_TRUE(screen->BorradoGrupo1->menuAction()->isVisible());
    screen->close();
}

TEST_F(WithoutCompany, TheNavigatorStillAsksBeforeADelete)
{
    // The form asks nothing of its own here, so the navigator's question is the one that stands.
    const auto screen = Start(QStringLiteral("2DSSSSSSSSS"));
    ASSERT_TRUE(screen->Started());
    // The screen opens without records, so a search comes first to give the navigator something to
    // delete.
    screen->DBQbe1->Kquery(QString());
    ASSERT_EQ(screen->CdsEmpresas->RecordCount(), 2);
    {
        // The answer is "No", and the object is kept until its text has been read; the block ends
        // after that.
        ExpectDialog question("No");
        screen->KNvgdrFrm->ButtonAt(TDBNavigator::Button::Delete).click();
        EXPECT_THAT(question.Text().toStdString(), testing::HasSubstr("¿Borrar el registro?"));
    }
    EXPECT_EQ(screen->CdsEmpresas->RecordCount(), 2);
    screen->close();
}

TEST_F(WithoutCompany, OnlyTheToolbarAndTheOfferedHandlerSwitchTheView)
{
    const auto screen = Start(QStringLiteral("2DSSSSSSSSS"));
    ASSERT_TRUE(screen->Started());
    // The steps below form a chain: each expectation starts from the view that the step before it
    // left.
    screen->DBGFrm->setFocus();
    QTest::keyClick(screen.get(), Qt::Key_F4);
    EXPECT_FALSE(screen->RecordViewShown()) << "\"Tabla\" does nothing here";
    screen->MenuItem12Click();
    EXPECT_TRUE(screen->RecordViewShown());
    // Emits the signal of the query button directly, while the record view is open, to show that
    // it does not go back to the grid.
    Q_EMIT screen->DBQbe1->pressed();
    EXPECT_TRUE(screen->RecordViewShown()) << "the query button leaves the view as it is";
    screen->SpeedButton1->click();
    EXPECT_FALSE(screen->RecordViewShown());
    screen->close();
}

TEST_F(WithoutCompany, ReadsTheTaskNumberFromTheProgramsThirdArgument)
{
    // Plays the menu's window and gathers what is sent to it. It is declared before the screens
    // and the program, so it outlives them.
    TaskWindow menu(QStringLiteral("TFrmAdmon"));
    QList<TaskMessage> received;
    menu.OnMessage = [&](const TaskMessage &message) {
        received.append(message);
        return 0;
    };

    // This process has no third argument, so its task number is 0, whatever the handed-over text carries.
    {
        const auto screen = Start(QStringLiteral("2DSSSSSSSSS%1").arg(TaskNumber), menu.Handle());
        ASSERT_TRUE(screen->Started());
        // Messages are delivered by the event loop, so it must run before an empty list means that
        // none was sent.
        QApplication::processEvents();
        EXPECT_TRUE(received.isEmpty());
        EXPECT_EQ(UGNNRMSE::Session.gHandleTareas, 0);
        screen->AdministradorTareas1->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(received.isEmpty()) << "without a known task window the item does nothing";
        // With the handle put in by hand, the keys reach the same menu item, which now asks the
        // menu's window to restore itself.
        UGNNRMSE::Session.gHandleTareas = menu.Handle();
        QTest::keySequence(screen.get(), QKeySequence(Qt::ALT | Qt::Key_Q));
        // An ASSERT, because front() on an empty list is undefined.
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received.front().message, MenuHandOver::SystemCommand);
        EXPECT_EQ(received.front().wParam, MenuHandOver::RestoreCommand);
        // Emptied, so that the first message read below is the program's own.
        received.clear();
        screen->close();
    }

    // The program, started by the menu with the number in its third argument, tells the menu it is up.
    launcher_.Prepare(QStringLiteral("KGnEmpre"), TaskNumber, menu.Handle(), DemoPassword);
    QProcess program;
    // An ASSERT below may leave the test early, and the process must not stay behind.
    EndWithTheTest(program);
    program.start(BuiltPath(QStringLiteral("KGnEmpre")),
                  MenuHandOver::ScreenArguments{QStringLiteral("127.0.0.1"), QStringLiteral("DIRECTOR"),
                                                QStringLiteral("2DSSSSSSSSS%1").arg(TaskNumber)}
                      .ToList());
    ASSERT_TRUE(program.waitForStarted());
    // The wait keeps the event loop running, without which the message would not arrive, and ends
    // as soon as one is there.
    QTRY_VERIFY_WITH_TIMEOUT(!received.isEmpty(), 20'000);
    EXPECT_EQ(received.front().message, MenuHandOver::ScreenStarted);
    EXPECT_NE(received.front().wParam, 0) << "the screen's window rides along";
    // The program is asked to end and is killed if it has not done so after ten seconds.
    program.terminate();
    if (!program.waitForFinished(10'000))
        program.kill();
}

TEST_F(WithoutCompany, HelpOpensTheFileThatHelpIniNamesForTheModule)
{
    const auto screen = Start(QStringLiteral("2DSSSSSSSSS"));
    ASSERT_TRUE(screen->Started());
    const QString help = LocalPath(QStringLiteral("c:\\Tavrin\\Version\\help.ini"));
    // The first case needs the file to be absent, whatever an earlier run left.
    QFile::remove(help);
    {
        ExpectDialog missing("Aceptar");
        screen->Ayuda1->trigger();
        EXPECT_THAT(missing.Text().toStdString(),
                    testing::HasSubstr("Archivo c:\\Tavrin\\Version\\help.ini\nNo Existe en el Disco Duro!!"));
    }

    QDir().mkpath(QFileInfo(help).absolutePath());
    // Replaces the whole file. It is closed when the lambda returns, so its text is on disk before
    // the menu item reads it.
    const auto write = [&](const QByteArray &text) {
        QFile file(help);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    // The section exists but has an entry for NM alone, while this program asks for GN.
    write("[AYUDAS]\r\nNM=c:\\Tavrin\\Ayuda\\nomina.pdf\r\n");
    {
        ExpectDialog noModule("Aceptar");
        screen->Ayuda1->trigger();
        EXPECT_THAT(noModule.Text().toStdString(),
                    testing::HasSubstr("No Existe Seccion en Archivo c:\\Tavrin\\Version\\help.ini\nPara Modulo GN"));
    }

    // "KGnEmpre": the second and third letters, in upper case.
    write("[AYUDAS]\r\nNM=c:\\Tavrin\\Ayuda\\nomina.pdf\r\nGN=c:\\Tavrin\\Ayuda\\general.pdf\r\n");
    // The recorder stands in for the opener before the item is triggered, so no real viewer starts
    // and the path can be read back.
    const ProgramRecorder opener(QStringLiteral("xdg-open"));
    screen->Ayuda1->trigger();
    EXPECT_EQ(opener.Arguments(), QStringList{LocalPath(QStringLiteral("c:\\Tavrin\\Ayuda\\general.pdf"))});
    screen->close();
}

TEST_F(WithoutCompany, CatalogueInsertsHaveTheirKeysAndTheGridHasNoColourMenu)
{
    const auto screen = Start(QStringLiteral("2DSSSSSSSSS"));
    ASSERT_TRUE(screen->Started());
    // Finds a submenu by its caption, with the ampersand, and gives its first entry. It gives null
    // both for an empty submenu and for a caption that is not there, so the later check for an
    // entry is what proves the caption right.
    const auto insertOf = [&](const QString &caption) -> QAction * {
        for (QAction *action : screen->MnuHerramientas->actions()) {
            if (action->menu() && action->text() == caption && !action->menu()->actions().isEmpty())
                return action->menu()->actions().front();
        }
        return nullptr;
    };
    const struct {
        const char *menu;
        QKeySequence keys;
    } cases[] = {
        {"&Reportes", QKeySequence(Qt::ALT | Qt::Key_R)},
        {"&Graficas", QKeySequence(Qt::ALT | Qt::Key_G)},
        {"Combinacion con &Word", QKeySequence(Qt::ALT | Qt::Key_W)},
    };
    // Until the first search the three catalogues are empty, so their keys reach nothing.
    for (const auto &[menu, keys] : cases) {
        EXPECT_EQ(insertOf(QString::fromUtf8(menu)), nullptr) << menu;
        // Looks through all actions of the screen, so the keys may not sit on some other item
        // either.
        for (const QAction *action : screen->findChildren<QAction *>())
            EXPECT_NE(action->shortcut(), keys) << menu << " before the first search: " << action->text().toStdString();
    }
    // The signal of the query button stands for the first search, which fills the three
    // catalogues.
    Q_EMIT screen->DBQbe1->pressed();
    for (const auto &[menu, keys] : cases) {
        QAction *insert = insertOf(QString::fromUtf8(menu));
        ASSERT_NE(insert, nullptr) << menu;
        EXPECT_EQ(insert->text(), "&Insertar") << menu;
        EXPECT_EQ(insert->shortcut(), keys) << menu;
    }

    // The request for the menu is emitted directly, and the events are then processed so that a
    // menu would have had its chance to open.
    Q_EMIT screen->DBGFrm->customContextMenuRequested(QPoint(10, 10));
    QApplication::processEvents();
    EXPECT_FALSE(screen->PpMGrilla->isVisible());
    EXPECT_EQ(screen->PpMGrilla->actions().size(), 5) << "the five colour entries are kept, without the column list";
    EXPECT_TRUE(screen->SpExportaExcel->toolTip().isEmpty());
    // Sent by hand, so the hint does not depend on where the mouse really is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(screen->SpExportaExcel, &enter);
    EXPECT_EQ(screen->PD->text(), "Exportar Excel") << "its hint shows in the status panel only";
    // This navigator is hidden here, yet its hints are set like those of the visible one.
    EXPECT_TRUE(screen->DBNFrm->isHidden());
    EXPECT_EQ(screen->DBNFrm->ButtonAt(TDBNavigator::Button::Post).toolTip(), "Aplicar");
    EXPECT_EQ(screen->KNvgdrFrm->ButtonAt(TDBNavigator::Button::Post).toolTip(), "Aplicar");
    screen->close();
}

} // namespace
} // namespace tavrin
