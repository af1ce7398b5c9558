#include "hosts/server/module/Schema.h"

#include "tests/hosts/server/ServerFixture.h"
#include "tests/support/core/Printers.h"

namespace tavrin {
namespace {

class SchemaTest : public testing::TestWithParam<Backend> {};
TAVRIN_ON_BOTH_DATABASES(SchemaTest);

TEST_P(SchemaTest, AnOlderDatabaseGainsTheColumnsAddedSinceAndKeepsItsRows)
{
    FreshDatabase database(GetParam());
    ServerDatabase &sql = database.Sql();
    EXPECT_TRUE(MissingColumnStatements(sql).isEmpty()) << "a new database has every column";

    // The process variables as an older build made them, without their description.
    sql.Execute(QStringLiteral("ALTER TABLE GN_SARNF DROP COLUMN DES_VARI"));
    sql.Execute(QStringLiteral("INSERT INTO GN_SARNF (COD_VARI, PAI_VARI, EMP_VARI, VAL_VARI) VALUES ('K0000332', 0, 0, 'S')"));
    EXPECT_EQ(MissingColumnStatements(sql), QStringList{"ALTER TABLE GN_SARNF ADD COLUMN DES_VARI VARCHAR(200)"});

    CreateSchema(sql);
    const auto rows = sql.Select(QStringLiteral("SELECT COD_VARI, VAL_VARI, DES_VARI FROM GN_SARNF"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().at(1).toString(), "S");
    EXPECT_TRUE(rows.front().at(2).isNull());
    EXPECT_TRUE(MissingColumnStatements(sql).isEmpty());
    CreateSchema(sql);
}

} // namespace
} // namespace tavrin
