#include "platform/data/SqlTokens.h"

#include "platform/core/Text.h"

namespace tavrin {
namespace {

bool IsNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool IsNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The end of a quoted piece that starts at `start`, where a doubled quote stands for one; -1 when it never closes.
qsizetype QuotedEnd(QStringView sql, qsizetype start, QChar quote)
{
    for (qsizetype i = start + 1; i < sql.size(); ++i) {
        if (sql[i] != quote)
            continue;
        if (i + 1 < sql.size() && sql[i + 1] == quote) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return -1;
}

QString Undoubled(QStringView inner, QChar quote)
{
    QString text = inner.toString();
    text.replace(QString(2, quote), QString(quote));
    return text;
}

} // namespace

bool SqlToken::Is(QStringView wordOrSymbol) const
{
    if (kind == Kind::Word)
        return SameText(text, wordOrSymbol);
    return kind == Kind::Symbol && text == wordOrSymbol;
}

QString SqlToken::Content() const
{
    switch (kind) {
    case Kind::Literal:
        return Undoubled(text.sliced(1, text.size() - 2), u'\'');
    case Kind::QuotedName:
        return Undoubled(text.sliced(1, text.size() - 2), u'"');
    case Kind::Parameter:
        return text.sliced(1).toString();
    default:
        return text.toString();
    }
}

std::vector<SqlToken> ScanSql(QStringView sql)
{
    std::vector<SqlToken> tokens;
    int depth = 0;
    qsizetype i = 0;
    const qsizetype size = sql.size();
    auto add = [&](SqlToken::Kind kind, qsizetype end) {
        tokens.push_back({kind, sql.sliced(i, end - i), i, depth});
        i = end;
    };
    while (i < size) {
        const QChar c = sql[i];
        const QChar next = i + 1 < size ? sql[i + 1] : QChar();
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && next == u'-') {
            qsizetype end = i + 2;
            while (end < size && sql[end] != u'\n' && sql[end] != u'\r')
                ++end;
            add(SqlToken::Kind::Comment, end);
        } else if (c == u'/' && next == u'*') {
            const qsizetype close = sql.indexOf(u"*/", i + 2);
            if (close < 0)
                add(SqlToken::Kind::Unclosed, size);
            else
                add(SqlToken::Kind::Comment, close + 2);
        } else if (c == u'\'' || c == u'"') {
            const qsizetype end = QuotedEnd(sql, i, c);
            if (end < 0)
                add(SqlToken::Kind::Unclosed, size);
            else
                add(c == u'\'' ? SqlToken::Kind::Literal : SqlToken::Kind::QuotedName, end);
        } else if (c == u':' && next == u':') {
            add(SqlToken::Kind::Symbol, i + 2);
        } else if (c == u':' && (IsNameStart(next) || IsDigit(next))) {
            qsizetype end = i + 1;
            while (end < size && (IsNamePart(sql[end])))
                ++end;
            add(SqlToken::Kind::Parameter, end);
        } else if (IsNameStart(c)) {
            qsizetype end = i + 1;
            while (end < size && IsNamePart(sql[end]))
                ++end;
            add(SqlToken::Kind::Word, end);
        } else if (IsDigit(c) || (c == u'.' && IsDigit(next))) {
            qsizetype end = i;
            while (end < size && IsDigit(sql[end]))
                ++end;
            if (end < size && sql[end] == u'.') {
                ++end;
                while (end < size && IsDigit(sql[end]))
                    ++end;
            }
            if (end < size && (sql[end] == u'e' || sql[end] == u'E')) {
                qsizetype exponent = end + 1;
                if (exponent < size && (sql[exponent] == u'+' || sql[exponent] == u'-'))
                    ++exponent;
                if (exponent < size && IsDigit(sql[exponent])) {
                    end = exponent;
                    while (end < size && IsDigit(sql[end]))
                        ++end;
                }
            }
            add(SqlToken::Kind::Number, end);
        } else {
            static constexpr QStringView pairs[] = {u"<=", u">=", u"<>", u"!=", u"||"};
            qsizetype end = i + 1;
            for (const QStringView pair : pairs) {
                if (c == pair[0] && next == pair[1])
                    end = i + 2;
            }
            if (c == u')')
                depth = std::max(depth - 1, 0);
            add(SqlToken::Kind::Symbol, end);
            if (c == u'(')
                ++depth;
        }
    }
    return tokens;
}

} // namespace tavrin
