/*
 * Calls the server's remote methods by name on an in-process ServerModule and checks the answers,
 * the error texts and the rows they leave. Each test makes a module and signs on before anything
 * else, since the methods act for the user of that session. Invoke returns a number and writes its
 * other answers into the argument list, while Call hands back the value and reports failure as an
 * exception. What the number means for EjecutarSQL depends on the ExecuteAnswer given to the
 * module.
 */
#include "tests/hosts/server/ServerFixture.h"

#include "tests/support/core/Printers.h"

#include "platform/core/DateTime.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

class MethodsTest : public OnBothDatabases {
protected:
    struct Outcome {
        // Neither 0 nor 1, so it can't pass for an answer of either class.
        int result = -1;
        QVariant resultArgument;
        QString message;
    };

    // Packs the call the way the method takes it: the statement with its values in place 0, the
    // result in place 1 and the message in place 2. The last two are overwritten by Invoke and
    // copied out afterwards.
    static Outcome Execute(ServerModule &module, const QVariantList &params)
    {
        QVariantList arguments{params, QVariant(), QString()};
        Outcome outcome;
        outcome.result = ToInteger(module.Invoke(QStringLiteral("EjecutarSQL"), arguments));
        outcome.resultArgument = arguments[1];
        outcome.message = ToText(arguments[2]);
        return outcome;
    }
};
TAVRIN_ON_BOTH_DATABASES(MethodsTest);

// Crosses both answer classes with both ways of passing values: one after another behind the
// statement, or together in a nested list.
TEST_P(MethodsTest, EjecutarSQLAnswersEachClassInItsOwnWayForBothShapes)
{
    const QString update = QStringLiteral("UPDATE GN_EMPRE SET NOM_EMPR = :NOMBRE WHERE COD_EMPR = :EMPRESA");
    // The two classes use the same numbers with opposite meanings: 1 is success for OneIsRan and
    // failure for OneIsFailed.
    const struct {
        ExecuteAnswer answer;
        int ran, failed;
    } classes[] = {{ExecuteAnswer::OneIsRan, 1, 0}, {ExecuteAnswer::OneIsFailed, 0, 1}};
    for (const auto &[answer, ran, failed] : classes) {
        const auto module = Module(answer);
        SignOnAs(*module, "CHIEF");
        const struct {
            QVariantList params;
            const char *name;
        } shapes[] = {
            {{update, "Uno y Medio", 1}, "Uno y Medio"},
            {{update, QVariantList{QStringLiteral("Año Nuevo ñ"), 1}}, "Año Nuevo ñ"},
        };
        for (const auto &[params, name] : shapes) {
            const Outcome outcome = Execute(*module, params);
            EXPECT_EQ(outcome.result, ran) << outcome.message.toStdString();
            // The number comes back twice, as the return value and in the result argument, and the
            // two must agree.
            EXPECT_EQ(outcome.resultArgument, ran);
            EXPECT_EQ(outcome.message, "");
            EXPECT_EQ(Sql().Select("SELECT NOM_EMPR FROM GN_EMPRE WHERE COD_EMPR = 1").front().at(0),
                      QString::fromUtf8(name));
        }
        const Outcome broken = Execute(*module, {"UPDATE GN_NADA SET A = 1"});
        EXPECT_EQ(broken.result, failed);
        EXPECT_EQ(broken.resultArgument, failed);
        EXPECT_FALSE(broken.message.isEmpty());
        // One value for the two parameters NOMBRE and EMPRESA: refused with both counts in the
        // message.
        const Outcome missing = Execute(*module, {update, "solo un valor"});
        EXPECT_EQ(missing.result, failed);
        EXPECT_EQ(missing.message, "La sentencia tiene 2 parámetros y solo se recibieron 1 valores.");
    }
}

// A list is one text with a statement on each line, ended by CR LF. The lines succeed or fail as a
// unit.
TEST_P(MethodsTest, EjecutarSQLRunsAListOfStatementsAllOrNothing)
{
    const auto module = Module(ExecuteAnswer::OneIsRan);
    SignOnAs(*module, "CHIEF");
    EXPECT_EQ(
        Execute(*module, {"DELETE FROM GN_UEMPR WHERE COD_EMPR = 2\r\nDELETE FROM GN_EMPRE WHERE COD_EMPR = 9\r\n",
                          QVariantList()})
            .result,
        1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_UEMPR WHERE COD_EMPR = 2"), 0);

    // The first line is valid and would empty the table; the second names a table that doesn't
    // exist and fails the whole list.
    const Outcome failed = Execute(*module, {"DELETE FROM GN_UEMPR\r\nDELETE FROM GN_NADA\r\n", QVariantList()});
    EXPECT_EQ(failed.result, 0);
    // Four is what the successful list above left after taking out company 2, so the order of the
    // two halves matters for this number.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_UEMPR"), 4) << "the first delete must have been rolled back";
}

TEST_P(MethodsTest, EjecutarSQLBindsADateAsTheDatabaseReadsIt)
{
    const auto module = Module(ExecuteAnswer::OneIsFailed);
    SignOnAs(*module, "CHIEF");
    const Outcome outcome = Execute(*module, {"UPDATE GN_EMPRE SET ACT_HORA = :P_HORA WHERE COD_EMPR = 1",
                                              QVariantList{ToValue(DateTime(2024, 3, 15, 8, 30))}});
    // Under OneIsFailed a zero means that the statement ran.
    ASSERT_EQ(outcome.result, 0) << outcome.message;
    // Compares with the date written out to the second, so a value bound in another text form
    // would not be found.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_EMPRE WHERE ACT_HORA = '2024-03-15 08:30:00'"), 1);
}

// Refusals must leave the session where it was: after the move to company 2, neither 0 nor "x" may
// change it.
TEST_P(MethodsTest, AsignaEmpresaTakesOnlyTheUsersCompanies)
{
    const auto module = Module();
    SignOnAs(*module, "CLERK");
    EXPECT_EQ(ErrorOf([&] { return module->Call(QStringLiteral("AsignaEmpresa"), {QVariantList{2}}); }), "(no error)");
    EXPECT_EQ(module->User()->company, 2);
    EXPECT_EQ(ErrorOf<DatabaseError>([&] { return module->Call(QStringLiteral("AsignaEmpresa"), {QVariantList{0}}); }),
              "El usuario CLERK no tiene permiso para la empresa 0.");
    EXPECT_EQ(
        ErrorOf<DatabaseError>([&] { return module->Call(QStringLiteral("AsignaEmpresa"), {QVariantList{"x"}}); }),
        "El código de la empresa no es un número.");
    EXPECT_EQ(module->User()->company, 2);
}

TEST_P(MethodsTest, DiviPolNamesEachLevel)
{
    Sql().Execute("INSERT INTO GN_PAISE (COD_PAIS, NOM_PAIS) VALUES (1, 'COLOMBIA')");
    // A division's level shows in its trailing zeros: (1, 5, 0, 0) is the department, (1, 5, 1, 0)
    // the municipality and (1, 5, 1, 3) the locality. All three keep their name in NOM_MPIO.
    Sql().Execute("INSERT INTO GN_DIVIP (COD_PAIS, COD_DPTO, COD_MPIO, COD_LOCA, NOM_MPIO) VALUES "
                  "(1, 5, 0, 0, 'ANTIOQUIA'), (1, 5, 1, 0, 'MEDELLÍN'), (1, 5, 1, 3, 'POBLADO')");
    const auto module = Module();
    SignOnAs(*module, "CLERK");
    // The answer has one name for each code. A null code gives an empty name, and a code without a
    // row gives "NO EXISTE" while the call still succeeds: {1, 8, 1} finds the country but neither
    // department 8 nor anything below it. Only an empty list or a code that isn't a number makes
    // the call fail.
    const struct {
        QVariantList codes;
        int result;
        QVariantList names;
    } cases[] = {
        {{1, 5, 1, 3}, 0, {"COLOMBIA", "ANTIOQUIA", "MEDELLÍN", "POBLADO"}},
        {{1, 5, 1, NullValue()}, 0, {"COLOMBIA", "ANTIOQUIA", "MEDELLÍN", ""}},
        {{1, 8, 1}, 0, {"COLOMBIA", "NO EXISTE", "NO EXISTE"}},
        {{2}, 0, {"NO EXISTE"}},
        {{}, 1, {}},
        {{1, "x"}, 1, {}},
    };
    for (const auto &[codes, result, names] : cases) {
        QVariantList arguments{codes, QVariant(), QString()};
        EXPECT_EQ(ToInteger(module->Invoke(QStringLiteral("DiviPol"), arguments)), result);
        EXPECT_EQ(arguments[1].toList(), names);
        // A message is there exactly when the call fails.
        EXPECT_EQ(ToText(arguments[2]).isEmpty(), result == 0);
    }
}

// Generic has no message argument. The first element of its answer is the error text, empty on
// success, and the data follow it.
TEST_P(MethodsTest, GenericAnswersAnErrorTextFirstAndThenTheData)
{
    const auto module = Module();
    SignOnAs(*module, "CLERK");
    QVariantList known{QVariantList{"VersionServidor"}, QVariant()};
    EXPECT_EQ(ToInteger(module->Invoke(QStringLiteral("Generic"), known)), 0);
    ASSERT_EQ(known[1].toList().size(), 3);
    EXPECT_EQ(known[1].toList()[0], "");

    QVariantList unknown{QVariantList{"Nada'Mas", 1}, QVariant()};
    EXPECT_EQ(ToInteger(module->Invoke(QStringLiteral("Generic"), unknown)), 1);
    // The quote inside the name comes back doubled, and the failed answer holds nothing but the
    // text.
    EXPECT_EQ(unknown[1].toList(), QVariantList{"El servidor no tiene la función remota 'Nada''Mas'."});
}

// The cases get further one by one: too few values, then ten values with unreadable dates, then a
// readable request that matches no vacation. The function name isn't counted, hence "2 de 10" for
// the first.
TEST_P(MethodsTest, APostponementThatCannotBeReadIsRefusedWithItsReason)
{
    const auto module = Module(ExecuteAnswer::OneIsFailed);
    SignOnAs(*module, "CHIEF");
    const struct {
        QVariantList request;
        const char *message;
    } cases[] = {
        {{"AplazarVacaciones", 1001, "C1"}, "Faltan datos para aplazar las vacaciones: llegaron 2 de 10."},
        {{"AplazarVacaciones", 1001, "C1", "I", "ayer", "hoy", 5, 9, "R-1", QVariant(), 0},
         "Los datos del aplazamiento no son válidos"},
        // An absence that meets no scheduled vacation is refused before the library is asked.
        {{"AplazarVacaciones", 1001, "C1", "I", ToValue(DateTime(2025, 7, 11)), ToValue(DateTime(2025, 7, 15)), 5, 9,
          "R-1", QVariant(), 0},
         "no caen dentro de la ausencia del 11/07/2025 al 15/07/2025"},
    };
    for (const auto &[request, message] : cases) {
        QVariantList arguments{request, QVariant()};
        EXPECT_EQ(ToInteger(module->Invoke(QStringLiteral("Generic"), arguments)), 1) << message;
        ASSERT_FALSE(arguments[1].toList().isEmpty()) << message;
        EXPECT_THAT(ToText(arguments[1].toList().front()).toStdString(), testing::HasSubstr(message));
    }
    // None of the refused requests may have stored an absence.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM NM_AUSEN"), 0);
}

TEST_P(MethodsTest, StampsTheServerTimeAndTheExitOfTheSession)
{
    const auto module = Module();
    SignOnAs(*module, "CLERK");
    // The module runs in this process, so both times come from the same clock and the server's
    // can't be earlier.
    const DateTime before = DateTime::Now();
    const DateTime now = ToDateTime(module->Call(QStringLiteral("BuscarFechaServidor")));
    EXPECT_GE(now, before);
    EXPECT_LT(now, before.AddDays(1));
    // Signing on opened one session row with no exit time; ActualizarSalidas must fill in that
    // same row.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_SESIO WHERE FEC_SALI IS NULL"), 1);
    module->Call(QStringLiteral("ActualizarSalidas"), {"KBiEmple"});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_SESIO WHERE FEC_SALI IS NOT NULL"), 1);
}

} // namespace
} // namespace tavrin
