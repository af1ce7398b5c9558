/*
 * Builds the inputs that report tests share: rows, elements, bands, a complete list report and a
 * dataset with its context. SampleRows goes into SampleData, whose context PrepareReport then
 * combines with a definition such as ListReport. The parts meet through the name Query1, which
 * DataText, ListReport and SampleData must spell alike.
 */
#pragma once

#include "platform/core/Value.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/Layout.h"
#include "tests/support/core/PdfPages.h"
#include "tests/support/core/Sandbox.h"

#include <QProcess>

#include <map>

#include <gmock/gmock.h>

namespace tavrin {

/// Rows "Empleado 0001" to "Empleado <count>", each with a department that changes every `perGroup` rows, a salary
/// of 1000 + the row number and a note.
inline RowSet SampleRows(int count, int perGroup = 10, const std::map<int, QString> &notes = {})
{
    RowSet rows({{.name = "COD_EMPL", .type = FieldType::Integer},
                 {.name = "NOM_EMPL", .type = FieldType::String, .size = 40},
                 {.name = "DEPTO", .type = FieldType::Integer},
                 {.name = "SALARIO", .type = FieldType::Float},
                 {.name = "NOTA", .type = FieldType::Memo}});
    // The group comes from integer division, so perGroup must not be 0. With 10 per group, row 10
    // gives 9 / 10 + 1 = 1 and row 11 gives 10 / 10 + 1 = 2. The keys of notes are these row
    // numbers, counted from 1.
    for (int i = 1; i <= count; ++i)
        rows.AppendRow({i, QStringLiteral("Empleado %1").arg(i, 4, 10, QChar(u'0')), (i - 1) / perGroup + 1, 1000.0 + i,
                        notes.count(i) ? notes.at(i) : QStringLiteral("Nota %1").arg(i)});
    return rows;
}

inline ReportElement Label(const QString &text, QRectF rect)
{
    ReportElement element;
    element.kind = ElementKind::Label;
    element.text = text;
    element.rect = rect;
    return element;
}

inline ReportElement DataText(const QString &field, QRectF rect)
{
    ReportElement element;
    element.kind = ElementKind::DataField;
    element.field = field;
    element.dataSet = QStringLiteral("Query1");
    element.rect = rect;
    return element;
}

// The expression travels in the same member as a label's literal text, so the kind alone tells the
// two apart.
inline ReportElement Expression(const QString &text, QRectF rect)
{
    ReportElement element;
    element.kind = ElementKind::Expression;
    element.text = text;
    element.rect = rect;
    return element;
}

// Without a name the band takes the name of its type, so two unnamed bands of one type share it.
inline ReportBand Band(BandType type, double height, std::vector<ReportElement> elements, const QString &name = {})
{
    ReportBand band;
    band.type = type;
    band.height = height;
    band.elements = std::move(elements);
    band.name = name.isEmpty() ? BandTypeName(type) : name;
    return band;
}

/// A list of the employees with a page header that carries the page number, a column header and a page footer.
inline ReportDefinition ListReport()
{
    ReportDefinition report;
    report.title = QStringLiteral("Listado de empleados");
    report.dataSet = QStringLiteral("Query1");
    ReportElement page;
    page.kind = ElementKind::SystemField;
    page.system = SystemData::PageNumber;
    // This text comes before the number: the first page reads "Página: 1", which the PDF test
    // looks for.
    page.text = QStringLiteral("Página: ");
    page.rect = QRectF(600, 5, 100, 16);
    report.bands.push_back(Band(BandType::PageHeader, 30, {Label("LISTADO DE EMPLEADOS", {0, 5, 300, 16}), page}));
    report.bands.push_back(
        Band(BandType::ColumnHeader, 20, {Label("Código", {0, 2, 80, 16}), Label("Nombre", {100, 2, 200, 16})}));
    // Rects are measured from the top of their own band: 1 + 16 = 17 fits the height of 18.
    report.bands.push_back(
        Band(BandType::Detail, 18, {DataText("COD_EMPL", {0, 1, 80, 16}), DataText("NOM_EMPL", {100, 1, 200, 16})}));
    report.bands.push_back(Band(BandType::PageFooter, 20, {Label("Pie de página", {0, 2, 200, 16})}));
    return report;
}

/// A dataset in memory named "Query1" over the rows.
struct SampleData {
    // The context is given the address of this dataset. Members are destroyed in reverse order, so
    // the dataset has to stay declared first to outlive the context.
    TClientDataSet dataSet;
    ReportContext context;

    explicit SampleData(RowSet rows)
    {
        dataSet.setObjectName(QStringLiteral("Query1"));
        dataSet.OpenRows(std::move(rows));
        context.AddDataSet(QStringLiteral("Query1"), &dataSet);
        // A fixed moment keeps the output the same on each run.
        context.now = DateTime(2024, 3, 15, 8, 30);
    }
};

} // namespace tavrin
