/*
 * Drives the employee screen the way a user would, on both database engines, and compares what it
 * shows with what the database holds. Each test starts the screen through StartAs, which fills the
 * shared session and prepares the launcher before the screen is built. Kquery then loads
 * CdsEmpleados, and the tests work on its current record. Expected values are read back, and some
 * states set up, with SQL through server_, so a result is checked where it is stored and not only
 * on the form.
 */
#include "ancestors/session/MenuHandOver.h"
#include "hosts/screens/Empleados.h"
#include "platform/core/Value.h"
#include "platform/data/Field.h"

#include "tests/notes/fixture/NotesServer.h"
#include "tests/support/server/MenuLaunch.h"
#include "tests/support/widgets/WindowTest.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace tavrin {
namespace {

// Goes into both the sign-on text and the launcher's hand-over, so the two must keep naming the
// same task.
constexpr int TaskNumber = 48214;

/// The employee screen as the menu starts it for that user, on company 1, signed on and shown.
std::unique_ptr<TFrmEmpleados> StartAs(MenuHandOver::Launcher &launcher, const QString &user)
{
    // A reference to shared state: the assignment below replaces whatever session an earlier test
    // left.
    SessionVariables &session = Ugnnorma::Session;
    // The task number is appended to the text, which becomes "1CNNNNNNNNN48214".
    session = MenuLaunch(QStringLiteral("KBiEmple"), user, QStringLiteral("1CNNNNNNNNN%1").arg(TaskNumber),
                         NotesServer::Password, QStringLiteral("localhost"));
    // Takes the program name from the session, so the session has to be filled first.
    launcher.Prepare(session.gStNombProg, TaskNumber, 0, NotesServer::Password);
    auto screen = std::make_unique<TFrmEmpleados>();
    screen->show();
    // These checks don't stop the test, so the caller still gets a screen; the tests assert
    // Started() themselves before going on.
    EXPECT_TRUE(screen->FormCreate());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    return screen;
}

// The user for the tests that edit; the last test uses AUDITOR, for whom the residence button is
// disabled.
std::unique_ptr<TFrmEmpleados> StartAsDirector(MenuHandOver::Launcher &launcher)
{
    return StartAs(launcher, QStringLiteral("DIRECTOR"));
}

// The server is declared before the launcher, so it is built first and destroyed last. The screen
// is a local of each test and is gone before either.
class EmployeeComponents : public testing::TestWithParam<Engine> {
protected:
    NotesServer server_{GetParam()};
    MenuHandOver::Launcher launcher_;
};
INSTANTIATE_TEST_SUITE_P(Engines, EmployeeComponents, BothEngines(), EngineName);

TEST_P(EmployeeComponents, TheStatusPictureFollowsTheEmployeeInView)
{
    const auto screen = StartAsDirector(launcher_);
    ASSERT_TRUE(screen->Started());
    screen->DBQbe1->Kquery(QString());
    // Two records at least, because the test has to step to a neighbour and come back.
    ASSERT_GT(screen->CdsEmpleados->RecordCount(), 1);
    // Format 'f' with no decimals keeps every digit of the code. The default format would write
    // 1234567 as 1.23457e+06, which would not do as a key in the SQL below.
    const QString employee = QString::number(screen->CdsEmpleados->FieldByName("COD_EMPL").AsFloat(), 'f', 0);
    // Rows of NM_DIASN carry a contract number, so they are removed before the contracts they
    // name.
    server_.Sql().ExecSQL("DELETE FROM NM_DIASN WHERE COD_EMPR = 1 AND COD_EMPL = " + employee);
    server_.Sql().ExecSQL("DELETE FROM NM_CONTR WHERE COD_EMPR = 1 AND COD_EMPL = " + employee);
    // The rows were changed behind the screen's back. Leaving the record and returning makes the
    // picture be worked out again for the same employee.
    screen->CdsEmpleados->Next();
    screen->CdsEmpleados->Prior();
    EXPECT_EQ(screen->KEmplindi1->IndActi(), "S") << "no contract";

    server_.Sql().ExecSQL("INSERT INTO NM_CONTR (COD_EMPR, COD_EMPL, NRO_CONT, IND_ACTI) VALUES (1, " + employee
                          + ", '99', 'A')");
    // Two days on either side keep the absence current even if the run crosses midnight.
    const QDate today = QDate::currentDate();
    // The dates are bound as parameters, so the statement needs no date literal that both engines
    // would have to read alike.
    server_.Sql().ExecSQL(
        "INSERT INTO NM_DIASN (COD_EMPR, RMT_DIAS, COD_EMPL, NRO_CONT, COD_CONC, FEC_DESD, FEC_HAST) "
        "VALUES (1, 999999, "
            + employee + ", '99', 1, :DESDE, :HASTA)",
        {{"DESDE", ToValue(DateTime(today.addDays(-2)))}, {"HASTA", ToValue(DateTime(today.addDays(2)))}});
    screen->CdsEmpleados->Next();
    screen->CdsEmpleados->Prior();
    EXPECT_EQ(screen->KEmplindi1->IndActi(), "U") << "an active contract and an absence now";

    screen->SpeedButton1Click();
    ASSERT_TRUE(screen->RecordViewShown());
    // Runs the event loop briefly so that pending painting is done before the picture is taken.
    QTest::qWait(50);
    Screenshot(*screen, "empleados-estado-y-fecha");
    screen->close();
}

// Stores a date first and only then empties it, so the final null must come from the picker and
// not from an employee who never had a date.
TEST_P(EmployeeComponents, TheDateOfBirthMayBeEmptied)
{
    const auto screen = StartAsDirector(launcher_);
    ASSERT_TRUE(screen->Started());
    screen->DBQbe1->Kquery(QString());
    ASSERT_GT(screen->CdsEmpleados->RecordCount(), 0);
    const QString employee = QString::number(screen->CdsEmpleados->FieldByName("COD_EMPL").AsFloat(), 'f', 0);
    screen->SpeedButton1Click();
    SDBDateTimePicker &birth = *screen->DtpFechaNacimiento;
    screen->CdsEmpleados->Edit();
    birth.setFocus();
    birth.setDate(QDate(1990, 5, 17));
    // Moves the focus out of the picker before posting, as a user going on to the next box would.
    screen->findChild<QWidget *>("BOX_MAIL")->setFocus();
    screen->CdsEmpleados->Post();
    // Queries anew at each call, so the same lambda serves after both posts.
    auto stored = [&] {
        return server_.Sql()
            .Select("SELECT FEC_NACI FROM BI_EMPLE WHERE COD_EMPR = 1 AND COD_EMPL = " + employee)
            .Value(0, 0);
    };
    EXPECT_EQ(ToDateTime(stored()), DateTime(1990, 5, 17));

    screen->CdsEmpleados->Edit();
    birth.setFocus();
    birth.ToggleNull();
    screen->findChild<QWidget *>("BOX_MAIL")->setFocus();
    screen->CdsEmpleados->Post();
    EXPECT_FALSE(HasValue(stored())) << "the date of birth was emptied";
    screen->close();
}

// Goes through the dialog twice on one employee: cancelled, which must change nothing, and
// accepted, which must store all three codes.
TEST_P(EmployeeComponents, TheResidenceIsChosenInTheDivisionDialog)
{
    const auto screen = StartAsDirector(launcher_);
    ASSERT_TRUE(screen->Started());
    screen->DBQbe1->Kquery(QString());
    TDataSet &employees = *screen->CdsEmpleados;
    ASSERT_GT(employees.RecordCount(), 0);
    // One who has not said where they live, so that the dialog starts blank and the codes start null.
    while (!employees.Eof() && HasValue(employees.FieldByName("MPI_RESI").Value()))
        employees.Next();
    // If everybody already has a residence the loop runs to the end, and the test stops here
    // instead of working on an unsuitable record.
    ASSERT_FALSE(employees.Eof());
    const QString employee = QString::number(employees.FieldByName("COD_EMPL").AsFloat(), 'f', 0);
    // Null is spelled out as "null", so it can't be mistaken for a code of 0.
    auto stored = [&] {
        const RowSet rows = server_.Sql().Select(
            "SELECT PAI_RESI, DPT_RESI, MPI_RESI FROM BI_EMPLE WHERE COD_EMPR = 1 AND COD_EMPL = " + employee);
        QStringList values;
        for (int column = 0; column < 3; ++column) {
            const QVariant value = rows.Value(0, column);
            values.append(HasValue(value) ? QString::number(ToInteger(value)) : QStringLiteral("null"));
        }
        return values;
    };
    EXPECT_EQ(stored(), QStringList({"null", "null", "null"}));
    EXPECT_TRUE(screen->KsDivPolResidencia->isEnabled());
    screen->SpeedButton1Click();
    ASSERT_TRUE(screen->RecordViewShown());

    // The capture is set up before the click, because the click is what opens the dialog. Choices
    // are matched to the lists by position, so there may be three at most, country first.
    const auto choose = [&](const QStringList &choices, const char *press) {
        ExpectDialog capture([&](QWidget &dialog) {
            const char *lists[] = {"CmbPais", "CmbDepartamento", "CmbMunicipio"};
            for (qsizetype index = 0; index < choices.size(); ++index) {
                auto *list = dialog.findChild<QComboBox *>(lists[index]);
                const int found = list->findText(choices[index]);
                // findText gives -1 for a text that isn't in the list.
                ASSERT_GE(found, 0) << choices[index].toStdString();
                list->setCurrentIndex(found);
            }
            if (!choices.isEmpty())
                Screenshot(dialog, "empleados-division-politica");
            Press(dialog, press);
        });
        QTest::mouseClick(screen->KsDivPolResidencia, Qt::LeftButton);
    };
    choose({}, "Cancelar");
    // Posting would write any code that the cancelled dialog had left in the record, so the nulls
    // read next show that it left none.
    employees.Post();
    EXPECT_EQ(stored(), QStringList({"null", "null", "null"})) << "a cancelled choice leaves the codes null";

    choose({"1 - COLOMBIA", "76 - VALLE DEL CAUCA", "1 - CALI"}, "Aceptar");
    // The form shows the bare code, 76 out of "76 - VALLE DEL CAUCA", before anything is posted.
    EXPECT_EQ(screen->findChild<QLineEdit *>("DPT_RESI")->text(), "76");
    QTest::qWait(50);
    Screenshot(*screen, "empleados-residencia");
    employees.Post();
    EXPECT_EQ(stored(), QStringList({"1", "76", "1"}));
    screen->close();
}

TEST_P(EmployeeComponents, WhoMayNotChangeEmployeesIsNotOfferedTheResidence)
{
    const auto screen = StartAs(launcher_, QStringLiteral("AUDITOR"));
    ASSERT_TRUE(screen->Started());
    screen->DBQbe1->Kquery(QString());
    ASSERT_GT(screen->CdsEmpleados->RecordCount(), 0);
    screen->SpeedButton1Click();
    ASSERT_TRUE(screen->RecordViewShown());
    EXPECT_FALSE(screen->KsDivPolResidencia->isEnabled());
    // Opening the record view must not put the data set into editing for this user.
    EXPECT_EQ(screen->CdsEmpleados->State(), DataSetState::Browse);
    screen->close();
}

} // namespace
} // namespace tavrin
