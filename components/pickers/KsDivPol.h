#pragma once

#include "platform/data/DataSource.h"

#include <QStringList>
#include <QToolButton>

namespace tavrin {

/// A flat button that captures a political division for the current record: it hands the division codes that the
/// record holds to the capture dialog and writes the codes chosen back into the same fields. `Campos` names the
/// fields, the country first: three lines, or four when the locality is captured too.
class TAVRIN_API TKsDivPol : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QStringList Campos READ Campos WRITE SetCampos)
    Q_PROPERTY(tavrin::TDataSource *DataSource READ DataSource WRITE SetDataSource)

public:
    explicit TKsDivPol(QWidget *parent = nullptr);
    ~TKsDivPol() override;

    [[nodiscard]] const QStringList &Campos() const { return campos_; }
    void SetCampos(const QStringList &fields) { campos_ = fields; }
    [[nodiscard]] TDataSource *DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource *source) { link_.SetDataSource(source); }

    /// The capture. The row is put into edit also when the dialog is cancelled; the first three fields are written
    /// only when all three codes that come back are chosen.
    void Capture();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    [[nodiscard]] bool HasFourth() const;

    QStringList campos_;
    TFieldDataLink link_;
};

} // namespace tavrin
