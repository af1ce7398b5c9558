#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/Export.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace tavrin {

/// The kinds of workbook that the desktop's spreadsheet programs read.
enum class WorkbookKind {
    /// Office Open XML, ".xlsx".
    Xlsx,
    /// OpenDocument, ".ods".
    Ods,
    /// The binary format of the older programs, ".xls".
    Biff,
};

/// A workbook written cell by cell, row after row, in as little memory as the format allows. Nothing is visible at
/// the target path until `Close` has written the whole file: it is written beside and then renamed, so that an
/// earlier file of the same name survives a failure, a full disk or a writer destroyed without `Close`.
///
/// Rows and columns count from 0 and must come in order: a row is finished when a later one is begun. Texts are
/// always texts, never formulas; characters that the format cannot hold are written in its escaped form or dropped.
/// Every failure raises a file error with a Spanish message that names the file.
class TAVRIN_API WorkbookWriter {
public:
    /// A cell style: a number format code in the spreadsheet's own letters ("#,##0.00", "dd/mm/yyyy hh:mm", "@"),
    /// and whether the text is bold.
    struct Style {
        QString numberFormat;
        bool bold = false;
    };

    WorkbookWriter(WorkbookKind kind, const QString &path);
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter &) = delete;
    WorkbookWriter &operator=(const WorkbookWriter &) = delete;

    /// The most rows and columns that a sheet of this kind holds.
    [[nodiscard]] int MaxRows() const;
    [[nodiscard]] int MaxColumns() const;

    /// Begins the next sheet; the first cells go to it. Raises a file error for a name the format refuses (blank,
    /// longer than 31 characters, one of []:*?/\, or the name of an earlier sheet).
    void AddSheet(const QString &name);
    /// Answers the number to write cells with; 0 is the default style.
    [[nodiscard]] int AddStyle(const Style &style);
    /// Width in characters, of the current sheet.
    void SetColumnWidth(int column, double width);

    void WriteText(int row, int column, const QString &text, int style = 0);
    /// The same for a text in UTF-8, as the datasets keep texts; cheaper for the common text.
    void WriteTextUtf8(int row, int column, QByteArrayView text, int style = 0);
    void WriteNumber(int row, int column, double value, int style = 0);
    void WriteBoolean(int row, int column, bool value, int style = 0);
    /// A date, a time or both, as the spreadsheet keeps them: the serial number, shown through the style's format.
    void WriteDateTime(int row, int column, DateTime value, int style = 0);

    /// Writes the file and puts it in place. The writer cannot be used afterwards.
    void Close();

    struct Private;

private:
    std::unique_ptr<Private> d_;
};

/// The spreadsheet program of the desktop: the first of the programs that open workbooks found on the PATH, or
/// empty when there is none.
[[nodiscard]] TAVRIN_API QString SpreadsheetProgram();

/// Shows the workbook in the spreadsheet program, without waiting for it. Raises a resource error when there is no
/// such program or it cannot be started.
TAVRIN_API void ShowInSpreadsheet(const QString &path);

/// A workbook's text as a cell holds it: control characters that XML cannot carry, and a literal text that reads
/// like such an escape ("_x0041_"), in the workbook's escaped form.
[[nodiscard]] TAVRIN_API QString EscapeCellText(const QString &text);

} // namespace tavrin
