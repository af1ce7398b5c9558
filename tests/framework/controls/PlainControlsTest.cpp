/*
 * Drives data-bound widgets on a shown form in both directions: the value of the open row must
 * appear in the control, and what the user types, picks or pastes must reach the field. Each test
 * creates its controls with Bind, opens the dataset, acts on one control, and then moves the focus
 * away with Leave before it reads the field back. Controls bound to the same field share the
 * single employee row, so a write through one is also checked in the others.
 */
#include "framework/controls/SClientDataSet.h"
#include "framework/controls/SDBControls.h"
#include "platform/core/Component.h"
#include "tests/framework/controls/RecordingProvider.h"
#include "tests/platform/widgets/controls/Typing.h"
#include "tests/support/widgets/WindowTest.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

/// An employee row and a list of departments, with one plain control of each kind on a form.
struct PlainScreen : testing::Test {
    QWidget form;
    // COD_EMPL has to stay first, because RecordingProvider takes the first column as its key. The
    // row follows the column order: "S" starts the check box ticked, "F" is the first choice of
    // the lists, 20 matches a department below, and the null photo starts the image empty.
    RecordingProvider provider{{{"COD_EMPL", FieldType::Integer, 0, true},
                                {"NOT_EMPL", FieldType::Memo, 0, false},
                                {"ACT_EMPL", FieldType::String, 1, false},
                                {"SEX_EMPL", FieldType::String, 1, false},
                                {"COD_DEPA", FieldType::Integer, 0, false},
                                {"FOT_EMPL", FieldType::Graphic, 0, false}},
                               {{1, "Ingresó en marzo", "S", "F", 20, NullValue()}}};
    SClientDataSet *dataSet = Named<SClientDataSet>("CdsEmpleado", &form);
    TDataSource *source = Named<TDataSource>("DtsEmpleado", &form);
    SClientDataSet *departments = Named<SClientDataSet>("CdsDepartamentos", &form);
    TDataSource *departmentSource = Named<TDataSource>("DtsDepartamentos", &form);
    QLineEdit *elsewhere = new QLineEdit(&form);

    PlainScreen()
    {
        MarkAsOwner(form);
        new QVBoxLayout(&form);
        form.layout()->addWidget(elsewhere);
        provider.Serve(*dataSet);
        source->SetDataSet(dataSet);
        // Built locally, without a provider. Appending three rows leaves the cursor on the last
        // one, which is the record number 3 that the lookup test expects to find unchanged.
        departments->CreateDataSet({{"COD_DEPA", FieldType::Integer}, {"NOM_DEPA", FieldType::String, 30}});
        departments->AppendRecord({10, "Contabilidad"});
        departments->AppendRecord({20, "Nómina"});
        departments->AppendRecord({30, "Sistemas"});
        departmentSource->SetDataSet(departments);
        form.show();
        // Qt gives keyboard focus only to widgets of the active window, and the tests depend on
        // focus changes, so the fixture waits here for the activation.
        QApplication::setActiveWindow(&form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Creates a control as a child of the form, which therefore owns it, and binds it to the
    // employee row. The form is already visible by then, so the control is shown explicitly
    // instead of being left to a later layout pass.
    template <typename Control>
    Control &Bind(const char *field)
    {
        auto *control = new Control(&form);
        control->SetDataSource(source);
        control->SetDataField(field);
        form.layout()->addWidget(control);
        control->show();
        return *control;
    }

    // Ends the editing of a control by taking the focus from it. The tests call this before they
    // check what a control wrote.
    void Leave() { elsewhere->setFocus(); }
    TField &Field(const char *name) { return (*dataSet)[name]; }
};

TEST_F(PlainScreen, TextControlsShowTheirFieldAndWriteWhatIsTyped)
{
    auto &memo = Bind<SDBMemo>("NOT_EMPL");
    auto &rich = Bind<SDBRichEdit>("NOT_EMPL");
    auto &text = Bind<SDBText>("NOT_EMPL");
    dataSet->Open();
    EXPECT_EQ(memo.toPlainText(), "Ingresó en marzo");
    EXPECT_EQ(rich.toPlainText(), "Ingresó en marzo");
    EXPECT_EQ(text.text(), "Ingresó en marzo");

    memo.setFocus();
    // With the caret at the end the typed text is appended, so the field becomes "Ingresó en
    // marzo" plus " de 2024".
    memo.moveCursor(QTextCursor::End);
    QTest::keyClicks(&memo, " de 2024");
    Leave();
    EXPECT_EQ(Field("NOT_EMPL").AsString(), "Ingresó en marzo de 2024");
    EXPECT_EQ(text.text(), "Ingresó en marzo de 2024") << "the other controls follow";

    rich.setFocus();
    // Selecting everything makes the typed word replace the old text. The field is only searched
    // for the word, so the exact form in which this control stores its text is not fixed here.
    rich.selectAll();
    QTest::keyClicks(&rich, "Nuevo");
    Leave();
    EXPECT_THAT(Field("NOT_EMPL").AsString().toStdString(), testing::HasSubstr("Nuevo"));
    EXPECT_EQ(memo.toPlainText().trimmed(), Field("NOT_EMPL").AsString().trimmed())
        << "a memo shows the field as it is";
}

TEST_F(PlainScreen, ACheckBoxWritesItsValues)
{
    auto &active = Bind<SDBCheckBox>("ACT_EMPL");
    // The row holds "S", which these values map to a ticked box. The space key unticks it, so "N"
    // is what must be written.
    active.valueChecked = "S";
    active.valueUnchecked = "N";
    dataSet->Open();
    EXPECT_TRUE(active.isChecked());
    active.setFocus();
    QTest::keyClick(&active, Qt::Key_Space);
    Leave();
    EXPECT_EQ(Field("ACT_EMPL").AsString(), "N");
}

TEST_F(PlainScreen, ListsAndRadioGroupsWriteTheChoice)
{
    auto &list = Bind<SDBListBox>("SEX_EMPL");
    list.SetItems({"F", "M"});
    auto &radio = Bind<SDBRadioGroup>("SEX_EMPL");
    radio.setTitle("Sexo");
    // Captions and stored values are separate lists matched by position: index 0 shows "Femenino"
    // and stands for "F".
    radio.SetItems({"Femenino", "Masculino"});
    radio.SetValues({"F", "M"});
    dataSet->Open();
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(radio.ItemIndex(), 0);

    QRadioButton *male = radio.findChildren<QRadioButton *>().at(1);
    // The click point comes from the button's rectangle, so the test stops here if the button
    // never becomes visible.
    ASSERT_TRUE(Eventually([&] { return male->isVisible(); }));
    QTest::mouseClick(male, Qt::LeftButton, {}, male->rect().center());
    Leave();
    EXPECT_TRUE(Eventually([&] { return Field("SEX_EMPL").AsString() == QString("M"); }));
    // Repeats the awaited condition because the wait yields only true or false, while this line
    // prints the actual value on a failure.
    EXPECT_EQ(Field("SEX_EMPL").AsString(), QString("M"));
    EXPECT_EQ(list.currentRow(), 1);

    // The radio group has just moved the list to row 1, so one step up selects row 0 and writes
    // "F".
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Up);
    Leave();
    EXPECT_EQ(Field("SEX_EMPL").AsString(), "F");
    EXPECT_EQ(radio.ItemIndex(), 0);
}

TEST_F(PlainScreen, LookupsShowTheTextAndWriteTheKey)
{
    auto &combo = Bind<SDBLookupComboBox>("COD_DEPA");
    auto &list = Bind<SDBLookupListBox>("COD_DEPA");
    const auto point = [&](auto &lookup) {
        lookup.SetListSource(departmentSource);
        lookup.SetKeyField("COD_DEPA");
        lookup.SetListField("NOM_DEPA");
    };
    point(combo);
    point(list);
    dataSet->Open();
    EXPECT_EQ(combo.currentText(), "Nómina");
    EXPECT_EQ(list.currentItem()->text(), "Nómina");
    EXPECT_EQ(departments->RecNo(), 3) << "reading the choices does not move the list";

    combo.setFocus();
    // One step down from department 20 reaches the next appended row, 30, whose key goes to the
    // field while its name shows in the other list.
    QTest::keyClick(&combo, Qt::Key_Down);
    Leave();
    EXPECT_EQ(Field("COD_DEPA").AsInteger(), 30);
    EXPECT_EQ(list.currentItem()->text(), "Sistemas");
}

TEST_F(PlainScreen, ALookupOfSeveralListFieldsShowsThemSideBySide)
{
    auto &combo = Bind<SDBLookupComboBox>("COD_DEPA");
    combo.SetListSource(departmentSource);
    combo.SetKeyField("COD_DEPA");
    // Field names are separated by semicolons and match in any letter case. For department 20 the
    // two values are joined as "Nómina - 20".
    combo.SetListField("nom_depa;cod_depa");
    dataSet->Open();
    EXPECT_EQ(combo.currentText(), "Nómina - 20");
    EXPECT_EQ(combo.count(), 3);
    // Changed while the dataset is open, so the choices must be rebuilt at once and drop from 3 to
    // 0.
    combo.SetListField("NOM_DEPA;NO_EXISTE");
    EXPECT_EQ(combo.count(), 0) << "a list field that is not there shows no choice rather than half of one";
}

TEST_F(PlainScreen, AnImageKeepsWhatIsPastedAndIsCleared)
{
    auto &photo = Bind<SDBImage>("FOT_EMPL");
    photo.resize(64, 64);
    dataSet->Open();
    EXPECT_TRUE(photo.Image().isNull());
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    photo.setFocus();
    photo.SetImage(picture);
    Leave();
    QImage stored;
    // The field keeps an encoded image rather than raw pixels, so it is decoded first. The colour
    // is then compared exactly, which requires an encoding that preserves it.
    ASSERT_TRUE(stored.loadFromData(Field("FOT_EMPL").AsBytes()));
    EXPECT_EQ(stored.pixelColor(3, 3), QColor(Qt::darkGreen));

    photo.setFocus();
    QTest::keyClick(&photo, Qt::Key_Delete);
    Leave();
    // Clearing must leave a null field, not merely an empty picture.
    EXPECT_TRUE(Field("FOT_EMPL").IsNull());
}

} // namespace
} // namespace tavrin
