#pragma once

#include "tests/support/server/TestServer.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavrin {

/// A database with the product's schema and the users, the server program over it, and a screen's connection signed
/// on to it, for each case on both databases.
class ServerScreen : public testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        try {
            database_ = std::make_unique<ServerTestDatabase>(GetParam());
            AddServerUsers(database_->Sql());
            server_ = std::make_unique<ServerProcess>(database_->Target());
        } catch (const std::exception &error) {
            FAIL() << error.what();
        }
    }
    void TearDown() override
    {
        // The connection goes first, then the server, which still holds the database that goes last.
        connection_.reset();
        server_.reset();
        database_.reset();
    }

    [[nodiscard]] ServerDatabase &Sql() { return database_->Sql(); }
    [[nodiscard]] qint64 Count(const QString &sql, const TParams &params = {}) { return database_->Count(sql, params); }
    /// Starts the server at the first call; the rows that a test needs go in before.
    [[nodiscard]] TSocketConnection &Connection()
    {
        if (!connection_) {
            server_->Start();
            connection_ = server_->SignedOn();
        }
        return *connection_;
    }

    std::unique_ptr<ServerTestDatabase> database_;
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<TSocketConnection> connection_;
};

} // namespace tavrin

#define TAVRIN_SCREEN_ON_BOTH(suite) INSTANTIATE_TEST_SUITE_P(, suite, ::tavrin::BothEngines(), ::tavrin::EngineName)
