#pragma once

#include "components/lists/KsCodigos.h"
#include "components/query/QbeCriteria.h"
#include "components/query/SavedQueries.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace tavrin {

class TKsFecha;

/// What the query-by-example button hands the dialog and gets back from it.
struct QbeCall {
    /// The base statement names BI_EMPLE: the "Biodata" tab is hidden.
    bool biEmple = false;
    /// The base statement names NM_CONTR: the "Contratos" tab and the status boxes are hidden.
    bool nmContr = false;
    /// Offer the page of additional filters.
    bool permiteFiltro = false;
    /// The qualifier of the main table.
    QString tabla;
    /// In and out: the filter flags, values and status letters.
    QbeJoinFilters filters;
    /// How many status letters the caller keeps.
    int capacity = 255;
    /// The searchable fields; their last expressions are kept in them.
    TListaCampos *campos = nullptr;
    /// 1: the criterion opens with " where ".
    int clauswhere = 0;
    /// Receives the criterion, appended to what it holds.
    QString sql;
    /// A criterion is mandatory.
    bool restringir = false;
    bool pregTodo = false;
    QString formatoFecha;
};

/// The dialog in which a user writes the search criteria of a screen: one row per field, a sort list, the saved
/// queries, and a page of filters on the employee's contract, personal data and status.
class TAVRIN_API TKQBE : public QDialog {
    Q_OBJECT

public:
    /// The owner's class names the folder of the saved queries.
    explicit TKQBE(QWidget *owner);
    ~TKQBE() override;

    /// Fills the dialog, shows it modally and reads it back. Answers true when the user accepted.
    bool FboGn_LlamarQBE(QbeCall &call);
    [[nodiscard]] const QString &FormatoFechaQBE() const { return formatoFecha_; }

    // What a person sees and uses; the tests drive them as that person does.
    [[nodiscard]] QTableWidget &Criteria() const { return *grid_; }
    [[nodiscard]] QLineEdit &SearchBox() const { return *search_; }
    [[nodiscard]] TKsCmbCodigo &Operators() const { return *operators_; }
    [[nodiscard]] QMenu &OperatorMenu() const { return *operatorMenu_; }
    [[nodiscard]] QListWidget &SortList() const { return *sortList_; }
    [[nodiscard]] QListWidget &History() const { return *history_; }
    [[nodiscard]] QTabWidget &Pages() const { return *pages_; }
    [[nodiscard]] QTableWidget &ContractGrid() const { return *contractGrid_; }
    [[nodiscard]] QTableWidget &EmployeeGrid() const { return *employeeGrid_; }
    [[nodiscard]] TKsFecha &DateButton() const { return *dateButton_; }

    /// The operator codes, in menu order.
    [[nodiscard]] static const QStringList &OperatorCodes();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildGeneralPage(QWidget &page);
    void BuildFilterPage(QWidget &page);
    void BuildOperatorMenu();
    bool ejecutarQBE(TListaCampos &fields, int clauswhere, QString &sql);
    void AsignarFiltroAdicional();
    /// Closes with OK after the checks; `fromAceptar` lets additional filters skip the question.
    void TryAccept(bool fromAceptar);
    [[nodiscard]] QString AsignarSQL(TListaCampos &fields, int clauswhere);
    [[nodiscard]] bool AllCriteriaEmpty() const;
    [[nodiscard]] QString Expression(int row) const;
    void SetExpression(int row, const QString &text);
    [[nodiscard]] QTableWidget *FocusedGrid() const;
    void AppendOperator(int index);
    void ChooseOperator(int index);
    void FindField(const QString &text);
    void DatePicked();
    void Ordenar();
    void SetSortDirection();
    void MoveSortEntry(int step);
    void LimpiarConsulta();
    void SetFilterEnabled(QCheckBox &box, QTableWidget &grid);
    void ClearFilterGrid(QTableWidget &grid);

    void SetupConsultas();
    void VisualizaConsulta(const QString &name);
    void OpenHistoryItem(QListWidgetItem *item);
    void StepHistory(int step);
    void NuevaConsulta();
    void BorraConsulta();
    void RenameHistoryItem(QListWidgetItem *item);

    QString formatoFecha_;
    QString formatoSesion_;
    QString nameOwner_;
    int consultas_ = 0;
    bool boNmContr_ = false;
    bool boBiEmple_ = false;
    bool permiteFiltros_ = false;
    QbeJoinFilters filters_;
    QString tabla_;
    bool restringe_ = false;
    bool pregTodo_ = true;
    TListaCampos *fields_ = nullptr;
    std::unique_ptr<SavedQueries> saved_;
    QString renaming_;

    QTabWidget *pages_ = nullptr;
    QWidget *filterPage_ = nullptr;
    QTableWidget *grid_ = nullptr;
    QLineEdit *search_ = nullptr;
    TKsCmbCodigo *operators_ = nullptr;
    QMenu *operatorMenu_ = nullptr;
    QListWidget *sortList_ = nullptr;
    QRadioButton *ascending_ = nullptr;
    QRadioButton *descending_ = nullptr;
    QListWidget *history_ = nullptr;
    TKsFecha *dateButton_ = nullptr;
    QWidget *statusGroup_ = nullptr;
    QCheckBox *status_[5] = {};
    QTabWidget *filterTabs_ = nullptr;
    QCheckBox *contractBox_ = nullptr;
    QCheckBox *employeeBox_ = nullptr;
    QTableWidget *contractGrid_ = nullptr;
    QTableWidget *employeeGrid_ = nullptr;
};

} // namespace tavrin
