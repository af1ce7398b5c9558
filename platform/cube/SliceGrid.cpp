/*
 * Lays a computed cube out as a rectangular grid of cells and delivers it to a table widget, a CSV
 * file or a workbook. Show keeps the cube, and both exports build their cells from it again rather
 * than from the widget, so a number reaches them as a value and not as display text. One helper
 * does the layout for all three, which keeps screen and files in the same order. After a Show with
 * null there is no cube, and the exports write no cells.
 */
#include "platform/cube/SliceGrid.h"

#include "platform/core/Files.h"
#include "platform/core/Format.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/desktop/Spreadsheet.h"

#include <QHeaderView>

namespace tavrin {

namespace {

// A key shorter than the depth is the total of the level where it stops. With depth 2, [Norte,
// 2024] gives "Norte / 2024", [Norte] gives "Total Norte" and an empty key gives "Total general".
// With depth 0 the empty key is not shorter, so the text is empty.
QString HeaderText(const PivotKey &key, int depth)
{
    if (key.size() < depth) {
        if (key.isEmpty())
            return QStringLiteral("Total general");
        QStringList parts;
        for (const QVariant &part : key)
            parts << PivotTable::KeyText(part);
        return QStringLiteral("Total ") + parts.join(QStringLiteral(" / "));
    }
    QStringList parts;
    for (const QVariant &part : key)
        parts << PivotTable::KeyText(part);
    return parts.join(QStringLiteral(" / "));
}

/// One cell of the exported grid: a header or label, or a value.
struct GridCell {
    // For a number this is its display form; the exports format or store the value instead.
    QString text;
    QVariant value;
    bool bold = false;
};

// Every line has one label cell plus one cell per column header and measure, so callers may take
// the width from the first line: 3 column headers and 2 measures make 7 cells.
std::vector<std::vector<GridCell>> Cells(const PivotTable &pivot)
{
    const CubeDefinition &definition = pivot.Definition();
    const int rowDepth = int(definition.rows.size());
    const int columnDepth = int(definition.columns.size());
    // A cube without measures still gets one column under each column header; its cells stay empty
    // because no measure is asked for below.
    const int measures = std::max<int>(1, int(definition.measures.size()));
    std::vector<std::vector<GridCell>> grid;
    QStringList rowCaptions;
    for (const QString &field : definition.rows) {
        const auto caption = definition.captions.find(field);
        rowCaptions << (caption != definition.captions.end() && !caption->second.isEmpty() ? caption->second : field);
    }
    std::vector<GridCell> heading{{rowCaptions.join(QStringLiteral(" / ")), {}, true}};
    for (const PivotKey &column : pivot.ColumnHeaders()) {
        for (int m = 0; m < measures; ++m) {
            QString text = HeaderText(column, columnDepth);
            // Without column fields the header text is empty, and the caption then stands alone,
            // without the dash.
            if (!definition.measures.empty())
                text = (text.isEmpty() ? QString() : text + QStringLiteral(" - "))
                       + definition.measures[size_t(m)].caption;
            heading.push_back({text, {}, true});
        }
    }
    grid.push_back(heading);
    for (const PivotKey &row : pivot.RowHeaders()) {
        // Without row fields the grand total's key is as long as the depth, 0, so comparing
        // lengths would not mark it as a total.
        const bool total = row.size() < rowDepth || rowDepth == 0;
        std::vector<GridCell> line{{HeaderText(row, rowDepth), {}, total}};
        for (const PivotKey &column : pivot.ColumnHeaders()) {
            for (int m = 0; m < measures; ++m) {
                const QVariant value = definition.measures.empty() ? QVariant() : pivot.Value(row, column, m);
                line.push_back({HasValue(value) ? FloatToText(ToFloat(value)) : QString(), value,
                                total || column.size() < columnDepth});
            }
        }
        grid.push_back(line);
    }
    return grid;
}

// Quotes a text only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a"b becomes "a""b".
QString CsvField(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

} // namespace

TSliceGrid::TSliceGrid(QWidget *parent) : QTableWidget(parent)
{
    setEditTriggers(NoEditTriggers);
    horizontalHeader()->setVisible(false);
    verticalHeader()->setVisible(false);
}

TSliceGrid::~TSliceGrid() = default;

void TSliceGrid::Show(std::shared_ptr<const PivotTable> pivot)
{
    pivot_ = std::move(pivot);
    clear();
    if (!pivot_) {
        // clear() removes the items but keeps the table's dimensions, so they are set to zero
        // separately.
        setRowCount(0);
        setColumnCount(0);
        return;
    }
    const auto cells = Cells(*pivot_);
    setRowCount(int(cells.size()));
    setColumnCount(cells.empty() ? 0 : int(cells.front().size()));
    for (int r = 0; r < int(cells.size()); ++r) {
        for (int c = 0; c < int(cells[r].size()); ++c) {
            const GridCell &cell = cells[r][c];
            auto *item = new QTableWidgetItem(cell.text);
            if (c > 0 && r > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (cell.bold || r == 0 || c == 0) {
                QFont font = item->font();
                font.setBold(cell.bold || r == 0);
                item->setFont(font);
            }
            // The table takes ownership of the item.
            setItem(r, c, item);
        }
    }
    resizeColumnsToContents();
}

std::vector<QStringList> TSliceGrid::Texts() const
{
    std::vector<QStringList> out;
    for (int r = 0; r < rowCount(); ++r) {
        QStringList line;
        for (int c = 0; c < columnCount(); ++c)
            line << (item(r, c) != nullptr ? item(r, c)->text() : QString());
        out.push_back(line);
    }
    return out;
}

void TSliceGrid::ExportCsv(const QString &path) const
{
    QString text;
    if (pivot_) {
        for (const auto &line : Cells(*pivot_)) {
            QStringList fields;
            // The number is formatted anew with the invariant formats, so the file does not depend
            // on the formats used on screen.
            for (const GridCell &cell : line)
                fields << CsvField(HasValue(cell.value) ? FloatToText(ToFloat(cell.value), InvariantFormats())
                                                        : cell.text);
            text += fields.join(u',') + QStringLiteral("\r\n");
        }
    }
    ReplaceFile(path, ToCodePage(text));
}

void TSliceGrid::ExportWorkbook(const QString &path, bool openDocument) const
{
    WorkbookWriter writer(openDocument ? WorkbookKind::Ods : WorkbookKind::Biff, path);
    writer.AddSheet(QStringLiteral("Cubo"));
    const int bold = writer.AddStyle({{}, true});
    const int number = writer.AddStyle({QStringLiteral("#,##0.00")});
    const int boldNumber = writer.AddStyle({QStringLiteral("#,##0.00"), true});
    if (pivot_) {
        const auto cells = Cells(*pivot_);
        // Checked before the first cell is written, so a cube that is too large raises an error
        // instead of ending up cut off.
        if (int(cells.size()) > writer.MaxRows() || (!cells.empty() && int(cells.front().size()) > writer.MaxColumns()))
            throw FileError(QStringLiteral("El cubo no cabe en una hoja de este formato."));
        for (int r = 0; r < int(cells.size()); ++r) {
            for (int c = 0; c < int(cells[r].size()); ++c) {
                const GridCell &cell = cells[r][c];
                // A null value has an empty text too, so it leaves its cell unwritten.
                if (HasValue(cell.value))
                    writer.WriteNumber(r, c, ToFloat(cell.value), cell.bold ? boldNumber : number);
                else if (!cell.text.isEmpty())
                    writer.WriteText(r, c, cell.text, cell.bold ? bold : 0);
            }
        }
    }
    writer.Close();
}

} // namespace tavrin
