#pragma once

// Internal to the desktop library: the writers of each workbook format behind WorkbookWriter.

#include "platform/desktop/Spreadsheet.h"

#include <QStringList>

#include <memory>

namespace tavrin::workbook {

[[nodiscard]] QString Quoted(const QString &path);
/// Raises the file error for a file that could not be written, saying why when the system's error number tells.
[[noreturn]] void FailWriting(const QString &path, int error = 0);
/// Raises a file error unless the name is a valid sheet name, different from the earlier ones in any case.
void CheckSheetName(const QString &name, const QStringList &earlier);
[[noreturn]] void FailCell(int row, int column, const QString &why);
/// A character that no XML text may hold.
[[nodiscard]] bool IsXmlControl(char16_t unit);

struct Backend {
    virtual ~Backend() = default;
    virtual int MaxRows() const = 0;
    virtual int MaxColumns() const = 0;
    virtual void AddSheet(const QString &name) = 0;
    virtual int AddStyle(const WorkbookWriter::Style &style) = 0;
    virtual void SetColumnWidth(int column, double width) = 0;
    virtual void WriteText(int row, int column, const QString &text, int style) = 0;
    virtual void WriteTextUtf8(int row, int column, QByteArrayView text, int style)
    {
        WriteText(row, column, QString::fromUtf8(text), style);
    }
    virtual void WriteNumber(int row, int column, double value, int style) = 0;
    virtual void WriteBoolean(int row, int column, bool value, int style) = 0;
    virtual void WriteDateTime(int row, int column, DateTime value, int style) = 0;
    /// Writes everything to the partial file.
    virtual void Finish() = 0;
};

std::unique_ptr<Backend> MakeXlsxBackend(const QString &partial, const QString &path);
std::unique_ptr<Backend> MakeOdsBackend(const QString &partial, const QString &path);
std::unique_ptr<Backend> MakeBiffBackend(const QString &partial, const QString &path);

} // namespace tavrin::workbook
