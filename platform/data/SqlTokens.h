#pragma once

#include "platform/core/Export.h"

#include <QString>

#include <vector>

namespace tavrin {

/// One piece of SQL text. It points into the text that was scanned.
struct TAVRIN_API SqlToken {
    enum class Kind {
        /// A keyword or an unquoted name.
        Word,
        Number,
        /// Text in single quotes.
        Literal,
        /// A name in double quotes.
        QuotedName,
        /// ":NAME".
        Parameter,
        Comment,
        /// One of <= >= <> != || :: or any other single character.
        Symbol,
        /// A quote or a comment that is never closed, up to the end of the text.
        Unclosed,
    };

    Kind kind;
    QStringView text;
    qsizetype position;
    /// How many parentheses are open around it; a parenthesis itself counts as outside.
    int depth;

    /// Whether it is that word, in any case, or that symbol.
    [[nodiscard]] bool Is(QStringView wordOrSymbol) const;
    [[nodiscard]] qsizetype End() const { return position + text.size(); }
    /// A literal or a quoted name without its quotes, a parameter without its colon, anything else as it is.
    [[nodiscard]] QString Content() const;
};

/// Cuts the text into tokens and drops the white space between them. It never fails.
[[nodiscard]] TAVRIN_API std::vector<SqlToken> ScanSql(QStringView sql);

} // namespace tavrin
