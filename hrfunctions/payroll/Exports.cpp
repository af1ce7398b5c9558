/*
 * Offers the payroll operations through a C interface, turning raw arguments into the module's
 * types and exceptions into a result of 1 with a message. Both operations take the same path: a
 * lambda converts the texts and dates and calls the module's method, while RunExport supplies a
 * fresh module and clears and fills the error text. Because the conversions run inside that
 * lambda, a standard exception thrown by one of them is reported like a failure of the operation
 * itself.
 */
#include "hrfunctions/payroll/Halvorn.h"

#include "hrfunctions/payroll/DGnFupub.h"

#include "platform/core/Errors.h"

namespace tavrin {
namespace {

// Serial 0 becomes the default date, which stands for no date, instead of 30 December 1899, the
// day it would otherwise name.
DateTime DateOf(double serial)
{
    return serial == 0 ? DateTime() : DateTime::FromSerial(serial);
}

/// Runs one operation on a module of its own, and hands its message out. An error that is not the product's own
/// cannot cross into a host written in C, so it is reported as a failure too.
template <typename Operation>
int32_t RunExport(TavrinWideString *error, const QString &prefix, Operation &&operation)
{
    // The old text is released before the operation runs, so on entry the pointer must be null or
    // hold a string that TavrinFreeString can release. No input text may share that string,
    // because the inputs are converted only afterwards.
    if (error) {
        TavrinFreeString(*error);
        *error = nullptr;
    }
    QString message;
    int result = 1;
    try {
        // Built inside the try block, so that a failing constructor is reported too and the module
        // is gone before the message is handed out.
        TDtmGnFupub module;
        result = operation(module, message);
    } catch (const std::exception &failure) {
        // The exception's text replaces whatever message the operation had already written.
        message = prefix + MessageOf(failure);
        result = 1;
    }
    if (error && !message.isEmpty())
        *error = ToWide(message);
    return result;
}

} // namespace
} // namespace tavrin

using namespace tavrin;

int32_t AplazarVacacXAusentismo(TavrinWideString *pStError, void *ACliHandle, int32_t pInCodEmpr, double pDbCodEmpl,
                                const TavrinChar *pStNroCont, const TavrinChar *pStTipAuse, double pDtFecInic,
                                double pDtFecFina, int32_t pInDiasNov, const TavrinChar *pStSecuencial,
                                int32_t pInCasCont, const TavrinChar *pStNumRadi, double pDtFecRadi, double pDbDiasAtra,
                                const TavrinChar *pStCodUsua)
{
    return RunExport(
        pStError, QStringLiteral("Error aplazando vacaciones "), [&](TDtmGnFupub &module, QString &message) {
            return module.AplazarVacacXAusentismo(message, ACliHandle, pInCodEmpr, pDbCodEmpl, FromWide(pStNroCont),
                                                  FromWide(pStTipAuse), DateOf(pDtFecInic), DateOf(pDtFecFina),
                                                  pInDiasNov, FromWide(pStSecuencial), pInCasCont, FromWide(pStNumRadi),
                                                  DateOf(pDtFecRadi), pDbDiasAtra, FromWide(pStCodUsua));
        });
}

int32_t GenNovedAtrasadas(TavrinWideString *pStError, void *ACliHandle, int32_t pInCodEmpr, double pDbCodEmpl,
                          const TavrinChar *pStNroCont, const TavrinChar *pStTipAuse, double pDtFecInic,
                          double pDtFecFina, double pDbDiasNov, const TavrinChar *pStBorrarAInsert,
                          double pDtFecObsCont, const TavrinChar *pStAbrApli, int32_t pInSecApli,
                          const TavrinChar *pStActEsta, int32_t pInCasCont, int32_t pInCodConcAuse,
                          const TavrinChar *pStActUsua)
{
    return RunExport(
        pStError, QStringLiteral("Error creando novedades atrasadas "), [&](TDtmGnFupub &module, QString &message) {
            return module.GenNovedAtrasadas(message, ACliHandle, pInCodEmpr, pDbCodEmpl, FromWide(pStNroCont),
                                            FromWide(pStTipAuse), DateOf(pDtFecInic), DateOf(pDtFecFina), pDbDiasNov,
                                            FromWide(pStBorrarAInsert), DateOf(pDtFecObsCont), FromWide(pStAbrApli),
                                            pInSecApli, FromWide(pStActEsta), pInCasCont, pInCodConcAuse,
                                            FromWide(pStActUsua));
        });
}

void asignarConexion(void *)
{
    // The argument is not read; the module is built and destroyed at once.
    try {
        const TDtmGnFupub module;
    } catch (const std::exception &) { // there is nothing to tell and nobody to tell it to
    }
}
