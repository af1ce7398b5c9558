/*
 * Drives the process screens through start-up, selection and accept against a server process
 * loaded with demonstration data. A test fills the global session variables and the program key as
 * the menu would, builds the form, shows it and calls FormCreate, then compares widgets, session,
 * registry and tables. Forms of UGnProce have a company selector and read one global session;
 * those of UGNPSE50 have none and read another, so the hand-over must go to the matching one.
 * Dialogs are modal, so what answers them is set up before the call that opens them. The last test
 * needs neither server nor session.
 */
#include "ancestors/process/DlgSarnflags.h"
#include "ancestors/process/FrmFormaProcesosSinEmpresa.h"
#include "ancestors/session/MenuHandOver.h"
#include "documents/office/Empaquetar.h"
#include "hosts/screens/AplazarVacaciones.h"
#include "hosts/server/module/DemoData.h"
#include "platform/core/Errors.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/desktop/TaskWindow.h"
#include "platform/remoting/ServerConnection.h"
#include "platform/widgets/DBGrid.h"

#include "tests/support/core/Together.h"
#include "tests/support/server/TestServer.h"
#include "tests/support/widgets/WindowTest.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gmock/gmock.h>

#include <atomic>

namespace tavrin {
namespace {

// The users' password of the server fixtures, so that their sign-on helpers serve here too.
const QString Password = ServerUserPassword;
// The name under which the program's rights stand in GN_UPROG. Several statements below spell it
// out again, so they must change together with it.
const QString Program = QStringLiteral("KNmAplVa");
/// The screen's command line carries no permission text here, so its task number is "0".
constexpr int MatchingTask = 0;
constexpr int OtherTask = 48213;

/// The vacation screen with the application's end written down instead of done, so that the test sees it.
class Screen : public TFrmAplazarVacaciones {
public:
    void Terminate() override { terminated = true; }
    bool terminated = false;
};

// Its FormCreate reads UGNPSE50::Session, so Start, which fills UGnProce::Session, does not serve
// for it.
class ZembrickScreen : public UGNPSE50::TfrmFormaProcesos {
public:
    void Terminate() override { terminated = true; }
    bool terminated = false;
};

/// The same form over one table whose fields are declared, as a screen that a link may start.
class EmployeeScreen : public UGnProce::TFrmFormaProcesos {
public:
    EmployeeScreen()
    {
        Employees = new SClientDataSet(this);
        Employees->SetRemoteServer(DCOMCnction);
        Employees->SetProviderName(QStringLiteral("DtsPTemporal"));
        // The text has no WHERE: the single row that the link test finds is narrowed by the form
        // and its selection control.
        Employees->SetCommandText(QStringLiteral("SELECT COD_EMPR, COD_EMPL, NOM_EMPL FROM BI_EMPLE"));
        Employees->AddField(QStringLiteral("COD_EMPR"), FieldType::Integer);
        Employees->AddField(QStringLiteral("COD_EMPL"), FieldType::Float);
        Employees->AddField(QStringLiteral("NOM_EMPL"), FieldType::String, 60);
        KSDBQbe1->SetDataset(Employees);
        DtsFrm->SetDataSet(Employees);
    }
    void Terminate() override { terminated = true; }
    SClientDataSet *Employees = nullptr;
    bool terminated = false;
};

/// The demonstration data on either database, served by the server program as the process class.
class ProcessForm : public testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        database_ = std::make_unique<ServerTestDatabase>(GetParam());
        GenerateDemoData(database_->Sql(), {Password, 10});
        server_ = std::make_unique<ServerProcess>(database_->Target());
        server_->Start();
        ServerSettings settings;
        settings.port = server_->Port();
        settings.certificate = server_->Certificate();
        settings.className = QStringLiteral("TavrinServidor.Proceso");
        settings.timeout = 20'000;
        WriteServerSettings(QStringLiteral("127.0.0.1"), settings);
    }

    /// The session as the menu hands it to the screen, with the program key that it leaves for it.
    void HandOver(ProcessSessionVariables &session, const QString &user, const QString &permissions, int task)
    {
        // The session is global and outlives a form. Without this reset the company or the link
        // flags of an earlier start would carry over, and the check that a refused user leaves
        // applicationTag at 0 would mean nothing.
        session = ProcessSessionVariables();
        session.gStNombProg = Program;
        session.gStParSrv = QStringLiteral("127.0.0.1");
        session.gStParUsu = user;
        session.gStParPas = Password;
        // The first character is the company to start in: 2DNNNNNNNNN48213 opens company 2 and
        // 7CNNNNNNNNN48213 asks for company 7.
        session.gStParEmp = permissions;
        session.gStAliasCnx = QStringLiteral("TAVRIN");
        session.gStProtocolo = QStringLiteral("DCOM");
        session.gStServerName = QStringLiteral("TavrinServidor.Proceso");
        launcher_.Prepare(Program, task, 0, Password);
    }

    // Serves the forms that read UGnProce::Session. Tests that must change the session after the
    // hand-over, such as the one of a link's filter, do the same steps by hand, since here nothing
    // comes between HandOver and FormCreate.
    template <typename Form>
    std::unique_ptr<Form> Start(const QString &user, const QString &permissions = QStringLiteral("1CNNNNNNNNN48213"),
                                int task = OtherTask)
    {
        HandOver(UGnProce::Session, user, permissions, task);
        auto form = std::make_unique<Form>();
        form->show();
        (void)form->FormCreate();
        // Refused starts come back as well, with FormCreate's answer dropped, so a caller asks
        // Started() before it relies on the screen.
        return form;
    }

    void Exec(const QString &sql) { database_->Sql().Execute(sql); }

    std::unique_ptr<ServerTestDatabase> database_;
    std::unique_ptr<ServerProcess> server_;
    MenuHandOver::Launcher launcher_;
};

TEST_P(ProcessForm, EachUserTypeMayRunTheProcessOrOnlyLook)
{
    // The two ANALISTA rows differ only in the second letter, and between them that alone decides
    // whether the process may run. The letters do not count for the others: DIRECTOR runs with
    // nine N, AUDITOR only looks with nine S.
    const struct {
        const char *user, *letters;
        bool run, auditor;
    } cases[] = {
        {"ANALISTA", "SSNSSNNNN", true, false},
        {"ANALISTA", "SNNSSNNNN", false, false},
        {"DIRECTOR", "NNNNNNNNN", true, false},
        {"AUDITOR", "SSSSSSSSS", false, true},
    };
    for (const auto &[user, letters, run, auditor] : cases) {
        const std::string name = std::string(user) + " " + letters;
        // The rights are read at start-up, so the row is changed before the screen is built. The
        // UPDATE relies on the demonstration data having the row already; without one it would
        // change nothing.
        Exec(QStringLiteral("UPDATE GN_UPROG SET PER_PROG = '%1' WHERE COD_USUA = '%2' AND COD_PROG = 'KNmAplVa'")
                 .arg(QLatin1String(letters), QLatin1String(user)));
        const auto screen = Start<Screen>(QString::fromLatin1(user));
        ASSERT_TRUE(screen->Started()) << name;
        EXPECT_FALSE(screen->terminated) << name;
        EXPECT_EQ(screen->BitBtnAcepta->isEnabled(), run) << name;
        EXPECT_EQ(screen->KSDBQbe1->isEnabled(), run) << name;
        EXPECT_EQ(UGnProce::Session.gBoUsuaAudi, auditor) << name;
        if (QLatin1String(user) == QLatin1String("ANALISTA")) {
            EXPECT_EQ(UGnProce::Session.gStParPerIns, QString(QChar(letters[1]))) << name;
        }
    }
}

TEST_P(ProcessForm, StartsInTheUsersCompanyWithTheSelectionEmptyAndTheDatabaseNamed)
{
    const auto screen = Start<Screen>(QStringLiteral("DIRECTOR"), QStringLiteral("2DNNNNNNNNN48213"));
    ASSERT_TRUE(screen->Started());
    EXPECT_EQ(screen->cmbEmpresa->Codigos(), (QStringList{"1", "2"}));
    EXPECT_EQ(screen->cmbEmpresa->SelectedCode(), "2");
    EXPECT_EQ(UGnProce::Session.applicationTag, 2);
    EXPECT_EQ(screen->KSDBQbe1->FCodEmpr, "2");
    EXPECT_TRUE(screen->CdsAusencias->Active());
    EXPECT_TRUE(screen->CdsAusencias->IsEmpty()) << "the selection opens empty for the company";
    EXPECT_EQ(screen->pnlPrograma->text(), Program);
    const QString driver = GetParam() == Engine::SQLite ? QStringLiteral("SQLITE") : QStringLiteral("PG");
    EXPECT_THAT(screen->Vacio01->text().toStdString(),
                testing::StartsWith(("    Motor :" + driver + "  Base: ").toStdString()));
    EXPECT_GT(UGnProce::Session.gInSessionID, 0);
    EXPECT_FALSE(Registry().KeyExists(MenuHandOver::ProgramKey(Program))) << "the program key lives until start-up";

    // Company 2 has no illnesses in vacation; company 1, picked in the selector, has four.
    screen->KSDBQbe1->Kquery(QString());
    EXPECT_EQ(screen->CdsAusencias->RecordCount(), 0);
    screen->cmbEmpresa->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // signal is sent by hand to make the form change company.
    Q_EMIT screen->cmbEmpresa->activated(0);
    EXPECT_EQ(UGnProce::Session.applicationTag, 1);
    EXPECT_EQ(screen->pnlEmpresa->text(), "Confecciones Andinas S.A.S.");
    EXPECT_TRUE(screen->CdsAusencias->IsEmpty());
    screen->KSDBQbe1->Kquery(QString());
    EXPECT_EQ(screen->CdsAusencias->RecordCount(), 4);
}

TEST_P(ProcessForm, ARefusedUserEndsTheStartUpBeforeAnyCompanyOrDataEvenWithItsTaskNumber)
{
    Exec(QStringLiteral("DELETE FROM GN_UPROG WHERE COD_USUA = 'ANALISTA' AND COD_PROG = 'KNmAplVa'"));
    // The refusal must hold with either task number: a matching one does not replace the check of
    // the rights.
    for (const int task : {MatchingTask, OtherTask}) {
        ExpectDialog refusal("Aceptar");
        const auto screen = Start<Screen>(QStringLiteral("ANALISTA"), QStringLiteral("1CNNNNNNNNN48213"), task);
        // Counted, not merely searched for, so that a message shown twice would fail.
        EXPECT_EQ(refusal.Text().count(QStringLiteral("El usuario ANALISTA no tiene permisos en el programa KNmAplVa")),
                  1)
            << refusal.Text().toStdString();
        EXPECT_FALSE(screen->Started()) << task;
        EXPECT_TRUE(screen->terminated) << task;
        EXPECT_EQ(screen->cmbEmpresa->count(), 0) << task;
        EXPECT_FALSE(screen->CdsAusencias->Active()) << task;
        EXPECT_EQ(UGnProce::Session.applicationTag, 0) << task;
        EXPECT_FALSE(Registry().KeyExists(MenuHandOver::ProgramKey(Program))) << task;
    }
}

TEST_P(ProcessForm, ARefusedCompanyEndsTheStartUpOrTheApplication)
{
    {
        // The server refuses a company that is not the user's at the sign-on: the error reaches the application,
        // and nothing else is asked.
        QString error;
        // The handler writes to a local string, so the previous one is put back before that string
        // goes out of scope.
        const ErrorHandler previous =
            SetErrorHandler([&](const std::exception &failure) { error = MessageOf(failure); });
        const auto screen = Start<Screen>(QStringLiteral("ANALISTA"), QStringLiteral("7CNNNNNNNNN48213"));
        SetErrorHandler(previous);
        EXPECT_THAT(error.toStdString(), testing::HasSubstr("no tiene permiso para la empresa 7"));
        EXPECT_FALSE(screen->Started());
        EXPECT_EQ(screen->cmbEmpresa->count(), 0);
        EXPECT_FALSE(screen->CdsAusencias->Active());
    }
    // A company that the list no longer offers ends the application, and the server hears of no change.
    const auto screen = Start<Screen>(QStringLiteral("ANALISTA"));
    ASSERT_TRUE(screen->Started());
    // Index -1 leaves no company selected, so the form finds no code that the user may enter. The
    // session must then keep company 1, both in gStCodiEmpr and in applicationTag.
    screen->cmbEmpresa->setCurrentIndex(-1);
    ExpectDialog refusal("Aceptar");
    Q_EMIT screen->cmbEmpresa->activated(-1);
    EXPECT_THAT(refusal.Text().toStdString(),
                testing::HasSubstr("Usuario No tiene permiso de acceso a ésta empresa!!!"));
    EXPECT_TRUE(screen->terminated);
    EXPECT_EQ(UGnProce::Session.gStCodiEmpr, "1");
    EXPECT_EQ(UGnProce::Session.applicationTag, 1);
}

TEST_P(ProcessForm, WithoutCompanyAUserWhoMayOnlyLookCannotPressAccept)
{
    const struct {
        const char *user;
        bool run;
    } cases[] = {{"AUDITOR", false}, {"DIRECTOR", true}};
    for (const auto &[user, run] : cases) {
        HandOver(UGNPSE50::Session, QString::fromLatin1(user), QStringLiteral("1CNNNNNNNNN48213"), OtherTask);
        // This edition reads its task number under the machine's keys.
        Registry machine(Registry::Root::LocalMachine);
        // The key is written in each pass because start-up removes it, as the last check of the
        // loop shows. The true lets OpenKey create it.
        ASSERT_TRUE(machine.OpenKey(MenuHandOver::ProgramKey(Program, false), true));
        machine.WriteInteger(QStringLiteral("HANDLE"), OtherTask);
        // The menu's task window is read although the task number does not match.
        Registry admon(Registry::Root::LocalMachine);
        ASSERT_TRUE(admon.OpenKey(MenuHandOver::ProgramKey(Program), true));
        admon.WriteInteger(QStringLiteral("ADMON"), 4242);
        // A local of the loop body, so the form is gone before the next pass resets the session it
        // uses.
        ZembrickScreen screen;
        screen.show();
        ASSERT_TRUE(screen.FormCreate()) << user;
        EXPECT_EQ(screen.BitBtnAcepta->isEnabled(), run) << user;
        EXPECT_EQ(screen.KSDBQbe1->isEnabled(), run) << user;
        EXPECT_EQ(screen.cmbEmpresa, nullptr);
        EXPECT_EQ(UGNPSE50::Session.gHandleTareas, 4242) << user;
        EXPECT_EQ(UGNPSE50::Session.applicationTag, 0) << "no company is chosen here";
        if (run) {
            QTest::qWait(50);
            Screenshot(screen, QStringLiteral("proceso-sin-empresa"));
        }
        EXPECT_TRUE(screen.Vacio01->text().startsWith(QStringLiteral("    Motor :"))) << user;
        ASSERT_NE(screen.AdmonTareas1, nullptr);
        EXPECT_EQ(screen.AdmonTareas1->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Q));
        EXPECT_FALSE(Registry(Registry::Root::LocalMachine).KeyExists(MenuHandOver::ProgramKey(Program, false)));
    }
}

TEST_P(ProcessForm, WithoutCompanyARefusedUserEndsTheStartUpAlsoWithItsTaskNumber)
{
    Exec(QStringLiteral("DELETE FROM GN_UPROG WHERE COD_USUA = 'ANALISTA' AND COD_PROG = 'KNmAplVa'"));
    HandOver(UGNPSE50::Session, QStringLiteral("ANALISTA"), QStringLiteral("1CNNNNNNNNN48213"), OtherTask);
    Registry machine(Registry::Root::LocalMachine);
    ASSERT_TRUE(machine.OpenKey(MenuHandOver::ProgramKey(Program, false), true));
    // HandOver was given OtherTask, but this edition takes its number from the machine's key, so
    // this value is the one that counts: a matching number must not save the refused user.
    machine.WriteInteger(QStringLiteral("HANDLE"), MatchingTask);
    ExpectDialog refusal("Aceptar");
    ZembrickScreen screen;
    screen.show();
    EXPECT_FALSE(screen.FormCreate());
    EXPECT_THAT(refusal.Text().toStdString(),
                testing::HasSubstr("El usuario ANALISTA no tiene permisos en el programa KNmAplVa"));
    EXPECT_TRUE(screen.terminated);
    EXPECT_EQ(screen.pnlPrograma->text(), "") << "nothing after the refusal ran";
    EXPECT_FALSE(Registry(Registry::Root::LocalMachine).KeyExists(MenuHandOver::ProgramKey(Program, false)));
}

TEST_P(ProcessForm, WithoutCompanyAHostsLinkTellsTheMenuWindowAndWritesNoLinkValue)
{
    // Plays the menu: it has the menu's window class, by which the form finds it. It and the list
    // are declared before the screen, so they outlive whatever the screen sends.
    TaskWindow menu(QString::fromUtf16(MenuHandOver::TaskWindowClass));
    QList<TaskMessage> heard;
    menu.OnMessage = [&](const TaskMessage &message) -> qint64 {
        heard.append(message);
        return 1;
    };
    HandOver(UGNPSE50::Session, QStringLiteral("DIRECTOR"), QStringLiteral("1DNNNNNNNNN48213"), OtherTask);
    // The host decides that a link started the screen; the menu left no program key for it.
    UGNPSE50::Session.gBoParametro = UGNPSE50::Session.gBoHipervinculo = true;
    // The two flags are set after HandOver, which would have cleared them.
    ZembrickScreen screen;
    screen.show();
    ASSERT_TRUE(screen.FormCreate());
    EXPECT_TRUE(UGNPSE50::Session.gBoHipervinculo) << "the form never decides it";
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard.front().message, MenuHandOver::ScreenStartedByLink);
    EXPECT_EQ(heard.front().wParam, screen.WindowHandle());
    // This test writes no ADMON value, so the handle has to come from the window itself.
    EXPECT_EQ(UGNPSE50::Session.gHandleTareas, menu.Handle());
    Registry links;
    // Holds when the key cannot be opened and when VINCULOS reads empty; it fails only on a link
    // value with text in it.
    EXPECT_FALSE(links.OpenKey(QStringLiteral("\\SOFTWARE\\TAVRIN"), false)
                 && !links.ReadString(QStringLiteral("VINCULOS")).isEmpty());
}

TEST_P(ProcessForm, ALinksFilterPassesTheCheckerBeforeItReachesTheSelection)
{
    HandOver(UGnProce::Session, QStringLiteral("DIRECTOR"), QStringLiteral("1DNNNNNNNNN48213"), OtherTask);
    UGnProce::Session.gStParHpv = QStringLiteral(" AND COD_EMPL = 10000000");
    {
        EmployeeScreen screen;
        screen.show();
        ASSERT_TRUE(screen.FormCreate());
        EXPECT_FALSE(UGnProce::Session.gBoParametro) << "the filter is applied once";
        ASSERT_EQ(screen.Employees->RecordCount(), 1);
        EXPECT_EQ(screen.Employees->FieldByName(QStringLiteral("COD_EMPL")).AsFloat(), 10000000.0);
        EXPECT_EQ(screen.Employees->FieldByName(QStringLiteral("COD_EMPR")).AsInteger(), 1);
    }
    const qint64 employees = database_->Count(QStringLiteral("SELECT COUNT(*) FROM BI_EMPLE"));
    // Each text goes beyond a plain condition in its own way: a second statement, an OR that is
    // true for every row with the rest commented out, and a subquery. The start must fail for all
    // three, and the count at the end shows that the DELETE never reached the table.
    for (const char *filter : {" AND COD_EMPL = 1; DELETE FROM BI_EMPLE", " AND COD_EMPL = 1 OR 1 = 1 --",
                               " AND COD_EMPL IN (SELECT COD_EMPL FROM BI_EMPLE)"}) {
        HandOver(UGnProce::Session, QStringLiteral("DIRECTOR"), QStringLiteral("1DNNNNNNNNN48213"), OtherTask);
        UGnProce::Session.gStParHpv = QString::fromLatin1(filter);
        ExpectDialog refused([](QWidget &dialog) { dialog.close(); });
        EmployeeScreen screen;
        screen.show();
        EXPECT_FALSE(screen.FormCreate()) << filter;
        EXPECT_TRUE(refused.Seen()) << filter;
        EXPECT_THAT(refused.Text().toStdString(), testing::HasSubstr("Vínculo")) << filter;
        EXPECT_TRUE(screen.Employees->IsEmpty()) << filter << ": only the company change opened it, empty";
    }
    EXPECT_EQ(database_->Count(QStringLiteral("SELECT COUNT(*) FROM BI_EMPLE")), employees);
}

TEST_P(ProcessForm, TheProcessVariablesAreThoseOfTheCompanyAndItsCountryAmongTheScreensCodes)
{
    // The demonstration rows go first, so the lists expected below are complete.
    Exec(QStringLiteral("DELETE FROM GN_SARNF"));
    // Country 0 or company 0 in a row stands for all of them. The code K'01 carries a quote,
    // doubled here for SQL, so the dialog's own query must cope with one as well.
    Exec(QStringLiteral("INSERT INTO GN_SARNF (COD_VARI, PAI_VARI, EMP_VARI, VAL_VARI, DES_VARI) VALUES "
                        "('K0000332', 0, 0, 'N', 'Días hábiles'), ('K0000332', 1, 2, 'S', 'Días hábiles, empresa 2'), "
                        "('K''01', 1, 1, '7', 'Con comilla'), ('K0000168', 2, 0, 'X', 'Otro país'), "
                        "('K0000169', 1, 0, '3', 'No pedida'), ('K0000170', 0, 0, '9', 'Todos')"));
    // In company 1, K0000168 drops out because its row is for country 2, and K0000332 shows only
    // the general N, the S being company 2's. Company 2 gets both rows: its own value does not
    // replace the general one. K0000169 stays out, as no case asks for it.
    const struct {
        const char *permissions;
        QStringList codes;
        QStringList shown;
    } cases[] = {
        {"1DNNNNNNNNN1", {"K0000332", "K'01", "K0000168"}, {"K'01=7", "K0000332=N"}},
        {"2DNNNNNNNNN1", {"K0000332"}, {"K0000332=N", "K0000332=S"}},
        {"1DNNNNNNNNN1", {"K0000170"}, {"K0000170=9"}},
    };
    for (const auto &[permissions, codes, shown] : cases) {
        const auto screen = Start<Screen>(QStringLiteral("DIRECTOR"), QString::fromLatin1(permissions));
        ASSERT_TRUE(screen->Started());
        UGnProce::gArStSarnFlag = codes;
        ExpectDialog look([&](QWidget &dialog) {
            // The cast is to a reference, so a different dialog opening here throws instead of
            // being read as this one.
            auto &variables = dynamic_cast<TDlgSarnflags &>(dialog);
            EXPECT_EQ(UDlgSarnflags::DlgSarnflags.data(), &variables) << "the open dialog is the unit's";
            EXPECT_EQ(variables.windowTitle(), "Sarnflags asociados al proceso");
            QStringList rows;
            SClientDataSet &data = *variables.QryGnSarnf;
            for (data.First(); !data.Eof(); data.Next())
                rows.append(Trim(data.FieldByName(QStringLiteral("COD_VARI")).AsString()) + u'='
                            + Trim(data.FieldByName(QStringLiteral("VAL_VARI")).AsString()));
            // Puts the rows in the order of the expected lists, whatever order the database gave.
            // The quote sorts before the digits, so K'01 comes before K0000332.
            rows.sort();
            EXPECT_EQ(rows, shown) << permissions;
            // Typing into a value changes nothing.
            data.First();
            const QModelIndex cell = variables.DbgGnSarnf->Model().index(0, 2);
            variables.DbgGnSarnf->setCurrentIndex(cell);
            QTest::keyClicks(variables.DbgGnSarnf, QStringLiteral("Z"));
            QTest::keyClick(variables.DbgGnSarnf, Qt::Key_Return);
            EXPECT_NE(Trim(data.FieldByName(QStringLiteral("VAL_VARI")).AsString()), "Z");
            // The data set itself refuses to edit, so the protection does not rest on the grid
            // alone.
            EXPECT_THROW(data.Edit(), Error);
            if (codes.size() == 3)
                Screenshot(dialog, QStringLiteral("proceso-sarnflags"));
            dialog.close();
        });
        // The dialog is modal: trigger returns after the function above has run and closed it, so
        // Seen and the null check look at the finished state.
        screen->MnuIGnSarnf->trigger();
        EXPECT_TRUE(look.Seen());
        EXPECT_TRUE(UDlgSarnflags::DlgSarnflags.isNull()) << "it goes when the dialog closes";
    }
    EXPECT_EQ(database_->Count(QStringLiteral("SELECT COUNT(*) FROM GN_SARNF WHERE VAL_VARI = 'Z'")), 0);

    // A company without a row of its own is taken to be of country 1.
    {
        const auto screen = Start<Screen>(QStringLiteral("DIRECTOR"), QStringLiteral("1DNNNNNNNNN1"));
        // Built directly so that company 9 can be passed. Country 1 then lets K0000169 through and
        // leaves out K0000168, whose row is for country 2, which makes one row.
        TDlgSarnflags dialog(screen.get(), screen->DCOMCnction,
                             {QStringLiteral("K0000169"), QStringLiteral("K0000168")}, 9);
        dialog.ObtSarnflags();
        ASSERT_EQ(dialog.QryGnSarnf->RecordCount(), 1);
        EXPECT_EQ(Trim(dialog.QryGnSarnf->FieldByName(QStringLiteral("COD_VARI")).AsString()), "K0000169");
    }

    // With no code the menu item does nothing.
    const auto screen = Start<Screen>(QStringLiteral("DIRECTOR"));
    // No ExpectDialog is waiting, so a dialog opened by mistake would have nothing to close it.
    UGnProce::gArStSarnFlag.clear();
    screen->MnuIGnSarnf->trigger();
}

TEST_P(ProcessForm, AcceptPostponesTheSelectedVacationAndReportsWhatCouldNotBe)
{
    const auto screen = Start<Screen>(QStringLiteral("DIRECTOR"), QStringLiteral("1DNNNNNNNNN48213"));
    ASSERT_TRUE(screen->Started());
    screen->KSDBQbe1->Kquery(QString());
    ASSERT_EQ(screen->CdsAusencias->RecordCount(), 4);
    screen->EdtRadicacion->setText(QStringLiteral("R-2025-118"));
    // The date's day, month and year each take a Tab.
    EXPECT_EQ(TabStops(*screen->cmbEmpresa, 8),
              (QStringList{"cmbEmpresa", "KSDBQbe1", "DbgAusencias", "EdtRadicacion", "DtpRadicacion", "DtpRadicacion",
                           "DtpRadicacion", "BitBtnAcepta", "NotasTavrin"}));
    QTest::qWait(50);
    Screenshot(*screen, QStringLiteral("proceso-aplazar-vacaciones"));

    ExpectDialog report([](QWidget &dialog) {
        Screenshot(dialog, QStringLiteral("proceso-aplazar-vacaciones-errores"));
        EXPECT_THAT(WindowText(dialog).toStdString(), testing::HasSubstr("Aplazamiento de vacaciones por incapacidad"));
        dialog.close();
    });
    QTest::mouseClick(screen->BitBtnAcepta, Qt::LeftButton);
    EXPECT_TRUE(report.Seen());
    EXPECT_EQ(screen->ProgressBar1->value(), 0);
    EXPECT_TRUE(screen->BitBtnAcepta->isEnabled());

    // Three of them moved behind the illness; the one in late December would fall after the calendars end.
    const auto moved = database_->Sql().Select(
        QStringLiteral("SELECT COD_EMPL, MAX(FEC_HAST) FROM NM_DIASN WHERE COD_EMPR = 1 AND COD_CONC = 100 "
                       "GROUP BY COD_EMPL ORDER BY COD_EMPL"));
    ASSERT_EQ(moved.size(), 4u);
    // The rows come by employee code, so the dates are listed that way. The first is 10000000: the
    // illness took July 11 to 15, and the five days moved behind it run from July 16 to 20.
    const DateTime ends[] = {DateTime(2025, 7, 20), DateTime(2025, 7, 24), DateTime(2025, 8, 2),
                             DateTime(2026, 12, 31)};
    for (size_t row = 0; row < moved.size(); ++row)
        EXPECT_EQ(ToDateTime(moved[row].at(1)), ends[row]) << row;
    // The part of a block left before the illness is filed under the number given.
    EXPECT_EQ(database_->Count(QStringLiteral("SELECT COUNT(*) FROM NM_AUSEN WHERE NUM_RESO = 'R-2025-118'")), 2);
    // What was postponed left the selection.
    EXPECT_EQ(screen->CdsAusencias->RecordCount(), 1);

    // Another copy that still lists the first illness cannot move her vacation a second time.
    QVariantList again{QVariantList{"AplazarVacaciones", 10000000, "1", "I", ToValue(DateTime(2025, 7, 11)),
                                    ToValue(DateTime(2025, 7, 15)), 5, 50, "R-2025-119", QVariant(), 0},
                       QVariant()};
    // Called straight on the server, past the screen. Generic answers 0 when the work is done and
    // 1 here, and puts the reasons in the second element of the same argument list.
    EXPECT_EQ(ToInteger(screen->DCOMCnction->AppServer().Invoke(QStringLiteral("Generic"), again)), 1);
    EXPECT_THAT(ToText(again[1].toList().value(0)).toStdString(), testing::HasSubstr("ya se aplazaron"));
    // The one that failed failed with the HR library's reason.
    QVariantList late{QVariantList{"AplazarVacaciones", 10047514, "1", "I", ToValue(DateTime(2026, 12, 21)),
                                   ToValue(DateTime(2026, 12, 24)), 4, 53, "R-2025-119", QVariant(), 0},
                      QVariant()};
    EXPECT_EQ(ToInteger(screen->DCOMCnction->AppServer().Invoke(QStringLiteral("Generic"), late)), 1);
    EXPECT_THAT(ToText(late[1].toList().value(0)).toStdString(), testing::HasSubstr("No Existe Calendario Definido"));
    // Neither refused call may have touched her vacation, which still ends where the first move
    // put it.
    EXPECT_EQ(ToDateTime(database_->Sql()
                             .Select(QStringLiteral("SELECT MAX(FEC_HAST) FROM NM_DIASN WHERE COD_EMPL = 10000000"))
                             .front()
                             .at(0)),
              DateTime(2025, 7, 20));
}

TEST_P(ProcessForm, AModalWindowGreysTheScreenBehindItAndGivesBackOnlyWhatWasEnabled)
{
    const auto screen = Start<Screen>(QStringLiteral("AUDITOR"), QStringLiteral("1ANNNNNNNNN48213"));
    ASSERT_TRUE(screen->Started());
    // Accept has to be disabled before the dialog opens; otherwise the test could not tell giving
    // back the earlier state from simply enabling everything.
    ASSERT_FALSE(screen->BitBtnAcepta->isEnabled());
    ExpectDialog look([&](QWidget &dialog) {
        EXPECT_FALSE(screen->DbgAusencias->isEnabled());
        EXPECT_FALSE(screen->EdtRadicacion->isEnabled());
        EXPECT_FALSE(screen->menuBar()->isEnabled());
        EXPECT_TRUE(dialog.isEnabled());
        Screenshot(*screen, QStringLiteral("proceso-modal"));
        dialog.close();
    });
    // The menu item does nothing on an empty code list, and this test sets none, so gArStSarnFlag
    // must hold codes by now for the dialog to open.
    screen->MnuIGnSarnf->trigger();
    EXPECT_TRUE(look.Seen());
    EXPECT_TRUE(screen->DbgAusencias->isEnabled());
    EXPECT_TRUE(screen->EdtRadicacion->isEnabled());
    EXPECT_TRUE(screen->menuBar()->isEnabled());
    EXPECT_FALSE(screen->BitBtnAcepta->isEnabled()) << "what the rights disabled stays disabled";
    EXPECT_FALSE(screen->KSDBQbe1->isEnabled());
}

TEST_P(ProcessForm, TheTextExportLeavesOutComputedFieldsAndTheAuditColumnsForAllButTheAuditor)
{
    const struct {
        const char *user, *permissions, *lines;
    } cases[] = {
        {"DIRECTOR", "1DNNNNNNNNN48213", "7\tRUIZ\r\n8\tPAZ\tNIÑO\r\n"},
        {"AUDITOR", "1ANNNNNNNNN48213", "7\tRUIZ\t2025-07-01\r\n8\tPAZ\tNIÑO\t2025-07-02\r\n"},
    };
    for (const auto &[user, permissions, lines] : cases) {
        const auto screen = Start<Screen>(QString::fromLatin1(user), QString::fromLatin1(permissions));
        ASSERT_TRUE(screen->Started()) << user;
        TClientDataSet data;
        // The computed value would be 14 for code 7. Neither expected text has it, whoever
        // exports.
        data.AddCalculatedField(QStringLiteral("DOBLE"), FieldType::Integer);
        data.OnCalcFields = [](TDataSet &row) {
            row.FieldByName(QStringLiteral("DOBLE"))
                .SetAsInteger(row.FieldByName(QStringLiteral("COD")).AsInteger() * 2);
        };
        // act_hora is in lower case here and must still be taken for an audit column: DIRECTOR's
        // lines end before it, AUDITOR's include it.
        data.CreateDataSet({FieldDef{QStringLiteral("COD"), FieldType::Integer},
                            FieldDef{QStringLiteral("NOMBRE"), FieldType::String, 20},
                            FieldDef{QStringLiteral("act_hora"), FieldType::String, 20}});
        // A value with a tab in it is written as it stands, and moves the columns after it.
        for (const auto &[code, name, stamp] :
             {std::tuple{7, "RUIZ", "2025-07-01"}, std::tuple{8, "PAZ\tNIÑO", "2025-07-02"}}) {
            data.Append();
            data.FieldByName(QStringLiteral("COD")).SetAsInteger(code);
            data.FieldByName(QStringLiteral("NOMBRE")).SetAsString(QString::fromUtf8(name));
            data.FieldByName(QStringLiteral("act_hora")).SetAsString(QString::fromLatin1(stamp));
            data.Post();
        }
        // ExportarCDS writes what DtsFrm points to, so the local data set takes the place of the
        // screen's own.
        screen->DtsFrm->SetDataSet(&data);
        const QString path = LocalPath(QStringLiteral("C:\\exportado.txt"));
        screen->ExportarCDS(1, path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << user;
        EXPECT_EQ(QString::fromUtf8(file.readAll()), QString::fromUtf8(lines)) << user;
        // The local data set ends with this pass, before the screen does, so the data source must
        // let go of it first.
        screen->DtsFrm->SetDataSet(screen->CdsAusencias);
    }
}

TEST_P(ProcessForm, TheHintPanelShowsTheHintOfTheControlUnderTheMouse)
{
    const auto screen = Start<Screen>(QStringLiteral("DIRECTOR"), QStringLiteral("1DNNNNNNNNN48213"));
    ASSERT_TRUE(screen->Started());
    const struct {
        QWidget *control;
        const char *hint;
    } cases[] = {
        {screen->BitBtnAcepta, "Aceptar proceso"},
        {screen->KSDBQbe1, "Selección y ordenamientos"},
        {screen->ImgTavrin, "Acerca de Tavrin"},
        {screen->EdtRadicacion, "Tavrin: procesos"},
    };
    for (const auto &[control, hint] : cases) {
        QTest::mouseMove(control, control->rect().center());
        QTest::qWait(20);
        EXPECT_EQ(screen->PD->text(), QString::fromUtf8(hint)) << control->objectName().toStdString();
    }
}

TEST_P(ProcessForm, TheCompanyFileAddsTheCompaniesTheUserMayEnter)
{
    const auto screen = Start<Screen>(QStringLiteral("DIRECTOR"), QStringLiteral("1DNNNNNNNNN48213"));
    ASSERT_TRUE(screen->Started());
    {
        // drivers.ini is not there yet: the method must say so and answer false, not pass for a
        // file without companies.
        ExpectDialog missing("Aceptar");
        EXPECT_FALSE(screen->PCargarEmpresa());
        EXPECT_THAT(missing.Text().toStdString(),
                    testing::HasSubstr("No Encontro El Archivo Del Sistema De Empresas. Verifique!!!"));
    }
    // The right is withdrawn after the selector was filled, so the check is on the rights at the
    // time of the call. Of the file's companies, 1 is now refused and 9 was never the user's,
    // which leaves 2.
    Exec(QStringLiteral("DELETE FROM GN_UEMPR WHERE COD_USUA = 'DIRECTOR' AND COD_EMPR = 1"));
    const QString file = LocalPath(QStringLiteral("C:\\Tavrin\\Version\\drivers.ini"));
    QDir().mkpath(QFileInfo(file).path());
    Profile drivers(file);
    const char *companies[][2] = {{"Uno del archivo", "1"}, {"Dos del archivo", "2"}, {"Nueve", "9"}};
    // Names and codes are paired by an index from 0: DrvNom1 goes with Driver1. Both are packed,
    // so the method has to unpack them before it can compare a code or show a name.
    for (int index = 0; index < 3; ++index) {
        drivers.WriteString(QStringLiteral("Drivers"), QStringLiteral("DrvNom%1").arg(index),
                            Empaquetar::Empaqueta(QString::fromUtf8(companies[index][0])));
        drivers.WriteString(QStringLiteral("Drivers"), QStringLiteral("Driver%1").arg(index),
                            Empaquetar::Empaqueta(QString::fromLatin1(companies[index][1])));
    }
    const int before = screen->cmbEmpresa->count();
    EXPECT_TRUE(screen->PCargarEmpresa());
    // The selector offered company 2 from the start, so it now stands there twice: the method
    // appends without looking for a code already listed.
    ASSERT_EQ(screen->cmbEmpresa->count(), before + 1) << "only company 2 is still the user's";
    EXPECT_EQ(screen->cmbEmpresa->Codigos().last(), "2");
    EXPECT_EQ(screen->cmbEmpresa->itemText(before), "Dos del archivo");
}

TEST_P(ProcessForm, ClerksPostponingTheSameIllnessAtOnceMoveItOnce)
{
    constexpr int clerks = 4;
    std::atomic<int> moved = 0;
    std::atomic<int> refused = 0;
    // Each thread has its own connection and its own argument list, since Invoke writes the answer
    // into the list.
    const auto clerk = [&](int) {
        try {
            const auto connection = server_->SignedOn(QStringLiteral("DIRECTOR"), 1, 120'000);
            QVariantList arguments{QVariantList{"AplazarVacaciones", 10000000, "1", "I", ToValue(DateTime(2025, 7, 11)),
                                                ToValue(DateTime(2025, 7, 15)), 5, 50, "R-1", QVariant(), 0},
                                   QVariant()};
            if (ToInteger(connection->AppServer().Invoke(QStringLiteral("Generic"), arguments)) == 0)
                ++moved;
            else
                ++refused;
            connection->SetConnected(false);
        } catch (const std::exception &) {
            ++refused;
        }
    };
    ASSERT_TRUE(RunTogether(clerks, clerk));
    EXPECT_EQ(moved, 1);
    // With four clerks one call answers 0 and three do not. An exception counts as refused too, so
    // the rows below are what shows that the move was made once.
    EXPECT_EQ(refused, clerks - 1);
    const auto rows = database_->Sql().Select(
        QStringLiteral("SELECT FEC_DESD, FEC_HAST FROM NM_DIASN WHERE COD_EMPL = 10000000 ORDER BY FEC_DESD"));
    ASSERT_EQ(rows.size(), 2u);
    // July 16 follows the illness of July 11 to 15, and the block to July 20 keeps its five days;
    // a second move would have put it later.
    EXPECT_EQ(ToDateTime(rows[1].at(0)), DateTime(2025, 7, 16));
    EXPECT_EQ(ToDateTime(rows[1].at(1)), DateTime(2025, 7, 20));
}

INSTANTIATE_TEST_SUITE_P(Engines, ProcessForm, BothEngines(), EngineName);

TEST(ProcessFormBeforePost, ARegisteredDatasetGetsTheHandlerItHadWhenItWasRegistered)
{
    // The form is only built, never started: without FormCreate no server or session is needed. It
    // is declared before the data sets, whose handlers refer to it, so it outlives them.
    UGnProce::TFrmFormaProcesos form;
    EXPECT_TRUE(form.ListaBeforePost.empty());
    TClientDataSet registered, other;
    for (TClientDataSet *data : {&registered, &other})
        data->CreateDataSet({FieldDef{QStringLiteral("COD"), FieldType::Integer}});
    int own = 0;
    registered.BeforePost = [&] { ++own; };
    // Crear keeps the handler of this moment, so it must come after the test's own is set and
    // before the shared one replaces it. Registered later, it would keep the shared handler, and
    // BeforePostMaestro would end up calling itself.
    form.ListaBeforePost.push_back(UGnProce::TBeforePost::Crear(registered));
    // The form's shared handler takes the dataset's place and calls the one kept for it.
    for (TClientDataSet *data : {&registered, &other})
        data->BeforePost = [&form](TDataSet &dataSet) { form.BeforePostMaestro(dataSet); };
    for (TClientDataSet *data : {&registered, &other}) {
        data->Append();
        data->FieldByName(QStringLiteral("COD")).SetAsInteger(1);
        data->Post();
    }
    // Both posts pass through the shared handler, but other was never registered, so only the
    // first reaches the counter.
    EXPECT_EQ(own, 1);
}

} // namespace
} // namespace tavrin
