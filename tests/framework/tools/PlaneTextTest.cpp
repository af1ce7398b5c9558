/*
 * Checks TPlaneText, a record file with fixed-width or separated fields, by comparing the exact
 * bytes on disk and the field values read back. The fixture ties two fields to one file, and the
 * tests go through Open, Insert, setting values and Post, or First and Next for reading. Since the
 * fields are shared with the file, setting code_ or name_ changes the record being built, and
 * moving through the file changes what they hold.
 */
#include "framework/tools/PlaneText.h"
#include "platform/core/Errors.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace tavrin {
namespace {

/// A flat file of its own with the fields CODIGO (integer, 5 wide) and NOMBRE (text, 10 wide).
class PlaneText : public testing::Test {
protected:
    PlaneText()
    {
        // The mixed spellings are deliberate test data: errors and events give the name in
        // capitals, while DisplayLabel keeps it as written.
        code_.SetFieldName("Codigo");
        // The integer kind pads with zeros on the left, so 42 becomes 00042. The text field pads
        // with blanks on the right.
        code_.SetFieldKind(TPlaneFieldKind::fkInteger);
        code_.SetSize(5);
        name_.SetFieldName("nombre");
        name_.SetSize(10);
        file_.SetFileName(Path());
        // Add ties the file to this very object: FieldByName later gives back the address of
        // code_. The order of adding is the order of the columns.
        file_.Fields().Add(code_);
        file_.Fields().Add(name_);
    }

    [[nodiscard]] QString Path() const { return folder_.filePath("empleados.txt"); }
    // Reads through a handle of its own, often while file_ is still open, so a posted record must
    // already have reached the disk.
    [[nodiscard]] QByteArray Bytes() const
    {
        QFile file(Path());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Needs an open file. Values can be set only between Insert and Post.
    void Append(const QVariant &code, const QVariant &name)
    {
        file_.Insert();
        code_.SetValue(code);
        name_.SetValue(name);
        file_.Post();
    }

    // Members go in reverse order: the file before the fields tied to it, and the folder last,
    // once nothing uses it.
    QTemporaryDir folder_;
    TPlaneField code_;
    TPlaneField name_;
    TPlaneText file_;
};

TEST_F(PlaneText, WritesRecordsByteForByte)
{
    // Fixed lines are 15 bytes, 5 for the code and 10 for the name; longer values lose their right
    // end, so 123456 gives 12345. Accented letters take one byte each. The literal with \xD1 is
    // split because the A after it would be read as another hex digit. Separated lines have no
    // padding, and a maximum length of 2 cuts ANA to AN, while -1 leaves it whole.
    const struct {
        bool separated;
        int maxLength;
        QVariant code, name;
        QByteArray line;
    } cases[] = {
        {false, -1, 42, "ANA", "00042ANA       "},
        {false, -1, 123456, "ANA", "12345ANA       "},
        {false, -1, 7, "ABCDEFGHIJKL", "00007ABCDEFGHIJ"},
        {false, -1, 7, "ÑANDÚ",
         "00007\xD1"
         "AND\xDA     "},
        {true, -1, 42, "ANA", "42,ANA"},
        {true, 2, 42, "ANA", "42,AN"},
        {true, -1, 42, "", "42,"},
    };
    for (const auto &[separated, maxLength, code, name, line] : cases) {
        // Open keeps what a file already holds, so each case starts by removing the line of the
        // one before.
        QFile::remove(Path());
        file_.SetUseSeparator(separated);
        name_.SetMaxLength(maxLength);
        file_.Open();
        Append(code, name);
        file_.Close();
        EXPECT_EQ(Bytes(), line) << line.toStdString();
    }
}

TEST_F(PlaneText, SeparatesRecordsWithoutAFinalLineBreak)
{
    file_.Open();
    EXPECT_TRUE(file_.Eof()) << "an empty file";
    Append(42, "ANA");
    Append(7, "LUIS");
    EXPECT_EQ(Bytes(), "00042ANA       \r\n00007LUIS      ");

    file_.First();
    EXPECT_FALSE(file_.Eof());
    EXPECT_EQ(code_.Value(), "00042");
    EXPECT_EQ(name_.Value(), "ANA       ") << "the padding stays";
    EXPECT_EQ(code_.AsInteger(), 42);
    // The first record is already loaded and the position stands at the next: 15 bytes of record
    // plus 2 for the line break.
    EXPECT_EQ(file_.Position(), 17);
    file_.Next();
    EXPECT_EQ(file_.Text(), "00007LUIS      ");
    // Eof becomes true on moving past the last record, not on loading it, so a loop that tests Eof
    // first still handles that record.
    file_.Next();
    EXPECT_TRUE(file_.Eof());
    EXPECT_EQ(code_.AsInteger(), 7) << "the fields keep the last record";
}

TEST_F(PlaneText, ReadsSeparatedRecordsWithMissingParts)
{
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A third part is dropped, a missing one reads as empty, and the last record counts though no
    // line break ends it.
    file.write("1,Ana,sobra\r\n2\r\n,,");
    file.close();
    file_.SetUseSeparator(true);
    file_.Open();
    const QStringList expected[] = {{"1", "Ana"}, {"2", ""}, {"", ""}};
    for (const QStringList &record : expected) {
        ASSERT_FALSE(file_.Eof());
        EXPECT_EQ(QStringList({code_.AsString(), name_.AsString()}), record);
        file_.Next();
    }
    EXPECT_TRUE(file_.Eof());
}

TEST_F(PlaneText, CutValuesMayBeReplacedBeforeTheyAreWritten)
{
    QStringList reported;
    // Called for each value that was cut, with the text already shortened. Changing it by
    // reference changes what is written; the replacement here is exactly 10 wide.
    file_.OnErrorSizeField = [&](TPlaneText &, QString &value, const QString &field) {
        reported.append(field + "=" + value);
        if (field == "NOMBRE")
            value = "RECORTADO*";
    };
    file_.Open();
    Append(123456, "MARIA FERNANDA");
    EXPECT_EQ(reported, QStringList({"CODIGO=12345", "NOMBRE=MARIA FERN"}));
    EXPECT_EQ(Bytes(), "12345RECORTADO*");
}

TEST_F(PlaneText, RefusesWhatTheStateDoesNotAllow)
{
    // Gives the text of the Error that the step raises, or an empty text if it raises none, which
    // then fails the comparison.
    auto message = [](auto &&step) {
        try {
            step();
        } catch (const Error &error) {
            return error.Message();
        }
        return QString();
    };
    EXPECT_EQ(message([&] { file_.Insert(); }), "Cannot perform this operation on a closed File");
    EXPECT_EQ(message([&] { file_.Next(); }), "Cannot perform this operation on a closed File");
    file_.Open();
    // The file is open but only browsing, so both setting a value and posting are refused until
    // Insert.
    EXPECT_EQ(message([&] { code_.SetAsInteger(1); }), "PlaneText not in Insert mode");
    EXPECT_EQ(message([&] { file_.Post(); }), "PlaneText not in Insert mode");
    EXPECT_EQ(message([&] { (void)file_.FieldByName("APELLIDO"); }), "Field not exist");
    // With two fields, 2 is the first index out of range.
    EXPECT_EQ(message([&] { (void)file_.Fields().GetField(2); }), "Index out of bounds!");
    EXPECT_EQ(message([&] { TPlaneField().SetFieldName("  "); }), "FieldName must be a valid Name");
    EXPECT_EQ(&file_.FieldByName("codigo"), &code_);
    EXPECT_EQ(name_.DisplayLabel(), "nombre");
}

TEST_F(PlaneText, CancelPutsTheLineBackAndWritesNothing)
{
    file_.Open();
    Append(1, "ANA");
    file_.First();
    file_.Insert();
    name_.SetValue("OTRO");
    // Cancel must restore the field as it was read, padding included, and not just leave insert
    // mode.
    file_.Cancel();
    EXPECT_EQ(file_.State(), TPlaneTextState::dsBrowse);
    EXPECT_EQ(name_.Value(), "ANA       ");
    EXPECT_EQ(Bytes(), "00001ANA       ");
}

TEST_F(PlaneText, ARecordThatDoesNotFitOneBytePerCharacterIsRefusedWhole)
{
    file_.Open();
    Append(1, "ANA");
    file_.Insert();
    code_.SetValue(2);
    // The code 2 is valid and comes first in the line, so this also proves that no part of a
    // record is written before all of it has been converted.
    name_.SetValue("Ł€");
    try {
        file_.Post();
        ADD_FAILURE() << "no error";
    } catch (const Error &error) {
        EXPECT_NE(error.Message().indexOf("NOMBRE"), -1) << error.what();
    }
    EXPECT_EQ(Bytes(), "00001ANA       ") << "nothing of the refused record";
    EXPECT_EQ(file_.State(), TPlaneTextState::dsInsert) << "the values can still be corrected";
}

TEST_F(PlaneText, AFileThatCannotBeOpenedLeavesItInactive)
{
    file_.SetFileName(folder_.filePath("no/existe/archivo.txt"));
    // Open creates a missing file but not the folders leading to it.
    EXPECT_THROW(file_.Open(), FileError);
    EXPECT_FALSE(file_.Active());
}

TEST_F(PlaneText, WorksFromItsPublishedPropertiesAsAStoredFormSetsThem)
{
    TPlaneText stored;
    TPlaneField code;
    TPlaneField name;
    // What a stored form holds, set by name: a property that is not published is not set at all.
    const struct {
        QObject *object;
        const char *property;
        QVariant value;
    } settings[] = {
        {&code, "FieldName", "codigo"},
        {&code, "FieldKind", QVariant::fromValue(TPlaneFieldKind::fkInteger)},
        {&code, "Size", 5},
        {&name, "FieldName", "nombre"},
        {&name, "MaxLength", 2},
        {&stored, "FileName", Path()},
        {&stored, "Separator", QVariant::fromValue(QChar(u';'))},
        {&stored, "UseSeparator", true},
    };
    // setProperty answers false for a name that the class does not declare, which is how an
    // unpublished property shows up.
    for (const auto &[object, property, value] : settings)
        EXPECT_TRUE(object->setProperty(property, value)) << property;
    stored.Fields().Add(code);
    stored.Fields().Add(name);
    // Setting Active does the work of Open, so the file name and the fields have to be in place by
    // now.
    ASSERT_TRUE(stored.setProperty("Active", true));
    stored.Insert();
    ASSERT_TRUE(code.setProperty("AsInteger", 42));
    ASSERT_TRUE(name.setProperty("AsString", "ANA"));
    EXPECT_EQ(code.property("CompleteCharacter").value<QChar>(), u'0') << "the kind sets the padding";
    EXPECT_EQ(name.property("AsGoToPlane").toString(), "AN");
    stored.Post();
    // The size in bytes of "42;AN": two digits, the separator and the two letters that MaxLength
    // leaves.
    EXPECT_EQ(stored.property("Size").toLongLong(), 5);
    stored.setProperty("Active", false);
    EXPECT_EQ(Bytes(), "42;AN");
}

} // namespace
} // namespace tavrin
