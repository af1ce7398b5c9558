/*
 * Provides two date pickers bound to a field that holds either a date-time or a whole number of
 * the form AAAAMMDD, with the conversions between them. The shared base tells user changes from
 * its own with showing_, starts the edit, and copies day, month and year into separate fields when
 * these are named. SDBDateTimePicker adds an empty state, in which the box is blank while kept_
 * still remembers a date. SDBDateTimePickerHora shows the time and keeps its time of day when a
 * numeric field supplies only the date.
 */
#include "framework/controls/SDBDateTimePicker.h"

#include "framework/controls/USGlobalFunctionClient.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Value.h"
#include "platform/data/Field.h"

#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <cmath>

namespace tavrin {

namespace {

int ToAaaammdd(DateTime moment)
{
    const QDate date = moment.Date();
    // 5 March 2024 becomes 20240000 + 300 + 5 = 20240305, so the numbers sort in date order.
    return date.year() * 10000 + date.month() * 100 + date.day();
}

void Split(qint64 number, int &year, int &month, int &day, bool zeroAllowed)
{
    if (zeroAllowed && number == 0) {
        year = month = day = 0;
        return;
    }
    const QString text = QString::number(number);
    // Only the length is checked here: 20241399 splits into 2024, 13 and 99, and FromAaaammdd() is
    // what rejects it. Years below 1000 fail because their number has fewer than eight digits.
    if (text.size() != 8)
        throw ConversionError(QStringLiteral(" Formato de fecha no valido [AAAAMMDD] "));
    year = text.left(4).toInt();
    month = text.mid(4, 2).toInt();
    day = text.mid(6, 2).toInt();
}

DateTime FromAaaammdd(qint64 number, bool zeroAllowed)
{
    // Zero stands for the empty date where it is allowed. Otherwise it goes on to Split(), which
    // throws because "0" is not eight characters long.
    if (zeroAllowed && number == 0)
        return DateTime();
    int year = 0;
    int month = 0;
    int day = 0;
    Split(number, year, month, day, zeroAllowed);
    if (!QDate::isValid(year, month, day))
        throw ConversionError(QStringLiteral(" Fecha [%1] no valida, para formato [AAAAMMDD] ").arg(number));
    return DateTime(year, month, day);
}

/// A pattern of the regional settings as the date edit writes it: months are "M", minutes "m".
QString QtPattern(const QString &pattern)
{
    // Letters are matched without regard to case: "DD/MM/YYYY" becomes "dd/MM/yyyy" and "hh:nn:ss"
    // becomes "HH:mm:ss". Either kind of quote comes out as a single quote, and the text between
    // quotes is copied untouched.
    QString result;
    bool quoted = false;
    for (qsizetype index = 0; index < pattern.size(); ++index) {
        const QChar character = pattern[index];
        if (character == u'\'' || character == u'"') {
            quoted = !quoted;
            result += u'\'';
            continue;
        }
        if (quoted) {
            result += character;
            continue;
        }
        switch (character.toLower().unicode()) {
        case u'm':
            result += u'M';
            break;
        case u'n':
            result += u'm';
            break;
        case u'h':
            result += u'H';
            break;
        case u'd':
        case u'y':
        case u's':
            result += character.toLower();
            break;
        default:
            result += character;
        }
    }
    return result;
}

// The lowest date the pickers accept. SDBDateTimePicker also uses it as the edit value behind a
// blank box and, in kept_, as the sign of an empty date.
const QDate DayZero(1899, 12, 30);

} // namespace

int USDBDateTimePicker::DateTimeToInt(DateTime moment)
{
    return ToAaaammdd(moment);
}

void USDBDateTimePicker::SepFecha(qint64 number, int &year, int &month, int &day)
{
    // Zero is accepted here and gives 0, 0, 0; the variant for USDBDateTimePickerHora throws on
    // it.
    Split(number, year, month, day, true);
}

DateTime USDBDateTimePicker::IntToDateTime(qint64 number)
{
    return FromAaaammdd(number, true);
}

int USDBDateTimePickerHora::DateTimeToInt(DateTime moment)
{
    return ToAaaammdd(moment);
}

void USDBDateTimePickerHora::SepFecha(qint64 number, int &year, int &month, int &day)
{
    Split(number, year, month, day, false);
}

DateTime USDBDateTimePickerHora::IntToDateTime(qint64 number)
{
    return FromAaaammdd(number, false);
}

SDateTimePickerBase::SDateTimePickerBase(QWidget *parent)
    : QDateTimeEdit(parent), TFieldControl(static_cast<QWidget &>(*this))
{
    setLocale(QLocale(QLocale::Spanish, QLocale::Colombia));
    setMinimumDateTime(QDateTime(DayZero, QTime(0, 0)));
    normalColor_ = BackgroundOf(*this);
    // The signal also fires when the code sets the date, so anything that does so must raise
    // showing_ first, or displaying a row would start an edit.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!showing_)
            Guarded([this] { UserChanged(); });
    });
}

SDateTimePickerBase::~SDateTimePickerBase() = default;

DateTime SDateTimePickerBase::PickerDateTime() const
{
    const QDateTime moment = dateTime();
    return DateTime(moment.date(), moment.time());
}

void SDateTimePickerBase::ShowQuietly(DateTime moment)
{
    // The flag ends up false whatever it was before, so this must not be called in the middle of
    // another section that relies on showing_.
    showing_ = true;
    setDateTime(QDateTime(moment.Date(), moment.Time()));
    showing_ = false;
}

bool SDateTimePickerBase::DataSetEditing() const
{
    const TDataSet *dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
    return dataSet && dataSet->Editing();
}

void SDateTimePickerBase::CopyDateParts()
{
    TDataSet *dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
    // Outside an edit nothing is copied, so showing a row while browsing leaves the part fields
    // alone.
    if (!dataSet || !dataSet->Editing())
        return;
    const QDate date = PickerDateTime().Date();
    const struct {
        const QString &name;
        const char *property;
        int value;
    } parts[] = {{dia_, "SDia", date.day()}, {mes_, "SMes", date.month()}, {ano_, "SAno", date.year()}};
    // For 5 March 2024 the values written are 5, 3 and 2024. A part without a field name is
    // skipped, whereas a name the data set does not know throws.
    for (const auto &[name, property, value] : parts) {
        if (name.isEmpty())
            continue;
        TField *field = dataSet->FindField(name);
        if (!field)
            throw Error(QStringLiteral("El campo %1 \"%2\" no existe en el DataSet \"%3\"")
                            .arg(QLatin1String(property), name, dataSet->objectName()));
        field->SetAsInteger(value);
    }
}

void SDateTimePickerBase::UserChanged()
{
    if (ReadOnlyData() || (Link().DataSource() && Link().ReadOnly()))
        return;
    if (!BeginChange()) {
        // No edit can be started: the field is shown again.
        Changed();
        return;
    }
    // The handler runs once the edit has been granted and before the change is reported.
    OnChange(*this);
    Changed();
}

void SDateTimePickerBase::Paint(const QColor &color)
{
    // The style draws the text box of a date picker from its edit, not from the picker.
    PaintBackground(*this, color);
    PaintBackground(*lineEdit(), color);
    lineEdit()->setAutoFillBackground(true);
}

void SDateTimePickerBase::focusInEvent(QFocusEvent *event)
{
    Paint(focusColor_);
    PointNavigator(DataSource());
    QDateTimeEdit::focusInEvent(event);
}

void SDateTimePickerBase::focusOutEvent(QFocusEvent *event)
{
    // Opening a popup such as the calendar takes the focus with this reason, but the user has not
    // left the picker: the focus colour stays and Leave() is not called.
    if (event->reason() != Qt::PopupFocusReason)
        Paint(required_ ? normalColor_ : noRequiredColor_);
    QDateTimeEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason)
        Leave(*event);
}

SDBDateTimePicker::SDBDateTimePicker(QWidget *parent) : SDateTimePickerBase(parent)
{
    setCalendarPopup(true);
    kept_ = DateTime::Today();
    ShowQuietly(kept_);
    menu_ = new QMenu(this);
    nulo_ = menu_->addAction(QStringLiteral("&Nulo"));
    nulo_->setCheckable(true);
    nulo_->setChecked(true);
    // triggered comes from the user's choice and not from setChecked(), so the other methods can
    // update the tick without running ToggleNull().
    connect(nulo_, &QAction::triggered, this, [this] { Guarded([this] { ToggleNull(); }); });
    // The box turns blank only with a data set behind it, so until one is attached the picker
    // shows today's date.
    ApplyDisplay(true);
}

SDBDateTimePicker::~SDBDateTimePicker() = default;

void SDBDateTimePicker::SetDateFormat(TDateFormat format)
{
    dateFormat_ = format;
    ApplyDisplay(null_);
}

// Brings the edit into line with the wanted state without touching null_ or kept_. Format, blank
// text and date are all set under showing_, since changing them can emit dateTimeChanged.
void SDBDateTimePicker::ApplyDisplay(bool null)
{
    const QString pattern = dateFormat_ == TDateFormat::dfLong ? Formats().longDateFormat : Formats().shortDateFormat;
    showing_ = true;
    setDisplayFormat(QtPattern(pattern));
    // The empty box is the edit's lowest date shown as a blank; the picker keeps its own date behind it.
    blank_ = null && DataSource() && DataSource()->DataSet();
    // Qt shows the special text only at the minimum date and treats an empty string as "no special
    // text", which is why the blank is a space.
    setSpecialValueText(blank_ ? QStringLiteral(" ") : QString());
    setDateTime(blank_ ? minimumDateTime() : QDateTime(kept_.Date(), kept_.Time()));
    showing_ = false;
}

void SDBDateTimePicker::SetSDateValue(const QVariant &value)
{
    qint64 number = 0;
    try {
        if (HasValue(value)) {
            number = ToLargeInteger(value);
            // The conversion comes before the assignments, so a number that is no date throws
            // while dateValue_ and null_ still hold their old values.
            ShowQuietly(USDBDateTimePicker::IntToDateTime(number));
            dateValue_ = number;
            null_ = false;
        } else {
            ShowQuietly(kept_.DatePart());
            dateValue_ = NullValue();
            null_ = true;
        }
        nulo_->setChecked(null_);
        CopyDateParts();
    } catch (const std::exception &) {
        // number is still 0 if the value could not even be read as an integer, and the message
        // then shows 0.
        throw Error(QStringLiteral("Fecha [%1] no valida.").arg(number));
    }
    ApplyDisplay(null_);
}

void SDBDateTimePicker::ShowValue(const TField *field)
{
    if (!field) {
        ApplyDisplay(true);
        return;
    }
    if (field->IsNull()) {
        SetSDateValue(NullValue());
        return;
    }
    try {
        if (SIsDateTime())
            SetSDateValue(USDBDateTimePicker::DateTimeToInt(field->AsDateTime()));
        else
            SetSDateValue(qint64(std::llround(field->AsFloat())));
    } catch (const std::exception &) {
        // A value that is no date shows today, so that the row can still be corrected.
        SetSDateValue(USDBDateTimePicker::DateTimeToInt(DateTime::Today()));
    }
}

void SDBDateTimePicker::StoreValue(TField &field)
{
    // null_ decides, not the edit's date, because a blank box holds the minimum date internally.
    if (null_)
        field.Clear();
    else if (SIsDateTime())
        field.SetAsDateTime(PickerDateTime().DatePart());
    else
        field.SetAsInteger(USDBDateTimePicker::DateTimeToInt(PickerDateTime()));
    if (!field.IsNull()) {
        CopyDateParts();
        ApplyDisplay(false);
    } else {
        ApplyDisplay(true);
    }
}

void SDBDateTimePicker::ShowQuietly(DateTime moment)
{
    // The date is remembered even while the box is blank; only the visible edit is left alone, so
    // that the blank does not disappear.
    kept_ = moment;
    if (!blank_)
        SDateTimePickerBase::ShowQuietly(moment);
}

void SDBDateTimePicker::UserChanged()
{
    if (ReadOnlyData())
        return;
    const QDateTime chosen = dateTime();
    // Picking a date ends the empty state. This has to happen before the base class reports the
    // change, because StoreValue() would clear the field while null_ is set.
    kept_ = DateTime(chosen.date(), chosen.time()).DatePart();
    blank_ = false;
    null_ = false;
    nulo_->setChecked(false);
    SDateTimePickerBase::UserChanged();
    if (Typed())
        ApplyDisplay(false);
}

void SDBDateTimePicker::ToggleNull()
{
    if (ReadOnlyData() || !BeginChange())
        return;
    // kept_ is not changed, so marking the date as null and then unmarking it brings the same date
    // back.
    null_ = !null_;
    nulo_->setChecked(null_);
    Changed();
    ApplyDisplay(null_);
}

void SDBDateTimePicker::UpdateRequiredColor()
{
    if (IsRequiredField(DataSource(), DataField()))
        return;
    // focusOutEvent() reads required_ too, so the colour painted here is also the one restored
    // when the focus leaves.
    required_ = false;
    Paint(SNoRequiredColor());
}

void SDBDateTimePicker::contextMenuEvent(QContextMenuEvent *event)
{
    // Shown in place of the edit's standard menu, as the base class is not called.
    menu_->exec(event->globalPos());
}

void SDBDateTimePicker::mousePressEvent(QMouseEvent *event)
{
    // The empty date opens the calendar on today; an empty box opens it on the date it keeps.
    if (kept_.Date() == DayZero)
        kept_ = DateTime::Today();
    if (QCalendarWidget *calendar = calendarWidget()) {
        // Moving the calendar to kept_ is not a choice by the user, so its signals are held back
        // meanwhile.
        const QSignalBlocker quiet(calendar);
        calendar->setSelectedDate(kept_.Date());
        // The property marks a window that already has the filter, so later clicks do not install
        // it again. eventFilter() needs it to see the calendar close.
        if (!calendar->window()->property("watched").toBool()) {
            calendar->window()->setProperty("watched", true);
            calendar->window()->installEventFilter(this);
        }
    }
    if (!blank_)
        SDateTimePickerBase::ShowQuietly(kept_);
    SDateTimePickerBase::mousePressEvent(event);
}

bool SDBDateTimePicker::eventFilter(QObject *watched, QEvent *event)
{
    // A calendar closed without a choice leaves an empty box empty.
    if (event->type() == QEvent::Hide && calendarWidget() && watched == calendarWidget()->window() && null_)
        QMetaObject::invokeMethod(
            this, [this] { ApplyDisplay(null_); }, Qt::QueuedConnection);
    return SDateTimePickerBase::eventFilter(watched, event);
}

SDBDateTimePickerHora::SDBDateTimePickerHora(QWidget *parent) : SDateTimePickerBase(parent)
{
    showing_ = true;
    setDisplayFormat(QtPattern(Formats().longTimeFormat));
    setDateTime(QDateTime::currentDateTime());
    showing_ = false;
    dateValue_ = USDBDateTimePickerHora::DateTimeToInt(PickerDateTime());
}

SDBDateTimePickerHora::~SDBDateTimePickerHora() = default;

// Takes a serial date-time, not an AAAAMMDD number as SDBDateTimePicker does. dateValue_ changes
// only once the value has been converted and shown.
void SDBDateTimePickerHora::SetSDateValue(double value)
{
    try {
        ShowQuietly(DateTime::FromSerial(value));
        dateValue_ = value;
        CopyDateParts();
    } catch (const std::exception &) {
        throw Error(QStringLiteral("Fecha [%1] no valida.").arg(FloatToText(value)));
    }
}

void SDBDateTimePickerHora::ShowValue(const TField *field)
{
    // A null field leaves the picker on the moment it already shows; this picker has no blank
    // state.
    if (!field || field->IsNull())
        return;
    try {
        if (SIsDateTime()) {
            ShowQuietly(field->AsDateTime());
        } else {
            // The number AAAAMMDD gives the date, and the time of day stays as the picker has it.
            const DateTime day = USDBDateTimePickerHora::IntToDateTime(std::llround(field->AsFloat()));
            // With the picker at 14:30, a field holding 20240305 shows 5 March 2024 at 14:30. A
            // field holding 0 is rejected by the conversion and ends up as today at 14:30.
            SetSDateValue(
                DateTime::FromMilliseconds(day.Milliseconds() + PickerDateTime().TimePart().Milliseconds()).Serial());
        }
    } catch (const std::exception &) {
        SetSDateValue(DateTime::Today().Serial() + PickerDateTime().TimePart().Serial());
    }
}

void SDBDateTimePickerHora::StoreValue(TField &field)
{
    // A date-time field receives date and time; a numeric one receives only the date, so the time
    // of day is not stored there.
    if (SIsDateTime())
        field.SetAsDateTime(PickerDateTime());
    else
        field.SetAsInteger(USDBDateTimePickerHora::DateTimeToInt(PickerDateTime()));
    CopyDateParts();
}

} // namespace tavrin
