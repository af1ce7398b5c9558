#pragma once

#include "framework/controls/SClientDataSet.h"
#include "tests/support/server/TestServer.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavrin {

/// A database with the schema and the users, and the server program over it, for each case on both databases.
class EndToEnd : public testing::TestWithParam<Engine> {
protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] ServerTestDatabase &Database() { return *database_; }
    [[nodiscard]] ServerProcess &Server() { return *server_; }
    [[nodiscard]] qint64 Count(const QString &sql, const TParams &params = {}) { return database_->Count(sql, params); }

    std::unique_ptr<ServerTestDatabase> database_;
    std::unique_ptr<ServerProcess> server_;
};

/// Employees of company 1: 1 Ana Gómez, 2 Íñigo Muñoz, 3 Carlos Pérez, 4 Beatriz Núñez; of company 2: 2 Zoe Ruiz.
void AddEmployees(ServerDatabase &sql);

/// A screen's client dataset over a provider of the connection, with the statement given and nothing else set.
std::unique_ptr<SClientDataSet> ScreenDataSet(TRemoteServer &connection, const QString &sql, const QString &mainTable,
                                              const QString &provider = QStringLiteral("DtsPTemporal"));

/// The values of those fields, joined by "-", row by row from the first.
[[nodiscard]] QStringList Keys(TDataSet &dataSet, const QStringList &fields);

} // namespace tavrin

#define TAVRIN_END_TO_END_ON_BOTH(suite)                                                                               \
    INSTANTIATE_TEST_SUITE_P(, suite, ::tavrin::BothEngines(), ::tavrin::EngineName)
