/*
 * Checks the month calendar through its two drawing variants: which cell each day falls in, how
 * the date moves, what mouse and keys do to it, and where marks are pasted. Row 0 holds the
 * weekday names and rows 1 to 6 the weeks, so a day's cell follows from the weekday of the first
 * of the month and the chosen start of the week. Most expectations are worked out from that rule
 * for September 2024, which begins on a Sunday. Tests that click or count drawings first wait
 * until the window is exposed.
 */
#include "components/calendars/DrawCalendar.h"
#include "platform/core/Errors.h"

#include "tests/support/widgets/WindowTest.h"

#include <gtest/gtest.h>

#include <QTest>

namespace tavrin {
namespace {

TEST(MonthCalendar, PutsTheFirstDayInTheFirstWeekRow)
{
    // The offset is the day number that would stand in column 0 of row 1, that is 1 - column. June
    // 2024 begins on a Saturday (6); with weeks from Monday (1) its first day is in column 6 - 1 =
    // 5 and the offset is -4.
    const struct {
        DateTime date;
        int start, column, offset;
    } cases[] = {
        // September 2024 begins on a Sunday, June 2024 on a Saturday.
        {{2024, 9, 10}, 0, 0, 1},  {{2024, 6, 10}, 0, 6, -5}, {{2024, 9, 10}, 1, 6, -5},
        {{2024, 6, 10}, 1, 5, -4}, {{2024, 2, 10}, 1, 3, -2},
    };
    for (const auto &[date, start, column, offset] : cases) {
        TDrawCalendar calendar;
        calendar.SetStartOfWeek(start);
        calendar.SetCalendarDate(date);
        EXPECT_EQ(calendar.CellText(column, 1), "1") << date << " from weekday " << start;
        EXPECT_EQ(calendar.CellText(0, 1), offset >= 1 ? "1" : "") << date;
        // Day 10 lies 10 - offset cells after the first week's start. For September with offset 1
        // that is 9 cells: column 9 % 7 = 2, row 9 / 7 + 1 = 2.
        EXPECT_EQ(calendar.Col(), (10 - offset) % 7) << date;
        EXPECT_EQ(calendar.Row(), (10 - offset) / 7 + 1) << date;
    }
    TKDrawCalendarNew calendar;
    calendar.SetCalendarDate({2024, 9, 1});
    EXPECT_EQ(calendar.CellText(0, 0), "dom");
    calendar.SetUseLongDayNames(true);
    EXPECT_EQ(calendar.CellText(3, 0), "miércoles");
    // Row 5 begins with day 1 + 4 * 7 = 29, so the 30th is in column 1 and the cell after it is
    // blank.
    EXPECT_EQ(calendar.CellText(1, 5), "30");
    EXPECT_EQ(calendar.CellText(2, 5), "") << "October is not shown";
}

TEST(MonthCalendar, MovesByMonthsAndYears)
{
    TDrawCalendar calendar;
    int changes = 0;
    calendar.OnChange = [&] { ++changes; };
    // A day that the target month lacks is drawn back to that month's last day: 31 January becomes
    // 28 February in 2023 and 29 February in 2024. The step from December also carries into the
    // next year.
    const struct {
        DateTime from;
        void (TMonthCalendar::*move)();
        DateTime to;
    } cases[] = {
        {{2012, 2, 29}, &TMonthCalendar::NextYear, {2013, 2, 28}},
        {{2012, 2, 29}, &TMonthCalendar::PrevYear, {2011, 2, 28}},
        {{2023, 1, 31}, &TMonthCalendar::NextMonth, {2023, 2, 28}},
        {{2024, 1, 31}, &TMonthCalendar::NextMonth, {2024, 2, 29}},
        {{2024, 3, 31}, &TMonthCalendar::PrevMonth, {2024, 2, 29}},
        {{2024, 12, 15}, &TMonthCalendar::NextMonth, {2025, 1, 15}},
    };
    for (const auto &[from, move, to] : cases) {
        calendar.SetCalendarDate(from);
        (calendar.*move)();
        EXPECT_EQ(calendar.CalendarDate(), to) << from;
    }
    EXPECT_GT(changes, 0);
    // Once a date has been set the calendar no longer follows today's.
    EXPECT_FALSE(calendar.UseCurrentDate());
}

TEST(MonthCalendar, IgnoresElementsThatDoNotFit)
{
    TDrawCalendar calendar;
    calendar.SetCalendarDate({2024, 4, 10});
    int changes = 0;
    // The handler is attached after the starting date is set, so only the calls below can raise
    // the count.
    calendar.OnChange = [&] { ++changes; };
    // Elements 1, 2 and 3 are year, month and day. April has no 31st, there is no month 13, year 0
    // or element 4, and day 10 is already set, so none of the five calls changes anything.
    calendar.SetDateElement(3, 31);
    calendar.SetDateElement(2, 13);
    calendar.SetDateElement(1, 0);
    calendar.SetDateElement(4, 7);
    calendar.SetDateElement(3, 10);
    EXPECT_EQ(calendar.CalendarDate(), DateTime(2024, 4, 10));
    EXPECT_EQ(changes, 0);
    calendar.SetCalendarDate({2024, 2, 29});
    // Unlike NextYear, which falls back to the 28th, setting the year directly refuses a date that
    // does not exist.
    EXPECT_THROW(calendar.SetYear(2023), ConversionError) << "29 February of a common year";
    EXPECT_EQ(calendar.GetDateElement(9), -1);
}

TEST(MonthCalendar, AClickedDayBecomesTheDate)
{
    TDrawCalendar calendar;
    calendar.SetCalendarDate({2024, 9, 10});
    calendar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calendar));
    const int g = calendar.GridLineWidth();
    // A column takes its width plus one grid line, so the left edge of a cell is column * (width +
    // g); rows work alike.
    auto centre = [&](int column, int row) {
        return QPoint(column * (calendar.DefaultColWidth() + g) + calendar.DefaultColWidth() / 2,
                      row * (calendar.DefaultRowHeight() + g) + calendar.DefaultRowHeight() / 2);
    };
    int clicks = 0;
    calendar.OnClick = [&] { ++clicks; };
    // Column 3 of row 3 is day 1 + 2 * 7 + 3 = 18. Column 5 of row 5 would be day 34, which
    // September lacks.
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, centre(3, 3));
    EXPECT_EQ(calendar.CalendarDate(), DateTime(2024, 9, 18));
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, centre(5, 5));
    EXPECT_EQ(calendar.CalendarDate(), DateTime(2024, 9, 18)) << "a cell outside the month";
    QTest::keyClick(&calendar, Qt::Key_Right);
    EXPECT_EQ(calendar.Day(), 19);
    Screenshot(calendar, "calendario-septiembre");

    calendar.SetReadOnly(true);
    // This cell is the 9th, but a read-only calendar keeps both the 19th and its selected column
    // 4.
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, centre(1, 2));
    EXPECT_EQ(calendar.CalendarDate(), DateTime(2024, 9, 19));
    EXPECT_EQ(calendar.Col(), 4);
}

TEST(MonthCalendar, PastesOnTheDaysCell)
{
    TDrawCalendar calendar;
    calendar.SetCalendarDate({2024, 9, 10});
    calendar.SetDefaultColWidth(84);
    calendar.SetDefaultRowHeight(50);
    // 10 September 2024 is column 2 of row 2.
    const DateTime day(2024, 9, 10);
    // Each cell before the day adds one grid line of 1 pixel. The icon position is measured from
    // the cell's right edge: 3 * 84 = 252, less 2, plus 2 lines.
    EXPECT_EQ(calendar.GetCoords(day, TCoordResults::crXIcon), 3 * 84 - 2 + 2);
    EXPECT_EQ(calendar.GetCoords(day, TCoordResults::crYIcon), 2 * 50 + 2 + 1);
    EXPECT_EQ(calendar.GetCoords(day, TCoordResults::crXText), 2 * 84 + 2 + 2);
    EXPECT_EQ(calendar.GetCoords(day, TCoordResults::crYText), 2 * 50 + 2 + 50 - 8);
    EXPECT_EQ(calendar.GetCoords(day, TCoordResults::crXColor), 2 * 84 + 2);
    EXPECT_EQ(calendar.GetCoords(day, TCoordResults::crYColor), 2 * 50 + 2);
    EXPECT_EQ(calendar.GetCoords({2023, 9, 10}, TCoordResults::crXIcon), 0) << "another year";
    EXPECT_EQ(calendar.GetCoordsRect(day), QRect(2 * 85, 2 * 51, 84, 50));

    QPixmap mark(10, 10);
    mark.fill(Qt::green);
    EXPECT_FALSE(calendar.PasteBitmap({2024, 10, 10}, mark));
    // Seven columns and seven rows with six lines between them, so that the whole grid fits on the
    // canvas.
    calendar.resize(7 * 84 + 6, 7 * 50 + 6);
    ASSERT_TRUE(calendar.PasteBitmap(day, mark));
    const QImage canvas = calendar.Canvas().toImage();
    // The 10 by 10 mark hangs to the left of its x position, so 5 to the left and 5 down is its
    // middle.
    EXPECT_EQ(canvas.pixelColor(calendar.GetCoords(day, TCoordResults::crXIcon) - 5,
                                calendar.GetCoords(day, TCoordResults::crYIcon) + 5),
              QColor(Qt::green));

    QFont eight = calendar.font();
    eight.setPointSize(8);
    calendar.setFont(eight);
    ASSERT_TRUE(calendar.PasteText(day, "Vacaciones"));
    EXPECT_FALSE(calendar.PasteText({2024, 8, 10}, "Otro mes"));
    // The text stands 7 pixels above the text line of the cell.
    const QImage written = calendar.Canvas().toImage();
    const int top = calendar.GetCoords(day, TCoordResults::crYText) - 7;
    int firstInk = -1;
    // Searches downwards for the first row with ink of the text's colour. If none is found
    // firstInk stays -1 and fails the lower bound below.
    for (int y = top - 3; y < top + 20 && firstInk < 0; ++y) {
        for (int x = calendar.GetCoords(day, TCoordResults::crXText);
             x < calendar.GetCoords(day, TCoordResults::crXText) + 60; ++x) {
            const QColor color = written.pixelColor(x, y);
            // The limits are loose because smoothed letter edges mix the blue with the background.
            if (color.blue() > 150 && color.red() < 100 && color.green() < 80) {
                firstInk = y;
                break;
            }
        }
    }
    EXPECT_GE(firstInk, top - 1) << "blue text from " << top;
    EXPECT_LT(firstInk, top + 6);
}

TEST(MonthCalendar, HostsPaintTheirMarksAgainAtEveryDrawing)
{
    TKDrawCalendarNew calendar;
    calendar.SetCalendarDate({2024, 9, 10});
    calendar.SetColumnColor(0, QColor(255, 230, 230));
    calendar.SetColumnColor(6, QColor(255, 230, 230));
    calendar.resize(600, 360);
    int drawn = 0;
    calendar.OnDrawCell = [&](TMonthCalendar &self, int column, int row, const QRect &) {
        ++drawn;
        if (column == 6 && row == 2)
            self.PasteText({2024, 9, 14}, "Turno");
    };
    calendar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calendar));
    // One drawing calls the handler for 7 * 7 = 49 cells, headings included. The window may be
    // painted more than once, so only whole multiples are asked for.
    EXPECT_EQ(drawn % 49, 0);
    EXPECT_GE(drawn, 49);
    Screenshot(calendar, "calendario-turnos");
}

} // namespace
} // namespace tavrin
