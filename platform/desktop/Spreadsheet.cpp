/*
 * Writes workbooks through a backend chosen by kind, and opens finished ones in a desktop program.
 * The writer hands each cell call to its backend, which is given a partial path beside the target.
 * Close lets the backend finish on a second thread, then renames the partial file over the target;
 * a failure or an early destruction removes the partial file instead. After Close, successful or
 * not, the backend is gone and further cell calls raise a file error. The checks and error helpers
 * in the workbook namespace give failures their Spanish messages.
 */
#include "platform/desktop/WorkbookPrivate.h"

#include "platform/core/Errors.h"
#include "platform/core/KeepAlive.h"
#include "platform/desktop/Programs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tavrin {

namespace workbook {

QString Quoted(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Takes an errno value and adds a reason for a full disk, missing permission or a missing folder;
// other values leave just the general sentence.
[[noreturn]] void FailWriting(const QString &path, int error)
{
    QString message = QStringLiteral("No se pudo escribir el archivo %1.").arg(Quoted(path));
    if (error == ENOSPC || error == EFBIG || error == EDQUOT)
        message += QStringLiteral(" No hay espacio suficiente en el disco.");
    else if (error == EACCES || error == EPERM || error == EROFS)
        message += QStringLiteral(" No tiene permiso para escribir en esa carpeta.");
    else if (error == ENOENT || error == ENOTDIR)
        message += QStringLiteral(" La carpeta no existe.");
    throw FileError(message);
}

// Length is counted in UTF-16 units, so a character outside the basic plane takes two of the 31.
// An apostrophe is refused only at either end, and names that differ only in case count as
// repeated: after "Ventas", "VENTAS" fails.
void CheckSheetName(const QString &name, const QStringList &earlier)
{
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    bool valid = !name.trimmed().isEmpty() && name.size() <= 31 && !name.startsWith(u'\'') && !name.endsWith(u'\'');
    for (const QChar c : name)
        valid = valid && !forbidden.contains(c) && c.unicode() >= 0x20;
    for (const QString &other : earlier)
        valid = valid && other.compare(name, Qt::CaseInsensitive) != 0;
    if (!valid)
        throw FileError(QStringLiteral("El nombre de hoja \"%1\" no es válido: debe tener de 1 a 31 caracteres, sin "
                                       "[ ] : * ? / \\, y no repetirse.")
                            .arg(name));
}

// Row and column arrive counted from 0 and are shown from 1: row 0, column 2 reads "fila 1,
// columna 3".
[[noreturn]] void FailCell(int row, int column, const QString &why)
{
    throw FileError(QStringLiteral("No se pudo escribir la celda de la fila %1, columna %2: %3")
                        .arg(row + 1)
                        .arg(column + 1)
                        .arg(why));
}

// Tab, line feed and carriage return are allowed in XML and pass; the other units below 0x20, and
// 0xFFFE and 0xFFFF, do not.
bool IsXmlControl(char16_t unit)
{
    return (unit < 0x20 && unit != u'\t' && unit != u'\n' && unit != u'\r') || unit == 0xFFFE || unit == 0xFFFF;
}

} // namespace workbook

using namespace workbook;

namespace {

/// A name beside the target, in the same folder so that the rename cannot cross file systems.
QString PartialPath(const QString &path)
{
    static int counter = 0;
    const QFileInfo target(path);
    // The process number and the counter keep two writers of the same target apart. In process
    // 812, the second partial file made, for "a.xlsx", is ".a.xlsx.812-2.partial"; the leading dot
    // hides it in listings.
    return target.absoluteDir().filePath(QStringLiteral(".%1.%2-%3.partial")
                                             .arg(target.fileName())
                                             .arg(QCoreApplication::applicationPid())
                                             .arg(++counter));
}

void PutInPlace(const QString &partial, const QString &path)
{
    // Within one file system rename replaces an earlier target in one step, so a reader sees the
    // old file or the new one, never half of one.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0) {
        // Saved first, because removing the partial file may change errno.
        const int error = errno;
        QFile::remove(partial);
        FailWriting(path, error);
    }
}

bool IsHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

} // namespace

struct WorkbookWriter::Private {
    QString path;
    QString partial;
    std::unique_ptr<Backend> backend;
    // Set once Close has succeeded or failed; while it is false, the destructor still has a
    // partial file to remove.
    bool closed = false;
    std::map<QString, int> styles;
};

WorkbookWriter::WorkbookWriter(WorkbookKind kind, const QString &path) : d_(std::make_unique<Private>())
{
    // Kept absolute, so a later change of the current folder cannot move the target.
    d_->path = QFileInfo(path).absoluteFilePath();
    // Checked before a backend is made, so a missing folder is reported at once and not after all
    // the cells are written.
    if (!QFileInfo(d_->path).absoluteDir().exists())
        FailWriting(d_->path, ENOENT);
    d_->partial = PartialPath(d_->path);
    switch (kind) {
    case WorkbookKind::Xlsx:
        d_->backend = MakeXlsxBackend(d_->partial, d_->path);
        break;
    case WorkbookKind::Ods:
        d_->backend = MakeOdsBackend(d_->partial, d_->path);
        break;
    case WorkbookKind::Biff:
        d_->backend = MakeBiffBackend(d_->partial, d_->path);
        break;
    }
}

WorkbookWriter::~WorkbookWriter()
{
    // The backend goes before the file is removed, so nothing its destruction does can come after
    // the removal.
    d_->backend.reset();
    if (!d_->closed)
        QFile::remove(d_->partial);
}

namespace {
// The gate to the backend for the cell calls and for Close: once the writer is closed it raises an
// error instead of following a null pointer.
Backend &Open(const std::unique_ptr<WorkbookWriter::Private> &d)
{
    if (d->closed || !d->backend)
        throw FileError(QStringLiteral("El libro %1 ya fue cerrado.").arg(Quoted(d->path)));
    return *d->backend;
}
} // namespace

int WorkbookWriter::MaxRows() const
{
    return Open(d_).MaxRows();
}
int WorkbookWriter::MaxColumns() const
{
    return Open(d_).MaxColumns();
}
void WorkbookWriter::AddSheet(const QString &name)
{
    Open(d_).AddSheet(name);
}
int WorkbookWriter::AddStyle(const Style &style)
{
    // One style for equal ones: the writer looks up every unknown twin again for each cell it formats.
    const QString key =
        style.numberFormat + (style.bold ? QStringLiteral("\x01b") : QString())
        + QStringLiteral("\x01%1.%2.%3").arg(style.background).arg(int(style.border)).arg(style.borderColor);
    const auto found = d_->styles.find(key);
    if (found != d_->styles.end())
        return found->second;
    const int made = Open(d_).AddStyle(style);
    d_->styles.emplace(key, made);
    return made;
}
void WorkbookWriter::SetColumnWidth(int column, double width)
{
    Open(d_).SetColumnWidth(column, width);
}
void WorkbookWriter::WriteText(int row, int column, const QString &text, int style)
{
    Open(d_).WriteText(row, column, text, style);
}
void WorkbookWriter::WriteTextUtf8(int row, int column, QByteArrayView text, int style)
{
    Open(d_).WriteTextUtf8(row, column, text, style);
}
void WorkbookWriter::WriteNumber(int row, int column, double value, int style)
{
    Open(d_).WriteNumber(row, column, value, style);
}
void WorkbookWriter::WriteBoolean(int row, int column, bool value, int style)
{
    Open(d_).WriteBoolean(row, column, value, style);
}
void WorkbookWriter::WriteDateTime(int row, int column, DateTime value, int style)
{
    Open(d_).WriteDateTime(row, column, value, style);
}

void WorkbookWriter::Close()
{
    Backend &backend = Open(d_);
    try {
        // Packing a large workbook takes a while: it runs beside, and the windows stay alive meanwhile.
        std::exception_ptr failure;
        std::atomic<bool> done = false;
        std::thread worker([&] {
            try {
                // An exception that left the thread's function would end the program, so it is
                // carried over and raised again after the join.
                backend.Finish();
            } catch (...) {
                failure = std::current_exception();
            }
            // Set last and on both paths: without it after a failure, the loop below would wait
            // forever.
            done = true;
        });
        KeepAlive alive;
        while (!done) {
            alive.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // After the join the worker can no longer touch failure or the backend, so both may be
        // used here.
        worker.join();
        if (failure)
            std::rethrow_exception(failure);
    } catch (...) {
        d_->backend.reset();
        QFile::remove(d_->partial);
        // Marks the failed writer as finished too: later calls raise an error, and the destructor
        // does not remove the file again.
        d_->closed = true;
        throw;
    }
    d_->backend.reset();
    // Set before the rename, since PutInPlace removes the partial file itself when it fails; a
    // failed rename thus cannot be retried by calling Close again.
    d_->closed = true;
    PutInPlace(d_->partial, d_->path);
}

QString EscapeCellText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (IsXmlControl(unit)) {
            // Four upper-case hexadecimal digits, padded with zeros: unit 0x01 becomes "_x0001_"
            // and 0xFFFE becomes "_xFFFE_".
            out += QStringLiteral("_x%1_").arg(QString::number(unsigned(unit), 16).toUpper().rightJustified(4, u'0'));
            continue;
        }
        // A literal "_xHHHH_" would be read back as the character it names; its underscore is escaped.
        if (unit == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_' && IsHex(text[i + 2])
            && IsHex(text[i + 3]) && IsHex(text[i + 4]) && IsHex(text[i + 5])) {
            // Only the underscore is replaced and the loop goes on with the "x", so "_x0041_"
            // comes out as "_x005F_x0041_" and reads back as the original text.
            out += QStringLiteral("_x005F_");
            continue;
        }
        out += text[i];
    }
    return out;
}

QString SpreadsheetProgram()
{
    // The order is the preference: the first name found on the PATH is taken.
    for (const char *name : {"localc", "libreoffice", "soffice", "gnumeric", "onlyoffice-desktopeditors"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

void ShowInSpreadsheet(const QString &path)
{
    const QString program = SpreadsheetProgram();
    if (program.isEmpty())
        throw ResourceError(QStringLiteral("No hay un programa de hojas de cálculo en este equipo."));
    const QString name = QFileInfo(program).fileName();
    QStringList arguments;
    // These two names start the whole office suite, so the option picks its spreadsheet; the other
    // programs get just the file.
    if (name == u"libreoffice" || name == u"soffice")
        arguments << QStringLiteral("--calc");
    // An absolute path does not depend on the program's current folder, and as it begins with a
    // slash it cannot be read as an option.
    arguments << QFileInfo(path).absoluteFilePath();
    StartProgram(program, arguments);
}

} // namespace tavrin
