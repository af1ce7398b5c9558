#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/Export.h"

namespace tavrin {

class TClientDataSet;

/// The numbers of a company's documents. A numbered document (GN_DOCUM.CON_LINE "S") takes its number from a
/// sequence of GN_CONSE that runs on for ever ("P"), or starts again every year ("A") or month ("M") in GN_PERCO,
/// where each period has a highest number.
class TAVRIN_API DocumentNumbering {
public:
    /// The document is not numbered; a sequence whose number is 0 answers the same.
    static constexpr int NotNumbered = 0;
    /// No such document, or the database could not be asked.
    static constexpr int Failed = -1;
    /// The period's numbers are used up.
    static constexpr int Exhausted = -2;
    /// A numbered document whose sequence has no row for the period of the date.
    static constexpr int NoPeriod = -3;

    /// Statements run through `statements`, a client dataset on the ad-hoc provider, borrowed.
    explicit DocumentNumbering(TClientDataSet &statements) : statements_(statements) {}

    /// The number that the document would take now, or one of the codes above.
    [[nodiscard]] int Leer_Consecutivo(quint16 company, quint16 document, DateTime date) noexcept;
    /// Moves the document's sequence on by one. True also for a document that is not numbered; false when there is
    /// no such document, its sequence has no period of that kind, the period's numbers are used up or it has no row
    /// for the date, and on any failure. Each advance is one statement, so that copies advancing at the same time
    /// each get a number of their own.
    [[nodiscard]] bool Actualizar_Consecutivo(quint16 company, quint16 document, DateTime date) noexcept;

private:
    TClientDataSet &statements_;
};

} // namespace tavrin
