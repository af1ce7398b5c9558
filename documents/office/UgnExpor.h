#pragma once

#include "documents/office/ScExcelExport.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QToolButton;

namespace tavrin {

class TKsListCodigo;

/// The dialog in which the user picks the fields of a dataset to export to a spreadsheet, and their order.
class TAVRIN_API TFrmExporta : public QDialog {
    Q_OBJECT

public:
    explicit TFrmExporta(QWidget *owner = nullptr);
    ~TFrmExporta() override;

    /// Fills the available list with the fields the user type may see: visible, and not binary.
    void LlenarCamposHabiles(const TDataSet &dataSet);
    [[nodiscard]] bool VerificaUsuario(const TField &field) const;
    /// Whether a user who is no auditor may export the field of this name: never an audit column or `CAS_CONT`.
    [[nodiscard]] static bool IncluyeCampo(const QString &name);
    void SeleccionarCampo(int index);
    void DisponerCampo(int index);

    void SpdBttnAsociaUnoClick();
    void SpdBttnAsociaTodoClick();
    void SpdBttnDisponerUnoClick();
    void SpdBttnDisponerTodoClick();

    QString FUsuario;
    TKsListCodigo *LstCdgDatos;
    TKsListCodigo *LstCdgSeleccion;
    QToolButton *SpdBttnAsociaUno;
    QToolButton *SpdBttnAsociaTodo;
    QToolButton *SpdBttnDisponerUno;
    QToolButton *SpdBttnDisponerTodo;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    QLabel *ImgTavrin;
    TscExcelExport *scExcelExport1;
};

/// Moves one item with its code from one code list to the end of another.
TAVRIN_API void MoveCodeItem(TKsListCodigo &from, int index, TKsListCodigo &to);

} // namespace tavrin
