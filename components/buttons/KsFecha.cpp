/*
 * Lets the user pick a date in a small frameless calendar dialog and puts the result into a bound
 * field. A click on TKsFecha works out a start date, runs TTavrinDate modally and keeps the answer
 * in fecha_, then writes it to the field if the dataset's state allows it. Dates travel between
 * button, dialog and field as text, and unknownDate stands for a cancelled choice. The dialog
 * draws its own title band, border and rounded shape because it has no window frame. The time
 * button shares only the look of the date button.
 */
#include "components/buttons/KsFecha.h"

#include "components/buttons/XpButton.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Text.h"
#include "platform/widgets/MessageBox.h"

#include <QCalendarWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextCharFormat>

namespace tavrin {
namespace {

// Two pictures side by side, enabled then disabled, as the speed buttons keep them.
QIcon TwoStateIcon(const QString &resource)
{
    // A 32 by 16 picture yields two 16 by 16 halves. If the resource cannot be loaded, the icon
    // stays empty and the button shows no picture.
    const QPixmap both(resource);
    QIcon icon;
    if (both.isNull())
        return icon;
    const int half = both.width() / 2;
    icon.addPixmap(both.copy(0, 0, half, both.height()), QIcon::Normal);
    icon.addPixmap(both.copy(half, 0, half, both.height()), QIcon::Disabled);
    return icon;
}

void MakeSpeedButton(QToolButton &button, const QString &resource)
{
    button.setAutoRaise(true);
    button.setFixedSize(28, 28);
    button.setIcon(TwoStateIcon(resource));
    button.setIconSize(QSize(16, 16));
}

const QColor titleColor(0x2F, 0x7C, 0xBB); // $00BB7C2F, written blue-green-red

} // namespace

// The flag only selects the class of the accept button. Either one ends the dialog with Accepted
// and is kept in accept_, so the tab order below works for both.
TTavrinDate::TTavrinDate(QWidget *owner, bool pushButton) : QDialog(owner)
{
    setObjectName(QStringLiteral("TavrinDate"));
    setWindowTitle(QStringLiteral("Tavrin Calendario"));
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(220, 228);

    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("MnthClndrTavrin"));
    calendar_->setGeometry(8, 31, 204, 158);
    calendar_->setGridVisible(false);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setLocale(QLocale(QLocale::Spanish, QLocale::Colombia));
    calendar_->setFirstDayOfWeek(Qt::Monday);
    QFont bold = calendar_->font();
    bold.setBold(true);
    // Four fifths of the inherited size, but at least 6 points: 10 becomes 8, and 7 would give 5.6
    // and becomes 6. A font sized in pixels reports -1 and also ends at 6.
    bold.setPointSizeF(std::max(6.0, bold.pointSizeF() * 0.8));
    calendar_->setFont(bold);
    // qt_calendar_navigationbar is the object name Qt itself gives the bar, so the rule depends on
    // it. The single arg call fills both %1 marks with the title colour.
    calendar_->setStyleSheet(
        QStringLiteral("QCalendarWidget QWidget#qt_calendar_navigationbar { background-color: %1; }"
                       "QCalendarWidget QToolButton { color: white; background: transparent; font-weight: bold; }"
                       "QCalendarWidget QAbstractItemView { background-color: white; selection-background-color: %1; "
                       "selection-color: white; }")
            .arg(titleColor.name()));
    QTextCharFormat header;
    header.setForeground(palette().color(QPalette::WindowText));
    calendar_->setHeaderTextFormat(header);
    // Qt sends this on a double click or Enter on a date, which therefore accepts without the
    // button.
    connect(calendar_, &QCalendarWidget::activated, this, [this] { done(QDialog::Accepted); });

    if (pushButton) {
        auto *accept = new QPushButton(QStringLiteral("&Aceptar"), this);
        accept->setObjectName(QStringLiteral("BtnAceptar"));
        accept->setGeometry(72, 195, 75, 25);
        accept->setDefault(true);
        connect(accept, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
        accept_ = accept;
    } else {
        auto *accept = new TxpButton(this);
        accept->setObjectName(QStringLiteral("xpButton1"));
        accept->setGeometry(73, 195, 75, 25);
        accept->SetCaption(QStringLiteral("&Aceptar"));
        accept->SetDefault(true);
        accept->SetModalResult(QDialog::Accepted);
        accept->SetNumGlyph(0);
        accept_ = accept;
    }

    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("SpeedButton1"));
    close->setGeometry(194, 4, 17, 17);
    close->setText(QStringLiteral("X"));
    close->setAutoRaise(true);
    close->setToolTip(QStringLiteral("Cerrar"));
    QFont arialBold(QStringLiteral("Arial"));
    arialBold.setBold(true);
    close->setFont(arialBold);
    // Reachable with Tab, but a mouse press does not take the focus from the calendar.
    close->setFocusPolicy(Qt::TabFocus);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);

    setTabOrder(calendar_, accept_);
    setTabOrder(accept_, close);
}

// The text has to be stored before the dialog is shown, because showEvent reads it to choose the
// selected day. Closing with the X or Escape counts as Rejected and returns unknownDate, not the
// start text.
QString TTavrinDate::GetDate(const QString &text, int maxLength)
{
    startText_ = text;
    if (ShowModal(*this) == QDialog::Rejected)
        return unknownDate;
    return GetDateTavrin().left(maxLength);
}

QString TTavrinDate::GetDateTavrin() const
{
    return DateToText(DateTime(calendar_->selectedDate()));
}

void TTavrinDate::showEvent(QShowEvent *event)
{
    // Text that does not parse as a date, empty text included, selects today. The focus goes to
    // the calendar so that the arrow keys work at once.
    const std::optional<DateTime> start = ParseDateTime(startText_);
    calendar_->setSelectedDate(start ? start->Date() : DateTime::Today().Date());
    calendar_->setFocus();
    QDialog::showEvent(event);
}

void TTavrinDate::resizeEvent(QResizeEvent *event)
{
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), 8.5, 8.5);
    // The mask cuts the window to the rounded shape; its radius of 8.5 must match the border drawn
    // in paintEvent, or the line and the edge part at the corners.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
    QDialog::resizeEvent(event);
}

void TTavrinDate::paintEvent(QPaintEvent *)
{
    // The background artwork: the product's colours, light at the top and a band behind the title.
    QPainter painter(this);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(226, 236, 248));
    background.setColorAt(1, QColor(176, 200, 232));
    painter.fillRect(rect(), background);
    painter.fillRect(QRect(0, 0, width(), 26), titleColor);
    painter.setPen(Qt::white);
    QFont title = font();
    title.setBold(true);
    painter.setFont(title);
    // The text area runs from 10 to 190 in the 220 wide dialog, which keeps the title clear of the
    // close button at 194.
    painter.drawText(QRect(10, 0, width() - 40, 26), Qt::AlignVCenter | Qt::AlignLeft, windowTitle());
    painter.setPen(titleColor.darker(130));
    painter.setBrush(Qt::NoBrush);
    // Drawn last, since the fills would cover it. The half pixel inset keeps the one pixel line
    // inside the window.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8.5, 8.5);
}

TKsFecha::TKsFecha(QWidget *parent) : QToolButton(parent)
{
    MakeSpeedButton(*this, QStringLiteral(":/pictures/FECHA.svg"));
    setToolTip(QStringLiteral("Seleccionar fecha"));
    connect(this, &QToolButton::clicked, this, [this] { Guarded([this] { Click(); }); });
}

void TKsFecha::Click()
{
    // Done before any date is turned into text below. It changes the shared formats, not just this
    // button's.
    if (edition_.fillsDateFormat && Trim(Formats().shortDateFormat).isEmpty())
        Formats().shortDateFormat = QStringLiteral("dd/MM/yyyy");
    // Without a data source the button still works: it starts from its own last choice in fecha_.
    TField *field = link_.DataSource() ? link_.Field() : nullptr;
    QString start = field ? field->AsString() : fecha_;
    // A cancelled choice leaves unknownDate in fecha_, so the next click starts from today again.
    if (start.isEmpty() || start == unknownDate)
        start = DateToText(DateTime::Today());
    {
        // The block destroys the dialog before the field is touched.
        TTavrinDate form(window(), edition_.pushButton);
        fecha_ = form.GetDate(start);
    }
    TDataSet *dataSet = link_.DataSet();
    if (field && dataSet && fecha_ != unknownDate) {
        // With AutoEdit the record is put into editing first; otherwise the date is written only
        // to a record being inserted. In the remaining cases it stays in fecha_ alone.
        if (link_.DataSource()->AutoEdit()) {
            dataSet->Edit();
            field->SetAsString(fecha_);
        } else if (dataSet->State() == DataSetState::Insert) {
            field->SetAsString(fecha_);
        }
    }
    // Runs after a cancelled dialog too; a handler can tell by fecha_ being unknownDate.
    OnClick();
}

TKsHora::TKsHora(QWidget *parent) : QToolButton(parent)
{
    MakeSpeedButton(*this, QStringLiteral(":/pictures/KSHORA.svg"));
    setToolTip(QStringLiteral("Seleccionar hora"));
}

} // namespace tavrin
