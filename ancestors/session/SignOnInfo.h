#pragma once

#include "platform/core/Export.h"

#include <QStringList>
#include <QVariant>

#include <optional>

namespace tavrin {

/// What the server answers to a screen's sign-on, read from its reply array once, at the border.
struct TAVRIN_API SignOnInfo {
    QString driver;
    QString database;
    QString server;
    /// Why the user may not open this program, when `refused`.
    QString refusal;
    bool refused = false;
    bool changePassword = false;
    bool companiesFound = false;
    QStringList companyCodes;
    /// In the order of the codes.
    QStringList companyNames;
    QString serverVersion;
    QString serverDate;
    /// The permission text to apply, laid out as the launcher's.
    QString permissionText;
    int session = 0;
    // Only the report forms' sign-on answers these.
    std::optional<QString> dateFormat;
    std::optional<int> workers;
    std::optional<bool> trace;

    /// Raises a conversion error when the array holds fewer than the 13 elements that every screen reads, or an
    /// element is not of its kind.
    [[nodiscard]] static SignOnInfo Read(const QVariant &reply);
};

} // namespace tavrin
