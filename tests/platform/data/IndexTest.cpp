/*
 * Checks the order in which rows are shown and how a detail data set follows its master. The index
 * tests switch between field lists and named indexes, then edit, insert and delete while an order
 * is in force. MasterDetail joins departments to employees, and its two tests use the two ways of
 * following: a range over rows already loaded, or a parameter that makes the detail read again.
 * The provider's count of readings tells the two apart.
 */
#include "tests/platform/data/Samples.h"

#include "platform/data/DataSource.h"
#include "platform/data/QuietWalk.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

TEST(DataSetIndex, OrdersByFieldsAndByIndexDefinitions)
{
    EmployeesFixture f;
    TDataSet &d = f.dataSet;
    // Ignoring case gives ana, Beatriz, beto, Carlos, Álvaro; a plain NOMBRE order puts capitals
    // before small letters, so ana comes after Carlos.
    d.AddIndex({.name = "PorNombre", .fields = "NOMBRE", .caseInsensitive = true});
    // SALARIO runs downwards while NOMBRE still runs upwards and settles the tie at 1800.5, ana
    // before beto. Null counts as the lowest value, so ID 5 is last here and first within
    // department 10 in the ascending order.
    d.AddIndex({.name = "PorSalario", .fields = "SALARIO;NOMBRE", .descendingFields = "SALARIO"});
    d.Open();
    const struct {
        const char *fieldNames;
        const char *indexName;
        QStringList ids;
    } cases[] = {
        {"ID", "", {"1", "2", "3", "4", "5"}},
        {"NOMBRE", "", {"5", "3", "1", "4", "2"}},
        {"", "PorNombre", {"1", "5", "4", "3", "2"}},
        {"", "PorSalario", {"2", "3", "1", "4", "5"}},
        {"DEPTO;SALARIO", "", {"5", "3", "1", "4", "2"}},
        {"ACTIVO;INGRESO", "", {"4", "5", "2", "1", "3"}},
        {"", "PRIMARY", {"1", "2", "3", "4", "5"}},
        {"", "", {"3", "1", "5", "2", "4"}},
    };
    for (const auto &c : cases) {
        // One setter is called for each case, so a field list must replace a named index and the
        // other way round. The last case, with both empty, has to undo PRIMARY and return to the
        // order of arrival.
        if (*c.indexName)
            d.SetIndexName(c.indexName);
        else
            d.SetIndexFieldNames(c.fieldNames);
        EXPECT_THAT(Shown(d), ElementsAreArray(c.ids)) << c.fieldNames << c.indexName;
    }
    const std::vector<IndexDef> defs = d.IndexDefs();
    // The key the provider reports on opening, plus the two added above.
    ASSERT_EQ(defs.size(), 3u);
    EXPECT_TRUE(defs[0].primary) << "the key of the opening comes first";
    EXPECT_EQ(defs[0].fields, "ID");
    EXPECT_THAT(ErrorOf([&] { d.SetIndexName("Nada"); }), HasText("no existe el índice 'Nada'"));
    EXPECT_THAT(ErrorOf([&] { d.SetIndexFieldNames("NADA"); }), HasText("'NADA', que no existe"));
    EXPECT_THAT(Shown(d), ElementsAre("3", "1", "5", "2", "4")) << "a refused order leaves the earlier one";
}

TEST(DataSetIndex, PostsKeepTheOrderAndTheCursorFollowsTheRow)
{
    EmployeesFixture f;
    TDataSet &d = f.dataSet;
    d.Open();
    d.SetIndexFieldNames("NOMBRE");
    d.Locate("ID", 5);
    d.Edit();
    d["NOMBRE"].SetAsString("Zoila");
    d.Post();
    EXPECT_THAT(Shown(d, "NOMBRE"), ElementsAre("Carlos", "Zoila", "ana", "beto", "Álvaro"));
    EXPECT_EQ(d["ID"].AsInteger(), 5) << "the cursor stays on the edited row";
    // As Beatriz the row was first; as Zoila it sorts after Carlos, and the cursor moves with it.
    EXPECT_EQ(d.RecNo(), 2);
    d.Insert();
    d["ID"].SetAsInteger(6);
    d["NOMBRE"].SetAsString("Bruno");
    d.Post();
    d.AppendRecord({7, "Carlos"});
    EXPECT_THAT(Shown(d, "NOMBRE"), ElementsAre("Bruno", "Carlos", "Carlos", "Zoila", "ana", "beto", "Álvaro"));
    EXPECT_THAT(Shown(d), ElementsAre("6", "3", "7", "5", "1", "4", "2")) << "equal keys keep the order of arrival";
    EXPECT_EQ(d["ID"].AsInteger(), 7);
    d.Delete();
    // After the second Carlos is deleted, the cursor takes the next row in index order, Zoila.
    EXPECT_EQ(d["ID"].AsInteger(), 5);
}

/// Departments and their employees, each read through its own provider.
struct MasterDetail {
    // Department 40 has no employees, which gives an empty detail, and the employee of department
    // 30 has no master row.
    MemoryProvider masterProvider{
        [] {
            RowSet rows({{.name = "DEPTO", .type = FieldType::Integer}, {.name = "NOMBRE", .type = FieldType::String}});
            rows.AppendRow({10, "Nómina"});
            rows.AppendRow({20, "Ventas"});
            rows.AppendRow({40, "Vacío"});
            return rows;
        }(),
        "DEPTO"};
    TClientDataSet master;
    TDataSource source;
    EmployeesFixture detail;

    // Joins the sets while both are closed; each test then chooses how the detail follows before
    // opening them.
    MasterDetail()
    {
        master.SetProvider(&masterProvider);
        source.SetDataSet(&master);
        detail.dataSet.SetMasterSource(&source);
    }
};

TEST(DataSetMasterDetail, ARangeOverTheIndexFollowsTheMaster)
{
    MasterDetail m;
    TDataSet &d = m.detail.dataSet;
    // The index has to begin with the field that is matched to the master, so that the rows of one
    // department lie together; ID orders them within it.
    d.SetIndexFieldNames("DEPTO;ID");
    d.SetMasterFields("DEPTO");
    m.master.Open();
    d.Open();
    int scrolls = 0;
    d.AfterScroll = [&] { ++scrolls; };
    EXPECT_THAT(Shown(d), ElementsAre("3", "5"));
    m.master.Next();
    EXPECT_THAT(Shown(d), ElementsAre("1", "4"));
    EXPECT_EQ(d.RecordCount(), 2);
    // One move of the master counts as one scroll of the detail.
    EXPECT_EQ(scrolls, 1);
    m.master.Next();
    EXPECT_TRUE(d.IsEmpty());
    EXPECT_EQ(m.detail.provider.Counted().getRecords, 1) << "a range needs no new reading";
    m.master.First();
    d.Append();
    EXPECT_EQ(d["DEPTO"].AsInteger(), 10) << "a new detail row gets the master's values";
    d["ID"].SetAsInteger(8);
    d.Post();
    EXPECT_THAT(Shown(d), ElementsAre("3", "5", "8"));
    {
        const QuietControls quiet(m.master);
        // The detail has a posted row not yet applied, and the move still succeeds, because a
        // range throws no rows away.
        m.master.Next();
        EXPECT_THAT(Shown(d), ElementsAre("1", "4")) << "the detail follows also while the master's controls rest";
    }
    m.master.Close();
    EXPECT_TRUE(d.IsEmpty());
}

TEST(DataSetMasterDetail, ParametersNamedLikeMasterFieldsReadTheDetailAgain)
{
    MasterDetail m;
    TClientDataSet &d = m.detail.dataSet;
    // No master fields and no index are set here: the link is the parameter, whose name matches a
    // field of the master.
    d.SetCommandText("select * from EMPLEADOS where DEPTO = :DEPTO");
    m.master.Open();
    d.Open();
    EXPECT_EQ(m.detail.provider.LastCommand().params.FindParam(u"DEPTO")->Value(), 10);
    EXPECT_THAT(Shown(d), ElementsAre("3", "5"));
    m.master.Next();
    EXPECT_THAT(Shown(d), ElementsAre("1", "4"));
    // One reading for the opening and one for the master's move from 10 to 20.
    EXPECT_EQ(m.detail.provider.Counted().getRecords, 2);
    m.master.Edit();
    m.master["NOMBRE"].SetAsString("Comercial");
    m.master.Post();
    EXPECT_EQ(m.detail.provider.Counted().getRecords, 2) << "the master's key did not change";
    d.Append();
    EXPECT_EQ(d["DEPTO"].AsInteger(), 20);
    d["ID"].SetAsInteger(9);
    d.Post();
    // Following the master would mean reading again and losing the new row 9, so the move itself
    // is refused.
    EXPECT_THAT(ErrorOf([&] { m.master.Next(); }), HasText("cambios sin aplicar")) << "nothing is thrown away";
    EXPECT_EQ(d.ChangeCount(), 1);
}

} // namespace
} // namespace tavrin
