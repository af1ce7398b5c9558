/*
 * Prints or previews a list of employees found through the search. The grid and the report share
 * one dataset: SelectedRows decides which of its rows count, and PrepararReporte copies them into
 * a dataset of its own and lays out the header, one line per employee and a total. The report
 * component obtains its pages through the OnPrepare callback, so the selection, the title and the
 * company are read when the report is prepared, not when the screen is built.
 */
#include "hosts/screens/ReporteEmpleados.h"

#include "platform/core/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/report/Layout.h"
#include "platform/report/ReportPreview.h"
#include "platform/widgets/MessageBox.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>

namespace tavrin {

namespace {

// Makes an element that shows a field of the employee at hand. The dataset name must be the one
// that PrepararReporte gives to the report and registers in the context.
ReportElement Data(const char *field, QRectF rect)
{
    ReportElement element = TextElement(ElementKind::DataField, QString(), rect);
    element.dataSet = QStringLiteral("Empleados");
    element.field = QString::fromLatin1(field);
    return element;
}

} // namespace

TFrmRepEmpleados::TFrmRepEmpleados(QWidget *parent) : TfrmFormaReporte(parent)
{
    setObjectName(QStringLiteral("frmRepEmpleados"));
    NotasTavrin->FTituloForma = QStringLiteral("Tavrin - Reportes - Reporte de empleados");
    setWindowTitle(NotasTavrin->FTituloForma);
    CdsEmpleados = new SClientDataSet(this);
    CdsEmpleados->setObjectName(QStringLiteral("CdsEmpleados"));
    CdsEmpleados->SetRemoteServer(DCOMCnction);
    CdsEmpleados->SetProviderName(QStringLiteral("DtsPTemporal"));
    CdsEmpleados->SetCommandText(QStringLiteral("SELECT COD_EMPL, NOM_EMPL, APE_EMPL, FEC_NACI FROM BI_EMPLE"));
    DtsFrm->SetDataSet(CdsEmpleados);
    DBQbe1->SetDataset(CdsEmpleados);
    DBGFrm->SetColumns({{QStringLiteral("COD_EMPL"), QStringLiteral("Código"), {}, 110},
                        {QStringLiteral("NOM_EMPL"), QStringLiteral("Nombres"), {}, 170},
                        {QStringLiteral("APE_EMPL"), QStringLiteral("Apellidos"), {}, 200},
                        {QStringLiteral("FEC_NACI"), QStringLiteral("Nacimiento"), {}, 100}});
    DBGFrm->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // SelectedRows relies on this: Qt's selectedRows reports only rows selected across all their
    // columns, so picking single cells would not count.
    DBGFrm->setSelectionBehavior(QAbstractItemView::SelectRows);
    EdtTitulo->setText(QStringLiteral("Empleados de la empresa"));
    // The row the grid stands on after a search is no choice of the user's.
    afterOpen_ = CdsEmpleados->AfterOpen.Hook([this](TDataSet &) { DBGFrm->clearSelection(); });
    RptEmpleados = new TReportComponent(this);
    RptEmpleados->setObjectName(QStringLiteral("RptEmpleados"));
    RptEmpleados->OnPrepare = [this] { return PrepararReporte(); };
    RptEmpleados->Options.zoom = 100;
    DwAsignarRptPreview({this});
    connect(BitBtnPrelimin, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtnPreliminClick(); }); });
    connect(BitBtnImprimir, &QPushButton::clicked, this, [this] { Guarded([this] { RptEmpleados->Print(this); }); });
}

// Answers the row numbers to print, in the order of the grid. Qt gives no such order for a
// selection: rows picked as 7, 2, 4 come out as 2, 4, 7. With nothing selected every row is taken,
// so three employees give 0, 1, 2.
std::vector<int> TFrmRepEmpleados::SelectedRows() const
{
    std::vector<int> rows;
    if (const QItemSelectionModel *selection = DBGFrm->selectionModel()) {
        for (const QModelIndex &index : selection->selectedRows())
            rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    if (rows.empty()) {
        for (int row = 0; row < CdsEmpleados->RowCount(); ++row)
            rows.push_back(row);
    }
    return rows;
}

// Needs an open dataset with at least one row and throws otherwise, which leaves it to the caller
// to show the message.
PreparedReport TFrmRepEmpleados::PrepararReporte() const
{
    if (!CdsEmpleados->Active() || CdsEmpleados->IsEmpty())
        throw Error(QStringLiteral("No hay empleados para el reporte: use \"Selección\" para buscarlos."));
    // Values are appended by position, so these columns and the list of names in the loop below
    // must keep the same order.
    RowSet rows({{.name = QStringLiteral("COD_EMPL"), .type = FieldType::Float},
                 {.name = QStringLiteral("NOM_EMPL"), .type = FieldType::String, .size = 60},
                 {.name = QStringLiteral("APE_EMPL"), .type = FieldType::String, .size = 60},
                 {.name = QStringLiteral("FEC_NACI"), .type = FieldType::DateTime}});
    const TDataSet &data = *CdsEmpleados;
    // Reads by row number instead of moving through the records, so the row in view in the grid
    // stays where it is.
    for (const int row : SelectedRows()) {
        QVariantList values;
        for (const char *field : {"COD_EMPL", "NOM_EMPL", "APE_EMPL", "FEC_NACI"})
            values.append(data.ValueAt(row, data.FieldByName(QString::fromLatin1(field))));
        rows.AppendRow(values);
    }
    TClientDataSet selected;
    selected.OpenRows(std::move(rows));

    ReportDefinition report;
    report.title = EdtTitulo->text();
    report.dataSet = QStringLiteral("Empleados");
    // The texts on the left stop 140 short of the band's width and the page and date begin 130
    // short of it. In a band 700 wide the title ends at 560 and the page number runs from 570 to
    // 700.
    const double width = report.page.BandWidth();
    ReportBand header;
    header.type = BandType::PageHeader;
    header.name = QStringLiteral("Encabezado");
    header.height = 70;
    header.elements.push_back(
        TextElement(ElementKind::Label, cmbEmpresa->currentText(), {0, 2, width - 140, 18}, 11, true));
    header.elements.push_back(TextElement(ElementKind::Label, EdtTitulo->text(), {0, 24, width - 140, 16}, 9, true));
    ReportElement page =
        TextElement(ElementKind::SystemField, QStringLiteral("Página: "), {width - 130, 2, 130, 14}, 7);
    page.system = SystemData::PageNumber;
    header.elements.push_back(page);
    ReportElement date =
        TextElement(ElementKind::SystemField, QStringLiteral("Fecha: "), {width - 130, 18, 130, 14}, 7);
    date.system = SystemData::Date;
    header.elements.push_back(date);
    const QString titles[] = {QStringLiteral("Código"), QStringLiteral("Nombres"), QStringLiteral("Apellidos"),
                              QStringLiteral("Nacimiento")};
    // Left edges shared by the headings and the detail fields, so both move together. The detail
    // widths must fit between them: names run from 110 to 285 and surnames from 290 to 495, each
    // leaving 5 free.
    const double columns[] = {0, 110, 290, 500};
    for (int column = 0; column < 4; ++column)
        header.elements.push_back(
            TextElement(ElementKind::Label, titles[column], {columns[column], 50, 170, 16}, 8, true));
    // The band is copied into the report, so its elements must be complete by now; the same holds
    // for the detail and the summary.
    report.bands.push_back(header);
    ReportBand detail;
    detail.type = BandType::Detail;
    detail.name = QStringLiteral("Empleado");
    detail.height = 16;
    ReportElement code = Data("COD_EMPL", {columns[0], 1, 100, 14});
    code.format = QStringLiteral("0");
    detail.elements.push_back(code);
    detail.elements.push_back(Data("NOM_EMPL", {columns[1], 1, 175, 14}));
    detail.elements.push_back(Data("APE_EMPL", {columns[2], 1, 205, 14}));
    ReportElement born = Data("FEC_NACI", {columns[3], 1, 100, 14});
    born.format = QStringLiteral("dd/mm/yyyy");
    detail.elements.push_back(born);
    report.bands.push_back(detail);
    ReportBand summary;
    summary.type = BandType::Summary;
    summary.name = QStringLiteral("Total");
    summary.height = 20;
    // Counts the copied rows, not those of the search: with 3 of 40 employees selected it says
    // "Empleados: 3".
    summary.elements.push_back(TextElement(ElementKind::Label, QStringLiteral("Empleados: %1").arg(selected.RowCount()),
                                           {0, 4, 200, 14}, 8, true));
    report.bands.push_back(summary);

    ReportContext context;
    // The context receives the address of a local dataset, so the report has to be prepared before
    // this method returns.
    context.AddDataSet(QStringLiteral("Empleados"), &selected);
    return PrepareReport(report, context);
}

void TFrmRepEmpleados::BitBtnPreliminClick()
{
    // Set at each preview, before the report is shown, so that the title is the one typed at that
    // moment.
    RptEmpleados->Options.pdfTitle = EdtTitulo->text();
    RptEmpleados->ShowReport(this);
}

} // namespace tavrin
