/*
 * Runs the probe as a process of its own and judges it by its output and exit code, since an
 * exception that escapes Qt's event delivery could end the process and take the other tests with
 * it.
 */
#include "tests/support/core/Sandbox.h"

#include <QProcess>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

TEST(TApplication, HandsWhatAHandlerRaisedToTheErrorHandlerAndSpeaksSpanish)
{
    QProcess probe;
    probe.start(BuiltPath("application-probe"), {"-platform", "offscreen"});
    ASSERT_TRUE(probe.waitForFinished(20000)) << probe.errorString().toStdString();
    const std::string output = QString::fromUtf8(probe.readAllStandardOutput()).toStdString();
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(probe.exitCode(), 0) << output;
    EXPECT_THAT(output, testing::HasSubstr("handled: la tabla NM_NOVED está bloqueada"));
    EXPECT_THAT(output, testing::HasSubstr("translated: Cancelar"));
}

} // namespace
} // namespace tavrin
