/*
 * Binds the payroll module to a session the host has already opened and checks, on both engines,
 * what it takes over from it: the open connection, the running transaction and the driver's type
 * mapping. A second test then reads process variables through the same binding, so
 * VincularConexion has to come before any read.
 */
#include "hrfunctions/payroll/DGnFupub.h"

#include "platform/core/Value.h"
#include "platform/database/MapRules.h"
#include "tests/hrfunctions/PayrollFixture.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

class Binding : public PayrollTest {};

TEST_P(Binding, WorksOnTheHostsSessionWithTheMapRulesOfItsDriver)
{
    const QString driver = GetParam() == Engine::PostgreSQL ? QStringLiteral("PG") : QStringLiteral("SQLITE");
    database_->Exec("BEGIN");
    // Two modules in turn bind to one handle. Rules added twice would show as more than
    // PostgreSQL's 4, and a module that closed the session on its way out would break the second
    // round.
    for (int call = 0; call < 2; ++call) {
        TDtmGnFupub module;
        module.VincularConexion(database_->Host().SharedCliHandle());
        EXPECT_TRUE(module.Database.Connected());
        EXPECT_TRUE(module.Database.Formats().ownMapRules);
        EXPECT_EQ(module.Database.Formats().mapRules, StandardMapRules(driver)) << "once, on every call";
        EXPECT_EQ(module.Database.Formats().mapRules.size(), GetParam() == Engine::PostgreSQL ? 4U : 0U);
        if (GetParam() == Engine::PostgreSQL) {
            const RowSet rows = module.Database.Select("SELECT CAST(1.5 AS NUMERIC(10, 2)) AS VALOR");
            EXPECT_EQ(rows.Fields().front().type, FieldType::Float) << "exact decimals become doubles";
        }
        EXPECT_TRUE(module.Database.InTransaction()) << "the host's transaction";
    }
    EXPECT_TRUE(database_->Host().Connected()) << "the modules leave the host's session open";
    database_->Exec("ROLLBACK");
}

TEST_P(Binding, ReadsProcessVariablesOfTheCompanysCountryAndGroup)
{
    // K1 fits the company and is read trimmed. K2 differs in country and K3 in group, so both read
    // as "0", while the zeros of K4 fit any company.
    database_->Exec("INSERT INTO GN_SARNF (COD_VARI, PAI_VARI, EMP_VARI, VAL_VARI) VALUES ('K1', 57, 4, '  S  '), "
                    "('K2', 58, 0, 'S'), ('K3', 0, 9, 'S'), ('K4', 0, 0, ' 8')");
    TDtmGnFupub module;
    module.VincularConexion(database_->Host().SharedCliHandle());
    module.gSmCodigoEmpresa = 1;
    const struct {
        const char *code, *value;
    } cases[] = {{"K1", "S"}, {"K2", "0"}, {"K3", "0"}, {"K4", "8"}, {"K9", "0"}};
    for (const auto &[code, value] : cases) {
        // The preset text shows that a missing row, such as K9, overwrites the argument with "0".
        QString read = QStringLiteral("antes");
        module.LeerVariableProceso(QString::fromLatin1(code), read);
        EXPECT_EQ(read, value) << code;
    }
    database_->Exec("DROP TABLE GN_SARNF");
    QString read;
    try {
        module.LeerVariableProceso(QStringLiteral("K1"), read);
        ADD_FAILURE() << "a failed read gave " << read.toStdString();
    } catch (const DatabaseError &error) {
        EXPECT_THAT(error.Message().toStdString(), testing::StartsWith("Error leyendo SARNFLAG 'K1': "));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, Binding, BothEngines(), EngineName);

} // namespace
} // namespace tavrin
