#pragma once

#include "components/query/QbeCriteria.h"
#include "platform/core/Event.h"
#include "platform/data/DataSet.h"

#include <QPointer>
#include <QToolButton>

namespace tavrin {

class TKQBE;

/// The query-by-example dialog while a button has it open, for code that reads it.
TAVRIN_API extern QPointer<TKQBE> KQBE;

/// The button beside a screen's grid through which the screen searches its main client dataset: it keeps the
/// dataset's base statement, offers its fields in the query-by-example dialog and reopens the dataset on the base
/// statement, the company filter and the user's criterion.
///
/// The screens call `Inicializar` once, write `FCodEmpr` whenever the company changes, set the tag to non-zero when
/// the base statement has a WHERE clause of its own, and call `Kquery(" WHERE 1=0")` (or " AND 1=0") to reopen the
/// dataset empty.
class TAVRIN_API TKSDBQbe : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(bool PermiteFiltro READ PermiteFiltro WRITE SetPermiteFiltro)
    Q_PROPERTY(QString FormatoFecha READ FormatoFecha WRITE SetFormatoFecha)
    Q_PROPERTY(bool Refrescar READ Refrescar WRITE SetRefrescar)
    Q_PROPERTY(bool Restingir READ Restingir WRITE SetRestingir)
    Q_PROPERTY(bool PregTodo READ PregTodo WRITE SetPregTodo)
    Q_PROPERTY(bool SQLUpperCase READ SQLUpperCase WRITE SetSQLUpperCase)
    Q_PROPERTY(QStringList ExcluirCampos READ ExcluirCampos WRITE SetExcluirCampos)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)

public:
    explicit TKSDBQbe(QWidget *parent = nullptr);

    [[nodiscard]] TDataSet *Dataset() const { return dataSet_; }
    void SetDataset(TDataSet *dataSet);
    [[nodiscard]] bool PermiteFiltro() const { return permiteFiltro_; }
    void SetPermiteFiltro(bool allow) { permiteFiltro_ = allow; }
    [[nodiscard]] const QString &FormatoFecha() const { return formatoFecha_; }
    void SetFormatoFecha(const QString &format) { formatoFecha_ = format; }
    [[nodiscard]] bool Refrescar() const { return refrescar_; }
    void SetRefrescar(bool refresh) { refrescar_ = refresh; }
    [[nodiscard]] bool Restingir() const { return restringir_; }
    void SetRestingir(bool restrict) { restringir_ = restrict; }
    [[nodiscard]] bool PregTodo() const { return pregTodo_; }
    void SetPregTodo(bool ask) { pregTodo_ = ask; }
    /// Read by the screens; the button does not use it.
    [[nodiscard]] bool SQLUpperCase() const { return sqlUpperCase_; }
    void SetSQLUpperCase(bool upper) { sqlUpperCase_ = upper; }
    [[nodiscard]] const QStringList &ExcluirCampos() const { return camposExcluir_; }
    void SetExcluirCampos(const QStringList &names) { camposExcluir_ = names; }
    [[nodiscard]] int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    /// Builds the field list and captures the dataset's statement as the base statement.
    void Inicializar(bool auditor);
    /// Reopens the dataset on the base statement, the company filter and the criterion, appended as it is.
    void Kquery(const QString &consulta);
    /// Reopens the dataset on the base statement joined with contracts and employees by the additional filters.
    void KqueryJoin(const QString &consulta);
    /// Opens the dialog and reopens the dataset on what the user accepted.
    void Click();

    /// The company code of the company filter; empty or "0" means all companies.
    QString FCodEmpr;
    /// Runs after the company filter, before the criterion; it may set parameters or change the statement.
    Event<> OnSetupParametros;

    // What the screens and the dialog read back.
    [[nodiscard]] const TListaCampos &Campos() const { return campos_; }
    [[nodiscard]] const QString &BaseStatement() const { return sqlOrig_; }
    [[nodiscard]] const QString &TablaEmpresa() const { return tabEmpr_; }
    [[nodiscard]] const QString &MensajeError() const { return mensajeError_; }
    [[nodiscard]] QbeJoinFilters &Filters() { return filters_; }

private:
    void CalificarQry();
    void KArreglo(bool analyse = true);
    void TakeOpenedFieldTypes();
    void OpenGuarded();

    QPointer<TDataSet> dataSet_;
    QString mensajeError_;
    bool refrescar_ = false;
    bool restringir_ = false;
    bool pregTodo_ = false;
    QString sqlOrig_;
    QStringList selectItems_;
    bool auditor_ = false;
    bool sqlUpperCase_ = false;
    bool exJoin_ = false;
    bool exAlias_ = false;
    bool inicializo_ = false;
    // The list was built on a closed dataset whose fields carried no type, or that had no fields yet.
    bool typesPending_ = false;
    QStringList camposExcluir_;
    TListaCampos campos_;
    QString tabEmpr_;
    QString formatoFecha_;
    bool permiteFiltro_ = false;
    bool boNmContr_ = false;
    bool boBiEmple_ = false;
    QbeJoinFilters filters_;
    int tag_ = 0;
};

} // namespace tavrin
