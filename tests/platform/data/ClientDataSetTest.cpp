/*
 * Checks a client dataset against an in-memory provider: it reads rows in batches, keeps posted
 * changes in a log and sends them back only when updates are applied. Other tests fill the dataset
 * without a provider, by creating it from declared fields or by handing it a finished row set.
 * Assertions look at both sides, the rows the dataset shows and what the provider received or now
 * holds, because a posted row and an applied row are different states. Within a test the steps
 * build on each other, so moving one changes what the later expectations mean.
 */
#include "tests/platform/data/Samples.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::ElementsAre;

TEST(ClientDataSet, SendsItsCommandAndParametersToTheProvider)
{
    EmployeesFixture f;
    TClientDataSet &d = f.dataSet;
    d.SetCommandText("select * from EMPLEADOS where DEPTO = :DEPTO and ACTIVO = :ACTIVO");
    ASSERT_EQ(d.Params().Count(), 2);
    // Lower case on purpose: the parameter is written :DEPTO in the command, and the lookup has to
    // find it regardless of case.
    d.ParamByName("depto").SetValue(10);
    d.ParamByName("ACTIVO").SetValue(true);
    d.Open();
    EXPECT_EQ(f.provider.LastCommand().text, d.CommandText());
    EXPECT_THAT(Shown(d), ElementsAre("3"));
    d.SetCommandText("select * from EMPLEADOS where DEPTO = :DEPTO");
    EXPECT_TRUE(d.Active()) << "setting the text does not close";
    EXPECT_EQ(d.Params().Count(), 1);
    EXPECT_EQ(d.ParamByName("DEPTO").Value(), 10) << "a parameter that stays keeps its value";
    // Called while the dataset is still open on the earlier result. The value 20 replaces the 10
    // kept from before, so rows 1 and 4 appear in place of 3.
    d.OpenWith("select * from EMPLEADOS where DEPTO = :DEPTO", {{"DEPTO", 20}});
    EXPECT_THAT(Shown(d), ElementsAre("1", "4"));
    EXPECT_EQ(d.PendingChanges().commandText, "select * from EMPLEADOS where DEPTO = :DEPTO");

    f.provider.executeAnswer = 3;
    d.SetCommandText("delete from EMPLEADOS where DEPTO = :DEPTO");
    EXPECT_EQ(d.Execute(), 3);
    // The 20 was given to OpenWith and survived the change to the delete command, because that
    // text also names :DEPTO.
    EXPECT_EQ(f.provider.LastCommand().params.FindParam(u"DEPTO")->Value(), 20);
    EXPECT_EQ(d.DataRequest(QVariantList{"NOLVO", 2}), (QVariantList{"NOLVO", 2}));
    EXPECT_EQ(f.provider.Counted().dataRequest, 1);
}

TEST(ClientDataSet, JoinsTheBatchesOfAReading)
{
    RowSet many({{.name = "N", .type = FieldType::Integer}, {.name = "T", .type = FieldType::String}});
    for (int n = 0; n < 1000; ++n)
        many.AppendRow({n, QString::number(n)});
    MemoryProvider provider(many, "N");
    // 1000 rows in batches of 64 make 15 full batches (960 rows) and a last one of 40, so both a
    // full and a partial batch are joined.
    provider.SetBatchSize(64);
    TClientDataSet d;
    d.SetProvider(&provider);
    d.Open();
    EXPECT_EQ(d.RecordCount(), 1000);
    d.Last();
    EXPECT_EQ(d["T"].AsString(), "999");
    EXPECT_TRUE(d.Locate("T", "640"));
    // Row 0 is record 1, so the text 640 stands at record 641. As 640 is 10 * 64, it is also the
    // first row of the eleventh batch, where a lost or repeated row would show.
    EXPECT_EQ(d.RecNo(), 641);
}

TEST(ClientDataSet, InMemoryTablesNeedNoProvider)
{
    TClientDataSet d;
    d.setObjectName("Tabla");
    EXPECT_EQ(ErrorOf([&] { d.Open(); }), "Tabla: no tiene proveedor de datos");
    d.AddField("CODIGO", FieldType::Integer).SetRequired(true);
    d.AddField("NOMBRE", FieldType::String, 10);
    d.CreateDataSet();
    EXPECT_EQ(d.FieldDefs().size(), 2u);
    EXPECT_TRUE(d.FieldDefs()[0].required);
    d.AppendRecord({1, "uno"});
    d.AppendRecord({2, "dos"});
    EXPECT_EQ(d.RecordCount(), 2);
    // Rows appended to a table made by CreateDataSet leave no entry in the change log.
    EXPECT_EQ(d.ChangeCount(), 0);
    d.EmptyDataSet();
    EXPECT_TRUE(d.IsEmpty());
    EXPECT_TRUE(d.Active());
    EXPECT_EQ(ErrorOf([&] { d.ApplyUpdates(); }), "(no error)") << "nothing logged, nothing to send";
}

TEST(ClientDataSet, RefreshReadsAgainAndStaysOnTheSameKey)
{
    EmployeesFixture f;
    TDataSet &d = f.dataSet;
    d.Open();
    d.Locate("ID", 2);
    // Writes straight into the provider's table, behind the dataset's back; the open dataset sees
    // the new name only after Refresh.
    f.provider.Table().ColumnAt(1).Set(f.provider.FindRow(2), "Álvaro Gómez");
    d.Refresh();
    EXPECT_EQ(d["NOMBRE"].AsString(), "Álvaro Gómez");
    d.Edit();
    d["DEPTO"].SetAsInteger(1);
    d.Post();
    // The posted DEPTO is still in the log, and reading again would lose it, so Refresh raises
    // instead.
    EXPECT_THAT(ErrorOf([&] { d.Refresh(); }), HasText("cambios sin aplicar"));
}

TEST(ClientDataSet, DescendantsHookTheSteps)
{
    struct Stamped : TClientDataSet {
        QStringList steps;
        void DoBeforeOpen() override
        {
            steps.append("before open");
            TClientDataSet::DoBeforeOpen();
        }
        void DoAfterOpen() override
        {
            steps.append("after open");
            TClientDataSet::DoAfterOpen();
        }
        void DoAfterClose() override
        {
            steps.append("after close");
            TClientDataSet::DoAfterClose();
        }
        void DoAfterEdit() override
        {
            FieldByName("NOMBRE").SetAsString("M");
            TClientDataSet::DoAfterEdit();
        }
        void DoOnNewRecord() override
        {
            FieldByName("DEPTO").SetAsInteger(99);
            TClientDataSet::DoOnNewRecord();
        }
        void Post() override
        {
            // The base Post has to run first, since it puts the row in the log that ApplyUpdates
            // sends. The result is 0 both times although a row reaches the provider, so it does
            // not count rows sent.
            TClientDataSet::Post();
            steps.append("applied " + QString::number(ApplyUpdates()));
        }
        void InternalDelete() override
        {
            steps.append("delete");
            TClientDataSet::InternalDelete();
        }
    };
    MemoryProvider provider(EmployeeRows(), "ID");
    Stamped d;
    d.SetProvider(&provider);
    d.Open();
    d.Edit();
    EXPECT_EQ(d["NOMBRE"].AsString(), "M");
    d.Post();
    d.Append();
    EXPECT_EQ(d["DEPTO"].AsInteger(), 99);
    EXPECT_FALSE(d.Modified()) << "defaults of a new row are not an assignment";
    d["ID"].SetAsInteger(50);
    d.Post();
    d.Delete();
    d.Close();
    EXPECT_THAT(d.steps, ElementsAre("before open", "after open", "applied 0", "applied 0", "delete", "after close"));
    EXPECT_EQ(provider.Row(provider.FindRow(3))[1], "M");
    EXPECT_GE(provider.FindRow(50), 0) << "posted and applied, then deleted only here";
    EXPECT_EQ(d.ChangeCount(), 0) << "closing dropped the log";
}

TEST(ClientDataSet, ManyRowsOpenMoveAndPostIntact)
{
    FieldDefList fields;
    for (int column = 0; column < 20; ++column)
        fields.push_back({.name = QString("C%1").arg(column),
                          .type = column % 4 == 0   ? FieldType::Integer
                                  : column % 4 == 1 ? FieldType::String
                                  : column % 4 == 2 ? FieldType::Float
                                                    : FieldType::Date});
    RowSet rows(fields);
    for (int row = 0; row < 100'000; ++row) {
        for (int column = 0; column < 20; ++column) {
            // Cells are appended column by column, so each pass of the outer loop must add exactly
            // one to all 20 columns to keep their lengths equal.
            Column &cells = rows.ColumnAt(column);
            switch (column % 4) {
            case 0:
                cells.AppendInteger(row);
                break;
            case 1:
                cells.AppendBytes(QByteArray::number(row));
                break;
            case 2:
                cells.AppendFloat(row * 0.5);
                break;
            default:
                cells.AppendInteger(DateTime(2024, 1, 1).Milliseconds());
            }
        }
    }
    TClientDataSet d;
    d.OpenRows(std::move(rows));
    EXPECT_EQ(d.RecordCount(), 100'000);
    EXPECT_TRUE(d.Locate("C0", 99'000));
    for (int n = 0; n < 1000; ++n) {
        // Even rounds step back and odd ones forward from the row located last. Round 1 goes from
        // 50,000 to 50,001 and writes 1; round 2 goes from 50,001 back to 50,000 and writes 2. No
        // later round returns to 50,001, which is why it still holds 1 at the end.
        d.MoveBy(n % 2 ? 1 : -1);
        d.Edit();
        d["C2"].SetAsFloat(n);
        d.Post();
        ASSERT_TRUE(d.Locate("C0", 50'000 + n));
    }
    ASSERT_TRUE(d.Locate("C0", 60'000));
    EXPECT_EQ(d["C2"].AsFloat(), 30'000.0) << "a row nobody edited";
    ASSERT_TRUE(d.Locate("C0", 50'001));
    EXPECT_EQ(d["C2"].AsFloat(), 1.0) << "the row posted on the second round keeps its value";
}

} // namespace
} // namespace tavrin
