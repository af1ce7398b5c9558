/*
 * Creates the widgets of the query-by-example dialog and connects them to the handlers that do the
 * work. The operator menu has to be built first, because the cell delegates of the general and
 * filter pages receive a reference to it. The builders fill the member pointers that the rest of
 * the class uses unchecked, and they fix orders that other methods rely on: grid columns, status
 * boxes, filter rows and tab positions. The criteria grid starts without rows; these come with
 * each call.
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

// The grid's normal tooltip, put back whenever the mouse leaves the description column for another
// one.
const QString gridHint = QStringLiteral("Indique aquí las condiciones o filtros para realizar la consulta");

// The text of each entry is itself the format string: choosing one copies it to formatoFecha_.
const char *const dateFormats[] = {"mm/dd/yyyy",  "dd/mm/yyyy",  "yyyy/mm/dd", "yyyy-mm-dd",
                                   "yyyy/mmm/dd", "yyyy-mmm-dd", "yyyymmdd",   "yyyyddmm"};

// Push buttons in a QDialog are auto-default unless told otherwise, so one of them would answer
// Enter. Here Enter belongs to the dialog's event filter, which runs the acceptance checks.
QPushButton *Button(const QString &caption, QWidget *parent, const QString &hint = {})
{
    auto *button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    if (!hint.isEmpty())
        button->setToolTip(hint);
    return button;
}

} // namespace

// One menu serves the context menu of the criteria grid and the delegates of all three grids.
// AppendOperator finds the grid in use by focus, so the actions need not know where the menu was
// opened.
void TKQBE::BuildOperatorMenu()
{
    operatorMenu_ = new QMenu(this);
    for (int k = 0; k < int(std::size(operatorItems)); ++k) {
        QAction *action = operatorMenu_->addAction(QString::fromUtf8(operatorItems[k].shown));
        // k is captured by value because the loop variable is gone when the action fires. It
        // indexes OperatorCodes(), which follows the same order.
        connect(action, &QAction::triggered, this, [this, k] { Guarded([&] { AppendOperator(k); }); });
    }
    QMenu *formats = operatorMenu_->addMenu(QStringLiteral("Formato Fecha"));
    for (const char *format : dateFormats) {
        QAction *action = formats->addAction(QString::fromLatin1(format));
        // An action's text can carry "&" accelerator marks, which must not end up in the format.
        // The new format applies to dates picked from now on; hints already in the grid keep the
        // session format.
        connect(action, &QAction::triggered, this, [this, action] { formatoFecha_ = action->text().remove(u'&'); });
    }
}

// Builds the controls first, then the layouts, then the tab order, since the later steps refer to
// widgets made in the earlier ones. The page owns the widgets, so no deletion is needed here.
void TKQBE::BuildGeneralPage(QWidget &page)
{
    // Four columns: description, expression, type and field name. The handlers address them by
    // position or through expressionColumn, typeColumn and nameColumn, so a column cannot be moved
    // here alone.
    grid_ = new QTableWidget(0, 4, &page);
    grid_->setObjectName(QStringLiteral("StringGrid1"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("DESCRIPCION"), QStringLiteral("EXPRESION QBE"),
                                      QStringLiteral("TIPO"), QStringLiteral("CAMPO")});
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->setColumnWidth(0, 140);
    grid_->setColumnWidth(1, 170);
    grid_->setColumnWidth(2, 36);
    grid_->setColumnWidth(3, 97);
    grid_->horizontalHeader()->setStretchLastSection(true);
    // The field name is what a clerk reads to tell two rows of the same description apart: the grid is never narrower
    // than its columns, whose row numbers keep their natural width up to the last row a screen can offer.
    grid_->verticalHeader()->setMinimumWidth(grid_->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 6);
    // Adds up columns, row numbers, scroll bar and both frame edges. It has to follow the column
    // widths above, because the header length is computed from them.
    grid_->setMinimumWidth(grid_->horizontalHeader()->length() + grid_->verticalHeader()->minimumWidth()
                           + grid_->verticalScrollBar()->sizeHint().width() + 2 * grid_->frameWidth());
    grid_->setToolTip(gridHint);
    // Without mouse tracking, cellEntered would fire only while a button is held down, and the
    // tooltip below would not follow the pointer.
    grid_->setMouseTracking(true);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A cell opens for typing as soon as it is reached. The description, type and name cells stay
    // closed because ejecutarQBE creates them without the editable flag.
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Tab leaves the grid for the next control instead of walking through its cells, which the tab
    // order at the end of this method counts on.
    grid_->setTabKeyNavigation(false);
    grid_->setItemDelegateForColumn(expressionColumn, new OperatorDelegate(*operatorMenu_, grid_));
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { operatorMenu_->exec(grid_->viewport()->mapToGlobal(at)); });
    // Descriptions can be wider than their column, so hovering over one shows it in full.
    connect(grid_, &QTableWidget::cellEntered, this,
            [this](int row, int column) { grid_->setToolTip(column == 0 ? CellText(*grid_, row, 0) : gridHint); });
    // Double-clicking an expression appends the row's own field name to it, so a field can be
    // named inside a condition. Double-clicking the type cell of a date row opens the date picker;
    // the cell must read "D".
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        Guarded([&] {
            if (column == expressionColumn)
                SetExpression(row, Expression(row) + CellText(*grid_, row, nameColumn));
            else if (column == typeColumn && CellText(*grid_, row, typeColumn) == u"D")
                dateButton_->click();
        });
    });

    search_ = new QLineEdit(&page);
    search_->setObjectName(QStringLiteral("Edit1"));
    search_->setPlaceholderText(QStringLiteral("Buscar campo"));
    search_->setToolTip(QStringLiteral("Escriba las letras del Campo que esta buscando "));
    // Searches on each change of the text, so the grid follows while the user types.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString &text) { FindField(text); });
    operators_ = new QComboBox(&page);
    operators_->setObjectName(QStringLiteral("KsCmbCodigo1"));
    operators_->setToolTip(QStringLiteral("Condiciones posibles para filtro"));
    // The entry shows one text and carries the operator code as its data; ChooseOperator writes
    // the data.
    for (const OperatorItem &item : operatorItems)
        operators_->addItem(QString::fromUtf8(item.shown), QString::fromUtf8(item.code));
    // Starts with nothing chosen, so the box does not suggest an operator is in force.
    operators_->setCurrentIndex(-1);
    // activated comes from the user's choice and not from setCurrentIndex. It also fires when the
    // same entry is chosen again, so one operator can be given to several rows in turn.
    connect(operators_, &QComboBox::activated, this, [this](int index) { Guarded([&] { ChooseOperator(index); }); });

    auto *accept = Button(QStringLiteral("Aceptar"), &page, QStringLiteral("Aceptar Selección"));
    auto *cancel = Button(QStringLiteral("Cancelar"), &page);
    auto *order = Button(QStringLiteral("Ordenar"), &page, QStringLiteral("Digitar Criterios de Orden"));
    auto *clear = Button(QStringLiteral("Limpiar"), &page);
    auto *help = Button(QStringLiteral("Ayuda"), &page, QStringLiteral("Ayuda Acerca de QBE"));
    // Passing true lets a ticked additional filter stand in for the question about all records.
    // Enter takes the other path with false.
    connect(accept, &QPushButton::clicked, this, [this] { TryAccept(true); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(order, &QPushButton::clicked, this, [this] { Ordenar(); });
    connect(clear, &QPushButton::clicked, this, [this] { LimpiarConsulta(); });

    sortList_ = new QListWidget(&page);
    sortList_->setObjectName(QStringLiteral("ListBoxO"));
    sortList_->setToolTip(QStringLiteral("Campos sobre los cuales se va a ordenar"));
    auto *direction = new QWidget(&page);
    direction->setToolTip(QStringLiteral("Seleccione el(los) campos de ordenamiento"));
    // The two radio buttons exclude each other because they share the parent widget direction.
    ascending_ = new QRadioButton(QStringLiteral("Asc"), direction);
    descending_ = new QRadioButton(QStringLiteral("Desc"), direction);
    ascending_->setChecked(true);
    auto *directionLayout = new QVBoxLayout(direction);
    directionLayout->setContentsMargins(0, 0, 0, 0);
    directionLayout->addWidget(ascending_);
    directionLayout->addWidget(descending_);
    directionLayout->addStretch();
    // clicked rather than toggled: a change of direction toggles both buttons, while one click
    // means one update. The selected entry is rewritten at once, and the same setting applies to
    // the next field added with Ordenar.
    connect(ascending_, &QRadioButton::clicked, this, [this] { SetSortDirection(); });
    connect(descending_, &QRadioButton::clicked, this, [this] { SetSortDirection(); });
    auto *up = Button(QStringLiteral("Aumentar Prioridad"), &page);
    auto *remove = Button(QStringLiteral("Eliminar Elemento"), &page);
    auto *down = Button(QStringLiteral("Disminuir Prioridad"), &page);
    // Entries higher in the list sort first, so raising the priority means a step of -1.
    connect(up, &QPushButton::clicked, this, [this] { MoveSortEntry(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveSortEntry(1); });
    // With no current entry this deletes a null pointer, which does nothing; otherwise the entry
    // removes itself from the list.
    connect(remove, &QPushButton::clicked, this, [this] { delete sortList_->currentItem(); });

    history_ = new QListWidget(&page);
    history_->setObjectName(QStringLiteral("LstVwConsulta"));
    // Leaves Renombrar in the context menu as the way into the editor, since renaming_ has to be
    // set before the edit begins.
    history_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    history_->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *historyMenu = new QMenu(history_);
    connect(historyMenu->addAction(QStringLiteral("Renombrar")), &QAction::triggered, this, [this] {
        if (QListWidgetItem *item = history_->currentItem()) {
            // The old name is kept before editing starts. By the time itemChanged reports the
            // edit, the item already holds the new text, and RenameHistoryItem needs the old one
            // to find the stored query.
            renaming_ = item->text();
            history_->editItem(item);
        }
    });
    connect(historyMenu->addAction(QStringLiteral("Borrar")), &QAction::triggered, this, [this] { BorraConsulta(); });
    connect(history_, &QWidget::customContextMenuRequested, this,
            [this, historyMenu](const QPoint &at) { historyMenu->exec(history_->viewport()->mapToGlobal(at)); });
    // One click loads the query and replaces the expressions and the sort list at once, without
    // asking.
    connect(history_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { Guarded([&] { OpenHistoryItem(item); }); });
    // This signal also fires for icon and flag changes, which is why the code that makes such
    // changes blocks the list's signals first.
    connect(history_, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *item) { Guarded([&] { RenameHistoryItem(item); }); });
    auto *previous = Button(QStringLiteral("Anterior Consulta"), &page);
    auto *next = Button(QStringLiteral("Siguiente Consulta"), &page);
    auto *erase = Button(QStringLiteral("Borrar Consulta"), &page);
    auto *fresh = Button(QStringLiteral("Nueva Consulta"), &page);
    connect(previous, &QPushButton::clicked, this, [this] { Guarded([&] { StepHistory(-1); }); });
    connect(next, &QPushButton::clicked, this, [this] { Guarded([&] { StepHistory(1); }); });
    connect(erase, &QPushButton::clicked, this, [this] { BorraConsulta(); });
    connect(fresh, &QPushButton::clicked, this, [this] { Guarded([&] { NuevaConsulta(); }); });

    auto *logo = new QLabel(&page);
    logo->setObjectName(QStringLiteral("ImgTavrin"));
    logo->setPixmap(QIcon(QStringLiteral(":/pictures/TAVRIN.svg")).pixmap(40, 40));
    logo->setToolTip(QStringLiteral("Acerca de Tavrin"));
    auto *qbe = new QLabel(QStringLiteral("QBE"), &page);
    QFont big = qbe->font();
    big.setBold(true);
    big.setPointSize(14);
    qbe->setFont(big);
    auto *version = new QLabel(QStringLiteral("Versión 16.0.1.1 Release"), &page);
    // Never shown: the button is there for its date picker, which the double-click on a date row's
    // type cell opens. The chosen date comes back through OnClick.
    dateButton_ = new TKsFecha(&page);
    dateButton_->setObjectName(QStringLiteral("KsFchQBE"));
    dateButton_->hide();
    dateButton_->OnClick = [this] { DatePicked(); };

    // Search row above the grid, the buttons and the two lists beside and below it.
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(search_, 1);
    searchRow->addWidget(operators_, 1);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {accept, cancel, order, clear, help})
        buttons->addWidget(button);
    buttons->addStretch();
    auto *brand = new QHBoxLayout;
    brand->addWidget(logo);
    auto *brandText = new QVBoxLayout;
    brandText->addWidget(qbe);
    brandText->addWidget(version);
    brand->addLayout(brandText);
    buttons->addLayout(brand);
    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addLayout(searchRow);
    // The stretch of 1 gives the grid the spare height, while the search row keeps its natural
    // size.
    left->addWidget(grid_, 1);
    top->addLayout(left, 1);
    top->addLayout(buttons);

    auto *sortBox = new QGroupBox(QStringLiteral("Campos Ordenamiento"), &page);
    auto *sortLayout = new QHBoxLayout(sortBox);
    sortLayout->addWidget(sortList_, 1);
    sortLayout->addWidget(direction);
    auto *sortButtons = new QVBoxLayout;
    for (QPushButton *button : {up, remove, down})
        sortButtons->addWidget(button);
    sortLayout->addLayout(sortButtons);
    auto *historyBox = new QGroupBox(QStringLiteral("Historial Consultas"), &page);
    auto *historyLayout = new QHBoxLayout(historyBox);
    historyLayout->addWidget(history_, 1);
    auto *historyButtons = new QVBoxLayout;
    for (QPushButton *button : {previous, next, erase, fresh})
        historyButtons->addWidget(button);
    historyLayout->addLayout(historyButtons);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(sortBox, 1);
    bottom->addWidget(historyBox, 1);

    auto *pageLayout = new QVBoxLayout(&page);
    // The grid area and the two lists share the height 3 to 2.
    pageLayout->addLayout(top, 3);
    pageLayout->addLayout(bottom, 2);

    // Each call places the second widget directly after the first, so the chain has to be built
    // from front to back. It runs from the search box through the grid and the buttons to the sort
    // list and the saved queries.
    setTabOrder(search_, operators_);
    setTabOrder(operators_, grid_);
    setTabOrder(grid_, accept);
    setTabOrder(accept, cancel);
    setTabOrder(cancel, order);
    setTabOrder(order, clear);
    setTabOrder(clear, help);
    setTabOrder(help, sortList_);
    setTabOrder(sortList_, ascending_);
    setTabOrder(ascending_, descending_);
    setTabOrder(descending_, up);
    setTabOrder(up, remove);
    setTabOrder(remove, down);
    setTabOrder(down, history_);
    setTabOrder(history_, previous);
    setTabOrder(previous, next);
    setTabOrder(next, erase);
    setTabOrder(erase, fresh);
}

// Builds the page of additional filters. Its tick boxes, grids and labels have their fixed order
// here, while ejecutarQBE decides on each call which of them the user gets to see.
void TKQBE::BuildFilterPage(QWidget &page)
{
    auto *notice1 =
        new QLabel(QStringLiteral("Al realizar este tipo de filtros no es posible realizar modificaciones a "
                                  "los datos seleccionados."),
                   &page);
    auto *notice2 =
        new QLabel(QStringLiteral("Para realizar modificaciones a los datos por favor realice nuevamente QBE "
                                  "sin seleccionar algun filtro o utilice el boton de Seleccionar Dato que se "
                                  "encuentra en la forma principal."),
                   &page);
    for (QLabel *notice : {notice1, notice2}) {
        notice->setWordWrap(true);
        QFont bold = notice->font();
        bold.setBold(true);
        notice->setFont(bold);
    }

    auto *group = new QGroupBox(QStringLiteral("  Realizar Filtro por  "), &page);
    // Kept as a member because the whole group is hidden when the base statement already names
    // NM_CONTR.
    statusGroup_ = group;
    auto *groupLayout = new QVBoxLayout(group);
    // In the order of statusLetters: ejecutarQBE and AsignarFiltroAdicional pair box i with letter
    // i. Changing the order or the number here alone would filter on the wrong status.
    const char *const statusNames[] = {"Activos", "Inactivos", "Pensionados", "Jubilados", "Beneficiarios"};
    for (int i = 0; i < 5; ++i) {
        status_[i] = new QCheckBox(QString::fromLatin1(statusNames[i]), group);
        groupLayout->addWidget(status_[i]);
    }
    groupLayout->addStretch();

    // The labels become the grid's rows in this order. Row n must stay column n of
    // QbeContractColumns(), because TryAccept takes the column name for a value by its row number;
    // the employee grid follows the same rule.
    QStringList contractLabels;
    for (const QbeFilterColumn &column : QbeContractColumns())
        contractLabels << QString::fromUtf8(column.label);
    QStringList employeeLabels;
    for (const QbeFilterColumn &column : QbeEmployeeColumns())
        employeeLabels << QString::fromUtf8(column.label);

    filterTabs_ = new QTabWidget(&page);
    // Builds one filter tab and stores its box and grid in the members passed by reference. The
    // member pointers are set inside the call, so they can be used as soon as it returns.
    auto makeTab = [this](const QString &title, const QStringList &labels, QCheckBox *&box, QTableWidget *&grid) {
        auto *tab = new QWidget(filterTabs_);
        box = new QCheckBox(QStringLiteral("Realizar Filtros"), tab);
        grid = FilterGrid(tab, labels, *operatorMenu_);
        auto *tabLayout = new QVBoxLayout(tab);
        tabLayout->addWidget(box);
        tabLayout->addWidget(grid, 1);
        filterTabs_->addTab(tab, title);
        // The connection outlives this call, so it captures copies of the pointers instead of the
        // reference parameters.
        QCheckBox *theBox = box;
        QTableWidget *theGrid = grid;
        connect(box, &QCheckBox::toggled, this, [this, theBox, theGrid] { SetFilterEnabled(*theBox, *theGrid); });
        // A new box is unticked and has emitted nothing yet. This call brings its grid into the
        // matching state: disabled, grey and empty.
        SetFilterEnabled(*box, *grid);
    };
    // Contratos has to become tab 0 and Biodata tab 1, because ejecutarQBE shows and hides them by
    // these numbers.
    makeTab(QStringLiteral("Contratos"), contractLabels, contractBox_, contractGrid_);
    makeTab(QStringLiteral("Biodata"), employeeLabels, employeeBox_, employeeGrid_);

    // The page has its own pair of buttons, so the user can finish without going back to the first
    // page. They lead to the same checks, which still look at the criteria of the general page.
    auto *accept = Button(QStringLiteral("Aceptar"), &page);
    auto *cancel = Button(QStringLiteral("Cancelar"), &page);
    connect(accept, &QPushButton::clicked, this, [this] { TryAccept(true); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *middle = new QHBoxLayout;
    middle->addWidget(group);
    middle->addWidget(filterTabs_, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(&page);
    layout->addWidget(notice1);
    layout->addWidget(notice2);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
}

} // namespace tavrin
