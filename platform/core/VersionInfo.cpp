#include "platform/core/VersionInfo.h"

#include <QFile>
#include <QtEndian>

namespace tavrin {
namespace {

constexpr char marker[] = "TAVRIN-VERSION-1";
// Bounds for a file that claims too much: no real file needs more.
constexpr qint64 sectionLimit = 64 << 10;
constexpr qint64 namesLimit = 1 << 20;
constexpr quint64 sectionCountLimit = 1 << 16;

template <typename Number>
Number At(const QByteArray &bytes, qsizetype offset)
{
    return qFromLittleEndian<Number>(bytes.constData() + offset);
}

// `size` bytes at `offset`, or nothing when the file has not that many there.
std::optional<QByteArray> ReadAt(QFile &file, quint64 offset, quint64 size)
{
    if (offset > quint64(file.size()) || size > quint64(file.size()) - offset || !file.seek(qint64(offset)))
        return std::nullopt;
    QByteArray bytes = file.read(qint64(size));
    if (quint64(bytes.size()) != size)
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> VersionSection(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto header = ReadAt(file, 0, 64);
    // ELF, 64-bit, little-endian, version 1.
    if (!header
        || !header->startsWith("\x7F"
                               "ELF\x02\x01\x01"))
        return std::nullopt;
    const auto sectionsAt = At<quint64>(*header, 0x28);
    const auto entrySize = At<quint16>(*header, 0x3A);
    quint64 count = At<quint16>(*header, 0x3C);
    quint32 namesIndex = At<quint16>(*header, 0x3E);
    if (sectionsAt == 0 || entrySize < 64)
        return std::nullopt;
    // With many sections the true count and the index of the names live in the first section header.
    if (count == 0 || namesIndex == 0xFFFF) {
        const auto first = ReadAt(file, sectionsAt, 64);
        if (!first)
            return std::nullopt;
        if (count == 0)
            count = At<quint64>(*first, 0x20);
        if (namesIndex == 0xFFFF)
            namesIndex = At<quint32>(*first, 0x28);
    }
    if (count == 0 || count > sectionCountLimit || namesIndex >= count)
        return std::nullopt;
    const auto table = ReadAt(file, sectionsAt, count * entrySize);
    if (!table)
        return std::nullopt;
    auto entry = [&](quint64 index) { return qsizetype(index * entrySize); };
    const qsizetype namesEntry = entry(namesIndex);
    const auto namesSize = At<quint64>(*table, namesEntry + 0x20);
    if (namesSize > quint64(namesLimit))
        return std::nullopt;
    const auto names = ReadAt(file, At<quint64>(*table, namesEntry + 0x18), namesSize);
    if (!names)
        return std::nullopt;
    const QByteArray wanted = QByteArrayLiteral(TAVRIN_VERSION_SECTION) + '\0';
    for (quint64 index = 1; index < count; ++index) {
        const qsizetype at = entry(index);
        const quint32 nameAt = At<quint32>(*table, at);
        if (nameAt >= quint64(names->size()) || !QByteArrayView(*names).sliced(nameAt).startsWith(wanted))
            continue;
        constexpr quint32 noBits = 8;
        if (At<quint32>(*table, at + 4) == noBits)
            return std::nullopt;
        const auto size = At<quint64>(*table, at + 0x20);
        if (size > quint64(sectionLimit))
            return std::nullopt;
        return ReadAt(file, At<quint64>(*table, at + 0x18), size);
    }
    return std::nullopt;
}

} // namespace

QList<int> VersionInfo::Numbers() const
{
    QList<int> numbers;
    for (const QString &part : fileVersion.split(u'.'))
        numbers.append(part.trimmed().toInt());
    return numbers;
}

std::optional<VersionInfo> ReadVersionInfo(const QString &path)
{
    const auto section = VersionSection(path);
    if (!section)
        return std::nullopt;
    const QList<QByteArray> parts = section->split('\0');
    if (parts.isEmpty() || parts.front() != marker)
        return std::nullopt;
    VersionInfo info;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts[i].isEmpty())
            break; // the end of the first set of fields; padding or another set may follow
        const qsizetype equals = parts[i].indexOf('=');
        if (equals <= 0)
            return std::nullopt;
        const QByteArray key = parts[i].left(equals);
        const QString value = QString::fromUtf8(parts[i].mid(equals + 1));
        if (key == "FileVersion")
            info.fileVersion = value;
        else if (key == "ProductName")
            info.productName = value;
        else if (key == "FileDescription")
            info.description = value;
        else if (key == "CompanyName")
            info.company = value;
        else if (key == "LegalCopyright")
            info.copyright = value;
    }
    return info;
}

} // namespace tavrin
