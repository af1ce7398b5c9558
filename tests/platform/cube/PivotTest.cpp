/*
 * Follows a cube from its records to what the user sees. The fixture fills a small data set and a
 * definition; each test adjusts the definition first and then builds a PivotTable from both or
 * stores the definition in a file. One table is finally shown in a grid, exported to workbooks and
 * CSV, and drawn as a chart, with the same totals expected along the way.
 */
#include "platform/cube/Pivot.h"
#include "platform/core/Errors.h"
#include "platform/cube/CubeChart.h"
#include "platform/cube/SliceGrid.h"
#include "platform/data/ClientDataSet.h"

#include "tests/platform/desktop/WorkbookReader.h"
#include "tests/support/core/Sandbox.h"
#include "tests/support/widgets/WindowTest.h"

#include <QFile>
#include <QImage>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

/// Departments and years with salaries; a null department, a null year and null salaries among them.
class Pivot : public testing::Test {
protected:
    // The null salaries are placed on purpose: A in 2024 has one beside a real value, while B in
    // 2023 has nothing else. This keeps the number of records and the number of salaries apart.
    Pivot()
    {
        data.OpenRows(RowSet({{QStringLiteral("DEP"), FieldType::String, 10},
                              {QStringLiteral("ANIO"), FieldType::Integer},
                              {QStringLiteral("VAL"), FieldType::Float}}));
        const QVariant null;
        for (const QVariantList &row : std::vector<QVariantList>{{"A", 2023, 10.0},
                                                                 {"A", 2023, 30.0},
                                                                 {"A", 2024, 5.0},
                                                                 {"B", 2023, null},
                                                                 {"B", 2024, 7.0},
                                                                 {null, 2024, 1.0},
                                                                 {"B", null, 2.0},
                                                                 {"A", 2024, null}})
            data.AppendRecord(row);
        definition.rows = {QStringLiteral("DEP")};
        definition.columns = {QStringLiteral("ANIO")};
        // The position in this list is the measure index passed to Value(): 0 is the sum, 1 the
        // count, and so on to 4 for the maximum.
        for (const Aggregate function :
             {Aggregate::Sum, Aggregate::Count, Aggregate::Average, Aggregate::Min, Aggregate::Max})
            definition.measures.push_back({QStringLiteral("VAL"), function, QStringLiteral("m")});
    }

    TClientDataSet data;
    CubeDefinition definition;
};

TEST_F(Pivot, EveryCellAndTotalIsWhatGroupingGivesWithNullsAsAGroup)
{
    const PivotTable pivot(data, definition);
    const QVariant null;
    // An empty key asks for the total over that side, while a key holding one null asks for the
    // null group. Row A adds 10 + 30 + 5 = 45 over three salaries, an average of 15. The grand
    // total is 55 over the six salaries present, not over the eight records. A cell with only null
    // salaries counts 0 and has no sum.
    const struct {
        PivotKey row, column;
        QVariant sum, count, average, minimum, maximum;
    } cases[] = {
        {{"A"}, {2023}, 40.0, 2, 20.0, 10.0, 30.0}, {{"A"}, {2024}, 5.0, 1, 5.0, 5.0, 5.0},
        {{"B"}, {2023}, null, 0, null, null, null}, {{"B"}, {null}, 2.0, 1, 2.0, 2.0, 2.0},
        {{null}, {2024}, 1.0, 1, 1.0, 1.0, 1.0},    {{"A"}, {}, 45.0, 3, 15.0, 5.0, 30.0},
        {{}, {2024}, 13.0, 3, 13.0 / 3, 1.0, 7.0},  {{}, {}, 55.0, 6, 55.0 / 6, 1.0, 30.0},
    };
    for (const auto &c : cases) {
        const QVariantList expected = {c.sum, c.count, c.average, c.minimum, c.maximum};
        for (int m = 0; m < 5; ++m) {
            const QVariant value = pivot.Value(c.row, c.column, m);
            // Presence is compared on its own because ToFloat() turns a missing value into 0,
            // which would hide the difference between no sum and a sum of zero.
            EXPECT_EQ(HasValue(value), HasValue(expected[m])) << c.row.size() << " " << m;
            if (HasValue(expected[m])) {
                EXPECT_DOUBLE_EQ(ToFloat(value), ToFloat(expected[m])) << m;
            }
        }
    }
    // A department that no record has gives no value instead of an error.
    EXPECT_FALSE(HasValue(pivot.Value({"C"}, {}, 0)));
    // Nulls first, each group, then the grand total.
    ASSERT_EQ(pivot.RowHeaders().size(), 4U);
    EXPECT_FALSE(HasValue(pivot.RowHeaders()[0][0]));
    // The grand total is the row whose key is empty.
    EXPECT_TRUE(pivot.RowHeaders()[3].isEmpty());
}

TEST_F(Pivot, SubtotalsFollowTheirGroupsAndFiltersKeepTheChosenValues)
{
    // With both fields on the rows, a full key has two parts, a department's subtotal one and the
    // grand total none.
    definition.rows = {QStringLiteral("DEP"), QStringLiteral("ANIO")};
    definition.columns = {};
    definition.filters = {{QStringLiteral("DEP"), {QStringLiteral("A"), QStringLiteral("B")}}};
    const PivotTable pivot(data, definition);
    // Eight records less the one without a department, which the filter does not name.
    EXPECT_EQ(pivot.RowsCounted(), 7);
    std::vector<int> lengths;
    for (const PivotKey &key : pivot.RowHeaders())
        lengths.push_back(int(key.size()));
    // A has two years and its subtotal, B has three (null, 2023 and 2024) and its subtotal, and
    // the grand total closes the list.
    EXPECT_EQ(lengths, (std::vector<int>{2, 2, 1, 2, 2, 2, 1, 0}));
    // 7 for 2024 plus 2 for the null year; the null salary adds nothing.
    EXPECT_DOUBLE_EQ(ToFloat(pivot.Value({"B"}, {}, 0)), 9.0);
}

TEST_F(Pivot, AStoredCubeReopensWithItsLayoutAndADamagedFileIsRefused)
{
    definition.captions[QStringLiteral("DEP")] = QStringLiteral("Dependencia");
    // The filter mixes a number with a missing value, and both must come back from the file for
    // the definitions to be equal.
    definition.filters = {{QStringLiteral("ANIO"), {2023, QVariant()}}};
    const QString path = ScratchPath(QStringLiteral("ventas.mdc"));
    SaveCubeFile(path, definition);
    EXPECT_EQ(LoadCubeFile(path), definition);
    SaveSliceFile(ScratchPath(QStringLiteral("ventas.mds")), {SliceLayout::Chart::Pie, definition});
    EXPECT_EQ(LoadSliceFile(ScratchPath(QStringLiteral("ventas.mds"))).chart, SliceLayout::Chart::Pie);
    // Three stages of damage: text that is no JSON, a cube of another version, and a valid start
    // whose rows entry is a number.
    for (const QByteArray &damage : {QByteArray("no es json"), QByteArray("{\"tipo\":\"cubo\",\"version\":7}"),
                                     QByteArray("{\"tipo\":\"cubo\",\"version\":1,\"cubo\":{\"filas\":3}}")}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damage);
        // Closed before loading, so that the bytes have left the buffer and are in the file.
        file.close();
        EXPECT_THROW((void)LoadCubeFile(path), FileError) << damage.toStdString();
    }
}

TEST_F(Pivot, TheGridShowsAndExportsWhatTheCubeComputed)
{
    // Keeps the sum alone, so each year takes one column and the positions below hold.
    definition.measures.resize(1);
    auto pivot = std::make_shared<PivotTable>(data, definition);
    TSliceGrid grid;
    grid.Show(pivot);
    grid.resize(600, 300);
    Screenshot(grid, QStringLiteral("cubo-grilla"));
    const auto texts = grid.Texts();
    // One heading line, then the null department, A, B and the grand total.
    ASSERT_EQ(texts.size(), 5U);
    EXPECT_EQ(texts[2][0], QStringLiteral("A"));
    EXPECT_EQ(texts[4][0], QStringLiteral("Total general"));
    grid.ExportWorkbook(ScratchPath(QStringLiteral("cubo.ods")), true);
    grid.ExportWorkbook(ScratchPath(QStringLiteral("cubo.xls")), false);
    for (const char *name : {"cubo.ods", "cubo.xls"}) {
        const auto sheets = ReadWorkbook(ScratchPath(QString::fromLatin1(name)));
        ASSERT_EQ(sheets.size(), 1U) << name;
        EXPECT_EQ(sheets.front().At(4, 0).value.toString(), QStringLiteral("Total general")) << name;
        // Column 0 holds the department, 1 to 3 the null year, 2023 and 2024, and 4 the total, so
        // this cell is the grand total.
        EXPECT_DOUBLE_EQ(sheets.front().At(4, 4).value.toDouble(), 55.0) << name;
    }
    grid.ExportCsv(ScratchPath(QStringLiteral("cubo.csv")));
    QFile csv(ScratchPath(QStringLiteral("cubo.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The totals by year, 2 + 40 + 13, add up to the 55 at the end.
    EXPECT_THAT(csv.readAll().toStdString(), testing::HasSubstr("Total general,2,40,13,55"));
    TCubeChart chart;
    chart.resize(500, 300);
    for (const auto kind : {SliceLayout::Chart::Bars, SliceLayout::Chart::Lines, SliceLayout::Chart::Pie}) {
        chart.SetKind(kind);
        chart.Show(pivot);
        EXPECT_GT(chart.SeriesCount(), 0);
    }
    // The loop ends on the pie, so the kind is set back before the image is saved.
    chart.SetKind(SliceLayout::Chart::Bars);
    chart.SaveImage(ScratchPath(QStringLiteral("grafica.bmp")));
    Screenshot(chart, QStringLiteral("cubo-grafica"));
    // QImage is null when the file is absent or cannot be decoded, so this proves a readable
    // picture was written.
    EXPECT_FALSE(QImage(ScratchPath(QStringLiteral("grafica.bmp"))).isNull());
}

} // namespace
} // namespace tavrin
