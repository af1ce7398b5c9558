/*
 * Runs a query's statement through the session of its connection and sends edited rows back
 * through ResolveDelta. New text or a new connection closes the data set first, and reading and
 * writing alike reach the session by way of OpenConnection, which opens the connection when it is
 * not open yet.
 */
#include "platform/database/DbQuery.h"

#include "platform/database/DbSession.h"

namespace tavrin {

TDbQuery::TDbQuery(QObject *parent) : TDataSet(parent)
{
    SetLogChanges(false);
}

void TDbQuery::SetSQL(const QStringList &lines)
{
    Close();
    sql_ = lines;
    Params().ParseSql(SQLText());
}

void TDbQuery::SetSQLText(const QString &text)
{
    SetSQL(text.isEmpty() ? QStringList() : text.split(u'\n'));
}

void TDbQuery::SetConnection(TDbConnection *connection)
{
    Close();
    connection_ = connection;
}

TDbConnection &TDbQuery::OpenConnection() const
{
    if (!connection_)
        Fail(QStringLiteral("No tiene una conexión con la base de datos"));
    if (!connection_->Connected())
        connection_->Open();
    return *connection_;
}

RowSet TDbQuery::LoadRows()
{
    if (SQLText().trimmed().isEmpty())
        Fail(QStringLiteral("No tiene una instrucción SQL"));
    TDbConnection &connection = OpenConnection();
    // Without a tap the rows come in one set. With one, each batch goes both into the returned set
    // and to the tap, in the order read.
    if (!readTap_)
        return connection.Session().Run(SQLText(), Params(), connection.Formats()).rows;
    RowSet rows;
    connection.Session().Stream(SQLText(), Params(), connection.Formats(), readTapBytes_, [&](RowSet batch) {
        RowSet passed = batch; // the copy shares the texts' buffers
        rows.Append(std::move(batch));
        readTap_(std::move(passed));
    });
    return rows;
}

int TDbQuery::ExecSQL()
{
    if (SQLText().trimmed().isEmpty())
        Fail(QStringLiteral("No tiene una instrucción SQL"));
    rowsAffected_ = OpenConnection().ExecSQL(SQLText(), Params());
    return rowsAffected_;
}

std::vector<ChangeResult> TDbQuery::SendChanges(const Delta &delta, int maxErrors)
{
    return ResolveDelta(OpenConnection(), delta, updates_, maxErrors);
}

QVariantList TDbQuery::WriteThrough(const Delta &delta)
{
    // The first refused change is thrown as an exception. Otherwise the values of the first result
    // are returned, or an empty list when there is none.
    const std::vector<ChangeResult> results = ResolveDelta(OpenConnection(), delta, updates_, 0);
    for (const ChangeResult &result : results) {
        if (result.outcome == ChangeResult::Outcome::Refused)
            throw DatabaseError(result.message, result.cause);
    }
    return results.empty() ? QVariantList() : results.front().values;
}

} // namespace tavrin
