#pragma once

#include "platform/data/DataSet.h"

#include <functional>

namespace tavrin {

/// What the notes report needs to show the notes of a statement in a modal preview from which the user prints or
/// exports them: the rows, positioned on the first, and the user code for the page footer.
struct NotesReportRequest {
    TDataSet *notes = nullptr;
    QString user;
    QString alias;
};

/// The report engine registers the preview of the notes report here when it loads.
using NotesReportPreview = std::function<void(const NotesReportRequest &)>;
TAVRIN_API void SetNotesReportPreview(NotesReportPreview preview);

/// Shows the notes report; raises a resource error while no report engine has registered one.
TAVRIN_API void ShowNotesReport(const NotesReportRequest &request);

} // namespace tavrin
