#pragma once

#include "platform/report/ReportDesigner.h"

#include <optional>

class QWidget;

namespace tavrin {

// The designer's dialogs. Each one edits a copy and writes it back only when the user accepts; each answers whether
// it changed something.

/// The properties of one element, with the rows that its kind has.
TAVRIN_API bool EditElementProperties(QWidget *parent, ReportElement &element,
                                      const std::vector<DesignerField> &fields);
TAVRIN_API bool EditBandProperties(QWidget *parent, ReportBand &band, const ReportDefinition &report);
TAVRIN_API bool EditFrame(QWidget *parent, ElementFrame &frame);
/// Title, dataset, page, columns and printing switches of the report.
TAVRIN_API bool EditReportProperties(QWidget *parent, ReportDefinition &report);
/// The datasets of the report: name, provider, statement and the master they follow.
TAVRIN_API bool EditDataSets(QWidget *parent, ReportDefinition &report);
/// Builds a list report: a dataset, the fields that get a column, and a title.
[[nodiscard]] TAVRIN_API std::optional<ReportDefinition>
RunReportWizard(QWidget *parent, const std::vector<DesignerField> &fields, const ReportDefinition &current);

/// The list report that the wizard builds: a page header with the title, page and date, column titles, one detail
/// line, a page footer.
[[nodiscard]] TAVRIN_API ReportDefinition ListReportOf(const QString &title, const QString &dataSet,
                                                       const std::vector<DesignerField> &columns,
                                                       const PageSetup &page);

} // namespace tavrin
