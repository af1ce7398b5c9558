// The statements that join a screen's base statement with the contracts and the employees, run on both databases:
// each filter chooses the employees (or contracts) it names, of the screen's company only, whatever the shape of the
// base statement.

#include "components/query/QbeCriteria.h"

#include "platform/core/Value.h"
#include "platform/database/DbConnection.h"

#include "tests/support/database/TestDatabase.h"

#include <gmock/gmock.h>

#include <set>

namespace tavrin {
namespace {

using Key = std::tuple<int, int, QString>;

// Each test gets a new database on the engine given by its parameter, with the same small set of
// employees and contracts, so a test can change rows without reaching the next one.
class QbeJoins : public testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        database_ = std::make_unique<TestDatabase>(GetParam());
        database_->Exec(QStringLiteral("CREATE TABLE BI_EMPLE (COD_EMPR INTEGER, COD_EMPL INTEGER, NOM_EMPL "
                                       "VARCHAR(40))"));
        database_->Exec(QStringLiteral("CREATE TABLE NM_CONTR (COD_EMPR INTEGER, COD_EMPL INTEGER, NRO_CONT "
                                       "VARCHAR(15), COD_CCOS INTEGER, FEC_INGR TIMESTAMP, IND_ACTI VARCHAR(1))"));
        // Employee 10 exists in both companies and his name differs only in case, so a join on
        // COD_EMPL alone, or a filter that drops the company, brings in a row that the expected
        // sets lack.
        database_->Exec(QStringLiteral("INSERT INTO BI_EMPLE VALUES (1, 10, 'Ana'), (1, 11, 'ANAIS'), (1, 12, "
                                       "'Juan'), (2, 10, 'ana')"));
        // Employee 12 has two contracts that differ in centre, date and state. Conditions that
        // must hold on one contract can so be told apart from conditions met by two different
        // ones.
        const struct {
            int company, employee;
            const char *contract;
            int centre;
            DateTime hired;
            const char *state;
        } contracts[] = {
            {1, 10, "C1", 5, DateTime(2020, 1, 15), "A"}, {1, 11, "C1", 6, DateTime(2021, 3, 1), "I"},
            {1, 12, "C1", 5, DateTime(2019, 6, 30), "I"}, {1, 12, "C2", 7, DateTime(2022, 1, 1), "A"},
            {2, 10, "C1", 5, DateTime(2020, 1, 15), "A"},
        };
        // Values are bound as parameters, so the hiring date needs no literal in the syntax of
        // either engine.
        for (const auto &[company, employee, contract, centre, hired, state] : contracts) {
            (void)database_->Connection().ExecSQL(
                QStringLiteral("INSERT INTO NM_CONTR VALUES (:E, :P, :N, :C, :F, :S)"),
                {{"E", company},
                 {"P", employee},
                 {"N", QString::fromLatin1(contract)},
                 {"C", centre},
                 {"F", ToValue(hired)},
                 {"S", QString::fromLatin1(state)}});
        }
    }

    // Runs the statement and reduces each row to company, employee and contract. The result is a
    // set, so row order does not count and an employee joined to several contracts appears once.
    std::set<Key> Rows(const QString &sql, bool withContract)
    {
        const RowSet rows = database_->Connection().Select(sql);
        std::set<Key> keys;
        const int company = IndexOfField(rows.Fields(), u"COD_EMPR");
        const int employee = IndexOfField(rows.Fields(), u"COD_EMPL");
        // Statements over BI_EMPLE alone have no contract column to look up. The -1 then leaves
        // the third part of the key an empty QString, which equals the {} in the expected rows.
        const int contract = withContract ? IndexOfField(rows.Fields(), u"NRO_CONT") : -1;
        for (int row = 0; row < rows.RowCount(); ++row)
            keys.insert({ToInteger(rows.Value(row, company)), ToInteger(rows.Value(row, employee)),
                         contract < 0 ? QString() : ToText(rows.Value(row, contract))});
        return keys;
    }

    std::unique_ptr<TestDatabase> database_;
};

TEST_P(QbeJoins, EachFilterChoosesItsRowsOfTheCompany)
{
    // Starts from default filters, so each case sets just the ones it tests and can still be
    // written inline in the table.
    const auto filters = [](std::function<void(QbeJoinFilters &)> fill) {
        QbeJoinFilters value;
        fill(value);
        return value;
    };
    const struct {
        const char *what;
        const char *base;
        const char *tabEmpr;
        const char *company;
        // It is 1 in the case whose base statement already has a WHERE and 0 in the others. There
        // COD_EMPL > 10 leaves 11 and 12, and the active status then leaves 12.
        int tag;
        // True when a row stands for a contract instead of an employee. In the last case the
        // active contracts of company 1 are C1 of 10 and C2 of 12, and the criterion on centres
        // above 5 leaves C2.
        bool withContract;
        QbeJoinFilters filters;
        // Extra condition for the finished statement. It brings its own connective: " and " where
        // a condition already precedes it, " where " in the contracts case.
        const char *criterion;
        std::set<Key> rows;
    } cases[] = {
        {"status",
         "SELECT * FROM BI_EMPLE",
         "BI_EMPLE",
         "1",
         0,
         false,
         filters([](QbeJoinFilters &f) { f.indicador = "A"; }),
         "",
         {{1, 10, {}}, {1, 12, {}}}},
        {"contract value",
         "SELECT * FROM BI_EMPLE",
         "BI_EMPLE",
         "1",
         0,
         false,
         filters([](QbeJoinFilters &f) {
             // Entry 1 is compared with COD_CCOS: centre 5 is on a contract of 10 and on one of
             // 12, while 11 has 6. Employee 10 of company 2 also has centre 5 and must stay out.
             f.contratos = true;
             f.contrato[1] = "5";
         }),
         "",
         {{1, 10, {}}, {1, 12, {}}}},
        {"contract value and status",
         "SELECT * FROM BI_EMPLE",
         "BI_EMPLE",
         "1",
         0,
         false,
         filters([](QbeJoinFilters &f) {
             // Both conditions must hold on the same contract. Employee 10 has centre 5 but is
             // active, 11 is inactive but in centre 6, and 12 qualifies through C1 even though his
             // C2 is active.
             f.contratos = true;
             f.contrato[1] = "5";
             f.indicador = "I";
         }),
         "",
         {{1, 12, {}}}},
        {"contract date",
         "SELECT * FROM BI_EMPLE",
         "BI_EMPLE",
         "1",
         0,
         false,
         filters([](QbeJoinFilters &f) {
             // Entry 19 is compared with FEC_INGR and is typed in the yyyy/mm/dd format given to
             // the join. Employee 11 was hired on 2021/03/01 and 12 has C2 from 2022/01/01; 10,
             // from 2020/01/15, is left out.
             f.contratos = true;
             f.contrato[19] = ">= 2021/01/01";
         }),
         " and (BI_EMPLE.COD_EMPL < 100)",
         {{1, 11, {}}, {1, 12, {}}}},
        {"name in any case",
         "SELECT * FROM BI_EMPLE",
         "BI_EMPLE",
         "1",
         0,
         false,
         filters([](QbeJoinFilters &f) {
             // The lower-case pattern has to find both 'Ana' and 'ANAIS', also on an engine that
             // compares text by case.
             f.empleados = true;
             f.empleado[0] = "ana%";
         }),
         "",
         {{1, 10, {}}, {1, 11, {}}}},
        {"every company",
         "SELECT * FROM BI_EMPLE",
         "BI_EMPLE",
         "0",
         0,
         false,
         filters([](QbeJoinFilters &f) {
             // Company "0" lifts the company condition, so the same pattern now also finds 'ana'
             // of company 2.
             f.empleados = true;
             f.empleado[0] = "ana%";
         }),
         "",
         {{1, 10, {}}, {1, 11, {}}, {2, 10, {}}}},
        {"a base statement with its own condition",
         "SELECT * FROM BI_EMPLE WHERE BI_EMPLE.COD_EMPL > 10",
         "BI_EMPLE",
         "1",
         1,
         false,
         filters([](QbeJoinFilters &f) { f.indicador = "A"; }),
         " and (BI_EMPLE.COD_EMPL < 100)",
         {{1, 12, {}}}},
        {"contracts",
         "SELECT * FROM NM_CONTR",
         "NM_CONTR",
         "1",
         0,
         true,
         filters([](QbeJoinFilters &f) { f.indicador = "A"; }),
         " where (NM_CONTR.COD_CCOS > 5)",
         {{1, 12, "C2"}}},
    };
    for (const auto &[what, base, tabEmpr, company, tag, withContract, filter, criterion, rows] : cases) {
        SCOPED_TRACE(what);
        const QbeJoin join(QString::fromLatin1(base), QString::fromLatin1(tabEmpr), QString::fromLatin1(company), tag,
                           withContract, filter, QStringLiteral("yyyy/mm/dd"));
        const QString sql = join.WithCriterion(join.Statement(), QString::fromLatin1(criterion));
        // A statement the database rejects counts as a failure of its own case, printed with its
        // SQL, and the remaining cases still run.
        try {
            EXPECT_EQ(Rows(sql, withContract), rows) << sql.toStdString();
        } catch (const std::exception &error) {
            ADD_FAILURE() << error.what() << "\n" << sql.toStdString();
        }
    }
}

// Every operator of the dialog's menu, typed for a number or a text, chooses on the database the rows it names.
TEST_P(QbeJoins, EveryOperatorChoosesItsRows)
{
    // The row picks the field the expression is typed for: 0 is the numeric COD_CCOS, 1 the text
    // NRO_CONT. In company 1 the centres are 5 for 10, 6 for 11, and 5 and 7 for 12. In "C_" the
    // underscore works as a wildcard and finds C1 and C2; the quote in O'NEIL must be escaped or
    // the statement would not parse.
    const struct {
        int row;
        const char *expression;
        // An empty set still tests something: the statement must run without an error and choose
        // nothing.
        std::set<Key> rows;
    } cases[] = {
        {0, "5", {{1, 10, "C1"}, {1, 12, "C1"}}},
        {0, "= 6", {{1, 11, "C1"}}},
        {0, "<> 5", {{1, 11, "C1"}, {1, 12, "C2"}}},
        {0, "> 5", {{1, 11, "C1"}, {1, 12, "C2"}}},
        {0, ">= 7", {{1, 12, "C2"}}},
        {0, "< 6", {{1, 10, "C1"}, {1, 12, "C1"}}},
        {0, "<= 6", {{1, 10, "C1"}, {1, 11, "C1"}, {1, 12, "C1"}}},
        {0, "IS NULL", {}},
        {0, "IS NOT NULL", {{1, 10, "C1"}, {1, 11, "C1"}, {1, 12, "C1"}, {1, 12, "C2"}}},
        {0, "IN ( 5, 7) ", {{1, 10, "C1"}, {1, 12, "C1"}, {1, 12, "C2"}}},
        {0, "between 6 and 7", {{1, 11, "C1"}, {1, 12, "C2"}}},
        {0, "not between 5 and 6", {{1, 12, "C2"}}},
        {0, "= 6 or NM_CONTR.COD_CCOS = 7", {{1, 11, "C1"}, {1, 12, "C2"}}},
        {0, "> 4 and NM_CONTR.COD_CCOS < 6", {{1, 10, "C1"}, {1, 12, "C1"}}},
        {0, "EXPR(NM_CONTR.COD_CCOS = 6)", {{1, 11, "C1"}}},
        {1, "C2", {{1, 12, "C2"}}},
        {1, "C_", {{1, 10, "C1"}, {1, 11, "C1"}, {1, 12, "C1"}, {1, 12, "C2"}}},
        {1, "IS NULL", {}},
        {1, "O'NEIL", {}},
    };
    for (const auto &[row, expression, rows] : cases) {
        TListaCampos fields{{QStringLiteral("COD_CCOS"), QStringLiteral("Centro de Costo"), QStringLiteral("I"), {}},
                            {QStringLiteral("NRO_CONT"), QStringLiteral("Contrato"), QStringLiteral("S"), {}}};
        QbeCriteriaInput input;
        // One expression per field, in the order of the fields; the one left empty must add no
        // condition.
        input.expressions = {QString(), QString()};
        input.expressions[row] = QString::fromUtf8(expression);
        input.tabla = QStringLiteral("NM_CONTR");
        // The generated text follows a finished condition directly, so it has to start with its
        // own connective.
        const QString sql = QStringLiteral("SELECT COD_EMPR, COD_EMPL, NRO_CONT FROM NM_CONTR WHERE COD_EMPR = 1")
                            + AsignarSQL(fields, input);
        try {
            EXPECT_EQ(Rows(sql, true), rows) << sql.toStdString();
        } catch (const std::exception &error) {
            ADD_FAILURE() << error.what() << "\n" << sql.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, QbeJoins, BothEngines(), EngineName);

} // namespace
} // namespace tavrin
