#include "hrfunctions/general/ErrorReport.h"

#include <utility>

namespace tavrin {
namespace {

ErrorReportViewer &Viewer()
{
    static ErrorReportViewer viewer = [](const ErrorReportData &data) { ShowMessageReport(ErrorReportLayout(data)); };
    return viewer;
}

} // namespace

MessageReport ErrorReportLayout(const ErrorReportData &data)
{
    MessageReport report;
    report.companyLogo = data.companyLogo;
    report.companyName = data.companyName;
    report.companyNumber = data.companyNumber;
    report.definition = data.definition;
    report.title = data.title;
    report.printedAt = data.printedAt;
    for (const QStringList *messages : {&data.clientMessages, &data.storedMessages}) {
        if (!messages->isEmpty())
            report.lists.push_back(*messages);
    }
    report.footer = {data.programLine, data.userLine};
    return report;
}

ErrorReportViewer SetErrorReportViewer(ErrorReportViewer viewer)
{
    return std::exchange(Viewer(), std::move(viewer));
}

const ErrorReportViewer &CurrentErrorReportViewer()
{
    return Viewer();
}

} // namespace tavrin
