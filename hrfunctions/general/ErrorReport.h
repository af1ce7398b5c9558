#pragma once

#include "platform/report/MessageReport.h"

#include "platform/core/DateTime.h"

#include <QByteArray>
#include <QStringList>

#include <functional>

namespace tavrin {

/// What the error report of a process run shows: the company in the page header, the run's texts, the messages
/// gathered in memory and those stored for the run, and the footer. Messages keep their HTML tags, which the report
/// renders.
struct ErrorReportData {
    QByteArray companyLogo;
    QString companyName;
    /// "NIT: " and the company's number.
    QString companyNumber;
    QString definition;
    QString title;
    DateTime printedAt;
    QStringList clientMessages;
    QStringList storedMessages;
    /// "Tavrin: " and the program, "Usuario: " and the user.
    QString programLine;
    QString userLine;
};

/// Shows an error report. By default it is the report engine's preview of `ErrorReportLayout`; a host may put its own.
using ErrorReportViewer = std::function<void(const ErrorReportData &)>;

/// The report as the engine lays it out: the company in the page header, the messages kept in memory and then those
/// stored in the log, and the program and the user at the foot of every page.
[[nodiscard]] TAVRIN_API MessageReport ErrorReportLayout(const ErrorReportData &data);

/// Answers the viewer that was there before.
TAVRIN_API ErrorReportViewer SetErrorReportViewer(ErrorReportViewer viewer);
[[nodiscard]] TAVRIN_API const ErrorReportViewer &CurrentErrorReportViewer();

} // namespace tavrin
