#pragma once

#include "platform/core/Event.h"
#include "platform/core/Export.h"
#include "platform/data/DataSet.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>

#include <functional>

namespace tavrin {

class TDataSet;

/// The legend of the employee status colours; a click anywhere closes it.
class TAVRIN_API TFrmHintEmplIndi : public QDialog {
    Q_OBJECT

public:
    explicit TFrmHintEmplIndi(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

/// A picture beside an employee's data that tells by its colour whether the employee has an active contract, is
/// absent now, has only inactive contracts or none at all. It follows the screen's dataset as it opens and moves; a
/// click on it shows the legend.
///
/// States: "A" green, an active contract and no absence now; "U" blue, an active contract and an absence that covers
/// this moment; "I" red, contracts but none active; "S" yellow, no contract; empty, white, no employee.
class TAVRIN_API TKEmplindi : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool TieneNroCont READ TieneNroCont WRITE SetTieneNroCont)

public:
    explicit TKEmplindi(QWidget *parent = nullptr);
    ~TKEmplindi() override;

    [[nodiscard]] TDataSet *DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet *dataSet) { dataSet_ = dataSet; }
    /// The state is judged for the contract `NRO_CONT` of the current row alone.
    [[nodiscard]] bool TieneNroCont() const { return tieneNroCont_; }
    void SetTieneNroCont(bool perContract) { tieneNroCont_ = perContract; }
    /// The company whose contracts count; the application's "Tag" property unless a screen says otherwise.
    std::function<int()> CurrentCompany;

    /// Follows the dataset's openings and moves, after the handlers it had, which still run.
    void Inicializar();
    void ValidarEstado(TDataSet &dataSet);
    [[nodiscard]] const QString &IndActi() const { return indActi_; }

    [[nodiscard]] bool EstaActivo(double employee, const QVariant &contract);
    [[nodiscard]] bool TieneAusentismo(double employee, const QVariant &contract);
    [[nodiscard]] bool TieneContrato(double employee, const QVariant &contract);

    /// The picture of a state.
    [[nodiscard]] static QString PictureOf(const QString &state);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    [[nodiscard]] bool Exists(const QString &sql, double employee, const QVariant &contract, bool moment);
    void ShowLegend(const QPoint &at);

    QPointer<TDataSet> dataSet_;
    bool tieneNroCont_ = false;
    QString indActi_;
    EventHook afterOpen_;
    EventHook afterScroll_;
};

} // namespace tavrin
