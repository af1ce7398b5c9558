/*
 * Checks how errors reach a handler: Guarded runs a callable, passes what it throws to the current
 * thread's handler and returns whether it finished. Abort also makes it return false but is not
 * shown.
 */
#include "platform/core/Errors.h"

#include "tests/support/core/Sandbox.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <thread>

namespace tavrin {
namespace {

TEST(Errors, GuardHandsErrorsToTheHandlerAndDropsAborts)
{
    QStringList shown;
    // The handler captures a local by reference, so the previous one must be back in place before
    // this test returns.
    const ErrorHandler previous = SetErrorHandler([&](const std::exception &error) { shown << MessageOf(error); });
    EXPECT_FALSE(Guarded([] { throw DatabaseError("Clave duplicada", DatabaseError::Cause::DuplicateKey); }));
    EXPECT_FALSE(Guarded([] { throw std::runtime_error("sin memoria"); }));
    EXPECT_FALSE(Guarded([] { throw Abort(); }));
    EXPECT_TRUE(Guarded([] {}));
    SetErrorHandler(previous);
    EXPECT_EQ(shown, QStringList({"Clave duplicada", "sin memoria"}));
    EXPECT_STREQ(Error("Año").what(), "Año");
}

TEST(Errors, EachThreadHasItsOwnHandler)
{
    int mine = 0;
    const ErrorHandler previous = SetErrorHandler([&](const std::exception &) { ++mine; });
    // Joining at once makes the later reads of mine free of races.
    std::thread([] {
        int theirs = 0;
        SetErrorHandler([&](const std::exception &) { ++theirs; });
        ReportError(Error("en otro hilo"));
        EXPECT_EQ(theirs, 1);
        SetErrorHandler({});
    }).join();
    EXPECT_EQ(mine, 0);
    ReportError(Error("aquí"));
    EXPECT_EQ(mine, 1);
    SetErrorHandler(previous);
}

} // namespace
} // namespace tavrin
