/*
 * Checks the demonstration data twice: generated in-process by GenerateDemoData, and by the
 * separate tavrin-demo-data program. The first test counts rows and then signs on as each demo
 * user through a ServerModule, which shows that the stored users really work. The second follows
 * the password into the program, from the environment or from standard input, and looks for it in
 * the output.
 */
#include "hosts/server/module/DemoData.h"
#include "hosts/server/module/Schema.h"

#include "tests/hosts/server/ServerFixture.h"
#include "tests/support/core/Printers.h"
#include "tests/support/core/Sandbox.h"

#include <QProcess>

namespace tavrin {
namespace {

class DemoDataTest : public testing::TestWithParam<Backend> {};
TAVRIN_ON_BOTH_DATABASES(DemoDataTest);

TEST_P(DemoDataTest, GivesTwoCompaniesTheirPeopleAndOneUserOfEachType)
{
    FreshDatabase database(GetParam());
    const QString password = QStringLiteral("demostración-2024");
    GenerateDemoData(database.Sql(), {password, 60});
    auto count = [&](const char *sql) {
        return ToInteger(database.Sql().Select(QString::fromUtf8(sql)).front().at(0));
    };
    EXPECT_EQ(count("SELECT COUNT(*) FROM GN_EMPRE"), 2);
    // The 60 people asked for are split evenly, which leaves 30 for company 1.
    EXPECT_EQ(count("SELECT COUNT(*) FROM BI_EMPLE WHERE COD_EMPR = 1"), 30);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BI_EMPLE E WHERE NOT EXISTS (SELECT 1 FROM NM_CONTR C WHERE "
                    "C.COD_EMPR = E.COD_EMPR AND C.COD_EMPL = E.COD_EMPL)"),
              0);
    EXPECT_GT(count("SELECT COUNT(*) FROM NM_CONTR WHERE IND_ACTI = 'A'"), 40);
    // With 60 employees, more than 60 contracts means that at least one person has several.
    EXPECT_GT(count("SELECT COUNT(*) FROM NM_CONTR"), 60);
    // Looks for a piece of the password, so a clear text with something added around it would be
    // found too.
    EXPECT_EQ(count("SELECT COUNT(*) FROM GN_USUAR WHERE CLA_USUA LIKE '%demostración%'"), 0);

    ModuleSettings settings;
    settings.database = database.Target();
    for (const auto &[user, type] : {std::pair{"ANALISTA", "C"}, {"DIRECTOR", "D"}, {"AUDITOR", "A"}}) {
        ServerModule module(settings, ExecuteAnswer::OneIsRan);
        // Invoke writes its answers into this list: the reply in place 1 and the error text in
        // place 2.
        QVariantList arguments{QVariantList{"TAVRIN", user, password, "C", 1, QString::fromUtf16(DemoProgram)},
                               QVariantList(), QString()};
        ASSERT_EQ(ToInteger(module.Invoke(QStringLiteral("ProgramLogin"), arguments)), 0) << ToText(arguments[2]);
        const QVariantList reply = arguments[1].toList();
        // The user type is the second character of this text: a reply starting "1C" gives "C".
        EXPECT_EQ(ToText(reply[11]).mid(1, 1), type);
        EXPECT_EQ(reply[4], false) << user;
        EXPECT_EQ(reply[7], "1,2");
    }

    // The database is already filled by now, so a second generation must be refused, however few
    // employees it asks for.
    EXPECT_EQ(ErrorOf<DatabaseError>([&] {
                  GenerateDemoData(database.Sql(), {password, 1});
                  return 0;
              }),
              "La base de datos ya tiene empresas o usuarios; la demostración se genera en una base vacía.");
}

TEST(DemoDataProgram, TakesThePasswordFromTheEnvironmentAndNeverPrintsIt)
{
    const QString file = ScratchPath(QStringLiteral("demo.db"));
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAVRIN_DEMO_PASSWORD"), QStringLiteral("secreto-de-prueba"));
    program.setProcessEnvironment(environment);
    program.start(BuiltPath(QStringLiteral("tavrin-demo-data")), {"--database", file, "--employees", "10"});
    ASSERT_TRUE(program.waitForFinished(60'000));
    const QByteArray output = program.readAllStandardOutput() + program.readAllStandardError();
    EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
    // Only the start of the password is searched for, so a partly printed one fails as well.
    EXPECT_FALSE(output.contains("secreto")) << output.toStdString();

    // Opened after the program has ended, so the count shows what it left in the file.
    ServerDatabase database(DatabaseTarget::Parse(file));
    EXPECT_EQ(ToInteger(database.Select(QStringLiteral("SELECT COUNT(*) FROM BI_EMPLE")).front().at(0)), 10);

    // Puts back an environment without the variable added above, so the password now has to come
    // from standard input.
    program.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    program.start(BuiltPath(QStringLiteral("tavrin-demo-data")),
                  {"--database", ScratchPath(QStringLiteral("otra.db"))});
    // Five characters, below the minimum of eight named in the expected error.
    program.write("corta\n");
    // Ends the input, so the program can't keep waiting for more.
    program.closeWriteChannel();
    ASSERT_TRUE(program.waitForFinished(60'000));
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(program.readAllStandardError().contains("al menos 8 caracteres"));
}

} // namespace
} // namespace tavrin
