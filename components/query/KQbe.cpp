#include "components/query/KQbe.h"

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
namespace {

const QString gridHint = QStringLiteral("Indique aquí las condiciones o filtros para realizar la consulta");
constexpr int expressionColumn = 1;
constexpr int typeColumn = 2;
constexpr int nameColumn = 3;
const char statusLetters[] = {'A', 'I', 'P', 'J', 'B'};

struct OperatorItem {
    const char *shown;
    const char *code;
};

const OperatorItem operatorItems[] = {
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

const char *const dateFormats[] = {"mm/dd/yyyy",  "dd/mm/yyyy",  "yyyy/mm/dd", "yyyy-mm-dd",
                                   "yyyy/mmm/dd", "yyyy-mmm-dd", "yyyymmdd",   "yyyyddmm"};

QPushButton *Button(const QString &caption, QWidget *parent, const QString &hint = {})
{
    auto *button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    if (!hint.isEmpty())
        button->setToolTip(hint);
    return button;
}

// The grids' editors carry the operator menu in place of the editor's own.
class OperatorDelegate : public QStyledItemDelegate {
public:
    OperatorDelegate(QMenu &menu, QObject *parent) : QStyledItemDelegate(parent), menu_(menu) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        editor->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(editor, &QWidget::customContextMenuRequested, editor,
                         [this, editor](const QPoint &at) { menu_.exec(editor->mapToGlobal(at)); });
        return editor;
    }

    // Tab keeps what was typed and goes on to the next control, as it does from the grid itself: the arrows and F2
    // move through the rows, and a Tab that only stepped from cell to cell would never leave the grid.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
                && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                QWidget *view = editor->parentWidget() ? editor->parentWidget()->parentWidget() : nullptr;
                Q_EMIT commitData(editor);
                Q_EMIT closeEditor(editor, NoHint);
                if (view) {
                    QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers());
                    QCoreApplication::sendEvent(view, &again);
                }
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    QMenu &menu_;
};

QTableWidget *FilterGrid(QWidget *parent, const QStringList &labels, QMenu &menu)
{
    auto *grid = new QTableWidget(int(labels.size()), 2, parent);
    grid->setHorizontalHeaderLabels({QStringLiteral("DESCRIPCION"), QStringLiteral("EXPRESION QBE")});
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(0, 180);
    grid->setTabKeyNavigation(false);
    grid->setItemDelegateForColumn(1, new OperatorDelegate(menu, grid));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, grid,
                     [grid, &menu](const QPoint &at) { menu.exec(grid->viewport()->mapToGlobal(at)); });
    for (int row = 0; row < labels.size(); ++row) {
        auto *label = new QTableWidgetItem(labels[row]);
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
        if (!CellText(grid, row, 1).isEmpty())
            return true;
    }
    return false;
}

QIcon FolderIcon(bool open)
{
    return QIcon(open ? QStringLiteral(":/pictures/CARPETAA.svg") : QStringLiteral(":/pictures/CARPETA.svg"));
}

} // namespace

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

    BuildOperatorMenu();
    pages_ = new QTabWidget(this);
    auto *general = new QWidget(pages_);
    filterPage_ = new QWidget(pages_);
    pages_->addTab(general, QStringLiteral("&General"));
    pages_->addTab(filterPage_, QStringLiteral("&Consultas"));
    BuildGeneralPage(*general);
    BuildFilterPage(*filterPage_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(pages_);

    nameOwner_ = owner ? QString::fromLatin1(owner->metaObject()->className()).section(QStringLiteral("::"), -1)
                       : QStringLiteral("TKQBE");
}

TKQBE::~TKQBE() = default;

void TKQBE::BuildOperatorMenu()
{
    operatorMenu_ = new QMenu(this);
    for (int k = 0; k < int(std::size(operatorItems)); ++k) {
        QAction *action = operatorMenu_->addAction(QString::fromUtf8(operatorItems[k].shown));
        connect(action, &QAction::triggered, this, [this, k] { Guarded([&] { AppendOperator(k); }); });
    }
    QMenu *formats = operatorMenu_->addMenu(QStringLiteral("Formato Fecha"));
    for (const char *format : dateFormats) {
        QAction *action = formats->addAction(QString::fromLatin1(format));
        connect(action, &QAction::triggered, this, [this, action] { formatoFecha_ = action->text().remove(u'&'); });
    }
}

void TKQBE::BuildGeneralPage(QWidget &page)
{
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
    grid_->setMinimumWidth(grid_->horizontalHeader()->length() + grid_->verticalHeader()->minimumWidth()
                           + grid_->verticalScrollBar()->sizeHint().width() + 2 * grid_->frameWidth());
    grid_->setToolTip(gridHint);
    grid_->setMouseTracking(true);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid_->setTabKeyNavigation(false);
    grid_->setItemDelegateForColumn(expressionColumn, new OperatorDelegate(*operatorMenu_, grid_));
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { operatorMenu_->exec(grid_->viewport()->mapToGlobal(at)); });
    connect(grid_, &QTableWidget::cellEntered, this,
            [this](int row, int column) { grid_->setToolTip(column == 0 ? CellText(*grid_, row, 0) : gridHint); });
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
    connect(search_, &QLineEdit::textChanged, this, [this](const QString &text) { FindField(text); });
    operators_ = new TKsCmbCodigo(&page);
    operators_->setObjectName(QStringLiteral("KsCmbCodigo1"));
    operators_->setToolTip(QStringLiteral("Condiciones posibles para filtro"));
    for (const OperatorItem &item : operatorItems) {
        operators_->addItem(QString::fromUtf8(item.shown));
        operators_->Codigos().append(QString::fromUtf8(item.code));
    }
    operators_->setCurrentIndex(-1);
    connect(operators_, &QComboBox::activated, this, [this](int index) { Guarded([&] { ChooseOperator(index); }); });

    auto *accept = Button(QStringLiteral("Aceptar"), &page, QStringLiteral("Aceptar Selección"));
    auto *cancel = Button(QStringLiteral("Cancelar"), &page);
    auto *order = Button(QStringLiteral("Ordenar"), &page, QStringLiteral("Digitar Criterios de Orden"));
    auto *clear = Button(QStringLiteral("Limpiar"), &page);
    auto *help = Button(QStringLiteral("Ayuda"), &page, QStringLiteral("Ayuda Acerca de QBE"));
    connect(accept, &QPushButton::clicked, this, [this] { TryAccept(true); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(order, &QPushButton::clicked, this, [this] { Ordenar(); });
    connect(clear, &QPushButton::clicked, this, [this] { LimpiarConsulta(); });

    sortList_ = new QListWidget(&page);
    sortList_->setObjectName(QStringLiteral("ListBoxO"));
    sortList_->setToolTip(QStringLiteral("Campos sobre los cuales se va a ordenar"));
    auto *direction = new QWidget(&page);
    direction->setToolTip(QStringLiteral("Seleccione el(los) campos de ordenamiento"));
    ascending_ = new QRadioButton(QStringLiteral("Asc"), direction);
    descending_ = new QRadioButton(QStringLiteral("Desc"), direction);
    ascending_->setChecked(true);
    auto *directionLayout = new QVBoxLayout(direction);
    directionLayout->setContentsMargins(0, 0, 0, 0);
    directionLayout->addWidget(ascending_);
    directionLayout->addWidget(descending_);
    directionLayout->addStretch();
    connect(ascending_, &QRadioButton::clicked, this, [this] { SetSortDirection(); });
    connect(descending_, &QRadioButton::clicked, this, [this] { SetSortDirection(); });
    auto *up = Button(QStringLiteral("Aumentar Prioridad"), &page);
    auto *remove = Button(QStringLiteral("Eliminar Elemento"), &page);
    auto *down = Button(QStringLiteral("Disminuir Prioridad"), &page);
    connect(up, &QPushButton::clicked, this, [this] { MoveSortEntry(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveSortEntry(1); });
    connect(remove, &QPushButton::clicked, this, [this] { delete sortList_->currentItem(); });

    history_ = new QListWidget(&page);
    history_->setObjectName(QStringLiteral("LstVwConsulta"));
    history_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    history_->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *historyMenu = new QMenu(history_);
    connect(historyMenu->addAction(QStringLiteral("Renombrar")), &QAction::triggered, this, [this] {
        if (QListWidgetItem *item = history_->currentItem()) {
            renaming_ = item->text();
            history_->editItem(item);
        }
    });
    connect(historyMenu->addAction(QStringLiteral("Borrar")), &QAction::triggered, this, [this] { BorraConsulta(); });
    connect(history_, &QWidget::customContextMenuRequested, this,
            [this, historyMenu](const QPoint &at) { historyMenu->exec(history_->viewport()->mapToGlobal(at)); });
    connect(history_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { Guarded([&] { OpenHistoryItem(item); }); });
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
    pageLayout->addLayout(top, 3);
    pageLayout->addLayout(bottom, 2);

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
    statusGroup_ = group;
    auto *groupLayout = new QVBoxLayout(group);
    const char *const statusNames[] = {"Activos", "Inactivos", "Pensionados", "Jubilados", "Beneficiarios"};
    for (int i = 0; i < 5; ++i) {
        status_[i] = new QCheckBox(QString::fromLatin1(statusNames[i]), group);
        groupLayout->addWidget(status_[i]);
    }
    groupLayout->addStretch();

    QStringList contractLabels;
    for (const QbeFilterColumn &column : QbeContractColumns())
        contractLabels << QString::fromUtf8(column.label);
    QStringList employeeLabels;
    for (const QbeFilterColumn &column : QbeEmployeeColumns())
        employeeLabels << QString::fromUtf8(column.label);

    filterTabs_ = new QTabWidget(&page);
    auto makeTab = [this](const QString &title, const QStringList &labels, QCheckBox *&box, QTableWidget *&grid) {
        auto *tab = new QWidget(filterTabs_);
        box = new QCheckBox(QStringLiteral("Realizar Filtros"), tab);
        grid = FilterGrid(tab, labels, *operatorMenu_);
        auto *tabLayout = new QVBoxLayout(tab);
        tabLayout->addWidget(box);
        tabLayout->addWidget(grid, 1);
        filterTabs_->addTab(tab, title);
        QCheckBox *theBox = box;
        QTableWidget *theGrid = grid;
        connect(box, &QCheckBox::toggled, this, [this, theBox, theGrid] { SetFilterEnabled(*theBox, *theGrid); });
        SetFilterEnabled(*box, *grid);
    };
    makeTab(QStringLiteral("Contratos"), contractLabels, contractBox_, contractGrid_);
    makeTab(QStringLiteral("Biodata"), employeeLabels, employeeBox_, employeeGrid_);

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
    if (call.tabla.contains(u','))
        tabla_.clear();
    else if (QbeHasField(fields, u"COD_EMPL"))
        tabla_ = call.tabla + u'.';
    else
        tabla_.clear();

    QString criterion;
    const bool accepted = ejecutarQBE(fields, call.clauswhere, criterion);
    call.sql += criterion;
    filters_.indicador = filters_.indicador.left(call.capacity);
    call.filters = filters_;
    return accepted;
}

bool TKQBE::ejecutarQBE(TListaCampos &fields, int clauswhere, QString &sql)
{
    sql.clear();
    fields_ = &fields;
    formatoSesion_ = formatoFecha_;
    grid_->setRowCount(int(fields.size()));
    for (int row = 0; row < int(fields.size()); ++row) {
        const TArCampos &field = fields[std::size_t(row)];
        auto *description = new QTableWidgetItem(field.lStDescCampo.Text());
        description->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid_->setItem(row, 0, description);
        QString expression = field.lStValoCampo.Text();
        if (expression.isEmpty() && field.lStTipoCampo.Text() == u"D")
            expression = formatoSesion_;
        grid_->setItem(row, expressionColumn, new QTableWidgetItem(expression));
        for (const auto &[column, text] :
             {std::pair{typeColumn, field.lStTipoCampo.Text()}, std::pair{nameColumn, field.lStNombCampo.Text()}}) {
            auto *item = new QTableWidgetItem(text);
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
        const qsizetype dot = tabla_.indexOf(u'.');
        if (dot >= 0)
            tabla_.remove(dot, 1);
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

    sortList_->clear();
    if (ShowModal(*this) != QDialog::Accepted)
        return false;

    filters_.indicador.clear();
    filters_.contratos = contractBox_->isChecked();
    filters_.empleados = employeeBox_->isChecked();
    if (filters_.contratos && !GridHasExpression(*contractGrid_)) {
        filters_.contratos = false;
        ClearFilterGrid(*contractGrid_);
    }
    if (filters_.empleados && !GridHasExpression(*employeeGrid_)) {
        filters_.empleados = false;
        ClearFilterGrid(*employeeGrid_);
    }
    AsignarFiltroAdicional();
    sql = AsignarSQL(fields, clauswhere);
    return true;
}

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
    input.dateFormat = formatoFecha_;
    return tavrin::AsignarSQL(fields, input);
}

bool TKQBE::AllCriteriaEmpty() const
{
    for (int row = 0; row < grid_->rowCount(); ++row) {
        const QString expression = Expression(row);
        if (!expression.isEmpty() && expression != formatoSesion_)
            return false;
    }
    return true;
}

void TKQBE::TryAccept(bool fromAceptar)
{
    // Whatever is being typed in a grid counts: moving the focus hands it to the grid.
    if (QWidget *focus = QApplication::focusWidget();
        focus && focus->parentWidget() && qobject_cast<QAbstractItemView *>(focus->parentWidget()->parentWidget()))
        qobject_cast<QAbstractItemView *>(focus->parentWidget()->parentWidget())->setFocus();
    if (fromAceptar
        && (contractBox_->isChecked() || employeeBox_->isChecked()
            || std::any_of(std::begin(status_), std::end(status_),
                           [](const QCheckBox *box) { return box->isChecked(); })))
        pregTodo_ = false;
    if (AllCriteriaEmpty()) {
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
        TListaCampos trial = fields_ ? *fields_ : TListaCampos();
        (void)AsignarSQL(trial, 0);
        QString conditions;
        for (int row = 0; row < QbeJoinFilters::contractCount; ++row)
            QbeJoin::CondicionAdicional(
                QStringLiteral("NM_CONTR"), conditions,
                QString::fromLatin1(QbeContractColumns()[std::size_t(row)].column), CellText(*contractGrid_, row, 1),
                QString::fromUtf8(QbeContractColumns()[std::size_t(row)].label), formatoSesion_);
        for (int row = 0; row < QbeJoinFilters::employeeCount; ++row)
            QbeJoin::CondicionAdicional(
                QStringLiteral("BI_EMPLE"), conditions,
                QString::fromLatin1(QbeEmployeeColumns()[std::size_t(row)].column), CellText(*employeeGrid_, row, 1),
                QString::fromUtf8(QbeEmployeeColumns()[std::size_t(row)].label), formatoSesion_);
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

QTableWidget *TKQBE::FocusedGrid() const
{
    for (QTableWidget *grid : {contractGrid_, employeeGrid_}) {
        if (grid->hasFocus() || grid->isAncestorOf(QApplication::focusWidget()))
            return grid;
    }
    return grid_;
}

void TKQBE::AppendOperator(int index)
{
    QTableWidget *grid = FocusedGrid();
    const int row = grid->currentRow();
    if (row < 0)
        return;
    const int column = grid == grid_ ? expressionColumn : 1;
    const QString code = OperatorCodes()[index];
    if (auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget()); editor && grid->isAncestorOf(editor)) {
        editor->setText(editor->text() + code);
        editor->setCursorPosition(int(editor->text().size()));
        return;
    }
    SetCellText(*grid, row, column, CellText(*grid, row, column) + code);
}

void TKQBE::ChooseOperator(int index)
{
    const int row = grid_->currentRow();
    if (row >= 0 && index >= 0)
        SetExpression(row, operators_->Codigos().value(index));
}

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
    if (expression == formatoSesion_)
        expression.clear();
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
    sortList_->addItem(name + (descending_->isChecked() ? QStringLiteral(" - DESC") : QStringLiteral(" - ASC")));
}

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
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier
            && isVisible() && QApplication::activeModalWidget() == this) {
            Guarded([this] { TryAccept(false); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TKQBE::SetupConsultas()
{
    history_->clear();
    consultas_ = 0;
    saved_ = std::make_unique<SavedQueries>(nameOwner_);
    const QStringList names = saved_->List();
    const QSignalBlocker quiet(history_);
    for (const QString &name : names) {
        auto *item = new QListWidgetItem(FolderIcon(false), name, history_);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    consultas_ = int(names.size());
}

void TKQBE::VisualizaConsulta(const QString &name)
{
    const SavedQueries::Query query = saved_->Load(name);
    sortList_->clear();
    for (int row = 0; row < grid_->rowCount(); ++row)
        SetExpression(row, query.Expression(CellText(*grid_, row, nameColumn)));
    sortList_->addItems(query.sortEntries);
}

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

void TKQBE::RenameHistoryItem(QListWidgetItem *item)
{
    if (renaming_.isEmpty() || !item)
        return;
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
        item->setText(wanted);
    } catch (const Error &) {
        const QSignalBlocker quiet(history_);
        item->setText(previous);
        throw;
    }
}

} // namespace tavrin
