#pragma once

#include "platform/core/Event.h"
#include "platform/report/Prepared.h"
#include "platform/report/ReportPreview.h"

#include <QObject>

#include <functional>

namespace tavrin {

/// A report that a screen owns: it lays out its pages when asked and shows them in the preview or prints them.
/// `OnPreview` hears of the preview window before it is shown, so that the screen can dress it.
class TAVRIN_API TReportComponent : public QObject {
    Q_OBJECT

public:
    explicit TReportComponent(QObject *owner = nullptr);

    /// Lays out the pages; what it raises reaches the caller of `ShowReport` or `Print`.
    std::function<PreparedReport()> OnPrepare;
    PreviewOptions Options;
    Event<ReportPreview &> OnPreview;

    /// The pages in a modal preview over `parent`.
    void ShowReport(QWidget *parent);
    /// The pages on the printer that the user picks.
    void Print(QWidget *parent);

private:
    [[nodiscard]] PreparedReport Prepare() const;
};

} // namespace tavrin
