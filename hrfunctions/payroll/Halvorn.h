#pragma once

/*
 * The payroll operations of the HR library, exported under these names for host programs written in any language.
 *
 * The host passes the handle of its open database session (TavrinSessionHandle, or TDbConnection::SharedCliHandle);
 * the library works on that session and leaves its transaction to the host: it commits nothing and rolls nothing
 * back, so the host's rollback undoes everything that a call wrote. Dates are serial numbers: days since 30 December
 * 1899, the time of day as the fraction. Texts are TavrinWideString; an input may be null for the empty text.
 *
 * Each call answers 0 when the operation was done, and 1 when it failed, with the reason in *pStError, which it
 * frees and replaces (with null on success). Calls share no state; each runs on the caller's thread, and calls on
 * different sessions may run at the same time.
 */

#include "platform/core/WideString.h"

#include <stdint.h>

#ifdef __cplusplus
#define HALVORN_EXPORT TAVRIN_EXPORT
#else
#define HALVORN_EXPORT
#endif

/* Moves the employee's scheduled vacation days of the contract that fall on or after the absence start behind the
   absence, pInDiasNov days later, and records the interruption and the re-scheduling. pDtFecFina and pStSecuencial
   are accepted and not used. */
HALVORN_EXPORT int32_t AplazarVacacXAusentismo(TavrinWideString *pStError, void *ACliHandle, int32_t pInCodEmpr,
                                               double pDbCodEmpl, const TavrinChar *pStNroCont,
                                               const TavrinChar *pStTipAuse, double pDtFecInic, double pDtFecFina,
                                               int32_t pInDiasNov, const TavrinChar *pStSecuencial, int32_t pInCasCont,
                                               const TavrinChar *pStNumRadi, double pDtFecRadi, double pDbDiasAtra,
                                               const TavrinChar *pStCodUsua);

/* Books, in the payroll period after the closing date (pDtFecObsCont; 0 takes it from the contract), the late
   novelties of the absence from pDtFecInic to pDtFecFina, and marks the period as generated. pStBorrarAInsert "S"
   replaces what an earlier run booked. */
HALVORN_EXPORT int32_t GenNovedAtrasadas(TavrinWideString *pStError, void *ACliHandle, int32_t pInCodEmpr,
                                         double pDbCodEmpl, const TavrinChar *pStNroCont, const TavrinChar *pStTipAuse,
                                         double pDtFecInic, double pDtFecFina, double pDbDiasNov,
                                         const TavrinChar *pStBorrarAInsert, double pDtFecObsCont,
                                         const TavrinChar *pStAbrApli, int32_t pInSecApli, const TavrinChar *pStActEsta,
                                         int32_t pInCasCont, int32_t pInCodConcAuse, const TavrinChar *pStActUsua);

/* Kept for the hosts that call it: it binds nothing and leaves the session as it is. */
HALVORN_EXPORT void asignarConexion(void *pConnection);
