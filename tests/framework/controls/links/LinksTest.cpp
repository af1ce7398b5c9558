/*
 * Covers two components that read their data from a test server: a label that opens a web page
 * with the current row as a filter, and a hint that names the ancestors of a tree node. The label
 * tests share one company dataset through Companies and configure the label with Configure, while
 * a recorder stands in for the browser so that its arguments can be read back. The hint tests load
 * a small tree that includes an orphan and a cycle, then compare the finished text.
 */
#include "framework/controls/SClientDataSet.h"
#include "framework/controls/SDBHiperText.h"
#include "framework/controls/SHint.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"

#include "tests/components/ServerScreen.h"
#include "tests/platform/widgets/controls/Typing.h"
#include "tests/support/recorder/ProgramRecorder.h"
#include "tests/support/widgets/WindowTest.h"

#include <QTest>

namespace tavrin {
namespace {

class HyperText : public ServerScreen {
protected:
    void SetUp() override
    {
        ServerScreen::SetUp();
        // The code, CLID, page and name of this program reappear in that order in the expected
        // link. The second program has an empty CLID and serves the error case.
        Sql().Execute("INSERT INTO GN_PROGR (COD_PROG, PRO_CODI, PRO_NOMB, PRO_DURL, PRO_CLID) VALUES "
                      "('KNMCNOAV', 'KNMCNOAV', 'Empresas', 'empresas.htm', 'C123')");
        Sql().Execute("INSERT INTO GN_PROGR (COD_PROG, PRO_CODI, PRO_NOMB, PRO_DURL, PRO_CLID) VALUES "
                      "('SINCLID', 'SINCLID', 'Sin', 'sin.htm', '')");
        // The doubled quote is SQL escaping, so the stored name is O'Neil Ltda. with one quote.
        // The label has to double it again when it builds its filter.
        Sql().Execute("UPDATE GN_EMPRE SET NOM_EMPR = 'O''Neil Ltda.' WHERE COD_EMPR = 1");
    }

    // Opens the dataset on first use and returns the same one afterwards, so a test can move its
    // cursor or edit its row and the label sees the change.
    SClientDataSet &Companies()
    {
        if (!companies_) {
            companies_ = std::make_unique<SClientDataSet>();
            companies_->SetRemoteServer(&Connection());
            companies_->SetProviderName("DtsPTemporal");
            companies_->SetSQLLines({"SELECT COD_EMPR, NOM_EMPR, PAI_EMPR FROM GN_EMPRE ORDER BY COD_EMPR"});
            companies_->Open();
        }
        return *companies_;
    }

    // Sets the dataset before the field list, because the label checks the fields against the
    // dataset. Calling it again restores these properties, but SValidarCampos is not among them.
    void Configure(SDBHiperText &label)
    {
        label.setText("Ver empresa");
        label.SetSDataSet(&Companies());
        label.SetSFields({"COD_EMPR", "NOM_EMPR"});
        label.SetSMainTable("GN_EMPRE");
        label.SetSWebServer("web.empresa.co:8080");
        label.SetSLinkProgram("KNMCNOAV");
        label.SetSBrowser(browser_.Path());
    }

    std::unique_ptr<SClientDataSet> companies_;
    const ProgramRecorder browser_{"navegador"};
};
TAVRIN_SCREEN_ON_BOTH(HyperText);

TEST_P(HyperText, OpensTheGatewayWithTheRowAsFilter)
{
    SDBHiperText label;
    Configure(label);
    // No names to send were set, so they were taken from the accepted field list.
    EXPECT_EQ(label.SFieldsDes(), QStringList({"COD_EMPR", "NOM_EMPR"}));
    // Numbers are written bare and text is quoted, with inner quotes doubled.
    EXPECT_EQ(label.Filter(), "GN_EMPRE.COD_EMPR=1 AND GN_EMPRE.NOM_EMPR='O''Neil Ltda.'");
    label.show();
    QTest::mouseClick(&label, Qt::LeftButton, {}, label.rect().center());
    QStringList arguments = browser_.Arguments();
    ASSERT_EQ(arguments.size(), 1);
    // Encoded spaces are turned back so that the filter can be compared as readable text. The
    // quotes around the address are part of the argument itself.
    EXPECT_EQ(arguments[0].replace("%20", " "),
              "\"http://web.empresa.co:8080/nolvocgi/sgngener.dll/opcion1?KNMCNOAV&C123&empresas.htm&Empresas&.&"
              "GN_EMPRE.COD_EMPR=1 AND GN_EMPRE.NOM_EMPR='O''Neil Ltda.'\"");
}

TEST_P(HyperText, WithoutCheckingTheFieldsItReadsThroughItsOwnConnection)
{
    SDBHiperText label;
    Configure(label);
    // The connection stays open: a signed-on connection that closed would serve the next click nothing.
    const std::unique_ptr<TSocketConnection> own = server_->SignedOn();
    // Both set by name, as a stored form sets them.
    ASSERT_TRUE(label.setProperty("SValidarCampos", false));
    // The property is declared with the base pointer type, so the variant has to hold a
    // TRemoteServer pointer rather than one to the derived class.
    ASSERT_TRUE(label.setProperty("SRemoteServer", QVariant::fromValue<TRemoteServer *>(own.get())));
    label.Link();
    label.Link();
    // The second link shows that the first left the connection usable. The browser runs as a
    // separate program, so both runs are awaited before the arguments are read.
    ASSERT_TRUE(browser_.WaitForRuns(2));
    EXPECT_TRUE(browser_.Arguments()[0].contains("KNMCNOAV&C123&empresas.htm&Empresas&.&GN_EMPRE.COD_EMPR=1"));
}

TEST_P(HyperText, NullValuesAndOtherNames)
{
    Sql().Execute("INSERT INTO GN_EMPRE (COD_EMPR, NOM_EMPR) VALUES (3, 'Tres')");
    SDBHiperText label;
    Configure(label);
    // An accepted list also resets the names to send, so SetSFieldsDes has to come after this
    // call.
    label.SetSFields({"PAI_EMPR", "NOM_EMPR"});
    label.SetSFieldsDes({"PAIS", "NOMBRE"});
    Companies().Locate("COD_EMPR", 3);
    // PAI_EMPR was not inserted and is null, and a null number is sent as 0. The values come from
    // the source fields, the names from the second list.
    EXPECT_EQ(label.Filter(), "GN_EMPRE.PAIS=0 AND GN_EMPRE.NOMBRE='Tres'");
    Companies().Edit();
    // A null text is sent as one blank between quotes. The filter is built on each call, so it
    // already reflects the unposted edit.
    Companies().FieldByName("NOM_EMPR").Clear();
    EXPECT_EQ(label.Filter(), "GN_EMPRE.PAIS=0 AND GN_EMPRE.NOMBRE=' '");
    Companies().Cancel();
}

TEST_P(HyperText, TellsWhatIsMissingAndOpensNothing)
{
    SDBHiperText label;
    Configure(label);
    // Each case spoils one setting of an otherwise complete label, so the message can only come
    // from that setting.
    const struct {
        std::function<void()> change;
        const char *message;
    } cases[] = {
        {[&] { label.SetSLinkProgram("SINCLID"); }, "El CLID del programa \"SINCLID\" esta vacío."},
        {[&] { label.SetSLinkProgram("NOHAY"); }, "El programa \"NOHAY\" no existe."},
        {[&] { label.SetSWebServer({}); }, "No se ha especificado la propiedad \"SWebServer\"."},
        {[&] { label.SetSValidarCampos(false); }, "No se ha especificado la propiedad \"SRemoteServer\"."},
        {[&] { label.SetSDataSet(nullptr); }, "No se ha especificado la propiedad \"SDataSet\"."},
    };
    for (const auto &[change, message] : cases) {
        // Undoes the previous case. The field check is switched on separately because Configure
        // leaves it alone.
        Configure(label);
        label.SetSValidarCampos(true);
        change();
        ExpectDialog tell([&](QWidget &box) {
            EXPECT_TRUE(WindowText(box).contains(QString::fromUtf8(message))) << WindowText(box).toStdString();
            Press(box, "Aceptar");
        });
        EXPECT_THROW(label.Link(), Abort) << "a silent end once the user was told";
    }
    // Checked after the loop, so it covers every case: a link that fails must not start the
    // browser.
    EXPECT_TRUE(browser_.Runs().isEmpty());
}

TEST_P(HyperText, RefusesFieldsThatTheDatasetLacks)
{
    SDBHiperText label;
    ASSERT_TRUE(label.setProperty("SDataSet", QVariant::fromValue<TDataSet *>(&Companies())));
    {
        ExpectDialog tell([](QWidget &box) {
            EXPECT_TRUE(WindowText(box).contains("El campo \"NO_HAY\" no existe en el SDataSet."));
            Press(box, "Aceptar");
        });
        label.SetSFields({"COD_EMPR", "NO_HAY"});
    }
    EXPECT_EQ(label.SFields(), QStringList({"COD_EMPR", "NO_HAY"})) << "the list is kept, as typed";
    EXPECT_TRUE(label.SFieldsDes().isEmpty()) << "the names to send follow only a list that was accepted";
    // A valid list is accepted and gives one source field, so the two names set below no longer
    // match it in number.
    label.SetSFields({"COD_EMPR"});
    ExpectDialog warn([](QWidget &box) {
        EXPECT_TRUE(WindowText(box).contains("La cantidad de campos origen(SFields) debe ser igual"));
        Press(box, "Aceptar");
    });
    label.SetSFieldsDes({"A", "B"});
}

TEST_P(HyperText, LightsUpUnderThePointer)
{
    SDBHiperText label;
    Configure(label);
    label.resize(120, 30);
    label.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
    QTest::mouseMove(&label, QPoint(30, 15));
    // The pointer move reaches the label through the event loop, so the state is awaited.
    EXPECT_TRUE(Eventually([&] { return label.Hot(); }));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(label.font().underline());
    Screenshot(label, "hipertexto-encendido");
    QEvent leave(QEvent::Leave);
    // sendEvent delivers the event before it returns, which is why the following checks need no
    // waiting.
    QApplication::sendEvent(&label, &leave);
    EXPECT_FALSE(label.Hot());
    EXPECT_FALSE(label.font().underline());
}

TEST(HyperTextLook, ADisabledCaptionIsEngraved)
{
    SDBHiperText label;
    label.setText("Ver empresa");
    QFont font = label.font();
    // Smoothed letter edges would blend colours, and the pixel comparison needs the exact light
    // and dark palette colours.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setPointSize(14);
    label.setFont(font);
    label.resize(160, 30);
    const QRgb light = label.palette().color(QPalette::Active, QPalette::Light).rgba();
    const QRgb dark = label.palette().color(QPalette::Active, QPalette::Dark).rgba();
    // For each colour, whether some pixel has it and the pixel one up and to the left has the other.
    auto colours = [&] {
        const QImage image = label.grab().toImage();

        bool lightBelowDark = false;
        bool darkSeen = false;
        // Both loops start at 1 because each pixel is compared with its upper left neighbour: a
        // light pixel at (5, 5) counts when (4, 4) is dark.
        for (int y = 1; y < image.height(); ++y) {
            for (int x = 1; x < image.width(); ++x) {
                const QRgb here = image.pixel(x, y);
                darkSeen = darkSeen || here == dark;
                lightBelowDark = lightBelowDark || (here == light && image.pixel(x - 1, y - 1) == dark);
            }
        }
        return std::pair(darkSeen, lightBelowDark);
    };
    label.setEnabled(false);
    // The engraving is a dark caption over a light copy shifted one pixel down and to the right,
    // so both results must be true.
    EXPECT_EQ(colours(), std::pair(true, true));
    Screenshot(label, "hipertexto-deshabilitado");
    label.setEnabled(true);
    EXPECT_EQ(colours(), std::pair(false, false)) << "an enabled caption is drawn once, in the text colour";
}

class TreeHint : public ServerScreen {
protected:
    void SetUp() override
    {
        ServerScreen::SetUp();
        // Nodes 1, 11 and 111 form a straight branch. Node 5 names a parent that does not exist, 7
        // and 8 are each other's parent, and 9 enters that loop through 8.
        const struct {
            const char *code, *name, *parent;
            int level;
        } nodes[] = {
            {"1", "GERENCIA GENERAL", "", 1}, {"11", "DIRECCIÓN FINANCIERA", "1", 2},
            {"111", "NÓMINA", "11", 3},       {"5", "HUÉRFANO", "99", 3},
            {"7", "SIETE", "8", 1},           {"8", "OCHO", "7", 2},
            {"9", "NUEVE", "8", 3},
        };
        for (const auto &[code, name, parent, level] : nodes)
            Sql().Execute("INSERT INTO GN_ARBOL (EMP_CODI, TAR_CODI, ARB_CODI, ARB_NOMB, ARB_PADR, NAR_CODI) VALUES "
                          "(1, 2, :CODIGO, :NOMBRE, :PADRE, :NIVEL)",
                          {{"CODIGO", code}, {"NOMBRE", QString::fromUtf8(name)}, {"PADRE", parent}, {"NIVEL", level}});
        // The level names are kept apart from the nodes; a node's level number chooses the word
        // before its code in the hint.
        for (const auto &[level, name] : {std::pair{1, "GERENCIA"}, {2, "DIRECCIÓN"}, {3, "ÁREA"}})
            Sql().Execute("INSERT INTO GN_NARBO VALUES (1, 2, :NIVEL, :NOMBRE)",
                          {{"NIVEL", level}, {"NOMBRE", QString::fromUtf8(name)}});
    }

    // Builds a fresh hint for one node of company 1 and tree type 2, the keys under which the
    // fixture stores its rows.
    QString HintOf(const char *node)
    {
        SHint hint;
        // Set as a stored form sets it.
        EXPECT_TRUE(hint.setProperty("RemoteServer", QVariant::fromValue<TRemoteServer *>(&Connection())));
        hint.Setemp_codi(1);
        hint.Settar_codi(2);
        hint.Setarb_codi(node);
        hint.GetHint();
        return hint.Hint();
    }
};
TAVRIN_SCREEN_ON_BOTH(TreeHint);

TEST_P(TreeHint, ShowsTheAncestorsFromTheRoot)
{
    // Only the letters a to z are turned to lower case.
    EXPECT_EQ(HintOf("111"),
              QString::fromUtf8("Gerencia: 1 - Gerencia general\r\nDirecciÓn: 11 - DirecciÓn financiera"));
    // Only ancestors are listed, root first: 111 gives the lines for 1 and 11, while 11 gives just
    // the line for 1.
    EXPECT_EQ(HintOf("11"), "Gerencia: 1 - Gerencia general");
    EXPECT_EQ(HintOf("1"), "") << "the node itself is no line";
    EXPECT_EQ(HintOf("5"), "") << "a parent that is not found";
    EXPECT_EQ(HintOf("NO"), "");
    // From 9 the walk goes to 8, then 7, then would reach 8 again and stops. Reversed, that leaves
    // the lines for 7 and 8.
    EXPECT_EQ(HintOf("9"), QString::fromUtf8("Gerencia: 7 - Siete\r\nDirecciÓn: 8 - Ocho"))
        << "a cycle ends where it comes back";
}

TEST_P(TreeHint, AFailureIsExplained)
{
    SHint hint;
    // The node is set but no remote server is, so GetHint cannot read the tree. The error must
    // carry the introductory line in front of the cause.
    hint.Setarb_codi("1");
    try {
        hint.GetHint();
        ADD_FAILURE();
    } catch (const Error &error) {
        EXPECT_TRUE(error.Message().startsWith("Se generó el siguiente error:\r")) << error.what();
    }
}

} // namespace
} // namespace tavrin
