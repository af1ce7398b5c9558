#pragma once

#include "platform/report/ReportPreview.h"

namespace tavrin {

/// A report of messages, such as the error log of a process run: the company in the page header with its logo, two
/// lines of title, the page number, date and time; then each list of messages, whose simple HTML tags are rendered;
/// and the footer lines on every page.
struct MessageReport {
    QByteArray companyLogo;
    QString companyName;
    /// Such as "NIT: " and the company's number.
    QString companyNumber;
    QString definition;
    QString title;
    DateTime printedAt = DateTime::Now();
    std::vector<QStringList> lists;
    /// Such as "Tavrin: " and the program, "Usuario: " and the user; the product and the maker follow.
    QStringList footer;
};

[[nodiscard]] TAVRIN_API ReportDefinition MessageReportLayout(const MessageReport &report);
[[nodiscard]] TAVRIN_API PreparedReport PrepareMessageReport(const MessageReport &report);
/// Shows it modally in the preview, from which the user prints it or exports it.
TAVRIN_API void ShowMessageReport(const MessageReport &report, QWidget *parent = nullptr);

} // namespace tavrin
