#pragma once

#include "platform/data/DataSource.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

namespace tavrin {

/// One column of a grid. An empty title shows the field's label.
struct GridColumn {
    QString fieldName;
    QString title;
    /// The title's background; invalid for the style's own.
    QColor titleColor;
    /// In pixels; 0 follows the field's display width.
    int width = 0;
};

/// The rows of a data source's dataset as a table, read in place: showing a page reads that page's cells and never
/// moves the cursor. The row that the dataset stands on is the view's current row.
class TAVRIN_API DataSetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit DataSetModel(QObject *parent = nullptr);
    ~DataSetModel() override;

    [[nodiscard]] TDataSource *DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource *source);
    [[nodiscard]] TDataSet *DataSet() const { return link_.DataSet(); }

    /// Empty: one column for each visible field, in field order.
    [[nodiscard]] const std::vector<GridColumn> &Columns() const { return columns_; }
    void SetColumns(std::vector<GridColumn> columns);
    /// The columns as they are shown now, the automatic ones too.
    [[nodiscard]] const std::vector<GridColumn> &ShownColumns() const { return shown_; }
    void SetTitleColor(int column, const QColor &color);
    /// Null when the column names no field of the dataset.
    [[nodiscard]] TField *FieldOf(int column) const;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex &index) const override;
    /// Moves to the row and writes the text into its field, starting an edit; raises what the field refuses.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

Q_SIGNALS:
    /// The dataset went to another row, or the rows changed.
    void CurrentRowChanged(int row);

private:
    void Rebuild();

    TDataLink link_;
    std::vector<GridColumn> columns_;
    std::vector<GridColumn> shown_;
    std::vector<QPointer<TField>> fields_;
};

/// A grid over a data source. Moving in the grid moves the dataset; typing into a cell edits its field, and leaving
/// the row posts it, as the dataset does.
class TAVRIN_API TDBGrid : public QTableView {
    Q_OBJECT
    Q_PROPERTY(tavrin::TDataSource *DataSource READ DataSource WRITE SetDataSource)

public:
    explicit TDBGrid(QWidget *parent = nullptr);
    ~TDBGrid() override;

    [[nodiscard]] TDataSource *DataSource() const { return model_->DataSource(); }
    void SetDataSource(TDataSource *source);
    [[nodiscard]] DataSetModel &Model() const { return *model_; }
    [[nodiscard]] const std::vector<GridColumn> &Columns() const { return model_->Columns(); }
    void SetColumns(std::vector<GridColumn> columns) { model_->SetColumns(std::move(columns)); }
    /// The field of the current column; null without one.
    [[nodiscard]] TField *SelectedField() const;
    /// The text of the cell editor while a cell is being edited.
    [[nodiscard]] QLineEdit *CellEditor() const { return editor_; }

protected:
    /// A cell editor was made; descendants may watch its keys.
    virtual void EditorCreated(QLineEdit &editor);
    /// Escape, with no cell open, drops the edit of the row.
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    friend class GridDelegate;
    void FollowDataSet(int row);

    DataSetModel *model_;
    QPointer<QLineEdit> editor_;
    bool following_ = false;
};

} // namespace tavrin
