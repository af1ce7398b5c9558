/*
 * Runs the query-by-example dialog as one round trip. FboGn_LlamarQBE copies the request into
 * members, ejecutarQBE fills the grids from it and shows the dialog modally, and after acceptance
 * the cells, sort entries and tick boxes are read back into a criterion and a filter record. Grid
 * rows run parallel to the caller's field list, so row n always means field n. An untouched date
 * row holds the date format as a hint, and formatoSesion_ remembers which format that was.
 * TryAccept rehearses the whole conversion before it closes the dialog. Saved queries live in a
 * SavedQueries object, with the history list and consultas_ kept in step with it.
 */
#include "components/query/KQbe.h"
#include "components/query/QbeGrid.h"

#include "components/buttons/KsFecha.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/widgets/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavrin {

using namespace qbe;

namespace {

QIcon FolderIcon(bool open)
{
    return QIcon(open ? QStringLiteral(":/pictures/CARPETAA.svg") : QStringLiteral(":/pictures/CARPETA.svg"));
}

} // namespace

// Built once from operatorItems and shared by later calls. The position in this list is the index
// that the menu actions pass to AppendOperator, so both must keep the order of operatorItems.
const QStringList &TKQBE::OperatorCodes()
{
    static const QStringList codes = [] {
        QStringList list;
        for (const OperatorItem &item : operatorItems)
            list << QString::fromUtf8(item.code);
        return list;
    }();
    return codes;
}

TKQBE::TKQBE(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("KQBE"));
    setWindowTitle(QStringLiteral("TAVRIN QBE - Query by Example Ver 16.0.1.1"));
    setToolTip(QStringLiteral("Escriba las letras del Campo que esta buscando "));
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(8);
    setFont(arial);
    resize(636, 366);

    // Comes first because both page builders hand *operatorMenu_ to their grids.
    BuildOperatorMenu();
    pages_ = new QTabWidget(this);
    auto *general = new QWidget(pages_);
    filterPage_ = new QWidget(pages_);
    // The tab positions matter: ejecutarQBE shows or hides the filter page as index 1, and
    // showEvent tests for the general page as index 0.
    pages_->addTab(general, QStringLiteral("&General"));
    pages_->addTab(filterPage_, QStringLiteral("&Consultas"));
    BuildGeneralPage(*general);
    BuildFilterPage(*filterPage_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(pages_);

    // Keeps the part after the last "::", so an owner of class "tavrin::TKSample" gives
    // "TKSample". SetupConsultas opens the saved queries under this name, so renaming an owner
    // class changes the name its queries are looked up by.
    nameOwner_ = owner ? QString::fromLatin1(owner->metaObject()->className()).section(QStringLiteral("::"), -1)
                       : QStringLiteral("TKQBE");
}

TKQBE::~TKQBE() = default;

// The members are loaded first because ejecutarQBE and the slots read them while the dialog is
// open. When the user cancels, the criterion is empty and call.sql keeps its text; the filters go
// back as they came, apart from the cut to capacity.
bool TKQBE::FboGn_LlamarQBE(QbeCall &call)
{
    boNmContr_ = call.nmContr;
    boBiEmple_ = call.biEmple;
    restringe_ = call.restringir;
    pregTodo_ = true;
    formatoFecha_ = call.formatoFecha;
    SetupConsultas();
    permiteFiltros_ = call.permiteFiltro;
    filters_ = call.filters;
    TListaCampos empty;
    TListaCampos &fields = call.campos ? *call.campos : empty;
    // A qualifier is kept for a single table whose fields include COD_EMPL. "BI_EMPLE" becomes
    // "BI_EMPLE.", while a list such as "A,B" names no single table and leaves it empty.
    if (call.tabla.contains(u','))
        tabla_.clear();
    else if (QbeHasField(fields, u"COD_EMPL"))
        tabla_ = call.tabla + u'.';
    else
        tabla_.clear();

    QString criterion;
    const bool accepted = ejecutarQBE(fields, call.clauswhere, criterion);
    call.sql += criterion;
    // The caller keeps at most capacity letters: with a capacity of 2, five ticked boxes come back
    // as the first two letters.
    filters_.indicador = filters_.indicador.left(call.capacity);
    call.filters = filters_;
    return accepted;
}

// The dialog object can serve several calls, so the cells, tick boxes, tab visibility and sort
// list are set afresh where they apply. Nothing is written to filters_ or to the caller's fields
// until the dialog has been accepted.
bool TKQBE::ejecutarQBE(TListaCampos &fields, int clauswhere, QString &sql)
{
    sql.clear();
    fields_ = &fields;
    // Freezes the format for this showing. The operator menu can change formatoFecha_ while the
    // dialog is open, yet the hints already in the cells must still be recognised as hints.
    formatoSesion_ = formatoFecha_;
    grid_->setRowCount(int(fields.size()));
    for (int row = 0; row < int(fields.size()); ++row) {
        const TArCampos &field = fields[std::size_t(row)];
        auto *description = new QTableWidgetItem(field.lStDescCampo.Text());
        description->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid_->setItem(row, 0, description);
        // The expression from the previous search comes back. An empty date field shows the format
        // instead, for example "dd/mm/yyyy", which AllCriteriaEmpty and the criterion builder are
        // told to treat as a hint.
        QString expression = field.lStValoCampo.Text();
        if (expression.isEmpty() && field.lStTipoCampo.Text() == u"D")
            expression = formatoSesion_;
        grid_->setItem(row, expressionColumn, new QTableWidgetItem(expression));
        for (const auto &[column, text] :
             {std::pair{typeColumn, field.lStTipoCampo.Text()}, std::pair{nameColumn, field.lStNombCampo.Text()}}) {
            auto *item = new QTableWidgetItem(text);
            // Leaving out ItemIsEditable keeps these cells read-only although the grid opens
            // editors on all triggers. The name cell has to stay intact because saved queries and
            // sort entries are keyed by it.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            grid_->setItem(row, column, item);
        }
    }

    if (permiteFiltros_) {
        const QString letters = filters_.indicador.trimmed();
        for (int i = 0; i < 5; ++i)
            status_[i]->setChecked(letters.contains(QLatin1Char(statusLetters[i])));
        contractBox_->setChecked(filters_.contratos);
        employeeBox_->setChecked(filters_.empleados);
        // Called directly because a check box emits toggled only when its state changes. It has to
        // run before the values are restored, since it blanks the grid of an unticked box.
        SetFilterEnabled(*contractBox_, *contractGrid_);
        SetFilterEnabled(*employeeBox_, *employeeGrid_);
        if (filters_.contratos) {
            for (int row = 0; row < QbeJoinFilters::contractCount; ++row)
                SetCellText(*contractGrid_, row, 1, filters_.contrato[std::size_t(row)]);
        }
        if (filters_.empleados) {
            for (int row = 0; row < QbeJoinFilters::employeeCount; ++row)
                SetCellText(*employeeGrid_, row, 1, filters_.empleado[std::size_t(row)]);
        }
        // With additional filters offered, the qualifier travels without its dot: "BI_EMPLE." is
        // reduced to "BI_EMPLE".
        const qsizetype dot = tabla_.indexOf(u'.');
        if (dot >= 0)
            tabla_.remove(dot, 1);
        // When the base statement already names NM_CONTR, the filter page is shown whatever the
        // fields are. Otherwise it needs COD_EMPL among them.
        if (boNmContr_) {
            pages_->setTabVisible(1, true);
            filterTabs_->setTabVisible(0, false);
            filterTabs_->setTabVisible(1, true);
            statusGroup_->hide();
        } else {
            pages_->setTabVisible(1, QbeHasField(fields, u"COD_EMPL"));
            filterTabs_->setTabVisible(0, true);
            filterTabs_->setTabVisible(1, !boBiEmple_);
            statusGroup_->show();
        }
    } else {
        pages_->setTabVisible(1, false);
    }

    // The sort order is not carried over from the last search, unlike the expressions, which
    // return through the fields.
    sortList_->clear();
    if (ShowModal(*this) != QDialog::Accepted)
        return false;

    // AsignarFiltroAdicional appends letters to this string, so it has to start empty or the
    // letters of the previous search would stay in front.
    filters_.indicador.clear();
    filters_.contratos = contractBox_->isChecked();
    filters_.empleados = employeeBox_->isChecked();
    // A ticked box whose grid holds no expression filters nothing, so the flag goes back to the
    // caller as false.
    if (filters_.contratos && !GridHasExpression(*contractGrid_)) {
        filters_.contratos = false;
        ClearFilterGrid(*contractGrid_);
    }
    if (filters_.empleados && !GridHasExpression(*employeeGrid_)) {
        filters_.empleados = false;
        ClearFilterGrid(*employeeGrid_);
    }
    AsignarFiltroAdicional();
    // The same conversion that TryAccept rehearsed, now on the caller's own list and with the
    // caller's clauswhere.
    sql = AsignarSQL(fields, clauswhere);
    return true;
}

// Copies both filter grids row by row, so the row order must match the arrays of QbeJoinFilters.
// Status letters are added in box order: ticking the first and third boxes yields statusLetters[0]
// followed by statusLetters[2].
void TKQBE::AsignarFiltroAdicional()
{
    for (int row = 0; row < QbeJoinFilters::contractCount; ++row)
        filters_.contrato[std::size_t(row)] = CellText(*contractGrid_, row, 1);
    for (int row = 0; row < QbeJoinFilters::employeeCount; ++row)
        filters_.empleado[std::size_t(row)] = CellText(*employeeGrid_, row, 1);
    for (int i = 0; i < 5; ++i) {
        if (status_[i]->isChecked())
            filters_.indicador += QLatin1Char(statusLetters[i]);
    }
}

// Gathers what the user wrote, one expression per field in row order and the sort entries from top
// to bottom, and leaves the SQL to the free function of the same name. The list is passed as
// modifiable, which is why TryAccept works on a copy.
QString TKQBE::AsignarSQL(TListaCampos &fields, int clauswhere)
{
    QbeCriteriaInput input;
    for (int row = 0; row < grid_->rowCount(); ++row)
        input.expressions << Expression(row);
    for (int i = 0; i < sortList_->count(); ++i)
        input.sortEntries << sortList_->item(i)->text();
    input.clauswhere = clauswhere;
    input.tabla = tabla_;
    input.dateHint = formatoSesion_;
    // The namespace is spelled out because the member function hides the free one inside the
    // class.
    return tavrin::AsignarSQL(fields, input);
}

// Looks at the general grid alone; the additional filters do not count. A date row still showing
// "dd/mm/yyyy" under that session format is empty, while "> 5" in any row makes the answer false.
bool TKQBE::AllCriteriaEmpty() const
{
    for (int row = 0; row < grid_->rowCount(); ++row) {
        const QString expression = Expression(row);
        if (!expression.isEmpty() && expression != formatoSesion_)
            return false;
    }
    return true;
}

// The checks run in a fixed order: commit the open cell, settle whether to ask, refuse or confirm
// an empty search, then rehearse the conversion. Every return before accept() leaves the dialog
// open with the user's text in place.
void TKQBE::TryAccept(bool fromAceptar)
{
    // Whatever is being typed in a grid counts: moving the focus hands it to the grid.
    if (QWidget *focus = QApplication::focusWidget();
        focus && focus->parentWidget() && qobject_cast<QAbstractItemView *>(focus->parentWidget()->parentWidget()))
        qobject_cast<QAbstractItemView *>(focus->parentWidget()->parentWidget())->setFocus();
    // With the Aceptar button, a ticked filter or status box already narrows the search, so the
    // question about all records is dropped. Enter passes false and leaves pregTodo_ as it is.
    // FboGn_LlamarQBE sets it to true again for the next call.
    if (fromAceptar
        && (contractBox_->isChecked() || employeeBox_->isChecked()
            || std::any_of(std::begin(status_), std::end(status_),
                           [](const QCheckBox *box) { return box->isChecked(); })))
        pregTodo_ = false;
    if (AllCriteriaEmpty()) {
        // Tested before the question, so a mandatory criterion cannot be answered away with Yes. A
        // ticked additional filter does not satisfy it either, because the general grid is what is
        // tested.
        if (restringe_) {
            ShowMessageBox(QStringLiteral("Query Restringido a Filtrar Siempre"), MessageKind::Warning,
                           unsigned(MessageButton::Ok), QString(), this);
            return;
        }
        if (pregTodo_
            && ShowMessageBox(QStringLiteral("Consulta Todos los Registros ?"), MessageKind::Confirmation,
                              MessageButton::Yes | MessageButton::No, QString(), this)
                   != MessageButton::Yes)
            return;
    }
    // A criterion that cannot be spliced keeps the dialog open, so the user can mend it.
    try {
        // A copy, so an attempt that is refused leaves no trace in the caller's fields. The
        // resulting SQL is thrown away, hence the plain 0 for clauswhere.
        TListaCampos trial = fields_ ? *fields_ : TListaCampos();
        (void)AsignarSQL(trial, 0);
        // Also thrown away: the calls are made for the ConversionError they may raise, whose
        // message the user then sees. Other errors pass on to the caller.
        QString conditions;
        for (int row = 0; row < QbeJoinFilters::contractCount; ++row)
            QbeJoin::CondicionAdicional(QStringLiteral("NM_CONTR"), conditions,
                                        QString::fromLatin1(QbeContractColumns()[std::size_t(row)].column),
                                        CellText(*contractGrid_, row, 1),
                                        QString::fromUtf8(QbeContractColumns()[std::size_t(row)].label));
        for (int row = 0; row < QbeJoinFilters::employeeCount; ++row)
            QbeJoin::CondicionAdicional(QStringLiteral("BI_EMPLE"), conditions,
                                        QString::fromLatin1(QbeEmployeeColumns()[std::size_t(row)].column),
                                        CellText(*employeeGrid_, row, 1),
                                        QString::fromUtf8(QbeEmployeeColumns()[std::size_t(row)].label));
    } catch (const ConversionError &error) {
        ShowMessageBox(error.Message(), MessageKind::Warning, unsigned(MessageButton::Ok), QString(), this);
        return;
    }
    accept();
}

QString TKQBE::Expression(int row) const
{
    return CellText(*grid_, row, expressionColumn);
}

void TKQBE::SetExpression(int row, const QString &text)
{
    SetCellText(*grid_, row, expressionColumn, text);
}

// Tells which grid the operator menu should write to. An open cell editor is a descendant of its
// grid, so it counts as focus in that grid; with the focus anywhere else the general grid is
// taken.
QTableWidget *TKQBE::FocusedGrid() const
{
    for (QTableWidget *grid : {contractGrid_, employeeGrid_}) {
        if (grid->hasFocus() || grid->isAncestorOf(QApplication::focusWidget()))
            return grid;
    }
    return grid_;
}

// Adds the code behind what is already written, unlike ChooseOperator, which replaces the whole
// expression.
void TKQBE::AppendOperator(int index)
{
    QTableWidget *grid = FocusedGrid();
    const int row = grid->currentRow();
    if (row < 0)
        return;
    const int column = grid == grid_ ? expressionColumn : 1;
    const QString code = OperatorCodes()[index];
    // While a cell is being edited the code has to go into the editor. Written to the item, it
    // would be overwritten when the editor hands over its own text.
    if (auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget()); editor && grid->isAncestorOf(editor)) {
        editor->setText(editor->text() + code);
        editor->setCursorPosition(int(editor->text().size()));
        return;
    }
    SetCellText(*grid, row, column, CellText(*grid, row, column) + code);
}

// Replaces the current row's expression with the code stored behind the chosen entry, not with the
// text shown in the list.
void TKQBE::ChooseOperator(int index)
{
    const int row = grid_->currentRow();
    if (row >= 0 && index >= 0)
        SetExpression(row, operators_->itemData(index).toString());
}

// Takes the first row whose description contains the text, ignoring case: "emp" finds "Codigo
// Empleado". The match becomes current in the expression column, so operators and dates chosen
// next apply to that field. With no match the current row stays.
void TKQBE::FindField(const QString &text)
{
    if (text.isEmpty())
        return;
    const QString wanted = text.toLower();
    for (int row = 0; row < grid_->rowCount(); ++row) {
        if (CellText(*grid_, row, 0).toLower().contains(wanted)) {
            grid_->setCurrentCell(row, expressionColumn);
            grid_->scrollToItem(grid_->item(row, expressionColumn), QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

// Runs when the date button reports a choice. The date is written in formatoFecha_, the format
// last picked in the menu, and falls back to the button's own text if that cannot be parsed.
void TKQBE::DatePicked()
{
    if (dateButton_->Fecha() == unknownDate)
        return;
    const int row = grid_->currentRow();
    if (row < 0)
        return;
    const std::optional<DateTime> picked = ParseDateTime(dateButton_->Fecha());
    const QString date = picked ? FormatDateTime(formatoFecha_, *picked) : dateButton_->Fecha();
    QString expression = Expression(row);
    // Compared with the session format, because that is what the hint was written in. Without this
    // the hint would stay in front of the date.
    if (expression == formatoSesion_)
        expression.clear();
    // A lone date goes in bare. Behind existing text it is quoted: ">=" with 31 January 2024 in
    // yyyy-mm-dd becomes ">= '2024-01-31'".
    SetExpression(row, expression.isEmpty() ? date : expression + u' ' + u'\'' + date + u'\'');
}

void TKQBE::Ordenar()
{
    const int row = grid_->currentRow();
    if (row < 0)
        return;
    const QString name = CellText(*grid_, row, nameColumn);
    for (int i = 0; i < sortList_->count(); ++i) {
        if (sortList_->item(i)->text().left(8) == name)
            return;
    }
    // The entry is plain text such as "COD_EMPL - ASC". SetSortDirection relies on exactly this
    // ending, and the same text is what goes to the criterion builder and into saved queries.
    sortList_->addItem(name + (descending_->isChecked() ? QStringLiteral(" - DESC") : QStringLiteral(" - ASC")));
}

// Rewrites the ending of the selected entry to match the radio buttons. The lengths cut off, 7 and
// 6, are those of " - DESC" and " - ASC" with their leading space, so "COD_EMPL - ASC" turns into
// "COD_EMPL - DESC".
void TKQBE::SetSortDirection()
{
    QListWidgetItem *item = sortList_->currentItem();
    if (!item)
        return;
    QString name = item->text();
    if (name.endsWith(QLatin1String(" - DESC")))
        name.chop(7);
    else if (name.endsWith(QLatin1String(" - ASC")))
        name.chop(6);
    item->setText(name + (descending_->isChecked() ? QStringLiteral(" - DESC") : QStringLiteral(" - ASC")));
}

// Exchanges the texts of two neighbours, as the text is all an entry carries. The order from top
// to bottom is the sort priority. At the ends nothing happens: row 0 with step -1 gives -1 and
// returns.
void TKQBE::MoveSortEntry(int step)
{
    const int row = sortList_->currentRow();
    const int other = row + step;
    if (row < 0 || other < 0 || other >= sortList_->count())
        return;
    const QString text = sortList_->item(row)->text();
    sortList_->item(row)->setText(sortList_->item(other)->text());
    sortList_->item(other)->setText(text);
}

// Date rows get their hint back rather than an empty cell. The sort list and the saved queries are
// left alone.
void TKQBE::LimpiarConsulta()
{
    for (int row = 0; row < grid_->rowCount(); ++row)
        SetExpression(row, CellText(*grid_, row, typeColumn) == u"D" ? formatoSesion_ : QString());
    for (QCheckBox *box : status_)
        box->setChecked(false);
    contractBox_->setChecked(false);
    employeeBox_->setChecked(false);
    ClearFilterGrid(*contractGrid_);
    ClearFilterGrid(*employeeGrid_);
}

// Keeps the rule that an unticked box means an empty grid, so stale values cannot reach TryAccept
// or AsignarFiltroAdicional. Unticking therefore discards what was typed. The palette is set by
// hand to make the difference visible.
void TKQBE::SetFilterEnabled(QCheckBox &box, QTableWidget &grid)
{
    const bool on = box.isChecked();
    grid.setEnabled(on);
    QPalette colours = grid.palette();
    colours.setColor(QPalette::Base, on ? QApplication::palette().color(QPalette::ToolTipBase)
                                        : QApplication::palette().color(QPalette::Disabled, QPalette::Window));
    grid.setPalette(colours);
    if (!on)
        ClearFilterGrid(grid);
}

void TKQBE::ClearFilterGrid(QTableWidget &grid)
{
    for (int row = 0; row < grid.rowCount(); ++row)
        SetCellText(grid, row, 1, QString());
}

// Installing the filter again on a later showing does not double it, since Qt merely moves an
// installed filter to the front. Widgets created after this point, such as cell editors, do not
// receive it themselves.
void TKQBE::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (pages_->currentIndex() == 0)
        search_->setFocus();
    // Enter closes the dialog with OK from any control, as users of the screens expect.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool TKQBE::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter is taken while this dialog is the active modal window; with a message box above
        // it, the key belongs to that box. Returning true stops the focused control from acting on
        // the key as well.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier
            && isVisible() && QApplication::activeModalWidget() == this) {
            Guarded([this] { TryAccept(false); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Runs on each call and rebuilds the list from storage, so changes saved elsewhere under the same
// owner name show up.
void TKQBE::SetupConsultas()
{
    history_->clear();
    consultas_ = 0;
    saved_ = std::make_unique<SavedQueries>(nameOwner_);
    const QStringList names = saved_->List();
    // Changing an item's flags, icon or text emits itemChanged, which is connected to
    // RenameHistoryItem. Blocking the list widget keeps such changes from being taken for a
    // rename; its model still updates the view.
    const QSignalBlocker quiet(history_);
    for (const QString &name : names) {
        auto *item = new QListWidgetItem(FolderIcon(false), name, history_);
        // Renaming through editItem needs this flag. The list has no edit triggers of its own, so
        // a click does not open the editor.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    consultas_ = int(names.size());
}

// Looks expressions up by field name, not by row, so a saved query still fits after the order of
// the fields has changed. Every expression and the whole sort list are replaced.
void TKQBE::VisualizaConsulta(const QString &name)
{
    const SavedQueries::Query query = saved_->Load(name);
    sortList_->clear();
    for (int row = 0; row < grid_->rowCount(); ++row)
        SetExpression(row, query.Expression(CellText(*grid_, row, nameColumn)));
    sortList_->addItems(query.sortEntries);
}

// Shows one open folder at a time by closing all of them first. A null item leaves them all closed
// and loads nothing.
void TKQBE::OpenHistoryItem(QListWidgetItem *item)
{
    const QSignalBlocker quiet(history_);
    for (int i = 0; i < history_->count(); ++i)
        history_->item(i)->setIcon(FolderIcon(false));
    if (!item)
        return;
    item->setIcon(FolderIcon(true));
    VisualizaConsulta(item->text());
}

// Moves by one without wrapping: with three queries and row 2 selected, step 1 gives 3 and
// returns. If no row is selected, either direction opens the first query.
void TKQBE::StepHistory(int step)
{
    history_->setFocus();
    // The list makes its first row current when it takes the focus; only a chosen row counts.
    QListWidgetItem *current = history_->currentItem();
    if (current && !current->isSelected())
        current = nullptr;
    int target = 0;
    if (current) {
        target = history_->row(current) + step;
        if (target < 0 || target >= consultas_ || target >= history_->count())
            return;
    } else if (history_->count() == 0) {
        return;
    }
    history_->setCurrentRow(target, QItemSelectionModel::ClearAndSelect);
    OpenHistoryItem(history_->item(target));
}

// Stores the grid as it stands, hints included, each expression under its field name so that
// VisualizaConsulta can find it again. The raised count is passed to FreeName as the number to
// name the query by.
void TKQBE::NuevaConsulta()
{
    ++consultas_;
    const QString name = saved_->FreeName(consultas_);
    SavedQueries::Expressions expressions;
    for (int row = 0; row < grid_->rowCount(); ++row)
        expressions.append({CellText(*grid_, row, nameColumn), Expression(row)});
    QStringList sortEntries;
    for (int i = 0; i < sortList_->count(); ++i)
        sortEntries << sortList_->item(i)->text();
    saved_->Save(name, expressions, sortEntries);
    const QSignalBlocker quiet(history_);
    auto *item = new QListWidgetItem(FolderIcon(false), name, history_);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
}

// The row and the count change after storage has confirmed the removal; otherwise the list keeps
// showing the query. Deleting a QListWidgetItem also takes it out of its list.
void TKQBE::BorraConsulta()
{
    QListWidgetItem *item = history_->currentItem();
    if (!item)
        return;
    bool removed = false;
    Guarded([&] { removed = saved_->Remove(item->text()); });
    if (removed) {
        --consultas_;
        delete item;
    }
}

// Second half of a rename: the context menu put the old name in renaming_ and opened the editor,
// and the finished edit arrives here through itemChanged. An empty renaming_ means the change was
// no rename.
void TKQBE::RenameHistoryItem(QListWidgetItem *item)
{
    if (renaming_.isEmpty() || !item)
        return;
    // Takes the old name and clears it in one step, so later item changes are ignored.
    const QString previous = std::exchange(renaming_, QString());
    {
        const QSignalBlocker quiet(history_);
        for (int i = 0; i < history_->count(); ++i)
            history_->item(i)->setIcon(FolderIcon(false));
    }
    const QString wanted = item->text().trimmed();
    try {
        saved_->Rename(previous, wanted);
        const QSignalBlocker quiet(history_);
        // Shows the trimmed name, which is the one that was stored.
        item->setText(wanted);
    } catch (const Error &) {
        const QSignalBlocker quiet(history_);
        // Storage still has the old name, so the list goes back to it before the error travels on.
        item->setText(previous);
        throw;
    }
}

} // namespace tavrin
