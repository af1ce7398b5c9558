#pragma once

#include "platform/core/Export.h"

#include <QString>

namespace tavrin {

/// What a user may do on a screen, decoded from the permission text that the sign-on returns.
struct TAVRIN_API Permissions {
    bool modify = false;
    bool insert = false;
    bool remove = false;
    bool query = false;
    bool report = false;
    bool groupUpdateByRecord = false;
    bool groupUpdateGeneral = false;
    bool groupDeleteByRecord = false;
    bool groupDeleteGeneral = false;
    /// Type "A": sees and exports the audit columns, and may only look.
    bool auditor = false;

    /// `typePosition` counts from 1 and was found in the text that the launcher handed over; it is not searched
    /// again. "C" takes the nine letters as they stand, "D" allows the first five and takes the four group letters,
    /// "A" allows query and report only, any other type refuses all. A missing letter refuses, so a cut-off text never
    /// grants more than the whole one.
    [[nodiscard]] static Permissions Decode(QStringView text, qsizetype typePosition);

    /// Whether the master form without company lets the user in: with a user code, when the text holds all nine
    /// letters after the type, or the type is there and is not "C".
    [[nodiscard]] static bool AcceptedWithoutCompany(QStringView text, qsizetype typePosition, bool hasUser);

    /// Without query there is nothing to modify or report on.
    [[nodiscard]] Permissions Effective() const;

    /// "S" or "N", as the session variables keep them.
    [[nodiscard]] static QString Letter(bool allowed) { return allowed ? QStringLiteral("S") : QStringLiteral("N"); }

    friend bool operator==(const Permissions &, const Permissions &) = default;
};

/// What the master forms show and allow for a user's permissions; the form enables and hides its controls by it.
struct TAVRIN_API ScreenAccess {
    /// First, Prior, Next and Last of the navigator, and the query-by-example button.
    bool browse = false;
    /// The data source edits as soon as the user types; Edit of the navigator.
    bool edit = false;
    bool insert = false;
    bool remove = false;
    /// The report, preview and chart buttons and the menu items "Presentacion Preliminar" and "Imprimir ...".
    bool reports = false;
    /// Post and Cancel; without them the main dataset is read-only.
    bool postAndCancel = false;
    bool groupDeleteMenu = false;
    bool groupDeleteByRecord = false;
    bool groupDeleteGeneral = false;
    bool groupUpdateMenu = false;
    bool groupUpdateByRecord = false;
    bool groupUpdateGeneral = false;

    [[nodiscard]] static ScreenAccess Of(const Permissions &effective);

    friend bool operator==(const ScreenAccess &, const ScreenAccess &) = default;
};

} // namespace tavrin
