/*
 * Runs filter texts and a filter handler against the five employees and compares the IDs that stay
 * visible. The first test goes through the grammar, the second through texts that must be refused
 * without disturbing the filter in force, and the third through rows edited or added while a
 * filter is on. The expected IDs are in order of arrival, 3, 1, 5, 2, 4, because no index is set.
 */
#include "tests/platform/data/Samples.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::ElementsAreArray;

TEST(DataSetFilter, TheGrammarSelectsTheRows)
{
    EmployeesFixture f;
    TDataSet &d = f.dataSet;
    d.Open();
    // Filtering is switched on once, so each SetFilter below takes effect at once.
    d.SetFiltered(true);
    // A comparison with null is unknown, and NOT leaves it unknown: NOT SALARIO > 2000 gives 1 and
    // 4 but not 5, who has no salary. Text comparison minds case, so 'B*' finds Beatriz, and beto
    // joins her through UPPER. In the first overflow case ID 1 gives exactly the limit, which is
    // not greater than itself, so the other four pass.
    const struct {
        const char *filter;
        QStringList ids;
    } cases[] = {
        {"", {"3", "1", "5", "2", "4"}},
        {"DEPTO = 10", {"3", "5"}},
        {"depto <> 10", {"1", "2", "4"}},
        {"DEPTO != 10 AND SALARIO > 2000", {"2"}},
        {"SALARIO >= 1800.5 and salario <= 2500", {"3", "1", "4"}},
        {"SALARIO < 2000 OR DEPTO = 30", {"1", "2", "4"}},
        {"NOT (DEPTO = 10 OR DEPTO = 20)", {"2"}},
        {"SALARIO IS NULL", {"5"}},
        {"SALARIO IS NOT NULL AND INGRESO IS NULL", {"2"}},
        {"NOT SALARIO > 2000", {"1", "4"}},
        {"NOMBRE = 'B*'", {"5"}},
        {"NOMBRE <> 'B*'", {"3", "1", "2", "4"}},
        {"UPPER(NOMBRE) = 'B*'", {"5", "4"}},
        {"LOWER(NOMBRE) = 'ana'", {"1"}},
        {"TRIM('  ana ') = NOMBRE", {"1"}},
        {"NOMBRE LIKE '%o'", {"2", "4"}},
        {"NOMBRE LIKE '_e%'", {"5", "4"}},
        {"NOMBRE NOT LIKE '%a%'", {"4"}},
        {"ID IN (1, 3, 9)", {"3", "1"}},
        {"ID NOT IN (1, 3)", {"5", "2", "4"}},
        {"ID BETWEEN 2 AND 4", {"3", "2", "4"}},
        {"ID NOT BETWEEN 2 AND 4", {"1", "5"}},
        {"SALARIO * 12 > 30000", {"2"}},
        {"SALARIO / 2 = 900.25", {"1", "4"}},
        {"ID + DEPTO = 13", {"3"}},
        {"ID - 1 = -(-1)", {"2"}},
        {"-ID < -4", {"5"}},
        {"NOMBRE || '!' = 'ana!'", {"1"}},
        {"INGRESO >= '2020-01-01'", {"3", "5"}},
        {"INGRESO < '2019-06-30' AND ACTIVO = TRUE", {"1"}},
        {"ACTIVO", {"3", "1", "2"}},
        {"NOT ACTIVO", {"5", "4"}},
        {"\"NOMBRE\" = 'ana'", {"1"}},
        {"[NOMBRE] = 'ana'", {"1"}},
        {"NOMBRE = 'Carlos'OR NOMBRE = 'ana'", {"3", "1"}},
        {"SALARIO <> 1800.5", {"3", "2"}},
        // Whole numbers that outgrow 64 bits go on as decimals instead of wrapping round.
        {"ID * 9223372036854775807 > 9223372036854775807", {"3", "5", "2", "4"}},
        {"ID + 9223372036854775807 > 0", {"3", "1", "5", "2", "4"}},
        {"-ID - 9223372036854775807 < 0", {"3", "1", "5", "2", "4"}},
        // A date moved beyond any calendar is unknown, so no row passes by it.
        {"INGRESO + 1e300 > '2000-01-01' OR INGRESO - 4000000 < '2000-01-01'", {}},
    };
    for (const auto &c : cases) {
        d.SetFilter(c.filter);
        EXPECT_THAT(Shown(d), ElementsAreArray(c.ids)) << c.filter;
        // RecordCount must agree with the visible rows, not with the five that were loaded.
        EXPECT_EQ(d.RecordCount(), c.ids.size()) << c.filter;
    }
}

TEST(DataSetFilter, BadTextIsRefusedWithTheProblemNamed)
{
    EmployeesFixture f;
    TDataSet &d = f.dataSet;
    d.Open();
    // A working filter that leaves 3 and 5. The loop expects this text and these two rows again
    // after every refusal.
    d.SetFilter("DEPTO = 10");
    d.SetFiltered(true);
    const struct {
        const char *filter;
        const char *message;
    } cases[] = {
        {"NADA = 1", "el campo 'NADA' no existe"},
        {"NOMBRE = 'ana", "falta cerrar una comilla"},
        {"(ID = 1", "falta un paréntesis de cierre"},
        {"ID = 1)", "sobra ')'"},
        {"ID =", "falta un valor después de '='"},
        {"ID = 1 AND", "falta un valor después de 'AND'"},
        {"AND ID = 1", "falta un valor antes de 'AND'"},
        {"ID 1", "sobra '1'"},
        {"ID IS 1", "se esperaba 'NULL' en lugar de '1'"},
        {"ID BETWEEN 1 OR 2", "se esperaba 'AND' en lugar de 'OR'"},
        {"ID IN 1", "se esperaba '(' en lugar de '1'"},
        {"ID = 'diez'", "'diez' no es un valor para el campo 'ID'"},
        {"INGRESO > 'ayer'", "'ayer' no es un valor para el campo 'INGRESO'"},
        {"ID = 'A*'", "solo sirve para campos de texto"},
        {"SUBSTR(NOMBRE) = 'a'", "la función 'SUBSTR' no existe"},
        {"ID = :ID", "no admite parámetros"},
        {"ID = ,", "no se esperaba ','"},
    };
    for (const auto &c : cases) {
        const QString message = ErrorOf<DatabaseError>([&] { d.SetFilter(c.filter); });
        EXPECT_THAT(message, HasText("Filtro no válido")) << c.filter;
        EXPECT_THAT(message, HasText(c.message)) << c.filter;
        // The prefix is the object name that EmployeesFixture gives the data set.
        EXPECT_THAT(message, StartsWithText("Empleados: ")) << c.filter;
        EXPECT_EQ(d.Filter(), "DEPTO = 10") << "the earlier filter stays: " << c.filter;
        EXPECT_EQ(d.RecordCount(), 2) << c.filter;
    }
    d.SetFiltered(false);
    // While filtering is off the text is stored without complaint, although the field does not
    // exist. The refusal comes when filtering is switched on, and the switch then stays off with
    // all five rows visible.
    d.SetFilter("NADA = 1");
    EXPECT_THAT(ErrorOf([&] { d.SetFiltered(true); }), HasText("el campo 'NADA' no existe"));
    EXPECT_FALSE(d.Filtered());
    EXPECT_EQ(d.RecordCount(), 5);
}

TEST(DataSetFilter, HandlerAndEditsAreFilteredToo)
{
    EmployeesFixture f;
    TDataSet &d = f.dataSet;
    // Accepts odd IDs. A row has to pass both the handler and the text: the text drops 2, and the
    // handler drops 2 and 4.
    d.OnFilterRecord = [](TDataSet &s, bool &accept) { accept = s["ID"].AsInteger() % 2 == 1; };
    d.SetFilter("DEPTO <> 30");
    d.SetFiltered(true);
    d.Open();
    EXPECT_THAT(Shown(d), ElementsAreArray({"3", "1", "5"}));
    d.Locate("ID", 1);
    d.Edit();
    d["DEPTO"].SetAsInteger(30);
    d.Post();
    EXPECT_THAT(Shown(d), ElementsAreArray({"3", "5"})) << "a row that no longer passes leaves the view";
    // The edited row left the view, so the cursor moves on to the row that followed it.
    EXPECT_EQ(d["ID"].AsInteger(), 5);
    d.AppendRecord({7, "Siete", 1, NullValue(), true, 10});
    // The text would let this row through, but the handler refuses the even ID, so it is stored
    // and not shown.
    d.AppendRecord({8, "Ocho", 1, NullValue(), true, 10});
    EXPECT_THAT(Shown(d), ElementsAreArray({"3", "5", "7"}));
    d.SetFiltered(false);
    // Five employees and two additions: the filter had hidden rows, not removed them.
    EXPECT_EQ(d.RecordCount(), 7);
}

} // namespace
} // namespace tavrin
