/*
 * Drives the employee screen against a demonstration server and checks what its tool buttons and
 * menus open: the submenus of stored cubes and merges, and the about box. Start fills the shared
 * session, prepares the launcher with the password and only then creates the screen, which depends
 * on both. Run writes rows through a dataset of that same screen. Every ExpectDialog is declared
 * before the click or trigger that opens its window, so that the answer is ready when the window
 * appears.
 */
#include "ancestors/session/MenuHandOver.h"
#include "components/about/Gn_acerc.h"
#include "documents/cubes/UGraficaBpl.h"
#include "hosts/screens/Empleados.h"

#include "tests/support/core/Sandbox.h"
#include "tests/support/server/DemoServer.h"
#include "tests/support/server/MenuLaunch.h"
#include "tests/support/widgets/WindowTest.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

// Matches the caption exactly, ampersand included. An unknown caption and an empty submenu both
// give an empty list, so a match with a non-empty list also proves that the submenu exists.
QStringList Captions(const QMenu &tools, const QString &caption)
{
    for (const QAction *action : tools.actions()) {
        if (action->menu() != nullptr && action->text() == caption) {
            QStringList items;
            for (const QAction *item : action->menu()->actions())
                items << (item->isSeparator() ? QStringLiteral("-") : item->text());
            return items;
        }
    }
    return {};
}

class DocumentTools : public testing::Test {
protected:
    std::unique_ptr<TFrmEmpleados> Start()
    {
        SessionVariables &session = Ugnnorma::Session;
        session =
            MenuLaunch(QStringLiteral("KBiEmple"), QStringLiteral("DIRECTOR"), QStringLiteral("2CNNNNNNNNN48213"));
        session.gStVersionCliente = QStringLiteral("1.0.0");
        launcher_.Prepare(session.gStNombProg, 48213, 0, DemoPassword);
        auto screen = std::make_unique<TFrmEmpleados>();
        screen->show();
        EXPECT_TRUE(screen->FormCreate());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        return screen;
    }

    static void Run(TFrmEmpleados &screen, const QString &sql)
    {
        screen.CdsTemporal->Close();
        screen.CdsTemporal->SetCommandText(sql);
        (void)screen.CdsTemporal->Execute();
    }

    // Members are built in this order and destroyed in reverse, so the server outlives the
    // launcher. The screen is a local of each test and is gone before either.
    DemoServer server_{12, QStringLiteral("127.0.0.1")};
    MenuHandOver::Launcher launcher_;
};

TEST_F(DocumentTools, TheCatalogueMenusListTheProgramsCubesAndMergesAfterTheFirstSearch)
{
    const auto screen = Start();
    ASSERT_TRUE(screen->Started());
    // The program name in FOR_DGRA ties the row to this screen, and RMT_DGRA and NOM_DGRA come
    // back as the caption "&12 Por cargo". The GN_CWORD row gives "&3 Cartas" in the same way.
    Run(*screen, QStringLiteral("INSERT INTO GN_DGRAF (ACT_USUA, ACT_HORA, ACT_ESTA, FOR_DGRA, RMT_DGRA, NOM_DGRA, "
                                "CAM_DGRA, FUN_DGRA, RUT_DGRA) VALUES ('DIRECTOR', '2024-03-15 08:30:00', 'A', "
                                "'KBiEmple', 12, 'Por cargo', 'COD_CARG;', 'COUNT.COD_EMPL', '/no/hay.mdc')"));
    Run(*screen, QStringLiteral("INSERT INTO GN_CWORD (FOR_CWOR, RMT_CWOR, NOM_CWOR) VALUES ('KBiEmple', 3, "
                                "'Cartas')"));
    // The rows are already stored, yet until the first search the menu holds just its three fixed
    // entries.
    const QStringList bare = {QStringLiteral("&Insertar"), QStringLiteral("&Eliminar"), QStringLiteral("E&ditar")};
    EXPECT_EQ(Captions(*screen->MnuHerramientas, QStringLiteral("&Graficas")), bare);
    EXPECT_TRUE(screen->SpdBttnGraph->isEnabled());
    EXPECT_TRUE(screen->SpBAyuda->isEnabled());
    {
        // The search is cancelled, and that is enough to fill the menus: no row has to be found.
        ExpectDialog qbe("Cancelar");
        QTest::mouseClick(screen->DBQbe1, Qt::LeftButton);
    }
    EXPECT_EQ(Captions(*screen->MnuHerramientas, QStringLiteral("&Graficas")),
              (bare + QStringList{QStringLiteral("-"), QStringLiteral("&12 Por cargo")}));
    EXPECT_EQ(Captions(*screen->MnuHerramientas, QStringLiteral("Combinacion con &Word")),
              (bare + QStringList{QStringLiteral("-"), QStringLiteral("&3 Cartas")}));

    ExpectDialog cube([](QWidget &window) {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Tavrin - Analítica"));
        static_cast<TFrmGraficaBpl &>(window).reject();
    });
    QTest::mouseClick(screen->SpdBttnGraph, Qt::LeftButton);
}

TEST_F(DocumentTools, TheLogoAndTheHelpMenuShowTheAboutBox)
{
    const auto screen = Start();
    ASSERT_TRUE(screen->Started());
    // Pass 0 clicks the logo and pass 1 triggers the menu entry; both must show the same box.
    for (int i = 0; i < 2; ++i) {
        ExpectDialog about([](QWidget &window) {
            auto &box = static_cast<TAcerca &>(window);
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Acerca de TAVRIN"));
            EXPECT_EQ(box.lblArchivo->text(), QStringLiteral("kbiemple"));
            EXPECT_EQ(box.nVersionCliente->text(), QStringLiteral("1.0.0"));
            // The client version is the one Start set; the server's own is not known here, so it
            // only has to be there.
            EXPECT_FALSE(box.nVersionServidor->text().isEmpty());
            EXPECT_THAT(box.LblMemoriaTotal->text().toStdString(), testing::EndsWith(" KB"));
            Screenshot(box, QStringLiteral("acerca-de"));
            Press(box, QStringLiteral("Cerrar"));
        });
        if (i == 0)
            QTest::mouseClick(screen->ImgTavrin, Qt::LeftButton);
        else
            screen->AcercaDe1->trigger();
    }
}

} // namespace
} // namespace tavrin
