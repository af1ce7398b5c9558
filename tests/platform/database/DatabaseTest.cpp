/*
 * Runs the database layer against SQLite and PostgreSQL with the same expectations. The fixture
 * creates one table in a test database, and the tests reach it through queries, providers, client
 * data sets, raw sessions and deltas handed to ResolveDelta. What was really committed is often
 * read over a second connection, which cannot see the first one's pending work. The two tests at
 * the end that use no fixture check the type mapping rules and the reading of a connection URL.
 */
#include "platform/data/ClientDataSet.h"
#include "platform/database/DataSetProvider.h"
#include "platform/database/DbQuery.h"
#include "platform/database/DbSession.h"
#include "tests/support/database/TestDatabase.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

/// The few places where the two databases need different words for the same table.
QString Ddl(Engine engine, QString sql)
{
    // The text arrives by value, so the replacements change a private copy; a statement without
    // placeholders passes through as it is.
    const bool lite = engine == Engine::SQLite;
    return sql.replace("{BLOB}", lite ? "BLOB" : "BYTEA")
        .replace("{SERIAL}", lite ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "SERIAL PRIMARY KEY");
}

// Each TEST_P runs once per engine, with the table created anew by the constructor. The two-column
// primary key is what the duplicate key tests run into, and the default of ACT_ESTA is what shows
// that the database filled a column left out of an insert.
class Database : public testing::TestWithParam<Engine> {
protected:
    Database() : db_(GetParam())
    {
        db_.Exec(Ddl(GetParam(), "CREATE TABLE GN_PRUEB (COD_EMPR SMALLINT NOT NULL, NUM_PRUE INTEGER NOT NULL,"
                                 " NOM_PRUE VARCHAR(40), TXT_PRUE TEXT, VAL_PRUE NUMERIC(12,2), FEC_PRUE DATE,"
                                 " HOR_PRUE TIME, MOM_PRUE TIMESTAMP, BIN_PRUE {BLOB}, ACT_ESTA VARCHAR(1) DEFAULT 'A',"
                                 " PRIMARY KEY (COD_EMPR, NUM_PRUE))"));
    }

    // The query is given a plain pointer to its connection, so that connection has to outlive it.
    // With no connection named it uses the fixture's own, which is destroyed after the locals of a
    // test.
    std::unique_ptr<TDbQuery> Query(const QString &sql, TDbConnection *connection = nullptr)
    {
        auto query = std::make_unique<TDbQuery>();
        query->SetConnection(connection ? connection : &db_.Connection());
        query->SetSQLText(sql);
        return query;
    }

    // COD_EMPR is fixed at 1, so the number alone decides whether the key is a duplicate. Columns
    // not named here stay null or take their default. The call joins whatever transaction is open
    // on the fixture's connection.
    void InsertRow(int number, const QString &name)
    {
        db_.Connection().ExecSQL("INSERT INTO GN_PRUEB (COD_EMPR, NUM_PRUE, NOM_PRUE) VALUES (1, :N, :NOM)",
                                 TParams{{"N", number}, {"NOM", name}});
    }

    TestDatabase db_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Database, BothEngines(), EngineName);

struct Sample {
    QVariantList values; // COD_EMPR .. BIN_PRUE, in the table's order
};

// Paired by index with Sample::values, so both must keep the same order. ACT_ESTA is left out on
// purpose of the check: its value has to come from the database.
const QStringList sampleFields = {"COD_EMPR", "NUM_PRUE", "NOM_PRUE", "TXT_PRUE", "VAL_PRUE",
                                  "FEC_PRUE", "HOR_PRUE", "MOM_PRUE", "BIN_PRUE"};

// The rows are listed by ascending NUM_PRUE, the order in which they are read back. The second has
// nulls in all but its key, and the first has a zero byte inside its blob, which would cut it
// short if it were handled as a C string.
std::vector<Sample> Samples()
{
    return {
        {{1, 1, QString("Ñandú Pérez — ü"), QString("Línea uno\nlínea «dos»"), 1234.56, ToValue(DateTime(2024, 3, 15)),
          ToValue(DateTime::FromTime(QTime(8, 30, 15))), ToValue(DateTime(2024, 3, 15, 8, 30, 0, 250)),
          QByteArray("\x00\x01\xff\x7f", 4)}},
        {{1, 2, NullValue(), NullValue(), NullValue(), NullValue(), NullValue(), NullValue(), NullValue()}},
        // Midnight and the last millisecond of a day: where a time zone's shift would show first.
        {{1, 3, QString("'comillas' \"dobles\""), QString(), -0.01, ToValue(DateTime(1899, 12, 30)),
          ToValue(DateTime::FromTime(QTime(23, 59, 59, 999))), ToValue(DateTime(2023, 12, 31, 23, 59, 59, 999)),
          QByteArray()}},
    };
}

TEST_P(Database, WritesAndReadsBackValuesAsTheyWere)
{
    auto query = Query("SELECT * FROM GN_PRUEB ORDER BY NUM_PRUE");
    query->Open();
    for (const Sample &sample : Samples()) {
        query->Append();
        for (int index = 0; index < sampleFields.size(); ++index)
            query->FieldByName(sampleFields[index]).SetValue(sample.values[index]);
        query->Post(); // written through at once
    }
    // A second connection makes sure that the values come from the database and not from rows the
    // writing query still holds. It is declared before the query that uses it, so it is destroyed
    // after it.
    const auto other = db_.NewConnection();
    auto reread = Query("SELECT * FROM GN_PRUEB ORDER BY NUM_PRUE", other.get());
    reread->Open();
    ASSERT_EQ(reread->RecordCount(), 3);
    for (const Sample &sample : Samples()) {
        for (int index = 0; index < sampleFields.size(); ++index) {
            const QVariant read = reread->FieldByName(sampleFields[index]).Value();
            // The sample is brought to the type of the field that was read before comparing:
            // 1234.56 is written from a double but comes back from a NUMERIC column as a Decimal.
            const QVariant expected =
                ConvertValue(sample.values[index], reread->FieldByName(sampleFields[index]).DataType());
            // Null is tested apart, so that a null read where a value was expected, or the
            // reverse, does not hang on how CompareValues orders nulls.
            EXPECT_TRUE(IsNull(expected) ? IsNull(read) : CompareValues(read, expected) == 0)
                << sampleFields[index] << " of row " << sample.values[1].toInt() << ": " << ToText(read).toStdString();
        }
        EXPECT_EQ(reread->FieldByName("ACT_ESTA").AsString(), "A") << "the default is the database's";
        reread->Next();
    }
}

TEST_P(Database, AReadingSeesWhatAnotherSessionWroteSinceTheLastOne)
{
    const QString count = QStringLiteral("SELECT COUNT(*) FROM GN_PRUEB");
    EXPECT_EQ(db_.Connection().Select(count).Value(0, 0).toInt(), 0);
    // The count above has already run on the fixture's connection. Had it left a transaction with
    // a fixed snapshot open, the row inserted here would stay hidden from the second count.
    const std::unique_ptr<TDbConnection> other = db_.NewConnection();
    other->ExecSQL("INSERT INTO GN_PRUEB (COD_EMPR, NUM_PRUE) VALUES (1, 1)");
    EXPECT_EQ(db_.Connection().Select(count).Value(0, 0).toInt(), 1) << "no reading holds on to an old picture";
}

TEST_P(Database, FieldsKnowTheirTypesAndWhatTheCatalogueSays)
{
    // The alias and the computed column make the lookup harder: the origin of each plain column
    // has to be found behind P, and SIGUIENTE has no column of the table behind it.
    auto query = Query("SELECT P.*, NUM_PRUE + 1 AS SIGUIENTE FROM GN_PRUEB P");
    query->Open();
    const struct {
        const char *name;
        FieldType type;
        int size;
        bool required, key;
    } cases[] = {
        {"COD_EMPR", FieldType::SmallInt, 0, true, true},  {"NUM_PRUE", FieldType::Integer, 0, true, true},
        {"NOM_PRUE", FieldType::String, 40, false, false}, {"TXT_PRUE", FieldType::Memo, 0, false, false},
        {"VAL_PRUE", FieldType::Decimal, 0, false, false}, {"FEC_PRUE", FieldType::Date, 0, false, false},
        {"HOR_PRUE", FieldType::Time, 0, false, false},    {"MOM_PRUE", FieldType::DateTime, 0, false, false},
        {"BIN_PRUE", FieldType::Blob, 0, false, false},    {"ACT_ESTA", FieldType::String, 1, false, false},
    };
    const FieldDefList &defs = query->FieldDefs();
    for (const auto &expected : cases) {
        const int index = IndexOfField(defs, QString::fromLatin1(expected.name));
        ASSERT_GE(index, 0) << expected.name;
        const FieldDef &def = defs[index];
        // Compared with exact case. PostgreSQL folds unquoted names to lower case, so the upper
        // case names expected here have to be restored on the way.
        EXPECT_EQ(def.name, expected.name);
        EXPECT_EQ(def.type, expected.type) << expected.name;
        EXPECT_EQ(def.size, expected.size) << expected.name;
        EXPECT_EQ(def.required, expected.required) << expected.name;
        EXPECT_EQ(def.flags.testFlag(ProviderFlag::InKey), expected.key) << expected.name;
        EXPECT_EQ(def.table, "GN_PRUEB") << expected.name;
    }
    const FieldDef &computed = defs[IndexOfField(defs, u"SIGUIENTE")];
    EXPECT_FALSE(computed.flags.testFlag(ProviderFlag::InUpdate)) << "a computed column is never written";
}

TEST_P(Database, ProviderRoundTripThroughAClientDataSet)
{
    InsertRow(1, "uno");
    InsertRow(2, "dos");
    InsertRow(3, "tres");
    auto query = Query("SELECT * FROM GN_PRUEB");
    TDataSetProvider provider;
    provider.SetDataSet(query.get());
    provider.SetBatchBytes(1); // a batch a row
    int batches = 0;
    // The statement in the request replaces the query's own. With DESDE = 2, rows 2 and 3 remain,
    // and a limit of one byte closes a batch after each row.
    provider.GetRecords({"SELECT * FROM GN_PRUEB WHERE NUM_PRUE >= :DESDE ORDER BY NUM_PRUE", {{"DESDE", 2}}},
                        [&](RowSet batch) {
                            ++batches;
                            EXPECT_EQ(batch.RowCount(), 1);
                        });
    EXPECT_EQ(batches, 2);

    TClientDataSet client;
    client.SetProvider(&provider);
    client.SetCommandText("SELECT * FROM GN_PRUEB ORDER BY NUM_PRUE");
    client.Open();
    ASSERT_EQ(client.RecordCount(), 3);
    // The steps up to ApplyUpdates change the client's rows and leave the table alone. Row 1 is
    // edited, Next moves to row 2, which is deleted, and row 9 is added; with row 3 untouched, the
    // table should end with 1, 3 and 9.
    client.Edit();
    client.FieldByName("NOM_PRUE").SetValue("Uno cambiado, con tilde: é");
    client.FieldByName("FEC_PRUE").SetValue(ToValue(DateTime(2024, 2, 29)));
    client.Post();
    client.Next();
    client.Delete();
    client.Append();
    client.FieldByName("COD_EMPR").SetValue(1);
    client.FieldByName("NUM_PRUE").SetValue(9);
    client.FieldByName("MOM_PRUE").SetValue(ToValue(DateTime(2024, 3, 15, 8, 30)));
    client.Post();
    // The argument allows no refusals, and the result of 0 says that there were none.
    EXPECT_EQ(client.ApplyUpdates(0), 0);

    // Read with a plain Select rather than through the client, whose own copy would show the edits
    // even if nothing had been written.
    const RowSet rows =
        db_.Connection().Select("SELECT NUM_PRUE, NOM_PRUE, FEC_PRUE, MOM_PRUE FROM GN_PRUEB ORDER BY NUM_PRUE");
    ASSERT_EQ(rows.RowCount(), 3);
    EXPECT_EQ(rows.Value(0, 1).toString(), "Uno cambiado, con tilde: é");
    EXPECT_EQ(ToDateTime(rows.Value(0, 2)), DateTime(2024, 2, 29));
    EXPECT_EQ(rows.Value(1, 0).toInt(), 3);
    EXPECT_EQ(rows.Value(2, 0).toInt(), 9);
    EXPECT_EQ(ToDateTime(rows.Value(2, 3)), DateTime(2024, 3, 15, 8, 30)) << "08:30 stays 08:30 in Bogotá";
    // The same moment as a parameter finds the row: the bound text is read as the typed value.
    EXPECT_EQ(db_.Connection()
                  .Select("SELECT NUM_PRUE FROM GN_PRUEB WHERE MOM_PRUE = :M",
                          TParams{{"M", ToValue(DateTime(2024, 3, 15, 8, 30))}})
                  .RowCount(),
              1);
}

// Builds a delta with one change by hand. The old values come from the caller and not from the row
// read, so a test can describe a state that is no longer true; the reading serves to supply the
// field definitions.
Delta ModifyName(TDbConnection &connection, int number, const QString &oldName, const QString &newName)
{
    const RowSet read = connection.Select("SELECT COD_EMPR, NUM_PRUE, NOM_PRUE FROM GN_PRUEB WHERE NUM_PRUE = :N",
                                          TParams{{"N", number}});
    Delta delta{"SELECT COD_EMPR, NUM_PRUE, NOM_PRUE FROM GN_PRUEB", read.Fields(), {}};
    // An invalid QVariant in the new values marks a column that did not change, so the key columns
    // keep what they hold. NullValue is used elsewhere for a real null.
    delta.changes.push_back({UpdateKind::Modify, {1, number, oldName}, {QVariant(), QVariant(), newName}});
    return delta;
}

TEST_P(Database, RefusesConflictsAndDuplicateKeysWithTheirCause)
{
    InsertRow(1, "uno");
    InsertRow(2, "dos");
    // Both deltas are made before the other connection changes the rows, which leaves their old
    // values out of date. Moving these lines below the two statements that follow would let
    // ModifyName read a table already changed.
    const Delta renameOne = ModifyName(db_.Connection(), 1, "uno", "primero");
    const Delta renameTwo = ModifyName(db_.Connection(), 2, "dos", "segundo");
    const auto other = db_.NewConnection();
    other->ExecSQL("DELETE FROM GN_PRUEB WHERE NUM_PRUE = 1");
    other->ExecSQL("UPDATE GN_PRUEB SET NOM_PRUE = 'otro' WHERE NUM_PRUE = 2");

    std::vector<ChangeResult> results = ResolveDelta(db_.Connection(), renameOne, {}, -1);
    ASSERT_EQ(results[0].outcome, ChangeResult::Outcome::Refused);
    EXPECT_EQ(results[0].cause, DatabaseError::Cause::Conflict);
    EXPECT_THAT(results[0].message.toStdString(), testing::HasSubstr("GN_PRUEB"));
    EXPECT_TRUE(results[0].values.isEmpty()) << "the row is gone";

    UpdateOptions all;
    // In this mode the old name counts in finding the row as well as the key. The delta says 'dos'
    // and the table now says 'otro', so the change is refused and the current row comes back with
    // the refusal.
    all.mode = UpdateMode::WhereAll;
    results = ResolveDelta(db_.Connection(), renameTwo, all, -1);
    ASSERT_EQ(results[0].outcome, ChangeResult::Outcome::Refused);
    EXPECT_EQ(results[0].cause, DatabaseError::Cause::Conflict);
    ASSERT_EQ(results[0].values.size(), 3);
    EXPECT_EQ(results[0].values[2].toString(), "otro") << "the row as it stands now";

    // Copied for its statement and fields; the change itself is swapped for an insert whose key
    // (1, 2) is still in the table. An insert has no earlier row, hence the nulls as old values.
    Delta duplicate = renameTwo;
    duplicate.changes = {{UpdateKind::Insert, {NullValue(), NullValue(), NullValue()}, {1, 2, QString("repetido")}}};
    results = ResolveDelta(db_.Connection(), duplicate, {}, -1);
    ASSERT_EQ(results[0].outcome, ChangeResult::Outcome::Refused);
    EXPECT_EQ(results[0].cause, DatabaseError::Cause::DuplicateKey);
    EXPECT_THAT(results[0].message.toStdString(), testing::HasSubstr("GN_PRUEB"));

    // Through a query that writes through, the refusal is raised with its cause and the edit stays.
    auto query = Query("SELECT * FROM GN_PRUEB");
    query->Open();
    query->Append();
    query->FieldByName("COD_EMPR").SetValue(1);
    query->FieldByName("NUM_PRUE").SetValue(2);
    try {
        query->Post();
        ADD_FAILURE() << "a duplicate key was written";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.Why(), DatabaseError::Cause::DuplicateKey);
    }
    // The row that was refused is still being inserted, so its values can be corrected and posted
    // again.
    EXPECT_EQ(query->State(), DataSetState::Insert);
}

TEST_P(Database, TooManyRefusalsWriteNothing)
{
    InsertRow(1, "uno");
    // The delta holds a good rename, an insert that repeats key (1, 1) and a good insert, in that
    // order. The bad change in the middle shows what happens to work done before it and to work
    // still waiting.
    Delta delta = ModifyName(db_.Connection(), 1, "uno", "primero");
    delta.changes.push_back({UpdateKind::Insert, {NullValue(), NullValue(), NullValue()}, {1, 1, QString("repetido")}});
    delta.changes.push_back({UpdateKind::Insert, {NullValue(), NullValue(), NullValue()}, {1, 5, QString("cinco")}});

    // With a limit of 0, the one refusal is already too many. The rename, though valid, is
    // reported as Skipped because nothing of the delta is kept, and the table still has its single
    // row named 'uno'.
    std::vector<ChangeResult> results = ResolveDelta(db_.Connection(), delta, {}, 0);
    ASSERT_EQ(results.size(), 3U);
    EXPECT_EQ(results[0].outcome, ChangeResult::Outcome::Skipped);
    EXPECT_EQ(results[1].outcome, ChangeResult::Outcome::Refused);
    EXPECT_EQ(results[2].outcome, ChangeResult::Outcome::Skipped);
    EXPECT_EQ(db_.Connection().Select("SELECT NOM_PRUE FROM GN_PRUEB").Value(0, 0).toString(), "uno");
    EXPECT_EQ(db_.Connection().Select("SELECT * FROM GN_PRUEB").RowCount(), 1);
    EXPECT_FALSE(db_.Connection().InTransaction());

    // The same delta can be sent again because the earlier attempt left no trace. A limit of 1
    // tolerates the duplicate, so the other two changes are written and the table goes from one
    // row to two.
    results = ResolveDelta(db_.Connection(), delta, {}, 1);
    EXPECT_EQ(results[0].outcome, ChangeResult::Outcome::Applied);
    EXPECT_EQ(results[1].outcome, ChangeResult::Outcome::Refused);
    EXPECT_EQ(results[2].outcome, ChangeResult::Outcome::Applied);
    EXPECT_EQ(db_.Connection().Select("SELECT * FROM GN_PRUEB").RowCount(), 2);
}

TEST_P(Database, TransactionsNestAndUndoOnlyWhatFailedInside)
{
    TDbConnection &connection = db_.Connection();
    const auto other = db_.NewConnection();
    // Reads over the other connection, so it gives committed rows as a text such as "1,2" and an
    // empty text while everything is still pending.
    const auto numbers = [&] {
        QStringList found;
        const RowSet rows = other->Select("SELECT NUM_PRUE FROM GN_PRUEB ORDER BY NUM_PRUE");
        for (int row = 0; row < rows.RowCount(); ++row)
            found.append(rows.Value(row, 0).toString());
        return found.join(',');
    };
    const struct {
        const char *what;
        std::function<void()> steps;
        const char *committed;
    } cases[] = {
        {"a failed statement inside a savepoint leaves the transaction going",
         [&] {
             connection.StartTransaction();
             InsertRow(1, "uno");
             // A StartTransaction inside an open transaction sets a savepoint, and the next Commit
             // or Rollback closes that inner level alone.
             connection.StartTransaction();
             try {
                 InsertRow(1, "repetido");
                 ADD_FAILURE() << "a duplicate key was written";
             } catch (const DatabaseError &error) {
                 EXPECT_EQ(error.Why(), DatabaseError::Cause::DuplicateKey);
             }
             // PostgreSQL rejects further statements in a transaction after an error until it goes
             // back to a savepoint. Without this rollback the insert of row 2 would fail.
             connection.Rollback();
             InsertRow(2, "dos");
             EXPECT_EQ(numbers(), "") << "nothing shows before the commit";
             connection.Commit();
         },
         "1,2"},
        {"an inner commit is undone by the outer rollback",
         [&] {
             connection.StartTransaction();
             InsertRow(3, "tres");
             connection.StartTransaction();
             InsertRow(4, "cuatro");
             // Closes the savepoint and makes nothing permanent: rows 3 and 4 both go with the
             // outer rollback on the next line.
             connection.Commit();
             connection.Rollback();
         },
         ""},
        {"transactions in which nothing ran",
         [&] {
             connection.StartTransaction();
             EXPECT_TRUE(connection.InTransaction()) << "from the start, before any statement";
             connection.StartTransaction();
             connection.Rollback();
             connection.Commit();
             connection.StartTransaction();
             connection.Rollback();
             InsertRow(5, "cinco");
         },
         "5"},
        {"a savepoint whose work is undone, then more work",
         [&] {
             // Two levels are opened before any statement runs, so the savepoint has to take
             // effect even though the outer level has done no work yet. Row 6 is undone with it,
             // an empty inner level is committed, and row 7 alone reaches the table.
             connection.StartTransaction();
             connection.StartTransaction();
             InsertRow(6, "seis");
             connection.Rollback();
             connection.StartTransaction();
             connection.Commit();
             InsertRow(7, "siete");
             connection.Commit();
         },
         "7"},
    };
    for (const auto &c : cases) {
        // The cases share one connection and one table, so each starts by emptying it. The check
        // after the steps makes sure that no level is left open, which would hide the next case's
        // rows from the other connection.
        db_.Exec("DELETE FROM GN_PRUEB");
        c.steps();
        EXPECT_FALSE(connection.InTransaction()) << c.what;
        EXPECT_EQ(numbers(), c.committed) << c.what;
    }
}

TEST_P(Database, AStatementRunAgainAndAgainFollowsTheTableAndAFailureIsNotKept)
{
    DbSession &session = db_.Connection().Session();
    // Goes straight to the session, beneath TDbConnection, so that one and the same statement text
    // is run again with different values.
    const auto run = [&](const QString &sql, TParams params) {
        return session.Run(sql, params, db_.Connection().Formats(), true);
    };
    InsertRow(1, "uno");
    const QString rename = "UPDATE GN_PRUEB SET NOM_PRUE = :NOM WHERE NUM_PRUE = :N";
    for (const char *name : {"a", "b", "c"})
        EXPECT_EQ(run(rename, {{"NOM", QString::fromLatin1(name)}, {"N", 1}}).rowsAffected, 1);
    // An update that finds no row reports 0 and is not an error at this level.
    EXPECT_EQ(run(rename, {{"NOM", "x"}, {"N", 99}}).rowsAffected, 0);

    // A statement that cannot be prepared yet is tried again once it can.
    const QString note = "UPDATE GN_PRUEB SET NOT_PRUE = :V WHERE NUM_PRUE = 1";
    // NOT_PRUE does not exist yet, so the text fails here. The identical text has to succeed after
    // the ALTER TABLE, which it could not if the failure had been remembered for it.
    EXPECT_THROW((void)run(note, {{"V", "antes"}}), DatabaseError);
    db_.Exec("ALTER TABLE GN_PRUEB ADD COLUMN NOT_PRUE VARCHAR(10)");
    EXPECT_EQ(run(note, {{"V", "después"}}).rowsAffected, 1);
    // This text already ran before the column was added, so anything kept for it dates from the
    // older shape of the table.
    EXPECT_EQ(run(rename, {{"NOM", "d"}, {"N", 1}}).rowsAffected, 1) << "the table changed under it";

    // Refused at each execution, it still stays one statement.
    const QString duplicate = "INSERT INTO GN_PRUEB (COD_EMPR, NUM_PRUE) VALUES (1, :N)";
    for (int attempt = 0; attempt < 5; ++attempt)
        EXPECT_THROW((void)run(duplicate, {{"N", 1}}), DatabaseError);
    const RowSet row = db_.Connection().Select("SELECT NOM_PRUE, NOT_PRUE FROM GN_PRUEB");
    EXPECT_EQ(row.Value(0, 0).toString(), "d");
    EXPECT_EQ(row.Value(0, 1).toString(), "después");
    if (GetParam() == Engine::PostgreSQL) {
        // The view pg_prepared_statements lists the statements prepared in the current session, so
        // it has to be read over this very connection; SQLite has no such view.
        const auto kept = [&] {
            return db_.Connection().Select("SELECT COUNT(*) FROM pg_prepared_statements").Value(0, 0).toInt();
        };
        EXPECT_LE(kept(), 3);
        // The number is written into the text and is not a parameter, which makes 300 different
        // statements. That is more than twice the 128 allowed, so older ones have to be given up
        // on the way.
        for (int column = 0; column < 300; ++column)
            (void)run(QStringLiteral("SELECT %1 FROM GN_PRUEB WHERE NUM_PRUE = :N").arg(column), {{"N", 1}});
        EXPECT_LE(kept(), 128) << "a session keeps a bounded number of statements";
    }
}

TEST_P(Database, ASingleChangeIsWrittenWholeOrNotAtAll)
{
    InsertRow(1, "uno");
    InsertRow(2, "dos");
    TDbConnection &connection = db_.Connection();

    // Inside a transaction of the caller's, a refusal leaves that transaction going.
    connection.StartTransaction();
    InsertRow(3, "tres");
    // The rename from 'uno' to 'uno' is a mere shell for the statement and its fields; the next
    // line replaces the change with an insert of the existing key (1, 2).
    Delta duplicate = ModifyName(connection, 1, "uno", "uno");
    duplicate.changes = {{UpdateKind::Insert, {NullValue(), NullValue(), NullValue()}, {1, 2, QString("repetido")}}};
    EXPECT_EQ(ResolveDelta(connection, duplicate, {}, 0)[0].cause, DatabaseError::Cause::DuplicateKey);
    // This insert works only if the caller's transaction is still usable after the refusal. Rows 1
    // and 2 from before, with 3 and 4 from inside, give the four rows that a new connection counts
    // after the commit.
    InsertRow(4, "cuatro");
    connection.Commit();
    EXPECT_EQ(db_.NewConnection()->Select("SELECT * FROM GN_PRUEB").RowCount(), 4);

    // A hook that refuses after the write takes the write back with it.
    auto query = Query("SELECT COD_EMPR, NUM_PRUE, NOM_PRUE FROM GN_PRUEB");
    TDataSetProvider provider;
    provider.SetDataSet(query.get());
    // Runs after the row has been written, so throwing here forces that write to be undone. The
    // text of the exception becomes the message of the refused change.
    provider.AfterUpdateRecord = [](TDataSetProvider &, TDataSet &, const DeltaRecord &, UpdateKind) {
        throw DatabaseError("Rechazado por la regla del negocio");
    };
    const std::vector<ChangeResult> refused = provider.ApplyUpdates(ModifyName(connection, 1, "uno", "primero"), 0);
    EXPECT_EQ(refused[0].outcome, ChangeResult::Outcome::Refused);
    EXPECT_EQ(refused[0].message, "Rechazado por la regla del negocio");
    EXPECT_EQ(connection.Select("SELECT NOM_PRUE FROM GN_PRUEB WHERE NUM_PRUE = 1").Value(0, 0).toString(), "uno");

    // A change that its key does not narrow to one row touches none.
    db_.Exec("CREATE TABLE GN_SINLL (NOM_SINL VARCHAR(10))");
    db_.Exec("INSERT INTO GN_SINLL VALUES ('igual')");
    db_.Exec("INSERT INTO GN_SINLL VALUES ('igual')");
    const RowSet read = connection.Select("SELECT NOM_SINL FROM GN_SINLL");
    Delta both{"SELECT NOM_SINL FROM GN_SINLL", read.Fields(), {}};
    // With no key to go by, the flags are set by hand: InWhere makes the name the means of finding
    // the row and InUpdate lets it be written.
    for (FieldDef &field : both.fields)
        field.flags |= ProviderFlag::InWhere | ProviderFlag::InUpdate;
    // The condition on 'igual' matches both rows. The refusal names that number, and both must
    // still read 'igual' afterwards, so an update that reached them has to be undone.
    both.changes.push_back({UpdateKind::Modify, {QString("igual")}, {QString("otro")}});
    const std::vector<ChangeResult> results = ResolveDelta(connection, both, {}, -1);
    EXPECT_EQ(results[0].outcome, ChangeResult::Outcome::Refused);
    EXPECT_THAT(results[0].message.toStdString(), testing::HasSubstr("2 registros"));
    EXPECT_EQ(connection.Select("SELECT * FROM GN_SINLL WHERE NOM_SINL = 'igual'").RowCount(), 2);
}

/// The batches of a streamed statement, joined, with how many there were.
struct Streamed {
    std::vector<RowSet> batches;
    RowSet joined;
};

Streamed StreamOf(TDbConnection &connection, const QString &sql, qint64 batchBytes)
{
    Streamed streamed;
    connection.Session().Stream(sql, {}, connection.Formats(), batchBytes, [&](RowSet batch) {
        // Joined before the batch is moved into the list, since a moved batch may no longer hold
        // its rows. Append also refuses a batch whose columns differ from the ones before.
        streamed.joined.Append(batch);
        streamed.batches.push_back(std::move(batch));
    });
    return streamed;
}

TEST_P(Database, AStreamedStatementGivesTheRowsAndFieldsOfAWholeReadingInBatches)
{
    // Forty rows, every fourth without a name, so the batches carry texts of different lengths.
    for (int number = 1; number <= 40; ++number)
        InsertRow(number, number % 4 == 0 ? QString() : QStringLiteral("Fila %1 — ñ").arg(number));
    TDbConnection &connection = db_.Connection();
    // The statements differ in how the column types are found: straight from the table, through a
    // subquery, from expressions, and for a result without rows. All are ordered, because the two
    // readings are compared row by row.
    const QString statements[] = {
        "SELECT * FROM GN_PRUEB ORDER BY NUM_PRUE",
        // Its table is not named first, so its columns are typed once the rows are in.
        "SELECT * FROM (SELECT NUM_PRUE, NOM_PRUE, TXT_PRUE, ACT_ESTA, COD_EMPR FROM GN_PRUEB) T ORDER BY NUM_PRUE",
        "SELECT NUM_PRUE * 2 AS DOBLE, NOM_PRUE || '!' AS GRITO FROM GN_PRUEB ORDER BY NUM_PRUE",
        "SELECT * FROM GN_PRUEB WHERE NUM_PRUE < 0",
    };
    for (const QString &sql : statements) {
        // Drops what the connection knows about the tables, here and again before each stream, so
        // that neither reading can lean on what the other has looked up.
        connection.ForgetCatalogue();
        const RowSet whole = connection.Select(sql);
        // One byte closes a batch at every row, 300 bytes at every few rows, and a mebibyte is far
        // more than these rows need.
        for (const qint64 batchBytes : {qint64(1), qint64(300), qint64(1) << 20}) {
            connection.ForgetCatalogue();
            const Streamed streamed = StreamOf(connection, sql, batchBytes);
            ASSERT_FALSE(streamed.batches.empty()) << sql.toStdString();
            if (batchBytes == 1) {
                // A statement without rows still gives one batch, which carries the fields; that
                // is why the least number expected is 1.
                EXPECT_EQ(streamed.batches.size(), std::size_t(std::max(1, whole.RowCount()))) << "a row a batch";
            } else if (batchBytes == 300 && whole.RowCount() > 0) {
                EXPECT_GT(streamed.batches.size(), 2u) << sql.toStdString();
            }
            for (const RowSet &batch : streamed.batches)
                EXPECT_EQ(batch.Fields(), whole.Fields()) << sql.toStdString();
            ASSERT_EQ(streamed.joined.RowCount(), whole.RowCount()) << sql.toStdString();
            for (int row = 0; row < whole.RowCount(); ++row)
                EXPECT_EQ(streamed.joined.Row(row), whole.Row(row)) << sql.toStdString() << " row " << row;
        }
    }
}

TEST_P(Database, AStreamCutShortLeavesTheSessionReady)
{
    TDbConnection &connection = db_.Connection();
    connection.StartTransaction();
    for (int number = 1; number <= 2000; ++number)
        InsertRow(number, QStringLiteral("Fila %1").arg(number));
    connection.Commit();
    // The database fails at the third row, after the first batches went out.
    int received = 0;
    // The lowest 64-bit number has no positive counterpart, so ABS overflows at row 3. It is
    // written as a subtraction because 9223372036854775808 on its own does not fit in 64 bits.
    // Every other row gives 1.
    EXPECT_THROW(
        connection.Session().Stream(u"SELECT NUM_PRUE, CASE WHEN NUM_PRUE = 3 THEN ABS(CAST(-9223372036854775807 - 1 "
                                    u"AS BIGINT)) ELSE 1 END AS V FROM GN_PRUEB ORDER BY NUM_PRUE",
                                    {}, connection.Formats(), 1, [&](RowSet batch) { received += batch.RowCount(); }),
        DatabaseError);
    // At most the two rows before the failing one can arrive; how many do is left open. The count
    // after it shows that the session takes a new statement.
    EXPECT_LE(received, 2);
    EXPECT_EQ(connection.Select("SELECT COUNT(*) FROM GN_PRUEB").Value(0, 0).toInt(), 2000);

    // The receiver gives up, outside a transaction and inside one.
    for (const bool inTransaction : {false, true}) {
        if (inTransaction)
            connection.StartTransaction();
        int batches = 0;
        // The receiver throws at its second batch, with nearly all of the 2000 rows unread. The
        // same exception must come out of Stream, and the counter shows that the receiver was not
        // called a third time.
        EXPECT_THROW(connection.Session().Stream(u"SELECT * FROM GN_PRUEB ORDER BY NUM_PRUE", {}, connection.Formats(),
                                                 1,
                                                 [&](RowSet) {
                                                     if (++batches == 2)
                                                         throw ResourceError("El cliente se fue");
                                                 }),
                     ResourceError);
        EXPECT_EQ(batches, 2);
        // Uses the connection that was cut short, at once. Inside a transaction it also shows that
        // the failure did not end it: the row has to be visible to a new connection after the
        // commit.
        InsertRow(5000, "después");
        if (inTransaction)
            connection.Commit();
        EXPECT_EQ(db_.NewConnection()->Select("SELECT NOM_PRUE FROM GN_PRUEB WHERE NUM_PRUE = 5000").RowCount(), 1)
            << inTransaction;
        // Frees the key 5000 for the second round of the loop.
        db_.Exec("DELETE FROM GN_PRUEB WHERE NUM_PRUE = 5000");
    }
}

TEST_P(Database, AProviderSendsTheRowsThatItsQueryShowsInItsOrder)
{
    // The names run against the numbers: row 1 is "Nombre 6" and row 6 is "Nombre 1", so ordering
    // by name turns the list round.
    for (int number = 1; number <= 6; ++number)
        InsertRow(number, QStringLiteral("Nombre %1").arg(7 - number));
    auto query = Query("SELECT NUM_PRUE, NOM_PRUE FROM GN_PRUEB ORDER BY NUM_PRUE");
    TDataSetProvider provider;
    provider.SetDataSet(query.get());
    provider.SetBatchBytes(1);
    // The request is empty, so the provider falls back on the query's own statement, and its
    // filter and order apply.
    const auto sent = [&] {
        QStringList numbers;
        provider.GetRecords({}, [&](RowSet batch) {
            for (int row = 0; row < batch.RowCount(); ++row)
                numbers.append(batch.Value(row, 0).toString());
        });
        return numbers.join(',');
    };
    EXPECT_EQ(sent(), "1,2,3,4,5,6");
    // The same query is changed between sendings and each setting is taken back before the next
    // check, so that one result does not depend on the setting before it.
    query->SetFilter("NUM_PRUE > 4 OR NUM_PRUE = 1");
    query->SetFiltered(true);
    EXPECT_EQ(sent(), "1,5,6");
    query->SetFiltered(false);
    query->SetIndexFieldNames("NOM_PRUE");
    EXPECT_EQ(sent(), "6,5,4,3,2,1");
    query->SetIndexFieldNames("");
    int opened = 0;
    // The hook is set after the earlier sendings, so it counts the last one alone: a sending opens
    // the query once.
    query->AfterOpen = [&](TDataSet &) { ++opened; };
    EXPECT_EQ(sent(), "1,2,3,4,5,6");
    EXPECT_EQ(opened, 1);
}

TEST_P(Database, NumbersThatTheDatabaseAssignsComeBack)
{
    db_.Exec(Ddl(GetParam(), "CREATE TABLE GN_SERIE (NUM_SERI {SERIAL}, NOM_SERI VARCHAR(20) NOT NULL)"));
    auto query = Query("SELECT * FROM GN_SERIE ORDER BY NUM_SERI");
    query->Open();
    EXPECT_FALSE(query->FieldByName("NUM_SERI").Required()) << "the database fills it";
    EXPECT_TRUE(query->FieldByName("NOM_SERI").Required());
    // NUM_SERI is left unset, so the number has to come from the database when the row is posted.
    for (const char *name : {"primero", "segundo"}) {
        query->Append();
        query->FieldByName("NOM_SERI").SetValue(QString::fromLatin1(name));
        query->Post();
    }
    // The query is not opened again, so the 1 and the 2 were put into its own rows after each
    // Post.
    query->First();
    EXPECT_EQ(query->FieldByName("NUM_SERI").AsInteger(), 1);
    query->Next();
    EXPECT_EQ(query->FieldByName("NUM_SERI").AsInteger(), 2);
    query->Edit();
    query->FieldByName("NOM_SERI").SetValue("cambiado"); // found again by the number that came back
    query->Post();
    EXPECT_EQ(db_.Connection().Select("SELECT NOM_SERI FROM GN_SERIE WHERE NUM_SERI = 2").Value(0, 0).toString(),
              "cambiado");
}

TEST_P(Database, AttachedConnectionSharesTheSessionAndLeavesItOpen)
{
    TDbConnection &host = db_.Connection();
    host.StartTransaction();
    // Left uncommitted, so that a connection with a session of its own would not see it.
    InsertRow(7, "sin confirmar");
    {
        // The block ends the attached connection's life before the host is checked, so both its
        // Close and its destruction have to leave the shared session and the open transaction
        // alone.
        TDbConnection attached;
        attached.AttachTo(host);
        EXPECT_TRUE(attached.Connected());
        EXPECT_TRUE(attached.InTransaction()) << "the host's transaction is the attached one's";
        EXPECT_EQ(attached.Select("SELECT * FROM GN_PRUEB").RowCount(), 1) << "it sees what the host has not committed";
        attached.Close();
    }
    EXPECT_TRUE(host.Connected());
    host.Commit();
    EXPECT_EQ(db_.NewConnection()->Select("SELECT * FROM GN_PRUEB").RowCount(), 1);
}

TEST_P(Database, SpeaksTheSameSqlOnBothDatabases)
{
    InsertRow(1, "Ana");
    // SQLite's LIKE ignores the case of ASCII letters unless told otherwise, so the first two
    // statements check that it has been made to tell 'a' from 'A'. CHR(65) is 'A', which makes the
    // third look for 'Ana'.
    const struct {
        const char *sql;
        int rows;
    } cases[] = {
        {"SELECT * FROM GN_PRUEB WHERE NOM_PRUE LIKE 'a%'", 0}, // LIKE tells the case apart
        {"SELECT * FROM GN_PRUEB WHERE NOM_PRUE LIKE 'A%'", 1},
        {"SELECT * FROM GN_PRUEB WHERE NOM_PRUE = CHR(65) || 'na'", 1},
        {"SELECT * FROM GN_PRUEB -- WHERE NUM_PRUE = :NADA\n WHERE NUM_PRUE = :N", 1}, // no parameter in a comment
        {"SELECT * FROM GN_PRUEB WHERE NOM_PRUE = ':N'", 0},
    };
    for (const auto &[sql, rows] : cases) {
        auto query = Query(QString::fromLatin1(sql));
        // FindParam gives null for the statements without a parameter, so those are opened as they
        // are.
        if (TParam *param = query->Params().FindParam(u"N"))
            param->SetValue(1);
        // Works out the expected count from the text: the fourth statement ends in a bare :N and
        // has one parameter, while ':N' within a literal ends in a quote and has none.
        EXPECT_EQ(query->Params().Count(),
                  QString::fromLatin1(sql).contains(":N\n") || QString::fromLatin1(sql).endsWith(":N") ? 1 : 0)
            << sql;
        query->Open();
        EXPECT_EQ(query->RecordCount(), rows) << sql;
    }
}

TEST_P(Database, MapRulesDecideTheFieldTypes)
{
    db_.Exec("CREATE TABLE GN_MAPEO (A NUMERIC(4,0), B NUMERIC(5,0), C NUMERIC(10,0), D NUMERIC(12,2),"
             " E NUMERIC(11,0), F NUMERIC(3,0), G TIMESTAMP, H VARCHAR(10))");
    // Under the ORA rules, whole numbers of precision 4 and 5 become SmallInt and 10 becomes
    // Integer, while 11, 3 and anything with decimals become Float. The PG rules turn every
    // NUMERIC here into Float. The last case repeats the ORA rules with `own` off, and the columns
    // stay Decimal.
    const struct {
        const char *driver;
        bool own;
        std::vector<FieldType> types;
    } cases[] = {
        {"ORA",
         true,
         {FieldType::SmallInt, FieldType::SmallInt, FieldType::Integer, FieldType::Float, FieldType::Float,
          FieldType::Float, FieldType::DateTime, FieldType::String}},
        {"PG",
         true,
         {FieldType::Float, FieldType::Float, FieldType::Float, FieldType::Float, FieldType::Float, FieldType::Float,
          FieldType::DateTime, FieldType::String}},
        // Rules count only where the connection says they are its own.
        {"ORA",
         false,
         {FieldType::Decimal, FieldType::Decimal, FieldType::Decimal, FieldType::Decimal, FieldType::Decimal,
          FieldType::Decimal, FieldType::DateTime, FieldType::String}},
    };
    for (const auto &[driver, own, types] : cases) {
        // Changes the settings of the connection itself, so the query has to be created and opened
        // after it to be typed by them.
        db_.Connection().Formats().mapRules = StandardMapRules(QString::fromLatin1(driver));
        db_.Connection().Formats().ownMapRules = own;
        auto query = Query("SELECT * FROM GN_MAPEO");
        query->Open();
        ASSERT_EQ(query->FieldDefs().size(), types.size());
        for (std::size_t index = 0; index < types.size(); ++index)
            EXPECT_EQ(query->FieldDefs()[index].type, types[index]) << driver << " " << own << " column " << index;
    }
}

TEST(MapRules, EachDriverHasItsSetInOrder)
{
    EXPECT_EQ(StandardMapRules(u"MSSQL").size(), 5U);
    EXPECT_EQ(StandardMapRules(u"ORA").size(), 4U);
    EXPECT_EQ(StandardMapRules(u"PG").size(), 4U);
    // The driver name is matched with its exact case, and a name without rules gives an empty set,
    // not an error.
    EXPECT_TRUE(StandardMapRules(u"mssql").empty());
    EXPECT_TRUE(StandardMapRules(u"MSAcc").empty());
    EXPECT_EQ(StandardMapRules(u"MSSQL").back().target, DbType::AnsiString);
    EXPECT_EQ(StandardMapRules(u"PG").front().source, DbType::DateTimeStamp);
    const struct {
        int precision, scale;
        DbType type;
    } oracle[] = {{4, 0, DbType::Int16},   {5, 0, DbType::Int16},  {10, 0, DbType::Int32}, {12, 2, DbType::Double},
                  {11, 0, DbType::Double}, {3, 0, DbType::Double}, {31, 0, DbType::BCD}};
    // Applies the rules directly, with no database. Precision 31 is covered by none of them and
    // comes back as BCD, the type it went in with.
    const FormatOptions formats{StandardMapRules(u"ORA"), true};
    for (const auto &[precision, scale, type] : oracle)
        EXPECT_EQ(formats.Map(DbType::BCD, precision, scale), type) << precision << "," << scale;
}

TEST(Connection, ReadsAPostgresUrlAndNeverShowsThePassword)
{
    TDbConnection connection;
    connection.SetUrl("postgresql://nomina@127.0.0.1:1/planta");
    EXPECT_EQ(connection.DriverName(), "PG");
    // The parts of the URL become parameters, and their names are found in any case: server, PORT
    // and User_Name all answer.
    EXPECT_EQ(connection.Param("server"), "127.0.0.1");
    EXPECT_EQ(connection.Param("PORT"), "1");
    EXPECT_EQ(connection.Param("User_Name"), "nomina");
    EXPECT_EQ(connection.Param("Database"), "planta");
    // Given apart from the URL, which holds no password here.
    connection.SetParam("Password", "s3cr3t-clave");
    // Nothing is expected to listen on port 1, so Open fails and no server is needed. The message
    // has to name the database, for whoever reads it, and leave the password out.
    const QString message = ErrorOf<DatabaseError>([&] { connection.Open(); });
    EXPECT_THAT(message.toStdString(), testing::HasSubstr("planta"));
    EXPECT_THAT(message.toStdString(), testing::Not(testing::HasSubstr("s3cr3t-clave")));
}

} // namespace
} // namespace tavrin
