/*
 * Covers the picker that gathers mail addresses and hands the chosen ones to the desktop's mail
 * program. Fill reads the people of one origin into KsLstCdgA, the user moves some to KsLstCdgB,
 * and Enviar passes on what stands there. Both lists keep the shown names and the entries of
 * Codigos() in step, row by row. Reading needs a server, so the picker gets its user and
 * connection before CheckUser and Fill; the tests of moving and sending fill the lists by hand and
 * need neither.
 */
#include "components/lists/KsCodigos.h"
#include "notes/mail/UCorreo.h"

#include "tests/notes/fixture/NotesServer.h"
#include "tests/support/core/Sandbox.h"
#include "tests/support/recorder/ProgramRecorder.h"
#include "tests/support/widgets/WindowTest.h"

#include <QScopeGuard>
#include <QTest>

#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::ElementsAre;

class IvorakOnBothEngines : public testing::TestWithParam<Engine> {};
INSTANTIATE_TEST_SUITE_P(Engines, IvorakOnBothEngines, BothEngines(), EngineName);

/// What the list on offer shows, one "text <address>" an entry, in order.
QStringList Offered(const TFrmCorreo &picker)
{
    // Names come from the list items and addresses from Codigos(), joined by row number, so lists
    // that had slipped apart would show a wrong pair.
    QStringList entries;
    for (int row = 0; row < picker.KsLstCdgA->count(); ++row)
        entries.append(picker.KsLstCdgA->item(row)->text() + QStringLiteral(" <")
                       + picker.KsLstCdgA->Codigos().value(row) + u'>');
    return entries;
}

TEST(MailRecipients, OrdersTheScreensStatementByEmployeeUnlessItAlreadyIs)
{
    // An order by cod_empl, in whatever letter case, is kept; another order is cut off and
    // replaced; a statement without one stays as it is. The replaced text has two spaces because
    // the one before ORDER remains and the new clause brings its own.
    const struct {
        const char *statement;
        const char *ordered;
    } cases[] = {
        {"SELECT * FROM BI_EMPLE Order By Cod_Empl", "SELECT * FROM BI_EMPLE Order By Cod_Empl"},
        {"SELECT * FROM BI_EMPLE ORDER BY NOM_EMPL, APE_EMPL", "SELECT * FROM BI_EMPLE  order by cod_empl"},
        {"SELECT * FROM BI_EMPLE WHERE COD_EMPR = 1", "SELECT * FROM BI_EMPLE WHERE COD_EMPR = 1"},
    };
    for (const auto &[statement, ordered] : cases)
        EXPECT_EQ(TFrmCorreo::OrderedByEmployee(QString::fromLatin1(statement)), QString::fromLatin1(ordered))
            << statement;
}

TEST_P(IvorakOnBothEngines, OffersOneAddressAPersonOfEachOrigin)
{
    NotesServer server(GetParam());
    // In the screen's order the person of two companies is not on consecutive rows; by employee code she is.
    for (const char *row :
         {"(1, 9001, 'A', 'Ana', 'Ruiz', 'ana@demo.tavrin.co')",
          "(1, 9003, 'B', 'Luis', 'Páez', ' luis@demo.tavrin.co ')",
          "(2, 9001, 'C', 'Ana', 'Ruiz', 'ana@demo.tavrin.co')", "(1, 9002, 'D', 'Sin', 'Buzón', '  ')"})
        server.Sql().ExecSQL(
            QStringLiteral("INSERT INTO BI_EMPLE (COD_EMPR, COD_EMPL, COD_INTE, NOM_EMPL, APE_EMPL, BOX_MAIL) VALUES ")
            + QString::fromUtf8(row));
    // The rows differ in their two mailbox columns: Eva has no BOX_MAIL, so EEE_MAIL is used; Iván
    // has both, and BOX_MAIL wins; Nadie has NULL and a blank, which counts as none.
    for (const char *row :
         {"(1, 9101, 'Eva', 'Mora', NULL, 'eva@casa.co')",
          "(1, 9102, 'Iván', 'Toro', 'ivan@demo.tavrin.co', 'ivan@casa.co')", "(1, 9103, 'Nadie', 'Nunca', NULL, ' ')"})
        server.Sql().ExecSQL(
            QStringLiteral("INSERT INTO RL_EMPLE (COD_EMPR, COD_EMPL, NOM_EMPL, APE_EMPL, BOX_MAIL, EEE_MAIL) VALUES ")
            + QString::fromUtf8(row));
    server.Sql().ExecSQL(QStringLiteral("UPDATE GN_USUAR SET USU_MBOX = ' director@demo.tavrin.co ', PAS_MBOX = 'x' "
                                        "WHERE COD_USUA = 'DIRECTOR'"));
    const std::unique_ptr<SDCOMConnection> connection = server.Connect(QStringLiteral("DIRECTOR"));

    // Sorted by COD_INTE the employee codes come as 9001, 9003, 9001, 9002. Sorted by cod_empl the
    // two rows of 9001 stand together, and Ana is offered once.
    const struct {
        int origin;
        const char *statement;
        QStringList offered;
    } cases[] = {
        // The other company's row of the same person is merged and the person without a mailbox is left out.
        {TFrmSetupMail::Empleados,
         "SELECT COD_EMPR, COD_EMPL FROM BI_EMPLE WHERE COD_EMPL IN (9001, 9002, 9003) ORDER BY COD_INTE",
         {QStringLiteral("Ana Ruiz <ana@demo.tavrin.co>"), QStringLiteral("Luis Páez <luis@demo.tavrin.co>")}},
        {TFrmSetupMail::Reclutamiento,
         "SELECT COD_EMPR, COD_EMPL FROM RL_EMPLE",
         {QStringLiteral("Eva Mora <eva@casa.co>"), QStringLiteral("Iván Toro <ivan@demo.tavrin.co>")}},
        {TFrmSetupMail::Usuarios, "", {QStringLiteral("DIRECTOR <director@demo.tavrin.co>")}},
        // A statement without the employee's columns offers nobody, and says nothing.
        {TFrmSetupMail::Empleados, "SELECT COD_USUA FROM GN_USUAR", {}},
    };
    for (const auto &[origin, statement, offered] : cases) {
        SCOPED_TRACE(statement);
        TFrmCorreo picker;
        picker.FUsuario = QStringLiteral("DIRECTOR");
        picker.SetConnection(connection.get());
        picker.CheckUser();
        picker.Fill(origin, QString::fromLatin1(statement));
        EXPECT_EQ(Offered(picker), offered);
    }
}

TEST_P(IvorakOnBothEngines, AUserWithoutMailboxPasswordIsRefusedAndAnUnknownOneGoesOn)
{
    NotesServer server(GetParam());
    server.Sql().ExecSQL(QStringLiteral("UPDATE GN_USUAR SET PAS_MBOX = NULL"));
    server.Sql().ExecSQL(QStringLiteral("UPDATE GN_USUAR SET PAS_MBOX = 'clave' WHERE COD_USUA = 'ANALISTA'"));
    const std::unique_ptr<SDCOMConnection> connection = server.Connect(QStringLiteral("DIRECTOR"));
    // The first user is found although the code is stored in capitals. An empty user and an
    // unknown one have no row that could lack a password, so both go on like ANALISTA, who has
    // one.
    const struct {
        const char *user;
        bool refused;
    } cases[] = {{"director", true}, {"ANALISTA", false}, {"", false}, {"NADIE", false}};
    for (const auto &[user, refused] : cases) {
        TFrmCorreo picker;
        picker.FUsuario = QString::fromLatin1(user);
        picker.SetConnection(connection.get());
        // The guard runs at the end of the pass, refused or not, and before the picker is
        // destroyed, because it is declared after it.
        const auto noPasswordRead = qScopeGuard([&picker] {
            for (const TField *field : picker.QryUsuarios.Fields())
                EXPECT_NE(field->FieldName().toUpper(), QStringLiteral("PAS_MBOX")) << "no password reaches the client";
        });
        if (refused) {
            try {
                picker.CheckUser();
                ADD_FAILURE() << user << " was let through";
            } catch (const Error &error) {
                EXPECT_EQ(error.Message(), QStringLiteral("Clave de correo para Usuario no esta asignada!!!"));
            }
        } else {
            EXPECT_NO_THROW(picker.CheckUser()) << user;
        }
    }
}

TEST(MailRecipients, TheChosenAddressesGoToTheMailProgramInTheirOrderAndNoneShowsAnError)
{
    const ProgramRecorder mail(QStringLiteral("xdg-email"));
    TFrmCorreo picker;
    for (const auto &[name, address] : {std::pair{"Ana Ruiz", "ana@demo.tavrin.co"},
                                        {"Luis Páez", "luis@demo.tavrin.co"},
                                        {"Eva Mora", "eva@x.co"}}) {
        // Name and address are added together; leaving one out would shift the addresses of the
        // rows after it.
        picker.KsLstCdgA->addItem(QString::fromUtf8(name));
        picker.KsLstCdgA->Codigos().append(QString::fromLatin1(address));
    }

    ExpectDialog nothingChosen("Aceptar");
    picker.Enviar();
    EXPECT_THAT(nothingChosen.Text().toStdString(),
                testing::HasSubstr("No Existe Selección de Empleados Asociados a Este Mensaje!!!"));
    EXPECT_TRUE(mail.Runs().isEmpty()) << "no mail program without a recipient";

    // The third, then the first: each carries its own address across and back.
    picker.KsLstCdgA->setCurrentRow(2);
    // A moved entry goes to the end of the other list, and the rows behind it close up. Eva leaves
    // row 2, then Ana leaves row 0, so KsLstCdgB holds Eva before Ana, the reverse of how they
    // were offered.
    picker.MoveSelected(*picker.KsLstCdgA, *picker.KsLstCdgB);
    picker.KsLstCdgA->setCurrentRow(0);
    picker.MoveSelected(*picker.KsLstCdgA, *picker.KsLstCdgB);
    EXPECT_THAT(picker.KsLstCdgA->Codigos(), ElementsAre("luis@demo.tavrin.co"));
    EXPECT_THAT(picker.KsLstCdgB->Codigos(), ElementsAre("eva@x.co", "ana@demo.tavrin.co"));
    EXPECT_EQ(picker.KsLstCdgB->item(0)->text(), QStringLiteral("Eva Mora"));
    picker.Enviar();
    const QStringList arguments = mail.Arguments();
    EXPECT_THAT(arguments, testing::Contains("eva@x.co"));
    EXPECT_THAT(arguments, testing::Contains("ana@demo.tavrin.co"));
    // indexOf gives -1 for an absent text, which would pass as the smaller number; the Contains
    // checks above rule that out.
    EXPECT_LT(arguments.indexOf(QStringLiteral("eva@x.co")), arguments.indexOf(QStringLiteral("ana@demo.tavrin.co")));
    EXPECT_FALSE(arguments.contains(QStringLiteral("luis@demo.tavrin.co")));

    picker.MoveAll(*picker.KsLstCdgB, *picker.KsLstCdgA);
    EXPECT_THAT(picker.KsLstCdgA->Codigos(), ElementsAre("luis@demo.tavrin.co", "eva@x.co", "ana@demo.tavrin.co"));
    EXPECT_EQ(picker.KsLstCdgB->count(), 0);
}

TEST(MailRecipients, WithoutAMailProgramTheUserIsToldSo)
{
    const QByteArray kept = qgetenv("PATH");
    // PATH now names a single scratch folder, so the search for a mail program comes back empty.
    // The variable belongs to the whole process, which is why it is put back right after Enviar,
    // for the tests that follow.
    qputenv("PATH", ScratchPath(QStringLiteral("vacio")).toLocal8Bit());
    TFrmCorreo picker;
    picker.KsLstCdgB->addItem(QStringLiteral("Ana Ruiz"));
    picker.KsLstCdgB->Codigos().append(QStringLiteral("ana@demo.tavrin.co"));
    ExpectDialog told("Aceptar");
    picker.Enviar();
    qputenv("PATH", kept);
    EXPECT_THAT(told.Text().toStdString(),
                testing::HasSubstr("No fue posible encontrar un programa de correo en el equipo local."));
}

TEST(MailRecipients, TheQuestionBeforehandGoesOnOnlyOnPurpose)
{
    ExpectDialog question([](QWidget &box) {
        EXPECT_THAT(WindowText(box).toStdString(), testing::HasSubstr("Desea continuar?"));
        Screenshot(box, QStringLiteral("correo-pregunta"));
        // Enter goes to the widget that has the focus, as it would from the keyboard, or to the
        // box itself when none has it. The answer thus depends on which button starts with the
        // focus.
        QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, Qt::Key_Return);
    });
    const WideText none(QString{});
    // The first two arguments can be null here because the call ends at the question.
    FGenerarCorreo(nullptr, nullptr, none.Get(), none.Get(), none.Get(), none.Get());
    EXPECT_TRUE(question.Seen()) << "Enter answers Cancel, and nothing else opens";
}

TEST(MailRecipients, TheWindowsShowTheirWholeText)
{
    TFrmSetupMail setup;
    setup.show();
    Screenshot(setup, QStringLiteral("correo-origen"));
    TFrmCorreo picker;
    picker.KsLstCdgA->addItem(QStringLiteral("Ana Ruiz"));
    picker.KsLstCdgA->Codigos().append(QStringLiteral("ana@demo.tavrin.co"));
    picker.show();
    Screenshot(picker, QStringLiteral("correo-destinatarios"));
    // Seven steps from KsLstCdgA give eight names, as the starting one is counted too.
    EXPECT_EQ(TabStops(*picker.KsLstCdgA, 7),
              QStringList({"KsLstCdgA", "Pasar el seleccionado", "Pasar todos", "Devolver el seleccionado",
                           "Devolver todos", "KsLstCdgB", "Enviar", "Cancelar"}));
    EXPECT_EQ(setup.Origen(), TFrmSetupMail::Empleados);
    EXPECT_EQ(setup.Tipo(), 0);
}

} // namespace
} // namespace tavrin
