#pragma once

#include "platform/core/DateTime.h"
#include "platform/data/DataSet.h"
#include "platform/report/Prepared.h"

#include <QPointer>

#include <functional>
#include <optional>

namespace tavrin {

class TDataSet;

/// What a report reads while it is laid out.
struct TAVRIN_API ReportContext {
    /// The live datasets by the names that the report's elements use, in any case. The report's own dataset walks
    /// from its first row to its last; its cursor comes back where it was.
    std::vector<std::pair<QString, QPointer<TDataSet>>> dataSets;
    /// The host's variables, such as the user code; nothing for a name it does not know.
    std::function<std::optional<QVariant>(const QString &name)> variables;
    /// What the date and time fields show.
    DateTime now = DateTime::Now();
    /// A report that would pass this many pages is refused instead.
    int maxPages = 50000;

    void AddDataSet(const QString &name, TDataSet *dataSet) { dataSets.emplace_back(name, dataSet); }
};

/// Lays the report out into pages: bands in their order, growing with their text, breaking across pages where they
/// do not fit, with page headers and footers on every page. Raises a conversion error that names the element when an
/// expression is wrong, and a resource error when the report would pass the page limit.
[[nodiscard]] TAVRIN_API PreparedReport PrepareReport(const ReportDefinition &report, const ReportContext &context);

} // namespace tavrin
