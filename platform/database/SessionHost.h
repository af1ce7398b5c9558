#pragma once

/*
 * What a host program written in C needs to hand a library its database session: open a session, get its handle,
 * run the statements that begin and end its transaction, and close it. Texts are TavrinWideString (WideString.h).
 *
 * Driver names are those of TDbConnection: "SQLITE" (the database is a file) and "PG" (the database is a URL,
 * postgresql://user@host:port/database, the password taken from PGPASSWORD so that it never stands in a text).
 * A session is used on the thread that opened it.
 */

#include "platform/core/WideString.h"

#ifdef __cplusplus
#define TAVRIN_SESSION_EXPORT TAVRIN_EXPORT
#else
#define TAVRIN_SESSION_EXPORT
#endif

typedef struct TavrinSession TavrinSession;

/* Null when the database cannot be reached; *error (when given) then receives the reason, and is null otherwise. */
TAVRIN_SESSION_EXPORT TavrinSession *TavrinOpenSession(const TavrinChar *driverName, const TavrinChar *database,
                                                       TavrinWideString *error);
/* The handle that the libraries' exports take; valid while the session is open. */
TAVRIN_SESSION_EXPORT void *TavrinSessionHandle(TavrinSession *session);
/* Runs one statement without results, such as BEGIN, COMMIT or ROLLBACK. 0 when it ran, 1 with the reason in *error. */
TAVRIN_SESSION_EXPORT int32_t TavrinSessionExecute(TavrinSession *session, const TavrinChar *statement,
                                                   TavrinWideString *error);
/* Closes the session, rolling back a transaction left open; null is allowed. */
TAVRIN_SESSION_EXPORT void TavrinCloseSession(TavrinSession *session);
