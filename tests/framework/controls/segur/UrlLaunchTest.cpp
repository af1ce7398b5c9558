/*
 * Checks how a URL is handed to a browser program: which program starts, which arguments it gets,
 * and whether the caller waits. A recorder set up under the program's name before each launch
 * captures the arguments. The browser version comes from the registry and is kept in the global
 * verIE, so tests that depend on it set that to 0 first.
 */
#include "framework/controls/USSegur.h"

#include "platform/core/Registry.h"
#include "tests/support/core/Sandbox.h"
#include "tests/support/recorder/ProgramRecorder.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gmock/gmock.h>

namespace tavrin {
namespace {

void SetBrowserVersion(const QString &version)
{
    Registry machine(Registry::Root::LocalMachine);
    ASSERT_TRUE(machine.OpenKey("\\Software\\Microsoft\\Internet Explorer", true));
    machine.WriteString("Version", version);
}

TEST(UrlLaunch, OpensTheUrlInTheNamedBrowserWithItsBlanksEscaped)
{
    // Only the blank is escaped; the accented letters arrive unchanged.
    const ProgramRecorder browser("firefox");
    USSegur::EjecutarUrl("http://servidor/nomina?empleado=Ana María&año=2024", "firefox", nullptr);
    // One argument however the URL looks: no shell ever reads it.
    EXPECT_EQ(browser.Arguments(), QStringList{"http://servidor/nomina?empleado=Ana%20María&año=2024"});
}

TEST(UrlLaunch, OpensTheUrlInTheDesktopsBrowserWhenNoneIsNamed)
{
    const ProgramRecorder desktop("xdg-open");
    // An empty program name selects xdg-open. The semicolon and $HOME must arrive literally, with
    // nothing expanded or split.
    USSegur::EjecutarUrl("http://servidor/a b;rm -rf $HOME", "", nullptr);
    EXPECT_EQ(desktop.Arguments(), QStringList{"http://servidor/a%20b;rm%20-rf%20$HOME"});
}

// The extra argument needs both the old browser's name, in upper or lower case, and a version of
// at least 8. Since one character is read, "10.0" counts as 1 and falls short.
TEST(UrlLaunch, KeepsTheOldBrowserToOneWindowPerUrlFromVersion8On)
{
    const struct {
        const char *version;
        const char *program;
        QStringList arguments;
    } cases[] = {
        {"8.0.6001.18702", "IEXPLORE.EXE", {"-noframemerging", "http://s/x"}},
        {"9.0", "iexplore.exe", {"-noframemerging", "http://s/x"}},
        {"7.0.5730", "IEXPLORE.EXE", {"http://s/x"}},
        // Only the first character counts.
        {"10.0", "IEXPLORE.EXE", {"http://s/x"}},
        {"v9", "IEXPLORE.EXE", {"http://s/x"}},
        {nullptr, "IEXPLORE.EXE", {"http://s/x"}},
        {"9.0", "firefox", {"http://s/x"}},
    };
    for (const auto &[version, program, arguments] : cases) {
        ResetSandbox();
        // Zero makes the next launch read the registry again; otherwise the 8 found in the first
        // case would decide all the later ones.
        verIE = 0;
        if (version)
            SetBrowserVersion(version);
        const ProgramRecorder browser(program);
        USSegur::EjecutarUrl("http://s/x", program, nullptr);
        EXPECT_EQ(browser.Arguments(), arguments) << (version ? version : "(no value)") << " " << program;
    }
}

TEST(UrlLaunch, ReadsTheBrowserVersionOnlyOnce)
{
    verIE = 0;
    SetBrowserVersion("9.0");
    const ProgramRecorder browser("IEXPLORE.EXE");
    ::EjecutarUrl(WideText("http://s/uno").Get(), WideText("IEXPLORE.EXE").Get(), nullptr);
    // The launch does not wait for the program, so this keeps the two runs in order: Runs()[1] is
    // then surely the second URL.
    ASSERT_TRUE(browser.WaitForRuns(1));
    SetBrowserVersion("6.0");
    ::EjecutarUrl(WideText("http://s/dos").Get(), WideText("IEXPLORE.EXE").Get(), nullptr);
    ASSERT_TRUE(browser.WaitForRuns(2));
    EXPECT_EQ(browser.Runs()[1], (QStringList{"-noframemerging", "http://s/dos"}));
    // Still the 9 from the first launch, although the registry now says 6.0, which would have
    // dropped the argument.
    EXPECT_EQ(verIE, 9);
}

TEST(UrlLaunch, OpensTheOldBrowserByNameWithoutItsExtraArgument)
{
    verIE = 0;
    // A version that would add the argument in EjecutarUrl, so its absence here belongs to this
    // call.
    SetBrowserVersion("9.0");
    const ProgramRecorder browser("IEXPLORE.EXE");
    USSegur::EjecutarUrl_IE("http://s/con blanco", nullptr);
    EXPECT_EQ(browser.Arguments(), QStringList{"http://s/con%20blanco"});
}

TEST(UrlLaunch, WaitsForTheBrowserWhileTheWindowsStayAlive)
{
    const ProgramRecorder browser("visor");
    // The program runs for 1200 ms and the test asks for 1100, which leaves room for timer
    // rounding. About a dozen ticks fit in that time; two are enough to prove the event loop ran,
    // even on a busy machine.
    browser.Delay(1200);
    int ticks = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] { ++ticks; });
    clock.start(100);
    QElapsedTimer elapsed;
    elapsed.start();
    USSegur::EjecutarUrlEsperar("http://s/a b", "visor", nullptr);
    EXPECT_GE(elapsed.elapsed(), 1100);
    EXPECT_GE(ticks, 2) << "events were processed while waiting";
    EXPECT_EQ(browser.Runs(), QList<QStringList>{{"http://s/a%20b"}});
}

TEST(UrlLaunch, ReportsNothingWhenTheBrowserCannotBeStarted)
{
    QElapsedTimer elapsed;
    elapsed.start();
    USSegur::EjecutarUrl("http://s/x", "no-existe-este-navegador", nullptr);
    USSegur::EjecutarUrlEsperar("http://s/x", "no-existe-este-navegador", nullptr);
    // The bound covers both calls: the waiting one, too, must return promptly when there is no
    // program to wait for.
    EXPECT_LT(elapsed.elapsed(), 2000);
}

} // namespace
} // namespace tavrin
