#pragma once

// Internal to the query components: the condition grids of the query dialog and the operators that its menu offers.

#include <QStyledItemDelegate>
#include <QTableWidget>

class QMenu;

namespace tavrin::qbe {

inline constexpr int expressionColumn = 1;
inline constexpr int typeColumn = 2;
inline constexpr int nameColumn = 3;
inline constexpr char statusLetters[] = {'A', 'I', 'P', 'J', 'B'};

struct OperatorItem {
    const char *shown;
    const char *code;
};

inline constexpr OperatorItem operatorItems[] = {
    {"x = y, Igual", "="},
    {"x <> y, No Igual", "<>"},
    {"x > y, Mayor que", ">"},
    {"x >= y, Mayor o Igual que", ">= "},
    {"x < y, Menor que", "< "},
    {"x <= y, Menor o Igual que", "<= "},
    {"IS NULL, Nulo", "IS NULL"},
    {"IS NOT NULL, No Nulo", "IS NOT NULL"},
    {"x IN (a,b,c ... ), Incluido en", "IN ( ) "},
    {"x between a and b, Entre", "between    and"},
    {"x not between a and b, No este entre", "not between   and"},
    {"x = y or x = z, o", " or "},
    {"expr(), Expresión", "EXPR( )"},
    {"x = y AND x = z, y", " and "},
};

// The grids' editors carry the operator menu in place of the editor's own.
class OperatorDelegate : public QStyledItemDelegate {
public:
    OperatorDelegate(QMenu &menu, QObject *parent) : QStyledItemDelegate(parent), menu_(menu) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    QMenu &menu_;
};

/// A grid of conditions, one row a label, whose expression cells offer the operator menu; disabled until its filter
/// is chosen.
[[nodiscard]] QTableWidget *FilterGrid(QWidget *parent, const QStringList &labels, QMenu &menu);
[[nodiscard]] QString CellText(const QTableWidget &grid, int row, int column);
void SetCellText(QTableWidget &grid, int row, int column, const QString &text);
/// Whether any row of the grid has an expression.
[[nodiscard]] bool GridHasExpression(const QTableWidget &grid);

} // namespace tavrin::qbe
