/*
 * Drives the dialog that a TKNivel button opens on a tree of levels kept in GN_NIVEL and GN_ANIVE,
 * and checks what the button holds afterwards. A test inserts the rows, gives the button its
 * connection, provider and, where it matters, capture level, and then calls Pick, which answers
 * the dialog. The result is read from BtnOK and from the eight entries of Niveles, which outlive
 * the dialog.
 */
#include "components/trees/KSDBTree.h"
#include "components/trees/KsNivel.h"
#include "framework/controls/SClientDataSet.h"

#include "tests/components/ServerScreen.h"
#include "tests/support/widgets/WindowTest.h"

#include <QPushButton>
#include <QTest>

namespace tavrin {
namespace {

class LevelPicker : public ServerScreen {
protected:
    /// Company 1, tree 1 "AD": Gerencia (1) > Finanzas (2) > Nómina (3), and Planta (4) at the top, inactive.
    void AddTree()
    {
        // GN_NIVEL holds the name under level and code, and GN_ANIVE the node with its parent, so
        // each entry needs a row in both. Parent 0 puts a node at the top.
        const struct {
            int node, parent, level, code;
            const char *name, *moves, *state;
        } nodes[] = {
            {1, 0, 1, 10, "GERENCIA", "S", "N"},
            {2, 1, 2, 20, "FINANZAS", "N", "N"},
            {3, 2, 3, 30, "NÓMINA", "S", "N"},
            {4, 0, 1, 11, "PLANTA", "S", "S"},
        };
        for (const auto &[node, parent, level, code, name, moves, state] : nodes) {
            Sql().Execute("INSERT INTO GN_NIVEL VALUES (1, 1, 'AD', :NIVEL, :CODIGO, :NOMBRE)",
                          {{"NIVEL", level}, {"CODIGO", code}, {"NOMBRE", QString::fromUtf8(name)}});
            Sql().Execute("INSERT INTO GN_ANIVE VALUES (1, :NODO, 1, 'AD', :NIVEL, :CODIGO, :PADRE, :MOVI, :ESTADO)",
                          {{"NODO", node},
                           {"NIVEL", level},
                           {"CODIGO", code},
                           {"PADRE", parent},
                           {"MOVI", moves},
                           {"ESTADO", state}});
        }
        // A tree of another company with the same identifier must not show.
        Sql().Execute("INSERT INTO GN_NIVEL VALUES (2, 1, 'AD', 1, 10, 'AJENO')");
        // It shares level 1 and code 10 with GERENCIA, so a lookup that left out the company would
        // find two names for that node.
        Sql().Execute("INSERT INTO GN_ANIVE VALUES (2, 9, 1, 'AD', 1, 10, 0, 'S', 'N')");
    }

    // Opens the dialog from the button, clicks the node and closes the dialog. The acceptable
    // argument tells whether the accept button must be enabled after the click.
    void Pick(TKNivel &button, int node, bool confirm, bool acceptable = true)
    {
        ExpectDialog choose([&](QWidget &dialog) {
            auto *tree = dialog.findChild<TKSDBTree *>("DtrNiveles");
            auto *accept = dialog.findChild<QPushButton *>("btnAceptar");
            ASSERT_TRUE(tree && accept);
            EXPECT_EQ(dialog.windowTitle(), "Selección de Niveles");
            // A node under a collapsed parent has no visible rectangle to click.
            tree->expandAll();
            QTreeWidgetItem *item = tree->NodeOf(node);
            ASSERT_NE(item, nullptr) << node;
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
            EXPECT_EQ(accept->isEnabled(), acceptable) << node;
            Screenshot(dialog, "niveles");
            // A node that may not be chosen is left through Cancelar even when confirm is true,
            // because the accept button is disabled.
            Press(dialog, confirm && acceptable ? "Aceptar" : "Cancelar");
        });
        // Comes last because the answer to the dialog must be in place before it opens.
        button.EjecutarFrmNiveles(1, 1, "AD");
    }
};
TAVRIN_SCREEN_ON_BOTH(LevelPicker);

TEST_P(LevelPicker, HandsBackTheNodeAndTheLevelsAboveIt)
{
    AddTree();
    TKNivel button;
    button.SetDataBaseName(&Connection());
    button.SetProviderName("DtsPTemporal");
    button.SetNivelCaptura(3);
    Pick(button, 3, true);
    EXPECT_TRUE(button.BtnOK);
    // Entry 0 is the level of the chosen node, and the codes from the top down to it follow:
    // Nómina is at level 3, under 10 and 20. Unused entries are zero.
    EXPECT_EQ(button.Niveles, (NivelesArray{3, 10, 20, 30, 0, 0, 0, 0}));

    Pick(button, 2, false);
    EXPECT_FALSE(button.BtnOK);
    EXPECT_EQ(button.Niveles, (NivelesArray{3, 10, 20, 30, 0, 0, 0, 0})) << "a cancelled choice keeps the last one";
}

TEST_P(LevelPicker, TheCaptureLevelDecidesWhatMayBeChosen)
{
    AddTree();
    TKNivel button;
    button.SetDataBaseName(&Connection());
    button.SetProviderName("DtsPTemporal");
    // With capture level 0, node 2 is refused for its N in moves and node 4 for being inactive.
    // With 3, both are accepted. With 2, node 2, itself at level 2, is refused, and node 3 below
    // it is accepted.
    const struct {
        int capture, node;
        bool acceptable;
    } cases[] = {
        {0, 1, true}, {0, 2, false}, {0, 4, false}, {3, 2, true}, {3, 4, true}, {2, 2, false}, {2, 3, true},
    };
    for (const auto &[capture, node, acceptable] : cases) {
        button.SetNivelCaptura(capture);
        Pick(button, node, true, acceptable);
        // One button serves all the cases, so a true left by an accepted choice must be cleared
        // when the next one is cancelled.
        EXPECT_EQ(button.BtnOK, acceptable) << capture << " " << node;
    }
}

TEST_P(LevelPicker, ALevelBeyondSevenFillsOnlyTheEightEntries)
{
    // Builds a single chain of nine nodes in which node, level and code are the same number, so an
    // entry of the result tells at once which level it came from.
    for (int node = 1; node <= 9; ++node) {
        Sql().Execute("INSERT INTO GN_NIVEL VALUES (1, 1, 'AD', :NIVEL, :CODIGO, :NOMBRE)",
                      {{"NIVEL", node}, {"CODIGO", node}, {"NOMBRE", QStringLiteral("NIVEL %1").arg(node)}});
        Sql().Execute("INSERT INTO GN_ANIVE VALUES (1, :NODO, 1, 'AD', :NIVEL, :CODIGO, :PADRE, 'S', 'N')",
                      {{"NODO", node}, {"NIVEL", node}, {"CODIGO", node}, {"PADRE", node - 1}});
    }
    TKNivel button;
    button.SetDataBaseName(&Connection());
    button.SetProviderName("DtsPTemporal");
    Pick(button, 9, true);
    EXPECT_TRUE(button.BtnOK);
    // Entry 0 holds level 9 and leaves seven places for nine codes. The lowest seven levels, 3 to
    // 9, are kept and the top two drop out.
    EXPECT_EQ(button.Niveles, (NivelesArray{9, 3, 4, 5, 6, 7, 8, 9}));
}

} // namespace
} // namespace tavrin
