/*
 * Turns the messages of a process run into a report layout and passes it to one viewer shared by
 * the whole process. `ErrorReportLayout` only arranges data; showing is the viewer's part, which
 * starts as the engine's preview and can be exchanged.
 */
#include "hrfunctions/general/ErrorReport.h"

#include <QTextDocument>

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
        // An empty list is left out, so the report carries none, one or two lists.
        if (messages->isEmpty())
            continue;
        // The stored text of a run holds its messages one to a line; its tags must not run them into one line.
        QStringList lines;
        for (QString message : *messages) {
            // "\r\n" goes first, so that a Windows line end gives one break and not two. Plain
            // text keeps its line ends.
            if (Qt::mightBeRichText(message))
                message.replace(QLatin1String("\r\n"), QLatin1String("<br>"))
                    .replace(u'\r', QLatin1String("<br>"))
                    .replace(u'\n', QLatin1String("<br>"));
            lines << message;
        }
        report.lists.push_back(lines);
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
