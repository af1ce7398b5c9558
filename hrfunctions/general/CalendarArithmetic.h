#pragma once

#include "platform/core/DateTime.h"

#include <QString>

namespace tavrin {

// Payroll works with the real calendar and the commercial one, in which every month has 30 days and the year 360.
// A calendar type is one letter, looked at as given: "A" real days, "C" commercial days.

/// Every fourth year, with no century rule: 1900 and 2100 are leap years here, as the payroll has always counted.
[[nodiscard]] TAVRIN_API bool EsBisiesto(int year);

/// The end of a commercial span: the last day of its month stands for the 30th.
TAVRIN_API void ValidarLimFecCalCom(int &year, int &month, int &day);
/// The start of a commercial span: only a 31st becomes the 30th.
TAVRIN_API void ValidarLimFecCalComInic(int &year, int &month, int &day);

/// Days from the start to the end, both included; 0 for an unknown calendar type.
[[nodiscard]] TAVRIN_API int DiasEntre(DateTime start, DateTime end, QStringView calendarType);
/// As `DiasEntre`, but a commercial start only drops its 31st, which consolidations rely on.
[[nodiscard]] TAVRIN_API int DiasEntreConsol(DateTime start, DateTime end, QStringView calendarType);

/// A date from parts that may be out of range: the month wraps into the year, and a day past the month's end is
/// held at it (February by the leap rule above). Other impossible dates raise a conversion error.
[[nodiscard]] TAVRIN_API DateTime EncodeDateC(int year, int month, int day);
/// The date plus an amount of years ("A" or "Y"), months ("M"), days ("D") or weeks ("S"), in any case; with
/// `adjustOneDay` the date first moves one day on.
[[nodiscard]] TAVRIN_API DateTime SumaAFecha(int amount, QChar unit, DateTime date, bool adjustOneDay);
/// As `SumaAFecha`; commercial days ("C") also step over every 31st met on the way.
[[nodiscard]] TAVRIN_API DateTime SumaAFechaComerc(int amount, QChar unit, DateTime date, bool adjustOneDay,
                                                   QChar calendarType);

[[nodiscard]] TAVRIN_API DateTime EneroPrimero(DateTime date);
[[nodiscard]] TAVRIN_API DateTime DiciembreUltimo(DateTime date);
[[nodiscard]] TAVRIN_API DateTime PrimerDiaDelMes(DateTime date);
[[nodiscard]] TAVRIN_API DateTime UltimoDiaDelMes(DateTime date);

/// A time plus hours ("H"), minutes ("M"), seconds ("S") or milliseconds ("L"); 24 hours or more is refused.
[[nodiscard]] TAVRIN_API DateTime SumaATiempo(int amount, QChar unit, DateTime time);
/// "1D:2H:3M:4S." for one day, two hours, three minutes and four seconds.
[[nodiscard]] TAVRIN_API QString TimeEllapsed(DateTime start, DateTime end);

/// Action "I" starts stopwatch 0 to 5 and answers the moment, "R" answers the time since then (in days).
/// The stopwatches are shared by the whole process.
[[nodiscard]] TAVRIN_API DateTime Cronometro(int stopwatch, QChar action);

/// "SEPTIEMBRE" for type "C", "SEP" for any other; empty outside 1 to 12.
[[nodiscard]] TAVRIN_API QString NombreMes(int month, QChar type);
/// The date formatted with the pattern in lower case.
[[nodiscard]] TAVRIN_API QString FormatearFecha(DateTime date, const QString &pattern);
/// The date in the pattern that Textos.ini gives for the database server, read at each call.
[[nodiscard]] TAVRIN_API QString FechaServidor(DateTime date);

} // namespace tavrin
