/*
 * Keeps a screen's saved queries as small INI-style text files, one file a query. Loading parses
 * the whole file into sections and picks out the expressions and sort entries; saving parses the
 * existing file first, lays the new entries over it and writes everything back. Operations on a
 * named query obtain their path from FilePath, which checks the name before the disk is touched.
 * Refusals and damaged content surface as FileError.
 */
#include "components/query/SavedQueries.h"

#include "platform/core/Errors.h"
#include "platform/core/Files.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavrin {
namespace {

// The largest query a screen can save is a few dozen kilobytes; anything far beyond is not one of ours.
constexpr qint64 fileLimit = qint64(256) << 10;

const QString sqlSection = QStringLiteral("SQL");
const QString orderSection = QStringLiteral("ORDER");

// Entries stay in a list rather than a map, so that the file's order survives a load and save.
struct Section {
    QString name;
    QList<QPair<QString, QString>> entries;
};

[[noreturn]] void Damaged(const QString &path, const QString &why)
{
    throw FileError(QStringLiteral("La consulta guardada %1 está dañada (%2) y no se puede leer.").arg(path, why));
}

// A value as the profile functions read it: without blanks around it, and without the quotes around it.
QString ProfileValue(QStringView raw)
{
    // Only one pair of matching quotes comes off. The size check keeps a lone quote, which is both
    // first and last character, from being taken for a pair.
    QString value = Trim(raw);
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

// Quoted when reading would otherwise change it, so that an expression comes back exactly as typed.
QString StoredValue(const QString &value)
{
    // For example, 'A' would be read back as A, so it is stored as "'A'", and reading removes just
    // the outer pair. A value that ends in a blank is quoted for the same reason.
    if (value != ProfileValue(value))
        return u'"' + value + u'"';
    return value;
}

// Reads the bytes line by line into sections in file order. Blank lines and those starting with
// ";" are skipped, so they are absent when Save writes the sections back.
QList<Section> Parse(const QString &path, const QByteArray &bytes)
{
    if (bytes.contains('\0'))
        Damaged(path, QStringLiteral("contiene caracteres nulos"));
    QList<Section> sections;
    int lineNumber = 0;
    for (const QString &line : SplitLines(FromCodePage(bytes))) {
        ++lineNumber;
        const QString text = Trim(line);
        if (text.isEmpty() || text.startsWith(u';'))
            continue;
        if (text.startsWith(u'[')) {
            if (!text.endsWith(u']'))
                Damaged(path, QStringLiteral("línea %1").arg(lineNumber));
            sections.append({Trim(QStringView(text).sliced(1, text.size() - 2)), {}});
            continue;
        }
        // The first "=" separates key and value, so an expression may contain more: "EDAD=>= 18"
        // gives EDAD and ">= 18". An index of -1 (no "=") or 0 (no key) is damage, as is an entry
        // ahead of the first section header.
        const qsizetype equals = text.indexOf(u'=');
        if (equals <= 0 || sections.isEmpty())
            Damaged(path, QStringLiteral("línea %1").arg(lineNumber));
        sections.back().entries.append(
            {Trim(QStringView(text).first(equals)), ProfileValue(QStringView(text).sliced(equals + 1))});
    }
    return sections;
}

// Finds the section without regard to case, or appends an empty one. The pointer goes into the
// list, so a later call that appends may invalidate it; Save finishes with one section before
// asking for the next.
Section *FindSection(QList<Section> &sections, const QString &name)
{
    for (Section &section : sections) {
        if (SameText(section.name, name))
            return &section;
    }
    sections.append({name, {}});
    return &sections.back();
}

void Put(Section &section, const QString &key, const QString &value, const QString &path)
{
    // A line break would split the entry in two, and "=" inside a key would move the point where
    // Parse divides the line.
    if (key.contains(u'\n') || key.contains(u'\r') || key.contains(u'=') || value.contains(u'\n')
        || value.contains(u'\r'))
        throw FileError(
            QStringLiteral("No se puede guardar en %1 la expresión de %2: tiene saltos de línea.").arg(path, key));
    // An existing key gets its value replaced in place, keeping its position and its spelling.
    for (auto &entry : section.entries) {
        if (SameText(entry.first, key)) {
            entry.second = value;
            return;
        }
    }
    section.entries.append({key, value});
}

} // namespace

QString SavedQueries::Query::Expression(const QString &field) const
{
    // The first match wins, which is also the entry that Put updates.
    for (const auto &[key, value] : expressions) {
        if (SameText(key, field))
            return value;
    }
    return {};
}

SavedQueries::SavedQueries(const QString &screenClass)
{
    // The class name becomes a folder of the path, so it has to pass the same check as a query
    // name.
    CheckName(screenClass);
    folder_ = LocalPath(QStringLiteral("c:\\Tavrin\\Consultas\\") + screenClass);
}

void SavedQueries::CheckName(const QString &name)
{
    // The trimmed name is tested because FilePath uses it trimmed; a name of blanks is thus empty.
    // ".." is refused anywhere, even within "a..b".
    const QString trimmed = Trim(name);
    const bool refused = trimmed.isEmpty() || trimmed == u"." || trimmed.contains(QLatin1String(".."))
                         || trimmed.contains(u'/') || trimmed.contains(u'\\') || trimmed.contains(u':')
                         || trimmed.contains(u'\0');
    if (refused)
        throw FileError(QStringLiteral("El nombre de consulta \"%1\" no es válido: no puede estar vacío ni contener "
                                       "\"/\", \"\\\", \":\" o \"..\".")
                            .arg(name));
}

QString SavedQueries::FilePath(const QString &name) const
{
    CheckName(name);
    return folder_ + u'/' + Trim(name) + QStringLiteral(".kqb");
}

QStringList SavedQueries::List() const
{
    const QDir folder(folder_);
    if (!folder.exists())
        return {};
    QStringList names;
    for (const QString &file : folder.entryList({QStringLiteral("*.kqb")}, QDir::Files, QDir::Name)) {
        // Drops the four characters of ".kqb".
        names << file.chopped(4);
        if (names.size() == maxQueries)
            break;
    }
    return names;
}

SavedQueries::Query SavedQueries::Load(const QString &name) const
{
    const QString path = FilePath(name);
    Query query;
    if (!QFileInfo::exists(path))
        return query;
    QList<Section> sections = Parse(path, ReadFile(path, fileLimit));
    // Sections of the same name add up, and sections with other names are ignored here. Sort
    // entries are taken in file order, without looking at their numeric keys.
    for (const Section &section : sections) {
        if (SameText(section.name, sqlSection))
            query.expressions += section.entries;
        else if (SameText(section.name, orderSection)) {
            for (const auto &entry : section.entries)
                query.sortEntries << entry.second;
        }
    }
    // Exactly 254 expressions and 255 sort entries still pass.
    if (query.expressions.size() > maxExpressions || query.sortEntries.size() > maxSortEntries)
        Damaged(path, QStringLiteral("demasiadas entradas"));
    return query;
}

void SavedQueries::Save(const QString &name, const Expressions &expressions, const QStringList &sortEntries)
{
    const QString path = FilePath(name);
    QList<Section> sections;
    // A file that cannot be parsed raises its error here, before anything is written, so saving
    // never replaces a damaged file.
    if (QFileInfo::exists(path))
        sections = Parse(path, ReadFile(path, fileLimit));
    Section *sql = FindSection(sections, sqlSection);
    int written = 0;
    for (const auto &[field, expression] : expressions) {
        // Empty expressions are passed over without using up a place in the limit.
        if (expression.isEmpty() || written == maxExpressions)
            continue;
        Put(*sql, field, expression, path);
        ++written;
    }
    Section *order = FindSection(sections, orderSection);
    // The key is the entry's position, so the first sort entry is stored as "0=...".
    for (qsizetype i = 0; i < std::min<qsizetype>(sortEntries.size(), maxSortEntries); ++i)
        Put(*order, QString::number(i), sortEntries[i], path);

    // The complete text is put together before the folder or file is touched; an expression that
    // Put refuses therefore leaves the existing file unchanged.
    QString text;
    for (const Section &section : sections) {
        text += u'[' + section.name + QStringLiteral("]\r\n");
        for (const auto &[key, value] : section.entries)
            text += key + u'=' + StoredValue(value) + QStringLiteral("\r\n");
    }
    MakeFolder(folder_);
    ReplaceFile(path, ToCodePage(text));
}

bool SavedQueries::Remove(const QString &name)
{
    // A missing file answers false, while a name that is not allowed still raises a FileError.
    return QFile::remove(FilePath(name));
}

void SavedQueries::Rename(const QString &name, const QString &newName)
{
    const QString from = FilePath(name);
    const QString to = FilePath(newName);
    // Both paths are built from trimmed names, so "A" renamed to "A " ends here instead of failing
    // as a name already taken.
    if (from == to)
        return;
    if (QFileInfo::exists(to))
        throw FileError(QStringLiteral("No se puede renombrar la consulta %1: ya existe una consulta %2.")
                            .arg(Trim(name), Trim(newName)));
    if (!QFile::rename(from, to))
        throw FileError(QStringLiteral("No se puede renombrar la consulta %1 como %2.").arg(from, to));
}

// Counters below 1 start at 1. Three digits are a minimum width: 7 gives "SQL007" and 1000 gives
// "SQL1000". Nothing is created, so the name is only free at the moment of the call.
QString SavedQueries::FreeName(int counter) const
{
    for (int number = std::max(counter, 1);; ++number) {
        const QString name = QStringLiteral("SQL%1").arg(number, 3, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(FilePath(name)))
            return name;
    }
}

} // namespace tavrin
