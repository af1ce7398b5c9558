/*
 * Checks lists whose items stand for stored codes. Item and code pair up by position, so "Baja",
 * the third item, stands for "2". The fixture ties a combo to a field of a two-row dataset: the
 * field's code selects the shown item, and a picked item's code goes to the field with Post. The
 * plain combo and list have no dataset and only keep the codes they are given.
 */
#include "components/lists/KsCodigos.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include "tests/support/widgets/WindowTest.h"

#include <QTest>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

class CodeCombo : public testing::Test {
protected:
    void SetUp() override
    {
        data_.CreateDataSet({{QStringLiteral("PRI_ALER"), FieldType::String, 1}});
        // The first row's code is in the list and the second row's is not, so a single Next
        // reaches the unmatched case.
        data_.AppendRecord({QStringLiteral("2")});
        data_.AppendRecord({QStringLiteral("9")});
        data_.First();
        source_.SetDataSet(&data_);
        combo_.SetItems({QStringLiteral("Alta"), QStringLiteral("Media"), QStringLiteral("Baja")});
        combo_.SetCodigos({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
        combo_.SetDataSource(&source_);
        combo_.SetDataField(QStringLiteral("PRI_ALER"));
        combo_.show();
    }

    TClientDataSet data_;
    TDataSource source_;
    TDBCmbCodigoBox combo_;
};

TEST_F(CodeCombo, ShowsTheItemOfTheStoredCodeAndStoresTheCodeOfThePickedItem)
{
    EXPECT_EQ(combo_.currentText(), "Baja");
    combo_.setFocus();
    // One step up goes from index 2, "Baja", to index 1, "Media", whose code is "1".
    QTest::keyClick(&combo_, Qt::Key_Up);
    EXPECT_EQ(combo_.GetComboText(), "1");
    data_.Post();
    EXPECT_EQ(data_.FieldByName(QStringLiteral("PRI_ALER")).AsString(), "1");

    // A value outside the codes shows nothing; posting from there stores an empty text.
    data_.Next();
    EXPECT_EQ(combo_.currentIndex(), -1);
    EXPECT_EQ(combo_.GetComboText(), "");

    // New codes are read against the field at once; the first of duplicate codes wins.
    combo_.SetCodigos({QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("2")});
    EXPECT_EQ(combo_.currentText(), "Alta");
}

TEST(CodeLists, KeepTheCodesThatTheFormGivesThem)
{
    TKsCmbCodigo combo;
    combo.addItems({QStringLiteral("Igual"), QStringLiteral("Mayor que")});
    combo.SetCodigos({QStringLiteral("="), QStringLiteral(">")});
    combo.setCurrentIndex(1);
    EXPECT_EQ(combo.SelectedCode(), ">");
    combo.addItem(QStringLiteral("Menor que"));
    combo.setCurrentIndex(2);
    EXPECT_EQ(combo.SelectedCode(), "") << "a code that the form did not give";

    TKsListCodigo list;
    list.SetCodigos({QStringLiteral("A")});
    // Codigos hands out the list itself and not a copy, so the appended code is there at the next
    // read.
    list.Codigos().append(QStringLiteral("B"));
    EXPECT_EQ(list.Codigos(), (QStringList{"A", "B"}));
}

} // namespace
} // namespace tavrin
