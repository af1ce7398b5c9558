/*
 * Writes chosen fields of a dataset into an xlsx workbook, one record per row under a row of
 * titles. ExportDataSet checks the input, finds the Excel version and its limits, then takes one
 * of two paths: typed cells with number formats when a spreadsheet program is present, or
 * formatted text into a file when it is not. Both walk the records through StoreRows with the
 * controls kept quiet, and share the title style, the fixed widths and the column check. The
 * limits and the shown workbook's path are kept in the object, where Disconnect finds the file to
 * remove.
 */
#include "documents/office/ScExcelExport.h"

#include "documents/office/UGnEspera.h"
#include "platform/core/Format.h"
#include "platform/core/KeepAlive.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/data/QuietWalk.h"
#include "platform/desktop/Spreadsheet.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QStandardPaths>
#include <QUuid>

#include <memory>
#include <vector>

namespace tavrin {

namespace {

constexpr int RowsPerBlock = 20;
// Kept below the 32767 characters that an Excel cell can hold.
constexpr int MemoLimit = 30000;

// Fields of the excluded types get neither a title nor a format in the typed export, yet they keep
// their column, so the values of later fields stay under their own titles.
bool IsTitled(FieldType type)
{
    return type != FieldType::LargeInt && type != FieldType::Blob && type != FieldType::Graphic
           && type != FieldType::Unknown;
}

// Decimal places for a format pattern: 2 gives "00", which turns "#,##0." into "#,##0.00".
QString Zeros(int count)
{
    return QString(count, u'0');
}

/// The workstation's currency decimals; the regional settings carry none of their own.
constexpr int CurrencyDecimals = 2;

/// A memo's first characters, trimmed; a plain text trimmed.
QString CellText(const TField &field, const QString &text)
{
    // The cut comes before the trim, so leading blanks count towards the limit: five blanks and
    // 30000 letters leave 29995 letters.
    if (field.DataType() == FieldType::Memo)
        return Trim(QStringView(text).left(MemoLimit));
    return Trim(text);
}

// Falls back on the dataset's object name when the title is empty or blank.
QString SheetTitle(const TscExcelExport &export_, const TDataSet &dataSet)
{
    const QString title = Trim(export_.WorkSheetTitle());
    return title.isEmpty() ? QStringLiteral("Tavrin - ") + dataSet.objectName() : title;
}

/// Detaches the dataset's scroll handlers and keeps its controls still while the export walks it; all comes back at
/// the end, also on failure.
class QuietDataSet {
public:
    explicit QuietDataSet(TDataSet &dataSet) : quiet_(dataSet) {}

private:
    QuietControls quiet_;
};

} // namespace

TscExcelExport::TscExcelExport(QObject *owner) : QObject(owner) {}

TscExcelExport::~TscExcelExport() = default;

// Letters are found from the last to the first. This count has no digit for zero, hence the n - 1
// in each step: 28 gives "B" (27 % 26 = 1), then n = 27 / 26 = 1 gives "A", so the name is "AB". A
// column below 1 gives an empty name. The exporters discard the result and call this for the
// exception alone.
QString TscExcelExport::ColumnLetters(int column, int maxColumns)
{
    if (column > maxColumns)
        throw EMaxColumnsReached(
            QStringLiteral("El número máximo de columnas (%1) ha sido alcanzado.").arg(maxColumns));
    QString letters;
    for (int n = column; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

// Versions 12 and later have the large sheet; the earlier ones stop at 65536 rows and 256 columns.
// Version 99, which stands for none found, also passes the first test and gets the largest limits.
RecRestriccionesExcel TscExcelExport::RestrictionsOf(int version)
{
    if (version > 11)
        return {1048576, 16384, 99999};
    if (version == 9)
        return {65536, 256, 99999};
    return {65536, 256, 910};
}

// The versions are tried from the newest down, so with keys for both 16 and 12 the answer is 16.
int TscExcelExport::ProbeExcelVersion()
{
    const Registry registry(Registry::Root::CurrentUser);
    for (const int version : {16, 15, 14, 12, 11, 10, 9, 8}) {
        if (registry.KeyExists(QStringLiteral("\\Software\\Microsoft\\Office\\%1.0\\Excel").arg(version)))
            return version;
    }
    return 99;
}

// Translates the pattern character by character, after taking off the AM/PM marker, which is put
// back at the end. With "-" and ":" as the user's separators, "dd-mm-yyyy hh:nn ampm" becomes
// "dd/mm/yyyy hh:mm AM/PM".
QString TscExcelExport::ConvertDateFormat(const QString &pattern)
{
    QString format = pattern;
    bool ampm = false;
    // The marker is sought in upper case, and the position found is used to cut the pattern as it
    // was written.
    const QString upper = format.toUpper();
    qsizetype cut = upper.indexOf(u"AMPM");
    if (cut < 0)
        cut = upper.indexOf(u"AM/PM");
    if (cut >= 0) {
        // Whatever follows the marker is dropped with it. The blank before it is trimmed, so that
        // the one added at the end is not doubled.
        format = Trim(QStringView(format).left(cut));
        ampm = true;
    }
    // The workbook's codes are the same in every language: "m" after an hour is the minutes, "/" and ":" the
    // separators that the program shows in the user's own.
    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        const QChar lower = c.toLower();
        if (lower == u'n')
            out += u'm';
        else if (lower == u'h' || lower == u's' || lower == u'y' || lower == u'm' || lower == u'd')
            out += lower;
        else if (c == Formats().dateSeparator)
            out += u'/';
        else if (c == Formats().timeSeparator)
            out += u':';
        else
            out += c;
    }
    if (ampm)
        out += QStringLiteral(" AM/PM");
    return out;
}

// Names are compared whole, while a label needs just to contain the word. A match keeps a decimal
// field from the default amount format, under which 1234567 would read 1,234,567.00.
bool TscExcelExport::IsIdentification(const TField &field)
{
    const QString name = field.FieldName().toUpper();
    if (name == u"COD_EMPL" || name == u"COD_RESP" || name == u"COD_FREP")
        return true;
    const QString label = UpperAscii(field.DisplayLabel());
    return label.contains(u"IDENTIFICACIÓN") || label.contains(u"IDENTIFICACION");
}

// The order of the tests matters: a float field that is an identification fails the float test and
// falls through to the general number test, where it gets "0" unless it has a display format.
QString TscExcelExport::NumberFormatOf(const TField &field)
{
    const FieldType type = field.DataType();
    const QString display = Trim(field.DisplayFormat());
    // "@" is the text format, so a code such as 00123 is not taken for a number.
    if (IsTextType(type))
        return QStringLiteral("@");
    if (IsFloatType(type) && !IsIdentification(field)) {
        // A currency field ignores its own display format; the test below applies to the other
        // float types.
        if (type == FieldType::Currency)
            return Formats().currencySymbol + QStringLiteral(" #,##0.") + Zeros(CurrencyDecimals);
        if (!display.isEmpty())
            return display;
        return QStringLiteral("#,##0.") + Zeros(CurrencyDecimals);
    }
    if (IsNumberType(type))
        return display.isEmpty() ? QStringLiteral("0") : display;
    if (type == FieldType::Date)
        return ConvertDateFormat(display.isEmpty() ? Formats().shortDateFormat : display);
    if (type == FieldType::Time)
        return ConvertDateFormat(display.isEmpty() ? Formats().shortTimeFormat : display);
    // One format serves the whole column. Without a display format, the record that is current
    // when the export starts decides whether the time is shown: a null or a midnight there gives
    // the date alone.
    if (type == FieldType::DateTime) {
        if (!display.isEmpty())
            return ConvertDateFormat(display);
        // As the program decides it: by the value of the current record.
        const bool hasTime = !field.IsNull() && field.AsDateTime().TimePart().Milliseconds() != 0;
        return ConvertDateFormat(hasTime ? Formats().shortDateFormat + u' ' + Formats().shortTimeFormat
                                         : Formats().shortDateFormat);
    }
    return {};
}

// The checks come first, so that a refusal leaves no wait window and no file behind. A listed name
// for which FindField gives null passes them, and is left for FieldByName to deal with.
void TscExcelExport::ExportDataSet()
{
    if (dataSet_ == nullptr)
        throw Error(QStringLiteral("Propiedad Dataset no ha sido asignada."));
    if (campos_.isEmpty())
        throw Error(QStringLiteral("Los campos a Exportar no han sido asignados."));
    // The order of the two tests means that IsEmpty is asked of an open dataset only.
    if (!dataSet_->Active() || dataSet_->IsEmpty())
        throw Error(QStringLiteral("La consulta no contiene registros para exportar."));
    for (const QString &name : campos_) {
        const TField *field = dataSet_->FindField(name);
        // Pictures and memos are of classes of their own; only the plain binary field is refused.
        if (field != nullptr && field->DataType() == FieldType::Blob)
            throw Error(QStringLiteral("La consulta tiene campos Binarios los cuales no pueden ser exportados a MS "
                                       "Excel.\rValide por favor."));
    }

    std::unique_ptr<TFrmEspera> wait;
    if (showsWaitWindow_) {
        wait = std::make_unique<TFrmEspera>(qobject_cast<QWidget *>(parent()));
        wait->Label1->setText(QStringLiteral("Exportando a Excel, espere por favor."));
        wait->show();
        // Lets the window paint itself before the export occupies the thread.
        QCoreApplication::processEvents();
    }

    excelVersion_ = ProbeExcelVersion();
    restrictions_ = RestrictionsOf(excelVersion_);
    // Cleared before the attempt, so that a failure does not leave the path of an earlier workbook
    // for Disconnect to remove. The earlier file itself stays on disk.
    shownWorkbook_.clear();
    try {
        // The path depends on whether a spreadsheet program is found, not on the version probed
        // above, which just sets the limits.
        if (!SpreadsheetProgram().isEmpty())
            ExportTyped();
        else
            ExportAsText();
    } catch (const Abort &) {
        // An Abort passes unchanged, without the message that other failures are wrapped in.
        throw;
    } catch (const std::exception &error) {
        throw Error(QStringLiteral("Se produjo un error durante la exportación: ") + MessageOf(error));
    }
}

// Prepares titles, formats and widths, then gathers records into a block and writes it in one go.
// An exception during the walk is held back until the workbook is closed and dealt with, then
// thrown to ExportDataSet, which adds the user's message.
void TscExcelExport::ExportTyped()
{
    TDataSet &dataSet = *dataSet_;
    const bool saved = !Trim(fileName_).isEmpty();
    QString target = Trim(fileName_);
    if (!saved) {
        // The workbook that the program shows until the user saves it elsewhere.
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
        // Twelve hexadecimal digits of a new identifier keep the workbooks of successive exports
        // apart, also while an earlier one is still open.
        target = QDir(folder).filePath(
            QStringLiteral("Tavrin-%1.xlsx").arg(QUuid::createUuid().toString(QUuid::Id128).left(12)));
    }
    WorkbookWriter writer(WorkbookKind::Xlsx, target);
    writer.AddSheet(SheetTitle(*this, dataSet));
    const int titleStyle = TitleStyle(writer);

    struct Column {
        TField *field;
        int style = 0;
        // Counted from 0, as the writer does, while ColumnLetters counts from 1.
        int column = 0;
    };
    std::vector<Column> columns;
    const int count = int(campos_.size());
    for (int k = 1; k <= count; ++k) {
        (void)ColumnLetters(k, restrictions_.MaxNumCols);
        TField &field = dataSet.FieldByName(campos_[k - 1]);
        Column column{&field, 0, k - 1};
        // A size over 30 sets the width, up to 255, the widest column that Excel accepts. Other
        // fields that are not text get at least 14: a label of 20 characters gives 22, one of 5
        // gives 14.
        if (IsTitled(field.DataType())) {
            writer.WriteText(0, k - 1, field.DisplayLabel(), titleStyle);
            const QString format = NumberFormatOf(field);
            if (!format.isEmpty())
                column.style = writer.AddStyle({format});
            // A set width holds for every column, and is given below.
            if (columnWidth_ <= 0 && field.Size() > 30)
                writer.SetColumnWidth(k - 1, std::min(field.Size(), 255));
            else if (columnWidth_ <= 0 && !IsTextType(field.DataType()))
                // A formatted amount or date wider than the program's default column would show as "###".
                writer.SetColumnWidth(k - 1, std::max<qsizetype>(14, field.DisplayLabel().size() + 2));
        }
        columns.push_back(column);
    }
    SetWidths(writer, count);

    QuietDataSet quiet(dataSet);
    KeepAlive alive;
    const RowSet &store = dataSet.Store();
    // The index is the record's position and the value its row in the store. Columns are read by
    // the store row, ValueAt by the position; mixing the two would pair values of different
    // records.
    const std::vector<int> rows = dataSet.StoreRows();
    std::optional<Error> failure;
    // Values reach the sheet twenty rows at a time, as the program takes them; a failure drops the unfinished block.
    struct Cell {
        // Flush skips a cell of kind Empty, so nulls and blank texts write nothing to the sheet.
        enum class Kind : quint8 { Empty, Text, Number, Boolean, Date } kind = Kind::Empty;
        // Holds a number, a boolean as 0 or 1, or a date in milliseconds, according to the kind.
        double number = 0;
        /// Into the dataset's own column, which does not change while the export walks it, or into `owned`.
        QByteArrayView text;
        QByteArray owned;
    };
    // Row r and column c are found at r * columns + c: with 5 columns, row 2 and column 3 are cell
    // 13. The vector is not resized afterwards, so a view into a cell's own bytes stays valid.
    std::vector<Cell> block(size_t(RowsPerBlock) * columns.size());
    int filled = 0;
    // Row 0 holds the titles.
    int firstRow = 1;
    // Writes the rows gathered so far and moves on: 45 records go out as blocks starting at rows
    // 1, 21 and 41, the last with 5 rows.
    const auto flush = [&] {
        for (int r = 0; r < filled; ++r) {
            for (size_t c = 0; c < columns.size(); ++c) {
                Cell &cell = block[size_t(r) * columns.size() + c];
                const int row = firstRow + r;
                const int col = columns[c].column;
                switch (cell.kind) {
                case Cell::Kind::Empty:
                    break;
                case Cell::Kind::Text:
                    writer.WriteTextUtf8(row, col, cell.text, columns[c].style);
                    break;
                case Cell::Kind::Number:
                    writer.WriteNumber(row, col, cell.number, columns[c].style);
                    break;
                case Cell::Kind::Boolean:
                    writer.WriteBoolean(row, col, cell.number != 0, columns[c].style);
                    break;
                case Cell::Kind::Date:
                    writer.WriteDateTime(row, col, DateTime::FromMilliseconds(qint64(cell.number)), columns[c].style);
                    break;
                }
                // A null value skips its cell when the next block is filled; without this reset
                // the value from twenty rows before would be written again.
                cell.kind = Cell::Kind::Empty;
            }
        }
        firstRow += filled;
        filled = 0;
        alive.Tick();
    };
    try {
        for (int position = 0; position < int(rows.size()); ++position) {
            const int storeRow = rows[size_t(position)];
            if (position + 1 > restrictions_.MaxNumRows)
                throw Error(QStringLiteral("Se ha sobrepasado la cantidad de registros permitidos para la versión de "
                                           "Excel."));
            for (size_t c = 0; c < columns.size(); ++c) {
                const TField &field = *columns[c].field;
                Cell &cell = block[size_t(filled) * columns.size() + c];
                const FieldType type = field.DataType();
                const int slot = field.ColumnIndex();
                // A column read straight only when it keeps the field's own type: a field whose type differs from
                // what its column holds (a number read as a whole number) is converted through the row.
                if (slot >= 0 && store.ColumnAt(slot).Type() == type) {
                    const tavrin::Column &values = store.ColumnAt(slot);
                    if (values.IsNull(storeRow))
                        continue;
                    if (IsTextType(type)) {
                        // Blanks and control characters are single bytes in UTF-8: trimming the bytes trims the text.
                        QByteArrayView bytes = values.BytesAt(storeRow);
                        while (!bytes.empty() && static_cast<unsigned char>(bytes.front()) <= ' ')
                            bytes = bytes.sliced(1);
                        while (!bytes.empty() && static_cast<unsigned char>(bytes.back()) <= ' ')
                            bytes.chop(1);
                        // A UTF-8 text has at least as many bytes as characters, so up to the
                        // limit in bytes no cut is needed. Beyond it the text is decoded and cut
                        // by characters: 20000 letters "ñ" are 40000 bytes and still pass whole.
                        if (type == FieldType::Memo && bytes.size() > MemoLimit) {
                            // The bytes are stored in the cell first, since the view has to last
                            // until the flush.
                            cell.owned = CellText(field, QString::fromUtf8(bytes)).toUtf8();
                            cell.text = cell.owned;
                        } else {
                            cell.text = bytes;
                        }
                        cell.kind = cell.text.isEmpty() ? Cell::Kind::Empty : Cell::Kind::Text;
                    } else if (IsDateTimeType(type)) {
                        cell.kind = Cell::Kind::Date;
                        // A double holds whole milliseconds exactly up to 2^53; flush turns them
                        // back into a date.
                        cell.number = double(values.IntegerAt(storeRow));
                    } else if (type == FieldType::Boolean) {
                        cell.kind = Cell::Kind::Boolean;
                        cell.number = values.IntegerAt(storeRow) != 0 ? 1 : 0;
                    } else if (IsFloatType(type)) {
                        cell.kind = Cell::Kind::Number;
                        cell.number = values.FloatAt(storeRow);
                    } else if (IsIntegerType(type)) {
                        cell.kind = Cell::Kind::Number;
                        cell.number = double(values.IntegerAt(storeRow));
                    }
                    continue;
                }
                // Calculated and looked-up fields, and fields of another type than their column, go through the row.
                const QVariant value = dataSet.ValueAt(position, field);
                if (!HasValue(value))
                    continue;
                if (IsTextType(type)) {
                    cell.owned = CellText(field, ToText(value)).toUtf8();
                    cell.text = cell.owned;
                    cell.kind = cell.text.isEmpty() ? Cell::Kind::Empty : Cell::Kind::Text;
                } else if (IsDateTimeType(type)) {
                    cell.kind = Cell::Kind::Date;
                    cell.number = double(ToDateTime(value).Milliseconds());
                } else if (type == FieldType::Boolean) {
                    cell.kind = Cell::Kind::Boolean;
                    cell.number = ToBoolean(value) ? 1 : 0;
                } else if (IsNumberType(type)) {
                    cell.kind = Cell::Kind::Number;
                    cell.number = ToFloat(value);
                }
            }
            // A record counts once its columns are done, and the flush sets the count back to 0.
            if (++filled == RowsPerBlock)
                flush();
            alive.Tick();
        }
        // Writes the remainder when the number of records is not a multiple of twenty; with
        // nothing left, it writes no row.
        flush();
    } catch (const std::exception &error) {
        // A failure at record 25 leaves records 1 to 20 in the sheet and drops the four gathered
        // after them.
        failure.emplace(MessageOf(error));
    }
    // What was written is kept and shown, also after a failure, as the program would have kept it open.
    writer.Close();
    // A workbook in the temporary folder is of use only when shown, so otherwise it is removed.
    // One saved under a name stays either way.
    if (saved) {
        if (showAfterExport_)
            ShowInSpreadsheet(target);
    } else {
        shownWorkbook_ = target;
        if (showAfterExport_)
            ShowInSpreadsheet(target);
        else
            QFile::remove(target);
    }
    if (failure)
        throw *failure;
}

// Formats each value into text before writing it, so the cells hold no numbers or dates. Leaving
// the file dialog without a choice ends the export quietly, with no error and no message.
void TscExcelExport::ExportAsText()
{
    TDataSet &dataSet = *dataSet_;
    if (Trim(fileName_).isEmpty()) {
        TFileDialog dialog(qobject_cast<QWidget *>(parent()), QStringLiteral("Guardar Como"), QFileDialog::AcceptSave,
                           QStringLiteral("Libro de Excel (*.xlsx)|*.xlsx"), QStringLiteral("xlsx"));
        const QString chosen = dialog.Run();
        if (chosen.isEmpty())
            return;
        // The earlier file goes only when the new one takes its place.
        fileName_ = chosen;
    }
    // The chosen name stays in fileName_, so a later export with this object writes there without
    // asking again.
    const QString target = Trim(fileName_);
    WorkbookWriter writer(WorkbookKind::Xlsx, target);
    writer.AddSheet(dataSet.objectName().isEmpty() ? QStringLiteral("Hoja1") : dataSet.objectName());
    const int titleStyle = TitleStyle(writer);
    std::vector<TField *> fields;
    for (int i = 0; i < campos_.size(); ++i) {
        (void)ColumnLetters(i + 1, restrictions_.MaxNumCols);
        TField &field = dataSet.FieldByName(campos_[i]);
        fields.push_back(&field);
        writer.WriteText(0, i, field.DisplayLabel(), titleStyle);
    }
    SetWidths(writer, int(campos_.size()));
    const FormatSettings &formats = Formats();
    QuietDataSet quiet(dataSet);
    KeepAlive alive;
    const std::vector<int> rows = dataSet.StoreRows();
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < int(fields.size()); ++c) {
            const TField &field = *fields[c];
            const QVariant value = dataSet.ValueAt(r, field);
            if (!HasValue(value))
                continue;
            const FieldType type = field.DataType();
            const QString display = Trim(field.DisplayFormat());
            QString text;
            if (IsTextType(type)) {
                text = CellText(field, ToText(value));
            } else if (IsNumberType(type)) {
                // A decimal field with no display format gets no thousands separators here: 1234.5
                // follows "###0.00", where the typed export uses "#,##0.00".
                if (IsFloatType(type) && !IsIdentification(field)) {
                    QString pattern;
                    if (type == FieldType::Currency)
                        pattern = formats.currencySymbol + QStringLiteral(" #,##0.") + Zeros(CurrencyDecimals);
                    else if (display.isEmpty())
                        pattern = QStringLiteral("###0.") + Zeros(CurrencyDecimals);
                    else
                        pattern = display;
                    text = FormatFloat(pattern, ToFloat(value));
                } else if (display.isEmpty()) {
                    // The float case is an identification, written as a plain number; whole
                    // numbers go through ToLargeInteger, which also suits a LargeInt field.
                    text = IsFloatType(type) ? FloatToText(ToFloat(value)) : QString::number(ToLargeInteger(value));
                } else {
                    text = FormatFloat(display, ToFloat(value));
                }
            } else if (IsDateTimeType(type)) {
                const DateTime moment = ToDateTime(value);
                const bool hasDate = moment.Days() != 0;
                const bool hasTime = moment.TimePart().Milliseconds() != 0;
                // A moment with neither date nor time, or before the zero day, counts as no value.
                // Without a display format, a zero date at 08:30 gives the time alone, and a date
                // at midnight the date alone.
                if (moment.Milliseconds() < 0 || (!hasDate && !hasTime))
                    continue;
                if (!hasDate)
                    text = FormatDateTime(display.isEmpty() ? formats.shortTimeFormat : display, moment);
                else if (!hasTime)
                    text = FormatDateTime(display.isEmpty() ? formats.shortDateFormat : display, moment);
                else
                    text = FormatDateTime(
                        display.isEmpty() ? formats.shortDateFormat + u' ' + formats.shortTimeFormat : display, moment);
            } else {
                continue;
            }
            writer.WriteText(r + 1, c, text);
        }
        alive.Tick();
    }
    writer.Close();
    ShowMessageBox(QStringLiteral("Se ha generado el archivo Excel correctamente.\rValide por favor."),
                   MessageKind::Information, unsigned(MessageButton::Ok), QString(), qobject_cast<QWidget *>(parent()));
}

int TscExcelExport::TitleStyle(WorkbookWriter &writer) const
{
    WorkbookWriter::Style style{{}, true};
    // rgb() carries the opacity in its top byte. The mask leaves just the colour, so opaque black,
    // 0xFF000000, becomes 0.
    if (borderTitles_.BackColor.isValid())
        style.background = int(borderTitles_.BackColor.rgb() & 0xFFFFFF);
    style.borderColor = int(borderTitles_.BorderColor.rgb() & 0xFFFFFF);
    switch (borderTitles_.LineStyle) {
    case TitleLine::None:
        style.border = WorkbookWriter::Border::None;
        break;
    case TitleLine::Thin:
        style.border = WorkbookWriter::Border::Thin;
        break;
    case TitleLine::Double:
        style.border = WorkbookWriter::Border::Double;
        break;
    }
    return writer.AddStyle(style);
}

// With no width set this does nothing, which leaves the widths that the typed export chose by
// field.
void TscExcelExport::SetWidths(WorkbookWriter &writer, int columns) const
{
    if (columnWidth_ <= 0)
        return;
    // The program counts a width in characters of its standard font, seven pixels each besides a margin of five.
    const double characters = std::max(1.0, (columnWidth_ - 5) / 7.0);
    // For example, 75 pixels give (75 - 5) / 7 = 10 characters, and anything under 12 pixels is
    // raised to 1.
    for (int column = 0; column < columns; ++column)
        writer.SetColumnWidth(column, characters);
}

// An export saved under FileName leaves shownWorkbook_ empty, so its file is not removed here. The
// path is forgotten with either argument, which makes a second call do nothing.
void TscExcelExport::Disconnect(bool close)
{
    if (close && !shownWorkbook_.isEmpty())
        QFile::remove(shownWorkbook_);
    shownWorkbook_.clear();
}

} // namespace tavrin
