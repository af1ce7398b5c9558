#pragma once

#include "platform/core/Export.h"

#include <QString>

namespace tavrin {

/// What a user may do on a process screen, decoded from the permission text that the sign-on returns.
struct TAVRIN_API ProcessAccess {
    /// Whether the user may open the screen at all.
    bool granted = false;
    /// Accept and the selection: whether the user may run the process.
    bool run = false;
    /// Type "A": the exports carry the audit columns.
    bool auditor = false;
    // The five letters after the type, as they stand ("" when the text ends before one), for the session.
    QString modify;
    QString insert;
    QString remove;
    QString query;
    QString report;

    /// `typePosition` counts from 1 and was found in the text that the launcher handed over. Without a user code
    /// nothing is granted. A type "C" needs the text to reach the second letter, which then decides whether the user
    /// may run the process; "D" may run it; "A" and any other type may only look.
    [[nodiscard]] static ProcessAccess Decode(QStringView text, qsizetype typePosition, bool hasUser);

    friend bool operator==(const ProcessAccess &, const ProcessAccess &) = default;
};

} // namespace tavrin
