/*
 * Turns dates, times and numbers into text and back, following a FormatSettings that supplies
 * separators, names and default patterns. Date output goes through AppendDateTime, which walks a
 * pattern and calls itself for the patterns held in the settings. Number output goes from
 * ToDecimal through Round to Apply, so that rounding works on decimal digits and not on binary
 * values. Date input moves one Scanner over a trimmed copy of the text, and number input is first
 * rewritten into the form std::from_chars reads. The Parse functions answer nothing on bad input,
 * and the TextTo functions turn that into a ConversionError.
 */
#include "platform/core/Format.h"

#include "platform/core/Errors.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace tavrin {
namespace {

// The width is a minimum: 7 in width 2 gives "07", while 12 in width 1 stays "12".
QString Padded(qint64 value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QChar(u'0'));
}

// Only A to Z change, so the result does not depend on a locale and other characters pass as they
// are.
QChar Lower(QChar c)
{
    return c.unicode() >= u'A' && c.unicode() <= u'Z' ? QChar(char16_t(c.unicode() + 32)) : c;
}

bool StartsWithText(QStringView text, qsizetype position, QStringView what)
{
    // The length test must come first, because sliced requires a range inside the text.
    return position + what.size() <= text.size() && SameText(text.sliced(position, what.size()), what);
}

// Whether an am/pm marker follows, outside quotes: it turns the hours into a 12-hour clock.
bool TwelveHourClock(QStringView pattern, qsizetype from)
{
    // Null while outside quotes; otherwise the character that has to close them, so that the other
    // kind of quote may stand inside.
    QChar quote;
    for (qsizetype i = from; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (StartsWithText(pattern, i, u"am/pm") || StartsWithText(pattern, i, u"a/p")
                   || StartsWithText(pattern, i, u"ampm")) {
            return true;
        }
    }
    return false;
}

// Appends to `out` and leaves what is there, which lets nested patterns write in place. `depth`
// counts the nesting, 0 for the caller's own pattern.
void AppendDateTime(QString &out, QStringView pattern, DateTime moment, const FormatSettings &formats, int depth)
{
    const QDate date = moment.Date();
    const QTime time = moment.Time();
    QChar lastLetter;
    qsizetype i = 0;
    // Length of the run of `letter` from `i` on, in either case. It starts at 1 without looking at
    // the character at `i`, so the caller must pass the letter that stands there.
    auto count = [&](QChar letter) {
        qsizetype n = 1;
        while (i + n < pattern.size() && Lower(pattern[i + n]) == letter)
            ++n;
        return n;
    };
    auto nested = [&](QStringView inner) {
        // The settings may hold patterns that name themselves, such as a short date format
        // containing "ddddd". Stopping at depth 2 ends that recursion; a deeper reference writes
        // nothing.
        if (depth < 2)
            AppendDateTime(out, inner, moment, formats, depth + 1);
    };
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        QChar letter = Lower(c);
        if (letter.unicode() >= u'a' && letter.unicode() <= u'z') {
            // "m" right after an hour means the minutes.
            if (letter == u'm' && lastLetter == u'h')
                letter = u'n';
            // Only letters are remembered, so the ":" in "hh:mm" does not hide the hour. Minutes
            // are stored as "n", which makes a further "m" a month again.
            lastLetter = letter;
        }
        qsizetype n = 1;
        switch (letter.unicode()) {
        case u'y':
            n = count(u'y');
            // One or two letters give the last two digits, so 2024 becomes "24"; three or more
            // give four digits.
            out += n <= 2 ? Padded(date.year() % 100, 2) : Padded(date.year(), 4);
            break;
        case u'm':
            n = count(u'm');
            if (n <= 2)
                out += Padded(date.month(), int(n));
            else if (n == 3)
                out += formats.monthNames.value(date.month() - 1).left(3);
            else
                out += formats.monthNames.value(date.month() - 1);
            break;
        case u'd':
            n = count(u'd');
            if (n <= 2)
                out += Padded(date.day(), int(n));
            else if (n == 3)
                out += formats.dayNames.value(date.dayOfWeek() % 7).left(3);
            else if (n == 4)
                out += formats.dayNames.value(date.dayOfWeek() % 7);
            else if (n == 5)
                nested(formats.shortDateFormat);
            else
                nested(formats.longDateFormat);
            break;
        case u'h': {
            n = count(u'h');
            int hour = time.hour();
            // The search starts at the hour, so the marker must follow it. On the 12-hour clock 0
            // becomes 12 and 15 becomes 3.
            if (TwelveHourClock(pattern, i)) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += Padded(hour, n >= 2 ? 2 : 1);
            break;
        }
        case u'n':
            // The letter may be an "m" read as minutes, so the run is counted by what the pattern
            // really holds. Counting "n" on "mm" would give 1, and the second "m" would then be
            // written as the month.
            n = count(pattern[i] == u'm' || pattern[i] == u'M' ? u'm' : u'n');
            out += Padded(time.minute(), n >= 2 ? 2 : 1);
            break;
        case u's':
            n = count(u's');
            out += Padded(time.second(), n >= 2 ? 2 : 1);
            break;
        case u'z':
            n = count(u'z');
            // Two letters already give the three-digit form: 7 ms is "007" for "zz" and "7" for
            // "z".
            out += Padded(time.msec(), n >= 2 ? 3 : 1);
            break;
        case u't':
            n = count(u't');
            nested(n == 1 ? formats.shortTimeFormat : formats.longTimeFormat);
            break;
        case u'c':
            nested(formats.shortDateFormat);
            // At midnight the date stands alone, without the blank and the time.
            if (moment.TimePart().Milliseconds() != 0) {
                out += u' ';
                nested(formats.longTimeFormat);
            }
            break;
        case u'a': {
            const bool afternoon = time.hour() >= 12;
            if (StartsWithText(pattern, i, u"am/pm")) {
                // The marker is copied from the pattern and so keeps its case: at 15:00 "AM/PM"
                // gives "PM" and "am/pm" gives "pm". Only "ampm" uses the suffixes of the
                // settings.
                const QStringView marker = pattern.sliced(afternoon ? i + 3 : i, 2);
                out += marker;
                n = 5;
            } else if (StartsWithText(pattern, i, u"a/p")) {
                out += pattern[afternoon ? i + 2 : i];
                n = 3;
            } else if (StartsWithText(pattern, i, u"ampm")) {
                out += afternoon ? formats.afternoonSuffix : formats.morningSuffix;
                n = 4;
            } else {
                // An "a" that starts no marker is ordinary text; `n` is still 1, so just this
                // letter is passed.
                out += c;
            }
            break;
        }
        case u'/':
            out += formats.dateSeparator;
            break;
        case u':':
            out += formats.timeSeparator;
            break;
        case u'"':
        case u'\'': {
            qsizetype end = i + 1;
            while (end < pattern.size() && pattern[end] != c)
                ++end;
            out += pattern.sliced(i + 1, end - i - 1);
            // With a closing quote the step goes past it. Without one `end` is already the
            // pattern's size, and the minimum keeps `i` from running beyond it.
            n = std::min(end + 1, pattern.size()) - i;
            break;
        }
        default:
            out += c;
        }
        i += n;
    }
}

// The decimal digits of a value and the position of its decimal point: 12.5 is {"125", 2}.
struct Decimal {
    QByteArray digits;
    int point = 0;
    bool negative = false;
};

// The value must be finite, since the text of an infinity or a NaN has no exponent to find.
Decimal ToDecimal(long double value)
{
    Decimal decimal;
    // signbit also sees the sign of a negative zero, so a caller has to check for digits before it
    // writes a minus.
    decimal.negative = std::signbit(value);
    value = std::fabs(value);
    if (value == 0)
        return decimal;
    // A value that came from a double carries 15 true digits; the ones below are the noise of binary, which must
    // not turn 1.005 into 1.00.
    const bool fromDouble = static_cast<long double>(static_cast<double>(value)) == value;
    const int significant = fromDouble ? 15 : 18;
    char text[64];
    // The precision counts the digits after the point, and one more stands before it; hence the
    // minus one.
    std::snprintf(text, sizeof text, "%.*Le", significant - 1, value);
    // text is "d.dddde+xx".
    const char *exponent = std::strchr(text, 'e');
    for (const char *p = text; p < exponent; ++p) {
        if (*p != '.')
            decimal.digits.append(*p);
    }
    // The exponent belongs to the first digit, and the point comes after that digit: 12.5 prints
    // as 1.25…e+01, which gives 1 + 1 = 2.
    decimal.point = std::atoi(exponent + 1) + 1;
    while (decimal.digits.endsWith('0'))
        decimal.digits.chop(1);
    return decimal;
}

// Rounds to `places` decimals, halves away from zero.
void Round(Decimal &decimal, int places)
{
    // The number of leading digits that survive. For 1.005 to 2 places it is 1 + 2 = 3, so the
    // digit at index 3, the 5, decides and the result is 1.01.
    const qsizetype keep = qsizetype(decimal.point) + places;
    // There are no digits beyond the wanted place, so nothing is rounded; Apply fills in the
    // missing zeros.
    if (keep >= decimal.digits.size())
        return;
    // The first digit lies more than one place below the last one kept, so the value is under half
    // a unit: 0.0004 to 2 places is zero.
    if (keep < 0) {
        decimal.digits.clear();
        return;
    }
    const bool up = decimal.digits[keep] >= '5';
    decimal.digits.truncate(keep);
    if (up) {
        // The carry runs left through the nines. When it passes the first digit the number grows
        // by one place: 9.96 to 1 place goes from "99" to "100" with the point at 2, and trimming
        // leaves {"1", 2}, which is 10. In the same way 0.005 to 2 places keeps no digit and
        // becomes 0.01.
        qsizetype k = keep - 1;
        while (k >= 0 && decimal.digits[k] == '9') {
            decimal.digits[k] = '0';
            --k;
        }
        if (k >= 0) {
            ++decimal.digits[k];
        } else {
            decimal.digits.prepend('1');
            ++decimal.point;
        }
    }
    // Restores the rule that digits do not end in zeros, since the carry or the cut may have left
    // some.
    while (decimal.digits.endsWith('0'))
        decimal.digits.chop(1);
    if (decimal.digits.isEmpty())
        decimal.point = 0;
}

// What one pattern asks for, counted before any digit is written. "#,##0.0#" has 4 integer places,
// 1 leading zero, 2 decimals of which 1 is required, and thousands. The pattern is a view, so the
// caller's text must outlive the section.
struct Section {
    QStringView pattern;
    int integerPlaces = 0;
    int leadingZeros = 0;
    int decimals = 0;
    int requiredDecimals = 0;
    bool thousands = false;
};

// Skips quoted text just as Apply does. Both must agree on which characters are places, because
// Apply lines the digits up by these counts.
Section Analyse(QStringView pattern)
{
    Section section{pattern};
    bool afterPoint = false;
    bool zeroSeen = false;
    QChar quote;
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        switch (c.unicode()) {
        case u'"':
        case u'\'':
            quote = c;
            break;
        case u'.':
            afterPoint = true;
            break;
        case u',':
            // A comma asks for thousands only before the decimal point, wherever it stands there.
            section.thousands = section.thousands || !afterPoint;
            break;
        case u'0':
        case u'#':
            if (afterPoint) {
                ++section.decimals;
                if (c == u'0')
                    section.requiredDecimals = section.decimals;
            } else {
                ++section.integerPlaces;
                // From the first "0" on each place counts, also a "#": "0##" pads 5 to "005".
                zeroSeen = zeroSeen || c == u'0';
                if (zeroSeen)
                    ++section.leadingZeros;
            }
            break;
        default:
            break;
        }
    }
    return section;
}

// Expects a decimal already rounded to the section's decimals, as further digits are cut here
// without rounding. It first builds the integer and the fraction, then walks the pattern and puts
// them in its places.
QString Apply(const Section &section, const Decimal &decimal, bool minus, const FormatSettings &formats)
{
    QString integer;
    // Zeros fill up to the point, so {"1", 3} gives "100". Below 1 the loop does not run and the
    // integer stays empty: 0.5 is written without a leading zero under "#.00", and with one under
    // "0.00".
    for (qsizetype k = 0; k < decimal.point; ++k)
        integer += QChar(k < decimal.digits.size() ? decimal.digits[k] : '0');
    while (integer.size() < section.leadingZeros)
        integer.prepend(u'0');
    QString fraction;
    for (int k = 0; k < section.decimals; ++k) {
        const qsizetype index = qsizetype(decimal.point) + k;
        // The index is negative for zeros right after the point: with {"5", -1} the first decimal
        // has index -1 and is "0", the second has index 0 and is "5".
        fraction += QChar(index >= 0 && index < decimal.digits.size() ? decimal.digits[index] : '0');
    }
    while (fraction.size() > section.requiredDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);

    QString out;
    // The sign goes before the whole pattern, also before literal text at its start.
    if (minus)
        out += u'-';
    auto appendDigit = [&](qsizetype index) {
        out += integer[index];
        const qsizetype rest = integer.size() - 1 - index;
        // Groups are counted from the right: in 1234567 a separator follows the 1, with 6 digits
        // left, and the 4, with 3 left.
        if (section.thousands && rest > 0 && rest % 3 == 0)
            out += formats.thousandSeparator;
    };
    int integerSeen = 0;
    int decimalSeen = 0;
    bool afterPoint = false;
    const QStringView pattern = section.pattern;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        switch (c.unicode()) {
        case u'"':
        case u'\'': {
            qsizetype end = i + 1;
            while (end < pattern.size() && pattern[end] != c)
                ++end;
            out += pattern.sliced(i + 1, end - i - 1);
            // Stops on the closing quote, and the loop's own step then passes it.
            i = end;
            break;
        }
        case u'0':
        case u'#':
            if (afterPoint) {
                if (decimalSeen < fraction.size())
                    out += fraction[decimalSeen];
                ++decimalSeen;
            } else {
                // The first place takes every digit that the pattern has no place for.
                const qsizetype index = integer.size() - section.integerPlaces + integerSeen;
                for (qsizetype k = integerSeen == 0 ? 0 : std::max<qsizetype>(index, 0); k <= index; ++k)
                    appendDigit(k);
                ++integerSeen;
            }
            break;
        case u'.':
            if (!afterPoint) {
                afterPoint = true;
                // No decimals, no separator: 3 under "0.##" is "3".
                if (!fraction.isEmpty())
                    out += formats.decimalSeparator;
            }
            break;
        // The comma was already taken into account by Analyse and is not printed where it stands.
        case u',':
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Gives one to three views into the pattern, so the first section exists even for an empty
// pattern. A ";" inside quotes does not split, and after two splits a further one stays in the
// last section.
QList<QStringView> Sections(QStringView pattern)
{
    QList<QStringView> sections;
    qsizetype start = 0;
    QChar quote;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';' && sections.size() < 2) {
            sections.append(pattern.sliced(start, i - start));
            start = i + 1;
        }
    }
    sections.append(pattern.sliced(start));
    return sections;
}

QString NonFinite(long double value)
{
    // NaN has to be tested first: it compares false with 0 and would be written as "INF".
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// The result lies from 49 years back to 50 years ahead, so each two-digit year has exactly one
// reading. If today were in 2030, 80 would give 2080 and 81 would give 1981.
int TwoDigitYear(int year)
{
    // Within fifty years of today, as the regional settings read a two-digit year.
    const int now = QDate::currentDate().year();
    int full = now - now % 100 + year;
    if (full > now + 50)
        full -= 100;
    else if (full <= now - 50)
        full += 100;
    return full;
}

// A reading position over a text it does not own: the text must live as long as the scanner. Take
// and TakeText move on only when they match, so alternatives can be tried in turn.
struct Scanner {
    QStringView text;
    qsizetype position = 0;

    void SkipBlanks()
    {
        while (position < text.size() && text[position] == u' ')
            ++position;
    }
    [[nodiscard]] bool AtEnd() const { return position >= text.size(); }
    // Reads up to `most` digits; answers -1 when there is none.
    int Number(int most, int *length = nullptr)
    {
        int value = 0;
        int n = 0;
        while (n < most && position < text.size() && text[position] >= u'0' && text[position] <= u'9') {
            value = value * 10 + (text[position].unicode() - u'0');
            ++position;
            ++n;
        }
        if (length)
            *length = n;
        return n == 0 ? -1 : value;
    }
    bool Take(QChar c)
    {
        if (position < text.size() && text[position] == c) {
            ++position;
            return true;
        }
        return false;
    }
    bool TakeText(QStringView what)
    {
        // An empty text would match everywhere, so that a blank suffix in the settings would mark
        // any time as morning.
        if (what.isEmpty() || !StartsWithText(text, position, what))
            return false;
        position += what.size();
        return true;
    }
};

// The order of day, month and year in the short date format: "dmy", "mdy" or "ymd".
QString DateOrder(const FormatSettings &formats)
{
    QString order;
    for (const QChar c : formats.shortDateFormat) {
        const QChar letter = Lower(c);
        if ((letter == u'd' || letter == u'm' || letter == u'y') && !order.contains(letter))
            order += letter;
    }
    // A format that lacks one of the three letters gives no usable order, and the fallback keeps
    // the result at three letters, which ScanDate relies on when it indexes them.
    return order.size() == 3 ? order : QStringLiteral("dmy");
}

// Reads two or three numbers joined by a separator and leaves the position behind them; what
// follows is the caller's matter.
std::optional<QDate> ScanDate(Scanner &scanner, const FormatSettings &formats)
{
    const qsizetype start = scanner.position;
    int lengths[3] = {};
    int numbers[3] = {-1, -1, -1};
    QChar separator;
    int count = 0;
    for (; count < 3; ++count) {
        if (count > 0) {
            const QChar c = scanner.AtEnd() ? QChar() : scanner.text[scanner.position];
            const bool isSeparator = c == formats.dateSeparator || c == u'/' || c == u'-';
            // The second separator must equal the first. "12/5-2024" therefore stops after two
            // numbers, and the rest makes ParseDateTime refuse the text.
            if (!isSeparator || (count == 2 && c != separator))
                break;
            separator = c;
            ++scanner.position;
        }
        numbers[count] = scanner.Number(4, &lengths[count]);
        if (numbers[count] < 0)
            return std::nullopt;
    }
    if (count < 2) {
        scanner.position = start;
        return std::nullopt;
    }
    int year = -1;
    int month = -1;
    int day = -1;
    // Stays 4 when the year is today's, so that it is not taken for a two-digit one below.
    int yearLength = 4;
    // More than two digits in front can only be a year, so "2024-03-05" is read as year, month,
    // day whatever the settings say.
    if (count == 3 && lengths[0] > 2) {
        year = numbers[0];
        month = numbers[1];
        day = numbers[2];
        yearLength = lengths[0];
    } else {
        QString order = DateOrder(formats);
        if (count == 2) {
            // Without a year the other two keep their order: "5/3" is 5 March of the current year
            // under "dd/mm/yyyy" and May 3 under "mm/dd/yyyy".
            order.remove(u'y');
            year = QDate::currentDate().year();
        }
        for (int k = 0; k < count; ++k) {
            const QChar part = order[k];
            if (part == u'd')
                day = numbers[k];
            else if (part == u'm')
                month = numbers[k];
            else {
                year = numbers[k];
                yearLength = lengths[k];
            }
        }
    }
    if (yearLength <= 2)
        year = TwoDigitYear(year);
    // Three digits are neither a short nor a full year. The second test refuses a year written as
    // "0000".
    if (yearLength == 3 || year < 1)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> ScanTime(Scanner &scanner, const FormatSettings &formats)
{
    int hour = scanner.Number(2);
    // A separator must follow the hour, so a bare number is not a time. The colon is accepted next
    // to the configured separator.
    if (hour < 0 || !(scanner.Take(formats.timeSeparator) || scanner.Take(u':')))
        return std::nullopt;
    const int minute = scanner.Number(2);
    if (minute < 0)
        return std::nullopt;
    int second = 0;
    int millisecond = 0;
    if (scanner.Take(formats.timeSeparator) || scanner.Take(u':')) {
        second = scanner.Number(2);
        if (second < 0)
            return std::nullopt;
        if (scanner.Take(u'.') || scanner.Take(formats.decimalSeparator)) {
            int length = 0;
            millisecond = scanner.Number(3, &length);
            if (millisecond < 0)
                return std::nullopt;
            // The digits are a fraction of a second, not a count: ".5" is 500 ms and ".05" is 50
            // ms. A fourth digit stays unread, and the callers then refuse the text.
            for (; length < 3; ++length)
                millisecond *= 10;
        }
    }
    const qsizetype beforeSuffix = scanner.position;
    scanner.SkipBlanks();
    const bool morning = scanner.TakeText(formats.morningSuffix) || scanner.TakeText(u"am");
    // Not tried once a morning suffix was taken; otherwise both could be read from one text.
    const bool afternoon = !morning && (scanner.TakeText(formats.afternoonSuffix) || scanner.TakeText(u"pm"));
    if (morning || afternoon) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // 12 counts as 0 before the half day is added: 12 am is 0, 12 pm is 12 and 3 pm is 15.
        hour = hour % 12 + (afternoon ? 12 : 0);
    } else {
        // Gives back the blanks skipped in search of a suffix.
        scanner.position = beforeSuffix;
    }
    const QTime time(hour, minute, second, millisecond);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

QString Quoted(QStringView text)
{
    return u'\'' + text.toString() + u'\'';
}

} // namespace

// One object for the process, built on first use. The default arguments refer to it, so a change
// shows in each later call that names no settings.
FormatSettings &Formats()
{
    static FormatSettings formats;
    return formats;
}

const FormatSettings &InvariantFormats()
{
    // Built apart from Formats(), so changes there do not reach it. Fields not set here keep the
    // defaults of the struct, such as ":" between hours and minutes and "hh:nn:ss" as the long
    // time.
    static const FormatSettings formats = [] {
        FormatSettings invariant;
        invariant.decimalSeparator = u'.';
        invariant.thousandSeparator = u',';
        invariant.dateSeparator = u'-';
        invariant.shortDateFormat = QStringLiteral("yyyy-mm-dd");
        invariant.longDateFormat = QStringLiteral("dddd, mmmm d, yyyy");
        invariant.morningSuffix = QStringLiteral("AM");
        invariant.afternoonSuffix = QStringLiteral("PM");
        invariant.monthNames = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};
        invariant.dayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
        return invariant;
    }();
    return formats;
}

QString FormatDateTime(QStringView pattern, DateTime moment, const FormatSettings &formats)
{
    QString out;
    // An empty pattern means "c", the short date with the time unless it is midnight.
    AppendDateTime(out, pattern.isEmpty() ? QStringView(u"c") : pattern, moment, formats, 0);
    return out;
}

QString DateToText(DateTime moment, const FormatSettings &formats)
{
    // Five letters select shortDateFormat; four would write the name of the day.
    return FormatDateTime(u"ddddd", moment, formats);
}

QString TimeToText(DateTime moment, const FormatSettings &formats)
{
    return FormatDateTime(u"tt", moment, formats);
}

QString DateTimeToText(DateTime moment, const FormatSettings &formats)
{
    return FormatDateTime(u"c", moment, formats);
}

// The pattern for positive numbers is applied first, and its rounding decides whether the value
// counts as zero. Only then is another section chosen.
QString FormatFloat(QStringView pattern, long double value, const FormatSettings &formats)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    const QList<QStringView> sections = Sections(pattern);
    if (pattern.isEmpty())
        return FloatToText(value, formats);

    const Decimal exact = ToDecimal(value);
    Section section = Analyse(sections[0]);
    Decimal rounded = exact;
    Round(rounded, section.decimals);
    // A value that rounds to zero loses its sign: -0.001 under "0.00" shows no minus.
    bool minus = exact.negative && !rounded.digits.isEmpty();
    if (rounded.digits.isEmpty()) {
        // A missing or empty zero section leaves the positive one in use.
        if (sections.size() > 2 && !sections[2].isEmpty())
            section = Analyse(sections[2]);
    } else if (exact.negative && sections.size() > 1 && !sections[1].isEmpty()) {
        // The negative pattern writes its own sign.
        section = Analyse(sections[1]);
        // Rounds again from the exact digits, as this section may have fewer decimals. With
        // "0.00;(0.0)" the value -1.449 gives 1.4; going on from the 1.45 of the first rounding
        // would give 1.5.
        rounded = exact;
        Round(rounded, section.decimals);
        minus = false;
    }
    return Apply(section, rounded, minus, formats);
}

QString FloatToText(long double value, const FormatSettings &formats)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    // Going through double keeps ToDecimal at 15 digits, so 0.1 is written as 0.1 and not with its
    // binary noise.
    Decimal decimal = ToDecimal(static_cast<double>(value));
    if (decimal.digits.isEmpty())
        return QStringLiteral("0");
    QString out;
    if (decimal.negative)
        out += u'-';
    const int exponent = decimal.point - 1;
    // Plain digits serve from 0.0001 up to below 1E15. Outside that range 0.00001 becomes "1E-5",
    // and 1E15 is written in the same form.
    if (exponent < -4 || exponent >= 15) {
        out += QChar(decimal.digits[0]);
        if (decimal.digits.size() > 1)
            out += formats.decimalSeparator + QString::fromLatin1(decimal.digits.mid(1));
        out += QStringLiteral("E%1").arg(exponent);
        return out;
    }
    if (decimal.point <= 0) {
        out += u'0';
        out += formats.decimalSeparator;
        // A point at or below zero counts the zeros that follow the separator: {"5", -1} gets one,
        // which makes 0.05 with the configured separator.
        out += QString(-decimal.point, u'0');
        out += QString::fromLatin1(decimal.digits);
        return out;
    }
    // Fills with zeros up to the point: {"12", 4} is written as "1200".
    for (int k = 0; k < decimal.point; ++k)
        out += QChar(k < decimal.digits.size() ? decimal.digits[k] : '0');
    if (decimal.digits.size() > decimal.point)
        out += formats.decimalSeparator + QString::fromLatin1(decimal.digits.mid(decimal.point));
    return out;
}

// Accepts a date, a time, or a date and a time joined by blanks or a "T". The whole text must be
// used up, so anything left over makes it fail.
std::optional<DateTime> ParseDateTime(QStringView text, const FormatSettings &formats)
{
    const QString trimmed = Trim(text);
    // The scanner views `trimmed`, which therefore has to be a named local that outlives it.
    Scanner scanner{trimmed};
    if (trimmed.isEmpty())
        return std::nullopt;
    std::optional<QDate> date;
    // "08:30" is a time, not the 8th of a month 30.
    const qsizetype firstBreak = [&] {
        qsizetype i = 0;
        while (i < trimmed.size() && trimmed[i].isDigit())
            ++i;
        return i;
    }();
    const bool timeFirst =
        firstBreak < trimmed.size() && (trimmed[firstBreak] == formats.timeSeparator || trimmed[firstBreak] == u':');
    if (!timeFirst) {
        date = ScanDate(scanner, formats);
        if (!date)
            return std::nullopt;
        if (scanner.AtEnd())
            return DateTime(*date);
        if (!scanner.Take(u' ') && !scanner.Take(u'T'))
            return std::nullopt;
        scanner.SkipBlanks();
    }
    const auto time = ScanTime(scanner, formats);
    if (!time || !scanner.AtEnd())
        return std::nullopt;
    return date ? DateTime(*date, *time) : DateTime::FromTime(*time);
}

// Only the date follows the pattern, and "m" is a month here even after an hour letter. A time
// after it is read by ScanTime as in ParseDateTime.
std::optional<DateTime> ParseDateTimeAs(QStringView text, QStringView pattern, const FormatSettings &formats)
{
    const QString trimmed = Trim(text);
    Scanner scanner{trimmed};
    int year = -1;
    int month = -1;
    int day = -1;
    int yearLength = 0;
    // Without separators only the widths of the letters tell where one number ends.
    const bool compact = std::all_of(pattern.begin(), pattern.end(), [](QChar c) { return c.isLetter(); });
    const auto digits = [&](qsizetype letters) {
        int length = 0;
        const int value = scanner.Number(2, &length);
        // In a compact pattern a two-letter field needs both digits: "2024035" under "yyyymmdd"
        // leaves one for the day and is refused. With separators "dd" also takes "5".
        return compact && letters == 2 && length != 2 ? -1 : value;
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar letter = Lower(pattern[i]);
        qsizetype n = 1;
        while (i + n < pattern.size() && Lower(pattern[i + n]) == letter)
            ++n;
        if (letter == u'd' && n <= 2) {
            day = digits(n);
        } else if (letter == u'm' && n <= 2) {
            month = digits(n);
        } else if (letter == u'm' && n <= 4) {
            month = -1;
            // Tries the names in order and stops at the first that matches at the current
            // position. An empty name is passed over, as it would match without reading anything.
            for (int k = 0; k < int(formats.monthNames.size()) && month < 0; ++k) {
                const QString &name = formats.monthNames[k];
                const QStringView wanted = n == 3 ? QStringView(name).left(3) : QStringView(name);
                if (!wanted.isEmpty() && scanner.position + wanted.size() <= trimmed.size()
                    && QStringView(trimmed).sliced(scanner.position, wanted.size()).compare(wanted, Qt::CaseInsensitive)
                           == 0) {
                    month = k + 1;
                    scanner.position += wanted.size();
                }
            }
        } else if (letter == u'y' && (n == 2 || n == 4)) {
            year = scanner.Number(int(n), &yearLength);
            // The year needs exactly as many digits as letters, which tells "24" from "2024" and
            // keeps the two-digit rule below to "yy".
            if (yearLength != n)
                return std::nullopt;
        } else if (letter == u'd' || letter == u'm' || letter == u'y') {
            // Widths with no numeric or month-name reading, such as "ddd" or "yyy", make the whole
            // call answer nothing.
            return std::nullopt;
        } else {
            for (qsizetype k = 0; k < n; ++k) {
                const bool separator = pattern[i] == u'/' && scanner.Take(formats.dateSeparator);
                if (!separator && !scanner.Take(pattern[i]))
                    return std::nullopt;
            }
        }
        // One check for every field: a number that was not there and a month name that was not
        // found both leave -1.
        if ((letter == u'd' && day < 0) || (letter == u'm' && month < 0) || (letter == u'y' && year < 0))
            return std::nullopt;
        i += n;
    }
    // The pattern must name all three parts; "mm/yyyy" leaves the day unset and gives nothing for
    // any text.
    if (day < 0 || month < 0 || year < 0)
        return std::nullopt;
    if (yearLength == 2)
        year = TwoDigitYear(year);
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    if (scanner.AtEnd())
        return DateTime(date);
    if (!scanner.Take(u' ') && !scanner.Take(u'T'))
        return std::nullopt;
    scanner.SkipBlanks();
    const auto time = ScanTime(scanner, formats);
    if (!time || !scanner.AtEnd())
        return std::nullopt;
    return DateTime(date, *time);
}

// Rewrites the text for std::from_chars, which knows only "." as the decimal point and no leading
// "+". With the default settings "1,5" becomes "1.5", while "1.500" is refused at its first point.
std::optional<double> ParseFloat(QStringView text, const FormatSettings &formats)
{
    const QString trimmed = Trim(text);
    QByteArray plain;
    plain.reserve(trimmed.size());
    bool digits = false;
    bool point = false;
    bool exponent = false;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (c.unicode() >= u'0' && c.unicode() <= u'9') {
            digits = true;
            plain += char(c.unicode());
        } else if ((c == u'+' || c == u'-') && (i == 0 || plain.endsWith('e'))) {
            if (c == u'-')
                plain += '-';
        } else if (c == formats.decimalSeparator && !point && !exponent) {
            point = true;
            plain += '.';
        } else if ((c == u'e' || c == u'E') && digits && !exponent) {
            exponent = true;
            plain += 'e';
            if (i + 1 == trimmed.size())
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    // Refuses texts that stop too early, such as "-", "," or "1e-". For "1e+" the plus was
    // dropped, so the text ends in "e".
    if (!digits || plain.endsWith('e') || plain.endsWith('-'))
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(plain.constData(), plain.constData() + plain.size(), value);
    // from_chars stops at the first character it cannot use and reports a value out of range, so
    // both the error and the end are checked.
    if (error != std::errc() || end != plain.constData() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> ParseInteger(QStringView text)
{
    const QString trimmed = Trim(text);
    QByteArray plain = trimmed.toLatin1();
    if (plain.startsWith('+'))
        plain.remove(0, 1);
    // Only one sign is allowed. After the first plus is removed "++5" still starts with one, and
    // "+-5" would pass as -5 without the test on the original text.
    if (plain.isEmpty() || plain.startsWith('+') || (trimmed.startsWith(u'+') && plain.startsWith('-')))
        return std::nullopt;
    qint64 value = 0;
    const auto [end, error] = std::from_chars(plain.constData(), plain.constData() + plain.size(), value);
    // Refuses a number beyond qint64 and one with text behind it, such as "12a".
    if (error != std::errc() || end != plain.constData() + plain.size())
        return std::nullopt;
    return value;
}

DateTime TextToDateTime(QStringView text, const FormatSettings &formats)
{
    if (const auto moment = ParseDateTime(text, formats))
        return *moment;
    // Quotes the text as it was given, with any blanks around it.
    throw ConversionError(Quoted(text) + QStringLiteral(" no es una fecha y hora válida"));
}

double TextToFloat(QStringView text, const FormatSettings &formats)
{
    if (const auto value = ParseFloat(text, formats))
        return *value;
    throw ConversionError(Quoted(text) + QStringLiteral(" no es un valor numérico válido"));
}

int TextToInteger(QStringView text)
{
    const auto value = ParseInteger(text);
    // Checked before the cast, which would otherwise change the number: 3000000000 fits a qint64
    // but not a 32-bit int, and raises the same error as text that is no number.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        throw ConversionError(Quoted(text) + QStringLiteral(" no es un valor entero válido"));
    return int(*value);
}

} // namespace tavrin
