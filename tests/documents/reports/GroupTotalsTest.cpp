// A grouped report over the server's rows: what its group footers and summary print is what the database computes.

#include "documents/reports/RepFormDB.h"
#include "framework/controls/SClientDataSet.h"
#include "platform/core/Format.h"
#include "platform/core/Value.h"
#include "tests/documents/reports/ReportsFixture.h"
#include "tests/platform/report/ReportSamples.h"

#include <QRegularExpression>

namespace tavrin {
namespace {

// A subclass of its own gives these tests a separate parameterized suite, run once for each
// engine. The fixture's employees 1 to 60 are what the report's join finds for the contracts
// inserted below.
class GroupTotals : public ReportsServer {};
INSTANTIATE_TEST_SUITE_P(Engines, GroupTotals, BothEngines(), EngineName);

// Builds the line a group footer should print. Its wording must match the footer band's expression
// character for character, since whole lines are compared.
QString Totals(const QString &area, const QString &sum, const QString &count, const QString &least, const QString &most,
               const QString &average)
{
    return QStringLiteral("Area %1: suma %2 filas %3 menor %4 mayor %5 promedio %6")
        .arg(area, sum, count, least, most, average);
}

// The area formula gives 10 when i % 7 is below 3, otherwise 20 to 22: i = 3 goes to area 20, i =
// 7 to area 10. That makes 26, 12, 11 and 11 rows. The salary for i = 1 is 1172345.25.
TEST_P(GroupTotals, FootersAndSummaryPrintWhatTheDatabaseComputes)
{
    // Four areas of uneven size, salaries with cents; the groups run over page breaks.
    for (int i = 1; i <= 60; ++i)
        database_->Sql().Execute(
            QStringLiteral("INSERT INTO NM_CONTR (COD_EMPR, COD_EMPL, NRO_CONT, IND_ACTI, COD_AREA, SAL_BASI) "
                           "VALUES (1, :E, '1', 'A', :A, :S)"),
            {{"E", i}, {"A", i % 7 < 3 ? 10 : 20 + i % 3}, {"S", 1'160'000.0 + i * 12'345.25}});

    TRepFormDB window;
    window.SetServer(client_.get());
    // Ordering by area keeps each group's rows together. The inserts mix the areas, and a group
    // breaks when its expression changes from one row to the next, so unsorted rows would split an
    // area into several groups.
    window
        .AddDataSet(QStringLiteral("Query1"), QStringLiteral("DtsPTemporal"),
                    QStringLiteral("SELECT C.COD_AREA, C.COD_EMPL, E.NOM_EMPL, C.SAL_BASI FROM NM_CONTR C JOIN "
                                   "BI_EMPLE E ON E.COD_EMPR = C.COD_EMPR AND E.COD_EMPL = C.COD_EMPL "
                                   "ORDER BY C.COD_AREA, C.COD_EMPL"))
        .Open();
    ReportDefinition &report = window.QuickReport();
    report = ListReport();
    report.bands.push_back(Band(BandType::Detail, 40, {DataText("NOM_EMPL", {0, 2, 200, 16})}));
    // Index 2 counts the bands in the order ListReport() gives them, so this line depends on that
    // sample's layout. The replacement detail was appended at the end and does not shift it.
    report.bands.erase(report.bands.begin() + 2);
    ReportBand header =
        Band(BandType::GroupHeader, 20, {Expression("'Grupo ' + STR(COD_AREA)", {0, 0, 300, 16})}, "Grupo");
    header.expression = QStringLiteral("COD_AREA");
    ReportBand footer = Band(BandType::GroupFooter, 20,
                             {Expression("'Area ' + STR(COD_AREA) + ': suma ' + STR(SUM(SAL_BASI)) + ' filas ' + "
                                         "STR(COUNT()) + ' menor ' + STR(MIN(SAL_BASI)) + ' mayor ' + "
                                         "STR(MAX(SAL_BASI)) + ' promedio ' + STR(ROUND(AVERAGE(SAL_BASI), 2))",
                                         {0, 0, 700, 16})},
                             "PieGrupo");
    // Ties the footer to the group header through the header's name, so the two strings must
    // agree.
    footer.parent = QStringLiteral("Grupo");
    report.bands.push_back(header);
    report.bands.push_back(footer);
    report.bands.push_back(Band(
        BandType::Summary, 20,
        {Expression("'Total general: ' + STR(SUM(SAL_BASI)) + ' en ' + STR(COUNT())", {0, 0, 700, 16})}, "Sumario"));
    ASSERT_TRUE(window.PrepareReportPrint());
    const PreparedReport &pages = window.Prepared();
    // Without a second page the test would not show that totals carry on over a page break.
    ASSERT_GE(pages.pages.size(), 2u);
    QStringList printed;
    for (int page = 0; page < int(pages.pages.size()); ++page)
        printed += pages.PageText(page);
    const QStringList footers = printed.filter(QRegularExpression(QStringLiteral("^Area ")));

    // Sorted by area like the report's rows, because the lists are compared in order as well as
    // content.
    const auto groups = database_->Sql().Select(
        QStringLiteral("SELECT COD_AREA, SUM(SAL_BASI), COUNT(*), MIN(SAL_BASI), MAX(SAL_BASI), AVG(SAL_BASI) "
                       "FROM NM_CONTR GROUP BY COD_AREA ORDER BY COD_AREA"));
    ASSERT_EQ(groups.size(), 4u);
    QStringList expected;
    // The average is rounded to cents here because the footer applies ROUND(..., 2). For area 10
    // the 26 salaries average 1531781.9519..., which becomes 1531781.95.
    for (const auto &row : groups)
        expected += Totals(QString::number(ToInteger(row[0])), FloatToText(ToFloat(row[1])),
                           QString::number(ToInteger(row[2])), FloatToText(ToFloat(row[3])),
                           FloatToText(ToFloat(row[4])), FloatToText(std::round(ToFloat(row[5]) * 100) / 100));
    EXPECT_EQ(footers, expected);
    // Four lines for four areas: a group that runs on to another page does not print its header
    // again.
    EXPECT_EQ(printed.filter(QRegularExpression(QStringLiteral("^Grupo "))).size(), 4);

    // The summary uses the same SUM and COUNT as the footers but must cover all groups: the 60
    // inserted salaries add up to 92191807.5.
    const auto whole = database_->Sql().Select(QStringLiteral("SELECT SUM(SAL_BASI), COUNT(*) FROM NM_CONTR"));
    EXPECT_EQ(printed.filter(QRegularExpression(QStringLiteral("^Total general: "))),
              QStringList{QStringLiteral("Total general: %1 en %2")
                              .arg(FloatToText(ToFloat(whole[0][0])), QString::number(ToInteger(whole[0][1])))});
}

} // namespace
} // namespace tavrin
