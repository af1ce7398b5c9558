/*
 * Runs the real employee screen against a test database server, started through the same hand-over
 * the menu prepares. Start fills the global session, prepares the launch, then shows and signs on
 * the screen; the tests work its controls and check the result in the tables. Most tests run once
 * for each engine the suite lists. Dialogs are answered by ExpectDialog objects that are set up
 * before the action that opens them. The last test runs this same program again from a folder that
 * lacks the notes library.
 */
#include "hosts/screens/Empleados.h"
#include "ancestors/session/MenuHandOver.h"
#include "components/notes/NoteEditor.h"
#include "components/notes/UNotas.h"
#include "framework/controls/SDBDateTimePicker.h"
#include "framework/controls/SDBEdit.h"
#include "framework/controls/SDBNavigator.h"
#include "notes/mail/UCorreo.h"
#include "platform/core/Value.h"
#include "platform/data/Field.h"

#include "tests/notes/fixture/NotesServer.h"
#include "tests/platform/widgets/controls/Typing.h"
#include "tests/support/core/Sandbox.h"
#include "tests/support/recorder/ProgramRecorder.h"
#include "tests/support/server/MenuLaunch.h"
#include "tests/support/widgets/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>

#include <unistd.h>

namespace tavrin {
namespace {

// Goes both into the permission text and to the launcher, so the two parts of the hand-over name
// the same task.
constexpr int TaskNumber = 48213;

/// The employee screen as the menu starts it for that user, on company 1, signed on and shown.
std::unique_ptr<TFrmEmpleados> Start(MenuHandOver::Launcher &launcher, const QString &user)
{
    // A reference, so the assignment below changes the global session itself. Two screens started
    // one after the other therefore share it, and the later start overwrites it.
    SessionVariables &session = Ugnnorma::Session;
    session = MenuLaunch(QStringLiteral("KBiEmple"), user, QStringLiteral("1CNNNNNNNNN%1").arg(TaskNumber),
                         NotesServer::Password, QStringLiteral("localhost"));
    // Has to come before FormCreate, which signs on with what was prepared. The launcher belongs
    // to the caller and so lives on after this function returns.
    launcher.Prepare(session.gStNombProg, TaskNumber, 0, NotesServer::Password);

    auto screen = std::make_unique<TFrmEmpleados>();
    screen->show();
    // A failed sign-on is recorded but the screen is still returned, which is why callers check
    // Started() before going on.
    EXPECT_TRUE(screen->FormCreate()) << user.toStdString();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    return screen;
}

void Search(TFrmEmpleados &screen)
{
    // Searches with an empty text, then lets pending events run so that the controls have caught
    // up before a test looks at them.
    screen.DBQbe1->Kquery(QString());
    QApplication::processEvents();
}

/// The record view's edit of that field.
SDBEdit *EditOf(TFrmEmpleados &screen, const QString &field)
{
    for (SDBEdit *edit : screen.RecordView()->findChildren<SDBEdit *>()) {
        if (edit->DataField().compare(field, Qt::CaseInsensitive) == 0)
            return edit;
    }
    // ASSERT macros return without a value and cannot be used in a function with a result. Callers
    // get null and must check it.
    ADD_FAILURE() << "no edit of " << field.toStdString();
    return nullptr;
}

// The note names the form but no field or value, so it belongs to the screen as a whole. A note on
// one employee also fills CAM_NOTA and CON_CAMP.
void AddScreenNote(NotesServer &server)
{
    server.Sql().ExecSQL(QStringLiteral(
        "INSERT INTO GN_NOTAS (FOR_NOTA, RMT_NOTA, TEM_NOTA, TIP_ALER, USU_NOTA, ALE_NOTA, ACT_USUA, ACT_ESTA) "
        "VALUES ('FrmEmpleados', 1, 'Cierre de nómina', 'G', 'DIRECTOR', 'N', 'DIRECTOR', 'A')"));
}

// Gives every test a new server on the engine under test. The launcher is declared after it and is
// therefore destroyed first.
class EmployeeScreen : public testing::TestWithParam<Engine> {
protected:
    NotesServer server_{GetParam()};
    MenuHandOver::Launcher launcher_;
};
INSTANTIATE_TEST_SUITE_P(Engines, EmployeeScreen, BothEngines(), EngineName);

TEST_P(EmployeeScreen, TheNotesPictureTellsWhetherTheScreenHasNotes)
{
    {
        // This screen is closed and destroyed before the note is inserted, so the second one finds
        // the note during its own start.
        const auto screen = Start(launcher_, QStringLiteral("ANALISTA"));
        ASSERT_TRUE(screen->Started());
        EXPECT_FALSE(screen->NotasTavrin->ShowsNotes());
        EXPECT_TRUE(screen->NotasTavrin->isEnabled());
        EXPECT_EQ(screen->NotasTavrin->FForma, "FrmEmpleados");
        EXPECT_EQ(screen->NotasTavrin->FUsuario, "ANALISTA");
        EXPECT_EQ(screen->NotasTavrin->Servidor(), screen->DCOMCnction);
        screen->close();
    }
    AddScreenNote(server_);
    const auto screen = Start(launcher_, QStringLiteral("ANALISTA"));
    ASSERT_TRUE(screen->Started());
    EXPECT_TRUE(screen->NotasTavrin->ShowsNotes()) << "a generic note of the screen is everybody's";
    QTest::qWait(50);
    Screenshot(*screen, QStringLiteral("empleados-con-notas"));
    screen->close();
}

TEST_P(EmployeeScreen, TheNotesButtonOpensTheNotesOfTheEmployeeInView)
{
    const auto screen = Start(launcher_, QStringLiteral("DIRECTOR"));
    ASSERT_TRUE(screen->Started());
    Search(*screen);
    ASSERT_GT(screen->CdsEmpleados->RecordCount(), 1);
    // Moves off the first record on purpose: the first employee stays without notes and serves as
    // the contrast at the end.
    screen->CdsEmpleados->Next();
    const QString employee = screen->NotasTavrin->RetornarValorCampo();
    ASSERT_FALSE(employee.isEmpty());
    EXPECT_FALSE(screen->NotasTavrin->ShowsNotes());

    // Seen() is checked right after the click, so this whole visit, from insert to close, takes
    // place while click() is still running. A failed ASSERT in here leaves only the callback, not
    // the test.
    ExpectDialog notes([&](QWidget &window) {
        auto *form = qobject_cast<TFrmNotas *>(&window);
        ASSERT_NE(form, nullptr) << WindowText(window).toStdString();
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Empleados-Código-") + employee);
        form->DBNvgNotas->BtnClick(TDBNavigator::Button::Insert);
        form->tema->setFocus();
        form->tema->selectAll();
        QTest::keyClicks(form->tema, QStringLiteral("Vacaciones en julio"));
        // An alert starts at the middle priority, drawn with its picture.
        form->notePage->alertas->click();
        EXPECT_EQ(form->notePage->PriorityShown(), "Media");
        EXPECT_EQ(form->Model().QryGnNotas.FieldByName(QStringLiteral("PRI_ALER")).AsString(), "1");
        EXPECT_FALSE(form->notePage->prioridad->itemIcon(1).isNull());
        Screenshot(*form, QStringLiteral("empleados-notas-alerta"));
        // Takes the alert back, so the note that is posted is a plain one.
        form->notePage->alertas->click();
        Screenshot(*form, QStringLiteral("empleados-notas-del-empleado"));
        form->DBNvgNotas->BtnClick(TDBNavigator::Button::Post);
        // Being back in browse state shows that the post went through; a refused one would leave
        // the record in insert state.
        EXPECT_EQ(form->Model().QryGnNotas.State(), DataSetState::Browse);
        form->close();
    });
    screen->NotasTavrin->click();
    ASSERT_TRUE(notes.Seen());
    EXPECT_TRUE(screen->NotasTavrin->ShowsNotes()) << "the picture follows what the employee has now";
    // Read straight from the table, not through the screen, to prove what was stored. Trimming
    // keeps the comparisons free of any padding of fixed-length columns.
    const RowSet rows =
        server_.Sql().Select(QStringLiteral("SELECT FOR_NOTA, CAM_NOTA, CON_CAMP, TEM_NOTA FROM GN_NOTAS"));
    ASSERT_EQ(rows.RowCount(), 1);
    EXPECT_EQ(ToText(rows.Value(0, 0)).trimmed(), "FrmEmpleados");
    EXPECT_EQ(ToText(rows.Value(0, 1)).trimmed(), "COD_EMPL");
    EXPECT_EQ(ToText(rows.Value(0, 2)).trimmed(), employee);
    // Compared without regard to case, so the test does not depend on how the edit changes the
    // letters typed.
    EXPECT_THAT(ToText(rows.Value(0, 3)).trimmed().toStdString(), testing::StrCaseEq("Vacaciones en julio"));

    // Another employee has none: the picture follows the record.
    screen->CdsEmpleados->First();
    EXPECT_FALSE(screen->NotasTavrin->ShowsNotes());
    screen->CdsEmpleados->Next();
    EXPECT_TRUE(screen->NotasTavrin->ShowsNotes());
    QTest::qWait(50);
    Screenshot(*screen, QStringLiteral("empleados-nota-encendida"));
    screen->close();
}

TEST_P(EmployeeScreen, TheNationalityMustBeOneOfTheCountries)
{
    const auto screen = Start(launcher_, QStringLiteral("DIRECTOR"));
    ASSERT_TRUE(screen->Started());
    Instalar_Validacion();
    Search(*screen);
    ASSERT_GT(screen->CdsEmpleados->RecordCount(), 0);
    const double employee = screen->CdsEmpleados->FieldByName(QStringLiteral("COD_EMPL")).AsFloat();
    screen->SpeedButton1Click();
    SDBEdit *nationality = EditOf(*screen, QStringLiteral("NAC_IONA"));
    ASSERT_NE(nationality, nullptr);

    // The refused value comes first and the accepted one last, because the row saved at the end
    // must hold COLOMBIA.
    const struct {
        const char *typed;
        bool accepted;
    } cases[] = {{"ATLANTIDA", false}, {"COLOMBIA", true}};
    for (const auto &[typed, accepted] : cases) {
        SCOPED_TRACE(typed);
        // Exists only in the round that expects a box. In the other round it stays empty, so the
        // wait below ends at once. It is made anew each time, so one round's box cannot count for
        // the next.
        std::optional<ExpectDialog> refusal;
        if (!accepted)
            refusal.emplace([](QWidget &box) {
                EXPECT_THAT(WindowText(box).toStdString(),
                            testing::HasSubstr(" Valor para campo [Nacionalidad] no valido "));
                Press(box, "Aceptar");
            });
        // The message box took the window's activation with it; the clerk comes back to the field.
        QApplication::setActiveWindow(screen.get());
        nationality->setFocus();
        nationality->selectAll();
        QTest::keyClicks(nationality, QString::fromLatin1(typed));
        // Leaving the field is what has its value checked; typing alone does not bring up the
        // message.
        QTest::keyClick(nationality, Qt::Key_Tab);
        ASSERT_TRUE(Eventually([&] { return !refusal || refusal->Seen(); }));
        const TField &field = screen->CdsEmpleados->FieldByName(QStringLiteral("NAC_IONA"));
        EXPECT_EQ(field.AsString(), accepted ? QString::fromLatin1(typed) : QString()) << "a refused value is not kept";
    }
    screen->CdsEmpleados->Post();
    // Post completes the record in the screen's data set and ApplyUpdates sends it on, so the
    // table is read only after both.
    screen->CdsEmpleados->ApplyUpdates(0);
    // Formatting with 'f' and 0 decimals writes the code out in full. The default format keeps six
    // digits and would turn 12345678 into 1.23457e+07, which matches no employee.
    const RowSet row = server_.Sql().Select(
        QStringLiteral("SELECT NAC_IONA FROM BI_EMPLE WHERE COD_EMPL = %1").arg(QString::number(employee, 'f', 0)));
    ASSERT_EQ(row.RowCount(), 1);
    EXPECT_EQ(ToText(row.Value(0, 0)).trimmed(), "COLOMBIA");
    screen->close();
}

TEST_P(EmployeeScreen, FieldsThatMayStayEmptyShowTheirColourInEdit)
{
    const auto screen = Start(launcher_, QStringLiteral("DIRECTOR"));
    ASSERT_TRUE(screen->Started());
    Search(*screen);
    ASSERT_GT(screen->CdsEmpleados->RecordCount(), 0);
    screen->SpeedButton1Click();
    screen->CdsEmpleados->Edit();
    QApplication::processEvents();
    const QColor paleBlue(221, 221, 255);
    const auto background = [](const QWidget &widget) { return widget.palette().color(QPalette::Base); };

    // Required fields must keep their normal colour while the record is edited; those that may
    // stay empty turn pale blue.
    const struct {
        const char *field;
        bool required;
    } cases[] = {{"NOM_EMPL", true}, {"APE_EMPL", true}, {"TIP_DOCU", false}, {"COD_INTE", false}, {"NAC_IONA", false}};
    for (const auto &[field, required] : cases) {
        SCOPED_TRACE(field);
        SDBEdit *edit = EditOf(*screen, QString::fromLatin1(field));
        ASSERT_NE(edit, nullptr);
        // The edit with the focus is not held to either colour, so the check does not depend on
        // where the focus happens to be.
        if (edit->hasFocus())
            continue;
        EXPECT_EQ(background(*edit), required ? edit->NormalColor() : paleBlue);
    }
    auto *birth = screen->RecordView()->findChild<SDBDateTimePicker *>(QStringLiteral("FEC_NACI"));
    ASSERT_NE(birth, nullptr);
    EXPECT_EQ(background(*birth), paleBlue);
    Screenshot(*screen, QStringLiteral("empleados-colores-en-edicion"));

    // The residence row is added after the form is read; its label stands level with its boxes, as the others do.
    auto *form = screen->RecordView()->findChild<QFormLayout *>();
    ASSERT_NE(form, nullptr);
    // How far the middle of a field's label stands below the middle of the field.
    const auto offset = [&](QWidget *field) {
        QLabel *label = nullptr;
        for (int row = 0; row < form->rowCount() && !label; ++row) {
            QLayoutItem *item = form->itemAt(row, QFormLayout::FieldRole);
            QLayoutItem *labelItem = form->itemAt(row, QFormLayout::LabelRole);
            if (item && labelItem
                && (item->widget() == field || (item->layout() && item->layout()->indexOf(field) >= 0)))
                label = qobject_cast<QLabel *>(labelItem->widget());
        }
        EXPECT_NE(label, nullptr);
        if (!label)
            return 0;
        return label->mapTo(screen.get(), label->rect().center()).y()
               - field->mapTo(screen.get(), field->rect().center()).y();
    };
    const int residence = offset(EditOf(*screen, QStringLiteral("PAI_RESI")));
    const int name = offset(EditOf(*screen, QStringLiteral("NOM_EMPL")));
    // Only the difference between the rows counts, as a shared shift is harmless. One pixel is
    // allowed for rounding: offsets of 2 and 3 pass, 2 and 4 fail.
    EXPECT_LE(std::abs(residence - name), 1) << "residence " << residence << ", name " << name;
    // Gives up the edit without saving, so the screen is closed with no change pending.
    screen->CdsEmpleados->Cancel();
    screen->close();
}

TEST(EmployeeScreenMail, TheMailButtonComposesInTheDesktopsMailProgram)
{
    NotesServer server(Engine::SQLite);
    MenuHandOver::Launcher launcher;
    // The user check wants the mailbox password recorded; only whether it is, not what it is.
    server.Sql().ExecSQL(QStringLiteral("UPDATE GN_USUAR SET USU_MBOX = 'director@demo.tavrin.co', PAS_MBOX = 'x' "
                                        "WHERE COD_USUA = 'DIRECTOR'"));
    // Set up before the screen can call xdg-email; the arguments of that call are read back from
    // it at the end.
    const ProgramRecorder mail(QStringLiteral("xdg-email"));
    const auto screen = Start(launcher, QStringLiteral("DIRECTOR"));
    ASSERT_TRUE(screen->Started());
    Search(*screen);
    const int employees = screen->CdsEmpleados->RecordCount();
    ASSERT_GT(employees, 0);
    EXPECT_TRUE(screen->SpdBttnCorreo->isEnabled());

    // All three are waiting before the action is triggered, since trigger() goes through the
    // question, the mail origin and the address picker before it returns.
    ExpectDialog question("Aceptar");
    ExpectDialog origin([](QWidget &window) {
        EXPECT_NE(qobject_cast<TFrmSetupMail *>(&window), nullptr) << WindowText(window).toStdString();
        Press(window, "Aceptar");
    });
    // The count is captured by value. Moving every address to the second list makes all employees
    // recipients before the send button is pressed.
    ExpectDialog picker([employees](QWidget &window) {
        auto *correo = qobject_cast<TFrmCorreo *>(&window);
        ASSERT_NE(correo, nullptr) << WindowText(window).toStdString();
        EXPECT_EQ(correo->KsLstCdgA->count(), employees) << "one address a person of the screen";
        correo->MoveAll(*correo->KsLstCdgA, *correo->KsLstCdgB);
        Press(window, "Enviar");
    });
    screen->Correo1->trigger();
    ASSERT_TRUE(picker.Seen());
    EXPECT_THAT(question.Text().toStdString(), testing::HasSubstr("Desea continuar?"));

    const QStringList arguments = mail.Arguments();
    // The expected addresses come from the table, and their number must equal the records on
    // screen, so an employee left out by either side is noticed. Their order among the arguments
    // does not matter.
    const RowSet boxes = server.Sql().Select(QStringLiteral("SELECT BOX_MAIL FROM BI_EMPLE WHERE COD_EMPR = 1"));
    ASSERT_EQ(boxes.RowCount(), employees);
    for (int row = 0; row < boxes.RowCount(); ++row)
        EXPECT_THAT(arguments, testing::Contains(ToText(boxes.Value(row, 0)).trimmed()));
    screen->close();
}

/// Hard links of the built programs and libraries, all but the notes library, in a folder of their own.
QString FolderWithoutTheNotesLibrary()
{
    const QString folder = ScratchPath(QStringLiteral("sin-notas"));
    QDir().mkpath(folder);
    const QDir built(QCoreApplication::applicationDirPath());
    for (const QFileInfo &file : built.entryInfoList(QDir::Files)) {
        if (file.fileName() == u"libDelmire.so")
            continue;
        const QString target = QDir(folder).filePath(file.fileName());
        // Hard links, because a program started through a symbolic link finds its own path in the
        // build folder, where the notes library still is. Linking fails across file systems, and
        // the file is then copied.
        if (::link(QFile::encodeName(file.absoluteFilePath()).constData(), QFile::encodeName(target).constData())
            != 0) {
            EXPECT_TRUE(QFile::copy(file.absoluteFilePath(), target)) << file.fileName().toStdString();
        }
    }
    return folder;
}

// Marks the child run. Without it the child would take the parent's branch and start yet another
// process.
const char *const WithoutNotesVariable = "TAVRIN_PRUEBA_SIN_NOTAS";

// Runs in two roles. The parent prepares the folder and starts this same program from it; the
// child, known by the variable, does the actual check and returns early.
TEST(EmployeeScreenWithoutNotesLibrary, KeepsItsNotesPictureAndSaysNothing)
{
    if (qEnvironmentVariableIsSet(WithoutNotesVariable)) {
        // Here the program runs from a folder without the notes library.
        NotesServer server(Engine::SQLite);
        // With a note in the table, a picture that shows none can only come from the missing
        // library, not from a lack of notes.
        AddScreenNote(server);
        MenuHandOver::Launcher launcher;
        const auto screen = Start(launcher, QStringLiteral("ANALISTA"));
        EXPECT_TRUE(screen->Started());
        EXPECT_FALSE(screen->NotasTavrin->ShowsNotes());
        screen->close();
        return;
    }
    const QString folder = FolderWithoutTheNotesLibrary();
    // Makes sure the folder really lacks the library; otherwise the child would test nothing new.
    ASSERT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("libDelmire.so"))));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(WithoutNotesVariable), QStringLiteral("1"));
    // The build's search path names the build folder; the folder's own copies come first.
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), folder);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The same executable name inside the prepared folder, with a filter that keeps the child to
    // this one test.
    child.start(QDir(folder).filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName()),
                {QStringLiteral("--gtest_filter=EmployeeScreenWithoutNotesLibrary.*")});
    ASSERT_TRUE(child.waitForFinished(180'000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A run whose filter matches no test also ends with exit code 0, so the count of one passed
    // test is needed to prove that the child ran the check.
    EXPECT_THAT(output.toStdString(), testing::HasSubstr("[  PASSED  ] 1 test"));
}

} // namespace
} // namespace tavrin
