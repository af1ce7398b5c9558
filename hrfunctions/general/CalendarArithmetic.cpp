/*
 * Counts days between dates and shifts dates and times, by the real calendar (type "A") or by a
 * commercial one of 30-day months and 360-day years (type "C"). The commercial counts split both
 * dates into parts, move month ends to day 30 and then apply one formula. Shifts by months or
 * years go through EncodeDateC, which carries months into years and shortens days that the month
 * lacks. The stopwatches are the only state kept between calls; formatting and month names stand
 * apart.
 */
#include "hrfunctions/general/CalendarArithmetic.h"

#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"

#include <array>
#include <atomic>
#include <cstdlib>

namespace tavrin {
namespace {

int LastDayOfFebruary(int year)
{
    return EsBisiesto(year) ? 29 : 28;
}

struct Parts {
    int year, month, day;
};

Parts Decode(DateTime date)
{
    const QDate day = date.Date();
    return {day.year(), day.month(), day.day()};
}

// The sum is formed in 16-bit arithmetic, as payroll has always formed it.
int Commercial(const Parts &start, const Parts &end, bool addOne)
{
    // With `addOne` both end days count: 15 January to 31 March, its end already moved to 30, is
    // 60 + 30 - 15 + 1 = 76.
    const int sum =
        (end.year - start.year) * 360 + (end.month - start.month) * 30 + end.day - start.day + (addOne ? 1 : 0);
    // Larger sums wrap: 92 commercial years, 33120 days, come back as -32416.
    return qint16(sum);
}

// In the ordinary case both settings of `consolidated` give the same start, as 31 becomes 30 and
// February days stay. The flag matters just when both dates fall at the end of February: 28
// February 2023 to 28 February 2024 is 360 days, or 362 when consolidated.
int CommercialDays(DateTime from, DateTime to, bool consolidated)
{
    Parts start = Decode(from);
    Parts end = Decode(to);
    if (start.month == 2 && end.month == 2 && start.day == LastDayOfFebruary(start.year)
        && end.day == LastDayOfFebruary(end.year) - 1) {
        // Has to come before the month-end check: 28 February 2024 becomes the 29th, which the
        // check then recognises as the last day and turns into 30.
        end.day += 1;
        if (consolidated)
            ValidarLimFecCalComInic(start.year, start.month, start.day);
        else
            ValidarLimFecCalCom(start.year, start.month, start.day);
        ValidarLimFecCalCom(end.year, end.month, end.day);
        return Commercial(start, end, false);
    }
    if (consolidated)
        ValidarLimFecCalComInic(start.year, start.month, start.day);
    else if (start.month != 2) // a February start keeps its 28th or 29th
        ValidarLimFecCalCom(start.year, start.month, start.day);
    ValidarLimFecCalCom(end.year, end.month, end.day);
    return Commercial(start, end, true);
}

QChar Upper(QChar letter)
{
    return letter >= u'a' && letter <= u'z' ? QChar(letter.unicode() - 32) : letter;
}

[[noreturn]] void InvalidUnit()
{
    throw ConversionError(QStringLiteral("Unidad de Tiempo inválida para la función SumaAFecha"));
}

// One set for the whole process, shared by all threads; atomic elements let them start and read
// stopwatches without a lock.
std::array<std::atomic<qint64>, 6> &Stopwatches()
{
    static std::array<std::atomic<qint64>, 6> starts{};
    return starts;
}

} // namespace

bool EsBisiesto(int year)
{
    return year % 4 == 0;
}

// Changes just the day. 28 February 2023 becomes 30, while 28 February 2024 stays, because that
// month has a 29th.
void ValidarLimFecCalCom(int &year, int &month, int &day)
{
    const int last = month == 2 ? LastDayOfFebruary(year) : 31;
    if (day == last)
        day = 30;
}

// Unlike ValidarLimFecCalCom, leaves the end of February as it is; the year and month are taken
// but not used.
void ValidarLimFecCalComInic(int &, int &, int &day)
{
    if (day == 31)
        day = 30;
}

int DiasEntre(DateTime start, DateTime end, QStringView calendarType)
{
    const QChar type = calendarType.isEmpty() ? QChar() : calendarType.front();
    // Counts full 24-hour stretches plus one, in either order of the dates: the 1st to the 10th is
    // 10, and 18:00 to 06:00 the next day is 1.
    if (type == u'A')
        return int(std::llabs(end.Milliseconds() - start.Milliseconds()) / DateTime::MillisecondsPerDay) + 1;
    if (type == u'C')
        return CommercialDays(start, end, false);
    return 0;
}

int DiasEntreConsol(DateTime start, DateTime end, QStringView calendarType)
{
    const QChar type = calendarType.isEmpty() ? QChar() : calendarType.front();
    // Keeps the sign, unlike DiasEntre: from the 10th back to the 1st gives -8 here and 10 there.
    if (type == u'A')
        return int((end.Milliseconds() - start.Milliseconds() + DateTime::MillisecondsPerDay)
                   / DateTime::MillisecondsPerDay);
    if (type == u'C')
        return CommercialDays(start, end, true);
    return 0;
}

// Month 14 of 2023 becomes February 2024, and month 0 becomes December of the year before. The
// year must be settled first, since the length of February depends on it.
DateTime EncodeDateC(int year, int month, int day)
{
    while (month > 12) {
        month -= 12;
        ++year;
    }
    while (month < 1) {
        month += 12;
        --year;
    }
    if (month == 2 && day >= 29 && day <= 31)
        day = LastDayOfFebruary(year);
    else if ((month == 4 || month == 6 || month == 9 || month == 11) && day == 31)
        day = 30;
    return DateTime(year, month, day);
}

DateTime SumaAFecha(int amount, QChar unit, DateTime date, bool adjustOneDay)
{
    // The extra day goes in before the shift, which can change the month: 31 January 2023 plus one
    // month is 28 February, but with the adjustment it is 1 March.
    if (adjustOneDay)
        date = date.AddDays(1);
    const Parts parts = Decode(date);
    // Years and months rebuild the date from its parts, so the time of day is left behind; days and weeks keep it.
    switch (Upper(unit).unicode()) {
    case u'A':
    case u'Y':
        return EncodeDateC(parts.year + amount, parts.month, parts.day);
    case u'M':
        return EncodeDateC(parts.year, parts.month + amount, parts.day);
    case u'D':
        return date.AddDays(amount);
    case u'S':
        return date.AddDays(7 * qint64(amount));
    default:
        InvalidUnit();
    }
}

// Adds one day for each 31st met from the start to the plain target, both included. 30 January
// 2023 plus 30 days is 1 March; 31 January lies between, so the result is 2 March. A negative
// amount leaves the loop without a pass and gives the plain date.
DateTime SumaAFechaComerc(int amount, QChar unit, DateTime date, bool adjustOneDay, QChar calendarType)
{
    if (Upper(unit) != u'D' || calendarType != u'C')
        return SumaAFecha(amount, unit, date, adjustOneDay);
    if (adjustOneDay)
        date = date.AddDays(1);
    const DateTime target = date.AddDays(amount);
    int thirtyFirsts = 0;
    for (DateTime day = date; day.Days() <= target.Days(); day = day.AddDays(1)) {
        if (day.Day() == 31)
            ++thirtyFirsts;
    }
    return target.AddDays(thirtyFirsts);
}

DateTime EneroPrimero(DateTime date)
{
    return DateTime(date.Year(), 1, 1);
}

DateTime DiciembreUltimo(DateTime date)
{
    return DateTime(date.Year(), 12, 31);
}

DateTime PrimerDiaDelMes(DateTime date)
{
    return DateTime(date.Year(), date.Month(), 1);
}

// Relies on SumaAFecha shortening the day: 31 January 2024 goes to 29 February, not into March, so
// stepping back from the first of that month gives 31 January.
DateTime UltimoDiaDelMes(DateTime date)
{
    return PrimerDiaDelMes(SumaAFecha(1, u'm', date, false)).AddDays(-1);
}

// Drops the date and works on the time alone. An unknown unit changes nothing, where SumaAFecha
// raises an error.
DateTime SumaATiempo(int amount, QChar unit, DateTime time)
{
    qint64 milliseconds = time.TimePart().Milliseconds();
    int hours = int(milliseconds / 3'600'000);
    int minutes = int(milliseconds / 60'000 % 60);
    int seconds = int(milliseconds / 1000 % 60);
    int rest = int(milliseconds % 1000);
    switch (Upper(unit).unicode()) {
    case u'H':
        hours += amount;
        break;
    case u'M':
        minutes += amount;
        break;
    case u'S':
        seconds += amount;
        break;
    case u'L':
        rest += amount;
        break;
    default:
        break;
    }
    // Carries run from the smallest unit up: 10:50 plus 90 minutes is 140 minutes, so 2 hours
    // carry and 12:20 results. Nothing is borrowed downwards, so 10:10 minus 20 minutes leaves -10
    // minutes and raises the error below, as does passing 23 hours.
    seconds += rest / 1000;
    rest %= 1000;
    minutes += seconds / 60;
    seconds %= 60;
    hours += minutes / 60;
    minutes %= 60;
    if (hours < 0 || hours > 23 || minutes < 0 || seconds < 0 || rest < 0)
        throw ConversionError(QStringLiteral("La hora %1:%2:%3 no es válida").arg(hours).arg(minutes).arg(seconds));
    return DateTime::FromMilliseconds(((hours * 60 + minutes) * 60 + seconds) * 1000LL + rest);
}

// 90061 seconds give "1D:1H:1M:1S."; parts are not padded and leftover milliseconds are dropped.
QString TimeEllapsed(DateTime start, DateTime end)
{
    const qint64 total = end.Milliseconds() - start.Milliseconds();
    const qint64 days = total / DateTime::MillisecondsPerDay;
    const qint64 rest = total % DateTime::MillisecondsPerDay;
    return QStringLiteral("%1D:%2H:%3M:%4S.")
        .arg(days)
        .arg(rest / 3'600'000)
        .arg(rest % 3'600'000 / 60'000)
        .arg(rest % 60'000 / 1000);
}

DateTime Cronometro(int stopwatch, QChar action)
{
    const QChar letter = Upper(action);
    if (letter != u'I' && letter != u'R')
        throw ConversionError(QStringLiteral("Accion inválida para la función Cronometro"));
    // Needed before the array is indexed, as operator[] does not check its range.
    if (stopwatch < 0 || stopwatch >= int(Stopwatches().size()))
        throw ConversionError(QStringLiteral("Cronómetro %1 inválido: hay cronómetros del 0 al 5").arg(stopwatch));
    const DateTime now = DateTime::Now();
    if (letter == u'I') {
        Stopwatches()[stopwatch] = now.Milliseconds();
        return now;
    }
    // The elapsed time comes back as a DateTime counted from zero. Reading does not restart the
    // stopwatch, so later readings still count from the last "I".
    return DateTime::FromMilliseconds(now.Milliseconds() - Stopwatches()[stopwatch]);
}

QString NombreMes(int month, QChar type)
{
    static const char *const names[] = {"ENERO", "FEBRERO", "MARZO",      "ABRIL",   "MAYO",      "JUNIO",
                                        "JULIO", "AGOSTO",  "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};
    if (month < 1 || month > 12)
        return {};
    const QString name = QString::fromLatin1(names[month - 1]);
    // Any type but an upper-case "C" gives three letters: month 9 is "SEP".
    return type == u'C' ? name : name.left(3);
}

// "DD/MM/YYYY" and "dd/mm/yyyy" give the same text here, while FechaServidor passes its configured
// pattern on unchanged.
QString FormatearFecha(DateTime date, const QString &pattern)
{
    return FormatDateTime(pattern.toLower(), date);
}

QString FechaServidor(DateTime date)
{
    const Profile texts(LocalPath(QStringLiteral("C:\\Tavrin\\Version\\Textos.ini")));
    const QString pattern = texts.ReadString(u"FormatoFechaServidor", u"Formato");
    if (pattern.isEmpty())
        throw ResourceError(QStringLiteral("No se ha configurado un formato para fecha de servidor"));
    return FormatDateTime(pattern, date);
}

} // namespace tavrin
