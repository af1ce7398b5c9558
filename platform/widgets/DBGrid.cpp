/*
 * Shows a dataset as a table and keeps the grid's current cell and the dataset's position on the
 * same row, whichever of them moves. The model turns the data link's callbacks into model signals
 * and reads cell text through the fields. A cell edit runs from the delegate's line edit through
 * setData into the field of the current record. Moves made in the grid reach the dataset in
 * currentChanged, and moves of the dataset come back through CurrentRowChanged to FollowDataSet,
 * with following_ breaking the circle.
 */
#include "platform/widgets/DBGrid.h"

#include "platform/core/Errors.h"
#include "platform/widgets/FieldControl.h"
#include "platform/widgets/MessageBox.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTimer>

namespace tavrin {

DataSetModel::DataSetModel(QObject *parent) : QAbstractTableModel(parent)
{
    link_.OnActiveChange = [this] { Rebuild(); };
    link_.OnLayoutChange = [this] { Rebuild(); };
    link_.OnDataSetChange = [this] { Rebuild(); };
    link_.OnScroll = [this] {
        if (const TDataSet *dataSet = DataSet())
            Q_EMIT CurrentRowChanged(dataSet->Position());
    };
    // Starting or ending an edit changes the row marker but no cell, so just that header section
    // is repainted.
    link_.OnEditingChange = [this] {
        if (const TDataSet *dataSet = DataSet(); dataSet && dataSet->Position() >= 0)
            Q_EMIT headerDataChanged(Qt::Vertical, dataSet->Position(), dataSet->Position());
    };
    link_.OnRecordChange = [this](TField *field) {
        const TDataSet *dataSet = DataSet();
        if (!dataSet || dataSet->Position() < 0 || shown_.empty())
            return;
        const int row = dataSet->Position();
        if (row >= rowCount()) {
            // An insert added a row that the view has not heard of yet.
            Rebuild();
            return;
        }
        // Without a field, or with one that has no column here, the whole row is refreshed;
        // otherwise the range narrows to the field's column.
        int first = 0;
        int last = columnCount() - 1;
        if (field) {
            for (int column = 0; column < int(fields_.size()); ++column) {
                if (fields_[column] == field)
                    first = last = column;
            }
        }
        Q_EMIT dataChanged(index(row, first), index(row, last));
        Q_EMIT headerDataChanged(Qt::Vertical, row, row);
    };
}

DataSetModel::~DataSetModel() = default;

void DataSetModel::SetDataSource(TDataSource *source)
{
    link_.SetDataSource(source);
    Rebuild();
}

void DataSetModel::SetColumns(std::vector<GridColumn> columns)
{
    columns_ = std::move(columns);
    Rebuild();
}

void DataSetModel::SetTitleColor(int column, const QColor &color)
{
    if (column < 0 || column >= int(shown_.size()) || shown_[column].titleColor == color)
        return;
    shown_[column].titleColor = color;
    // Rebuild copies columns_ over shown_, so the colour is stored in both to outlast a reset.
    // Where the columns come from the dataset, columns_ is empty and the colour lasts until the
    // next Rebuild.
    if (column < int(columns_.size()))
        columns_[column].titleColor = color;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

TField *DataSetModel::FieldOf(int column) const
{
    return column >= 0 && column < int(fields_.size()) ? fields_[column].data() : nullptr;
}

// Fills shown_ and fields_ in step, so that one column number serves both. Set columns win over
// the dataset's own visible fields. With no active dataset they still appear, with their titles
// and null fields, which is why callers of FieldOf test its result.
void DataSetModel::Rebuild()
{
    beginResetModel();
    shown_.clear();
    fields_.clear();
    const TDataSet *dataSet = link_.Active() ? DataSet() : nullptr;
    if (!columns_.empty()) {
        shown_ = columns_;
        for (const GridColumn &column : shown_)
            fields_.emplace_back(dataSet ? dataSet->FindField(column.fieldName) : nullptr);
    } else if (dataSet) {
        for (TField *field : dataSet->Fields()) {
            if (!field->Visible())
                continue;
            shown_.push_back({field->FieldName(), {}, {}, 0});
            fields_.emplace_back(field);
        }
    }
    endResetModel();
    // A reset makes the view forget its current cell, so the row is announced again once the reset
    // is over.
    if (dataSet)
        Q_EMIT CurrentRowChanged(dataSet->Position());
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent answers 0.
    if (parent.isValid() || !link_.Active() || !DataSet())
        return 0;
    return DataSet()->RowCount();
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(shown_.size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    const TField *field = FieldOf(index.column());
    if (!field || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        QString text;
        Guarded([&] { text = DisplayTextAt(*field, index.row()); });
        return text;
    }
    case Qt::EditRole: {
        QString text;
        Guarded([&] {
            // Text() reads the record the dataset stands on, so the text of another row is taken
            // while the Peek for that row exists, up to the end of the lambda.
            const TDataSet::Peek peek(field->DataSet(), index.row());
            text = field->Text();
        });
        return text;
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(field->Alignment() | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        const TDataSet *dataSet = DataSet();
        // Just the dataset's current row has a marker: inserting, editing or merely current. The
        // other rows get an empty header.
        if (role != Qt::DisplayRole || !dataSet || section != dataSet->Position())
            return {};
        switch (dataSet->State()) {
        case DataSetState::Insert:
            return QStringLiteral("✱");
        case DataSetState::Edit:
            return QStringLiteral("✎");
        default:
            return QStringLiteral("▶");
        }
    }
    if (section < 0 || section >= int(shown_.size()))
        return {};
    const GridColumn &column = shown_[section];
    switch (role) {
    case Qt::DisplayRole:
        // The title falls back from the column's own text to the field's label, and to the field
        // name when there is no field.
        if (!column.title.isEmpty())
            return column.title;
        if (const TField *field = FieldOf(section))
            return field->DisplayLabel();
        return column.fieldName;
    case Qt::BackgroundRole:
        return column.titleColor.isValid() ? QVariant(column.titleColor) : QVariant();
    default:
        return {};
    }
}

// A cell can be edited when its field is neither calculated nor read-only and both the link and
// the dataset allow changes. Other cells can still be selected.
Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const TField *field = FieldOf(index.column());
    if (field && field->Kind() != FieldKind::Calculated && !field->ReadOnly() && !link_.ReadOnly()
        && field->DataSet().CanModify())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TField *field = FieldOf(index.column());
    TDataSet *dataSet = DataSet();
    if (role != Qt::EditRole || !field || !dataSet)
        return false;
    // The field writes to the current record, so the dataset goes to the cell's row first: from
    // row 2 to a cell in row 5 it moves by 3.
    if (dataSet->Position() != index.row())
        dataSet->MoveBy(index.row() - dataSet->Position());
    const QString text = value.toString();
    // Unchanged text counts as success before Edit is called, so it doesn't put the dataset into
    // editing.
    if (field->Text() == text)
        return true;
    if (!link_.Edit())
        return false;
    field->SetText(text);
    return true;
}

/// Edits a cell with a line edit that takes no more characters than the field, and gives the user back what was
/// typed when the field refuses it.
class GridDelegate : public QStyledItemDelegate {
public:
    // The grid is also the delegate's parent and deletes it, so the reference doesn't outlive the
    // grid.
    explicit GridDelegate(TDBGrid &grid) : QStyledItemDelegate(&grid), grid_(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        // The limit applies to text fields with a size above 0; other editors keep Qt's default
        // length.
        if (const TField *field = grid_.Model().FieldOf(index.column());
            field && IsTextType(field->DataType()) && field->Size() > 0)
            editor->setMaxLength(field->Size());
        grid_.editor_ = editor;
        grid_.EditorCreated(*editor);
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<QLineEdit *>(editor)->setText(index.data(Qt::EditRole).toString());
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const QString text = static_cast<QLineEdit *>(editor)->text();
        // Opening a cell and leaving it untouched must not start an edit of the record.
        if (text == index.data(Qt::EditRole).toString())
            return;
        // No exception may leave this call, which Qt makes while closing the editor. An Abort ends
        // silently; any other error is shown later, with the typed text carried along in the
        // lambda. Since the grid is the timer's context, nothing runs if the grid is gone by then.
        try {
            model->setData(index, text, Qt::EditRole);
        } catch (const Abort &) {
        } catch (const std::exception &error) {
            // The editor closes after this; once it has, the user is told and gets the cell back as typed.
            QTimer::singleShot(
                0, &grid_, [grid = &grid_, index = QPersistentModelIndex(index), text, message = MessageOf(error)] {
                    ShowMessageBox(message, MessageKind::Error, unsigned(MessageButton::Ok), {}, grid->window());
                    // The model may have been reset while the message box was open, which makes
                    // the persistent index invalid; there is then no cell to return to.
                    if (!index.isValid())
                        return;
                    grid->setCurrentIndex(index);
                    grid->edit(index);
                    // The new editor opens with the field's stored text, so the refused text is
                    // put in over it.
                    if (QLineEdit *again = grid->CellEditor())
                        again->setText(text);
                });
        }
    }

private:
    TDBGrid &grid_;
};

TDBGrid::TDBGrid(QWidget *parent) : QTableView(parent), model_(new DataSetModel(this))
{
    setModel(model_);
    setItemDelegate(new GridDelegate(*this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Every row is as high as the others, so that no row count makes scrolling or painting slower.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("MM")));
    horizontalHeader()->setHighlightSections(false);
    connect(model_, &DataSetModel::CurrentRowChanged, this, &TDBGrid::FollowDataSet);
    // Connected after setModel, so it runs once the view and its header have handled the reset and
    // the sections exist. Widths are therefore set anew on each reset.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        const QFontMetrics metrics = fontMetrics();
        for (int column = 0; column < model_->columnCount(); ++column) {
            const GridColumn &shown = model_->ShownColumns()[column];
            int width = shown.width;
            if (width <= 0) {
                const TField *field = model_->FieldOf(column);
                // With a display width of 40, 24 characters count; at 7 pixels each that is 168,
                // and a title 90 pixels wide leaves it so. The 16 added make 184.
                const int characters = field ? std::clamp(field->DisplayWidth(), 4, 24) : 10;
                const QString title = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
                width = std::max(characters * metrics.averageCharWidth(), metrics.horizontalAdvance(title)) + 16;
            }
            setColumnWidth(column, width);
        }
    });
}

TDBGrid::~TDBGrid() = default;

void TDBGrid::SetDataSource(TDataSource *source)
{
    model_->SetDataSource(source);
}

TField *TDBGrid::SelectedField() const
{
    // With no current cell, the first column's field is the answer, or null if there is none.
    return model_->FieldOf(currentIndex().isValid() ? currentIndex().column() : 0);
}

// Called by the delegate with each new cell editor, before the cell's text is put in it; does
// nothing here.
void TDBGrid::EditorCreated(QLineEdit &) {}

void TDBGrid::keyPressEvent(QKeyEvent *event)
{
    TDataSet *dataSet = model_->DataSet();
    // While a cell editor is open, Escape belongs to it. Pressed outside one, it cancels the
    // changes to the whole record.
    if (event->key() == Qt::Key_Escape && state() != QAbstractItemView::EditingState && dataSet && dataSet->Editing()) {
        Guarded([&] { dataSet->Cancel(); });
        return;
    }
    QTableView::keyPressEvent(event);
}

void TDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    TDataSet *dataSet = model_->DataSet();
    // When FollowDataSet itself moves the current cell, the dataset already stands there and must
    // not be moved again. A change of column within the row doesn't concern it either.
    if (following_ || !current.isValid() || !dataSet || current.row() == dataSet->Position())
        return;
    Guarded([&] { dataSet->MoveBy(current.row() - dataSet->Position()); });
    // A post that was refused keeps the dataset where it was, and so the grid.
    if (dataSet->Position() != current.row())
        QTimer::singleShot(0, this, [this] {
            if (const TDataSet *dataSet = model_->DataSet())
                FollowDataSet(dataSet->Position());
        });
}

void TDBGrid::FollowDataSet(int row)
{
    if (following_)
        return;
    following_ = true;
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    // Keeps the column the user is in. An empty dataset or a row the model doesn't have leaves the
    // current cell alone.
    if (row >= 0 && row < model_->rowCount() && column < model_->columnCount())
        setCurrentIndex(model_->index(row, column));
    following_ = false;
    // The marker depends on the dataset's position, which moves without a model signal for the
    // header, so cells and row header are repainted even when the current cell stayed.
    viewport()->update();
    verticalHeader()->viewport()->update();
}

} // namespace tavrin
