#pragma once

#include "platform/core/DateTime.h"

#include <QStringList>

#include <optional>

namespace tavrin {

/// The regional settings; Colombian Spanish unless changed.
struct FormatSettings {
    QChar decimalSeparator = u',';
    QChar thousandSeparator = u'.';
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
    QString currencySymbol = "$";
    QString shortDateFormat = "dd/mm/yyyy";
    QString longDateFormat = "dddd, d' de 'mmmm' de 'yyyy";
    QString shortTimeFormat = "hh:nn";
    QString longTimeFormat = "hh:nn:ss";
    QString morningSuffix = "a.m.";
    QString afternoonSuffix = "p.m.";
    QStringList monthNames = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                              "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
    /// From Sunday on. The short name of a day or a month is its first three letters.
    QStringList dayNames = {"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"};
};

/// The settings of the process. Change them only while no other thread runs.
[[nodiscard]] TAVRIN_API FormatSettings &Formats();
/// A decimal point, a comma between thousands and "yyyy-mm-dd": for SQL and files.
[[nodiscard]] TAVRIN_API const FormatSettings &InvariantFormats();

/// Letters in either case: d dd ddd dddd (day), ddddd dddddd (short, long date), m mm mmm mmmm (month; minutes right
/// after an hour), yy yyyy, h hh, n nn, s ss, z zzz, t tt (short, long time), c (as `DateTimeToText`), am/pm, a/p,
/// ampm.
/// "/" and ":" stand for the separators; quoted text is copied.
[[nodiscard]] TAVRIN_API QString FormatDateTime(QStringView pattern, DateTime moment,
                                                const FormatSettings &formats = Formats());
[[nodiscard]] TAVRIN_API QString DateToText(DateTime moment, const FormatSettings &formats = Formats());
[[nodiscard]] TAVRIN_API QString TimeToText(DateTime moment, const FormatSettings &formats = Formats());
/// The short date, followed by the long time unless it is midnight.
[[nodiscard]] TAVRIN_API QString DateTimeToText(DateTime moment, const FormatSettings &formats = Formats());

/// "0" is a digit, "#" a digit unless it is a leading or trailing zero, "." the decimal separator and "," asks for
/// thousands; ";" separates the patterns for positive, negative and zero. Halves round away from zero.
[[nodiscard]] TAVRIN_API QString FormatFloat(QStringView pattern, long double value,
                                             const FormatSettings &formats = Formats());
/// At most 15 significant digits and no thousands.
[[nodiscard]] TAVRIN_API QString FloatToText(long double value, const FormatSettings &formats = Formats());

/// A date in the order of the short date format (or with a four-digit year first), a time, or both.
[[nodiscard]] TAVRIN_API std::optional<DateTime> ParseDateTime(QStringView text,
                                                               const FormatSettings &formats = Formats());
/// A date written as `pattern` writes it, with the date letters of `FormatDateTime` (d dd, m mm, mmm mmmm as the
/// short and long month names in either case, yy yyyy) and its other characters as they stand, "/" also standing for
/// the date separator; a time may follow after a blank. Without separators each number has the digits its letters
/// give ("yyyymmdd"). Nothing when the text does not follow the pattern or names no real date.
[[nodiscard]] TAVRIN_API std::optional<DateTime> ParseDateTimeAs(QStringView text, QStringView pattern,
                                                                 const FormatSettings &formats = Formats());
/// Thousand separators are refused: "1.500" must not quietly become one and a half, or fifteen hundred.
[[nodiscard]] TAVRIN_API std::optional<double> ParseFloat(QStringView text, const FormatSettings &formats = Formats());
[[nodiscard]] TAVRIN_API std::optional<qint64> ParseInteger(QStringView text);

// As the parsers above, but raising a conversion error that quotes the text.
[[nodiscard]] TAVRIN_API DateTime TextToDateTime(QStringView text, const FormatSettings &formats = Formats());
[[nodiscard]] TAVRIN_API double TextToFloat(QStringView text, const FormatSettings &formats = Formats());
[[nodiscard]] TAVRIN_API int TextToInteger(QStringView text);

} // namespace tavrin
