/*
 * Feeds SQL pieces to the checker and looks at whether each is accepted or refused, and with what
 * message. There are three levels of strictness: conditions limited to listed columns and
 * functions, sort terms limited to listed columns, and free fragments that must merely stay within
 * their clause. Refusal turns the checker's exception into text, so acceptance and refusal are
 * tested in the same way.
 */
#include "platform/data/SqlChecker.h"

#include "platform/core/Errors.h"
#include "tests/support/core/Sandbox.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

// One name has a table qualifier and two do not. The tests accept A.NOM_EMPL with or without its
// qualifier and in any case, but refuse B.NOM_EMPL.
const QStringList columns = {QStringLiteral("A.NOM_EMPL"), QStringLiteral("COD_CCOS"), QStringLiteral("FEC_INGR")};

// The message of the refusal, or empty when the text was accepted.
QString Refusal(const std::function<void()> &check)
{
    // Other kinds of exception pass through and fail the test, so a refusal has to be a
    // ConversionError.
    try {
        check();
    } catch (const ConversionError &error) {
        return error.Message();
    }
    return {};
}

TEST(SqlChecker, AcceptsWhatTheOperatorMenuBuilds)
{
    const char *const accepted[] = {
        "(COD_CCOS = 5)",
        "(COD_CCOS <> 5 AND COD_CCOS != 7)",
        "(COD_CCOS >= 1.5 or COD_CCOS < -3)",
        "(COD_CCOS IN (1, 2, 3))",
        "(COD_CCOS not between 1 and 10)",
        "(FEC_INGR between '2012/01/01' and '2012/12/31')",
        "(FEC_INGR IS NULL)",
        "(A.NOM_EMPL IS NOT NULL)",
        "(NOM_EMPL like 'ANA%' escape '!')",
        "(NOT (a.nom_empl = 'X'))",
        "(UPPER(TRIM(NOM_EMPL)) = 'ANA')",
        "(SUBSTRING(NOM_EMPL, 1, 3) || 'x' = LOWER('ANAx'))",
        "(COALESCE(COD_CCOS, 0) * 2 + 1 > 4 / 2 % 3)",
        "(FEC_INGR >= DATE '2012-01-31')",
        "(NOM_EMPL = 'O''NEIL; -- /* SELECT')",
        "((COD_CCOS = 1) OR (COD_CCOS = 2))",
    };
    for (const char *text : accepted)
        EXPECT_EQ(Refusal([&] { CheckGroupedCondition(QString::fromUtf8(text), columns, "Centro"); }), QString())
            << text;
}

TEST(SqlChecker, RefusesWhatCouldLeaveTheCondition)
{
    // Matching counts of parentheses are not enough. "(COD_CCOS = 1) OR (1 = 1)" begins and ends
    // with one, but the first group closes halfway. In "(COD_CCOS = 1)) OR ((1 = 1)" the depth
    // goes 1, 0, -1 at the second closing sign, so it is refused there although the totals agree.
    const struct {
        const char *text;
        const char *reason;
    } cases[] = {
        {"(COD_CCOS = 1); DELETE FROM NM_CONTR", "separador de sentencias"},
        {"(COD_CCOS = 1) -- resto", "comentarios"},
        {"(COD_CCOS = 1 /* x */)", "comentarios"},
        {"(COD_CCOS = 1 /* sin cerrar", "comentarios"},
        {"(COD_CCOS IN (SELECT COD_CCOS FROM GN_CCOST))", "sub-consultas"},
        {"(COD_CCOS = 1 UNION ALL)", "sub-consultas"},
        {"(COD_CCOS = 1 OR EXISTS (1))", "sub-consultas"},
        {"(COD_CCOS = PG_SLEEP(10))", "la función PG_SLEEP no está permitida"},
        {"(COD_CCOS = VERSION())", "la función VERSION no está permitida"},
        {"(NOM_EMPL = 'abc)", "comilla sin cerrar"},
        {"(NOM_EMPL = \"abc\")", "comillas dobles"},
        {"(COD_CCOS = 1) OR (1 = 1)", "entre paréntesis"},
        {"(COD_CCOS = 1)) OR ((1 = 1)", "paréntesis que no se abrió"},
        {"(COD_CCOS = 1 OR (1 = 1)", "sin cerrar"},
        {"(COD_EMPR = 2)", "COD_EMPR no es un campo"},
        {"(B.NOM_EMPL = 'X')", "B.NOM_EMPL no es un campo"},
        {"(COD_CCOS = :P)", "parámetros"},
        {"(COD_CCOS::text = '1')", "símbolo \"::\""},
        {"(COD_CCOS = 1 ORDER BY 1)", "ORDER no es un campo"},
        {"(A.* = 1)", "incompleto"},
        {"()", "vacía"},
    };
    for (const auto &[text, reason] : cases) {
        const QString message = Refusal(
            [&] { CheckGroupedCondition(QString::fromUtf8(text), columns, QStringLiteral("Centro de Costo")); });
        // The label given by the caller opens the message, so the user can tell which field is
        // meant.
        EXPECT_THAT(message.toStdString(), testing::StartsWith("El criterio del campo \"Centro de Costo\"")) << text;
        EXPECT_THAT(message.toStdString(), testing::HasSubstr(reason)) << text;
    }
}

TEST(SqlChecker, ACheckedConditionMayStandOutsideAGroupWhenTheCallerWrapsIt)
{
    // The caller must add the parentheses. AND binds tighter than OR, so without them a condition
    // joined in front would apply to COD_CCOS = 1 and not to COD_CCOS = 2.
    EXPECT_EQ(Refusal([] { CheckCondition("COD_CCOS = 1 OR COD_CCOS = 2", columns, "Filtro"); }), QString());
    EXPECT_THAT(Refusal([] { CheckCondition("", columns, "Filtro"); }).toStdString(), testing::HasSubstr("vacía"));
}

TEST(SqlChecker, SortTermsNameOfferedFields)
{
    // A term is a listed field, in any case, with an optional ASC or DESC.
    EXPECT_EQ(Refusal([] { CheckSortTerms("A.NOM_EMPL ASC,COD_CCOS DESC,fec_ingr", columns, "Orden"); }), QString());
    // A column position, a trailing comma, NULLS FIRST and an empty list are refused along with
    // fields that are not offered.
    const char *const refused[] = {"COD_EMPR ASC",
                                   "COD_CCOS ASC; DROP TABLE X",
                                   "1",
                                   "COD_CCOS ASC,",
                                   "(SELECT 1)",
                                   "COD_CCOS DESC NULLS FIRST",
                                   "COD_CCOS, -- x",
                                   ""};
    // The check stops at the opening of the message, so the reason given for each refusal is left
    // open.
    for (const char *terms : refused)
        EXPECT_THAT(Refusal([&] { CheckSortTerms(QString::fromUtf8(terms), columns, "Orden"); }).toStdString(),
                    testing::StartsWith("El criterio del campo \"Orden\""))
            << terms;
}

TEST(SqlChecker, AFragmentOfUnknownColumnsMayHoldAnythingThatStaysInItsClause)
{
    // With no column list to compare against, subqueries, parameters and double quotes are allowed
    // here, though the grouped check refuses them.
    const char *const accepted[] = {
        "COD_EMPR = 1 AND NOM_EMPL LIKE 'A%'",
        "NUM_NOTA IN (SELECT NUM_NOTA FROM GN_NOTAS WHERE NOM_NOTA LIKE 'A%')",
        "EXISTS (SELECT 1 FROM NM_CONTR C WHERE C.COD_EMPL = BI_EMPLE.COD_EMPL)",
        "NOM_EMPL = \"Ana\" OR NOM_EMPL = 'x; -- ORDER BY'",
        "FEC_INGR >= :P_FECHA",
        "COD_EMPR, NOM_EMPL DESC",
    };
    for (const char *text : accepted)
        EXPECT_EQ(Refusal([&] { CheckFragment(QString::fromUtf8(text), "El filtro"); }), QString()) << text;

    // Clause keywords are judged by depth: SELECT passes inside parentheses, while UNION, ORDER
    // and GROUP outside them would begin a new part of the statement. "1 = 1) OR (1 = 1" falls
    // below depth zero at its first parenthesis and would close one opened by the caller.
    const struct {
        const char *text;
        const char *reason;
    } refused[] = {
        {"1 = 1; DELETE FROM GN_NOTAS", "separador de sentencias"},
        {"1 = 1 -- ", "comentarios"},
        {"1 = 1 /* sin cerrar", "comentarios"},
        {"NOM_NOTA = 'abierta", "comilla sin cerrar"},
        {"1 = 1) OR (1 = 1", "paréntesis que no se abrió"},
        {"(1 = 1", "sin cerrar"},
        {"1 = 1 UNION SELECT * FROM GN_USUAR", "UNION no puede ir fuera de paréntesis"},
        {"COD_EMPR ORDER BY 1", "ORDER no puede ir fuera de paréntesis"},
        {"1 = 1 group by COD_EMPR", "group no puede ir fuera de paréntesis"},
    };
    for (const auto &[text, reason] : refused) {
        const QString message = Refusal([&] { CheckFragment(QString::fromUtf8(text), "El filtro"); });
        // Here the message quotes the whole fragment after the label, as there is no field name to
        // point to.
        EXPECT_THAT(message.toStdString(), testing::StartsWith("El filtro «" + std::string(text) + "» no es válido"))
            << text;
        EXPECT_THAT(message.toStdString(), testing::HasSubstr(reason)) << text;
    }
}

TEST(SqlChecker, RecognisesNumberLiterals)
{
    // The whole text has to be one number: spaces around it are allowed, but a second point,
    // trailing words, a lone point or empty text are not.
    EXPECT_TRUE(IsNumberLiteral(u"12"));
    EXPECT_TRUE(IsNumberLiteral(u" 12.50 "));
    EXPECT_FALSE(IsNumberLiteral(u"1.2.3"));
    EXPECT_FALSE(IsNumberLiteral(u"5 or 1=1"));
    EXPECT_FALSE(IsNumberLiteral(u"."));
    EXPECT_FALSE(IsNumberLiteral(u""));
}

} // namespace
} // namespace tavrin
