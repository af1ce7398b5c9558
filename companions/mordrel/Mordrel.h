#pragma once

#include "components/lookups/KPQuery.h"
#include "components/notes/KNotas.h"
#include "platform/widgets/DBNavigator.h"

#include <array>

namespace tavrin::Mordrel {

/// The hints of the navigator's buttons, in the order of its buttons, for a navigator that was given none.
TAVRIN_API extern const std::array<QString, TDBNavigator::ButtonCount> BtnHintOpcion;

/// Whether the screen of the notes button has notes that its user can see.
[[nodiscard]] TAVRIN_API bool ExistenNotas(const TKNotas &notes);

/// The lookup query of the newer package: it knows the program and the user it works for.
class TAVRIN_API TKPQuery : public tavrin::TKPQuery {
    Q_OBJECT

public:
    using tavrin::TKPQuery::TKPQuery;

    QString FCodProg;
    QString FCodUsua;
};

} // namespace tavrin::Mordrel
