#pragma once

#include "platform/core/Export.h"

#include <QVariant>

#include <optional>

namespace tavrin {

/// The request through which a client dataset sets the filters and the statement of its provider's query.
/// It travels as the eight-element array that the provider's data request receives.
struct TAVRIN_API TaggedRequest {
    static constexpr auto Tag = u"NOLVO_PARAMETERS";

    enum class Action : qint16 { ApplyFilters = 1, GetSql = 2, SetSql = 3 };

    Action action = Action::ApplyFilters;
    /// ApplyFilters: true before the client opens, false after it has closed.
    bool apply = false;
    /// ApplyFilters: the company as decimal text, the criteria, the sort terms and the main table.
    QString company;
    QString criteria;
    QString sortCriteria;
    QString mainTable;
    /// SetSql: the new statement.
    QString sql;

    [[nodiscard]] QVariant ToVariant() const;
    /// Nothing unless the value is an eight-element list whose first element is the tag as text. The action keeps the
    /// number that came, which may be none of the three.
    [[nodiscard]] static std::optional<TaggedRequest> Read(const QVariant &value);
    /// The action's number as it came.
    qint16 number = 0;
};

} // namespace tavrin
