/*
 * Builds the companies screen by wiring one dataset to the ancestor's data source, search, grid
 * and notes, with the fields, grid columns and edit boxes all made from one table in the
 * constructor.
 */
#include "hosts/screens/Empresas.h"

#include "framework/controls/SDBEdit.h"
#include "platform/data/Field.h"

#include <QFormLayout>

namespace tavrin {

TFrmGnEmpre::TFrmGnEmpre(QWidget *parent) : TfrmMaestroSinEmpresa(parent)
{
    setObjectName(QStringLiteral("FrmEmpresas"));
    setWindowTitle(QStringLiteral("Empresas"));

    CdsEmpresas = new SClientDataSet(this);
    CdsEmpresas->setObjectName(QStringLiteral("CdsEmpresas"));
    CdsEmpresas->SetRemoteServer(DCOMCnction);
    CdsEmpresas->SetProviderName(QStringLiteral("DtsPTemporal"));
    CdsEmpresas->SetCommandText(QStringLiteral("SELECT * FROM GN_EMPRE"));
    CdsEmpresas->SetSMainTable(QStringLiteral("GN_EMPRE"));
    // One row here gives a field, a grid column and an edit box, so a new column of the table
    // needs only a new row. The width limits the edit box alone; the grid column is given 0.
    const struct {
        const char *name, *label;
        FieldType type;
        int width;
    } fields[] = {
        {"COD_EMPR", "Código", FieldType::SmallInt, 80},   {"NOM_EMPR", "Nombre", FieldType::String, 360},
        {"INI_EMPR", "Iniciales", FieldType::String, 120}, {"NIT_EMPR", "NIT", FieldType::Float, 160},
        {"DIR_EMPR", "Dirección", FieldType::String, 400},
    };
    std::vector<GridColumn> columns;
    auto *form = new QFormLayout(RecordView());
    form->setContentsMargins(16, 12, 16, 12);
    form->setLabelAlignment(Qt::AlignRight);
    for (const auto &[name, label, type, width] : fields) {
        const QString field = QString::fromLatin1(name);
        // The field is declared with its type before the edit box refers to it by name.
        CdsEmpresas->AddField(field, type).SetDisplayLabel(QString::fromUtf8(label));
        columns.push_back({field, {}, {}, 0});
        auto *control = new SDBEdit(RecordView());
        control->setObjectName(field);
        control->SetDataSource(dtsFrm);
        control->SetDataField(field);
        control->setMaximumWidth(width);
        form->addRow(QString::fromUtf8(label) + u':', control);
    }
    // Must follow the loop, which creates the field. The pattern groups thousands and shows no
    // decimals.
    CdsEmpresas->FieldByName(QStringLiteral("NIT_EMPR")).SetDisplayFormat(QStringLiteral("#,##0"));
    dtsFrm->SetDataSet(CdsEmpresas);
    DBQbe1->SetDataset(CdsEmpresas);
    // Hands the list over for good, so nothing may use columns after this.
    DBGFrm->SetColumns(std::move(columns));
    NotasTavrin->FTituloForma = QStringLiteral("Empresas");
    NotasTavrin->FCampo = QStringLiteral("COD_EMPR");
    NotasTavrin->SetDataset(CdsEmpresas);
}

} // namespace tavrin
