#pragma once

#include "platform/core/Export.h"

#include <QByteArray>
#include <QStringList>

namespace tavrin {

// These three touch the letters a to z only; accented letters stay as they are.
[[nodiscard]] TAVRIN_API QString UpperAscii(QString text);
[[nodiscard]] TAVRIN_API QString LowerAscii(QString text);
[[nodiscard]] TAVRIN_API bool SameText(QStringView left, QStringView right);

/// Without the blanks and control characters at both ends.
[[nodiscard]] TAVRIN_API QString Trim(QStringView text);
[[nodiscard]] TAVRIN_API bool IsBlank(QStringView text);

/// Between single quotes, with those inside doubled.
[[nodiscard]] TAVRIN_API QString QuotedText(QString text);
/// A letter or "_" followed by letters, digits and "_", all ASCII: safe as a name in SQL.
[[nodiscard]] TAVRIN_API bool IsIdentifier(QStringView text);

/// Every line followed by CR LF, the last one too.
[[nodiscard]] TAVRIN_API QString JoinLines(const QStringList &lines);
/// Splits at CR LF, CR or LF. A final line break adds no empty line.
[[nodiscard]] TAVRIN_API QStringList SplitLines(QStringView text);
/// The text with each CR LF and each lone CR as a line feed: messages break their lines with CR, which a Qt label
/// shows as a blank.
[[nodiscard]] TAVRIN_API QString WithLineFeeds(QString text);

/// Items joined by commas; one that holds a blank, a comma or a double quote is put in double quotes.
[[nodiscard]] TAVRIN_API QString JoinCommaText(const QStringList &items);
/// Items end at a comma, or at a blank outside double quotes.
[[nodiscard]] TAVRIN_API QStringList SplitCommaText(QStringView text);

/// The system's 8-bit code page, Windows-1252. A character that it lacks becomes "?".
[[nodiscard]] TAVRIN_API QByteArray ToCodePage(QStringView text);
[[nodiscard]] TAVRIN_API QString FromCodePage(QByteArrayView bytes);

} // namespace tavrin
