#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/Event.h"
#include "platform/core/Export.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <optional>

class QIcon;

namespace tavrin {

using TDayOfWeek = int;
enum class TCoordResults { crXIcon, crYIcon, crXText, crYText, crXColor, crYColor };

/// A month as a grid of seven columns and seven rows: a header of day names and six weeks, a large cell per day.
/// The program may paste a picture, an icon or a short text onto a day; they are painted on the calendar's canvas
/// and not kept, so a host paints them again from `OnDrawCell`, which follows the drawing of every cell.
///
/// Both calendars of the product are this one; an edition differs only in its day-number font.
class TAVRIN_API TMonthCalendar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Day READ Day WRITE SetDay STORED false)
    Q_PROPERTY(int Month READ Month WRITE SetMonth STORED false)
    Q_PROPERTY(int Year READ Year WRITE SetYear STORED false)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(int StartOfWeek READ StartOfWeek WRITE SetStartOfWeek)
    Q_PROPERTY(bool UseCurrentDate READ UseCurrentDate WRITE SetUseCurrentDate)
    Q_PROPERTY(bool DateBox READ DateBox WRITE SetDateBox)
    Q_PROPERTY(bool UseLongDayNames READ UseLongDayNames WRITE SetUseLongDayNames)
    Q_PROPERTY(QFont HeaderFont READ HeaderFont WRITE SetHeaderFont)
    Q_PROPERTY(QFont TextFont READ TextFont WRITE SetTextFont)
    Q_PROPERTY(QFont DateFont READ DateFont WRITE SetDateFont)
    Q_PROPERTY(int DefaultColWidth READ DefaultColWidth WRITE SetDefaultColWidth)
    Q_PROPERTY(int DefaultRowHeight READ DefaultRowHeight WRITE SetDefaultRowHeight)

public:
    /// A column colour that lets the grid's own show.
    static inline const QColor None = QColor();

    ~TMonthCalendar() override;

    [[nodiscard]] virtual int DaysPerMonth(int year, int month) const;
    [[nodiscard]] int DaysThisMonth() const { return DaysPerMonth(Year(), Month()); }
    [[nodiscard]] virtual bool IsLeapYear(int year) const;
    virtual void UpdateCalendar();

    /// 1 year, 2 month, 3 day; -1 for anything else.
    [[nodiscard]] int GetDateElement(int index) const;
    /// Ignored for a value of 0 or less, a month above 12 and a day beyond the month; a change also stops following
    /// today. Raises a conversion error for a date that does not exist (29 February of another year).
    void SetDateElement(int index, int value);
    [[nodiscard]] int Day() const { return GetDateElement(3); }
    void SetDay(int day) { SetDateElement(3, day); }
    [[nodiscard]] int Month() const { return GetDateElement(2); }
    void SetMonth(int month) { SetDateElement(2, month); }
    [[nodiscard]] int Year() const { return GetDateElement(1); }
    void SetYear(int year) { SetDateElement(1, year); }
    [[nodiscard]] DateTime CalendarDate() const { return date_; }
    void SetCalendarDate(DateTime date);

    [[nodiscard]] bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    /// The weekday of the first column, 0 being Sunday.
    [[nodiscard]] TDayOfWeek StartOfWeek() const { return startOfWeek_; }
    void SetStartOfWeek(TDayOfWeek day);
    /// The date follows today until the user or the program picks one.
    [[nodiscard]] bool UseCurrentDate() const { return useCurrentDate_; }
    void SetUseCurrentDate(bool use);
    [[nodiscard]] bool DateBox() const { return dateBox_; }
    void SetDateBox(bool box);
    [[nodiscard]] bool UseLongDayNames() const { return longDay_; }
    void SetUseLongDayNames(bool longNames);
    [[nodiscard]] const QFont &HeaderFont() const { return headerFont_; }
    void SetHeaderFont(const QFont &font);
    /// The font that pasted texts are written in.
    [[nodiscard]] const QFont &TextFont() const { return textFont_; }
    void SetTextFont(const QFont &font);
    [[nodiscard]] const QFont &DateFont() const { return dateFont_; }
    void SetDateFont(const QFont &font);
    [[nodiscard]] const QColor &ColumnColor(int column) const { return columnColors_.at(std::size_t(column)); }
    void SetColumnColor(int column, const QColor &color);
    [[nodiscard]] int DefaultColWidth() const { return colWidth_; }
    void SetDefaultColWidth(int width);
    [[nodiscard]] int DefaultRowHeight() const { return rowHeight_; }
    void SetDefaultRowHeight(int height);
    [[nodiscard]] int GridLineWidth() const { return 1; }

    [[nodiscard]] int Col() const { return col_; }
    [[nodiscard]] int Row() const { return row_; }
    /// The day names in row 0; a day number, or nothing outside the month, in the weeks.
    [[nodiscard]] QString CellText(int column, int row) const;

    void ChangeMonth(int delta);
    void PrevMonth() { ChangeMonth(-1); }
    void NextMonth() { ChangeMonth(1); }
    void NextYear();
    void PrevYear();

    [[nodiscard]] bool IsCurrentMonth(DateTime date) const;
    /// Where the things of a day go, in the calendar's pixels; 0 when no cell shows that day.
    [[nodiscard]] int GetCoords(DateTime date, TCoordResults index) const;
    /// Draw on the day's cell; false for a day of another month.
    bool PasteBitmap(DateTime date, const QPixmap &bitmap);
    bool PasteIcon(DateTime date, const QIcon &icon, int size = 16);
    bool PasteText(DateTime date, const QString &text);

    /// What the calendar shows, the pasted things included; drawn again at the next change.
    [[nodiscard]] const QPixmap &Canvas();

    Event<TMonthCalendar &> OnChange;
    Event<TMonthCalendar &> OnClick;
    /// After a cell is drawn: column, row and its rectangle on the canvas.
    Event<TMonthCalendar &, int, int, const QRect &> OnDrawCell;

protected:
    TMonthCalendar(const QString &dateFontFamily, QWidget *parent);

    /// Whether the cell may become the selected one.
    [[nodiscard]] virtual bool SelectCell(int column, int row) const;
    virtual void Click();
    virtual void Change() { OnChange(*this); }
    virtual void DrawCell(QPainter &painter, int column, int row, const QRect &rect);
    [[nodiscard]] QRect CellRect(int column, int row) const;
    /// The cell that shows the day of that date in the calendar's year, if any.
    [[nodiscard]] std::optional<std::pair<int, int>> FindCell(DateTime date) const;

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void MoveTo(int column, int row);
    void Invalidate();
    void Render();

    DateTime date_;
    int monthOffset_ = 1;
    bool readOnly_ = false;
    TDayOfWeek startOfWeek_ = 0;
    bool updating_ = false;
    bool useCurrentDate_ = true;
    bool dateBox_ = true;
    bool longDay_ = false;
    QFont headerFont_;
    QFont textFont_;
    QFont dateFont_;
    std::array<QColor, 7> columnColors_;
    int colWidth_ = 84;
    int rowHeight_ = 50;
    int col_ = 0;
    int row_ = 1;
    /// The painter of the drawing under way, or one of its own on the canvas.
    struct PainterOnCanvas {
        explicit PainterOnCanvas(TMonthCalendar &calendar);
        std::optional<QPainter> own;
        QPainter &painter;
    };

    QPixmap canvas_;
    bool dirty_ = true;
    QPainter *rendering_ = nullptr;
};

} // namespace tavrin
