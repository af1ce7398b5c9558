/*
 * Saves client data sets to XML files and loads them into fresh ones, comparing field definitions,
 * values, row order and pending changes. EveryType supplies the rows for the round trip and also
 * the healthy file that the damage test spoils one detail at a time. The other tests use the
 * employees, or fields declared on the data set itself. Files are written to scratch paths, and a
 * refused file must be named in the error and leave the data set closed.
 */
#include "tests/platform/data/Samples.h"

#include "platform/core/Files.h"

#include <QFile>

#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::ElementsAre;

// One column for each field type under test and three rows: ordinary values, awkward ones, and
// nulls. The damage test searches the saved text for values from the first row, such as 7 and
// 2024-02-29, so changing them here breaks its cases.
RowSet EveryType()
{
    RowSet rows({{.name = "TEXTO", .type = FieldType::String, .size = 40, .required = true},
                 {.name = "NOTA", .type = FieldType::Memo},
                 {.name = "CORTO", .type = FieldType::SmallInt},
                 {.name = "LARGO", .type = FieldType::LargeInt},
                 {.name = "VALOR", .type = FieldType::Currency},
                 {.name = "SI", .type = FieldType::Boolean},
                 {.name = "DIA", .type = FieldType::Date},
                 {.name = "HORA", .type = FieldType::Time},
                 {.name = "MOMENTO", .type = FieldType::DateTime},
                 {.name = "FOTO", .type = FieldType::Blob, .table = "BI_EMPLE"}});
    // The text holds markup characters, line ends and a control character that XML 1.0 cannot
    // carry as it is. 2^50 does not fit in 32 bits and 0.1 has no exact binary form. The blob is
    // given its length of 4 because it starts with a zero byte, where a plain C string would end.
    rows.AppendRow({"Año de la señora Núñez <&> \"ü\"", "línea 1\r\nlínea 2\ttab\x01", 7, qint64(1) << 50, 0.1, true,
                    ToValue(DateTime(2024, 2, 29)), ToValue(DateTime::FromTime(QTime(8, 30, 15, 250))),
                    ToValue(DateTime(1899, 12, 30, 23, 59, 59, 999)), QByteArray("\0\x01\xFF<", 4)});
    // Spaces at both ends must survive the reading, and the empty text and the empty blob must
    // come back exactly as null or not null as they went in.
    rows.AppendRow({"  espacios  ", "", -7, qint64(-1), -1e300, false, ToValue(DateTime(1, 1, 1)), NullValue(),
                    NullValue(), QByteArray()});
    // TEXTO is the one required column, so it keeps a value while the other nine are null.
    rows.AppendRow({"nulos", NullValue(), NullValue(), NullValue(), NullValue(), NullValue(), NullValue(), NullValue(),
                    NullValue(), NullValue()});
    return rows;
}

TEST(DataSetFile, KeepsEveryTypeAndValueOverARoundTrip)
{
    const QString path = ScratchPath("todo.xml");
    TClientDataSet first;
    first.OpenRows(EveryType());
    first.SaveToFile(path);
    TClientDataSet second;
    second.LoadFromFile(path);
    EXPECT_EQ(second.FieldDefs(), first.FieldDefs());
    ASSERT_EQ(second.RecordCount(), 3);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 10; ++column) {
            const QVariant expected = first.Store().Value(row, column);
            const QVariant read = second.Store().Value(row, column);
            // Nullness is compared on its own, because the value check below is skipped for nulls
            // and would miss a null that came back as a value.
            EXPECT_EQ(IsNull(read), IsNull(expected)) << row << "," << column;
            if (HasValue(expected)) {
                EXPECT_EQ(read, expected) << row << "," << column;
            }
        }
    }
    EXPECT_TRUE(QFile::exists(path));
    // No temporary file may be left beside the saved one.
    EXPECT_FALSE(QFile::exists(path + ".tmp"));
}

TEST(DataSetFile, SavesOnlyTheRowsThatPassTheFilterInTheirOrder)
{
    EmployeesFixture f;
    TDataSet &d = f.dataSet;
    d.Open();
    d.SetIndexFieldNames("NOMBRE");
    d.SetFilter("DEPTO <> 30");
    d.SetFiltered(true);
    f.dataSet.SaveToFile(ScratchPath("filtrado.xml"));
    // This set has neither index nor filter, so it shows the file's own rows. By NOMBRE the
    // employees run 5, 3, 1, 4, 2, and the filter drops 2, who is in department 30.
    TClientDataSet read;
    read.LoadFromFile(ScratchPath("filtrado.xml"));
    EXPECT_THAT(Shown(read), ElementsAre("5", "3", "1", "4"));
}

TEST(DataSetFile, PendingChangesComeBackWithTheFile)
{
    EmployeesFixture f;
    TDataSet &d = f.dataSet;
    d.Open();
    // Locate moves the cursor first, since Edit works on the current row.
    const auto modify = [&](int id, const QString &name) {
        d.Locate("ID", id);
        d.Edit();
        d["NOMBRE"].SetAsString(name);
        d.Post();
    };
    modify(2, "Alvarito");
    d.AppendRecord({6, "Seis"});
    d.Locate("ID", 5);
    d.Delete();
    modify(1, "Anita");
    // Taken before saving as the yardstick: two modifications, one insertion and one deletion, on
    // four different rows.
    const Delta before = d.PendingChanges();
    f.dataSet.SaveToFile(ScratchPath("cambios.xml"));

    TClientDataSet read;
    read.SetProvider(&f.provider);
    read.LoadFromFile(ScratchPath("cambios.xml"));
    EXPECT_EQ(read.ChangeCount(), 4);
    EXPECT_THAT(Shown(read), ElementsAre("3", "1", "2", "4", "6"));
    const Delta after = read.PendingChanges();
    ASSERT_EQ(after.changes.size(), before.changes.size());
    for (std::size_t index = 0; index < before.changes.size(); ++index) {
        EXPECT_EQ(after.changes[index].kind, before.changes[index].kind) << index;
        EXPECT_EQ(after.changes[index].oldValues, before.changes[index].oldValues) << index;
        EXPECT_EQ(after.changes[index].newValues, before.changes[index].newValues) << index;
    }
    // The first data set did not apply its changes, so the provider still holds the opening rows.
    // That 5 is gone and 1 is renamed afterwards shows the loaded file carried the changes and not
    // just the resulting rows.
    EXPECT_EQ(read.ApplyUpdates(), 0);
    EXPECT_EQ(f.provider.FindRow(5), -1);
    EXPECT_EQ(f.provider.Row(f.provider.FindRow(1))[1], "Anita");
}

TEST(DataSetFile, AFileNameIsReadAtOpeningAndWrittenAtClosing)
{
    const QString path = ScratchPath("local.xml");
    TClientDataSet d;
    // With no provider and no file yet, the declared fields are the sole source of the table's
    // structure.
    d.AddField("CODIGO", FieldType::Integer);
    d.AddField("NOMBRE", FieldType::String, 30);
    d.SetFileName(path);
    d.Open();
    EXPECT_TRUE(d.IsEmpty()) << "no file yet: an empty table of the declared fields";
    d.AppendRecord({1, "Bogotá"});
    // Closing writes the file, with no call to SaveToFile; the next Open reads it back.
    d.Close();
    ASSERT_TRUE(QFile::exists(path));
    d.Open();
    EXPECT_EQ(d["NOMBRE"].AsString(), "Bogotá");
    d.Close();
}

TEST(DataSetFile, DamagedFilesAreRefusedByName)
{
    TClientDataSet good;
    good.OpenRows(EveryType());
    const QString goodPath = ScratchPath("bueno.xml");
    good.SaveToFile(goodPath);
    const QByteArray content = ReadFile(goodPath);
    // Replaces every occurrence in a copy of the good file. If the searched text is not there, the
    // bytes stay whole and the case fails for lack of an error, so these strings must follow the
    // format the writer produces. The closing quote in version="1" keeps version="1.0" of an XML
    // declaration out of the match.
    const auto replaced = [&](const char *from, const char *to) {
        QByteArray changed = content;
        return changed.replace(from, to);
    };
    // Fifty nested elements, none of them closed; the reader has to answer with an error.
    QByteArray deep = "<?xml version=\"1.0\"?><dataset version=\"1\">";
    for (int level = 0; level < 50; ++level)
        deep += "<rows>";
    const struct {
        const char *what;
        QByteArray bytes;
        const char *problem;
    } cases[] = {
        {"empty", "", "no es un archivo de datos"},
        {"another document", "<html><body/></html>", "no es un archivo de datos"},
        {"cut off", content.left(content.size() / 2), "mal formado o cortado"},
        {"a newer version", replaced("version=\"1\"", "version=\"7\""), "versión (7)"},
        {"no version", replaced("version=\"1\"", "x=\"1\""), "falta la versión"},
        {"an unknown type", replaced("type=\"memo\"", "type=\"texto\""), "tipo desconocido"},
        {"a cell too many", replaced("<v>7</v>", "<v>7</v><v>8</v>"), "fila tiene más valores"},
        {"a cell missing", replaced("<v>7</v>", ""), "fila tiene menos valores"},
        {"a bad number", replaced("<v>7</v>", "<v>siete</v>"), "'siete' no sirve para la columna 'CORTO'"},
        {"a bad date", replaced("2024-02-29", "2024-02-30"), "no sirve para la columna 'DIA'"},
        {"bad base64", replaced("<v>AAH/PA==</v>", "<v>*</v>"), "no sirve para la columna 'FOTO'"},
        {"an entity declaration", "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"aaaa\">]><dataset version=\"1\"/>",
         "entidades"},
        {"too deep", deep, "está dañado"},
        {"markup in a value", replaced("<v>7</v>", "<v><b>7</b></v>"), "mal formado"},
        {"a foreign element", replaced("<rows>", "<rows><script/>"), "sobra el elemento 'script'"},
    };
    for (const auto &c : cases) {
        const QString path = ScratchPath("malo.xml");
        ReplaceFile(path, c.bytes);
        TClientDataSet d;
        const QString message = ErrorOf<FileError>([&] { d.LoadFromFile(path); });
        EXPECT_THAT(message, HasText(path)) << c.what;
        EXPECT_THAT(message, HasText(c.problem)) << c.what;
        // A failed load must not leave a half-filled data set open.
        EXPECT_FALSE(d.Active()) << c.what;
    }
}

} // namespace
} // namespace tavrin
