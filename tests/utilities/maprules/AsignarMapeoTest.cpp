#include "platform/core/WideString.h"
#include "platform/database/DbConnection.h"
#include "tests/support/core/Sandbox.h"

#include <QLibrary>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

using AssignRules = void (*)(TDbConnection *, const TavrinChar *);

/// The library as its callers reach it: loaded by file name, the export looked up by name.
AssignRules LoadAsignarMapeo()
{
    static QLibrary library(BuiltPath("libLomvary.so"));
    if (!library.isLoaded() && !library.load())
        ADD_FAILURE() << library.errorString().toStdString();
    return reinterpret_cast<AssignRules>(library.resolve("AsignarMapeo"));
}

TEST(AsignarMapeo, ReplacesTheRulesWithThoseOfTheDriver)
{
    const AssignRules assign = LoadAsignarMapeo();
    ASSERT_NE(assign, nullptr);
    const struct {
        const char *driver;
        std::size_t rules;
    } cases[] = {{"MSSQL", 5}, {"ORA", 4}, {"PG", 4}, {"mssql", 0}, {"MSAcc", 0}, {"", 0}};
    for (const auto &[driver, rules] : cases) {
        TDbConnection connection;
        connection.Formats().mapRules = StandardMapRules(u"MSSQL"); // whatever it had before goes
        const WideText name{QString::fromLatin1(driver)};
        assign(&connection, name.Get());
        EXPECT_EQ(connection.Formats().mapRules, StandardMapRules(QString::fromLatin1(driver))) << driver;
        EXPECT_EQ(connection.Formats().mapRules.size(), rules) << driver;
        assign(&connection, name.Get());
        EXPECT_EQ(connection.Formats().mapRules.size(), rules) << driver << ", twice: one set";
        EXPECT_FALSE(connection.Formats().ownMapRules) << "the caller decides that";
    }
    assign(nullptr, WideText("PG").Get());
}

} // namespace
} // namespace tavrin
