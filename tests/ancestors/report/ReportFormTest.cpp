/*
 * Runs the employee report screen, and an older build of it, against a demo server and a scripted
 * translation service, then reads back captions, session fields and report texts. The fixture
 * writes the service's address into the server's database; a case fills the session as the menu
 * would, prepares the hand-over, builds the screen and calls FormCreate. The session is shared by
 * the whole process, so it has to be filled before FormCreate uses it. The access check at the end
 * is a plain table that needs neither server nor screen.
 */
#include "ancestors/report/Abernil.h"
#include "ancestors/report/ReportStartUp.h"
#include "ancestors/session/MenuHandOver.h"
#include "companions/orvadel/LanguageService.h"
#include "components/grid/DesktopColor.h"
#include "framework/controls/SDBControls.h"
#include "hosts/screens/ReporteEmpleados.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/core/Value.h"
#include "platform/report/ReportPreview.h"

#include "tests/support/server/DemoServer.h"
#include "tests/support/server/MenuLaunch.h"
#include "tests/support/widgets/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::HasSubstr;

/// The English of the employee report, as the translation service answers it for language 2.
const QJsonObject EnglishReport{
    {QStringLiteral("textos"), QJsonObject{{QStringLiteral("frmRepEmpleados"), QStringLiteral("Employee report")},
                                           {QStringLiteral("BitBtnPrelimin"), QStringLiteral("&Preview")},
                                           {QStringLiteral("BitBtnPrelimin.hint"), QStringLiteral("Print preview")},
                                           {QStringLiteral("BitBtnImprimir"), QStringLiteral("&Print")},
                                           {QStringLiteral("DBQbe1"), QStringLiteral("&Selection")},
                                           {QStringLiteral("Label1"), QStringLiteral("Report subtitle")},
                                           {QStringLiteral("Archivo1"), QStringLiteral("&File")},
                                           {QStringLiteral("Exportar1"), QStringLiteral("E&xport")}}}};

/// How the translation service behaves in a case.
enum class Service { Answers, Down, Slow, Fault, Malformed };

// The order of the fields matters: the handler inside service_ captures this and reads languages_,
// behaviour_ and requests_, so these are declared before it and outlive it on destruction.
class ReportForm : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(server_.Port(), 0);
        // Listening comes before the UPDATE below, because the address stored in the database is
        // the one the service has once it is listening.
        ASSERT_TRUE(service_.Listen());
        // A slow service is given up after a short wait, so that the screen goes on.
        const QString textos = LocalPath(QStringLiteral("c:\\Tavrin\\Version\\textos.ini"));
        QDir().mkpath(QFileInfo(textos).absolutePath());
        // The wait of 400 has to stay well under the 3000 with which service_ delays its slow
        // answer. With a longer wait the translation would arrive and the slow case would find
        // English captions.
        Profile(textos).WriteString(QStringLiteral("ORVADEL"), QStringLiteral("Espera"), QStringLiteral("400"));
        Execute(QStringLiteral("UPDATE GN_WEBSE SET WES_URLU = :URL WHERE TIP_SERV = 'EML'"),
                {service_.Address(QStringLiteral("/SKWsOrvadel.svc/soap"))});
    }

    // The values are given without names, so their order must follow the order of the colon
    // parameters in the statement.
    void Execute(const QString &statement, const QVariantList &values = {}) { server_.Execute(statement, values); }

    // Replaces the whole session, so nothing that an earlier case set remains. The company code is
    // put in front of a fixed tail: company 2 gives a text that starts with 2C, where C is the
    // type letter, and ends in 48213, the number that is also handed to the launcher.
    static void Fill(SessionVariables &session, const QString &user, const QString &company)
    {
        session = MenuLaunch(QStringLiteral("KBiRepem"), user, company + QStringLiteral("CNNNNNNNNN48213"));
    }

    /// The employee report as the menu starts it for that user in that company, shown and started.
    std::unique_ptr<TFrmRepEmpleados> Start(const QString &user, const QString &company)
    {
        Fill(Upararep::Session, user, company);
        launcher_.Prepare(QStringLiteral("KBiRepem"), 48213, 0, DemoPassword);
        auto screen = std::make_unique<TFrmRepEmpleados>();
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        // FormCreate is called by hand once the window is exposed. Its result is dropped here, so
        // a caller has to check Started() before it relies on the screen.
        screen->FormCreate();
        return screen;
    }

    // Qt emits activated for a choice made by a person and not for setCurrentIndex, so the signal
    // is sent by hand as if the clerk had picked the entry. The index is a place in the list, not
    // a code: 0 is company 1 and 1 is company 2. Pending events run before the caller looks at the
    // result.
    static void ChangeCompany(TFrmRepEmpleados &screen, int index)
    {
        screen.cmbEmpresa->setCurrentIndex(index);
        Q_EMIT screen.cmbEmpresa->activated(index);
        QApplication::processEvents();
    }

    /// The captions a person reads on the screen's buttons and menus.
    static QStringList Captions(const TFrmRepEmpleados &screen)
    {
        // The order is that of spanish_ and english_, since the lists are compared as a whole. A
        // caption added here needs its text at the same place in both.
        return {screen.windowTitle(),      screen.BitBtnPrelimin->text(), screen.BitBtnImprimir->text(),
                screen.DBQbe1->text(),     screen.Label1->text(),         screen.MnArchivo->title(),
                screen.MnExportar->title()};
    }

    // These come from the screen itself and not from the service, which is why they are also what
    // a failed translation has to leave behind.
    const QStringList spanish_{"Tavrin - Reportes - Reporte de empleados",
                               "&Preliminar",
                               "&Imprimir",
                               "&Selección",
                               "Subtítulo Reporte",
                               "&Archivo",
                               "E&xportar"};
    const QStringList english_{"Employee report", "&Preview", "&Print", "&Selection",
                               "Report subtitle", "&File",    "E&xport"};

    DemoServer server_{12, QStringLiteral("127.0.0.1")};
    MenuHandOver::Launcher launcher_;
    // The texts are found by language number and then by program, so the key here must be the
    // program name that Fill and the launcher use.
    LanguageService languages_{
        QJsonObject{{QStringLiteral("2"), QJsonObject{{QStringLiteral("KBiRepem"), EnglishReport}}}}};
    // Read anew at each request, so a case can start a screen with a working service and let it
    // fail afterwards.
    Service behaviour_ = Service::Answers;
    // Counts requests before the answer is chosen, so failing ones count too.
    int requests_ = 0;
    HttpService service_{[this](const HttpRequest &request) {
        ++requests_;
        switch (behaviour_) {
        case Service::Slow:
            // The body is the correct translation and merely comes late. A screen that waited for
            // it would turn English, and the case would notice.
            return HttpAnswer{200, "text/xml", languages_.Answer(request).body, 3000};
        case Service::Fault:
            return SoapFault(QStringLiteral("s:Server"), QStringLiteral("Servicio en mantenimiento"));
        case Service::Malformed:
            // The HTTP reply itself is a normal 200; the envelope breaks off inside a tag, so the
            // failure appears when the XML is read.
            return HttpAnswer{200, "text/xml",
                              "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Bo"};
        default:
            return languages_.Answer(request);
        }
    }};
};

// Goes from company 2 to 1 and back to 2 on one screen. The way back to Spanish is the harder
// half, because the screen's own captions must still be known after the English ones have replaced
// them.
TEST_F(ReportForm, TheScreenChangesLanguageWithItsCompany)
{
    const auto screen = Start(QStringLiteral("DIRECTOR"), QStringLiteral("2"));
    ASSERT_TRUE(screen->Started());
    EXPECT_EQ(screen->cmbEmpresa->SelectedCode(), "2");
    EXPECT_EQ(Upararep::Session.applicationTag, 2);
    EXPECT_EQ(screen->pnlPrograma->text(), "KBiRepem");
    EXPECT_THAT(screen->InfoBde->text().toStdString(), HasSubstr("Protocolo: DCOM"));
    EXPECT_EQ(screen->dbtEmpresa->text(), "SICARIBE");
    EXPECT_EQ(Captions(*screen), english_) << "the second company reports in English";
    EXPECT_EQ(screen->BitBtnPrelimin->toolTip(), "Print preview");
    Screenshot(*screen, QStringLiteral("reporte-empleados-ingles"));

    ChangeCompany(*screen, 0);
    EXPECT_EQ(Upararep::Session.gStCodiEmpr, "1");
    EXPECT_EQ(screen->dbtEmpresa->text(), "CANDINAS");
    EXPECT_EQ(Captions(*screen), spanish_) << "the first company speaks the screen's own language";
    EXPECT_EQ(screen->BitBtnPrelimin->toolTip(), "Presentación Preliminar");
    Screenshot(*screen, QStringLiteral("reporte-empleados"));

    ChangeCompany(*screen, 1);
    EXPECT_EQ(Captions(*screen), english_);

    // The status line tells whether the clerk works in the company that the menu gave.
    const auto panels = [&] {
        // Collects the background of the four status panels, so that one comparison shows whether
        // they changed together.
        QList<QColor> colours;
        for (const QLabel *panel : {screen->PnlHint, screen->pnlUsuario, screen->pnlPrograma, screen->pnlEmpresa})
            colours.append(panel->palette().color(QPalette::Window));
        return colours;
    };
    // The menu gave company 2. Index 1 therefore keeps the button colour on all four panels, and
    // index 0, company 1, turns them to the tooltip colour.
    const QColor started = QColor::fromRgb(SystemColor::BtnFace), other = QColor::fromRgb(SystemColor::InfoBk);
    EXPECT_EQ(panels(), (QList<QColor>{started, started, started, started}));
    ChangeCompany(*screen, 0);
    EXPECT_EQ(panels(), (QList<QColor>{other, other, other, other}));
    ChangeCompany(*screen, 1);

    // Tab goes from the company to the parameters, the grid (empty until a search) and the buttons.
    EXPECT_EQ(TabStops(*screen->cmbEmpresa, 3), (QStringList{"cmbEmpresa", "EdtTitulo", "DBGFrm", "BitBtnPrelimin"}));
    // TabStops names the starting control first, so a count of 2 gives three names. This chain
    // begins where the one above ended.
    EXPECT_EQ(TabStops(*screen->BitBtnPrelimin, 2), (QStringList{"BitBtnPrelimin", "BitBtnImprimir", "DBQbe1"}));
}

// Each failure gets a new screen that starts in company 1 while the service works and then moves
// to company 2, whose texts would be English. Spanish captions after the move show that the
// failure changed nothing, and the search and preview show that the screen still works.
TEST_F(ReportForm, AServiceThatFailsLeavesTheScreenUsableInSpanish)
{
    for (const Service failure : {Service::Down, Service::Slow, Service::Fault, Service::Malformed}) {
        // The number marks the failure in a test message: 1 is Down, 2 Slow, 3 Fault and 4
        // Malformed.
        const int which = int(failure);
        behaviour_ = Service::Answers;
        const auto screen = Start(QStringLiteral("DIRECTOR"), QStringLiteral("1"));
        ASSERT_TRUE(screen->Started()) << which;
        EXPECT_EQ(Captions(*screen), spanish_) << which;

        behaviour_ = failure;
        // The handler has no answer for Down. Closing the service makes the request fail before
        // any handler runs.
        if (failure == Service::Down)
            service_.Close();
        ChangeCompany(*screen, 1);
        // The tag follows the company even when no translation came, so it does not tell which
        // language the captions are in.
        EXPECT_EQ(Upararep::Session.applicationTag, 2) << which;
        EXPECT_EQ(screen->dbtEmpresa->text(), "SICARIBE") << which;
        EXPECT_EQ(Captions(*screen), spanish_) << which;

        // The clerk goes on: a search finds the company's employees and the preview shows them.
        screen->DBQbe1->Kquery(QString());
        ASSERT_GT(screen->CdsEmpleados->RecordCount(), 0) << which;
        // Set up before the click, because the preview opens during the click and this handler is
        // what closes it.
        ExpectDialog preview([&](QWidget &dialog) {
            EXPECT_EQ(dialog.windowTitle(), screen->ApplicationTitle()) << which;
            dialog.close();
        });
        screen->BitBtnPrelimin->click();
        if (failure == Service::Down) {
            // Port 0 lets the system choose a free port, which need not be the earlier one. The
            // address is therefore written to the database again before the next round.
            ASSERT_TRUE(service_.Listen(QHostAddress::LocalHost, 0));
        }
        Execute(QStringLiteral("UPDATE GN_WEBSE SET WES_URLU = :URL WHERE TIP_SERV = 'EML'"),
                {service_.Address(QStringLiteral("/SKWsOrvadel.svc/soap"))});
    }
}

// Follows the selection through its three states: no search yet gives a message instead of a
// preview, a search without a picked row stands for all employees, and picked rows narrow the
// report.
TEST_F(ReportForm, ThePreviewListsTheSelectedEmployees)
{
    const auto screen = Start(QStringLiteral("ANALISTA"), QStringLiteral("1"));
    ASSERT_TRUE(screen->Started());
    {
        ExpectDialog error([](QWidget &dialog) {
            EXPECT_THAT(WindowText(dialog).toStdString(), HasSubstr("No hay empleados para el reporte"));
            dialog.close();
        });
        screen->BitBtnPrelimin->click();
    }
    screen->DBQbe1->Kquery(QString());
    const TDataSet &data = *screen->CdsEmpleados;
    // Rows 0 and 2 are picked below with one row left between them, so at least three are needed.
    ASSERT_GE(data.RecordCount(), 3);
    QApplication::processEvents();
    EXPECT_EQ(int(screen->SelectedRows().size()), data.RecordCount()) << "nothing picked is everyone";
    screen->DBGFrm->selectRow(0);
    // A second selectRow could drop row 0, so row 2 is added through the selection model. The Rows
    // flag extends the one cell index to its whole row.
    screen->DBGFrm->selectionModel()->select(screen->DBGFrm->model()->index(2, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(screen->SelectedRows(), (std::vector<int>{0, 2}));
    // Asking for the prepared pages directly, without a preview window, lets the test read the
    // text of each printed item.
    const PreparedReport report = screen->PrepararReporte();
    QStringList texts;
    for (const PreparedPage &page : report.pages) {
        for (const PreparedItem &item : page.items)
            texts.append(item.text);
    }
    // The expected names are read from the dataset, so the test does not depend on who the demo
    // employees are.
    const auto name = [&](int row) {
        return data.ValueAt(row, data.FieldByName(QStringLiteral("NOM_EMPL"))).toString();
    };
    EXPECT_TRUE(texts.contains(name(0)));
    EXPECT_TRUE(texts.contains(name(2)));
    // The total counts the two picked rows and not the three or more records of the dataset.
    EXPECT_TRUE(texts.contains(QStringLiteral("Empleados: 2")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Confecciones Andinas S.A.S.")));
}

// State V needs the menu's hand-over: with it the screen goes on, without it the start is refused.
// State A goes on without a hand-over, yet a wrong password is refused even when one was prepared.
TEST_F(ReportForm, TheSignOnsAnswerDecidesWhetherTheScreenGoesOn)
{
    // The server answers the sign-on of a user in state "V" with 2 and a whole reply; a wrong password with 1.
    const struct {
        const char *state;
        // Null keeps the password that Fill put in the session.
        const char *password;
        bool fromMenu;
        // Null means that FormCreate must succeed; otherwise this is a part of the message that
        // the screen has to show.
        const char *refusal;
    } cases[] = {
        {"V", nullptr, true, nullptr},
        {"V", nullptr, false,
         "No ha ejecutado el programa a través del Menú TAVRIN HCM o el tiempo de sesión ha sido superado."},
        {"A", nullptr, false, nullptr},
        {"A", "otra clave", true, "Error al iniciar sesión: Usuario o clave no válidos."},
    };
    for (const auto &[state, password, fromMenu, refusal] : cases) {
        const std::string row =
            std::string(state) + (password ? " clave errada" : "") + (fromMenu ? " desde el menú" : " sin el menú");
        Execute(QStringLiteral("UPDATE GN_USUAR SET EST_USUA = :ESTADO WHERE COD_USUA = 'ANALISTA'"),
                {QString::fromLatin1(state)});
        // Filled again for each row, so a wrong password does not reach the next one. The
        // replacement below has to come after this call, which would overwrite it.
        Fill(Upararep::Session, QStringLiteral("ANALISTA"), QStringLiteral("1"));
        if (password)
            Upararep::Session.gStParPas = QString::fromUtf8(password);
        if (fromMenu)
            launcher_.Prepare(QStringLiteral("KBiRepem"), 48213, 0, DemoPassword);
        auto screen = std::make_unique<TFrmRepEmpleados>();
        screen->show();
        // Optional, so that a dialog is expected just in the rows with a refusal. It is declared
        // outside the if because it must still be there when FormCreate runs.
        std::optional<ExpectDialog> refused;
        if (refusal)
            refused.emplace([&, refusal = refusal](QWidget &dialog) {
                EXPECT_THAT(WindowText(dialog).toStdString(), HasSubstr(refusal)) << row;
                dialog.close();
            });
        EXPECT_EQ(screen->FormCreate(), refusal == nullptr) << row;
        // Refused before the user check: no companies were read, and the screen stays to show why.
        EXPECT_EQ(screen->cmbEmpresa->count(), refusal ? 0 : 2) << row;
        EXPECT_FALSE(screen->Terminated()) << row;
    }
}

// The older build has a session of its own in the Abernil namespace. That one is filled here, and
// ChangeCompany is not used because it takes the newer screen's type.
TEST_F(ReportForm, TheOlderBuildReadsTheCompanyRecordOnceAndDoesNotTranslate)
{
    Fill(Abernil::Upararep::Session, QStringLiteral("DIRECTOR"), QStringLiteral("2"));
    launcher_.Prepare(QStringLiteral("KBiRepem"), 48213, 0, DemoPassword);
    Abernil::TfrmFormaReporte screen;
    screen.show();
    ASSERT_TRUE(screen.FormCreate());
    EXPECT_EQ(screen.cmbEmpresa->SelectedCode(), "2");
    EXPECT_EQ(screen.dbtEmpresa->text(), "CANDINAS") << "the first company record, whatever the company";
    EXPECT_EQ(screen.BitBtnPrelimin->text(), "&Preliminar") << "the older build speaks only Spanish";
    screen.cmbEmpresa->setCurrentIndex(0);
    Q_EMIT screen.cmbEmpresa->activated(0);
    QApplication::processEvents();
    EXPECT_EQ(Abernil::Upararep::Session.gStCodiEmpr, "1");
    EXPECT_EQ(screen.dbtEmpresa->text(), "CANDINAS");
    // GoogleTest builds a new fixture for each test, so the zero covers both the start and the
    // change of company.
    EXPECT_EQ(requests_, 0) << "nor asks the translation service";
}

// The position is the place of the type letter counted from 1, so a company code of two digits
// moves it from 2 to 3. Types D and A open the report with no S at all, and A also marks an
// auditor.
TEST(ReportAccess, DecidesByTheTypeLetterAndTheFifthLetterOnly)
{
    // With type C the fifth letter after it decides. In 1CNNNNSNNNN0 that letter is S and the
    // report opens; in 1CSSSSNSSSS0 it is N and the report stays shut, although the other letters
    // are S. 1CSSSS ends after four letters and is refused, as are the unlisted type X and the
    // empty text.
    const struct {
        const char *text;
        int position;
        bool opens, auditor;
    } cases[] = {
        {"1CNNNNSNNNN0", 2, true, false},
        {"1CSSSSNSSSS0", 2, false, false},
        {"1CSSSS", 2, false, false},
        {"12DNNNNNNNNN0", 3, true, false},
        {"1ANNNNNNNNN0", 2, true, true},
        {"1XSSSSSSSSS0", 2, false, false},
        {"", 0, false, false},
    };
    for (const auto &[text, position, opens, auditor] : cases) {
        const ReportStartUp::Access access = ReportStartUp::ReportAccess(QString::fromLatin1(text), position);
        EXPECT_EQ(access.opens, opens) << text;
        EXPECT_EQ(access.auditor, auditor) << text;
    }
}

} // namespace
} // namespace tavrin
