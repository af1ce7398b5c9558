#pragma once

#include "hosts/server/module/ServerDatabase.h"
#include "hosts/server/module/ServerModule.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavrin {

enum class Backend { SQLite, PostgreSQL };

std::ostream &operator<<(std::ostream &stream, Backend backend);

/// A fresh database of either kind with the schema made: a scratch file, or a new database on the private
/// PostgreSQL cluster named by TAVRIN_TEST_POSTGRES, dropped at the end.
class FreshDatabase {
public:
    explicit FreshDatabase(Backend backend);
    ~FreshDatabase();

    [[nodiscard]] const DatabaseTarget &Target() const { return target_; }
    /// A connection of the test's own, to set up rows and look at them.
    [[nodiscard]] ServerDatabase &Sql() { return *sql_; }

private:
    DatabaseTarget target_;
    std::unique_ptr<ServerDatabase> admin_;
    std::unique_ptr<ServerDatabase> sql_;
};

/// The password of every user of the fixtures.
inline const QString FixturePassword = QStringLiteral("Clave de prueba ñ 2024");

/// Two companies, "Uno" and "Empresa Dos"; users "CLERK" (C), "CHIEF" (D), "AUDIT" (A) in both, "GONE" (C, inactive),
/// "LONELY" (D, without companies); CLERK may work in "KBiEmple" with "SNSSNNNNN" and in nothing else.
void FillUsers(ServerDatabase &sql);

/// Runs every case on SQLite and on PostgreSQL.
class OnBothDatabases : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override;

    [[nodiscard]] ServerDatabase &Sql() { return database_->Sql(); }
    [[nodiscard]] ModuleSettings Settings() const;
    [[nodiscard]] std::unique_ptr<ServerModule> Module(ExecuteAnswer answer = ExecuteAnswer::OneIsRan) const;
    /// Signs the module on as that user of program "KBiEmple" and company 1; fails the test when refused.
    static void SignOnAs(ServerModule &module, const QString &user, int company = 1);
    [[nodiscard]] qint64 Count(const QString &sql);

    std::unique_ptr<FreshDatabase> database_;
};

} // namespace tavrin

/// Runs the cases of a suite derived from OnBothDatabases on both databases.
#define TAVRIN_ON_BOTH_DATABASES(suite)                                                                                \
    INSTANTIATE_TEST_SUITE_P(, suite, testing::Values(tavrin::Backend::SQLite, tavrin::Backend::PostgreSQL),           \
                             [](const testing::TestParamInfo<tavrin::Backend> &info) {                                 \
                                 return info.param == tavrin::Backend::SQLite ? "SQLite" : "PostgreSQL";               \
                             })
