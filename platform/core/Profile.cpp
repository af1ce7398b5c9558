#include "platform/core/Profile.h"

#include "platform/core/Errors.h"
#include "platform/core/Files.h"
#include "platform/core/Format.h"
#include "platform/core/Text.h"

#include <QFileInfo>

#include <limits>

namespace tavrin {
namespace {

// Settings files are small; anything larger is not one.
constexpr qint64 profileLimit = qint64(4) << 20;

QString Unquoted(const QString &value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

bool Breaks(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r') || text.contains(QChar(0));
}

} // namespace

Profile::Profile(QString path) : path_(std::move(path))
{
    if (QFileInfo::exists(path_))
        Parse(ReadFile(path_, profileLimit));
}

void Profile::Parse(const QByteArray &content)
{
    lines_.clear();
    if (content.contains("\r\n"))
        lineBreak_ = "\r\n";
    else if (content.contains('\n'))
        lineBreak_ = "\n";
    endsWithBreak_ = content.isEmpty() || content.endsWith('\n') || content.endsWith('\r');
    qsizetype start = 0;
    while (start < content.size()) {
        qsizetype end = start;
        while (end < content.size() && content[end] != '\n' && content[end] != '\r')
            ++end;
        Line line{content.mid(start, end - start)};
        const QString text = Trim(FromCodePage(line.bytes));
        if (text.startsWith(u'[')) {
            const qsizetype close = text.indexOf(u']');
            line.kind = Line::Kind::Section;
            line.name = Trim(QStringView(text).mid(1, close < 0 ? -1 : close - 1));
        } else if (const qsizetype equals = text.indexOf(u'='); equals > 0 && !text.startsWith(u';')) {
            line.kind = Line::Kind::Entry;
            line.name = Trim(QStringView(text).left(equals));
            line.value = Unquoted(Trim(QStringView(text).mid(equals + 1)));
        }
        lines_.append(std::move(line));
        if (end < content.size() && content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

qsizetype Profile::FindSection(QStringView section) const
{
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Line::Kind::Section && section.compare(lines_[i].name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

qsizetype Profile::FindKey(QStringView section, QStringView key) const
{
    const qsizetype start = FindSection(section);
    if (start < 0)
        return -1;
    for (qsizetype i = start + 1; i < lines_.size() && lines_[i].kind != Line::Kind::Section; ++i) {
        if (lines_[i].kind == Line::Kind::Entry && key.compare(lines_[i].name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString Profile::ReadString(QStringView section, QStringView key, const QString &byDefault) const
{
    const qsizetype line = FindKey(section, key);
    return line < 0 ? byDefault : lines_[line].value;
}

int Profile::ReadInteger(QStringView section, QStringView key, int byDefault) const
{
    const QString text = ReadString(section, key);
    std::optional<qint64> number;
    if (text.startsWith(u"0x", Qt::CaseInsensitive) || text.startsWith(u'$')) {
        bool ok = false;
        const qint64 value = text.mid(text.startsWith(u'$') ? 1 : 2).toLongLong(&ok, 16);
        if (ok)
            number = value;
    } else {
        number = ParseInteger(text);
    }
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return byDefault;
    return int(*number);
}

Profile::Entries Profile::ReadSection(QStringView section) const
{
    Entries entries;
    const qsizetype start = FindSection(section);
    if (start < 0)
        return entries;
    for (qsizetype i = start + 1; i < lines_.size() && lines_[i].kind != Line::Kind::Section; ++i) {
        if (lines_[i].kind == Line::Kind::Entry)
            entries.append({lines_[i].name, lines_[i].value});
    }
    return entries;
}

bool Profile::SectionExists(QStringView section) const
{
    return FindSection(section) >= 0;
}

bool Profile::ValueExists(QStringView section, QStringView key) const
{
    return FindKey(section, key) >= 0;
}

void Profile::WriteString(const QString &section, const QString &key, const QString &value)
{
    if (Breaks(section) || section.contains(u']') || Breaks(key) || key.contains(u'=') || IsBlank(key)
        || key.startsWith(u';') || key.startsWith(u'[') || Breaks(value))
        throw FileError(QStringLiteral("No se puede escribir en %1 la clave [%2] %3").arg(path_, section, key));

    // Another program may have changed the file since it was read.
    if (QFileInfo::exists(path_))
        Parse(ReadFile(path_, profileLimit));
    else
        lines_.clear();

    if (const qsizetype found = FindKey(section, key); found >= 0) {
        Line &line = lines_[found];
        line.bytes = ToCodePage(line.name) + '=' + ToCodePage(value);
        line.value = value;
    } else {
        Line entry{ToCodePage(Trim(key)) + '=' + ToCodePage(value), Line::Kind::Entry, Trim(key), value};
        const qsizetype start = FindSection(section);
        if (start >= 0) {
            // After the last entry of the section, so that the blank lines and comments before the next one stay
            // with it.
            qsizetype at = start + 1;
            for (qsizetype i = start + 1; i < lines_.size() && lines_[i].kind != Line::Kind::Section; ++i) {
                if (lines_[i].kind == Line::Kind::Entry)
                    at = i + 1;
            }
            lines_.insert(at, std::move(entry));
        } else {
            lines_.append(Line{'[' + ToCodePage(Trim(section)) + ']', Line::Kind::Section, Trim(section)});
            lines_.append(std::move(entry));
        }
        endsWithBreak_ = true;
    }

    QByteArray content;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        content += lines_[i].bytes;
        if (i + 1 < lines_.size() || endsWithBreak_)
            content += lineBreak_;
    }
    if (content.size() > profileLimit)
        throw FileError(QStringLiteral("El archivo %1 es demasiado grande").arg(path_));
    ReplaceFile(path_, content);
}

} // namespace tavrin
