#include "notes/library/NotesReport.h"

#include "platform/core/Errors.h"

namespace tavrin {

namespace {

NotesReportPreview &Preview()
{
    static NotesReportPreview preview;
    return preview;
}

} // namespace

void SetNotesReportPreview(NotesReportPreview preview)
{
    Preview() = std::move(preview);
}

void ShowNotesReport(const NotesReportRequest &request)
{
    if (!Preview())
        throw ResourceError(QStringLiteral("El informe de notas no está disponible en esta instalación."));
    Preview()(request);
}

} // namespace tavrin
