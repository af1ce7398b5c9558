// The walk over the real programs: the menu, the screens it starts and the server, each a process of its own on a
// display of its own, driven by keyboard and mouse as a person does; afterwards the database is looked at directly.

#include "tests/walk/Desktop.h"
#include "tests/walk/Site.h"
#include "tests/walk/Steps.h"

#include "platform/core/Value.h"

#include "tests/support/core/Sandbox.h"

#include <QTcpServer>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::HasSubstr;

/// The value of a column of one row of the database, by a statement with one parameter.
QVariant ValueOf(TestDatabase &database, const QString &sql, const QVariant &parameter)
{
    // The statement must call its parameter :P. Anything but exactly one row gives an invalid
    // QVariant, so a key that matches two rows counts as no answer instead of giving the first.
    TParams params;
    params.Add(QStringLiteral("P"), parameter);
    const RowSet rows = database.Connection().Select(sql, params);
    return rows.RowCount() == 1 ? rows.Value(0, 0) : QVariant();
}

// Holds no state: the test body builds its own Site and Desktop for the engine it gets, so one
// engine's run leaves nothing in these objects for the next.
class Walk : public testing::TestWithParam<Engine> {};

// The steps form one chain in which each starts from the state the step before it left on the
// screen and in the database. ASSERT guards the windows that later steps dereference; EXPECT marks
// checks after which the walk can still go on. The rows compared at the end are the result of
// exactly these steps, so an added edit or note changes the counts there.
TEST_P(Walk, SignOnSearchEditSaveChangeCompanyAndClose)
{
    // One person of company 1, as the demonstration data makes her on every run.
    const double employee = 10'015'838;
    const QString oldMail = QStringLiteral("empleado3@demo.tavrin.co");
    const QString newMail = QStringLiteral("PAULA.HERNANDEZ@CONFECCIONES.CO");

    // Declared before the desktop and so destroyed after it: the server's side outlasts the
    // display whose programs talk to it.
    Site site(GetParam());
    ASSERT_TRUE(site.Ready());
    Desktop desktop;
    ASSERT_TRUE(desktop.Ready());
    QProcess &menu = StartMenu(desktop, site.Address(), site.Certificate());

    const std::optional<Window> signOn = desktop.WaitFor(SignOnTitle);
    ASSERT_TRUE(signOn) << "no sign-on window; the menu says: " << menu.readAllStandardError().toStdString();
    desktop.Capture(*signOn, QStringLiteral("menu-inicio-sesion"));
    // The user is typed in lower case, while the menu, the audit columns, the trail and the
    // session are all expected to say ANALISTA, so the walk also covers the change to upper case.
    SignOn(desktop, *signOn, QStringLiteral("analista"), site.Password());

    // The title alone could match a menu whose list is still empty; the condition holds the walk
    // back until the entry that is opened next is there.
    std::optional<Window> screens = desktop.WaitFor(MenuTitle, [](const Window &window) {
        return Shows(window, QStringLiteral("tree item"), QStringLiteral("Empleados"));
    });
    ASSERT_TRUE(screens) << "the menu did not open";
    desktop.Capture(*screens, QStringLiteral("menu"));
    const QString shown = screens->Text();
    for (const char *expected : {"KBiEmple", "Empleados", "Contratos (no instalada)", "Usuario: ANALISTA"})
        EXPECT_THAT(shown.toStdString(), HasSubstr(expected));

    // The first screen of the list is the employees'; "Abrir" starts it as a program of its own.
    std::optional<Window> screen = OpenEmployeeScreen(desktop, *screens);
    ASSERT_TRUE(screen) << "the employee screen did not open";
    // An EXPECT, since the walk can go on without it: the employee screen is already known to be
    // up, and this only checks that the menu's list shows it as open.
    EXPECT_TRUE(desktop.WaitFor(MenuTitle, [](const Window &window) {
        return Shows(window, QStringLiteral("tree item"), QStringLiteral("Abierta"));
    })) << "the menu did not hear that the screen is up";
    EXPECT_TRUE(Shows(*screen, QStringLiteral("label"), QStringLiteral("root:ANALISTA"))
                || screen->Text().contains(QStringLiteral("ANALISTA")));
    desktop.Capture(*screen, QStringLiteral("empleados"));

    // Search by example: the code in the expression cell of "Código", then "Aceptar".
    desktop.Focus(*screen);
    // Keys names no window, unlike Click, so the key goes to whatever has the focus. That is why
    // the screen is given the focus first.
    desktop.Keys({QStringLiteral("F3")});
    const std::optional<Window> query = desktop.WaitFor([](const Window &window) {
        return window.program == u"KBiEmple" && window.title.startsWith(QStringLiteral("TAVRIN QBE"));
    });
    ASSERT_TRUE(query) << "F3 did not open the query by example";
    // The format 'f' with no decimals matters: the default for a double keeps six significant
    // digits and would type 1.00158e+07 instead of 10015838.
    const std::optional<Window> typed =
        TypeCriterion(desktop, *query, QStringLiteral("Código"), QString::number(employee, 'f', 0));
    ASSERT_TRUE(typed);
    desktop.Capture(*typed, QStringLiteral("qbe"));
    desktop.Click(*typed->Find(QStringLiteral("push button"), QStringLiteral("Aceptar")));
    // A count of one record shows that the criterion was applied; the title and the program alone
    // would also match the screen as it was before the search.
    screen = desktop.WaitFor(QStringLiteral("Empleados"), [](const Window &window) {
        return window.program == u"KBiEmple" && Shows(window, QStringLiteral("label"), QStringLiteral("Registros: 1"));
    });
    ASSERT_TRUE(screen) << "the search did not find the one employee";
    for (const char *expected : {"PAULA", "HERNÁNDEZ PEÑA", "empleado3@demo.tavrin.co"})
        EXPECT_TRUE(Shows(*screen, QStringLiteral("cell"), QString::fromUtf8(expected))) << expected;
    desktop.Capture(*screen, QStringLiteral("empleados-busqueda"));

    // A note on the employee: the notes button opens her notes, and then its picture says that she has one.
    ASSERT_TRUE(Shows(*screen, QStringLiteral("push button"), QStringLiteral("Notas"))) << screen->Text().toStdString();
    // The button's name tells the state: "Notas" while the employee has no note, "Notas: hay
    // notas" once she has one. The wait after the notes window closes relies on that change.
    desktop.Click(*screen->Find(QStringLiteral("push button"), QStringLiteral("Notas")));
    // Gives "Empleados-Código-10015838", so the wait also proves that the notes opened for the
    // employee found and not for another.
    const QString notesTitle = QStringLiteral("Empleados-Código-") + QString::number(employee, 'f', 0);
    std::optional<Window> notes = desktop.WaitFor(notesTitle);
    ASSERT_TRUE(notes) << "the notes button did not open the employee's notes";
    desktop.Click(*notes->Find(QStringLiteral("push button"), QStringLiteral("Insertar registro")));
    // The new note counts as ready once its subject holds the employee's code. Typing before that
    // could be overwritten when the field is filled.
    notes = desktop.WaitFor(
        notesTitle,
        [&](const Window &window) {
            const Element *subject = window.Find(QStringLiteral("text"), QStringLiteral("Tema"));
            return subject && subject->text == QString::number(employee, 'f', 0);
        },
        5000);
    ASSERT_TRUE(notes) << "a new note does not start with the employee's code as its subject";
    desktop.Click(*notes->Find(QStringLiteral("text"), QStringLiteral("Tema")));
    // The subject already holds 10015838, so all of it is selected first; otherwise the typed
    // words would be added to the code instead of replacing it.
    desktop.Keys({QStringLiteral("ctrl+a")});
    desktop.Type(QStringLiteral("Vacaciones en julio"));
    desktop.Click(*notes->Find(QStringLiteral("push button"), QStringLiteral("Grabar cambios")));
    // The words were typed in mixed case and are awaited in capitals, the same form that the
    // GN_NOTAS row must have at the end.
    notes = desktop.WaitFor(
        notesTitle,
        [](const Window &window) {
            const Element *subject = window.Find(QStringLiteral("text"), QStringLiteral("Tema"));
            const Element *save = window.Find(QStringLiteral("push button"), QStringLiteral("Grabar cambios"));
            return subject && subject->text == u"VACACIONES EN JULIO" && save;
        },
        5000);
    ASSERT_TRUE(notes) << "the note's subject is not what was typed";
    desktop.Capture(*notes, QStringLiteral("notas-empleado"));
    desktop.Close(*notes);
    screen = desktop.WaitFor(QStringLiteral("Empleados"), [](const Window &window) {
        return window.program == u"KBiEmple"
               && Shows(window, QStringLiteral("push button"), QStringLiteral("Notas: hay notas"));
    });
    ASSERT_TRUE(screen) << "the notes picture did not change";
    desktop.Capture(*screen, QStringLiteral("empleados-con-nota"));

    // Edit the mail in the record view, and save with the toolbar's button.
    desktop.Focus(*screen);
    desktop.Keys({QStringLiteral("F4")});
    // Waiting for the old mail does two things: it shows that the record view is on the employee
    // found, and it fixes the value that the trail must later give as "Anterior".
    screen = desktop.WaitFor(QStringLiteral("Empleados"), [&](const Window &window) {
        const Element *mail = window.Find(QStringLiteral("text"), QStringLiteral("Correo electrónico:"));
        return window.program == u"KBiEmple" && mail && mail->text == oldMail;
    });
    ASSERT_TRUE(screen) << "F4 did not show the record";
    desktop.Click(*screen->Find(QStringLiteral("text"), QStringLiteral("Correo electrónico:")));
    desktop.Keys({QStringLiteral("ctrl+a")});
    // Typed in lower case and awaited as newMail, which is in capitals: the field has to convert
    // it, and the wait below fails if the text stays as typed.
    desktop.Type(newMail.toLower());
    screen = desktop.WaitFor(
        QStringLiteral("Empleados"),
        [&](const Window &window) {
            const Element *mail = window.Find(QStringLiteral("text"), QStringLiteral("Correo electrónico:"));
            return window.program == u"KBiEmple" && mail && mail->text == newMail;
        },
        5000);
    ASSERT_TRUE(screen) << "the mail field does not show what was typed";
    desktop.Click(*screen->Find(QStringLiteral("push button"), QStringLiteral("Grabar cambios")));
    // The audit user is the sign that the save is through. Without this wait the company could be
    // changed while the record is still being saved.
    screen = desktop.WaitFor(QStringLiteral("Empleados"), [&](const Window &window) {
        const Element *user = window.Find(QStringLiteral("text"), QStringLiteral("Usuario"));
        return window.program == u"KBiEmple" && user && user->text == u"ANALISTA";
    });
    ASSERT_TRUE(screen) << "the saved record does not show its audit user";
    desktop.Capture(*screen, QStringLiteral("empleados-ficha"));

    // Another company: its employees are not those of the first.
    const Element *company = screen->Find(QStringLiteral("combo box"), QStringLiteral("Confecciones Andinas S.A.S."));
    ASSERT_NE(company, nullptr);
    desktop.Click(*company);
    // Down moves from the current company to the next in the list and Return takes it, so the step
    // depends on the second company following the first there.
    desktop.Keys({QStringLiteral("Down"), QStringLiteral("Return")});
    // The combo box and the label "SICARIBE" must both have changed; a combo box that shows the
    // new company over a screen still on the old one does not pass.
    screen = desktop.WaitFor(QStringLiteral("Empleados"), [](const Window &window) {
        return window.program == u"KBiEmple"
               && Shows(window, QStringLiteral("combo box"), QStringLiteral("Servicios Integrales del Caribe Ltda."))
               && Shows(window, QStringLiteral("label"), QStringLiteral("SICARIBE"));
    });
    ASSERT_TRUE(screen) << "the company did not change";
    // The mail in capitals exists only since the edit above and was on the screen just before, so
    // finding it now would mean that the old record was kept.
    EXPECT_FALSE(screen->Text().contains(newMail)) << "the first company's employee is still shown";
    desktop.Capture(*screen, QStringLiteral("empleados-empresa-2"));

    desktop.Close(*screen);
    // The counterpart of the wait for "Abierta": the menu has to notice by itself that the program
    // it started has ended.
    EXPECT_TRUE(desktop.WaitFor(MenuTitle, [](const Window &window) {
        return Shows(window, QStringLiteral("tree item"), QStringLiteral("Cerrada"));
    })) << "the menu did not see the screen end";

    // Started by hand while the menu is signed on, with the command line the menu gives: refused.
    QProcess &byHand =
        desktop.Start(BuiltPath(QStringLiteral("KBiEmple")),
                      {QStringLiteral("127.0.0.1"), QStringLiteral("ANALISTA"), QStringLiteral("1CNNNNNNNNN1")});
    EXPECT_THAT(AnswerMessage(desktop, QStringLiteral("KBiEmple"), QStringLiteral("sin-menu")).toStdString(),
                HasSubstr("Por favor ejecutar el programa a través del Menú de Tavrin."));
    // The refused screen stays empty, without the employees, until the person closes it.
    const std::optional<Window> refused = desktop.WaitFor(
        QStringLiteral("Empleados"),
        [](const Window &window) { return window.program == u"KBiEmple" && window.role == u"frame"; }, 5000);
    // The condition asks for the role "frame" so that the program's main window is taken and not a
    // message box of the same program.
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->Text().contains(QStringLiteral("PAULA")));
    desktop.Close(*refused);
    EXPECT_TRUE(byHand.waitForFinished(20'000)) << "the refused screen did not close";

    // The menu's window is fetched again, because the one held in screens dates from before the
    // employee screen was opened and closed.
    screens = desktop.WaitFor(MenuTitle);
    ASSERT_TRUE(screens);
    desktop.Close(*screens);
    EXPECT_TRUE(menu.waitForFinished(20'000)) << "the menu did not end when its window closed";
    // The exit code has a meaning only after the process has ended, so it is read after the wait
    // of up to 20 seconds.
    EXPECT_EQ(menu.exitCode(), 0) << menu.readAllStandardError().toStdString();

    // The database, looked at directly: the edited row with its audit columns, the others untouched, and the trail.
    TestDatabase &database = site.Database();
    // A parameter can stand for a value but not for a column, so the column's name is put into the
    // statement itself; the callers below pass literals. The row is found by its code alone: if
    // two rows had that code, ValueOf would answer nothing and the comparisons would fail.
    // Trimming takes away the padding of fixed-length columns.
    const auto employeeValue = [&](const char *column) {
        return ToText(ValueOf(database,
                              QStringLiteral("SELECT %1 FROM BI_EMPLE WHERE COD_EMPL = :P").arg(QLatin1String(column)),
                              employee))
            .trimmed();
    };
    EXPECT_EQ(employeeValue("BOX_MAIL"), newMail);
    EXPECT_EQ(employeeValue("ACT_USUA"), "ANALISTA");
    EXPECT_EQ(employeeValue("ACT_ESTA"), "M");
    // The name was not edited, so it must come through the save as it was.
    EXPECT_EQ(employeeValue("NOM_EMPL"), "PAULA");
    // COUNT(*) gives one row even when nothing matches, so the one-row rule of ValueOf holds and a
    // missing stamp shows as 0.
    EXPECT_EQ(ToInteger(ValueOf(database, QStringLiteral("SELECT COUNT(*) FROM BI_EMPLE WHERE ACT_USUA = :P"),
                                QStringLiteral("ANALISTA"))),
              1)
        << "only the edited row carries the clerk";

    // There is no WHERE on purpose of the count: the whole table must hold one entry, so the note,
    // the sign-ons and the change of company may not add any.
    const RowSet trail = database.Connection().Select(
        QStringLiteral("SELECT LOG_TIPO, LOG_USUA, LOG_TABL, LOG_REGI, LOG_EMPL FROM GN_LOGBO"));
    ASSERT_EQ(trail.RowCount(), 1) << "one edit, one trail entry";
    EXPECT_EQ(ToText(trail.Value(0, 0)).trimmed(), "E");
    EXPECT_EQ(ToText(trail.Value(0, 1)).trimmed(), "ANALISTA");
    EXPECT_EQ(ToText(trail.Value(0, 2)).trimmed(), "BI_EMPLE");
    // Only this part of the text is required, so the entry may name other changed fields too. Both
    // mails go in with one call of arg, which never looks for place marks inside the inserted
    // values.
    EXPECT_THAT(
        ToText(trail.Value(0, 3)).toStdString(),
        HasSubstr(
            QStringLiteral("Correo electrónico: Anterior = %1, Actual = %2").arg(oldMail, newMail).toStdString()));
    EXPECT_DOUBLE_EQ(trail.Value(0, 4).toDouble(), employee);

    // The note is tied to its record by form, field and value, here FrmEmpleados, COD_EMPL and
    // 10015838; the value is compared as text without decimals.
    const RowSet note = database.Connection().Select(
        QStringLiteral("SELECT FOR_NOTA, CAM_NOTA, CON_CAMP, TEM_NOTA, USU_NOTA FROM GN_NOTAS"));
    ASSERT_EQ(note.RowCount(), 1) << "one note, on the employee";
    EXPECT_EQ(ToText(note.Value(0, 0)).trimmed(), "FrmEmpleados");
    EXPECT_EQ(ToText(note.Value(0, 1)).trimmed(), "COD_EMPL");
    EXPECT_EQ(ToText(note.Value(0, 2)).trimmed(), QString::number(employee, 'f', 0));
    EXPECT_EQ(ToText(note.Value(0, 3)).trimmed(), "VACACIONES EN JULIO");
    EXPECT_EQ(ToText(note.Value(0, 4)).trimmed(), "ANALISTA");

    // The screen's sign-on ended when it closed; the refused one signed on but never worked.
    const RowSet sessions = database.Connection().Select(
        QStringLiteral("SELECT COD_USUA, FEC_SALI FROM GN_SESIO WHERE COD_PROG = 'KBiEmple' ORDER BY NUM_SESI"));
    // The refused start may have left a row as well, so at least one is asked for. The order by
    // NUM_SESI puts the screen that the menu started first, and that row is the one checked.
    ASSERT_GE(sessions.RowCount(), 1);
    EXPECT_EQ(ToText(sessions.Value(0, 0)).trimmed(), "ANALISTA");
    EXPECT_FALSE(sessions.Value(0, 1).isNull()) << "the screen's exit is not stamped";
}

// Runs the walk once for each engine that BothEngines gives; EngineName makes the ending of the
// test's name, so a failure says which engine it was on.
INSTANTIATE_TEST_SUITE_P(Engines, Walk, BothEngines(), EngineName);

// Two menus run one after the other on the same desktop. The first must have ended before the
// second starts, since both sign-on windows have the same title and a wait could otherwise answer
// the wrong one.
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

    // Asking to listen without a port lets the system choose a free one. The number is read while
    // the probe still listens, as it would be 0 afterwards; leaving the block closes the probe, so
    // the port is known but nothing answers on it.
    quint16 deadPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        deadPort = probe.serverPort();
    }
    QProcess &menu = StartMenu(desktop, QStringLiteral("127.0.0.1:%1").arg(deadPort), site.Certificate());
    const std::optional<Window> signOn = desktop.WaitFor(SignOnTitle);
    ASSERT_TRUE(signOn);
    // User and password are right this time, so the message can only come from the server that
    // does not answer.
    SignOn(desktop, *signOn, QStringLiteral("ANALISTA"), site.Password());
    const QString message = AnswerMessage(desktop, MenuTitle, QStringLiteral("servidor-inalcanzable"));
    EXPECT_THAT(message.toStdString(), HasSubstr(QStringLiteral("127.0.0.1").toStdString()));
    // The message is built while a valid password is in the window, so it is checked that the text
    // shown does not repeat it.
    EXPECT_FALSE(message.contains(site.Password()));
    EXPECT_TRUE(desktop.WaitFor(SignOnTitle)) << "the sign-on stays";
    desktop.Close(*desktop.WaitFor(SignOnTitle));
    EXPECT_TRUE(menu.waitForFinished(20'000));
}

} // namespace
} // namespace tavrin
