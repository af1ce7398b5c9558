/*
 * Checks the one-letter state that a picture shows for the employee on a dataset's current row.
 * The fixture fills contracts and absences around today's date; each test attaches the picture to
 * a dataset, initialises it and then opens the data. From there the state follows the dataset's
 * scrolling, with no further call to the picture. The last test sends a mouse release and looks at
 * the legend that opens.
 */
#include "components/status/KEmplindi.h"
#include "framework/controls/SClientDataSet.h"
#include "platform/core/Value.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include "tests/components/ServerScreen.h"
#include "tests/support/widgets/WindowTest.h"

#include <QScreen>
#include <QTest>

namespace tavrin {
namespace {

class EmployeeStatus : public ServerScreen {
protected:
    void SetUp() override
    {
        ServerScreen::SetUp();
        const QDate today = QDate::currentDate();
        // Dates are relative to the day of the run and fall at midnight unless an hour is given,
        // so an absence ending at day(0) is already over.
        auto day = [&](int offset, int hour = 0) { return ToValue(DateTime(today.addDays(offset), QTime(hour, 0))); };
        // Employee 5 is left out on purpose, to have one without a contract in company 1. Employee
        // 7 has an inactive and an active contract, which separates judging one contract from
        // judging them all.
        const struct {
            int employee;
            const char *contract, *state;
        } contracts[] = {
            {1, "1", "A"}, {2, "1", "P"}, {3, "1", "J"}, {4, "1", "I"}, {6, "1", "B"}, {7, "1", "I"}, {7, "2", "A"},
        };
        for (const auto &[employee, contract, state] : contracts)
            Sql().Execute(
                "INSERT INTO NM_CONTR (COD_EMPR, COD_EMPL, NRO_CONT, IND_ACTI) VALUES (1, :EMPL, :CONT, :ESTADO)",
                {{"EMPL", employee}, {"CONT", contract}, {"ESTADO", state}});
        // A contract of another company does not count.
        Sql().Execute("INSERT INTO NM_CONTR (COD_EMPR, COD_EMPL, NRO_CONT, IND_ACTI) VALUES (2, 5, '1', 'A')");
        const struct {
            int number, employee;
            QVariant from, to;
        } absences[] = {
            {1, 2, day(-1), day(1)},
            {2, 3, day(-5), day(-1)},
            {3, 6, day(-3), day(0)},
        };
        for (const auto &[number, employee, from, to] : absences)
            Sql().Execute("INSERT INTO NM_DIASN (COD_EMPR, RMT_DIAS, COD_EMPL, NRO_CONT, COD_CONC, FEC_DESD, FEC_HAST) "
                          "VALUES (1, :NUM, :EMPL, '1', 100, :DESDE, :HASTA)",
                          {{"NUM", number}, {"EMPL", employee}, {"DESDE", from}, {"HASTA", to}});
        // The company is supplied by a function, which the tests fix at 1 to match the rows
        // inserted above.
        picture_.CurrentCompany = [] { return 1; };
    }

    // Returns the dataset still closed, so that a test can attach the picture before the first row
    // arrives.
    std::unique_ptr<SClientDataSet> Screen(const QString &sql)
    {
        auto data = std::make_unique<SClientDataSet>();
        data->SetRemoteServer(&Connection());
        data->SetProviderName("DtsPTemporal");
        data->SetSQLLines({sql});
        return data;
    }

    TKEmplindi picture_;
};
TAVRIN_SCREEN_ON_BOTH(EmployeeStatus);

TEST_P(EmployeeStatus, ClassifiesEachEmployee)
{
    // 2 is away from yesterday to tomorrow; 3 came back yesterday; 6's absence ended today at midnight, which this
    // moment has passed.
    auto data =
        Screen("SELECT CAST(1 AS DOUBLE PRECISION) AS COD_EMPL, CAST(1 AS INTEGER) AS ORDEN FROM GN_EMPRE WHERE "
               "COD_EMPR = 1 UNION SELECT 2, 2 FROM GN_EMPRE WHERE COD_EMPR = 1 UNION SELECT 3, 3 FROM GN_EMPRE "
               "WHERE COD_EMPR = 1 UNION SELECT 4, 4 FROM GN_EMPRE WHERE COD_EMPR = 1 UNION SELECT 5, 5 FROM "
               "GN_EMPRE WHERE COD_EMPR = 1 UNION SELECT 6, 6 FROM GN_EMPRE WHERE COD_EMPR = 1 ORDER BY 2");
    QStringList states;
    int earlierScrolls = 0;
    // Set before the picture is attached: the picture also reacts to scrolling and must call this
    // handler instead of replacing it.
    data->AfterScroll = [&] { ++earlierScrolls; };
    picture_.SetDataSet(data.get());
    picture_.Inicializar();
    data->Open();
    for (data->First(); !data->Eof(); data->Next())
        states.append(picture_.IndActi());
    // In order: 1 has an active contract; 2 has state P but is absent now, giving U; 3 and 6 have
    // J and B with their absences over, so they count as active; 4 is inactive; 5 has no contract
    // in this company, giving S.
    EXPECT_EQ(states, QStringList({"A", "U", "A", "I", "S", "A"}));
    EXPECT_GT(earlierScrolls, 0) << "the dataset's own handler still runs";
}

TEST_P(EmployeeStatus, JudgesTheRowsContractAlone)
{
    auto data = Screen("SELECT COD_EMPL, NRO_CONT FROM NM_CONTR WHERE COD_EMPR = 1 AND COD_EMPL = 7 ORDER BY NRO_CONT");
    picture_.SetTieneNroCont(true);
    picture_.SetDataSet(data.get());
    picture_.Inicializar();
    data->Open();
    EXPECT_EQ(picture_.IndActi(), "I");
    data->Next();
    EXPECT_EQ(picture_.IndActi(), "A");
    picture_.SetTieneNroCont(false);
    data->First();
    EXPECT_EQ(picture_.IndActi(), "A") << "over all contracts one is active";
}

TEST_P(EmployeeStatus, NoEmployeeShowsWhite)
{
    // No contract has company 99, so the left join returns one row whose COD_EMPL is null.
    auto data = Screen("SELECT E.COD_EMPR, C.COD_EMPL FROM GN_EMPRE E LEFT JOIN NM_CONTR C ON C.COD_EMPR = 99 "
                       "WHERE E.COD_EMPR = 1");
    picture_.SetDataSet(data.get());
    picture_.Inicializar();
    data->Open();
    EXPECT_EQ(picture_.IndActi(), "");
    // Employee 1 would be active, so the empty state comes from the kind of dataset and not from
    // its data.
    TClientDataSet plain;
    plain.CreateDataSet({{"COD_EMPL", FieldType::Float}});
    plain.AppendRecord({1.0});
    picture_.ValidarEstado(plain);
    EXPECT_EQ(picture_.IndActi(), "") << "not a framework client dataset";
    EXPECT_EQ(TKEmplindi::PictureOf(""), "BLANCO");
}

TEST_P(EmployeeStatus, AClickShowsTheLegendInsideTheScreen)
{
    QWidget screen;
    picture_.setParent(&screen);
    screen.resize(200, 60);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    // Thirty pixels from the right edge leave no room for the legend on that side of the pointer.
    const QPoint nearRight(area.right() - 30, 100);
    // The handler must be in place before the release is sent, because the legend opens while that
    // event is handled.
    ExpectDialog legend([&](QWidget &dialog) {
        EXPECT_TRUE(WindowText(dialog).contains("Con un ausentismo a la fecha actual."));
        // In Qt, right() is left plus width minus one, so the legend's last column lies just
        // before the pointer.
        EXPECT_EQ(dialog.geometry().right(), nearRight.x() - 1) << "to the left of the pointer";
        Screenshot(dialog, "leyenda-estado-empleado");
        QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint(100, 40));
    });
    // The local point falls inside the picture, while the global one is chosen freely: the legend
    // is placed by the global position.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(8, 8), QPointF(nearRight), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&picture_, &release);
    EXPECT_TRUE(legend.Seen());
    // The picture is a member of the fixture. Left as a child of the local screen, it would be
    // deleted by the screen's destructor and then destroyed again with the fixture.
    picture_.setParent(nullptr);
}

} // namespace
} // namespace tavrin
