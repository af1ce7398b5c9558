/*
 * Checks how a data set logs edits, turns them into a Delta and settles them with its provider.
 * Most tests open an EmployeesFixture, edit through Modify(), Remove() and AppendRecord(), and
 * then revert, cancel, merge or apply the log. The fixture's provider plays the server: its table
 * can be changed behind the data set's back, and it can number rows, refuse keys or fail a
 * sending. Changes() renders the pending log as text and Shown() gives the ids in display order,
 * so the log and the visible rows can both be compared.
 */
#include "tests/platform/data/Samples.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

/// A change as text: its kind, the old values it carries and the new values that are not empty.
QString Describe(const Delta &delta, const RowChange &change)
{
    // The numeric value of UpdateKind picks the letter, so the array must follow the order of the
    // enum.
    static const char *kinds[] = {"M", "I", "D"};
    QStringList parts{kinds[int(change.kind)]};
    for (std::size_t column = 0; column < delta.fields.size(); ++column) {
        const QVariant &old = change.oldValues[qsizetype(column)];
        const QVariant &now = change.newValues[qsizetype(column)];
        // A modify or delete names its row even when the ID is untouched, since the change alone
        // would not tell which row it belongs to.
        if (delta.fields[column].name == "ID" && change.kind != UpdateKind::Insert)
            parts.append("ID=" + ToText(old));
        // In a modify an empty new value means the field was left alone, while null means it was
        // set to null and has to be shown, as in "SALARIO:2500>null". In an insert neither says
        // anything, so both are left out.
        if (change.kind == UpdateKind::Insert ? HasValue(now) : !IsEmpty(now))
            parts.append(delta.fields[column].name + ":" + (HasValue(old) ? ToText(old) : "null") + ">"
                         + (HasValue(now) ? ToText(now) : "null"));
    }
    return parts.join(' ');
}

QStringList Changes(const TDataSet &d)
{
    const Delta delta = d.PendingChanges();
    QStringList described;
    for (const RowChange &change : delta.changes) {
        // Describe() indexes both lists by column, so each must be as wide as the field list,
        // whatever the kind of change.
        EXPECT_EQ(change.oldValues.size(), qsizetype(delta.fields.size()));
        EXPECT_EQ(change.newValues.size(), qsizetype(delta.fields.size()));
        described.append(Describe(delta, change));
    }
    return described;
}

// Edits one field through the full Locate, Edit and Post sequence, and moves the cursor to the
// row. A failed ASSERT leaves only this helper: the edit is skipped, so no other row is touched,
// but the calling test runs on.
void Modify(TDataSet &d, int id, const QString &field, const QVariant &value)
{
    ASSERT_TRUE(d.Locate("ID", id)) << id;
    d.Edit();
    d[field].SetValue(value);
    d.Post();
}

void Remove(TDataSet &d, int id)
{
    // Delete() takes the row under the cursor, so going on after a failed search would remove the
    // wrong one.
    ASSERT_TRUE(d.Locate("ID", id)) << id;
    d.Delete();
}

TEST(ChangeLog, TheDeltaHoldsOneChangePerRowInTheOrderOfFirstChange)
{
    // Each case lists its edits and the log expected from them, as Describe() writes it.
    const struct {
        const char *what;
        std::function<void(TDataSet &)> steps;
        QStringList delta;
    } cases[] = {
        {"a modify sends only what changed",
         [](TDataSet &d) { Modify(d, 1, "NOMBRE", "Ana"); },
         {"M ID=1 NOMBRE:ana>Ana"}},
        {"two modifies of one row stay one",
         [](TDataSet &d) {
             // Row 1 is edited again after row 2, yet keeps its first place, and both of its
             // fields travel in one change.
             Modify(d, 1, "NOMBRE", "Ana");
             Modify(d, 2, "DEPTO", 10);
             Modify(d, 1, "SALARIO", 2);
         },
         {"M ID=1 NOMBRE:ana>Ana SALARIO:1800,5>2", "M ID=2 DEPTO:30>10"}},
        {"a value set to null is sent as null",
         [](TDataSet &d) { Modify(d, 3, "SALARIO", NullValue()); },
         {"M ID=3 SALARIO:2500>null"}},
        {"a modify back to what was read is no change",
         [](TDataSet &d) {
             // The first edit logs a change and the second restores the value read, so the entry
             // has to disappear instead of being sent as ana>ana.
             Modify(d, 1, "NOMBRE", "X");
             Modify(d, 1, "NOMBRE", "ana");
         },
         {}},
        {"an insert then a modify stays one insert",
         [](TDataSet &d) {
             // The row does not exist on the server yet, so the later edit is folded into the
             // insert. Sending a separate modify would aim at a row with nothing to match.
             d.AppendRecord({6, "Seis"});
             Modify(d, 6, "DEPTO", 40);
         },
         {"I ID:null>6 NOMBRE:null>Seis DEPTO:null>40"}},
        {"a delete of an inserted row leaves nothing",
         [](TDataSet &d) {
             d.AppendRecord({6, "Seis"});
             Remove(d, 6);
         },
         {}},
        {"a delete carries the row as it was read",
         [](TDataSet &d) {
             // Row 4 is edited before row 5 and deleted after it. Its entry turns from a modify
             // into a delete but stays first.
             Modify(d, 4, "NOMBRE", "Beto");
             Modify(d, 5, "DEPTO", 1);
             Remove(d, 4);
         },
         {"D ID=4", "M ID=5 DEPTO:10>1"}},
        {"a post with nothing assigned logs nothing",
         [](TDataSet &d) {
             d.Edit();
             d.Post();
         },
         {}},
    };
    for (const auto &c : cases) {
        // A new fixture for each case, so no log or edited row carries over.
        EmployeesFixture f;
        f.dataSet.Open();
        c.steps(f.dataSet);
        EXPECT_EQ(Changes(f.dataSet), c.delta) << c.what;
        // The count is of changed rows, not of posts.
        EXPECT_EQ(f.dataSet.ChangeCount(), c.delta.size()) << c.what;
    }
    EmployeesFixture f;
    f.dataSet.Open();
    // Set before the delta is taken, because the label travels with the field descriptions.
    f.dataSet["NOMBRE"].SetDisplayLabel("Nombre del empleado");
    Modify(f.dataSet, 4, "NOMBRE", "Beto");
    Remove(f.dataSet, 4);
    const Delta delta = f.dataSet.PendingChanges();
    EXPECT_EQ(delta.changes[0].oldValues[1], "beto") << "the value as read, not as edited";
    EXPECT_EQ(delta.fields[1].label, "Nombre del empleado");
    EXPECT_TRUE(delta.fields[0].flags.testFlag(ProviderFlag::InKey));
}

TEST(ChangeLog, RowStatusAndUndoing)
{
    EmployeesFixture f;
    TDataSet &d = f.dataSet;
    d.Open();
    Modify(d, 1, "NOMBRE", "Ana");
    EXPECT_EQ(d.RowStatus(), UpdateStatus::Modified);
    d.AppendRecord({6, "Seis"});
    EXPECT_EQ(d.RowStatus(), UpdateStatus::Inserted);
    Remove(d, 3);
    d.Locate("ID", 2);
    EXPECT_EQ(d.RowStatus(), UpdateStatus::Unmodified);

    d.Locate("ID", 1);
    // Takes back the change of the current row only; the insert of 6 and the delete of 3 stay,
    // which makes two.
    d.RevertRecord();
    EXPECT_EQ(d["NOMBRE"].AsString(), "ana");
    EXPECT_EQ(d.ChangeCount(), 2);
    d.CancelUpdates();
    EXPECT_EQ(d.ChangeCount(), 0);
    EXPECT_THAT(Shown(d), ElementsAre("3", "1", "5", "2", "4")) << "the deleted row is back in its place";

    Modify(d, 2, "DEPTO", 99);
    Remove(d, 5);
    // Accepts the changes as the new read state without sending them, so row 5 is gone and cannot
    // be brought back by cancelling.
    d.MergeChangeLog();
    EXPECT_EQ(d.ChangeCount(), 0);
    EXPECT_THAT(Shown(d), ElementsAre("3", "1", "2", "4"));
    d.Locate("ID", 2);
    EXPECT_EQ(d["DEPTO"].OldValue(), 99) << "merged values count as read";
}

TEST(ChangeLog, ApplyingWritesTheChangesAndTakesBackWhatTheServerAssigned)
{
    EmployeesFixture f;
    // The server numbers new rows from 100.
    f.provider.NumberRows("ID", 100);
    TDataSet &d = f.dataSet;
    d.Open();
    // The new rows are posted with a null ID and get their number only when applied, so the data
    // set must not demand one before.
    d["ID"].SetRequired(false);
    Modify(d, 1, "NOMBRE", "Ana");
    d.AppendRecord({NullValue(), "Nueva"});
    d.AppendRecord({NullValue(), "Otra"});
    Remove(d, 5);
    // The result is the number of refused changes.
    EXPECT_EQ(d.ApplyUpdates(), 0);
    EXPECT_EQ(d.ChangeCount(), 0);
    EXPECT_THAT(Shown(d), ElementsAre("3", "1", "2", "4", "100", "101"));
    // Five rows, plus two inserted, less one deleted.
    EXPECT_EQ(f.provider.Table().RowCount(), 6);
    EXPECT_EQ(f.provider.Row(f.provider.FindRow(1))[1], "Ana");
    EXPECT_EQ(f.provider.FindRow(5), -1);
    EXPECT_TRUE(d.Locate("ID", 101)) << "the assigned number can be searched";
    EXPECT_EQ(d["NOMBRE"].AsString(), "Otra");
    EXPECT_EQ(d.ApplyUpdates(), 0);
    EXPECT_EQ(f.provider.Counted().applyUpdates, 1) << "nothing to send, nothing sent";
}

/// Every shown row is found where it is shown, so the search indexes agree with the order.
void ExpectEachRowFoundInPlace(TDataSet &d, const char *what)
{
    const QStringList ids = Shown(d);
    for (int position = 0; position < ids.size(); ++position) {
        // A row still without a number cannot be searched by its ID.
        if (ids[position] == "null")
            continue;
        EXPECT_TRUE(d.Locate("ID", ids[position].toInt())) << what << " " << ids[position];
        // RecNo() counts from 1, the list from 0.
        EXPECT_EQ(d.RecNo(), position + 1) << what << " " << ids[position];
    }
}

TEST(ChangeLog, AfterAnApplyTheOrderTheFilterAndTheSearchesFollowTheNewValues)
{
    // Whatever an apply writes into a row (a number the server assigned, the row as another user left it) must move
    // that row in the order, hide it when the filter no longer takes it, and be found by its new values.
    const struct {
        const char *what;
        const char *index;
        const char *filter;
        ReconcileAction action;
        std::function<void(EmployeesFixture &)> steps;
        QStringList shown;
    } cases[] = {
        {"assigned numbers sort and filter",
         "ID",
         "ID < 101 OR ID IS NULL",
         ReconcileAction::Skip,
         [](EmployeesFixture &f) {
             // Both rows pass the filter while their ID is null. Once numbered, 100 still passes
             // and 101 does not, so it vanishes from view.
             f.dataSet.AppendRecord({NullValue(), "Nueva"});
             f.dataSet.AppendRecord({NullValue(), "Otra"});
         },
         {"1", "2", "3", "4", "5", "100"}},
        {"a refreshed row moves to the server's value",
         "SALARIO",
         "",
         ReconcileAction::Refresh,
         [](EmployeesFixture &f) {
             Modify(f.dataSet, 1, "NOMBRE", "Ana María");
             // Column 2 is the salary. Raised to 9999 on the server only, it must carry row 1 from
             // second to last place once the server's row is taken over.
             f.provider.Table().ColumnAt(2).Set(f.provider.FindRow(1), 9999.0);
             f.provider.RefuseKey(1);
         },
         {"5", "4", "3", "2", "1"}},
        {"a merged row moves to the server's value",
         "SALARIO",
         "",
         ReconcileAction::Merge,
         [](EmployeesFixture &f) {
             Modify(f.dataSet, 1, "NOMBRE", "Ana María");
             f.provider.Table().ColumnAt(2).Set(f.provider.FindRow(1), 9999.0);
             f.provider.RefuseKey(1);
         },
         {"5", "4", "3", "2", "1"}},
        {"a corrected insert moves to its corrected value",
         "NOMBRE",
         "",
         ReconcileAction::Correct,
         [](EmployeesFixture &f) {
             // ID 1 is taken, so the insert is refused and the handler gives it another number and
             // name. "Zacarías" then sorts before "ana", because texts compare by character code
             // and Z comes before a.
             f.dataSet.AppendRecord({1, "Aaron"});
             f.dataSet.OnReconcileError = [](TDataSet &, Refusal &refusal, ReconcileAction &action) {
                 refusal.change.newValues[0] = 6;
                 refusal.change.newValues[1] = "Zacarías";
                 action = ReconcileAction::Correct;
             };
         },
         {"5", "3", "6", "1", "4", "2"}},
    };
    for (const auto &c : cases) {
        EmployeesFixture f;
        f.provider.NumberRows("ID", 100);
        TDataSet &d = f.dataSet;
        d.Open();
        d["ID"].SetRequired(false);
        d.SetIndexFieldNames(c.index);
        d.SetFilter(c.filter);
        d.SetFiltered(!QString(c.filter).isEmpty());
        // Searching by name before the apply gives any index built for that search the chance to
        // go stale while rows change.
        d.Locate("NOMBRE", "beto");
        const ReconcileAction action = c.action;
        // Installed before the steps run, since one case puts its own handler in its place.
        d.OnReconcileError = [action](TDataSet &, Refusal &, ReconcileAction &chosen) { chosen = action; };
        c.steps(f);
        (void)d.ApplyUpdates();
        EXPECT_THAT(Shown(d), ElementsAreArray(c.shown)) << c.what;
        EXPECT_FALSE(d.Locate("NOMBRE", "Aaron")) << c.what << ": a value replaced is no longer found";
        EXPECT_TRUE(d.Locate("NOMBRE", "beto")) << c.what << ": a row left alone is still found";
        ExpectEachRowFoundInPlace(d, c.what);
    }
}

TEST(ChangeLog, CancellingTheUpdatesPutsEachRowBackInItsPlace)
{
    EmployeesFixture f;
    TDataSet &d = f.dataSet;
    d.Open();
    d.SetIndexFieldNames("SALARIO");
    // The edits cover each way a row can leave its place: a new sort value, a new key, a delete
    // and an insert. With 1.0 row 3 moves ahead of row 1, whose salary is 1800.5, and the new row
    // at 2000 falls behind it.
    Modify(d, 3, "SALARIO", 1.0);
    Modify(d, 2, "ID", 9);
    Remove(d, 4);
    d.AppendRecord({6, "Seis", 2000.0});
    EXPECT_THAT(Shown(d), ElementsAre("5", "3", "1", "6", "9"));
    d.CancelUpdates();
    EXPECT_THAT(Shown(d), ElementsAre("5", "1", "4", "3", "2"));
    // Neither the replaced key nor the cancelled insert may still be found by a search.
    EXPECT_FALSE(d.Locate("ID", 9));
    EXPECT_FALSE(d.Locate("ID", 6));
    ExpectEachRowFoundInPlace(d, "cancelled");
}

TEST(ChangeLog, AFailedSendingKeepsTheLog)
{
    EmployeesFixture f;
    TDataSet &d = f.dataSet;
    d.Open();
    Modify(d, 1, "NOMBRE", "Ana");
    Remove(d, 2);
    // Taken before the failure, so the comparison below covers the content and order of the log,
    // not just its length.
    const QStringList before = Changes(d);
    f.provider.FailNextSend("Se perdió la conexión");
    // The provider's error reaches the caller of ApplyUpdates() unchanged.
    EXPECT_EQ(ErrorOf([&] { d.ApplyUpdates(); }), "Se perdió la conexión");
    EXPECT_EQ(Changes(d), before);
    EXPECT_EQ(d.ApplyUpdates(), 0) << "and a second try sends it";
    EXPECT_EQ(f.provider.Row(f.provider.FindRow(1))[1], "Ana");
}

TEST(ChangeLog, TooManyRefusalsWriteNothing)
{
    EmployeesFixture f;
    TDataSet &d = f.dataSet;
    d.Open();
    f.provider.RefuseKey(1);
    f.provider.RefuseKey(2);
    Modify(d, 1, "DEPTO", 1);
    Modify(d, 2, "DEPTO", 1);
    Modify(d, 3, "DEPTO", 1);
    int offered = 0;
    d.OnReconcileError = [&](TDataSet &, Refusal &, ReconcileAction &action) {
        ++offered;
        action = ReconcileAction::Skip;
    };
    // One refusal is allowed and two occur, so nothing is kept on the server, not even the change
    // of row 3 that nobody refused. All three changes stay in the log.
    EXPECT_EQ(d.ApplyUpdates(1), 2);
    EXPECT_EQ(d.ChangeCount(), 3) << "the skipped change stays too";
    EXPECT_EQ(f.provider.Row(f.provider.FindRow(3))[5], 10);
    // The refusals are offered to the handler even when the whole sending is given up.
    EXPECT_EQ(offered, 2);
    // -1 sets no limit: row 3 is written and leaves the log, and the two refused rows stay.
    EXPECT_EQ(d.ApplyUpdates(-1), 2);
    EXPECT_EQ(d.ChangeCount(), 2);
    EXPECT_EQ(f.provider.Row(f.provider.FindRow(3))[5], 1);
}

TEST(ChangeLog, EachReconcileActionSettlesTheRefusedChange)
{
    // Another user changed Ana's salary after it was read; this user renamed her.
    const struct {
        ReconcileAction action;
        int changesLeft;
        const char *name;
        double salary;
        const char *pending;
    } cases[] = {
        {ReconcileAction::Skip, 1, "Ana María", 1800.5, "M ID=1 NOMBRE:ana>Ana María"},
        {ReconcileAction::Abort, 1, "Ana María", 1800.5, "M ID=1 NOMBRE:ana>Ana María"},
        {ReconcileAction::Merge, 1, "Ana María", 9999, "M ID=1 NOMBRE:ana>Ana María"},
        {ReconcileAction::Correct, 1, "Ana Corregida", 9999, "M ID=1 NOMBRE:ana>Ana Corregida"},
        {ReconcileAction::Cancel, 0, "ana", 1800.5, ""},
        {ReconcileAction::Refresh, 0, "ana", 9999, ""},
    };
    for (const auto &c : cases) {
        EmployeesFixture f;
        TDataSet &d = f.dataSet;
        d.Open();
        Modify(d, 1, "NOMBRE", "Ana María");
        // Changed straight in the server's table after the rows were read, so the apply meets a
        // real conflict and no key has to be refused.
        f.provider.Table().ColumnAt(2).Set(f.provider.FindRow(1), 9999.0);
        // Puts the cursor elsewhere, so that finding it on row 1 in the handler shows the apply
        // moved it there.
        d.Last();
        Refusal seen;
        int atRow = 0;
        d.OnReconcileError = [&](TDataSet &s, Refusal &refusal, ReconcileAction &action) {
            EXPECT_EQ(action, ReconcileAction::Abort) << "the action starts as abort";
            seen = refusal;
            atRow = s["ID"].AsInteger();
            // Assigned whatever the action is; the expected names show that only Correct makes use
            // of it.
            refusal.change.newValues[1] = "Ana Corregida";
            action = c.action;
        };
        EXPECT_EQ(d.ApplyUpdates(), 1) << int(c.action);
        EXPECT_EQ(atRow, 1) << "the cursor stands on the refused row";
        EXPECT_EQ(seen.cause, DatabaseError::Cause::Conflict);
        EXPECT_EQ(seen.message, "Otro usuario cambió el registro");
        ASSERT_EQ(seen.currentValues.size(), 6);
        EXPECT_EQ(seen.currentValues[2], 9999.0);
        EXPECT_EQ(d.ChangeCount(), c.changesLeft) << int(c.action);
        d.Locate("ID", 1);
        EXPECT_EQ(d["NOMBRE"].AsString(), c.name) << int(c.action);
        EXPECT_DOUBLE_EQ(d["SALARIO"].AsFloat(), c.salary) << int(c.action);
        // After a merge the pending change still holds the name alone, because the server's salary
        // now counts as read.
        EXPECT_EQ(Changes(d).join(""), c.pending) << int(c.action);
        // Only these two keep a change that is based on the server's current row, so a second
        // apply can succeed.
        if (c.action == ReconcileAction::Merge || c.action == ReconcileAction::Correct) {
            EXPECT_EQ(d.ApplyUpdates(), 0) << "laid over the server's row, it goes through";
            EXPECT_EQ(f.provider.Row(f.provider.FindRow(1))[1], c.name);
            EXPECT_EQ(f.provider.Row(f.provider.FindRow(1))[2], 9999.0);
        }
    }
}

TEST(ChangeLog, AbortStopsOfferingAndADeletedRowIsNotStoodOn)
{
    EmployeesFixture f;
    TDataSet &d = f.dataSet;
    d.Open();
    // Deleted first, so its refusal is also the first one offered.
    Remove(d, 1);
    Modify(d, 2, "DEPTO", 1);
    Modify(d, 3, "DEPTO", 1);
    f.provider.RefuseKey(1, "Tiene nómina");
    f.provider.RefuseKey(2);
    // Row 4 is the last one shown, which explains the 4 in the expected text.
    d.Last();
    QStringList offered;
    // The handler leaves the action at its starting value, Abort, so the refusal of row 2 is not
    // offered.
    d.OnReconcileError = [&](TDataSet &s, Refusal &refusal, ReconcileAction &) {
        offered.append(refusal.message + "@" + s["ID"].AsString());
    };
    // Both refusals count although only one was offered. Called without a limit, the apply still
    // writes row 3, which leaves two changes in the log.
    EXPECT_EQ(d.ApplyUpdates(), 2);
    EXPECT_THAT(offered, ElementsAre("Tiene nómina@4")) << "the deleted row is not shown, so the cursor stays";
    EXPECT_EQ(d.ChangeCount(), 2);
}

TEST(ChangeLog, WithoutLoggingEachPostIsWrittenThroughAtOnce)
{
    // Stands in for a data set that writes straight to a database. It records each delta before
    // deciding, so a refused write is recorded too, and answers an insert with 77 as the value for
    // the first column.
    struct Through : TClientDataSet {
        std::vector<Delta> written;
        QVariantList WriteThrough(const Delta &delta) override
        {
            written.push_back(delta);
            if (delta.changes[0].kind == UpdateKind::Insert && delta.changes[0].newValues[1] == "Mal")
                throw DatabaseError("Rechazado");
            return delta.changes[0].kind == UpdateKind::Insert ? QVariantList{77} : QVariantList{};
        }
    } d;
    d.CreateDataSet({{.name = "ID", .type = FieldType::Integer}, {.name = "NOMBRE", .type = FieldType::String}});
    EXPECT_FALSE(d.LogChanges()) << "an in-memory table logs nothing";
    d.AppendRecord({NullValue(), "Uno"});
    EXPECT_EQ(d["ID"].AsInteger(), 77) << "the value the database assigned";
    d.Edit();
    d["NOMBRE"].SetAsString("Dos");
    d.Post();
    d.Append();
    d["NOMBRE"].SetAsString("Mal");
    // The failed write leaves the row in insert state, so the user can correct it or give it up.
    EXPECT_EQ(ErrorOf([&] { d.Post(); }), "Rechazado");
    EXPECT_EQ(d.State(), DataSetState::Insert);
    // Drops the refused row, so the delete that follows falls on the row posted before.
    d.Cancel();
    d.Delete();
    EXPECT_EQ(d.ChangeCount(), 0);
    EXPECT_TRUE(d.IsEmpty());
    // The insert, the modify, the refused insert and the delete, one call each.
    ASSERT_EQ(d.written.size(), 4u);
    // The untouched ID is empty in the modify, just as in a logged change.
    EXPECT_EQ(d.written[1].changes[0].newValues, (QVariantList{QVariant(), "Dos"}));
    EXPECT_EQ(d.written[3].changes[0].kind, UpdateKind::Delete);
}

} // namespace
} // namespace tavrin
