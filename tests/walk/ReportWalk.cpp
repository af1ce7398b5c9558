// The walk over the employee report: started from the menu, it speaks the language of each company it is switched
// to, previews the company's employees, stays in Spanish when the translation service goes away, and opens from the
// menu also once the user's session time is used up.

#include "tests/walk/Desktop.h"
#include "tests/walk/Site.h"
#include "tests/walk/Steps.h"

#include "tests/support/core/Sandbox.h"

#include <QTcpServer>
#include <QThread>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

quint16 FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

/// The report screen with its preview button under that caption.
std::optional<Window> ReportScreen(const Desktop &desktop, const char *button, const char *company)
{
    return desktop.WaitFor([button, company](const Window &window) {
        return window.program == u"KBiRepem" && window.role == u"frame"
               && Shows(window, QStringLiteral("push button"), QString::fromUtf8(button))
               && Shows(window, QStringLiteral("combo box"), QString::fromUtf8(company));
    });
}

/// Picks the company at that place in the selector.
void PickCompany(Desktop &desktop, const Window &screen, const char *current, int steps)
{
    ASSERT_TRUE(ClickOn(desktop, screen, QStringLiteral("combo box"), QString::fromUtf8(current)));
    QThread::msleep(400);
    QStringList keys{QStringLiteral("Home")};
    for (int step = 0; step < steps; ++step)
        keys.append(QStringLiteral("Down"));
    keys.append(QStringLiteral("Return"));
    desktop.Keys(keys);
}

class ReportWalk : public testing::TestWithParam<Engine> {};

TEST_P(ReportWalk, TheEmployeeReportSpeaksTheLanguageOfEachCompany)
{
    Site site(GetParam());
    ASSERT_TRUE(site.Ready());
    const quint16 port = FreePort();
    site.Database().Exec(QStringLiteral("UPDATE GN_WEBSE SET WES_URLU = 'http://127.0.0.1:%1/SKWsOrvadel.svc/soap' "
                                        "WHERE TIP_SERV = 'EML'")
                             .arg(port));
    Desktop desktop;
    ASSERT_TRUE(desktop.Ready());
    QProcess &translations =
        desktop.Start(BuiltPath(QStringLiteral("orvadel-servicio")),
                      {QStringLiteral("--puerto"), QString::number(port), QStringLiteral("--idiomas"),
                       SourcePath(QStringLiteral("companions/orvadel/idiomas-demo.json"))});
    ASSERT_TRUE(translations.waitForReadyRead(10'000)) << translations.readAllStandardError().toStdString();

    const std::optional<Window> screens =
        SignOnToMenu(desktop, site, QStringLiteral("director"), QStringLiteral("Reporte de empleados"));
    ASSERT_TRUE(screens);
    ASSERT_TRUE(ClickOn(desktop, *screens, QStringLiteral("tree item"), QStringLiteral("Reporte de empleados")));
    desktop.Keys({QStringLiteral("alt+a")});

    // The director's first company keeps its reports in Spanish.
    std::optional<Window> screen = ReportScreen(desktop, "Preliminar", "Confecciones Andinas S.A.S.");
    ASSERT_TRUE(screen) << "the report screen did not open in Spanish";
    desktop.Capture(*screen, QStringLiteral("reporte-espanol"));

    // The second company reports in English.
    PickCompany(desktop, *screen, "Confecciones Andinas S.A.S.", 1);
    screen = ReportScreen(desktop, "Preview", "Servicios Integrales del Caribe Ltda.");
    ASSERT_TRUE(screen) << "the screen did not change to English";
    EXPECT_TRUE(Shows(*screen, QStringLiteral("push button"), QStringLiteral("Selection")));
    desktop.Capture(*screen, QStringLiteral("reporte-ingles"));

    // Its employees, found without conditions and previewed.
    ASSERT_TRUE(ClickOn(desktop, *screen, QStringLiteral("push button"), QStringLiteral("Selection")));
    const std::optional<Window> query = desktop.WaitFor([](const Window &window) {
        return window.program == u"KBiRepem" && window.title.startsWith(QStringLiteral("TAVRIN QBE"));
    });
    ASSERT_TRUE(query);
    ASSERT_TRUE(ClickOn(desktop, *query, QStringLiteral("push button"), QStringLiteral("Aceptar")));
    if (const std::optional<Window> all = desktop.WaitFor(
            [](const Window &window) { return window.program == u"KBiRepem" && window.role == u"alert message"; },
            3000))
        ClickOn(desktop, *all, QStringLiteral("push button"), QStringLiteral("Sí"));
    screen = ReportScreen(desktop, "Preview", "Servicios Integrales del Caribe Ltda.");
    ASSERT_TRUE(screen);
    ASSERT_TRUE(ClickOn(desktop, *screen, QStringLiteral("push button"), QStringLiteral("Preview")));
    const std::optional<Window> preview = desktop.WaitFor(
        QStringLiteral("Tavrin - Reportes - Reporte de empleados"),
        [](const Window &window) { return window.program == u"KBiRepem" && window.role == u"dialog"; }, 20'000);
    ASSERT_TRUE(preview) << "no preview of the report";
    desktop.Capture(*preview, QStringLiteral("reporte-preliminar"));
    desktop.Close(*preview);
    EXPECT_TRUE(desktop.WaitUntilGone(QStringLiteral("Tavrin - Reportes - Reporte de empleados"), 10'000));

    // Without the service the screen goes back to Spanish with the first company and stays so with the second.
    translations.kill();
    translations.waitForFinished(5000);
    screen = ReportScreen(desktop, "Preview", "Servicios Integrales del Caribe Ltda.");
    ASSERT_TRUE(screen);
    PickCompany(desktop, *screen, "Servicios Integrales del Caribe Ltda.", 0);
    screen = ReportScreen(desktop, "Preliminar", "Confecciones Andinas S.A.S.");
    ASSERT_TRUE(screen);
    PickCompany(desktop, *screen, "Confecciones Andinas S.A.S.", 1);
    screen = ReportScreen(desktop, "Preliminar", "Servicios Integrales del Caribe Ltda.");
    ASSERT_TRUE(screen) << "a service that is gone must leave the screen in Spanish";
    desktop.Capture(*screen, QStringLiteral("reporte-sin-servicio"));
    desktop.Close(*screen);
    EXPECT_TRUE(desktop.WaitUntilGone(QStringLiteral("Tavrin - Reportes - Reporte de empleados"), 10'000));

    // The director's session time is used up while the menu is open: a report that the menu starts still opens.
    site.Database().Exec(QStringLiteral("UPDATE GN_USUAR SET EST_USUA = 'V' WHERE COD_USUA = 'DIRECTOR'"));
    ASSERT_TRUE(ClickOn(desktop, *screens, QStringLiteral("tree item"), QStringLiteral("Reporte de empleados")));
    desktop.Keys({QStringLiteral("alt+a")});
    screen = ReportScreen(desktop, "Preliminar", "Confecciones Andinas S.A.S.");
    ASSERT_TRUE(screen) << "a report that the menu starts must open after the session time";
    desktop.Capture(*screen, QStringLiteral("reporte-sesion-vencida"));
    desktop.Close(*screen);
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportWalk, BothEngines(), EngineName);

} // namespace
} // namespace tavrin
