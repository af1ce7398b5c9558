/*
 * Checks that CreateSchema brings an older database up to date in place. The tests make a complete
 * database, drop columns to stand for an older build, run CreateSchema again and look at the
 * stored rows. MissingColumnStatements lists the ALTER TABLE statements still due without running
 * them, so it shows the state before and after.
 */
#include "hosts/server/module/Schema.h"

#include "tests/hosts/server/ServerFixture.h"
#include "tests/support/core/Printers.h"

namespace tavrin {
namespace {

// Not derived from OnBothDatabases: the tests create their own FreshDatabase and so begin without
// the fixture's users.
class SchemaTest : public testing::TestWithParam<Backend> {};
TAVRIN_ON_BOTH_DATABASES(SchemaTest);

TEST_P(SchemaTest, AnOlderDatabaseGainsTheColumnsAddedSinceAndKeepsItsRows)
{
    FreshDatabase database(GetParam());
    ServerDatabase &sql = database.Sql();
    EXPECT_TRUE(MissingColumnStatements(sql).isEmpty()) << "a new database has every column";

    // The process variables as an older build made them, without their description.
    sql.Execute(QStringLiteral("ALTER TABLE GN_SARNF DROP COLUMN DES_VARI"));
    sql.Execute(
        QStringLiteral("INSERT INTO GN_SARNF (COD_VARI, PAI_VARI, EMP_VARI, VAL_VARI) VALUES ('K0000332', 0, 0, 'S')"));
    EXPECT_EQ(MissingColumnStatements(sql), QStringList{"ALTER TABLE GN_SARNF ADD COLUMN DES_VARI VARCHAR(200)"});

    CreateSchema(sql);
    const auto rows = sql.Select(QStringLiteral("SELECT COD_VARI, VAL_VARI, DES_VARI FROM GN_SARNF"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().at(1).toString(), "S");
    // The old row gets null in the new column, since the added column has no default.
    EXPECT_TRUE(rows.front().at(2).isNull());
    EXPECT_TRUE(MissingColumnStatements(sql).isEmpty());
    // Another run finds nothing to add; adding the column again would throw and fail the test.
    CreateSchema(sql);
}

TEST_P(SchemaTest, ADatabaseFromBeforeGetsTheLaterColumnsAndKeepsItsRows)
{
    FreshDatabase database(GetParam());
    ServerDatabase &sql = database.Sql();
    for (const char *column : {"PAI_RESI", "DPT_RESI", "MPI_RESI"})
        sql.Execute(QStringLiteral("ALTER TABLE BI_EMPLE DROP COLUMN %1").arg(QLatin1String(column)));
    sql.Execute(
        QStringLiteral("INSERT INTO BI_EMPLE (COD_EMPR, COD_EMPL, NOM_EMPL, APE_EMPL) VALUES (1, 7, 'ANA', 'RUIZ')"));
    CreateSchema(sql);
    CreateSchema(sql);
    const auto rows = sql.Select(QStringLiteral("SELECT NOM_EMPL, PAI_RESI, DPT_RESI, MPI_RESI FROM BI_EMPLE"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(ToText(rows.front().at(0)), "ANA");
    for (int column = 1; column <= 3; ++column)
        EXPECT_FALSE(HasValue(rows.front().at(column))) << column;
    // The added columns must take values as well, not just be readable.
    sql.Execute(QStringLiteral("UPDATE BI_EMPLE SET PAI_RESI = 1, DPT_RESI = 76, MPI_RESI = 1"));
    EXPECT_EQ(ToInteger(sql.Select(QStringLiteral("SELECT DPT_RESI FROM BI_EMPLE")).front().at(0)), 76);
}

} // namespace
} // namespace tavrin
