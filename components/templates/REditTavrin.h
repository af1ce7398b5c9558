#pragma once

#include "platform/core/Export.h"
#include "platform/data/DataSet.h"

#include <QPointer>
#include <QTextEdit>

namespace tavrin {

class SClientDataSet;
class TDataSet;

/// A rich-text document made from a template: the marks "[NAME]" take the value of the field NAME of the master
/// dataset's current record, and a line that begins with "@" is repeated once per record of the detail dataset, its
/// marks "{NAME}" taking that record's values. A mark with blanks before its closing bracket keeps the mark's full
/// width, cut or padded with blanks. The result stays in the control, to be read, edited, printed or saved.
///
/// A value that was put in is never read for marks again, so a "[" or an "@" in a value stays as it is; a "[" without
/// its "]" on the same line stays as text. Without `IncluirDetalle` the "@" lines stay as the template has them.
class TAVRIN_API TREditTavrin : public QTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString Plantilla READ Plantilla WRITE SetPlantilla)
    Q_PROPERTY(bool IncluirDetalle READ IncluirDetalle WRITE SetIncluirDetalle)
    Q_PROPERTY(QString FormatoFecha READ FormatoFecha WRITE SetFormatoFecha)

public:
    explicit TREditTavrin(QWidget *parent = nullptr);
    ~TREditTavrin() override;

    /// The template file, rich text or plain text.
    [[nodiscard]] const QString &Plantilla() const { return plantilla_; }
    void SetPlantilla(const QString &path) { plantilla_ = path; }
    [[nodiscard]] TDataSet *SetDatos() const { return datos_; }
    void SetSetDatos(TDataSet *dataSet) { datos_ = dataSet; }
    [[nodiscard]] TDataSet *SetDetalle() const { return detalle_; }
    void SetSetDetalle(TDataSet *dataSet) { detalle_ = dataSet; }
    [[nodiscard]] bool IncluirDetalle() const { return incluirDetalle_; }
    void SetIncluirDetalle(bool include) { incluirDetalle_ = include; }
    /// The pattern for date-and-time fields of the master marks; empty writes them as their text.
    [[nodiscard]] const QString &FormatoFecha() const { return formatoFecha_; }
    void SetFormatoFecha(const QString &pattern) { formatoFecha_ = pattern; }

    /// Fills the control from the template and the datasets. Raises an error with the user's message; what was filled
    /// in until then stays.
    void CrearDocumento();

    /// The control's document as rich text, replacing the file.
    void SaveToFile(const QString &path) const;
    /// Reads a file of rich text or plain text into the control.
    void LoadFromFile(const QString &path);

private:
    void AbrirPlantillaDocumento();
    void GenerarDocumento();
    void GenerarDetalles();
    [[nodiscard]] QString GenerarDetalle(const QString &row) const;
    [[nodiscard]] QString MasterValue(const QString &name) const;

    QString plantilla_;
    QPointer<TDataSet> datos_;
    QPointer<TDataSet> detalle_;
    bool incluirDetalle_ = false;
    QString formatoFecha_;
    SClientDataSet *master_ = nullptr;
    SClientDataSet *detail_ = nullptr;
};

} // namespace tavrin
