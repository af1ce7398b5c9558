/*
 * Checks a tree widget that shows the records of a dataset as a hierarchy, linked by a key field
 * and a parent field. Tests add records first and attach the data source afterwards, which is when
 * the nodes are built. From then on the selection and the dataset's cursor follow each other, and
 * edits and new rows show in the tree. Outline turns the nodes into text, so that shape, captions
 * and pictures can be compared in one step.
 */
#include "components/trees/KSDBTree.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include "tests/support/widgets/WindowTest.h"

#include <gtest/gtest.h>

#include <QTest>

namespace tavrin {
namespace {

/// The text of every node, indented two blanks a level, and its pictures, in the order shown.
QStringList Outline(const QTreeWidget &tree)
{
    QStringList lines;
    // A std::function, because the lambda has to call itself by name for the children.
    std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *node, int depth) {
        lines.append(QString(depth * 2, u' ') + node->text(0)
                     + QStringLiteral(" [%1/%2]")
                           .arg(node->data(0, TKSDBTree::ImageRole).toInt())
                           .arg(node->data(0, TKSDBTree::SelectedImageRole).toInt()));
        for (int child = 0; child < node->childCount(); ++child)
            walk(node->child(child), depth + 1);
    };
    for (int top = 0; top < tree.topLevelItemCount(); ++top)
        walk(tree.topLevelItem(top), 0);
    return lines;
}

class Tree : public testing::Test {
protected:
    Tree()
    {
        data_.CreateDataSet({{"RMT_ANIV", FieldType::Integer},
                             {"RMT_ANTE", FieldType::Integer},
                             {"NOMBRE", FieldType::String, 40},
                             {"NUM_NIVE", FieldType::SmallInt},
                             {"PER_MOVI", FieldType::String, 1},
                             {"EST_ACTI", FieldType::String, 1}});
        // The tree is not attached here: each test does that once its records are in place.
        source_.SetDataSet(&data_);
        // The names are in lower case and the fields in upper case, so finding a field must not
        // depend on case.
        tree_.SetCampoLlave("rmt_aniv");
        tree_.SetCampoBusqueda("rmt_ante");
        tree_.SetCampoDespliegue("nombre");
        tree_.resize(320, 300);
    }

    // Appends a record and so leaves the cursor on it. A parent of 0 stands for the top. The
    // defaults fill the fields that matter to the test of OnDemand.
    void Add(int key, int parent, const char *name, int level = 1, const char *moves = "S", const char *state = "N")
    {
        data_.AppendRecord({key, parent, QString::fromUtf8(name), level, moves, state});
    }

    TClientDataSet data_;
    TDataSource source_;
    // Declared last, so it goes before the source and the dataset it is attached to.
    TKSDBTree tree_;
};

TEST_F(Tree, ShowsTheRecordsAsAHierarchy)
{
    Add(1, 0, "Gerencia");
    Add(2, 1, "Finanzas");
    Add(3, 2, "Nómina");
    Add(4, 1, "Ventas");
    Add(5, 0, "Planta");
    tree_.SetDataSource(&source_);
    // A node with children gets picture 2 at the top and 3 one level down, selected or not; a leaf
    // gets 0, and 1 when selected.
    EXPECT_EQ(Outline(tree_), QStringList({"1 Gerencia [2/2]", "  2 Finanzas [3/3]", "    3 Nómina [0/1]",
                                           "  4 Ventas [0/1]", "5 Planta [0/1]"}));
    EXPECT_EQ(tree_.Levels(), QStringList({"1", "5", "2", "4", "3"})) << "each level is made before the one below";
    // Record 5 was appended last, so the dataset stood on it when the tree was attached.
    EXPECT_EQ(tree_.currentItem(), tree_.NodeOf(5)) << "the current record is selected";
}

TEST_F(Tree, ALoopInTheParentLinksEndsTheWalk)
{
    Add(1, 0, "Raíz");
    // Its key equals its parent, so it would be its own child; it has to show once, as a leaf.
    Add(0, 0, "Apunta a la raíz");
    Add(2, 1, "Hijo");
    Add(3, 2, "Nieto");
    // A record that names an ancestor as its child, and two that point to each other away from the top.
    Add(1, 3, "Vuelve al primero");
    // Neither of the two can be reached from the top, so they do not appear in the outline at all.
    Add(8, 9, "Ocho");
    Add(9, 8, "Nueve");
    tree_.SetDataSource(&source_);
    EXPECT_EQ(Outline(tree_), QStringList({"1 Raíz [2/2]", "  2 Hijo [3/3]", "    3 Nieto [4/4]",
                                           "      1 Vuelve al primero [0/0]", "0 Apunta a la raíz [0/0]"}));
}

TEST_F(Tree, FollowsTheDatasetAndTheDatasetFollowsIt)
{
    Add(1, 0, "Gerencia");
    Add(2, 1, "Finanzas");
    Add(3, 1, "Ventas");
    tree_.SetDataSource(&source_);
    tree_.show();
    // Clicks and item rectangles need a window that is laid out and shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree_));
    tree_.expandAll();

    data_.Locate("RMT_ANIV", 2);
    EXPECT_EQ(tree_.currentItem(), tree_.NodeOf(2));
    data_.Edit();
    data_.FieldByName("NOMBRE").SetAsString("Contabilidad");
    // Checked before Post: the caption follows the edit while it is still pending.
    EXPECT_EQ(tree_.NodeOf(2)->text(0), "Contabilidad") << "the bare value, without the key";
    data_.Post();

    const QRect ventas = tree_.visualItemRect(tree_.NodeOf(3));
    QTest::mouseClick(tree_.viewport(), Qt::LeftButton, {}, ventas.center());
    EXPECT_EQ(data_.FieldByName("RMT_ANIV").AsInteger(), 3);
    // Finanzas is the row just above Ventas, so the key must move the dataset from 3 to 2 as a
    // click would.
    QTest::keyClick(&tree_, Qt::Key_Up);
    EXPECT_EQ(data_.FieldByName("RMT_ANIV").AsInteger(), 2);
    Screenshot(tree_, "arbol-niveles");

    data_.AppendRecord({4, 3, "Regional", 2, "S", "N"});
    EXPECT_NE(tree_.NodeOf(4), nullptr) << "new rows rebuild the tree";
}

TEST_F(Tree, KeepsTheFilterTextButSwitchesItOff)
{
    Add(1, 0, "Gerencia");
    Add(2, 1, "Finanzas");
    // In force, it would hide record 1, the parent of record 2, and break the hierarchy.
    data_.SetFilter("RMT_ANIV > 1");
    data_.SetFiltered(true);
    tree_.SetDataSource(&source_);
    EXPECT_EQ(tree_.topLevelItemCount(), 1) << "every record counts";
    EXPECT_EQ(data_.Filter(), "RMT_ANIV > 1");
    EXPECT_EQ(tree_.gStFiltro, "RMT_ANIV > 1");
    EXPECT_FALSE(data_.Filtered());
}

TEST_F(Tree, OnDemandShowsLevelsAndMarksInactiveOnes)
{
    tree_.SetOnDemand(true);
    // The levels 7, 3 and 2 contradict the real depth, yet the pictures follow the depth. In these
    // rows the suffix goes with PER_MOVI: Área and Otra both have EST_ACTI N, but just Otra, with
    // PER_MOVI N, is marked.
    Add(1, 0, "Dirección", 7, "N", "S");
    Add(2, 1, "Área", 3, "S", "N");
    Add(3, 0, "Otra", 2, "N", "N");
    tree_.SetDataSource(&source_);
    EXPECT_EQ(Outline(tree_), QStringList({"1 Dirección(Inactiva) [2/2]", "  2 Área [0/1]", "3 Otra(Inactiva) [0/1]"}));
}

TEST_F(Tree, InsertsANodeUnderItsParent)
{
    Add(1, 0, "Gerencia");
    Add(2, 0, "Planta");
    tree_.SetDataSource(&source_);
    // The selected node receives an insertion whose parent is unknown, so it has to be set first.
    tree_.setCurrentItem(tree_.NodeOf(1));
    tree_.InsertarNodo(10, 1, "Bajo el seleccionado");
    tree_.InsertarNodo(11, 2, "Bajo el primero de su padre");
    // No node has key 77. Landing under node 1 also shows that the two insertions before it did
    // not move the selection.
    tree_.InsertarNodo(12, 77, "Sin padre: bajo el seleccionado");
    EXPECT_EQ(tree_.NodeOf(10)->parent(), tree_.NodeOf(1));
    EXPECT_EQ(tree_.NodeOf(11)->parent(), tree_.NodeOf(2));
    EXPECT_EQ(tree_.NodeOf(12)->parent(), tree_.NodeOf(1));
}

} // namespace
} // namespace tavrin
