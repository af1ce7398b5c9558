/*
 * Drives the data-aware controls with key presses and focus changes in a shown window, then checks
 * their colours, their text and the dataset behind them. The Screen fixture links a provider to a
 * client dataset, the dataset to a data source, and that source to a navigator and the controls.
 * Input travels the other way: an edit that loses the focus writes its field, and posting through
 * the navigator carries the row to the provider. The fixture leaves the dataset closed, so a test
 * that relies on field values or optional-field colours must open it first. The last two tests
 * need no data and build a single control each.
 */
#include "framework/controls/SClientDataSet.h"
#include "framework/controls/SComboBox.h"
#include "framework/controls/SDBComboBox.h"
#include "framework/controls/SDBCtrlGrid.h"
#include "framework/controls/SDBEdit.h"
#include "framework/controls/SDBGrid.h"
#include "framework/controls/SDBLookupComboBox.h"
#include "framework/controls/SDBNavigator.h"
#include "framework/controls/USGlobalFunctionClient.h"
#include "platform/core/Component.h"
#include "tests/framework/controls/RecordingProvider.h"
#include "tests/platform/widgets/controls/Typing.h"
#include "tests/support/widgets/WindowTest.h"

#include <QApplication>
#include <QFormLayout>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::HasSubstr;

// Yellow is the colour expected while a control has the focus, blue the one for a field that may
// stay empty. A control on a required field is compared with its own NormalColor() instead.
const QColor paleYellow(255, 255, 198);
const QColor paleBlue(221, 221, 255);

FieldDefList EmployeeColumns()
{
    // Tests address columns by position, so the order must hold: 2 is OBS_EMPR in the grid header
    // and 4 is SAL_BASI in a provider row. The fourth value of an entry says whether the field is
    // required, and the size of 10 on NOM_EMPR is the limit at which typing is cut off.
    return {
        {"COD_EMPL", FieldType::Integer, 0, true, ProviderFlag::InUpdate | ProviderFlag::InWhere | ProviderFlag::InKey},
        {"NOM_EMPR", FieldType::String, 10, true},
        {"OBS_EMPR", FieldType::String, 40, false},
        {"FEC_INGR", FieldType::Date, 0, false},
        {"SAL_BASI", FieldType::Float, 0, false},
    };
}

/// A small screen: a client dataset, its data source, a navigator and one control of each coloured kind.
struct Screen : testing::Test {
    // Members are initialised in the order they are declared, so the form has to come before the
    // pointers below, whose initialisers take its address.
    QWidget form;
    // Values follow the column order. Opening lands on the first row, ana with a salary of
    // 1500000; luis is record 2.
    RecordingProvider provider{EmployeeColumns(),
                               {{1, "ana", "", NullValue(), 1500000.0}, {2, "luis", "", NullValue(), 0.0}}};
    SClientDataSet *dataSet = Named<SClientDataSet>("CdsEmpleados", &form);
    SDataSource *source = Named<SDataSource>("DtsEmpleados", &form);
    SDBNavigator *navigator = Named<SDBNavigator>("NavEmpleados", &form);
    SDBEdit *name = Named<SDBEdit>("EdtNombre", &form);
    SDBEdit *remarks = Named<SDBEdit>("EdtObservaciones", &form);
    SDBEdit *hired = Named<SDBEdit>("EdtIngreso", &form);
    SDBEdit *salary = Named<SDBEdit>("EdtSalario", &form);
    SDBComboBox *remarksCombo = Named<SDBComboBox>("CmbObservaciones", &form);
    SDBLookupComboBox *remarksLookup = Named<SDBLookupComboBox>("LkpObservaciones", &form);
    SDBGrid *grid = Named<SDBGrid>("GrdEmpleados", &form);

    Screen()
    {
        MarkAsOwner(form);
        provider.Serve(*dataSet);
        source->SetDataSet(dataSet);
        // Gives the source the navigator that it shares with other sources. Entering a control of
        // this source then points the navigator back here.
        source->SetSNavigator(navigator);
        navigator->SetDataSource(source);
        const std::pair<SDBEdit *, const char *> edits[] = {
            {name, "NOM_EMPR"}, {remarks, "OBS_EMPR"}, {hired, "FEC_INGR"}, {salary, "SAL_BASI"}};
        auto *layout = new QFormLayout(&form);
        layout->addRow(navigator);
        for (const auto &[edit, field] : edits) {
            edit->SetDataSource(source);
            edit->SetDataField(field);
            layout->addRow(field, edit);
        }
        remarksCombo->SetDataSource(source);
        remarksCombo->SetDataField("OBS_EMPR");
        layout->addRow("OBS_EMPR", remarksCombo);
        remarksLookup->SetDataSource(source);
        remarksLookup->SetDataField("OBS_EMPR");
        layout->addRow("OBS_EMPR", remarksLookup);
        grid->SetDataSource(source);
        layout->addRow(grid);
        form.show();
        QApplication::setActiveWindow(&form);
        // Qt gives the focus only to widgets of the active window, so the focus colours and Tab
        // moves would fail without this wait. It is an EXPECT because the ASSERT macros return
        // from the function, which a constructor does not allow them to do.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Reads the palette and not the painted pixels, so a check does not depend on the style or on
    // a repaint having happened.
    static QColor ColorOf(const QWidget &widget) { return widget.palette().color(QPalette::Base); }
    // A Tab press takes the control through its own focus-out handling, where the typed text is
    // written and the colour is given back.
    static void Leave(QWidget &from) { QTest::keyClick(&from, Qt::Key_Tab); }
};

TEST_F(Screen, PaintsOptionalFieldsPaleBlueOnceTheDataSetOpens)
{
    // Taken while the dataset is still closed, so the check on the required field shows that
    // opening did not change its colour.
    const QColor normal = name->NormalColor();
    dataSet->Open();
    EXPECT_EQ(ColorOf(*name), normal) << "NOM_EMPR is required";
    EXPECT_EQ(ColorOf(*remarks), paleBlue);
    EXPECT_EQ(ColorOf(*remarksCombo), paleBlue);
    EXPECT_EQ(ColorOf(*remarksLookup), paleBlue);
    // Sections count from 0: 2 is the optional OBS_EMPR, 1 the required NOM_EMPR. For the required
    // one the model answers an invalid variant, meaning no background of its own.
    EXPECT_EQ(grid->Model().headerData(2, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), paleBlue);
    EXPECT_FALSE(grid->Model().headerData(1, Qt::Horizontal, Qt::BackgroundRole).isValid());
}

TEST_F(Screen, TreatsAControlOfAPlainDataSourceAsRequired)
{
    TDataSource plain;
    plain.SetDataSet(dataSet);
    dataSet->Open();
    // OBS_EMPR is optional, yet seen through a plain TDataSource it counts as required; only the
    // SDataSource on the same dataset reports it as optional. Blanks around the name are ignored,
    // while a name of blanks alone or a null source answers required.
    EXPECT_TRUE(IsRequiredField(&plain, "OBS_EMPR"));
    EXPECT_FALSE(IsRequiredField(source, " OBS_EMPR "));
    EXPECT_TRUE(IsRequiredField(source, "  "));
    EXPECT_TRUE(IsRequiredField(nullptr, "OBS_EMPR"));
}

TEST_F(Screen, PaintsTheFocusAndGivesTheRightColourBackOnLeaving)
{
    dataSet->Open();
    // One optional and one required field, so that going back to a single fixed colour on leaving
    // would fail one of the two cases.
    const struct {
        SDBEdit *edit;
        QColor after;
    } cases[] = {{remarks, paleBlue}, {name, name->NormalColor()}};
    for (const auto &[edit, after] : cases) {
        edit->setFocus();
        EXPECT_EQ(ColorOf(*edit), paleYellow) << edit->DataField().toStdString();
        Leave(*edit);
        EXPECT_EQ(ColorOf(*edit), after) << edit->DataField().toStdString();
    }
}

TEST_F(Screen, AComboBoxOnceOptionalStaysPaleBlue)
{
    dataSet->Open();
    ASSERT_EQ(ColorOf(*remarksCombo), paleBlue);
    // NOM_EMPR is required, and an SDBEdit moved to such a field takes back its own colour. The
    // combo box differs: it keeps the blue even when the source is told to refresh the colours.
    remarksCombo->SetDataField("NOM_EMPR");
    source->UpdateComponentRequiredColor();
    EXPECT_EQ(ColorOf(*remarksCombo), paleBlue);
}

TEST_F(Screen, TurnsTypedLettersToTheCaseAndLeavesTheRestAsTyped)
{
    dataSet->Open();
    // Only unaccented letters change case. In "peña b" the p, e, a and b become capitals and the ñ
    // stays, giving "PEñA B"; in "ÁLVARO Z" the Á stays a capital while the rest goes down.
    const struct {
        TSEditCharCase charCase;
        QString typed;
        QString shown;
    } cases[] = {
        {TSEditCharCase::csUpperCase, "peña b", "PEñA B"},
        {TSEditCharCase::csUpperCase, "josé", "JOSé"},
        {TSEditCharCase::csLowerCase, "ÁLVARO Z", "Álvaro z"},
        {TSEditCharCase::csNormal, "Ana", "Ana"},
    };
    for (const auto &[charCase, typed, shown] : cases) {
        remarks->SetSCharCase(charCase);
        remarks->setFocus();
        remarks->selectAll();
        Type(typed);
        EXPECT_EQ(remarks->text(), shown) << typed.toStdString();
        Leave(*remarks);
        // The field must hold the converted text too, so the case is part of the data and not just
        // of the display.
        EXPECT_EQ((*dataSet)["OBS_EMPR"].AsString(), shown) << typed.toStdString();
    }
    // The last case left the edit at csNormal, so "mixto" goes in unchanged. Setting the case
    // afterwards must convert the text already there, not only later keys.
    remarks->setText("mixto");
    remarks->SetSCharCase(TSEditCharCase::csUpperCase);
    EXPECT_EQ(remarks->text(), "MIXTO");
}

TEST_F(Screen, LeavingAnEditWritesWhatWasTyped)
{
    dataSet->Open();
    salary->setFocus();
    salary->selectAll();
    Type("2500000");
    // Typing alone moves the dataset to Edit; the field receives the number only when the edit is
    // left.
    EXPECT_EQ(dataSet->State(), DataSetState::Edit);
    Leave(*salary);
    EXPECT_EQ((*dataSet)["SAL_BASI"].AsFloat(), 2500000.0);
    // Post on the navigator also applies the update: the provider counts one call, and cell 4 of
    // its first row holds the new salary.
    navigator->BtnClick(TDBNavigator::Button::Post);
    EXPECT_EQ(provider.Counted().applyUpdates, 1);
    EXPECT_EQ(provider.Row(0).at(4).toDouble(), 2500000.0) << "the server has the new salary";
}

TEST_F(Screen, RefusesALetterInANumberAndTextBeyondTheFieldsSize)
{
    dataSet->Open();
    salary->setFocus();
    salary->selectAll();
    Type("12a3");
    // The letter is dropped and the typing goes on, so the 3 after it still arrives.
    EXPECT_EQ(salary->text(), "123");
    name->setFocus();
    name->selectAll();
    Type("abcdefghijklmn");
    // Fourteen letters are typed and the first ten stay. They come out as capitals although no
    // case was set on this edit, so upper case is what an SDBEdit starts with.
    EXPECT_EQ(name->text(), "ABCDEFGHIJ") << "NOM_EMPR holds ten characters";
}

TEST_F(Screen, ExplainsBadInputAndKeepsIt)
{
    dataSet->Open();
    // Both texts can be typed key by key and fail only as a whole: February has no day 31, and
    // "1,2,3" does not read as a number.
    const struct {
        SDBEdit *edit;
        QString typed;
    } cases[] = {{hired, "31/02/2024"}, {salary, "1,2,3"}};
    for (const auto &[edit, typed] : cases) {
        const QVariant before = edit->Field()->Value();
        edit->setFocus();
        edit->selectAll();
        Type(typed);
        // Must exist before the Tab press, because leaving the edit is what brings up the message.
        ExpectDialog refusal("Aceptar");
        Leave(*edit);
        EXPECT_TRUE(Eventually([&] { return refusal.Seen(); }));
        EXPECT_FALSE(refusal.Text().isEmpty());
        // The focus comes back to the edit after the refusal, possibly some events later, hence
        // the polling.
        EXPECT_TRUE(Eventually([&] { return edit->hasFocus(); }));
        EXPECT_EQ(edit->text(), typed) << "what was typed is kept";
        EXPECT_EQ(edit->Field()->Value(), before);
        // The user corrects it, and it goes in.
        edit->selectAll();
        // An emptied edit is accepted and stored as null, for the date and the number alike.
        QTest::keyClick(edit, Qt::Key_Delete);
        Leave(*edit);
        EXPECT_TRUE(edit->Field()->IsNull());
    }
}

TEST_F(Screen, PointsTheNavigatorAtTheSourceOfTheControlEntered)
{
    RecordingProvider otherProvider(EmployeeColumns());
    auto *other = Named<SClientDataSet>("CdsOtros", &form);
    otherProvider.Serve(*other);
    auto *otherSource = Named<SDataSource>("DtsOtros", &form);
    otherSource->SetDataSet(other);
    otherSource->SetSNavigator(navigator);
    auto *otherEdit = Named<SDBEdit>("EdtOtro", &form);
    otherEdit->SetDataSource(otherSource);
    otherEdit->SetDataField("NOM_EMPR");
    form.layout()->addWidget(otherEdit);
    otherEdit->show();
    // Neither dataset is open here: entering a control is enough to switch the navigator, and
    // entering the grid switches it back.
    otherEdit->setFocus();
    EXPECT_EQ(navigator->DataSource(), otherSource);
    grid->setFocus();
    EXPECT_EQ(navigator->DataSource(), source);
}

TEST_F(Screen, TheGridIsPaleYellowWhileTheFocusIsInItAndTurnsTypedLetters)
{
    dataSet->Open();
    grid->setFocus();
    EXPECT_EQ(ColorOf(*grid), paleYellow);
    // Row 0, column 2 is OBS_EMPR of the first record. Typing on the cell opens its editor, which
    // then holds the focus, so the grid has to count a focused child as itself to stay yellow.
    grid->setCurrentIndex(grid->Model().index(0, 2));
    Type("ñandú");
    ASSERT_NE(grid->CellEditor(), nullptr);
    EXPECT_EQ(ColorOf(*grid), paleYellow) << "the cell editor is inside the grid";
    EXPECT_EQ(grid->CellEditor()->text(), "ñANDú");
    QTest::keyClick(grid->CellEditor(), Qt::Key_Return);
    // Return closes the editor and the value may reach the field a little later, so it is polled;
    // the check after it reports the actual text if the wait runs out.
    EXPECT_TRUE(Eventually([&] { return (*dataSet)["OBS_EMPR"].AsString() == QString("ñANDú"); }));
    EXPECT_EQ((*dataSet)["OBS_EMPR"].AsString(), QString("ñANDú"));
    name->setFocus();
    EXPECT_EQ(ColorOf(*grid), grid->NormalColor());
}

TEST_F(Screen, AControlGridMovesThroughTheRowsAndIsPaleYellowWhileEntered)
{
    auto *rows = Named<SDBCtrlGrid>("CtgEmpleados", &form);
    rows->SetDataSource(source);
    auto *inside = new SDBEdit(&rows->Panel());
    (new QVBoxLayout(&rows->Panel()))->addWidget(inside);
    inside->SetDataSource(source);
    inside->SetDataField("NOM_EMPR");
    form.layout()->addWidget(rows);
    rows->show();
    ASSERT_TRUE(Eventually([&] { return inside->isVisible(); }));
    dataSet->Open();
    // The scroll bar counts from 0 and RecNo() from 1, so position 1 is record 2. The name appears
    // as stored, in lower case: the upper-case rule acts on typing, not on loaded text.
    rows->ScrollBar().setValue(1);
    EXPECT_EQ(dataSet->RecNo(), 2);
    EXPECT_EQ(inside->text(), "luis");
    // The link works both ways: moving the dataset also moves the scroll bar.
    dataSet->First();
    EXPECT_EQ(rows->ScrollBar().value(), 0);

    inside->setFocus();
    // The control grid colours the Window role of its panel, not Base as the edits do, and turns
    // yellow when a control inside it has the focus.
    EXPECT_EQ(rows->Panel().palette().color(QPalette::Window), paleYellow);
    name->setFocus();
    EXPECT_EQ(rows->Panel().palette().color(QPalette::Window), rows->NormalColor());
}

TEST(SDBNavigatorPictures, WearsTheSetOfTheInterfaceChosen)
{
    SDBNavigator navigator;
    const QIcon own = navigator.ButtonAt(TDBNavigator::Button::First).icon();
    // Type 0 keeps the navigator's own pictures: there is no picture name, and the equal cache key
    // shows that the icon was not replaced.
    navigator.SetSTipoInterfase(0);
    EXPECT_EQ(navigator.PictureOf(TDBNavigator::Button::First), "");
    EXPECT_EQ(navigator.ButtonAt(TDBNavigator::Button::First).icon().cacheKey(), own.cacheKey());

    // The second set is not simply the first with "_1" added: its ApplyUpdates wears the plain
    // "dbn_aplicar", which Post wears in the first set.
    const struct {
        int tipo;
        TDBNavigator::Button button;
        const char *picture;
    } cases[] = {
        {1, TDBNavigator::Button::First, "dbn_primero"},
        {1, TDBNavigator::Button::Post, "dbn_aplicar"},
        {1, TDBNavigator::Button::CancelUpdates, "dbn_cancelar"},
        {2, TDBNavigator::Button::Next, "dbn_proximo_1"},
        {2, TDBNavigator::Button::Cancel, "dbn_cancelar_1"},
        {2, TDBNavigator::Button::ApplyUpdates, "dbn_aplicar"},
    };
    for (const auto &[tipo, button, picture] : cases) {
        navigator.SetSTipoInterfase(tipo);
        EXPECT_EQ(navigator.PictureOf(button), picture) << tipo;
        EXPECT_EQ(navigator.ButtonAt(button).size(), QSize(26, 25));
    }
    // Every picture that either set names is there and draws.
    for (const auto &names : {SDBNavigator::BtnNombreOpcionNuevo, SDBNavigator::BtnNombreOpcionDefault}) {
        for (const char *name : names) {
            // The names are turned to lower case to match the resource files. A name without a
            // file gives a null pixmap and fails here, instead of leaving a blank button.
            const QString path = QStringLiteral(":/pictures/dbn_%1.svg").arg(QString::fromLatin1(name).toLower());
            EXPECT_FALSE(QIcon(path).pixmap(32, 32).isNull()) << path.toStdString();
        }
    }
    // The loop ended on type 2, so an unknown type must leave the pictures of that set in place.
    navigator.SetSTipoInterfase(7);
    EXPECT_EQ(navigator.PictureOf(TDBNavigator::Button::Next), "dbn_proximo_1") << "another value changes nothing";
}

TEST(SComboBoxKeys, AnswersTheKeyOfTheItemChosen)
{
    SComboBox combo;
    EXPECT_TRUE(IsNull(combo.KeyValue())) << "no items";
    combo.addItems({"Activo", "Retirado", "Suspendido"});
    combo.SetKeys({"A", "R"});
    // Qt selects the first item added to an empty combo box, so the choice has to be cleared
    // explicitly.
    combo.setCurrentIndex(-1);
    EXPECT_TRUE(IsNull(combo.KeyValue())) << "no choice";
    combo.setCurrentIndex(1);
    EXPECT_EQ(combo.KeyValue(), QVariant("R"));

    combo.setCurrentIndex(2);
    // Set up before KeyValue() is called, since that call raises the message itself. Item 2 has no
    // key because only two were given for three items; once the box is answered, the result is
    // null.
    ExpectDialog box([](QWidget &dialog) {
        EXPECT_THAT(WindowText(dialog).toStdString(), HasSubstr("Se presentó un Error! El mensaje es:"));
        Press(dialog, "Sí");
    });
    EXPECT_TRUE(IsNull(combo.KeyValue())) << "the key list is shorter";
}

} // namespace
} // namespace tavrin
