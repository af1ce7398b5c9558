#pragma once

#include "framework/controls/SClientDataSet.h"
#include "platform/core/Event.h"
#include "platform/data/DataSource.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tavrin {

class TKNavegador;
class TKPField;
class TKsCmbCodigo;
class TKSDBQbe;
class TTavrinDBgrid;

/// The value pick of the notes library: a modal list over a statement, in which the user finds a row by query by
/// example, by incremental search or by value. The chosen row gives back the values of some of its columns and, when
/// a destination dataset is being edited, writes them into its fields.
///
/// Mistakes in the settings (titles, columns, destinations, the look-up field) are shown to the user and stop the
/// acceptance; the caller still gets an accepted answer with what was captured before the mistake.
class TAVRIN_API TCaptura : public QDialog {
    Q_OBJECT

public:
    explicit TCaptura(QWidget *parent = nullptr);
    ~TCaptura() override;

    /// Shows the rows of `statement` and answers true when the user accepted one, with "Aceptar" or a double click.
    /// `values` gets the captured values when there are any and is left alone otherwise. `variables` names the
    /// columns taken, `destinations` the fields of `destination` that receive them, line by line; `titles` is empty
    /// or gives one heading per column.
    bool CapturarValores(TRemoteServer *connection, TDataSet *destination, const QStringList &statement,
                         const QStringList &variables, const QStringList &destinations, QStringList &values,
                         const QStringList &titles, const QString &title);
    /// The same, with the settings of a pick button, whose values and look-up value it fills. A button whose tag is
    /// 0 shows every row at once; any other starts with the query by example.
    bool CapturarValores(TKPField &button);

    /// Columns whose values are taken, destination fields, and the values of the last acceptance.
    QStringList FVariables;
    QStringList FDestino;
    QStringList FValores;
    QPointer<TDataSet> FDataSet;
    /// Show every row at once; otherwise the query by example comes first.
    bool FBoAbrir = false;

    SClientDataSet &CdsTmp;

    TKsCmbCodigo *campo;
    QLineEdit *busquedaIncremental;
    QLineEdit *busquedaValor;
    QToolButton *buscarValor;
    TTavrinDBgrid *grid;
    TKNavegador *navegador;
    QPushButton *aceptar;
    QPushButton *cancelar;
    TKSDBQbe *query;
    QPushButton *ayuda;
    QToolButton *logo;
    QLabel *version;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Shown();
    void ColumnsKnown();
    void UpdateAccept();
    void Incremental(const QString &text);
    void SearchByValue();
    void Accept(); // NOLINT(bugprone-virtual-near-miss): the form's own name, called from its buttons
    /// The acceptance proper: takes the values line by line, stopping at the first mistake, which it has shown.
    void Capture();

    TDataSource source_;
    QPointer<TKPField> button_;
    QStringList titulos_;
    QString lastText_;
    bool doubleClicked_ = false;
    std::vector<EventHook> hooks_;
};

} // namespace tavrin
