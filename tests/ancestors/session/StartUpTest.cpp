/*
 * Exercises the start-up of a screen against a demonstration server, from the menu's hand-over in
 * the registry to the sign-on and the closing. A launcher prepares the hand-over, the start-up
 * consumes it, signs on through the connection, fills the session variables and tells the form and
 * the menu window what came of it. The form only records its calls, and the menu is a separate
 * process whose printed messages are read back. Session, connection and form are shared with the
 * start-up by reference, so the tests inspect them afterwards.
 */
#include "ancestors/session/MenuHandOver.h"
#include "ancestors/session/SessionStartUp.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/desktop/TaskWindow.h"

#include "tests/support/core/Sandbox.h"
#include "tests/support/server/DemoServer.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

/// The smallest form a start-up can run on: it keeps what it is told.
class TestForm : public SessionForm {
public:
    [[nodiscard]] qint64 WindowHandle() const override { return window.Handle(); }
    [[nodiscard]] QString ApplicationTitle() const override { return QStringLiteral("Empleados"); }
    [[nodiscard]] QStringList QueryFieldNames() const override { return fields; }
    void ShowError(const QString &text) override { errors.append(text); }
    void Terminate() override { terminated = true; }
    void ApplyAccess(const ScreenAccess &given) override { access = given; }
    void LoadCompanies(const QStringList &givenCodes, const QStringList &givenNames) override
    {
        codes = givenCodes;
        names = givenNames;
    }
    void SelectCompany(qsizetype index) override { selected = index; }
    void SetToolEnabled(SessionTool tool, bool enabled) override { tools[int(tool)] = enabled; }
    void ShowDatabaseInformation(const QString &caption, const QColor &) override { information = caption; }

    // A real task window, so that the handle in the menu's messages can be compared with this one.
    TaskWindow window{QStringLiteral("TFrmPantalla")};
    QStringList fields{QStringLiteral("COD_EMPR"), QStringLiteral("COD_EMPL")};
    QStringList errors;
    bool terminated = false;
    ScreenAccess access;
    QStringList codes;
    QStringList names;
    // Stays -1 until a company is selected, which tells "none chosen" from the first company at
    // index 0.
    qsizetype selected = -1;
    // Indexed by the numeric value of SessionTool, so those values must stay within 0 and 1.
    bool tools[2] = {false, false};
    QString information;
};

/// A task window of another process, which writes down the messages it gets.
class MenuWindow {
public:
    // Starts the peer and waits until it prints its window handle. The output is kept in output_,
    // because the line may come in pieces and Messages() reads on from the same text.
    MenuWindow()
    {
        process_.start(BuiltPath(QStringLiteral("desktop-peer")),
                       {QStringLiteral("window"), QStringLiteral("TFrmAdmon")});
        const QRegularExpression ready(QStringLiteral("ventana (\\d+)"));
        while (process_.waitForReadyRead(10'000)) {
            output_ += QString::fromUtf8(process_.readAllStandardOutput());
            if (const auto match = ready.match(output_); match.hasMatch()) {
                handle_ = match.captured(1).toLongLong();
                return;
            }
        }
        ADD_FAILURE() << "no task window";
    }
    // Sends message 0 and gives the process ten seconds to end before killing it. Messages()
    // leaves out that same message.
    ~MenuWindow()
    {
        (void)SendTaskMessage(handle_, 0, 0, 0);
        if (!process_.waitForFinished(10'000))
            process_.kill();
    }
    [[nodiscard]] qint64 Handle() const { return handle_; }
    /// The messages it got so far, as "message wParam lParam".
    [[nodiscard]] QStringList Messages()
    {
        // Waits up to 300 ms for something new; running out of time is no error, since a test may
        // expect silence. The text is never cleared, so each call returns the messages from the
        // very beginning.
        process_.waitForReadyRead(300);
        output_ += QString::fromUtf8(process_.readAllStandardOutput());
        QStringList messages;
        for (const QString &line : output_.split(u'\n')) {
            if (line.startsWith(u"mensaje ") && line != u"mensaje 0 0 0")
                messages.append(line.mid(8));
        }
        return messages;
    }

private:
    QProcess process_;
    QString output_;
    qint64 handle_ = 0;
};

class StartUp : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running against a server that has no port.
    void SetUp() override { ASSERT_NE(server_.Port(), 0); }

    /// The session variables of a screen that the menu started for that user, with that task number.
    [[nodiscard]] static SessionVariables Handed(const QString &user,
                                                 const QString &taskNumber = QStringLiteral("48213"))
    {
        SessionVariables session;
        session.gStNombProg = QStringLiteral("KBiEmple");
        session.gStParSrv = QStringLiteral("127.0.0.1");
        session.gStParUsu = user;
        session.gStParPas = DemoPassword;
        // Company 2, type C and nine refusals, then the task number. Since these letters grant
        // nothing, a permission that a test sees granted was not taken from them.
        session.gStParEmp = QStringLiteral("2CNNNNNNNNN") + taskNumber;
        session.gStAliasCnx = QStringLiteral("TAVRIN");
        session.gStProtocolo = QStringLiteral("DCOM");
        return session;
    }

    // The start-up object lives only for this call; what it did is left in the session, the
    // connection and the form. A test that needs it afterwards has to create its own.
    SessionStartUp::Outcome Start(SessionVariables &session)
    {
        SessionStartUp startUp(session, connection_, form_);
        return startUp.Start();
    }

    /// The message of the error that the start-up stops with.
    QString Refusal(SessionVariables session)
    {
        try {
            Start(session);
        } catch (const Error &error) {
            return error.Message();
        }
        // A start that does not throw gives this text, so a comparison with an expected message
        // fails readably.
        return QStringLiteral("(sin error)");
    }

    static bool ProgramKeyExists(const QString &program)
    {
        return Registry().KeyExists(MenuHandOver::ProgramKey(program));
    }

    // Empty both when the key cannot be opened and when the value itself is empty; the tests treat
    // the two alike as a launch used up.
    static QString LaunchValue()
    {
        Registry registry;
        return registry.OpenKey(QString::fromUtf16(MenuHandOver::LaunchKey), false)
                   ? registry.ReadString(QString::fromUtf16(MenuHandOver::LaunchValue))
                   : QString();
    }

    // Must stay before connection_: members are initialised in the order they are declared, and
    // the connection asks the server for its port and certificate.
    DemoServer server_;
    ScreenConnection connection_{server_.Port(), server_.Certificate()};
    TestForm form_;
};

TEST_F(StartUp, SignsOnAScreenThatTheMenuStartedAndTellsTheMenu)
{
    const struct {
        const char16_t *user;
        // Modify, insert, delete, query and report, in the order in which the session's letters
        // are joined below.
        const char *letters;
        bool auditor;
    } cases[] = {{u"ANALISTA", "SSNSS", false}, {u"DIRECTOR", "SSSSS", false}, {u"AUDITOR", "NNNSS", true}};
    // One menu serves all three users, so its messages add up over the loop.
    MenuWindow menu;
    for (const auto &[user, letters, auditor] : cases) {
        SessionVariables session = Handed(QString::fromUtf16(user));
        // Each start uses the hand-over up, so every user needs a newly prepared one.
        const MenuHandOver::Launcher launcher;
        const_cast<MenuHandOver::Launcher &>(launcher).Prepare(session.gStNombProg, 48213, menu.Handle(), DemoPassword);

        ASSERT_EQ(Start(session), SessionStartUp::Outcome::Ready) << form_.errors.join(u'|').toStdString();
        EXPECT_TRUE(form_.errors.isEmpty()) << form_.errors.join(u'|').toStdString();
        const std::string effective =
            (session.gpStPerMod + session.gpStPerIns + session.gpStPerBor + session.gpStPerCon + session.gpStPerRep)
                .toStdString();
        EXPECT_EQ(effective, letters) << QString::fromUtf16(user).toStdString();
        EXPECT_EQ(session.gBoUsuaAudi, auditor) << QString::fromUtf16(user).toStdString();
        EXPECT_EQ(form_.access.edit, letters[0] == 'S') << QString::fromUtf16(user).toStdString();

        // The menu heard of the screen's window, and the hand-over is used up.
        EXPECT_EQ(session.gHandleTareas, menu.Handle());
        // The newest message is this user's, as the list still holds those of earlier rounds. It
        // carries the handle of the form's window.
        EXPECT_EQ(menu.Messages().back(), QStringLiteral("1029 %1 0").arg(form_.window.Handle()));
        EXPECT_FALSE(ProgramKeyExists(session.gStNombProg));
        EXPECT_TRUE(LaunchValue().isEmpty());
        EXPECT_FALSE(launcher.Pending()) << "the launch text was consumed";

        EXPECT_EQ(form_.codes, (QStringList{"1", "2"}));
        // An index into the codes: company "2" is the second of "1" and "2", hence 1.
        EXPECT_EQ(form_.selected, 1) << "the company of the launch";
        EXPECT_EQ(session.gStCodiEmpr, "2");
        EXPECT_EQ(session.applicationTag, 2);
        EXPECT_EQ(session.gStCodiUsua, QString::fromUtf16(user));
        EXPECT_GT(session.gInSessionID, 0);
        EXPECT_FALSE(session.gStDriver.isEmpty());
        EXPECT_TRUE(form_.information.startsWith(QStringLiteral("    Motor :") + session.gStDriver));
        // Cubes and mail merges come on once the session has a company.
        EXPECT_THAT(form_.tools, testing::ElementsAre(true, true));
    }
    // One announcement for each of the three starts, with none sent twice.
    EXPECT_EQ(menu.Messages().size(), 3);

    // The first start consumed the hand-over; a second one without a new launch is refused.
    EXPECT_EQ(Refusal(Handed(QStringLiteral("ANALISTA"))),
              QStringLiteral("Por favor ejecutar el programa a través del Menú de Tavrin."));
}

TEST_F(StartUp, EachRefusalGivesItsOwnMessage)
{
    // The probe takes a free port and gives it up at the end of the block, which leaves a number
    // where nothing is expected to listen.
    quint16 deadPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        deadPort = probe.serverPort();
    }
    // The wording of a failed connection is taken from a direct attempt instead of being written
    // down here. The start-up must then pass on that same text.
    QString unreachable;
    try {
        ScreenConnection direct(deadPort, server_.Certificate());
        direct.SetHost(QStringLiteral("127.0.0.1"));
        direct.SetConnected(true);
    } catch (const Error &error) {
        unreachable = error.Message();
    }
    ASSERT_FALSE(unreachable.isEmpty());

    const struct {
        const char *name;
        // Applied to the session after the hand-over is prepared, so each row spoils just one
        // thing in an otherwise valid start. The last row changes the shared connection instead.
        std::function<void(SessionVariables &)> change;
        bool fromMenu;
        QString message;
    } cases[] = {
        {"not from the menu", [](SessionVariables &) {}, false,
         QStringLiteral("Por favor ejecutar el programa a través del Menú de Tavrin.")},
        {"wrong password", [](SessionVariables &s) { s.gStParPas = QStringLiteral("otra clave"); }, true,
         QStringLiteral("Error al iniciar sesión: Usuario o clave no válidos.")},
        {"no type letter", [](SessionVariables &s) { s.gStParEmp = QStringLiteral("2XSSS"); }, true,
         QStringLiteral("Tipo de Usuario Invalido")},
        {"unreachable server", [&](SessionVariables &) { connection_.SetPort(deadPort); }, true, unreachable},
    };
    for (const auto &[name, change, fromMenu, message] : cases) {
        // Filled only for rows that come from the menu, and destroyed at the end of each round,
        // before the next one begins.
        std::optional<MenuHandOver::Launcher> launcher;
        if (fromMenu) {
            launcher.emplace();
            launcher->Prepare(QStringLiteral("KBiEmple"), 48213, 0, DemoPassword);
        }
        SessionVariables session = Handed(QStringLiteral("ANALISTA"));
        change(session);
        EXPECT_EQ(Refusal(session), message) << name;
        // Undoes the dead port of the last row, because the connection belongs to the fixture and
        // outlives the round.
        connection_.SetPort(server_.Port());
    }
}

TEST_F(StartUp, TheServersRefusalStandsAlsoWithTheMenusTaskNumber)
{
    MenuWindow menu;
    SessionVariables session = Handed(QStringLiteral("ANALISTA"));
    // The same unknown program goes into the session and the launch, so the hand-over itself fits
    // and the refusal comes from the server.
    session.gStNombProg = QStringLiteral("KNoExiste");
    MenuHandOver::Launcher launcher;
    launcher.Prepare(session.gStNombProg, 48213, menu.Handle(), DemoPassword);

    // Unlike the refusals above, this one does not throw: the form is shown the message and told
    // to terminate, and the caller learns of it from the outcome.
    EXPECT_EQ(Start(session), SessionStartUp::Outcome::Terminated);
    EXPECT_TRUE(form_.terminated);
    EXPECT_EQ(form_.errors, QStringList{"Tavrin\rEl usuario ANALISTA no tiene permisos en el programa KNoExiste."});
    EXPECT_TRUE(menu.Messages().isEmpty()) << "a refused screen is not announced";
    EXPECT_FALSE(ProgramKeyExists(session.gStNombProg));
}

TEST_F(StartUp, AScreenStartedByALinkTellsTheMenuFoundByItsClass)
{
    MenuWindow menu;
    SessionVariables session = Handed(QStringLiteral("DIRECTOR"));
    // The condition names COD_EMPL, which is among the form's query fields, and NRO_CONT, which is
    // not; the start must still end as Ready.
    session.gStParHpv = QStringLiteral(" AND cod_empl = 5 AND NRO_CONT = 1");
    // A link hands a launch text over but no program key.
    MenuHandOver::Launcher launcher;
    // Prepare is given no menu window, and deleting the program key leaves only the launch text.
    // The handle expected below can therefore not come from the hand-over.
    launcher.Prepare(session.gStNombProg, 1, 0, DemoPassword);
    Registry().DeleteKey(MenuHandOver::ProgramKey(session.gStNombProg));

    EXPECT_EQ(Start(session), SessionStartUp::Outcome::Ready) << form_.errors.join(u'|').toStdString();
    EXPECT_TRUE(session.gBoHipervinculo);
    EXPECT_EQ(session.gHandleTareas, menu.Handle());
    // A link is announced with 1030, where a start from the menu uses 1029.
    EXPECT_EQ(menu.Messages(), QStringList{QStringLiteral("1030 %1 0").arg(form_.window.Handle())});
    Registry links;
    ASSERT_TRUE(links.OpenKey(QStringLiteral("\\SOFTWARE\\TAVRIN"), false));
    // The value holds the form's application title.
    EXPECT_EQ(links.ReadString(QStringLiteral("VINCULOS")), "Empleados");
}

TEST_F(StartUp, ClosingTellsTheServerAndIgnoresItsErrors)
{
    SessionVariables session = Handed(QStringLiteral("DIRECTOR"));
    MenuHandOver::Launcher launcher;
    launcher.Prepare(session.gStNombProg, 48213, 0, DemoPassword);
    // Built here and not through Start(), because the same object is needed later to change the
    // company and to close.
    SessionStartUp startUp(session, connection_, form_);
    ASSERT_EQ(startUp.Start(), SessionStartUp::Outcome::Ready);
    startUp.ChangeCompany(QStringLiteral("1"));
    EXPECT_EQ(session.applicationTag, 1);
    // The server refuses a company that is not the user's; the start-up lets the form hear of it.
    EXPECT_THROW(startUp.ChangeCompany(QStringLiteral("9")), DatabaseError);
    startUp.Close();
    // The second Close() runs with a port that is not the server's. An exception escaping from
    // either call would fail the test, so none needs to be checked for.
    connection_.SetPort(1);
    startUp.Close();
}

} // namespace
} // namespace tavrin
