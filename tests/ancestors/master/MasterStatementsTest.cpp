/*
 * Checks, on text alone and without a database, how one SELECT is turned into other statements: a
 * delete or a sum over the same rows, or the same query with a filter put in. It also checks what
 * is read out of a statement: company column, table alias, logged table and parameter names. Most
 * tests are tables of input and exact expected text, so spacing and letter case count as part of
 * the result.
 */
#include "ancestors/master/MasterStatements.h"

#include "platform/core/Errors.h"
#include "platform/data/SqlSelection.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

// The column list gives way to DELETE FROM and the ordering is dropped, while the conditions are
// copied as written. An alias is kept, with AS, because the conditions use it: "from bi_emple e"
// becomes "FROM bi_emple AS e". The last case shows that ORDER BY inside quotes is plain text and
// that a subquery in the WHERE does no harm.
TEST(MasterStatements, ADeleteReachesTheRowsOfTheSelectionWithoutItsOrder)
{
    const struct {
        const char *selection, *statement;
    } cases[] = {
        {"SELECT * FROM BI_EMPLE WHERE COD_EMPR = 2 AND (COD_EMPL >= :P_DESDE) ORDER BY NOM_EMPL",
         "DELETE FROM BI_EMPLE WHERE COD_EMPR = 2 AND (COD_EMPL >= :P_DESDE)"},
        {"select * from bi_emple e where e.COD_EMPR = 1 order by e.ACT_HORA",
         "DELETE FROM bi_emple AS e WHERE e.COD_EMPR = 1"},
        {"SELECT * FROM BI_EMPLE\n", "DELETE FROM BI_EMPLE"},
        {"SELECT * FROM BI_EMPLE WHERE NOM_EMPL = 'ORDER BY X' AND COD_EMPL IN (SELECT COD_EMPL FROM NM_CONTR)",
         "DELETE FROM BI_EMPLE WHERE NOM_EMPL = 'ORDER BY X' AND COD_EMPL IN (SELECT COD_EMPL FROM NM_CONTR)"},
    };
    for (const auto &[selection, statement] : cases)
        EXPECT_EQ(DeleteStatement(QString::fromUtf8(selection)).toStdString(), statement) << selection;
}

TEST(MasterStatements, ASelectionThatOneStatementCannotReachIsRefused)
{
    // Joined tables, DISTINCT, grouping and UNION give rows that do not stand for single rows of
    // one table, so a delete could not match what the user sees. A second statement after a
    // semicolon and a text that is not a SELECT are refused as well.
    for (const char *selection :
         {"SELECT * FROM BI_EMPLE, NM_CONTR WHERE BI_EMPLE.COD_EMPL = NM_CONTR.COD_EMPL",
          "SELECT * FROM BI_EMPLE E JOIN NM_CONTR C ON C.COD_EMPL = E.COD_EMPL",
          "SELECT DISTINCT NOM_EMPL FROM BI_EMPLE", "SELECT COD_EMPR, COUNT(*) FROM BI_EMPLE GROUP BY COD_EMPR",
          "SELECT * FROM BI_EMPLE WHERE COD_EMPR = 1 UNION SELECT * FROM BI_EMPLE WHERE COD_EMPR = 2",
          "SELECT * FROM BI_EMPLE; DELETE FROM GN_USUAR", "UPDATE BI_EMPLE SET NOM_EMPL = 'X'"})
        EXPECT_THROW((void)DeleteStatement(QString::fromUtf8(selection)), Error) << selection;
}

// A plain selection just has its column list replaced by the sum, even over two tables. With
// DISTINCT the whole selection becomes a subquery, so that repeated values are added once: an
// employee 5 with two contracts adds 5, not 10. The ordering is dropped in both forms.
TEST(MasterStatements, ASumCountsTheSelectionAsItStands)
{
    const struct {
        const char *selection, *field, *statement;
    } cases[] = {
        {"SELECT * FROM BI_EMPLE WHERE COD_EMPR = 2 ORDER BY NOM_EMPL", "COD_EMPL",
         "SELECT SUM(COD_EMPL) FROM BI_EMPLE WHERE COD_EMPR = 2"},
        {"SELECT * FROM BI_EMPLE, NM_CONTR WHERE BI_EMPLE.COD_EMPR = 2 ORDER BY 1", "SAL_BASI",
         "SELECT SUM(SAL_BASI) FROM BI_EMPLE, NM_CONTR WHERE BI_EMPLE.COD_EMPR = 2"},
        {"SELECT DISTINCT COD_EMPL FROM NM_CONTR ORDER BY COD_EMPL", "COD_EMPL",
         "SELECT SUM(COD_EMPL) FROM (SELECT DISTINCT COD_EMPL FROM NM_CONTR) SELECCION"},
    };
    for (const auto &[selection, field, statement] : cases)
        EXPECT_EQ(SumStatement(QString::fromUtf8(selection), QString::fromUtf8(field)).toStdString(), statement);
    // The field name becomes part of the statement's text, so anything that is not a plain name is
    // refused with a ConversionError.
    EXPECT_THROW((void)SumStatement(QStringLiteral("SELECT * FROM BI_EMPLE"), QStringLiteral("1); DROP TABLE X; --")),
                 ConversionError);
}

// A base that already has the company condition loses it, and all that follows it, to the filter,
// which brings its own. In the first case this also removes "AND 1=0", the condition that kept the
// query empty. Without a company condition, the base's WHERE goes into parentheses before the
// filter is joined, so that an OR in it cannot let in rows of another company.
TEST(MasterStatements, AFilterTakesThePlaceOfTheCompanyConditionOrJoinsAWhereWithout)
{
    const QString where = QStringLiteral("WHERE COD_EMPR = 2 and (NOM_EMPL like 'A%')");
    const struct {
        const char *base, *where, *order, *alias, *spliced;
    } cases[] = {
        // The company condition opens the base's WHERE: the filter takes the whole WHERE's place.
        {"SELECT * FROM BI_EMPLE WHERE COD_EMPR = 2 AND 1=0", nullptr, "ORDER BY NOM_EMPL ASC", "",
         "SELECT * FROM BI_EMPLE WHERE COD_EMPR = 2 and (NOM_EMPL like 'A%') ORDER BY NOM_EMPL ASC"},
        {"SELECT * FROM BI_EMPLE WHERE COD_EMPR=2", nullptr, "", "",
         "SELECT * FROM BI_EMPLE WHERE COD_EMPR = 2 and (NOM_EMPL like 'A%')"},
        // Conditions of the base's own before it stay; what follows the company condition gives way.
        {"SELECT * FROM BI_EMPLE WHERE SEX_EMPL = 'F' AND COD_EMPR = 2 AND 1=0", nullptr, "", "",
         "SELECT * FROM BI_EMPLE WHERE SEX_EMPL = 'F' AND COD_EMPR = 2 and (NOM_EMPL like 'A%')"},
        // Company 2 is not company 20.
        {"SELECT * FROM BI_EMPLE WHERE SEX_EMPL = 'F' AND COD_EMPR = 20", nullptr, "", "",
         "SELECT * FROM BI_EMPLE WHERE (SEX_EMPL = 'F' AND COD_EMPR = 20) AND COD_EMPR = 2 and (NOM_EMPL like 'A%')"},
        // No company condition: the base is kept whole, its ORDER BY too unless the filter brings one.
        {"SELECT * FROM BI_EMPLE WHERE SEX_EMPL = 'F' OR SEX_EMPL = 'M' ORDER BY COD_EMPL", nullptr, "", "",
         "SELECT * FROM BI_EMPLE WHERE (SEX_EMPL = 'F' OR SEX_EMPL = 'M') AND COD_EMPR = 2 and (NOM_EMPL like 'A%') "
         "ORDER BY COD_EMPL"},
        {"SELECT * FROM BI_EMPLE ORDER BY COD_EMPL", nullptr, "", "",
         "SELECT * FROM BI_EMPLE WHERE COD_EMPR = 2 and (NOM_EMPL like 'A%') ORDER BY COD_EMPL"},
        {"SELECT * FROM BI_EMPLE E WHERE E.COD_EMPR = 2",
         "WHERE E.COD_EMPR = :P_COD_EMPR AND E.ACT_HORA >= :P_FEC_INIC", "ORDER BY E.ACT_HORA", "E",
         "SELECT * FROM BI_EMPLE E WHERE E.COD_EMPR = :P_COD_EMPR AND E.ACT_HORA >= :P_FEC_INIC ORDER BY E.ACT_HORA"},
        // A filter without conditions leaves the base as it is.
        {"SELECT * FROM BI_EMPLE WHERE COD_EMPR = 2", "", "", "", "SELECT * FROM BI_EMPLE WHERE COD_EMPR = 2"},
    };
    // A null filter in the table stands for the common one above, while an empty string is a
    // filter without conditions. The last argument is the company, against which the number in the
    // base is compared.
    for (const auto &[base, filter, order, alias, spliced] : cases)
        EXPECT_EQ(SpliceFilter(QString::fromUtf8(base), filter ? QString::fromUtf8(filter) : where,
                               QString::fromUtf8(order), QString::fromUtf8(alias), QStringLiteral("2"))
                      .toStdString(),
                  spliced)
            << base;
}

// With one table the bare column is enough, even if the table has an alias. With several, the
// column would be ambiguous, so it takes the main table's alias in capitals, or the table's name
// if it has none. The main table is found without regard to case; with an empty name the column
// stays bare.
TEST(MasterStatements, TheCompanyColumnIsQualifiedWhenTheSelectionJoinsTables)
{
    const struct {
        const char *statement;
        const char *mainTable;
        const char *column;
    } cases[] = {
        {"SELECT * FROM BI_EMPLE", "BI_EMPLE", "COD_EMPR"},
        {"SELECT * FROM BI_EMPLE E WHERE E.COD_EMPL > 0", "BI_EMPLE", "COD_EMPR"},
        {"SELECT * FROM BI_EMPLE, NM_CONTR WHERE BI_EMPLE.COD_EMPL = NM_CONTR.COD_EMPL", "BI_EMPLE",
         "BI_EMPLE.COD_EMPR"},
        {"select * from bi_emple e, nm_contr c where e.cod_empl = c.cod_empl", "BI_EMPLE", "E.COD_EMPR"},
        {"SELECT * FROM NM_CONTR C JOIN BI_EMPLE E ON E.COD_EMPL = C.COD_EMPL", "NM_CONTR", "C.COD_EMPR"},
        {"SELECT * FROM BI_EMPLE INNER JOIN NM_CONTR ON BI_EMPLE.COD_EMPL = NM_CONTR.COD_EMPL", "BI_EMPLE",
         "BI_EMPLE.COD_EMPR"},
        {"SELECT * FROM BI_EMPLE, NM_CONTR", "", "COD_EMPR"},
    };
    for (const auto &[statement, mainTable, column] : cases)
        EXPECT_EQ(CompanyColumn(QString::fromUtf8(statement), QString::fromUtf8(mainTable)), QString::fromUtf8(column))
            << statement;
}

TEST(MasterStatements, TheAliasAndTheLoggedTableAreReadFromTheStatement)
{
    EXPECT_EQ(TableAlias(QStringLiteral("select * from bi_emple e, nm_contr c where e.cod_empr = 1"),
                         QStringLiteral("BI_EMPLE")),
              "E");
    // The word after the table is a keyword here, so it must not be taken for an alias.
    EXPECT_EQ(TableAlias(QStringLiteral("SELECT * FROM BI_EMPLE ORDER BY 1"), QStringLiteral("BI_EMPLE")), "");
    // The letters are those in the first column of the change log: D for a deletion and E for an
    // edit.
    EXPECT_EQ(LoggedTable(QStringLiteral("DELETE FROM BI_EMPLE"), u'D'), "BI_EMPLE")
        << "a delete without WHERE is logged too";
    EXPECT_EQ(LoggedTable(QStringLiteral("UPDATE bi_emple SET NOM_EMPL = :P_VALOR_1 WHERE COD_EMPR = 2"), u'E'),
              "BI_EMPLE");
    // Names come in order of first appearance, in capitals and without repeats: :p_b is P_B again,
    // and ':P_X' is quoted text and no parameter.
    EXPECT_EQ(ParameterNamesInOrder(QStringLiteral("A = :P_B AND C = ':P_X' AND D = :p_b OR E = :P_A")),
              (QStringList{"P_B", "P_A"}));
}

} // namespace
} // namespace tavrin
