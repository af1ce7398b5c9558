/*
 * Runs the layout callback that the owner has set and hands the finished pages to a preview,
 * either shown modally or used just for printing.
 */
#include "platform/report/ReportComponent.h"

#include "platform/core/Errors.h"
#include "platform/widgets/MessageBox.h"

namespace tavrin {

TReportComponent::TReportComponent(QObject *owner) : QObject(owner) {}

PreparedReport TReportComponent::Prepare() const
{
    // Calling an empty std::function would raise std::bad_function_call, which could not name the
    // report.
    if (!OnPrepare)
        throw Error(QStringLiteral("El reporte %1 no tiene contenido.").arg(objectName()));
    return OnPrepare();
}

void TReportComponent::ShowReport(QWidget *parent)
{
    ReportPreview preview(Prepare(), Options, parent);
    OnPreview(preview);
    ShowModal(preview);
}

void TReportComponent::Print(QWidget *parent)
{
    ReportPreview preview(Prepare(), Options, parent);
    preview.Print();
}

} // namespace tavrin
