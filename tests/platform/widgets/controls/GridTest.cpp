/*
 * Drives a database grid with key presses and clicks and checks that it and its dataset follow
 * each other. GridScreen links dataset, source and grid, and the tests compare the grid's rows,
 * counted from 0, with RecNo, counted from 1. An edit passes from the cell editor to the field,
 * and is posted when the grid leaves the row or dropped by Escape.
 */
#include "platform/widgets/DBGrid.h"

#include "platform/data/ClientDataSet.h"
#include "tests/platform/widgets/controls/Typing.h"
#include "tests/support/widgets/WindowTest.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

/// Payroll lines in memory, shown in a grid on a window of its own.
struct GridScreen : testing::Test {
    // The order matters: members are destroyed in reverse, so the grid goes before the source and
    // the source before the dataset.
    TClientDataSet dataSet;
    TDataSource source;
    TDBGrid grid;

    explicit GridScreen(int rows = 5)
    {
        dataSet.CreateDataSet({{"COD_CONC", FieldType::Integer, 0, true},
                               {"NOM_CONC", FieldType::String, 20, false},
                               {"VAL_CONC", FieldType::Float, 0, false}});
        for (int row = 1; row <= rows; ++row)
            dataSet.AppendRecord({row, QStringLiteral("Concepto %1").arg(row), row * 1000.0});
        // The tests count from record 1: two presses of Down reach record 3.
        dataSet.First();
        source.SetDataSet(&dataSet);
        grid.SetDataSource(&source);
        grid.resize(420, 260);
        grid.show();
        QApplication::setActiveWindow(&grid);
        // Typed keys go to the widget with the focus, and Qt reports one only while a window is
        // active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&grid));
    }

    [[nodiscard]] QString Cell(int row, int column) const { return grid.Model().index(row, column).data().toString(); }
};

TEST_F(GridScreen, ShowsEveryRowWithoutMovingTheDataSet)
{
    dataSet.SetRecNo(3);
    EXPECT_EQ(grid.Model().rowCount(), 5);
    EXPECT_EQ(grid.Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "NOM_CONC");
    EXPECT_EQ(Cell(0, 1), "Concepto 1");
    EXPECT_EQ(Cell(4, 1), "Concepto 5");
    // Paints at once. Painting reads all the visible rows, and the dataset must still stand on
    // record 3 afterwards.
    grid.grab();
    EXPECT_EQ(dataSet.RecNo(), 3);
    EXPECT_EQ(grid.currentIndex().row(), 2) << "the grid stands where the dataset does";
}

TEST_F(GridScreen, MovingInTheGridMovesTheDataSetAndTheOtherWayRound)
{
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(dataSet.RecNo(), 3);
    dataSet.Last();
    EXPECT_EQ(grid.currentIndex().row(), 4);
    // visualRect answers in viewport coordinates, so the click goes to the viewport and not to the
    // grid itself.
    const QRect second = grid.visualRect(grid.Model().index(1, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(dataSet.RecNo(), 2);
}

TEST_F(GridScreen, TypingIntoACellEditsItsField)
{
    grid.setFocus();
    grid.setCurrentIndex(grid.Model().index(1, 2));
    // The first key reaches the grid and opens the editor. Type looks up the focus again for each
    // key, so the rest land in the editor.
    Type("2500");
    ASSERT_NE(grid.CellEditor(), nullptr);
    QTest::keyClick(grid.CellEditor(), Qt::Key_Return);
    // The editor hands its text over once the key has been handled.
    EXPECT_TRUE(Eventually([&] { return dataSet["VAL_CONC"].AsFloat() == 2500.0; }));
    EXPECT_EQ(dataSet["VAL_CONC"].AsFloat(), 2500.0);
    EXPECT_EQ(dataSet.RecNo(), 2);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(dataSet.State(), DataSetState::Browse) << "leaving the row posts it";
    EXPECT_THAT(Cell(1, 2).toStdString(), testing::HasSubstr("2500"));
}

TEST_F(GridScreen, EscapeDropsTheEditOfTheRow)
{
    grid.setFocus();
    grid.setCurrentIndex(grid.Model().index(0, 1));
    Type("Prima");
    QTest::keyClick(grid.CellEditor(), Qt::Key_Return);
    ASSERT_TRUE(Eventually([&] { return dataSet["NOM_CONC"].AsString() == "Prima"; }));
    // The editor has already handed "Prima" to the field, so this Escape goes to the grid and
    // cancels the edit of the whole row.
    QTest::keyClick(&grid, Qt::Key_Escape);
    EXPECT_EQ(dataSet.State(), DataSetState::Browse);
    EXPECT_EQ(Cell(0, 1), "Concepto 1");
}

TEST_F(GridScreen, ExplainsBadInputAndGivesTheCellBackAsTyped)
{
    grid.setFocus();
    grid.setCurrentIndex(grid.Model().index(0, 2));
    Type("1,2,3");
    // The expectation has to exist before the key that brings up the dialog.
    ExpectDialog refusal("Aceptar");
    QTest::keyClick(grid.CellEditor(), Qt::Key_Return);
    EXPECT_TRUE(Eventually([&] { return refusal.Seen(); }));
    EXPECT_TRUE(Eventually([&] { return grid.CellEditor() && grid.CellEditor()->isVisible(); }));
    EXPECT_EQ(grid.CellEditor()->text(), "1,2,3");
    EXPECT_EQ(dataSet["VAL_CONC"].AsFloat(), 1000.0);
}

struct LongGrid : GridScreen {
    LongGrid() : GridScreen(20000) {}
};

TEST_F(LongGrid, PaintingAPageReadsOnlyThatPage)
{
    int texts = 0;
    dataSet["NOM_CONC"].OnGetText = [&](const TField &field, QString &text, bool) {
        ++texts;
        text = field.AsString();
    };
    dataSet.SetRecNo(15000);
    // Moving to record 15000 may read cells as well, so the count starts again and covers just the
    // painting.
    texts = 0;
    grid.grab();
    EXPECT_GT(texts, 0);
    // The limit is far above the rows that fit in 260 pixels and far below the 20000 of the
    // dataset.
    EXPECT_LT(texts, 100) << "only the rows on the screen are read";
    EXPECT_EQ(dataSet.RecNo(), 15000);
}

} // namespace
} // namespace tavrin
