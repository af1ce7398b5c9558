// The walk over the web page of the employee screen: the workstation's site on loopback, the browser with the
// control, the sign-on form of the site typed in as a person does, and the screen inside the page, signed on to the
// server and listing the employees that the page asked for.

#include "tests/walk/Desktop.h"
#include "tests/walk/Site.h"
#include "tests/walk/Steps.h"

#include "platform/desktop/Machine.h"

#include "tests/support/core/Sandbox.h"

#include <QRegularExpression>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::HasSubstr;

const QString Built = QStringLiteral(TAVRIN_BUILD_FOLDER);

/// The site of the pages, started on the walk's display; answers its origin, empty when it did not start.
QString StartPortal(Desktop &desktop)
{
    QProcess &portal = desktop.Start(BuiltPath(QStringLiteral("tavrin-portal")),
                                     {QStringLiteral("--sitio"), Built + QStringLiteral("/site")});
    const QRegularExpression ready(QStringLiteral("escuchando en (127\\.0\\.0\\.1:\\d+)"));
    QByteArray output;
    while (portal.waitForReadyRead(20'000)) {
        output += portal.readAll();
        if (const auto match = ready.match(QString::fromUtf8(output)); match.hasMatch())
            return QStringLiteral("http://") + match.captured(1);
    }
    ADD_FAILURE() << "the site did not start: " << (output + portal.readAllStandardError()).toStdString();
    return {};
}

class BrowserWalk : public testing::TestWithParam<Engine> {};

TEST_P(BrowserWalk, TheSiteSignsOnAndThePageShowsTheEmployeeScreen)
{
    Site site(GetParam());
    ASSERT_TRUE(site.Ready());
    Desktop desktop;
    ASSERT_TRUE(desktop.Ready());
    const QString origin = StartPortal(desktop);
    ASSERT_FALSE(origin.isEmpty());
    QProcess &browser =
        desktop.Start(BuiltPath(QStringLiteral("tavrin-navegador")),
                      {QStringLiteral("--origen"), origin, QStringLiteral("--servidor"),
                       QStringLiteral("localhost:%1").arg(site.Port()), QStringLiteral("--certificado"),
                       site.Certificate(), QStringLiteral("--confianza"), Built + QStringLiteral("/keys/raiz.cer"),
                       origin + QStringLiteral("/Tavrin/entrar.html")});

    const std::optional<Window> entry = desktop.WaitFor(QStringLiteral("Tavrin - Entrar"));
    ASSERT_TRUE(entry) << "the sign-on page did not open: " << browser.readAllStandardError().toStdString();
    desktop.Capture(*entry, QStringLiteral("navegador-entrar"));

    // The user field has the focus when the page opens, and Enter sends the form.
    SignOn(desktop, *entry, QStringLiteral("director"), site.Password());

    const std::optional<Window> page = desktop.WaitFor(QStringLiteral("Tavrin - Empleados"), [](const Window &window) {
        const QString shown = window.Text();
        return shown.contains(QStringLiteral("Registros: ")) && !shown.contains(QStringLiteral("Registros: 0"))
               && shown.contains(QStringLiteral("Confecciones Andinas S.A.S."));
    });
    ASSERT_TRUE(page) << "the employee screen did not show its rows in the page: "
                      << browser.readAllStandardError().toStdString();
    const QString shown = page->Text();
    // The page's status names the workstation's login, whoever runs the walk, beside the user signed on.
    EXPECT_THAT(shown.toStdString(), HasSubstr((UserName() + QStringLiteral(":DIRECTOR")).toStdString()));
    EXPECT_THAT(shown.toStdString(), HasSubstr("KBiEmple"));
    desktop.Capture(*page, QStringLiteral("navegador-empleados"));
    desktop.Close(*page);
    EXPECT_TRUE(desktop.WaitUntilGone(QStringLiteral("Tavrin - Empleados"), 20'000));
}

INSTANTIATE_TEST_SUITE_P(Engines, BrowserWalk, BothEngines(), EngineName);

} // namespace
} // namespace tavrin
