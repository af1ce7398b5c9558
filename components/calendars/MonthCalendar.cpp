/*
 * Lays out one month on a grid, draws it into an off-screen pixmap and turns mouse and key input
 * into date changes. The date drives the layout: UpdateCalendar derives the month offset and the
 * selected cell from it, and CellText turns a cell back into its day number for drawing, selection
 * and lookup. Invalidate marks the pixmap dirty, and the next Canvas call renders it again. Input
 * runs through MoveTo and Click to SetDay, which lays the month out anew and raises Change.
 */
#include "components/calendars/MonthCalendar.h"
#include "components/calendars/DrawCalendar.h"

#include "platform/core/Errors.h"
#include "platform/core/Format.h"

#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>

namespace tavrin {

// The starting size agrees with resizeEvent: 7 * 84 + 6 = 594 pixels wide, and (594 - 6) / 7 gives
// back 84. UpdateCalendar runs here as this class's own version, since an override is not reached
// during construction.
TMonthCalendar::TMonthCalendar(const QString &dateFontFamily, QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    headerFont_ = font();
    headerFont_.setPointSize(12);
    textFont_ = font();
    dateFont_ = font();
    dateFont_.setFamily(dateFontFamily);
    date_ = DateTime::Today();
    UpdateCalendar();
    colWidth_ = 84;
    rowHeight_ = 50;
    resize(7 * colWidth_ + 6, 7 * rowHeight_ + 6);
}

TMonthCalendar::~TMonthCalendar() = default;

// The Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool TMonthCalendar::IsLeapYear(int year) const
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// A month outside 1 to 12 gives 0 instead of reading past the table.
int TMonthCalendar::DaysPerMonth(int year, int month) const
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return days[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

int TMonthCalendar::GetDateElement(int index) const
{
    const QDate date = date_.Date();
    switch (index) {
    case 1:
        return date.year();
    case 2:
        return date.month();
    case 3:
        return date.day();
    default:
        return -1;
    }
}

void TMonthCalendar::SetDateElement(int index, int value)
{
    if (value <= 0)
        return;
    int year = Year();
    int month = Month();
    int day = Day();
    switch (index) {
    case 1:
        if (value == year)
            return;
        year = value;
        break;
    case 2:
        if (value > 12 || value == month)
            return;
        month = value;
        break;
    case 3:
        if (value > DaysThisMonth() || value == day)
            return;
        day = value;
        break;
    default:
        return;
    }
    // An impossible date raises here, before any member is assigned, so the calendar keeps its old
    // date and layout.
    date_ = DateTime(year, month, day);
    useCurrentDate_ = false;
    UpdateCalendar();
    Change();
}

// Replaces year, month and day together, so no half-changed date has to exist in between. Change
// is raised even when the date is the same.
void TMonthCalendar::SetCalendarDate(DateTime date)
{
    date_ = date;
    UpdateCalendar();
    Change();
}

void TMonthCalendar::SetStartOfWeek(TDayOfWeek day)
{
    if (day == startOfWeek_ || day < 0 || day > 6)
        return;
    startOfWeek_ = day;
    UpdateCalendar();
}

// Turning this on jumps to today without raising Change; turning it off leaves the shown date
// alone.
void TMonthCalendar::SetUseCurrentDate(bool use)
{
    if (use == useCurrentDate_)
        return;
    useCurrentDate_ = use;
    if (use) {
        date_ = DateTime::Today();
        UpdateCalendar();
    }
}

void TMonthCalendar::SetDateBox(bool box)
{
    if (box != dateBox_) {
        dateBox_ = box;
        Invalidate();
    }
}

void TMonthCalendar::SetUseLongDayNames(bool longNames)
{
    if (longNames != longDay_) {
        longDay_ = longNames;
        Invalidate();
    }
}

void TMonthCalendar::SetHeaderFont(const QFont &font)
{
    headerFont_ = font;
    Invalidate();
}

void TMonthCalendar::SetTextFont(const QFont &font)
{
    textFont_ = font;
    Invalidate();
}

void TMonthCalendar::SetDateFont(const QFont &font)
{
    dateFont_ = font;
    Invalidate();
}

void TMonthCalendar::SetColumnColor(int column, const QColor &color)
{
    if (column < 0 || column > 6)
        return;
    columnColors_[std::size_t(column)] = color;
    Invalidate();
}

// The width holds until the next resizeEvent, which computes it again from the widget's size.
void TMonthCalendar::SetDefaultColWidth(int width)
{
    colWidth_ = std::max(width, 1);
    Invalidate();
}

void TMonthCalendar::SetDefaultRowHeight(int height)
{
    rowHeight_ = std::max(height, 1);
    Invalidate();
}

void TMonthCalendar::UpdateCalendar()
{
    updating_ = true;
    const QDate date = date_.Date();
    // 1 is Sunday, as the desktop counts weekdays.
    const int first = QDate(date.year(), date.month(), 1).dayOfWeek() % 7 + 1;
    // The offset is the day number that column 0 of the first week would hold. With Sunday first,
    // a month starting on Monday has first = 2 and offset 0, so column 1 shows day 1.
    monthOffset_ = 2 - ((first - startOfWeek_ + 7) % 7);
    // An offset of 2 would leave day 1 without a cell. Going back a week to -5 puts it in column 6
    // of the first week, as for a month that starts on Saturday when weeks start on Sunday.
    if (monthOffset_ == 2)
        monthOffset_ = -5;
    // Inverts the formula in CellText. With offset -5, day 31 gives index 36, hence column 1 and
    // row 6, the last row there is.
    const int index = date.day() - monthOffset_;
    col_ = index % 7;
    row_ = index / 7 + 1;
    Invalidate();
    updating_ = false;
}

QString TMonthCalendar::CellText(int column, int row) const
{
    if (row == 0) {
        // The names are counted from Sunday, so with Monday first (1) the last column takes (1 +
        // 6) % 7 = 0.
        const QString name = Formats().dayNames.value((startOfWeek_ + column) % 7);
        return longDay_ ? name : name.left(3);
    }
    const int day = monthOffset_ + column + (row - 1) * 7;
    return day >= 1 && day <= DaysThisMonth() ? QString::number(day) : QString();
}

// Steps from the edge of the month, so that a delta of 1 or -1 lands in the neighbouring month
// whatever the day. The old day is then cut to that month's length: 31 January moves on to 28
// February, or 29 in a leap year. SetMonth could not do this, as it keeps the day.
void TMonthCalendar::ChangeMonth(int delta)
{
    const QDate date = date_.Date();
    const int day = date.day();
    QDate moved =
        delta > 0 ? QDate(date.year(), date.month(), date.daysInMonth()) : QDate(date.year(), date.month(), 1);
    moved = moved.addDays(delta);
    const int last = DaysPerMonth(moved.year(), moved.month());
    SetCalendarDate(DateTime(moved.year(), moved.month(), std::min(day, last)));
}

void TMonthCalendar::NextYear()
{
    // 29 February is first moved to the 28th, because SetYear keeps month and day and the next
    // year has no such date. Change is then raised twice, once for the day and once for the year.
    if (IsLeapYear(Year()) && Month() == 2 && Day() == 29)
        SetDay(28);
    SetYear(Year() + 1);
}

void TMonthCalendar::PrevYear()
{
    if (IsLeapYear(Year()) && Month() == 2 && Day() == 29)
        SetDay(28);
    SetYear(Year() - 1);
}

bool TMonthCalendar::IsCurrentMonth(DateTime date) const
{
    return date.Year() == Year() && date.Month() == Month();
}

// Compares the day number with the text each cell shows, so the answer follows the present layout.
// A 31 finds nothing while a month of 30 days is shown.
std::optional<std::pair<int, int>> TMonthCalendar::FindCell(DateTime date) const
{
    // The month is not compared: callers ask `IsCurrentMonth` first.
    if (date.Year() != Year())
        return std::nullopt;
    const QString day = QString::number(date.Day());
    std::optional<std::pair<int, int>> found;
    for (int row = 1; row <= 6; ++row) {
        for (int column = 0; column <= 6; ++column) {
            const QString text = CellText(column, row);
            if (!text.isEmpty() && text.size() <= 2 && text == day)
                found = std::pair(column, row);
        }
    }
    return found;
}

// Cell origins include one grid pixel for each column and row passed. With a width of 84, column 2
// starts at 170 and crXIcon is 252; that is a right edge, from which PasteBitmap subtracts the
// picture's width.
int TMonthCalendar::GetCoords(DateTime date, TCoordResults index) const
{
    const auto cell = FindCell(date);
    if (!cell)
        return 0;
    const auto [c, r] = *cell;
    const int cw = colWidth_;
    const int rh = rowHeight_;
    switch (index) {
    case TCoordResults::crXIcon:
        return (c + 1) * cw - 2 + c;
    case TCoordResults::crYIcon:
        return r * rh + r + 1;
    case TCoordResults::crXText:
        return c * cw + c + 2;
    case TCoordResults::crYText:
        return r * rh + r + rh - 8;
    case TCoordResults::crXColor:
        return c * cw + c;
    case TCoordResults::crYColor:
        return r * rh + r;
    }
    return 0;
}

const QPixmap &TMonthCalendar::Canvas()
{
    if (dirty_ || canvas_.size() != size())
        Render();
    return canvas_;
}

bool TMonthCalendar::PasteBitmap(DateTime date, const QPixmap &bitmap)
{
    // The month is checked here because FindCell would accept the same day number of another
    // month.
    if (!IsCurrentMonth(date) || bitmap.isNull())
        return false;
    PainterOnCanvas on(*this);
    QPainter &painter = on.painter;
    painter.drawPixmap(GetCoords(date, TCoordResults::crXIcon) - bitmap.width(),
                       GetCoords(date, TCoordResults::crYIcon), bitmap);
    // Only a repaint is asked for. Invalidate would mark the canvas dirty, and the next render
    // would wipe out what was just pasted.
    update();
    return true;
}

bool TMonthCalendar::PasteIcon(DateTime date, const QIcon &icon, int size)
{
    if (!IsCurrentMonth(date) || icon.isNull())
        return false;
    return PasteBitmap(date, icon.pixmap(size, size));
}

bool TMonthCalendar::PasteText(DateTime date, const QString &text)
{
    if (!IsCurrentMonth(date))
        return false;
    const int size = font().pointSize();
    // The lift raises the text from crYText by an amount that depends on the widget's font size. A
    // font sized in pixels reports -1 and keeps the lift of 1, as do sizes above 22.
    int lift = 1;
    if (size >= 1 && size <= 7)
        lift = 3;
    else if (size == 8)
        lift = 7;
    else if (size == 9)
        lift = 8;
    else if (size == 10 || size == 11)
        lift = 9;
    else if (size == 12)
        lift = 12;
    else if (size >= 13 && size <= 22)
        lift = size + 2;
    setFont(textFont_);
    PainterOnCanvas on(*this);
    QPainter &painter = on.painter;
    painter.save();
    painter.setFont(textFont_);
    painter.setPen(QColor(Qt::blue));
    const QFontMetrics metrics(textFont_);
    // drawText takes the baseline, so the ascent is added to make the computed height the top of
    // the text. In row 1 with a height of 50, crYText is 93, and a lift of 8 puts the top at 85.
    painter.drawText(QPoint(GetCoords(date, TCoordResults::crXText),
                            GetCoords(date, TCoordResults::crYText) - lift + metrics.ascent()),
                     text);
    painter.restore();
    update();
    return true;
}

// A pixmap takes one active painter at a time, so a paste made during Render borrows the painter
// already open. Otherwise the canvas is brought up to date first, since Render replaces the
// pixmap, and only then is the own painter begun on it. The member own must stay declared before
// painter, which may refer to it.
TMonthCalendar::PainterOnCanvas::PainterOnCanvas(TMonthCalendar &calendar)
    : own(calendar.rendering_ ? std::nullopt : std::optional<QPainter>(std::in_place)),
      painter(calendar.rendering_ ? *calendar.rendering_ : *own)
{
    if (!calendar.rendering_) {
        (void)calendar.Canvas();
        own->begin(&calendar.canvas_);
    }
}

QRect TMonthCalendar::CellRect(int column, int row) const
{
    const int g = GridLineWidth();
    return {column * (colWidth_ + g), row * (rowHeight_ + g), colWidth_, rowHeight_};
}

// Refuses the header row, positions off the grid and blank cells, so callers may pass a column or
// row that is out of range.
bool TMonthCalendar::SelectCell(int column, int row) const
{
    if (readOnly_ && !updating_)
        return false;
    if (row < 1 || row > 6 || column < 0 || column > 6)
        return false;
    return !CellText(column, row).isEmpty();
}

void TMonthCalendar::MoveTo(int column, int row)
{
    if (!SelectCell(column, row))
        return;
    col_ = column;
    row_ = row;
    Invalidate();
    Click();
}

// OnClick runs before the date changes: the handler sees the new Col and Row but still the old
// CalendarDate. The text is read afterwards, so a layout changed by the handler counts. Clicking
// the day already set raises no Change.
void TMonthCalendar::Click()
{
    OnClick(*this);
    const QString text = CellText(col_, row_);
    if (!text.isEmpty())
        SetDay(text.toInt());
}

void TMonthCalendar::Invalidate()
{
    dirty_ = true;
    update();
}

void TMonthCalendar::DrawCell(QPainter &painter, int column, int row, const QRect &rect)
{
    const QColor &color = columnColors_[std::size_t(column)];
    const bool selected = row >= 1 && column == col_ && row == row_;
    // Later choices win: the base colour gives way to a column colour, and both give way to the
    // highlight. The header keeps its button colour whatever the column colour.
    QColor brush = row == 0 ? palette().color(QPalette::Button) : palette().color(QPalette::Base);
    if (row >= 1 && color.isValid())
        brush = color;
    if (selected)
        brush = palette().color(QPalette::Highlight);
    const QString text = CellText(column, row);
    const QColor ink = selected ? palette().color(QPalette::HighlightedText) : palette().color(QPalette::WindowText);

    if (row == 0) {
        painter.fillRect(rect, brush);
        painter.setFont(headerFont_);
        painter.setPen(ink);
        painter.drawText(rect, Qt::AlignCenter, text);
    } else if (!text.isEmpty()) {
        painter.fillRect(rect, brush);
        painter.setFont(dateFont_);
        painter.setPen(selected ? ink : QColor(Qt::red));
        const QFontMetrics metrics(dateFont_);
        painter.drawText(QPoint(rect.left() + 3, rect.top() + metrics.ascent()), text);
        // Two lines close off the cell's top left corner around the number, two N widths across
        // and one text line high.
        if (dateBox_) {
            const int n = metrics.horizontalAdvance(u'N');
            const int h = metrics.height();
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawLine(rect.left(), rect.top() + h, rect.left() + 2 * n, rect.top() + h);
            painter.drawLine(rect.left() + 2 * n, rect.top() + h, rect.left() + 2 * n, rect.top() - 1);
        }
    } else if (color.isValid()) {
        painter.fillRect(rect, color);
    }
    painter.setFont(textFont_);
    OnDrawCell(*this, column, row, rect);
}

void TMonthCalendar::Render()
{
    // An empty widget still gets a pixmap of one pixel, so that the painter has something to open
    // on.
    canvas_ = QPixmap(size().isEmpty() ? QSize(1, 1) : size());
    // This colour shows through the one-pixel gaps between cells as the grid lines, and in blank
    // cells without a column colour.
    canvas_.fill(palette().color(QPalette::Mid));
    // Cleared before the cells are drawn, so an Invalidate from an OnDrawCell handler is kept and
    // leads to another render.
    dirty_ = false;
    QPainter painter(&canvas_);
    // What a host pastes from `OnDrawCell` goes through the painter of this drawing.
    rendering_ = &painter;
    // Clears the pointer even when a handler throws; otherwise later pastes would draw through a
    // painter that no longer exists.
    const auto done = qScopeGuard([&] { rendering_ = nullptr; });
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            painter.save();
            DrawCell(painter, column, row, CellRect(column, row));
            painter.restore();
        }
    }
}

void TMonthCalendar::paintEvent(QPaintEvent *)
{
    Guarded([&] {
        (void)Canvas();
        QPainter painter(this);
        painter.drawPixmap(0, 0, canvas_);
    });
}

// Seven cells share the width left after the six lines between them. Leftover pixels stay at the
// right and bottom, and the minimum of 1 covers very small widgets.
void TMonthCalendar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int g = GridLineWidth();
    colWidth_ = std::max((width() - 6 * g) / 7, 1);
    rowHeight_ = std::max((height() - 6 * g) / 7, 1);
    Invalidate();
}

void TMonthCalendar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    const int g = GridLineWidth();
    // The line after a cell counts as part of it: with a width of 84, x = 84 gives column 0 and x
    // = 85 column 1. A press in the leftover strip can give column 7, which SelectCell refuses.
    const int column = at.x() / (colWidth_ + g);
    const int row = at.y() / (rowHeight_ + g);
    Guarded([&] { MoveTo(column, row); });
}

void TMonthCalendar::keyPressEvent(QKeyEvent *event)
{
    // A step off the grid or onto a blank cell is refused by MoveTo, so the arrows neither wrap
    // nor change the month.
    int column = col_;
    int row = row_;
    switch (event->key()) {
    case Qt::Key_Left:
        --column;
        break;
    case Qt::Key_Right:
        ++column;
        break;
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    default:
        return QWidget::keyPressEvent(event);
    }
    Guarded([&] { MoveTo(column, row); });
}

TDrawCalendar::TDrawCalendar(QWidget *parent) : TMonthCalendar(QStringLiteral("Times New Roman"), parent) {}

// FindCell compares only the year and the day number, so a host asks IsCurrentMonth first when the
// date may lie in another month.
QRect TDrawCalendar::GetCoordsRect(DateTime date) const
{
    const auto cell = FindCell(date);
    if (!cell)
        return {};
    const QRect rect = CellRect(cell->first, cell->second);
    return {rect.left(), rect.top(), DefaultColWidth(), DefaultRowHeight()};
}

TKDrawCalendarNew::TKDrawCalendarNew(QWidget *parent) : TMonthCalendar(QStringLiteral("Arial"), parent) {}

} // namespace tavrin
