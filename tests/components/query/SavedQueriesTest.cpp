/*
 * Checks how a screen's queries are kept as INI-style text files, one per query, in a folder named
 * after the screen. Filters and sort entries are saved, read back, merged, renamed and removed,
 * and the exact bytes written are compared. Names that point outside the folder and damaged files
 * must end in a FileError. Several tests use the same screen name and expect exact lists, so each
 * needs to start with an empty folder.
 */
#include "components/query/SavedQueries.h"

#include "platform/core/Errors.h"
#include "platform/core/Files.h"
#include "platform/core/Paths.h"
#include "tests/support/core/Sandbox.h"

#include <QDir>
#include <QFile>

#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::ElementsAre;

TEST(SavedQueries, LiveInTheScreensFolderUnderTheProductFolder)
{
    const SavedQueries queries("TfrmFormaMaestro");
    EXPECT_EQ(queries.Folder(), TavrinHome() + "/Tavrin/Consultas/TfrmFormaMaestro");
    EXPECT_TRUE(queries.List().isEmpty());
    EXPECT_EQ(queries.FreeName(1), "SQL001");
}

TEST(SavedQueries, SaveLoadRenameAndDelete)
{
    SavedQueries queries("TfrmEmpleados");
    // The values cover what the format must preserve: outer spaces and quotes, which are lost
    // unless the value is wrapped in double quotes, and an empty filter, which is not written.
    queries.Save("SQL001", {{"NOM_EMPL", "JUAN%"}, {"COD_CCOS", " > 5 "}, {"FEC_INGR", ""}, {"A.X", "'1'"}},
                 {"NOM_EMPL - ASC", "COD_CCOS - DESC"});
    queries.Save("SQL002", {{"NOM_EMPL", "ANA%"}}, {});
    EXPECT_THAT(queries.List(), ElementsAre("SQL001", "SQL002"));

    const SavedQueries::Query loaded = queries.Load("SQL001");
    // Field names are looked up without regard to case.
    EXPECT_EQ(loaded.Expression("nom_empl"), "JUAN%");
    EXPECT_EQ(loaded.Expression("COD_CCOS"), " > 5 ");
    EXPECT_EQ(loaded.Expression("A.X"), "'1'");
    // The key is absent from the file, and an absent key reads as empty.
    EXPECT_EQ(loaded.Expression("FEC_INGR"), "");
    EXPECT_THAT(loaded.sortEntries, ElementsAre("NOM_EMPL - ASC", "COD_CCOS - DESC"));
    EXPECT_EQ(
        ReadFile(queries.FilePath("SQL001")),
        "[SQL]\r\nNOM_EMPL=JUAN%\r\nCOD_CCOS=\" > 5 \"\r\nA.X=\"'1'\"\r\n[ORDER]\r\n0=NOM_EMPL - ASC\r\n1=COD_CCOS - "
        "DESC\r\n");

    // Saving again overwrites its keys and keeps the others.
    queries.Save("SQL001", {{"NOM_EMPL", "PEDRO%"}}, {"APE_EMPL - ASC"});
    // Sort entries are keyed by position, so the single new entry replaces number 0 and the old
    // number 1 stays behind it.
    const SavedQueries::Query again = queries.Load("SQL001");
    EXPECT_EQ(again.Expression("NOM_EMPL"), "PEDRO%");
    EXPECT_EQ(again.Expression("COD_CCOS"), " > 5 ");
    EXPECT_THAT(again.sortEntries, ElementsAre("APE_EMPL - ASC", "COD_CCOS - DESC"));

    // Outer spaces are trimmed from the new name.
    queries.Rename("SQL001", "  Activos  ");
    EXPECT_THAT(queries.List(), ElementsAre("Activos", "SQL002"));
    // Renaming onto a name in use throws and leaves both files as they were.
    EXPECT_THROW(queries.Rename("Activos", "SQL002"), FileError);
    EXPECT_THAT(queries.List(), ElementsAre("Activos", "SQL002"));

    EXPECT_TRUE(queries.Remove("Activos"));
    // Removing a query that is gone returns false instead of throwing.
    EXPECT_FALSE(queries.Remove("Activos"));
    EXPECT_THAT(queries.List(), ElementsAre("SQL002"));
}

TEST(SavedQueries, ANewNameNeverOverwritesASavedQuery)
{
    SavedQueries queries("TfrmEmpleados");
    queries.Save("SQL001", {{"NOM_EMPL", "A"}}, {});
    queries.Save("SQL002", {{"NOM_EMPL", "B"}}, {});
    queries.Save("SQL004", {{"NOM_EMPL", "D"}}, {});
    EXPECT_TRUE(queries.Remove("SQL001"));
    // One query is left counted, so the counter proposes SQL002, which is taken.
    EXPECT_EQ(queries.FreeName(2), "SQL003");
    // The search goes upwards from the number given: 4 is taken, so it yields 5, while 1 was freed
    // by the removal and is returned as it is.
    EXPECT_EQ(queries.FreeName(4), "SQL005");
    EXPECT_EQ(queries.FreeName(1), "SQL001");
}

TEST(SavedQueries, NamesCannotLeaveTheScreensFolder)
{
    SavedQueries queries("TfrmEmpleados");
    queries.Save("SQL001", {{"NOM_EMPL", "A"}}, {});
    for (const char *name : {"../SQL001", "..", "a/b", "a\\b", "c:\\x", "/tmp/x", "", "   ", "."}) {
        EXPECT_THROW(queries.Rename("SQL001", name), FileError) << name;
        EXPECT_THROW(queries.Save(name, {{"NOM_EMPL", "A"}}, {}), FileError) << name;
    }
    // The screen's name becomes a folder, so the constructor checks it too.
    EXPECT_THROW(SavedQueries("../Otra"), FileError);
    EXPECT_THAT(queries.List(), ElementsAre("SQL001"));
}

TEST(SavedQueries, RefusesDamagedFilesNamingThem)
{
    SavedQueries queries("TfrmEmpleados");
    // The files below are written directly, with no Save before them to create the folder.
    MakeFolder(queries.Folder());
    const struct {
        const char *name;
        // A QByteArray can be given a length and so keep the zero byte, where a plain C string
        // would end.
        QByteArray content;
    } cases[] = {
        {"nulos", QByteArray("[SQL]\r\nA=1\0\r\n", 12)},
        {"linea", "[SQL]\r\nsin igual\r\n"},
        {"seccion", "[SQL\r\nA=1\r\n"},
        {"fuera", "A=1\r\n[SQL]\r\n"},
        {"grande", QByteArray(300 * 1024, 'x')},
    };
    for (const auto &[name, content] : cases) {
        ReplaceFile(queries.FilePath(name), content);
        try {
            (void)queries.Load(name);
            ADD_FAILURE() << "read: " << name;
        } catch (const FileError &error) {
            EXPECT_THAT(error.Message().toStdString(), testing::HasSubstr(name)) << name;
        }
    }
    // What the reader tolerates: comments, blank lines, a section name in another case, spaces
    // around key and value, and sections it does not know.
    ReplaceFile(queries.FilePath("bueno"), "; comentario\r\n\r\n[sql]\r\n  NOM_EMPL = ANA% \r\n[Otra]\r\nX=1\r\n");
    EXPECT_EQ(queries.Load("bueno").Expression("NOM_EMPL"), "ANA%");
}

} // namespace
} // namespace tavrin
