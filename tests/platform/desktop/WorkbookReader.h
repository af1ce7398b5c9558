#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

#include <vector>

namespace tavrin {

/// One cell as a spreadsheet program reads it back.
struct WorkbookCell {
    /// "text", "number", "date" (an ISO text), "bool" or "empty".
    QString kind = QStringLiteral("empty");
    QVariant value;
    QString format;
    /// The background and the left line of an ".xlsx" cell, as "C0C0C0 double 000000"; empty when plain.
    QString look;
};

struct WorkbookSheet {
    QString name;
    std::vector<std::vector<WorkbookCell>> rows;
    /// By column letter, where a width was set.
    QMap<QString, double> widths;

    /// An empty cell beyond what was written.
    [[nodiscard]] WorkbookCell At(int row, int column) const;
};

/// Reads a workbook (".xlsx", ".ods" or ".xls") with the system's Python readers; fails the test when it cannot
/// be read.
[[nodiscard]] std::vector<WorkbookSheet> ReadWorkbook(const QString &path);

} // namespace tavrin
