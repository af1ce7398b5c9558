// The spreadsheet export of 100,000 rows of 20 columns, against writing the same cells straight into a workbook
// with the writer library in its constant-memory mode: the export may add little to what the writer itself costs.
#include "benchmarks/support/Ratio.h"
#include "documents/office/ScExcelExport.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace tavrin {
namespace {

constexpr int Rows = 100'000;
constexpr int Columns = 20;

/// Five kinds of column, four times over: texts, whole numbers, amounts, dates and flags.
RowSet Payroll()
{
    FieldDefList fields;
    for (int c = 0; c < Columns; ++c) {
        const FieldType types[] = {FieldType::String, FieldType::Integer, FieldType::Float, FieldType::Date,
                                   FieldType::Boolean};
        // The kind follows c % 5, and the switch below and the one in Straight repeat that rule.
        // All three must change together, because a column is filled and read through the accessor
        // of its own type. Only texts carry a size.
        fields.push_back({QStringLiteral("CAM_%1").arg(c), types[c % 5], c % 5 == 0 ? 40 : 0});
    }
    RowSet rows(fields);
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Columns; ++c) {
            // Values go straight into the column rather than through a row, so each pass must
            // append exactly one value to its column. A case that skipped one would shift every
            // later row of that column and leave the columns with unequal lengths.
            Column &column = rows.ColumnAt(c);
            switch (c % 5) {
            case 0:
                // Row 2 of column 5 holds "Empleado número 19", from 2 * 7 + 5. The number grows
                // by 7 with each row, so no text repeats within a column.
                column.AppendBytes(QByteArray("Empleado número ") + QByteArray::number(r * 7 + c));
                break;
            case 1:
                column.AppendInteger(r + c);
                break;
            case 2:
                column.AppendFloat(1'300'000.25 + r);
                break;
            case 3:
                // Dates are kept as whole milliseconds: day 40,000 is 3,456,000,000,000, far
                // beyond 32 bits, which is why the factor is a 64-bit literal. The days run from
                // 40,000 to 44,999 and then start over at row 5,000.
                column.AppendInteger((40'000LL + r % 5000) * DateTime::MillisecondsPerDay);
                break;
            default:
                column.AppendInteger(r % 2);
            }
        }
    }
    return rows;
}

/// The same cells, with the same formats, written straight from the dataset's own columns.
double Straight(const RowSet &rows, const QString &path)
{
    // The timing runs from creating the workbook to closing it, since the file is only assembled
    // at the close.
    return SecondsOf([&] {
        lxw_workbook_options options{};
        // In this mode the writer holds one row at a time and flushes it when a later row begins.
        // Cells must therefore come in row order: the titles in row 0, then record r in row r + 1.
        options.constant_memory = LXW_TRUE;
        lxw_workbook *book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        lxw_worksheet *sheet = workbook_add_worksheet(book, "Hoja");
        // The workbook owns the formats made here and frees them when it is closed.
        const auto format = [&](const char *code) {
            lxw_format *made = workbook_add_format(book);
            format_set_num_format(made, code);
            return made;
        };
        lxw_format *text_ = format("@");
        lxw_format *whole = format("0");
        lxw_format *amount = format("#,##0.00");
        lxw_format *date = format("dd/mm/yyyy");
        lxw_format *bold = workbook_add_format(book);
        format_set_bold(bold);
        worksheet_set_column(sheet, 0, 0, 40, nullptr);
        for (int c = 0; c < Columns; ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), rows.Fields()[size_t(c)].name.toUtf8().constData(), bold);
        std::string text;
        for (int r = 0; r < Rows; ++r) {
            for (int c = 0; c < Columns; ++c) {
                const Column &column = rows.ColumnAt(c);
                switch (c % 5) {
                case 0: {
                    const QByteArrayView bytes = column.BytesAt(r);
                    // The view need not end in a zero byte, but the writer takes a C string.
                    // Copying into one string that lives outside the loops supplies the terminator
                    // and reuses its buffer from cell to cell.
                    text.assign(bytes.data(), size_t(bytes.size()));
                    worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c), text.c_str(), text_);
                    break;
                }
                case 1:
                    worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c), double(column.IntegerAt(r)), whole);
                    break;
                case 2:
                    worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c), column.FloatAt(r), amount);
                    break;
                case 3:
                    // The milliseconds become a serial day number again: 40,003 days' worth of
                    // them gives 40003.0, which the date format shows as a day.
                    worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c),
                                           double(column.IntegerAt(r)) / DateTime::MillisecondsPerDay, date);
                    break;
                default:
                    worksheet_write_boolean(sheet, lxw_row_t(r + 1), lxw_col_t(c), int(column.IntegerAt(r)), nullptr);
                }
            }
        }
        if (workbook_close(book) != LXW_NO_ERROR)
            throw FileError(QStringLiteral("no se escribió el libro"));
    });
}

} // namespace

void RunBenchmark(const QString &name)
{
    if (name != u"xlsx")
        throw Error(QStringLiteral("No hay medición «%1»").arg(name));
    QTemporaryDir folder;
    // The export keeps types only where the desktop has a spreadsheet program; one that is never started will do.
    const QString program = folder.filePath(QStringLiteral("localc"));
    QFile fake(program);
    fake.open(QIODevice::WriteOnly);
    fake.write("#!/bin/sh\n");
    fake.close();
    fake.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // This replaces the search path of the whole process, and it has to happen before the first
    // export.
    qputenv("PATH", QFile::encodeName(folder.path()));
    const RowSet rows = Payroll();
    TClientDataSet data;
    data.setObjectName(QStringLiteral("QNomina"));
    data.OpenRows(rows);
    TscExcelExport exporter;
    exporter.SetDataset(&data);
    QStringList fields;
    // Listing the fields in column order gives the export the same twenty columns that Straight
    // writes.
    for (const FieldDef &field : rows.Fields())
        fields << field.name;
    exporter.SetCampos(fields);
    exporter.SetFileName(folder.filePath(QStringLiteral("exportado.xlsx")));
    exporter.SetShowExcelAfterExport(false);
    // The rows, the open dataset and the field list are ready before either side is timed, so
    // neither pays for building them.
    PrintRatio(
        name, [&] { return SecondsOf([&] { exporter.ExportDataSet(); }); },
        [&] { return Straight(rows, folder.filePath(QStringLiteral("directo.xlsx"))); }, 5,
        [] { return QStringLiteral("100.000 filas de 20 columnas contra las mismas celdas escritas directamente"); });
}

} // namespace tavrin
