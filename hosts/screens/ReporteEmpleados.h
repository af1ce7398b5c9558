#pragma once

#include "ancestors/report/UPARAREP.h"
#include "platform/report/Prepared.h"
#include "platform/report/ReportComponent.h"

namespace tavrin {

/// The employee report: the user searches the company's employees, picks rows in the grid (none picked is all of
/// them; a search starts with none picked) and previews or prints a list of them with their code, names and date of
/// birth.
class TAVRIN_API TFrmRepEmpleados : public TfrmFormaReporte {
    Q_OBJECT

public:
    explicit TFrmRepEmpleados(QWidget *parent = nullptr);

    SClientDataSet *CdsEmpleados = nullptr;
    TReportComponent *RptEmpleados = nullptr;

    /// The positions of the rows the report lists, in the grid's order.
    [[nodiscard]] std::vector<int> SelectedRows() const;
    /// The report of those rows, laid out into pages.
    [[nodiscard]] PreparedReport PrepararReporte() const;
    /// "Preliminar": the report in the preview, titled as the screen.
    void BitBtnPreliminClick();

private:
    EventHook afterOpen_;
};

} // namespace tavrin
