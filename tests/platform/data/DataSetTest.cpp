/*
 * Exercises the dataset's base interface on a five-row employee sample: cursor, events, editing,
 * field values, bookmarks, searches, and calculated and lookup fields. The sample opens unsorted,
 * with IDs 3, 1, 5, 2, 4, so an expectation on record number differs from one on key. Edits move
 * the dataset from browsing to edit or insert, and Post, Cancel, a move or a close ends them.
 * Several tests run a table of cases over one open dataset, where a case may start from the state
 * the previous one left. Failures are checked by the text of the error and then by the state that
 * remains.
 */
#include "tests/platform/data/Samples.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::ElementsAre;

TEST(DataSetCursor, MovesAndReportsItsEnds)
{
    EmployeesFixture f;
    f.dataSet.Open();
    TDataSet &d = f.dataSet;
    // The cases share one cursor and must run in this order. MoveBy answers the rows really moved,
    // with sign: from record 2 a move of 10 gives 3 and stops on 5, and from record 4 a move of -9
    // gives -3 and stops on 1. Eof appears when a move runs beyond the last row or through Last,
    // and stepping back clears it.
    const struct {
        const char *what;
        std::function<int(TDataSet &)> move;
        int moved, recNo;
        bool bof, eof;
    } cases[] = {
        {"opening", [](TDataSet &) { return 0; }, 0, 1, true, false},
        {"next", [](TDataSet &s) { return s.MoveBy(1); }, 1, 2, false, false},
        {"past the end", [](TDataSet &s) { return s.MoveBy(10); }, 3, 5, false, true},
        {"next at the end", [](TDataSet &s) { return s.MoveBy(1); }, 0, 5, false, true},
        {"prior", [](TDataSet &s) { return s.MoveBy(-1); }, -1, 4, false, false},
        {"before the start", [](TDataSet &s) { return s.MoveBy(-9); }, -3, 1, true, false},
        {"last",
         [](TDataSet &s) {
             s.Last();
             return 0;
         },
         0, 5, false, true},
        {"first",
         [](TDataSet &s) {
             s.First();
             return 0;
         },
         0, 1, true, false},
        {"record number",
         [](TDataSet &s) {
             s.SetRecNo(3);
             return 0;
         },
         0, 3, false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.move(d), c.moved) << c.what;
        EXPECT_EQ(d.RecNo(), c.recNo) << c.what;
        EXPECT_EQ(d.Bof(), c.bof) << c.what;
        EXPECT_EQ(d.Eof(), c.eof) << c.what;
    }
    int seen = 0;
    // On the fifth row Next leaves the record number at 5 and only turns Eof on, so Eof is what
    // ends this loop after five counts.
    for (d.First(); !d.Eof(); d.Next())
        ++seen;
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(d.RecordCount(), 5);
}

TEST(DataSetCursor, AnEmptyDatasetIsAtBothEnds)
{
    TClientDataSet d;
    d.CreateDataSet({{.name = "A", .type = FieldType::Integer}});
    EXPECT_TRUE(d.Bof());
    EXPECT_TRUE(d.Eof());
    // Record numbers start at 1, which leaves 0 to mean that there is no current row. Reading a
    // field then gives null instead of raising.
    EXPECT_EQ(d.RecNo(), 0);
    EXPECT_EQ(d.MoveBy(1), 0);
    EXPECT_TRUE(d["A"].IsNull());
}

/// Records the events of a dataset by name.
struct EventLog {
    QStringList names;
    std::vector<EventHook> hooks;

    explicit EventLog(TDataSet &d)
    {
        const std::pair<TDataSet::DataSetEvent *, const char *> events[] = {
            {&d.BeforeOpen, "BeforeOpen"},     {&d.AfterOpen, "AfterOpen"},       {&d.BeforeClose, "BeforeClose"},
            {&d.AfterClose, "AfterClose"},     {&d.BeforeInsert, "BeforeInsert"}, {&d.OnNewRecord, "OnNewRecord"},
            {&d.AfterInsert, "AfterInsert"},   {&d.BeforeEdit, "BeforeEdit"},     {&d.AfterEdit, "AfterEdit"},
            {&d.BeforePost, "BeforePost"},     {&d.AfterPost, "AfterPost"},       {&d.BeforeCancel, "BeforeCancel"},
            {&d.AfterCancel, "AfterCancel"},   {&d.BeforeDelete, "BeforeDelete"}, {&d.AfterDelete, "AfterDelete"},
            {&d.BeforeScroll, "BeforeScroll"}, {&d.AfterScroll, "AfterScroll"},
        };
        for (const auto &[event, name] : events)
            hooks.push_back(event->Hook([this, name = QString(name)] { names.append(name); }));
    }
    // Empties the list as it reads it, so each case is compared only with the events of its own
    // step.
    QString Take() { return std::exchange(names, {}).join(' '); }
};

TEST(DataSetEvents, FireInTheUsualOrder)
{
    EmployeesFixture f;
    TDataSet &d = f.dataSet;
    EventLog log(d);
    // The steps act on one dataset in sequence: post needs the edit before it, and cancel needs
    // the insert.
    const struct {
        const char *what;
        std::function<void()> step;
        const char *events;
    } cases[] = {
        {"open", [&] { d.Open(); }, "BeforeOpen AfterOpen AfterScroll"},
        {"edit", [&] { d.Edit(); }, "BeforeEdit AfterEdit"},
        {"post",
         [&] {
             d["NOMBRE"].SetAsString("Carla");
             d.Post();
         },
         "BeforePost AfterPost"},
        {"insert", [&] { d.Insert(); }, "BeforeInsert BeforeScroll OnNewRecord AfterInsert AfterScroll"},
        {"cancel", [&] { d.Cancel(); }, "BeforeCancel AfterCancel"},
        {"move with an assigned field posts",
         [&] {
             // The assignment is what makes Next post. In the following case the same Edit and
             // Next without an assignment end in a cancel, so merely entering edit leaves no
             // change behind.
             d.Edit();
             d["SALARIO"].SetAsFloat(1);
             d.Next();
         },
         "BeforeEdit AfterEdit BeforePost AfterPost BeforeScroll AfterScroll"},
        {"move with nothing assigned cancels",
         [&] {
             d.Edit();
             d.Next();
         },
         "BeforeEdit AfterEdit BeforeCancel AfterCancel BeforeScroll AfterScroll"},
        {"delete", [&] { d.Delete(); }, "BeforeDelete BeforeScroll AfterDelete AfterScroll"},
        {"delete while inserting cancels",
         [&] {
             // The appended row was never posted, so Delete only abandons it: cancel events fire
             // and no delete events do.
             d.Append();
             d.Delete();
         },
         "BeforeInsert BeforeScroll OnNewRecord AfterInsert AfterScroll BeforeCancel AfterCancel"},
        {"close", [&] { d.Close(); }, "BeforeClose AfterClose"},
    };
    for (const auto &c : cases) {
        c.step();
        EXPECT_EQ(log.Take(), c.events) << c.what;
    }
}

TEST(DataSetEvents, ABeforeEventThatRaisesVetoes)
{
    EmployeesFixture f;
    TDataSet &d = f.dataSet;
    d.Open();
    // Raising from a Before event stops the step before it takes effect, and the error reaches
    // whoever called it.
    const auto veto = [](TDataSet &) { throw DatabaseError("No se permite"); };
    const struct {
        const char *what;
        TDataSet::DataSetEvent *event;
        std::function<void()> step;
        DataSetState state;
        int records;
        QString name;
    } cases[] = {
        {"edit", &d.BeforeEdit, [&] { d.Edit(); }, DataSetState::Browse, 5, "Carlos"},
        {"insert", &d.BeforeInsert, [&] { d.Insert(); }, DataSetState::Browse, 5, "Carlos"},
        {"post", &d.BeforePost,
         [&] {
             // A refused post keeps the edit open with its value, hence the state Edit and the
             // name X, so the user can correct the row and try again.
             d.Edit();
             d["NOMBRE"].SetAsString("X");
             d.Post();
         },
         DataSetState::Edit, 5, "X"},
        {"delete", &d.BeforeDelete,
         [&] {
             // Leaves the edit that the refused post kept open. Without it, Delete would start
             // from an unfinished edit and not from browsing.
             d.Cancel();
             d.Delete();
         },
         DataSetState::Browse, 5, "Carlos"},
        {"close", &d.BeforeClose, [&] { d.Close(); }, DataSetState::Browse, 5, "Carlos"},
    };
    // Each handler is taken off at the end of its round; a veto left in place would also stop the
    // later cases that pass through the same event.
    for (const auto &c : cases) {
        *c.event = veto;
        EXPECT_EQ(ErrorOf([&] { c.step(); }), "No se permite") << c.what;
        EXPECT_EQ(d.State(), c.state) << c.what;
        EXPECT_EQ(d.RecordCount(), c.records) << c.what;
        EXPECT_EQ(d["NOMBRE"].AsString(), c.name) << c.what;
        *c.event = nullptr;
    }
    d.Cancel();
    EXPECT_EQ(d["NOMBRE"].AsString(), "Carlos") << "cancel restores";
    EXPECT_EQ(d.ChangeCount(), 0);
}

TEST(DataSetEdit, CancelRestoresAndModifiedTellsAnAssignment)
{
    EmployeesFixture f;
    TDataSet &d = f.dataSet;
    d.Open();
    d.Edit();
    EXPECT_FALSE(d.Modified());
    d["NOMBRE"].SetAsString("Otro");
    EXPECT_TRUE(d.Modified());
    EXPECT_EQ(d["NOMBRE"].AsString(), "Otro");
    // During an edit OldValue still gives the value from before it, while reading the field gives
    // the assigned one.
    EXPECT_EQ(d["NOMBRE"].OldValue(), "Carlos");
    d.Cancel();
    EXPECT_EQ(d["NOMBRE"].AsString(), "Carlos");
    EXPECT_FALSE(d.Modified());

    d.Insert();
    d["ID"].SetAsInteger(9);
    d.Cancel();
    EXPECT_EQ(d.RecordCount(), 5);
    EXPECT_EQ(d["ID"].AsInteger(), 3) << "back on the row where the insert began";
}

TEST(DataSetEdit, InsertPlacesTheRowBeforeTheCurrentOneAndAppendAtTheEnd)
{
    EmployeesFixture f;
    TDataSet &d = f.dataSet;
    d.Open();
    d.SetRecNo(2);
    // Record 2 holds ID 1. The new row takes position 2 and pushes ID 1 to position 3, so posting
    // it as 6 gives 3, 6, 1, 5, 2, 4.
    d.Insert();
    EXPECT_EQ(d.RecNo(), 2);
    EXPECT_EQ(d.RowCount(), 6) << "the row being inserted counts as a position";
    EXPECT_EQ(d.RecordCount(), 5) << "but not as a posted record";
    d["ID"].SetAsInteger(6);
    d.Post();
    d.Append();
    d["ID"].SetAsInteger(7);
    d.Post();
    d.AppendRecord({8, "Ocho"});
    d.First();
    d.Insert();
    d["ID"].SetAsInteger(9);
    d.Post();
    EXPECT_THAT(Shown(d), ElementsAre("9", "3", "6", "1", "5", "2", "4", "7", "8"));
    d.SetFilter("ID > 4");
    d.SetFiltered(true);
    // The filter shows 9, 6, 5, 7, 8, so record 2 is ID 6. The new row goes directly before 6 in
    // the full order, which puts it after the hidden 3 and not directly after 9.
    d.SetRecNo(2);
    d.Insert();
    d["ID"].SetAsInteger(10);
    d.Post();
    d.SetFiltered(false);
    EXPECT_THAT(Shown(d), ElementsAre("9", "3", "10", "6", "1", "5", "2", "4", "7", "8"))
        << "a row inserted between two shown rows stays between them when the filter goes";
}

TEST(DataSetEdit, RequiredAndReadOnlyAreEnforced)
{
    EmployeesFixture f;
    TDataSet &d = f.dataSet;
    d.Open();
    d.Append();
    EXPECT_THAT(ErrorOf([&] { d.Post(); }), HasText("el campo 'ID' debe tener un valor"));
    // The failed post leaves the insert open, so the missing ID could still be filled in; here it
    // has to be cancelled before going on.
    EXPECT_EQ(d.State(), DataSetState::Insert);
    d.Cancel();
    // After the cancel the dataset is browsing, and a field takes values only while a row is being
    // edited or inserted.
    EXPECT_THAT(ErrorOf([&] { d["NOMBRE"].SetAsString("x"); }), HasText("no está en edición"));
    d.SetReadOnly(true);
    EXPECT_THAT(ErrorOf([&] { d.Edit(); }), HasText("no se puede modificar"));
    EXPECT_THAT(ErrorOf([&] { d.Delete(); }), HasText("no se puede modificar"));
    d.SetReadOnly(false);
    // Read-only on a single field works at a different point than on the dataset: Edit is allowed,
    // and only the assignment to that field is refused.
    d["DEPTO"].SetReadOnly(true);
    d.Edit();
    EXPECT_THAT(ErrorOf([&] { d["DEPTO"].SetAsInteger(1); }), HasText("solo lectura"));
}

TEST(DataSetEdit, ClosingDropsThePendingEditAndOpeningAgainReadsTheProvider)
{
    EmployeesFixture f;
    TDataSet &d = f.dataSet;
    d.Open();
    d.Edit();
    d["NOMBRE"].SetAsString("Cambiado");
    d.Close();
    d.Open();
    EXPECT_EQ(d["NOMBRE"].AsString(), "Carlos");
    // One read for each opening: the five rows come in a single batch, and the second opening asks
    // the provider again instead of reusing old rows.
    EXPECT_EQ(f.provider.Counted().getRecords, 2);
}

TEST(DataSetFields, ValuesAreCheckedAndConvertedBeforeTheyAreStored)
{
    EmployeesFixture f;
    TDataSet &d = f.dataSet;
    d.Open();
    d.Edit();
    TField &name = d["NOMBRE"];
    EXPECT_THAT(ErrorOf([&] { name.SetAsString(QString(21, u'x')); }),
                HasText("tiene 21 caracteres y el campo admite 20"));
    EXPECT_EQ(name.AsString(), "Carlos") << "a text too long is refused, not cut";
    // The explicit way to shorten a text: 25 characters become the first 20, where SetAsString
    // would raise and keep the old value.
    name.SetAsStringCut(QString(25, u'y'));
    EXPECT_EQ(name.AsString(), QString(20, u'y'));

    TField &salary = d["SALARIO"];
    // SetText takes what a user would type, here with a comma for the decimals.
    salary.SetText("1234,5");
    EXPECT_DOUBLE_EQ(salary.AsFloat(), 1234.5);
    // Empty text means no value and clears the field to null; only text that cannot be read as a
    // number raises a conversion error.
    salary.SetText("");
    EXPECT_TRUE(salary.IsNull());
    EXPECT_NE(ErrorOf<ConversionError>([&] { salary.SetText("abc"); }), "(no error)");

    TField &hired = d["INGRESO"];
    hired.SetText("15/03/2024");
    EXPECT_EQ(hired.AsDateTime(), DateTime(2024, 3, 15));
    EXPECT_EQ(hired.DisplayText(), "15/03/2024");
    hired.SetDisplayFormat("yyyy-mm-dd");
    EXPECT_EQ(hired.DisplayText(), "2024-03-15");
    salary.SetAsFloat(1500.25);
    // In the pattern the comma marks thousands and the point marks decimals, but the result uses
    // the local signs, so 1500.25 shows as 1.500,25.
    salary.SetDisplayFormat("#,##0.00");
    EXPECT_EQ(salary.DisplayText(), "1.500,25");
    EXPECT_EQ(salary.Alignment(), Qt::AlignRight);
    EXPECT_EQ(name.DisplayWidth(), 20);
}

TEST(DataSetFields, ValidationSeesTheNewValueAndMayRefuseOrReplaceIt)
{
    EmployeesFixture f;
    TDataSet &d = f.dataSet;
    d.Open();
    TField &salary = d["SALARIO"];
    QStringList seen;
    // The handler runs with the new value already in the field, which is why it can read it
    // through the field. Raising puts the earlier value back, unless the handler assigned one
    // itself: 20000 becomes 10000 and stays so despite the error.
    salary.OnValidate = [&](TField &field) {
        seen.append(field.AsString());
        if (field.AsFloat() < 0)
            throw DatabaseError("El salario no puede ser negativo");
        if (field.AsFloat() > 10000) {
            field.SetAsFloat(10000);
            throw DatabaseError("Tope");
        }
    };
    int changes = 0;
    salary.OnChange = [&] { ++changes; };
    d.Edit();
    salary.SetAsFloat(3000);
    EXPECT_EQ(ErrorOf([&] { salary.SetAsFloat(-1); }), "El salario no puede ser negativo");
    EXPECT_DOUBLE_EQ(salary.AsFloat(), 3000) << "a refused value leaves the earlier one";
    EXPECT_EQ(ErrorOf([&] { salary.SetAsFloat(20000); }), "Tope");
    EXPECT_DOUBLE_EQ(salary.AsFloat(), 10000) << "what the handler assigned survives its refusal";
    EXPECT_THAT(seen, ElementsAre("3000", "-1", "20000")) << "its own assignment is not validated again";
    // Only 3000 counts as a change. The two refused assignments do not fire OnChange, and neither
    // does the 10000 assigned inside the handler.
    EXPECT_EQ(changes, 1);
}

TEST(DataSetFields, TextHandlersReplaceWhatIsReadAndWritten)
{
    EmployeesFixture f;
    TDataSet &d = f.dataSet;
    TField &active = d.AddField("ACTIVO");
    // The handler is also asked for the text to edit, with display false; it then leaves the text
    // as it received it.
    active.OnGetText = [](const TField &field, QString &text, bool display) {
        if (display)
            text = field.AsBoolean() ? "Sí" : "No";
    };
    // The counterpart of the display text: anything other than the exact word for yes is stored as
    // false.
    active.OnSetText = [](TField &field, const QString &text) { field.SetAsBoolean(text == "Sí"); };
    d.Open();
    EXPECT_EQ(active.DisplayText(), "Sí");
    EXPECT_EQ(d.FieldAt(0).FieldName(), "ACTIVO") << "declared fields come first";
    d.Edit();
    active.SetText("No");
    EXPECT_FALSE(active.AsBoolean());
    d.Post();
    d.Close();
    EXPECT_EQ(d.FieldCount(), 1) << "columns that were not declared lose their fields at closing";
    EXPECT_TRUE(d.FindField("activo"));
}

TEST(DataSetFields, ClearingForgetsTheDeclaredFieldsAndTheNextOpeningMakesItsOwn)
{
    EmployeesFixture f;
    TDataSet &d = f.dataSet;
    d.AddField("NOMBRE", FieldType::String, 3);
    d.Open();
    // Counted with NOMBRE declared. The declared field stands for its column and adds none, so the
    // count is the same when the next opening makes all the fields itself.
    const int columns = d.FieldCount();
    d.ClearFields();
    EXPECT_FALSE(d.Active());
    EXPECT_EQ(d.FieldCount(), 0);
    EXPECT_FALSE(d.FindField("NOMBRE"));
    d.Open();
    EXPECT_EQ(d.FieldCount(), columns);
    EXPECT_EQ(d["NOMBRE"].AsString(), "Carlos") << "no longer cut to the size that was declared";
}

TEST(DataSetBookmarks, NameTheirRowWhateverTheOrderAndFilterForTheOpening)
{
    EmployeesFixture f;
    TDataSet &d = f.dataSet;
    d.Open();
    d.SetRecNo(3);
    // Taken on record 3, which is ID 5 in the unsorted order. Sorting by name and filtering both
    // change its position, so the bookmark has to identify the row and not its place.
    const Bookmark beatriz = d.GetBookmark();
    d.SetIndexFieldNames("NOMBRE");
    d.First();
    d.GotoBookmark(beatriz);
    EXPECT_EQ(d["NOMBRE"].AsString(), "Beatriz");
    d.SetFilter("DEPTO = 10");
    d.SetFiltered(true);
    d.Last();
    EXPECT_TRUE(d.BookmarkValid(beatriz));
    d.GotoBookmark(beatriz);
    EXPECT_EQ(d["ID"].AsInteger(), 5);
    // Filtering is already on, so a new condition takes effect at once. Beatriz is in department
    // 10 and drops out, which makes her bookmark unusable until the filter is turned off.
    d.SetFilter("DEPTO = 20");
    EXPECT_FALSE(d.BookmarkValid(beatriz)) << "filtered out";
    EXPECT_THAT(ErrorOf([&] { d.GotoBookmark(beatriz); }), HasText("ya no está disponible"));
    d.SetFiltered(false);
    d.GotoBookmark(beatriz);
    d.Delete();
    EXPECT_FALSE(d.BookmarkValid(beatriz)) << "deleted";
    d.First();
    const Bookmark first = d.GetBookmark();
    d.Close();
    d.Open();
    // The same row is there again after reopening, yet the bookmark is refused, so one must not be
    // kept across a close.
    EXPECT_FALSE(d.BookmarkValid(first)) << "valid for one opening only";
}

TEST(DataSetSearch, LocateFindsTheFirstMatchInTheDatasetsOrder)
{
    EmployeesFixture f;
    TDataSet &d = f.dataSet;
    d.Open();
    // An id of 0 means that nothing should be found. Text is converted to the field's type, so "2"
    // finds ID 2, and text that cannot be converted is simply not found instead of raising. A null
    // value matches a null cell.
    const struct {
        QString fields;
        QVariant values;
        LocateOptions options;
        int id;
    } cases[] = {
        {"ID", 5, {}, 5},
        {"id", "2", {}, 2},
        {"NOMBRE", "BEATRIZ", {}, 0},
        {"NOMBRE", "BEATRIZ", LocateOption::CaseInsensitive, 5},
        {"NOMBRE", "álvaro", LocateOption::CaseInsensitive, 2},
        {"NOMBRE", "Be", LocateOption::PartialKey, 5},
        {"NOMBRE", "be", LocateOption::PartialKey, 4},
        {"NOMBRE", "be", LocateOption::PartialKey | LocateOption::CaseInsensitive, 5},
        {"SALARIO", 1800.5, {}, 1},
        {"SALARIO;DEPTO", QVariantList{1800.5, 20}, {}, 1},
        {"SALARIO", NullValue(), {}, 5},
        {"ACTIVO;DEPTO", QVariantList{false, 20}, {}, 4},
        {"INGRESO", ToValue(DateTime(2018, 3, 3)), {}, 4},
        {"ID", "not a number", {}, 0},
        {"ID", 99, {}, 0},
    };
    for (const auto &c : cases) {
        // Starting on record 4, which is ID 2, proves two things. Searches begin at the first row
        // and not at the current one, since 1800.5 is found on record 2. A failed search leaves
        // the cursor alone, so ID 2 is still current.
        d.SetRecNo(4);
        const bool found = d.Locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, c.id != 0) << c.fields << " " << ToText(c.values);
        EXPECT_EQ(d["ID"].AsInteger(), c.id != 0 ? c.id : 2) << c.fields << " stays when nothing is found";
    }
    d.SetIndexFieldNames("SALARIO;ID");
    EXPECT_TRUE(d.Locate("SALARIO", 1800.5));
    EXPECT_EQ(d["ID"].AsInteger(), 1);
    d.SetIndexFieldNames("ID");
    // Sorted by ID, the last row is 5, whose salary was null until this edit.
    d.Last();
    d.Edit();
    d["SALARIO"].SetAsFloat(7);
    d.Post();
    EXPECT_TRUE(d.Locate("SALARIO", 7)) << "a posted value is found at once";
    // Both values have to match in one row: 1800.5 belongs to ID 1 in department 20, and
    // department 30 to ID 2.
    EXPECT_FALSE(d.Locate("SALARIO;DEPTO", QVariantList{1800.5, 30}));
    EXPECT_THAT(ErrorOf([&] { d.Locate("NADA", 1); }), HasText("no existe el campo 'NADA'"));
}

TEST(DataSetSearch, LookupAnswersWithoutMoving)
{
    EmployeesFixture f;
    TDataSet &d = f.dataSet;
    d.Open();
    d.Last();
    EXPECT_EQ(d.Lookup("ID", 5, "NOMBRE"), "Beatriz");
    // Several result fields come back as a list in the order asked; a single one comes back as a
    // plain value.
    EXPECT_EQ(d.Lookup("ID", 1, "NOMBRE;DEPTO"), (QVariantList{"ana", 20}));
    EXPECT_TRUE(IsNull(d.Lookup("ID", 42, "NOMBRE")));
    EXPECT_EQ(d.RecNo(), 5);
}

TEST(DataSetCalculated, AreComputedOncePerRowWhenFirstRead)
{
    EmployeesFixture f;
    TDataSet &d = f.dataSet;
    TField &yearly = d.AddCalculatedField("ANUAL", FieldType::Float);
    TField &label = d.AddCalculatedField("ETIQUETA", FieldType::String, 30);
    int runs = 0;
    // Calculated fields accept assignments in here, while the same assignment from outside is
    // refused. One run fills both fields, so reading either one makes the other available too.
    d.OnCalcFields = [&](TDataSet &s) {
        ++runs;
        s["ANUAL"].SetAsFloat(s["SALARIO"].AsFloat() * 12);
        s["ETIQUETA"].SetAsString(s["NOMBRE"].AsString() + " (" + s["DEPTO"].AsString() + ")");
    };
    d.Open();
    EXPECT_EQ(runs, 0) << "nothing read yet";
    EXPECT_DOUBLE_EQ(yearly.AsFloat(), 30000);
    EXPECT_EQ(label.AsString(), "Carlos (10)");
    EXPECT_EQ(runs, 1) << "both fields from one run";
    // ValueAt and Peek count rows from 0, unlike RecNo: 3 is the fourth row, Álvaro, and the peek
    // at 1 reports record 2.
    EXPECT_EQ(d.ValueAt(3, label), "Álvaro (30)");
    {
        // Holds the dataset on another row only for the length of this block; when it ends, the
        // fields and RecNo are back on the first row.
        const TDataSet::Peek peek(d, 1);
        EXPECT_EQ(label.AsString(), "ana (20)");
        EXPECT_EQ(d.RecNo(), 2);
    }
    EXPECT_EQ(label.AsString(), "Carlos (10)");
    EXPECT_EQ(d.RecNo(), 1);
    d.Edit();
    d["SALARIO"].SetAsFloat(100);
    // The assignment discards the computed values, so the next read runs the handler again on the
    // unposted salary: 100 * 12 is 1200.
    EXPECT_DOUBLE_EQ(yearly.AsFloat(), 1200) << "an assignment is seen at once";
    EXPECT_THAT(ErrorOf([&] { yearly.SetAsFloat(1); }), HasText("calculado"));
    EXPECT_FALSE(yearly.CanModify());
}

TEST(DataSetLookupFields, ReadTheOtherDatasetThroughItsKeys)
{
    RowSet departments({{.name = "CODIGO", .type = FieldType::Integer}, {.name = "NOMBRE", .type = FieldType::String}});
    departments.AppendRow({10, "Nómina"});
    departments.AppendRow({20, "Ventas"});
    // Declared before the fixture so that it is destroyed after it: the lookup field below is
    // given the address of this dataset.
    TClientDataSet lookup;
    lookup.OpenRows(departments);
    EmployeesFixture f;
    TDataSet &d = f.dataSet;
    // The keys read as own field, other dataset, its key, its result: the DEPTO of the current row
    // is searched in CODIGO, and NOMBRE is the answer.
    TField &department = d.AddLookupField("DEPARTAMENTO", FieldType::String, {"DEPTO", &lookup, "CODIGO", "NOMBRE"});
    d.Open();
    // The departments in row order are 10, 20, 10, 30, 20. The other dataset has no 30 yet, so the
    // fourth row gives null and not an error.
    EXPECT_THAT(Shown(d, "DEPARTAMENTO"), ElementsAre("Nómina", "Ventas", "Nómina", "null", "Ventas"));
    lookup.Locate("CODIGO", 20);
    lookup.Edit();
    lookup["NOMBRE"].SetAsString("Comercial");
    lookup.Post();
    lookup.AppendRecord({30, "Sistemas"});
    // A renamed and an added department both show without reopening the employees, so values found
    // earlier must not outlive a change in the other dataset.
    EXPECT_THAT(Shown(d, "DEPARTAMENTO"), ElementsAre("Nómina", "Comercial", "Nómina", "Sistemas", "Comercial"));
    d.Edit();
    d["DEPTO"].SetAsInteger(30);
    EXPECT_EQ(department.AsString(), "Sistemas");
    EXPECT_THAT(ErrorOf([&] { department.SetAsString("x"); }), HasText("otro conjunto"));
    lookup.Close();
    // A closed lookup dataset answers null, the same as a key that is not found.
    EXPECT_TRUE(department.IsNull());
}

} // namespace
} // namespace tavrin
