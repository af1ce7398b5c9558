#pragma once

#include "platform/cube/Pivot.h"

#include <QTableWidget>

#include <memory>

namespace tavrin {

/// The grid of a computed cube: row headers at the left, column headers above, one column per measure under each
/// column header, subtotals and totals in bold.
class TAVRIN_API TSliceGrid : public QTableWidget {
    Q_OBJECT

public:
    explicit TSliceGrid(QWidget *parent = nullptr);
    ~TSliceGrid() override;

    /// Shows the cube; null clears the grid.
    void Show(std::shared_ptr<const PivotTable> pivot);
    [[nodiscard]] const std::shared_ptr<const PivotTable> &Pivot() const { return pivot_; }

    /// The grid as its user reads it, cell by cell, with the headers.
    [[nodiscard]] std::vector<QStringList> Texts() const;
    /// Comma-separated, in the system's 8-bit code page, texts quoted where they need it.
    void ExportCsv(const QString &path) const;
    /// A workbook of the kind, numbers kept as numbers.
    void ExportWorkbook(const QString &path, bool openDocument) const;

private:
    std::shared_ptr<const PivotTable> pivot_;
};

} // namespace tavrin
