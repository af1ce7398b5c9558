/*
 * Tests ProgramLogin, the call that opens the module to other methods and to providers. Login
 * passes the parameters, the reply and the message as three arguments and reads the last two back
 * after Invoke has filled them in. Result 0 means signed on, 1 refused, and 2 signed on with the
 * session time used up; after a sign-on the module has a User and GN_SESIO has a new row. Calls
 * without a sign-on and clients signing on at the same moment are covered too.
 */
#include "tests/hosts/server/ServerFixture.h"

#include "tests/support/core/Printers.h"

#include <algorithm>
#include <thread>

namespace tavrin {
namespace {

class SignOnTest : public OnBothDatabases {
protected:
    struct Answer {
        int result = -1;
        QVariantList reply;
        QString message;
    };

    static Answer Login(ServerModule &module, const QVariantList &params)
    {
        QVariantList arguments{params, QVariantList(), QString()};
        Answer answer;
        // The name is sent in lower case here and as ProgramLogin elsewhere, so the lookup of
        // methods must ignore case.
        answer.result = ToInteger(module.Invoke(QStringLiteral("programlogin"), arguments));
        answer.reply = arguments[1].toList();
        answer.message = ToText(arguments[2]);
        return answer;
    }
    static QVariantList Params(const QString &user, const QString &password, int company = 1,
                               const QString &program = QStringLiteral("KBiEmple"))
    {
        // The type letter sent is always "D": the server must not believe it.
        return {"TAVRIN", user, password, "D", company, program};
    }
};
TAVRIN_ON_BOTH_DATABASES(SignOnTest);

TEST_P(SignOnTest, RefusesWithoutTellingWhetherTheUserExists)
{
    const auto module = Module();
    // An unknown name, a name in the wrong case, a wrong password and an empty one get the same
    // text. The two more detailed texts are given only where the password is right.
    const struct {
        const char *user;
        QString password;
        int company;
        QString message;
    } cases[] = {
        {"CLERK", QStringLiteral("otra clave"), 1, QStringLiteral("Usuario o clave no válidos.")},
        {"NOBODY", FixturePassword, 1, QStringLiteral("Usuario o clave no válidos.")},
        {"clerk", FixturePassword, 1, QStringLiteral("Usuario o clave no válidos.")},
        {"CLERK", QString(), 1, QStringLiteral("Usuario o clave no válidos.")},
        {"GONE", FixturePassword, 1, QStringLiteral("El usuario GONE está inactivo.")},
        {"CLERK", FixturePassword, 3, QStringLiteral("El usuario CLERK no tiene permiso para la empresa 3.")},
    };
    for (const auto &[user, password, company, message] : cases) {
        const Answer answer = Login(*module, Params(user, password, company));
        EXPECT_EQ(answer.result, 1) << user;
        EXPECT_EQ(answer.message, message) << user;
        EXPECT_TRUE(answer.reply.isEmpty()) << user;
        EXPECT_FALSE(module->User()) << user;
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_SESIO"), 0);
}

TEST_P(SignOnTest, AUserWhoseSessionTimeIsUsedUpIsAnsweredWithTwoAndAWholeReply)
{
    // CLERK's password and company are valid, so the state V alone leads to result 2.
    Sql().Execute(QStringLiteral("UPDATE GN_USUAR SET EST_USUA = 'V' WHERE COD_USUA = 'CLERK'"));
    const auto module = Module();
    const Answer answer = Login(*module, Params("CLERK", FixturePassword, 2));
    EXPECT_EQ(answer.result, 2);
    EXPECT_EQ(answer.message, "El tiempo de sesión del usuario CLERK ha sido superado.");
    ASSERT_GE(answer.reply.size(), 13);
    // The first character matches the company signed on to, the second is the stored type, and
    // then come the nine stored letters SNSSNNNNN. The D sent by Params has not got through.
    EXPECT_EQ(answer.reply[11], "2CSNSSNNNNN0");
    ASSERT_TRUE(module->User());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_SESIO"), 1);
}

TEST_P(SignOnTest, RefusesARequestThatCannotBeRead)
{
    const auto module = Module();
    EXPECT_EQ(Login(*module, {"TAVRIN", "CLERK", FixturePassword}).message,
              "Los parámetros de inicio de sesión están incompletos.");
    EXPECT_EQ(Login(*module, {"TAVRIN", "CLERK", FixturePassword, "C", "uno", "KBiEmple"}).message,
              "El código de la empresa no es un número.");
}

TEST_P(SignOnTest, RepliesWithWhatTheTablesSay)
{
    // Worked through for CHIEF: NNNNNSNSN is stored, the first five letters become S and the last
    // four stay SNSN, which gives SSSSSSNSN between 2D and 0. AUDIT has no row in GN_UPROG, so its
    // letters cannot come from there.
    const struct {
        const char *user;
        QString permissions;
        bool refused;
    } cases[] = {
        // The clerk's letters as stored, the chief's group letters under five granted ones, the auditor's fixed set.
        {"CLERK", QStringLiteral("2CSNSSNNNNN0"), false},
        {"CHIEF", QStringLiteral("2DSSSSSSNSN0"), false},
        {"AUDIT", QStringLiteral("2ANNNSSNNNN0"), false},
    };
    int lastSession = 0;
    for (const auto &[user, permissions, refused] : cases) {
        const auto module = Module();
        const Answer answer = Login(*module, Params(user, FixturePassword, 2));
        ASSERT_EQ(answer.result, 0) << answer.message;
        ASSERT_GE(answer.reply.size(), 13);
        const QVariantList &reply = answer.reply;
        EXPECT_EQ(reply[0], GetParam() == Backend::SQLite ? "SQLITE" : "PG");
        EXPECT_EQ(reply[1], GetParam() == Backend::SQLite ? "servidor.db" : database_->Target().database);
        EXPECT_FALSE(ToText(reply[2]).isEmpty());
        EXPECT_EQ(reply[4], refused) << user;
        EXPECT_EQ(reply[6], true);
        EXPECT_EQ(reply[7], "1,2");
        // Names are joined by commas like the codes; the one with a blank is quoted.
        EXPECT_EQ(reply[8], "Uno,\"Empresa Dos\"");
        EXPECT_FALSE(ToText(reply[9]).isEmpty());
        EXPECT_EQ(reply[11], permissions) << user;
        // Session numbers must rise across modules, since each round signs on with a new one.
        EXPECT_GT(ToInteger(reply[12]), lastSession);
        lastSession = ToInteger(reply[12]);
        ASSERT_TRUE(module->User());
        EXPECT_EQ(module->User()->type, QChar(permissions.at(1)));
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_SESIO WHERE COD_PROG = 'KBiEmple' AND COD_EMPR = 2"), 3);
}

TEST_P(SignOnTest, TellsAClerkThatHeMayNotUseAProgramWithoutPermissions)
{
    const auto module = Module();
    const Answer answer = Login(*module, Params("CLERK", FixturePassword, 1, "KNmNoved"));
    // A missing permission is no refusal: the result is 0, and the reply carries the text in
    // element 3, the flag in element 4 and nine letters N in element 11.
    ASSERT_EQ(answer.result, 0) << answer.message;
    EXPECT_EQ(answer.reply[3], "El usuario CLERK no tiene permisos en el programa KNmNoved.");
    EXPECT_EQ(answer.reply[4], true);
    EXPECT_EQ(answer.reply[11], "1CNNNNNNNNN0");
}

TEST_P(SignOnTest, SignsOnAUserWithoutCompaniesSoThatTheScreenCanSayWhy)
{
    const auto module = Module();
    // CLERK is refused for company 3, but a user with no company at all gets in for company 1,
    // with element 6 false and no company codes in element 7.
    const Answer answer = Login(*module, Params("LONELY", FixturePassword, 1));
    ASSERT_EQ(answer.result, 0) << answer.message;
    EXPECT_EQ(answer.reply[6], false);
    EXPECT_EQ(answer.reply[7], "");
}

TEST_P(SignOnTest, AFailedSignOnEndsTheEarlierOne)
{
    const auto module = Module();
    SignOnAs(*module, "CHIEF");
    // The failed attempt must drop the CHIEF signed on before, or the session would go on after a
    // password that was not accepted.
    EXPECT_EQ(Login(*module, Params("CHIEF", "mala")).result, 1);
    // The first 32 characters lie before the part of the refusal that names the method.
    EXPECT_EQ(ErrorOf<DatabaseError>([&] { return module->Call(QStringLiteral("BuscarFechaServidor")); }).left(32),
              "No se ha iniciado sesión en el s");
}

TEST_P(SignOnTest, ServesNothingButSetAppserverBeforeSignOn)
{
    const auto module = Module();
    EXPECT_EQ(ErrorOf([&] {
                  return module->Call(QStringLiteral("Set_Appserver"), {"SOCKET", "servidor1"});
              }),
              "(no error)");
    const QString refusal = QStringLiteral("No se ha iniciado sesión en el servidor: %1 no está disponible antes de "
                                           "ProgramLogin.");
    // Inventado must get the same text as the other names, so the answer does not tell which
    // methods exist.
    for (const char *method : {"BuscarFechaServidor", "AsignaEmpresa", "EjecutarSQL", "Generic", "ActualizarSalidas",
                               "DiviPol", "Inventado"}) {
        // The arguments are made anew for each call because Invoke can write to them. Their DELETE
        // would empty GN_EMPRE if a method ran it, which the count of 2 at the end rules out.
        QVariantList arguments{QVariantList{"DELETE FROM GN_EMPRE"}, QVariant(), QVariant()};
        EXPECT_EQ(ErrorOf<DatabaseError>([&] { return module->Invoke(QString::fromUtf8(method), arguments); }),
                  refusal.arg(QString::fromUtf8(method)));
    }
    EXPECT_EQ(ErrorOf<DatabaseError>([&] { return &module->Provider(QStringLiteral("DtsPTemporal")); }),
              refusal.arg("el proveedor DtsPTemporal"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_EMPRE"), 2);
}

} // namespace
} // namespace tavrin

namespace tavrin {
namespace {

class ConcurrentSignOnTest : public OnBothDatabases {};
TAVRIN_ON_BOTH_DATABASES(ConcurrentSignOnTest);

TEST_P(ConcurrentSignOnTest, ClientsSigningOnTogetherGetNumbersOfTheirOwn)
{
    constexpr int clients = 6;
    // A thread writes to its own slot of vectors that keep their size, so no lock is needed; the
    // checks run after the joins.
    std::vector<int> sessions(clients, 0);
    std::vector<std::string> failures(clients);
    std::vector<std::thread> threads;
    threads.reserve(clients);
    const ModuleSettings settings = Settings();
    for (int index = 0; index < clients; ++index) {
        threads.emplace_back([&, index] {
            try {
                ServerModule module(settings, ExecuteAnswer::OneIsRan);
                QVariantList arguments{
                    QVariantList{"TAVRIN", index % 2 ? "CHIEF" : "CLERK", FixturePassword, "C", 1, "KBiEmple"},
                    QVariantList(), QString()};
                if (ToInteger(module.Invoke(QStringLiteral("ProgramLogin"), arguments)) != 0)
                    failures[index] = ToText(arguments[2]).toStdString();
                sessions[index] = ToInteger(arguments[1].toList().value(12));
            } catch (const std::exception &error) {
                failures[index] = error.what();
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    for (int index = 0; index < clients; ++index)
        EXPECT_EQ(failures[index], "") << index;
    // Sorting puts equal numbers side by side: with 3, 5, 5 adjacent_find would stop at the first
    // 5, while reaching the end means no duplicate.
    std::sort(sessions.begin(), sessions.end());
    EXPECT_EQ(std::adjacent_find(sessions.begin(), sessions.end()), sessions.end());
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT NUM_SESI) FROM GN_SESIO"), clients);
}

} // namespace
} // namespace tavrin
