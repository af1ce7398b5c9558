/*
 * Builds the two-column condition tables, with fixed labels in column 0 and typed expressions in
 * column 1, and reads and writes their cells. One operator menu serves both the grid's empty
 * surface and any open cell editor, the latter through the column's delegate. The grid and its
 * delegate only refer to that menu, so it must outlive them.
 */
#include "components/query/QbeGrid.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

namespace tavrin::qbe {

QWidget *OperatorDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    // Qt's standard editor is kept and only its context menu changes: the custom policy makes it
    // emit a signal instead of showing its own menu. With the editor as the connection's context,
    // the connection ends when the editor is destroyed.
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(editor, &QWidget::customContextMenuRequested, editor,
                     [this, editor](const QPoint &at) { menu_.exec(editor->mapToGlobal(at)); });
    return editor;
}

// Tab keeps what was typed and goes on to the next control, as it does from the grid itself: the arrows and F2
// move through the rows, and a Tab that only stepped from cell to cell would never leave the grid.
bool OperatorDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // In an item view the editor is a child of the viewport, whose parent is the view. The
            // view is looked up before closeEditor, which gives the editor up.
            QWidget *view = editor->parentWidget() ? editor->parentWidget()->parentWidget() : nullptr;
            // Committing must come before closing, since closing alone would drop the typed text.
            Q_EMIT commitData(editor);
            Q_EMIT closeEditor(editor, NoHint);
            if (view) {
                QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers());
                QCoreApplication::sendEvent(view, &again);
            }
            // The base filter must not see this Tab as well: it would commit and open the editor
            // of the next cell.
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

QTableWidget *FilterGrid(QWidget *parent, const QStringList &labels, QMenu &menu)
{
    auto *grid = new QTableWidget(int(labels.size()), 2, parent);
    grid->setHorizontalHeaderLabels({QStringLiteral("DESCRIPCION"), QStringLiteral("EXPRESION QBE")});
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(0, 180);
    grid->setTabKeyNavigation(false);
    // The table does not take ownership of a delegate; passing the grid as its parent ties their
    // lifetimes.
    grid->setItemDelegateForColumn(1, new OperatorDelegate(menu, grid));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the position in viewport coordinates, so the viewport maps it.
    QObject::connect(grid, &QWidget::customContextMenuRequested, grid,
                     [grid, &menu](const QPoint &at) { menu.exec(grid->viewport()->mapToGlobal(at)); });
    for (int row = 0; row < labels.size(); ++row) {
        auto *label = new QTableWidgetItem(labels[row]);
        // Enabled alone leaves the label readable but neither selectable nor editable.
        label->setFlags(Qt::ItemIsEnabled);
        grid->setItem(row, 0, label);
        grid->setItem(row, 1, new QTableWidgetItem());
    }
    grid->setEnabled(false);
    return grid;
}

QString CellText(const QTableWidget &grid, int row, int column)
{
    const QTableWidgetItem *item = grid.item(row, column);
    return item ? item->text() : QString();
}

void SetCellText(QTableWidget &grid, int row, int column, const QString &text)
{
    if (QTableWidgetItem *item = grid.item(row, column))
        item->setText(text);
    else
        grid.setItem(row, column, new QTableWidgetItem(text));
}

bool GridHasExpression(const QTableWidget &grid)
{
    for (int row = 0; row < grid.rowCount(); ++row) {
        // The text is not trimmed, so a cell holding a single blank counts as an expression.
        if (!CellText(grid, row, 1).isEmpty())
            return true;
    }
    return false;
}

} // namespace tavrin::qbe
