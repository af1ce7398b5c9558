/*
 * Pins the SQL text that the query by example builds from what users type. AsignarSQL turns one
 * expression per field, plus sort entries, into conditions and an order clause; QbeCompanyFilter
 * adds the company condition; QbeJoin rewrites a base statement so that filters on contracts or
 * employees narrow it. The expected strings are compared whole, so spacing counts, double blanks
 * included. Input that does not fit the grammar of its field ends in a ConversionError, and the
 * cases here fix where that border lies.
 */
#include "components/query/QbeCriteria.h"

#include "platform/core/Errors.h"
#include "tests/support/core/Sandbox.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

TListaCampos Fields()
{
    return {
        {QStringLiteral("NOM_EMPL"), QStringLiteral("Nombres"), QStringLiteral("S"), {}},
        {QStringLiteral("COD_CCOS"), QStringLiteral("Centro de Costo"), QStringLiteral("I"), {}},
        {QStringLiteral("FEC_INGR"), QStringLiteral("Fecha de Ingreso"), QStringLiteral("D"), {}},
        {QStringLiteral("B.APE_EMPL"), QStringLiteral("Apellidos"), QStringLiteral("S"), {}},
    };
}

// The criterion for one expression typed in the row of that field, with no qualifier.
QString One(int row, const QString &expression, const QString &tabla = {})
{
    TListaCampos fields = Fields();
    QbeCriteriaInput input;
    // One empty expression per field, in the same order as the fields; row must be an index into
    // that list.
    input.expressions = QStringList(int(fields.size()));
    input.expressions[row] = expression;
    // With 1 the first condition opens with " where "; with 0 it opens with " and ", to continue a
    // statement that already has a WHERE.
    input.clauswhere = 1;
    input.tabla = tabla;
    // A cell that still holds this hint counts as blank, so "dd/mm/yyyy" in a date row gives no
    // condition.
    input.dateHint = QStringLiteral("dd/mm/yyyy");
    return AsignarSQL(fields, input);
}

TEST(QbeCriteria, EveryOperatorGivesItsCondition)
{
    // An expression that begins with an operator is kept as typed after the column: "=5" gives
    // "COD_CCOS =5". A bare value gets the operator of its type, so 12 gives "COD_CCOS=12" and
    // "12,5" becomes 12.5. Dates are rewritten as quoted year-month-day, and 08:30 gains its
    // seconds. In a text row anything that is not an operator is a literal, quotes doubled, which
    // is why "DROP TABLE X" is harmless text there. EXPR stands alone without the column in front,
    // and is recognised only in capitals: "Expr(x)" is plain text.
    const struct {
        int row;
        const char *expression;
        const char *sql;
    } cases[] = {
        {1, "=5", " where  (COD_CCOS =5)"},
        {1, "<>5", " where  (COD_CCOS <>5)"},
        {1, ">5", " where  (COD_CCOS >5)"},
        {1, ">= 5", " where  (COD_CCOS >= 5)"},
        {1, "< 5", " where  (COD_CCOS < 5)"},
        {1, "<= 5", " where  (COD_CCOS <= 5)"},
        {1, "IS NULL", " where  (COD_CCOS IS NULL)"},
        {1, "IS NOT NULL", " where  (COD_CCOS IS NOT NULL)"},
        {1, "IN ( 1,2 ) ", " where  (COD_CCOS IN ( 1,2 ) )"},
        {1, "between  1  and 9", " where  (COD_CCOS between  1  and 9)"},
        {1, "not between 1  and 9", " where  (COD_CCOS not between 1  and 9)"},
        {1, "=1 or COD_CCOS = 2", " where  (COD_CCOS =1 or COD_CCOS = 2)"},
        {1, "> 1 and COD_CCOS < 9", " where  (COD_CCOS > 1 and COD_CCOS < 9)"},
        {1, "EXPR( COD_CCOS = 1 OR NOM_EMPL like 'A%')", " where  ( COD_CCOS = 1 OR NOM_EMPL like 'A%')"},
        {1, "12", " where  (COD_CCOS=12)"},
        {1, "12,5", " where  (COD_CCOS=12.5)"},
        {2, "2012/01/31", " where  (FEC_INGR = '2012-01-31')"},
        {2, "31/01/2012", " where  (FEC_INGR = '2012-01-31')"},
        {2, "31/01/2012 08:30", " where  (FEC_INGR = '2012-01-31 08:30:00')"},
        {2, ">= 2012/01/31", " where  (FEC_INGR >= '2012-01-31')"},
        {2, "between '2012/01/01' and 31/01/2012", " where  (FEC_INGR between '2012-01-01' and '2012-01-31')"},
        {2, "IN (01/02/2012, '2012-03-04')", " where  (FEC_INGR IN ('2012-02-01', '2012-03-04'))"},
        {2, "IS NULL", " where  (FEC_INGR IS NULL)"},
        {2, "dd/mm/yyyy", ""},
        {0, "JUAN%", " where  (NOM_EMPL like 'JUAN%')"},
        {0, "O'NEIL", " where  (NOM_EMPL like 'O''NEIL')"},
        {0, "DROP TABLE X", " where  (NOM_EMPL like 'DROP TABLE X')"},
        {0, "IS NOT NULL", " where  (NOM_EMPL IS NOT NULL)"},
        {0, "Expr(x)", " where  (NOM_EMPL like 'Expr(x)')"},
        {0, "EXPR( drop )", ""},
        {3, "PEREZ", " where  (B.APE_EMPL like 'PEREZ')"},
    };
    for (const auto &[row, expression, sql] : cases)
        EXPECT_EQ(One(row, QString::fromUtf8(expression)), QString::fromUtf8(sql)) << expression;
}

TEST(QbeCriteria, JoinsConditionsAndSortTermsAsTheScreensExpectThem)
{
    TListaCampos fields = Fields();
    QbeCriteriaInput input;
    // The fourth expression is null and yields no condition, so the three others are joined
    // without a gap.
    input.expressions = {QStringLiteral("JUAN%"), QStringLiteral("> 5"), QStringLiteral("2012/01/31"), {}};
    input.sortEntries = {QStringLiteral("NOM_EMPL - ASC"), QStringLiteral("COD_CCOS - DESC")};
    input.clauswhere = 1;
    EXPECT_EQ(AsignarSQL(fields, input),
              " where  (NOM_EMPL like 'JUAN%') and (COD_CCOS > 5) and (FEC_INGR = '2012-01-31') order by NOM_EMPL "
              "ASC,COD_CCOS DESC");
    // AsignarSQL also writes each typed text back into its field, which is why the list is passed
    // as a variable and not as a temporary.
    EXPECT_EQ(fields[0].lStValoCampo.Text(), "JUAN%");
    EXPECT_EQ(fields[3].lStValoCampo.Text(), "");

    input.clauswhere = 0;
    // The table text qualifies the sort columns as well as the conditions.
    input.tabla = QStringLiteral("A");
    EXPECT_EQ(AsignarSQL(fields, input),
              " and (A.NOM_EMPL like 'JUAN%') and (A.COD_CCOS > 5) and (A.FEC_INGR = '2012-01-31') order by A.NOM_EMPL "
              "ASC,A.COD_CCOS DESC");

    // With all expressions blank neither " where " nor " and " is written, only the order clause.
    input.expressions = QStringList(4);
    EXPECT_EQ(AsignarSQL(fields, input), " order by A.NOM_EMPL ASC,A.COD_CCOS DESC");
    // An entry without the " - " between column and direction is skipped silently, unlike an entry
    // with an unknown column, which throws.
    input.sortEntries = {QStringLiteral("damaged")};
    EXPECT_EQ(AsignarSQL(fields, input), "");
}

TEST(QbeCriteria, QualifiersFollowTheTableText)
{
    // An empty text, blanks and a lone point all mean no qualifier, and "A." is the same as "A". A
    // column that already has a qualifier keeps it, unless the last flag is set: then A goes in
    // front of that too, giving A.B.APE_EMPL.
    const struct {
        const char *tabla;
        bool all;
        const char *sql;
    } cases[] = {
        {"", false, " where  (COD_CCOS IS NULL) and (B.APE_EMPL IS NULL)"},
        {"  ", false, " where  (COD_CCOS IS NULL) and (B.APE_EMPL IS NULL)"},
        {".", false, " where  (COD_CCOS IS NULL) and (B.APE_EMPL IS NULL)"},
        {"A.", false, " where  (A.COD_CCOS IS NULL) and (B.APE_EMPL IS NULL)"},
        {"A", false, " where  (A.COD_CCOS IS NULL) and (B.APE_EMPL IS NULL)"},
        {"A", true, " where  (A.COD_CCOS IS NULL) and (A.B.APE_EMPL IS NULL)"},
    };
    for (const auto &[tabla, all, sql] : cases) {
        TListaCampos fields = Fields();
        // The values are matched by position, so a member added to the middle of QbeCriteriaInput
        // would shift them.
        QbeCriteriaInput input{
            {{}, QStringLiteral("IS NULL"), {}, QStringLiteral("IS NULL")}, {}, 1, QString::fromUtf8(tabla), {}, all};
        EXPECT_EQ(AsignarSQL(fields, input), QString::fromUtf8(sql)) << tabla;
    }
}

TEST(QbeCriteria, RefusesHostileCriteriaNamingTheField)
{
    // The conditions are wrapped in parentheses, so a criterion that closes one early, as in "= 1)
    // OR (1 = 1", would escape its group. The other cases try a second statement, a comment, a
    // subquery, a function call, an unclosed quote or COD_EMPR, which is not among the fields. "5
    // or 1=1" starts with no operator, so it has to be a number and is not. The dates fail for
    // month 13, for 31 February, or for having a time only. "IS NULL; DROP TABLE BI_EMPLE" is
    // refused where "DROP TABLE X" was accepted, because it begins with an operator and is read as
    // an expression.
    const struct {
        int row;
        const char *expression;
        const char *label;
    } cases[] = {
        {1, "= 1) OR (1 = 1", "Centro de Costo"},
        {1, "= 1; DELETE FROM NM_CONTR", "Centro de Costo"},
        {1, "= 1 -- ", "Centro de Costo"},
        {1, "IN (SELECT COD_CCOS FROM NM_CONTR)", "Centro de Costo"},
        {1, "= PG_SLEEP(5)", "Centro de Costo"},
        {1, "5 or 1=1", "Centro de Costo"},
        {1, "= COD_EMPR", "Centro de Costo"},
        {1, "EXPR(1=1) OR (1=1)", "Centro de Costo"},
        {1, "EXPR(COD_CCOS = 'x)", "Centro de Costo"},
        {2, "= '2012' OR COD_EMPR > 0", "Fecha de Ingreso"},
        {2, ">= '2012/01/01') OR (1=1", "Fecha de Ingreso"},
        {2, "2012/13/01", "Fecha de Ingreso"},
        {2, ">= 31/02/2012", "Fecha de Ingreso"},
        {2, "08:30", "Fecha de Ingreso"},
        {2, "= 'mañana'", "Fecha de Ingreso"},
        {0, "IS NULL; DROP TABLE BI_EMPLE", "Nombres"},
        {0, "IS NULL) OR (1=1", "Nombres"},
    };
    for (const auto &[row, expression, label] : cases) {
        try {
            (void)One(row, QString::fromUtf8(expression));
            ADD_FAILURE() << "accepted: " << expression;
        } catch (const ConversionError &error) {
            // The message has to open with the label of the field, which tells the user which row
            // to correct.
            EXPECT_THAT(error.Message().toStdString(),
                        testing::StartsWith(std::string("El criterio del campo \"") + label + "\""))
                << expression;
        }
    }
}

TEST(QbeCriteria, RefusesSortTermsOfOtherColumns)
{
    TListaCampos fields = Fields();
    // A sort column must be one of the fields. The number 1, which SQL would take as a column
    // position, is refused too.
    for (const char *entry : {"COD_EMPR - ASC", "NOM_EMPL; DROP TABLE X - ASC", "1 - DESC", "(SELECT 1) - ASC"}) {
        QbeCriteriaInput input{QStringList(4), {QString::fromUtf8(entry)}, 1, {}, {}, false};
        EXPECT_THROW((void)AsignarSQL(fields, input), ConversionError) << entry;
    }
}

TEST(QbeCompanyFilter, QualifiesTheCompanyColumnAsTheStatementNeeds)
{
    // The arguments are the company, the tag, whether to qualify, and the table. An empty company
    // or "0" means no filter at all. Tag 0 starts a WHERE and tag 1 continues one with AND; the
    // qualifier is put in capitals, so "a" gives A.COD_EMPR. The company has to be a plain number.
    EXPECT_EQ(QbeCompanyFilter("", 0, false, "A"), "");
    EXPECT_EQ(QbeCompanyFilter("0", 0, true, "A"), "");
    EXPECT_EQ(QbeCompanyFilter("12", 0, false, "NM_CONTR"), " WHERE COD_EMPR = 12");
    EXPECT_EQ(QbeCompanyFilter("3", 1, true, "a"), " AND A.COD_EMPR = 3");
    EXPECT_THROW((void)QbeCompanyFilter("1 OR 1=1", 0, false, ""), ConversionError);
}

// Position 1 of contrato is the cost centre, so "5" becomes NM_CONTR.COD_CCOS=5. The letters of
// the indicator become a list: "IA" gives in ('A','I').
QbeJoinFilters ContractFilters()
{
    QbeJoinFilters filters;
    filters.contratos = true;
    filters.contrato[1] = QStringLiteral("5");
    filters.indicador = QStringLiteral("IA");
    return filters;
}

TEST(QbeJoin, JoinsContractsAndChoosesTheEmployeesOfTheMainTable)
{
    // The contracts are joined inside a subquery that returns distinct employee codes, so an
    // employee with several contracts still appears once in the result. WithCriterion puts the
    // user's conditions after that subquery, where they apply to the outer rows.
    const QbeJoin join("SELECT * FROM BI_EMPLE", "BI_EMPLE", "1", 0, false, ContractFilters());
    EXPECT_EQ(
        join.WithCriterion(join.Statement(), " and (BI_EMPLE.NOM_EMPL like 'ANA%')"),
        "SELECT BI_EMPLE.*  FROM BI_EMPLE BI_EMPLE  WHERE BI_EMPLE.COD_EMPR =1 AND BI_EMPLE.COD_EMPL IN ( SELECT "
        "DISTINCT BI_EMPLE.COD_EMPL FROM BI_EMPLE, NM_CONTR  WHERE BI_EMPLE.COD_EMPR =1  AND  BI_EMPLE.COD_EMPR = "
        "NM_CONTR.COD_EMPR AND BI_EMPLE.COD_EMPL = NM_CONTR.COD_EMPL AND (NM_CONTR.COD_CCOS=5) AND "
        "NM_CONTR.IND_ACTI in ('A','I'))  and (BI_EMPLE.NOM_EMPL like 'ANA%')");
}

TEST(QbeJoin, FormsEveryShapeOfBaseStatement)
{
    // Two more filters for the cases: one with a contract status alone, one with conditions on the
    // employee. Positions 0 and 6 of empleado are the name and the date of birth, as NOM_EMPL and
    // FEC_NACI in the last case show.
    QbeJoinFilters status;
    status.indicador = QStringLiteral("P");
    QbeJoinFilters employee;
    employee.empleados = true;
    employee.empleado[0] = QStringLiteral("ana%");
    employee.empleado[6] = QStringLiteral("> '1990/01/01'");
    // When the main table is the contracts table, the conditions go straight into its WHERE
    // without a subquery. The statement then always has a WHERE, so a criterion that arrives with
    // " where " is joined with " and " instead. The third base has an OR, and its condition is put
    // in parentheses: without them the added ANDs would bind to the second half only. Companies ""
    // and "0" leave out the company condition.
    const struct {
        const char *base;
        const char *tabEmpr;
        const char *company;
        int tag;
        bool contract;
        QbeJoinFilters filters;
        const char *criterion;
        const char *sql;
    } cases[] = {
        {"SELECT * FROM NM_CONTR", "NM_CONTR", "2", 0, true, status, "",
         "SELECT NM_CONTR.* FROM NM_CONTR  WHERE NM_CONTR.COD_EMPR =2  AND  NM_CONTR.COD_EMPR = NM_CONTR.COD_EMPR "
         "AND NM_CONTR.COD_EMPL = NM_CONTR.COD_EMPL AND NM_CONTR.NRO_CONT = NM_CONTR.NRO_CONT AND "
         "NM_CONTR.IND_ACTI in ('P') "},
        {"SELECT * FROM NM_CONTR", "NM_CONTR", "", 0, true, status, " where  (NM_CONTR.COD_CCOS > 1)",
         "SELECT NM_CONTR.* FROM NM_CONTR   WHERE  NM_CONTR.COD_EMPR = NM_CONTR.COD_EMPR AND NM_CONTR.COD_EMPL = "
         "NM_CONTR.COD_EMPL AND NM_CONTR.NRO_CONT = NM_CONTR.NRO_CONT AND NM_CONTR.IND_ACTI in ('P')  and  "
         "(NM_CONTR.COD_CCOS > 1)"},
        {"SELECT A.* FROM BI_EMPLE A WHERE A.TIP_EMPL = 1 OR A.TIP_EMPL = 2", "A", "3", 1, false, ContractFilters(),
         " and (A.NOM_EMPL like 'X')",
         "SELECT A.*  FROM BI_EMPLE A  WHERE A.COD_EMPR = 3 AND A.COD_EMPL IN ( SELECT DISTINCT A.COD_EMPL FROM "
         "BI_EMPLE A, NM_CONTR WHERE (A.TIP_EMPL = 1 OR A.TIP_EMPL = 2)  AND A.COD_EMPR = 3  AND  A.COD_EMPR = "
         "NM_CONTR.COD_EMPR AND A.COD_EMPL = NM_CONTR.COD_EMPL AND (NM_CONTR.COD_CCOS=5) AND NM_CONTR.IND_ACTI in "
         "('A','I'))  and (A.NOM_EMPL like 'X')"},
        {"SELECT * FROM NM_VACAC", "NM_VACAC", "0", 0, false, employee, " where  (NM_VACAC.DIA_VACA > 1)",
         "SELECT NM_VACAC.*  FROM NM_VACAC NM_VACAC  WHERE NM_VACAC.COD_EMPL IN ( SELECT DISTINCT "
         "NM_VACAC.COD_EMPL FROM NM_VACAC, BI_EMPLE   WHERE  NM_VACAC.COD_EMPR = BI_EMPLE.COD_EMPR AND "
         "NM_VACAC.COD_EMPL = BI_EMPLE.COD_EMPL AND (UPPER (BI_EMPLE.NOM_EMPL) LIKE UPPER ('ana%')) AND "
         "(BI_EMPLE.FEC_NACI > '1990-01-01'))  and  (NM_VACAC.DIA_VACA > 1)"},
    };
    for (const auto &[base, tabEmpr, company, tag, contract, filters, criterion, sql] : cases) {
        const QbeJoin join(base, tabEmpr, company, tag, contract, filters);
        EXPECT_EQ(join.WithCriterion(join.Statement(), criterion), QString::fromUtf8(sql)) << base;
    }
}

TEST(QbeJoin, ValueConditionsFollowTheColumnKind)
{
    // No type is passed, so the kind follows from the column name. Codes compare as numbers, dates
    // are rewritten with the year first, and TIP_CONT is matched without regard to case, its quote
    // doubled. An empty value adds nothing.
    const struct {
        const char *column;
        const char *value;
        const char *condition;
    } cases[] = {
        {"COD_NIV1", "> 3", " AND (NM_CONTR.COD_NIV1 > 3)"},
        {"COD_NIV1", "3", " AND (NM_CONTR.COD_NIV1=3)"},
        {"FEC_INGR", "2012/01/31", " AND (NM_CONTR.FEC_INGR='2012-01-31')"},
        {"FEC_NACI", "< 31/01/1980", " AND (NM_CONTR.FEC_NACI < '1980-01-31')"},
        {"TIP_CONT", "o'f%", " AND (UPPER (NM_CONTR.TIP_CONT) LIKE UPPER ('o''f%'))"},
        {"COD_NIV1", "", ""},
    };
    for (const auto &[column, value, condition] : cases) {
        // A new string for each case, so that a condition from one cannot pass for the result of
        // the next.
        QString conditions;
        QbeJoin::CondicionAdicional("NM_CONTR", conditions, column, value, "Nivel");
        EXPECT_EQ(conditions, QString::fromUtf8(condition)) << value;
    }
    QString american;
    // With the month first, 01/02/2012 is 2 January; read with the day first it would be 1
    // February.
    QbeJoin::CondicionAdicional("NM_CONTR", american, "FEC_INGR", "> 01/02/2012", "Fecha de Contrato", "mm/dd/yyyy");
    EXPECT_EQ(american, " AND (NM_CONTR.FEC_INGR > '2012-01-02')");
    // These filters draw the same border as the criteria: no early parenthesis, no bare value with
    // an OR, no subquery and no other column.
    for (const char *value : {"> 3) OR (1=1", "3 OR 1=1", "IN (SELECT 1)", "= NM_CONTR.COD_EMPR"}) {
        QString conditions;
        EXPECT_THROW(QbeJoin::CondicionAdicional("NM_CONTR", conditions, "COD_NIV1", value, "Nivel"), ConversionError)
            << value;
    }
}

} // namespace
} // namespace tavrin
