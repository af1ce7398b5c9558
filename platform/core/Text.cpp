#include "platform/core/Text.h"

#include <array>

namespace tavrin {
namespace {

constexpr bool IsAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
constexpr char16_t LowerOf(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// Blanks and control characters, as the product trims them.
constexpr bool IsTrimmed(QChar c)
{
    return c.unicode() <= u' ';
}

// The characters of Windows-1252 from 0x80 to 0x9F. The five codes that it leaves free map to the control
// characters of the same number, as Windows itself converts them.
constexpr std::array<char16_t, 32> upperControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QString UpperAscii(QString text)
{
    for (QChar &c : text) {
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(char16_t(c.unicode() - 32));
    }
    return text;
}

QString LowerAscii(QString text)
{
    for (QChar &c : text)
        c = QChar(LowerOf(c.unicode()));
    return text;
}

bool SameText(QStringView left, QStringView right)
{
    if (left.size() != right.size())
        return false;
    for (qsizetype i = 0; i < left.size(); ++i) {
        if (LowerOf(left[i].unicode()) != LowerOf(right[i].unicode()))
            return false;
    }
    return true;
}

QString Trim(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsTrimmed(text[begin]))
        ++begin;
    while (end > begin && IsTrimmed(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toString();
}

bool IsBlank(QStringView text)
{
    for (QChar c : text) {
        if (!IsTrimmed(c))
            return false;
    }
    return true;
}

QString QuotedText(QString text)
{
    text.replace(u'\'', QStringLiteral("''"));
    return u'\'' + text + u'\'';
}

bool IsIdentifier(QStringView text)
{
    if (text.isEmpty() || !(IsAsciiLetter(text[0].unicode()) || text[0] == u'_'))
        return false;
    for (QChar c : text) {
        if (!(IsAsciiLetter(c.unicode()) || (c >= u'0' && c <= u'9') || c == u'_'))
            return false;
    }
    return true;
}

QString WithLineFeeds(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
}

QString JoinLines(const QStringList &lines)
{
    QString joined;
    for (const QString &line : lines)
        joined += line + QStringLiteral("\r\n");
    return joined;
}

QStringList SplitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.append(text.sliced(start, i - start).toString());
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.sliced(start).toString());
    return lines;
}

QString JoinCommaText(const QStringList &items)
{
    QString joined;
    for (qsizetype index = 0; index < items.size(); ++index) {
        const QString &item = items[index];
        if (index > 0)
            joined += u',';
        bool quote = item.isEmpty();
        for (QChar c : item) {
            if (IsTrimmed(c) || c == u',' || c == u'"')
                quote = true;
        }
        if (quote)
            joined += u'"' + QString(item).replace(u'"', QStringLiteral("\"\"")) + u'"';
        else
            joined += item;
    }
    return joined;
}

QStringList SplitCommaText(QStringView text)
{
    QStringList items;
    qsizetype i = 0;
    const qsizetype size = text.size();
    auto skipBlanks = [&] {
        while (i < size && IsTrimmed(text[i]))
            ++i;
    };
    skipBlanks();
    while (i < size) {
        QString item;
        if (text[i] == u'"') {
            for (++i; i < size; ++i) {
                if (text[i] == u'"') {
                    if (i + 1 < size && text[i + 1] == u'"') {
                        item += u'"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i];
            }
        } else {
            const qsizetype start = i;
            while (i < size && !IsTrimmed(text[i]) && text[i] != u',')
                ++i;
            item = text.sliced(start, i - start).toString();
        }
        items.append(item);
        skipBlanks();
        if (i < size && text[i] == u',') {
            ++i;
            if (i == size)
                items.append(QString());
            skipBlanks();
        }
    }
    return items;
}

QByteArray ToCodePage(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            bytes.append(char(c));
            continue;
        }
        char mapped = '?';
        for (std::size_t k = 0; k < upperControls.size(); ++k) {
            if (upperControls[k] == c)
                mapped = char(0x80 + k);
        }
        // A character outside the basic plane is one "?", not two.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        bytes.append(mapped);
    }
    return bytes;
}

QString FromCodePage(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = quint8(bytes[i]);
        text[i] = QChar(byte >= 0x80 && byte < 0xA0 ? upperControls[byte - 0x80] : char16_t(byte));
    }
    return text;
}

} // namespace tavrin
