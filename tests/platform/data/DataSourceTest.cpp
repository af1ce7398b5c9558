/*
 * Follows a change from a data set through a data source to a field link, and back again when the
 * link asks for editing or writes typed text. Ear turns a link's handlers into words, so the
 * notices of one step can be compared as a single string. The data set has to be open and the link
 * attached to the source before an edit can start. The last test covers QuietWalk, which silences
 * these notices during a loop and then returns to the row it started from.
 */
#include "tests/platform/data/Samples.h"

#include "platform/data/DataSource.h"
#include "platform/data/QuietWalk.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

/// What a control would hear from its link.
struct Ear {
    TFieldDataLink link;
    QStringList heard;

    // The handlers capture this, so an Ear has to stay where it was built; a copy's handlers would
    // still write to the old object.
    explicit Ear(TDataSource *source, const QString &field)
    {
        link.OnActiveChange = [this] { heard.append(link.Active() ? "active" : "inactive"); };
        link.OnEditingChange = [this] { heard.append(link.Editing() ? "editing" : "browsing"); };
        link.OnDataSetChange = [this] { heard.append("rows"); };
        link.OnScroll = [this] { heard.append("scroll"); };
        link.OnDataChange = [this] { heard.append("show"); };
        link.SetFieldName(field);
        link.SetDataSource(source);
        // Attaching to a source can already fire handlers, and those words would be mixed into the
        // result of the first step.
        heard.clear();
    }
    QString Take() { return std::exchange(heard, {}).join(' '); }
};

TEST(DataLinks, HearStateRowsAndScrolls)
{
    EmployeesFixture f;
    TDataSource source;
    source.SetDataSet(&f.dataSet);
    Ear ear(&source, "NOMBRE");
    int stateChanges = 0;
    source.OnStateChange = [&] { ++stateChanges; };
    // The order of the cases matters, as each step starts from the state the one before it left:
    // the scroll needs the open, and the post needs the edit.
    const struct {
        const char *what;
        std::function<void()> step;
        const char *heard;
    } cases[] = {
        {"open", [&] { f.dataSet.Open(); }, "active show rows show"},
        {"scroll", [&] { f.dataSet.Next(); }, "scroll show"},
        {"edit", [&] { f.dataSet.Edit(); }, "editing"},
        {"another field", [&] { f.dataSet["SALARIO"].SetAsFloat(1); }, ""},
        {"its field", [&] { f.dataSet["NOMBRE"].SetAsString("x"); }, "show"},
        {"post", [&] { f.dataSet.Post(); }, "browsing show rows show"},
        {"disabled source",
         [&] {
             source.SetEnabled(false);
             // This move adds nothing to what is heard; the words expected for the case come from
             // switching the source off.
             f.dataSet.Next();
         },
         "inactive show"},
        {"enabled again", [&] { source.SetEnabled(true); }, "active show rows show"},
        {"close", [&] { f.dataSet.Close(); }, "inactive show"},
    };
    for (const auto &c : cases) {
        c.step();
        EXPECT_EQ(ear.Take(), c.heard) << c.what;
    }
    EXPECT_GT(stateChanges, 0);
}

TEST(DataLinks, AFieldLinkWritesWhatWasTypedBeforeThePostAndCanStopIt)
{
    EmployeesFixture f;
    TDataSource source;
    source.SetDataSet(&f.dataSet);
    f.dataSet.Open();
    TFieldDataLink link;
    link.SetFieldName("NOMBRE");
    link.SetDataSource(&source);
    QString typed = "Tecleado";
    // Runs inside Post when the link is marked as modified. It holds typed by reference, so
    // clearing typed further down is enough to make the same handler throw.
    link.OnUpdateData = [&] {
        if (typed.isEmpty())
            throw DatabaseError("Falta el nombre");
        link.Field()->SetAsString(typed);
    };
    ASSERT_TRUE(link.Edit()) << "auto edit";
    link.SetModified();
    f.dataSet.Post();
    EXPECT_EQ(f.dataSet["NOMBRE"].AsString(), "Tecleado");
    EXPECT_FALSE(link.Modified());

    link.Edit();
    link.SetModified();
    typed.clear();
    EXPECT_EQ(ErrorOf([&] { f.dataSet.Post(); }), "Falta el nombre");
    EXPECT_EQ(f.dataSet.State(), DataSetState::Edit);
    // The refused post left the edit open. Ending it here means the two refusals below come from
    // auto edit and from read-only, each on its own.
    f.dataSet.Cancel();
    source.SetAutoEdit(false);
    EXPECT_FALSE(link.Edit());
    source.SetAutoEdit(true);
    link.SetReadOnly(true);
    EXPECT_FALSE(link.Edit());

    int focused = 0;
    link.OnFocusControl = [&](TField &) { ++focused; };
    f.dataSet["SALARIO"].FocusControl();
    f.dataSet["NOMBRE"].FocusControl();
    EXPECT_EQ(focused, 1);
}

TEST(DataLinks, DatasetSourceAndLinkMayBeDestroyedInAnyOrder)
{
    // In each string 0 is the data set, 1 the source and 2 the link; the six strings are all the
    // orders of three.
    for (const QString order : {"012", "021", "102", "120", "201", "210"}) {
        auto dataSet = std::make_unique<TClientDataSet>();
        auto source = std::make_unique<TDataSource>();
        auto link = std::make_unique<TFieldDataLink>();
        dataSet->OpenRows(EmployeeRows());
        source->SetDataSet(dataSet.get());
        link->SetFieldName("ID");
        link->SetDataSource(source.get());
        EXPECT_TRUE(link->Active());
        for (const QChar which : order) {
            if (which == u'0')
                dataSet.reset();
            else if (which == u'1')
                source.reset();
            else
                link.reset();
            if (link) {
                EXPECT_FALSE(link->Field() && !dataSet) << order;
                // In "102" the source goes first, and the link must turn inactive although the
                // data set still lives.
                EXPECT_EQ(link->Active(), dataSet && source) << order;
            }
            if (source && !dataSet) {
                EXPECT_EQ(source->DataSet(), nullptr) << order;
            }
        }
    }
}

TEST(QuietWalk, HoldsTheControlsAndComesBackToTheRow)
{
    EmployeesFixture f;
    TDataSource source;
    source.SetDataSet(&f.dataSet);
    f.dataSet.Open();
    // In order of arrival (3, 1, 5, 2, 4) row 3 is the employee with ID 5.
    f.dataSet.SetRecNo(3);
    Ear ear(&source, "ID");
    int sum = 0;
    {
        const QuietWalk walk(f.dataSet);
        EXPECT_TRUE(f.dataSet.ControlsDisabled());
        for (f.dataSet.First(); !f.dataSet.Eof(); f.dataSet.Next())
            sum += f.dataSet["ID"].AsInteger();
        EXPECT_EQ(ear.Take(), "") << "nothing while walking";
    }
    EXPECT_EQ(sum, 15);
    EXPECT_EQ(f.dataSet.RecNo(), 3);
    EXPECT_FALSE(f.dataSet.ControlsDisabled());
    EXPECT_THAT(ear.heard, testing::Contains("rows")) << "one notice at the end";
    {
        const QuietWalk walk(f.dataSet);
        // This removes ID 5, the very row the walk would return to. Row 3 is then ID 2.
        f.dataSet.Delete();
    }
    EXPECT_EQ(f.dataSet.RecNo(), 3) << "the row is gone, so the cursor stays where it is";
    auto doomed = std::make_unique<TClientDataSet>();
    doomed->OpenRows(EmployeeRows());
    {
        // The walk outlives its data set here, so its destructor must cope with having nothing
        // left to restore.
        const QuietWalk walk(*doomed);
        doomed.reset();
    }
}

} // namespace
} // namespace tavrin
