/*
 * Builds and drops the databases the server tests run on, fills in their users and signs modules
 * on. SetUp makes the database first and then adds the users, and a module made by Module works on
 * the same target as the connection behind Sql. For PostgreSQL the target is a new database made
 * over a separate admin connection, which is kept for dropping it at the end.
 */
#include "tests/hosts/server/ServerFixture.h"

#include "hosts/server/module/PasswordHash.h"
#include "hosts/server/module/Schema.h"

#include "platform/core/Value.h"
#include "tests/support/core/Sandbox.h"

#include <QRandomGenerator>
#include <QUrl>

namespace tavrin {

std::ostream &operator<<(std::ostream &stream, Backend backend)
{
    return stream << (backend == Backend::SQLite ? "SQLite" : "PostgreSQL");
}

FreshDatabase::FreshDatabase(Backend backend)
{
    if (backend == Backend::SQLite) {
        target_ = DatabaseTarget::Parse(ScratchPath(QStringLiteral("servidor.db")));
    } else {
        const QString url = qEnvironmentVariable("TAVRIN_TEST_POSTGRES");
        if (url.isEmpty())
            throw DatabaseError(
                QStringLiteral("TAVRIN_TEST_POSTGRES is not set: run the tests through scripts/test, which "
                               "starts a private PostgreSQL"));
        admin_ = std::make_unique<ServerDatabase>(DatabaseTarget::Parse(url));
        target_ = admin_->Target();
        // A random 64-bit number in hexadecimal keeps runs apart, 255 giving servidor_ff. The
        // digits are lower case, which matters because PostgreSQL folds the unquoted name in
        // CREATE DATABASE to lower case, while the connection uses it as written here.
        target_.database = QStringLiteral("servidor_%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
        admin_->Execute(QStringLiteral("CREATE DATABASE %1").arg(target_.database));
    }
    sql_ = std::make_unique<ServerDatabase>(target_);
    CreateSchema(*sql_);
}

FreshDatabase::~FreshDatabase()
{
    // The test's own connection is closed first; FORCE then ends others still open, which would
    // otherwise block the drop.
    sql_.reset();
    if (admin_) {
        // An exception leaving a destructor ends the process, so a failed drop is reported as a
        // test failure.
        try {
            admin_->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(target_.database));
        } catch (const std::exception &error) {
            ADD_FAILURE() << "Cannot drop the test database: " << error.what();
        }
    }
}

void FillUsers(ServerDatabase &sql)
{
    const QString hash = PasswordHash::Make(FixturePassword);
    sql.Execute(QStringLiteral("INSERT INTO GN_EMPRE (COD_EMPR, NOM_EMPR) VALUES (1, 'Uno'), (2, 'Empresa Dos')"));
    const struct {
        const char *user, *type, *state;
        bool companies;
    } users[] = {{"CLERK", "C", "A", true},
                 {"CHIEF", "D", "A", true},
                 {"AUDIT", "A", "A", true},
                 {"GONE", "C", "I", true},
                 {"LONELY", "D", "A", false}};
    for (const auto &[user, type, state, companies] : users) {
        sql.Execute(QStringLiteral("INSERT INTO GN_USUAR (COD_USUA, NOM_USUA, TIP_USUA, EST_USUA, CLA_USUA) "
                                   "VALUES (:USUA, :USUA, :TIPO, :ESTADO, :CLAVE)"),
                    {{"USUA", user}, {"TIPO", type}, {"ESTADO", state}, {"CLAVE", hash}});
        if (companies)
            sql.Execute(QStringLiteral("INSERT INTO GN_UEMPR (COD_USUA, COD_EMPR) VALUES (:USUA, 1), (:USUA, 2)"),
                        {{"USUA", user}});
    }
    // CHIEF's first five letters are stored as N so that a test can see the ones granted over
    // them.
    sql.Execute(QStringLiteral("INSERT INTO GN_UPROG (COD_USUA, COD_PROG, PER_PROG) VALUES ('CLERK', 'KBiEmple', "
                               "'SNSSNNNNN'), ('CHIEF', 'KBiEmple', 'NNNNNSNSN')"));
}

void OnBothDatabases::SetUp()
{
    try {
        database_ = std::make_unique<FreshDatabase>(GetParam());
    } catch (const std::exception &error) {
        // FAIL returns from SetUp, so FillUsers is not reached without a database, and googletest
        // then skips the test body.
        FAIL() << error.what();
    }
    FillUsers(Sql());
}

ModuleSettings OnBothDatabases::Settings() const
{
    ModuleSettings settings;
    settings.database = database_->Target();
    return settings;
}

std::unique_ptr<ServerModule> OnBothDatabases::Module(ExecuteAnswer answer) const
{
    return std::make_unique<ServerModule>(Settings(), answer);
}

void OnBothDatabases::SignOnAs(ServerModule &module, const QString &user, int company)
{
    QVariantList arguments{QVariantList{"ALIAS", user, FixturePassword, "C", company, "KBiEmple"}, QVariantList(),
                           QString()};
    const QVariant result = module.Invoke(QStringLiteral("ProgramLogin"), arguments);
    // ASSERT leaves just this function, so a refusal does not by itself stop the calling test.
    ASSERT_EQ(ToInteger(result), 0) << "sign-on of " << user << " refused: " << ToText(arguments[2]);
}

qint64 OnBothDatabases::Count(const QString &sql)
{
    // The statement must return at least one row, as COUNT and MAX do even on an empty table.
    return ToLargeInteger(Sql().Select(sql).front().at(0));
}

} // namespace tavrin
