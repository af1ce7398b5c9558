/*
 * Runs a Python script on a workbook and turns the JSON it prints into sheets, rows and cells.
 * ReadWorkbook reports trouble as a non-fatal test failure together with an empty list, so a
 * caller has to check the size before it indexes a sheet. At then lets a test ask for a position
 * without knowing how far the rows reach.
 */
#include "tests/platform/desktop/WorkbookReader.h"

#include "tests/support/core/Sandbox.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace tavrin {

WorkbookCell WorkbookSheet::At(int row, int column) const
{
    // The row is checked first because the column limit is that of its own row. With rows of 3 and
    // 1 cells, At(1, 2) answers an empty cell.
    if (row < 0 || row >= int(rows.size()) || column < 0 || column >= int(rows[row].size()))
        return {};
    return rows[row][column];
}

std::vector<WorkbookSheet> ReadWorkbook(const QString &path)
{
    QProcess python;
    // Debian's own interpreter carries the readers; another one first on the PATH may not.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {SourcePath(QStringLiteral("tests/platform/desktop/ReadWorkbook.py")), path});
    // An interpreter that never started also ends up here, since waitForFinished answers false for
    // it.
    if (!python.waitForFinished(120'000) || python.exitCode() != 0) {
        ADD_FAILURE() << "the workbook " << path.toStdString()
                      << " could not be read: " << python.readAllStandardError().toStdString();
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(python.readAllStandardOutput(), &error);
    if (error.error != QJsonParseError::NoError) {
        ADD_FAILURE() << "unreadable answer of the reader: " << error.errorString().toStdString();
        return {};
    }
    std::vector<WorkbookSheet> sheets;
    for (const auto &sheetValue : document.array()) {
        const QJsonObject object = sheetValue.toObject();
        WorkbookSheet sheet;
        sheet.name = object.value(u"name").toString();
        for (const auto &rowValue : object.value(u"rows").toArray()) {
            std::vector<WorkbookCell> row;
            for (const auto &cellValue : rowValue.toArray()) {
                const QJsonArray cell = cellValue.toArray();
                // The order within a cell's array is kind, value, format, look.
                row.push_back(
                    {cell.at(0).toString(), cell.at(1).toVariant(), cell.at(2).toString(), cell.at(3).toString()});
            }
            sheet.rows.push_back(std::move(row));
        }
        const QJsonObject widths = object.value(u"widths").toObject();
        for (auto it = widths.begin(); it != widths.end(); ++it)
            sheet.widths.insert(it.key(), it.value().toDouble());
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

} // namespace tavrin
