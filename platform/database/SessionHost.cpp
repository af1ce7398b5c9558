/*
 * Offers database sessions through plain functions that report failures as a return value and an
 * optional message, not as exceptions. A caller opens a session, runs statements on it or takes
 * its handle, and must close it to free it.
 */
#include "platform/database/SessionHost.h"

#include "platform/core/Errors.h"
#include "platform/database/DbConnection.h"

struct TavrinSession {
    tavrin::TDbConnection connection;
};

namespace {

// Frees the string already there, so the caller must start with a null pointer and may then reuse
// it between calls. Success leaves it null.
void Tell(TavrinWideString *error, const QString &message)
{
    if (!error)
        return;
    TavrinFreeString(*error);
    *error = message.isEmpty() ? nullptr : tavrin::ToWide(message);
}

} // namespace

TavrinSession *TavrinOpenSession(const TavrinChar *driverName, const TavrinChar *database, TavrinWideString *error)
{
    try {
        // Held by a unique_ptr so that a failed Open frees it; release() then passes ownership to
        // the caller.
        auto session = std::make_unique<TavrinSession>();
        const QString driver = tavrin::FromWide(driverName);
        const QString target = tavrin::FromWide(database);
        // For PG the database text is a whole connection URL; for other drivers it is just the
        // Database parameter.
        if (driver == u"PG") {
            session->connection.SetUrl(target);
        } else {
            session->connection.SetDriverName(driver);
            session->connection.SetParam(QStringLiteral("Database"), target);
        }
        session->connection.Open();
        Tell(error, {});
        return session.release();
    } catch (const std::exception &failure) {
        Tell(error, tavrin::MessageOf(failure));
        return nullptr;
    }
}

void *TavrinSessionHandle(TavrinSession *session)
{
    return session ? session->connection.SharedCliHandle() : nullptr;
}

int32_t TavrinSessionExecute(TavrinSession *session, const TavrinChar *statement, TavrinWideString *error)
{
    try {
        // Raised inside the try, so a null session also ends as a message and a 1.
        if (!session)
            throw tavrin::DatabaseError(QStringLiteral("No hay una sesión abierta"));
        (void)session->connection.ExecSQL(tavrin::FromWide(statement));
        Tell(error, {});
        return 0;
    } catch (const std::exception &failure) {
        Tell(error, tavrin::MessageOf(failure));
        return 1;
    }
}

void TavrinCloseSession(TavrinSession *session)
{
    if (!session)
        return;
    // A plain ROLLBACK ends the whole transaction however many savepoints are open, where the
    // connection's own Rollback may undo a single level.
    try {
        if (session->connection.InTransaction())
            (void)session->connection.ExecSQL(QStringLiteral("ROLLBACK"));
    } catch (const std::exception &) { // closing ends the transaction anyway
    }
    delete session;
}
