/*
 * Opens, commits and rolls back transactions that nest: the outermost level is a real transaction
 * and the levels inside it are numbered savepoints. A stack holds one flag per level, true for a
 * savepoint; Begin pushes what Commit or Rollback later pops. On PostgreSQL the opening and
 * savepoint statements wait in a queue, so a level that did nothing can be dropped from it. SQLite
 * runs its statements at once, and the other drivers go through Qt for the outermost level.
 */
#include "platform/database/DbSessionPrivate.h"

#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/data/SqlTokens.h"
#include "platform/database/DeltaResolver.h"

#include <QAtomicInteger>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <charconv>
#include <cmath>

namespace tavrin {

bool DbSession::InTransaction() const
{
    if (!open_)
        return false;
    // SQLite leaves autocommit while a transaction is open, so one begun by a plain statement
    // counts too.
    if (native_->sqlite)
        return sqlite3_get_autocommit(native_->sqlite) == 0;
    // A BEGIN still in the queue counts as open, although the server itself reports idle.
    if (native_->postgres)
        return !native_->deferred.empty() || PQtransactionStatus(native_->postgres) != PQTRANS_IDLE;
    return !native_->savepoints.empty();
}

void DbSession::Begin()
{
    RequireOpen();
    // A transaction begun outside this method also gets a savepoint here, so the matching Commit
    // or Rollback leaves that outer transaction open.
    if (InTransaction()) {
        const QString savepoint = QStringLiteral("SAVEPOINT tavrin_%1").arg(++native_->savepointCounter);
        if (native_->postgres)
            native_->deferred.push_back(savepoint.toUtf8());
        else
            Execute(savepoint);
        native_->savepoints.push_back(true);
        return;
    }
    if (native_->postgres) {
        native_->deferred.push_back("BEGIN");
    } else if (native_->sqlite) {
        Execute(u"BEGIN");
    } else if (!QSqlDatabase::database(qtName_, false).transaction()) {
        FailStatement(QSqlDatabase::database(qtName_, false).lastError().text());
    }
    native_->savepoints.push_back(false);
}

void DbSession::Commit()
{
    RequireOpen();
    if (native_->savepoints.empty())
        throw DatabaseError(QStringLiteral("No hay una transacción abierta"));
    const bool savepoint = native_->savepoints.back();
    native_->savepoints.pop_back();
    if (savepoint) {
        // Levels close last in, first out, so the counter names the innermost savepoint: at 2 it
        // releases tavrin_2 and drops to 1.
        const QString release = QStringLiteral("RELEASE SAVEPOINT tavrin_%1").arg(native_->savepointCounter--);
        if (native_->postgres)
            native_->deferred.push_back(release.toUtf8());
        else
            Execute(release);
    } else if (native_->postgres) {
        // A transaction whose BEGIN never left did nothing, and has nothing to commit.
        if (!native_->deferred.empty() && native_->deferred.front() == "BEGIN")
            native_->deferred.clear();
        else
            Execute(u"COMMIT");
    } else if (native_->sqlite) {
        Execute(u"COMMIT");
    } else if (!QSqlDatabase::database(qtName_, false).commit()) {
        FailStatement(QSqlDatabase::database(qtName_, false).lastError().text());
    }
}

void DbSession::Rollback()
{
    RequireOpen();
    if (native_->savepoints.empty())
        throw DatabaseError(QStringLiteral("No hay una transacción abierta"));
    const bool savepoint = native_->savepoints.back();
    native_->savepoints.pop_back();
    if (savepoint) {
        const int number = native_->savepointCounter--;
        const QString savepointText = QStringLiteral("SAVEPOINT tavrin_%1").arg(number);
        if (native_->postgres && !native_->deferred.empty() && native_->deferred.back() == savepointText.toUtf8()) {
            // Nothing ran since the savepoint was asked for, so there is nothing to undo.
            native_->deferred.pop_back();
        } else if (native_->postgres) {
            // ROLLBACK TO undoes the work but keeps the savepoint itself, so RELEASE must follow
            // to remove it.
            native_->deferred.push_back(QStringLiteral("ROLLBACK TO ").toUtf8() + savepointText.toUtf8());
            native_->deferred.push_back(QStringLiteral("RELEASE ").toUtf8() + savepointText.toUtf8());
        } else {
            Execute(QStringLiteral("ROLLBACK TO ") + savepointText);
            Execute(QStringLiteral("RELEASE ") + savepointText);
        }
    } else if (native_->postgres) {
        // What waits belongs to this transaction; a BEGIN that never left needs no rollback.
        const bool begun = native_->deferred.empty() || native_->deferred.front() != "BEGIN";
        // Clearing comes after the test above, which reads the front of the queue to tell whether
        // BEGIN was sent.
        native_->deferred.clear();
        if (begun)
            Execute(u"ROLLBACK");
    } else if (native_->sqlite) {
        Execute(u"ROLLBACK");
    } else {
        QSqlDatabase::database(qtName_, false).rollback();
    }
}

} // namespace tavrin
