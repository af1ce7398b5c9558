#include "platform/core/ItemList.h"

namespace tavrin {
namespace {

bool IsSeparator(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

} // namespace

QStringList SplitPageItems(QStringView text)
{
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto skipBlanks = [&] {
        while (i < n && IsSeparator(text[i]))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        if (text[i] == u'"') {
            ++i;
            while (i < n) {
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            while (i < n && text[i] != u'&' && !IsSeparator(text[i]))
                item += text[i++];
        }
        items << item;
        skipBlanks();
        if (i < n && text[i] == u'&') {
            ++i;
            skipBlanks();
            if (i >= n)
                items << QString();
        }
    }
    return items;
}

QStringList SplitAtAmpersands(QStringView text)
{
    QStringList items;
    for (const QStringView item : text.split(u'&'))
        items << item.toString();
    return items;
}

} // namespace tavrin
