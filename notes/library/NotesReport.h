#pragma once

#include "platform/data/DataSet.h"
#include "platform/report/Prepared.h"

namespace tavrin {

/// What the notes report needs to show the notes of a statement in a modal preview from which the user prints or
/// exports them: the rows, positioned on the first, and the user code for the page footer.
struct NotesReportRequest {
    TDataSet *notes = nullptr;
    QString user;
    QString alias;
};

/// The notes report: an A4 page with the title in its header, one band per note that grows with its subject and its
/// free text, and the user in the page footer.
[[nodiscard]] TAVRIN_API ReportDefinition NotesReportLayout();
[[nodiscard]] TAVRIN_API PreparedReport PrepareNotesReport(const NotesReportRequest &request);

/// Shows the notes report in a modal preview, from which the user prints it, saves it or exports it to PDF.
TAVRIN_API void ShowNotesReport(const NotesReportRequest &request);

} // namespace tavrin
