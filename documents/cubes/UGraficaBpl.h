#pragma once

#include "framework/controls/SClientDataSet.h"
#include "platform/cube/Pivot.h"

#include <QDialog>
#include <QPointer>

#include <map>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace tavrin {

class TCubeChart;
class TKsListCodigo;
class TSliceGrid;

/// A measure of the cube: its field, its function and what its list shows.
struct TMedidas {
    QString NOM_CAMP;
    QString TIT_CAMP;
    Aggregate COD_FUNC = Aggregate::Sum;
};

/// The analysis window of a screen's data: the user picks the fields of the rows and the columns and the measures,
/// and gets a pivot grid and a chart; the cube can be stored for the program, opened again on the screen's current
/// data, renamed, pointed to another file and deleted.
class TAVRIN_API TFrmGraficaBpl : public QDialog {
    Q_OBJECT

public:
    explicit TFrmGraficaBpl(QWidget *owner = nullptr);
    ~TFrmGraficaBpl() override;

    /// Binds the catalogue's datasets to the caller's connection.
    void Bind(TRemoteServer *server);
    /// Takes the screen's data: its fields become the available fields, its statement the one stored with a cube.
    void UseData(TDataSet *data);
    /// Leaves only the tabs named, in this order.
    void ShowTabs(const QList<QWidget *> &tabs);

    /// Adds the selected available field to the rows or the columns, unless it is on either already.
    void AddDimension(bool rows);
    void RemoveDimension(bool rows);
    /// Adds a measure of the selected available field; refuses a function that needs a number on another field.
    void AddMeasure(Aggregate function);
    void RemoveMeasure();
    void GenerarGrafica();
    /// Stores the cube: its two files, then its catalogue rows.
    void SalvarDinamico();
    /// Opens the stored cube on the current data.
    void AbrirDinamico(int number);
    /// Opens a cube on the screen's statement, run again with its parameters.
    void AbrirSQL(const SClientDataSet &screen);
    void ExportarImagen();
    void LeerCatalogo();
    void Actualizar();
    void Eliminar();

    [[nodiscard]] CubeDefinition Definition() const;
    [[nodiscard]] const std::shared_ptr<const PivotTable> &Pivot() const { return pivot_; }

    QString gStNombProg;
    QString gStCodiUsua;
    QString gStSQL;
    QString cubeTitle;
    std::map<QString, TMedidas> gDcMedidas;

    SClientDataSet *CdsGnDgraf;
    SClientDataSet *CdsGnDdgra;
    SClientDataSet *CdsTemporal;
    SClientDataSet *CdsLocal;

    QTabWidget *PageControl;
    QWidget *TbSDatos;
    QWidget *TbSGrafica;
    QWidget *TbsAnalisis;
    QWidget *TbSEliminar;
    QWidget *TbSEditar;
    QLabel *LblRegistros;
    TKsListCodigo *LstCampos;
    TKsListCodigo *LstFilas;
    TKsListCodigo *LstColumnas;
    TKsListCodigo *LstOperaciones;
    QPushButton *BtnFilaAgregar;
    QPushButton *BtnFilaQuitar;
    QPushButton *BtnColumnaAgregar;
    QPushButton *BtnColumnaQuitar;
    QPushButton *BtnFuncion;
    QPushButton *BtnOperacionQuitar;
    QMenu *PopFunciones;
    QPushButton *BtnGenerar;
    TCubeChart *Grafica;
    QComboBox *CmbTipoGrafica;
    QPushButton *BtnImagen;
    QLineEdit *EdtImagen;
    TSliceGrid *Grilla;
    QPushButton *BtnCsv;
    QPushButton *BtnOds;
    QPushButton *BtnXls;
    QLineEdit *EdtTitulo;
    QPushButton *SpdBttnSalvarDinamico;
    TKsListCodigo *LstEliminar;
    QPushButton *BtnEliminar;
    QPushButton *BtnCancelar;
    TKsListCodigo *LstEditar;
    QLineEdit *EdtNombre;
    QLineEdit *EdtPath;
    QToolButton *BtnBuscar;
    QPushButton *BtnActualizar;

private:
    void Recompute();
    [[nodiscard]] QString CaptionOf(const QString &code) const;
    [[nodiscard]] bool IsNumeric(const QString &code) const;
    void ExportGrid(const QString &kind);

    QPointer<TDataSet> data_;
    QPointer<TRemoteServer> server_;
    std::shared_ptr<const PivotTable> pivot_;
    CubeDefinition shown_;
};

/// A stored cube as its catalogue row gives it: "A,B;C" and "SUM.VAL,COUNT.NOM".
struct StoredCube {
    QStringList rows;
    QStringList columns;
    std::vector<std::pair<Aggregate, QString>> measures;
};
/// Raises an error for a measure without a known function.
[[nodiscard]] TAVRIN_API StoredCube ParseStoredCube(const QString &fields, const QString &functions);

/// The slice file beside a cube file: the same name with its last extension replaced.
[[nodiscard]] TAVRIN_API QString SliceFileOf(const QString &cubeFile);

} // namespace tavrin
