/*
 * Checks that controls created from a form file show whether their field is required, and that the
 * order of the set-up steps does not matter. The fixture writes a small form to a temporary
 * folder; the parameterised test reads it into a view, then links the controls to a data source
 * and opens the dataset, in either order. A separate test sets the data source and the field name
 * on edits by hand, in both orders.
 */
#include "framework/controls/SClientDataSet.h"
#include "framework/controls/SDBDateTimePicker.h"
#include "framework/controls/SDBEdit.h"
#include "framework/design/DataPalette.h"
#include "platform/core/Component.h"
#include "platform/design/FormReader.h"
#include "tests/framework/controls/RecordingProvider.h"
#include "tests/support/widgets/WindowTest.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrin {
namespace {

const QColor paleBlue(221, 221, 255);

QColor ColorOf(const QWidget &widget)
{
    return widget.palette().color(QPalette::Base);
}

/// A record view drawn in the designer: each control names its field and leaves its data source to the screen.
constexpr char viewFile[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Vista</class>
 <widget class="QWidget" name="Vista">
  <layout class="QFormLayout" name="filas">
   <item row="0" column="1"><widget class="tavrin::SDBEdit" name="NOM_EMPR"><property name="DataField"><string>NOM_EMPR</string></property></widget></item>
   <item row="1" column="1"><widget class="tavrin::SDBEdit" name="OBS_EMPR"><property name="DataField"><string>OBS_EMPR</string></property></widget></item>
   <item row="2" column="1"><widget class="tavrin::SDBDateTimePicker" name="FEC_INGR"><property name="DataField"><string>FEC_INGR</string></property></widget></item>
  </layout>
 </widget>
</ui>
)";

// A control can learn that its field is optional when the dataset opens, or when it is linked to
// one already open. Each value takes one of these paths.
enum class Order { LinkThenOpen, OpenThenLink };

// The column definitions repeat the field names used in the form text, which are also the object
// names the test looks up; the three must change together.
struct FormColour : testing::TestWithParam<Order> {
    QWidget screen;
    RecordingProvider provider{{
                                   {"COD_EMPL", FieldType::Integer, 0, true,
                                    ProviderFlag::InUpdate | ProviderFlag::InWhere | ProviderFlag::InKey},
                                   {"NOM_EMPR", FieldType::String, 10, true},
                                   {"OBS_EMPR", FieldType::String, 40, false},
                                   {"FEC_INGR", FieldType::Date, 0, false},
                               },
                               {{1, "ana", "", NullValue()}}};
    SClientDataSet *dataSet = Named<SClientDataSet>("CdsEmpleados", &screen);
    SDataSource *source = Named<SDataSource>("DtsEmpleados", &screen);
    QWidget *view = Named<QWidget>("Vista", &screen);
    QTemporaryDir folder;

    FormColour()
    {
        MarkAsOwner(screen);
        provider.Serve(*dataSet);
        source->SetDataSet(dataSet);
        QFile file(folder.filePath("vista.ui"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file object closes at the end of this constructor, which flushes the text to disk
        // before Read() opens it by path.
        file.write(viewFile);
    }

    void Read() { FormReader(DataControlsPalette()).ReadInto(folder.filePath("vista.ui"), *view); }
};

TEST_P(FormColour, ControlsReadFromAFormShowWhetherTheirFieldIsRequired)
{
    // The controls must exist before LinkUnset, which passes the source to those in the view.
    // Until then they know only their field names.
    Read();
    if (GetParam() == Order::OpenThenLink)
        dataSet->Open();
    LinkUnset(*view, "DataSource", source);
    if (GetParam() == Order::LinkThenOpen)
        dataSet->Open();
    screen.show();

    auto *required = view->findChild<SDBEdit *>("NOM_EMPR");
    auto *optional = view->findChild<SDBEdit *>("OBS_EMPR");
    auto *date = view->findChild<SDBDateTimePicker *>("FEC_INGR");
    // Stops here if a control was not created under its expected class and name, as the checks
    // below use all three pointers.
    ASSERT_TRUE(required && optional && date);
    EXPECT_FALSE(IsDesignTime()) << "reading a form does not make the program the form designer";
    EXPECT_EQ(ColorOf(*required), required->NormalColor());
    // Without this check the one above could pass with a blue control, should the normal colour
    // itself be that blue.
    EXPECT_NE(required->NormalColor(), paleBlue);
    EXPECT_EQ(ColorOf(*optional), paleBlue);
    EXPECT_EQ(ColorOf(*date), paleBlue);
    EXPECT_FALSE(date->RequiredFlag());
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, FormColour, testing::Values(Order::LinkThenOpen, Order::OpenThenLink));

/// The field named before or after the data source: the colour follows the last of the two.
TEST(FieldColour, FollowsTheFieldWhicheverIsSetLast)
{
    QWidget screen;
    MarkAsOwner(screen);
    RecordingProvider provider{{{"NOM_EMPR", FieldType::String, 10, true}, {"OBS_EMPR", FieldType::String, 40, false}},
                               {{"ana", ""}}};
    auto *dataSet = Named<SClientDataSet>("CdsEmpleados", &screen);
    auto *source = Named<SDataSource>("DtsEmpleados", &screen);
    provider.Serve(*dataSet);
    source->SetDataSet(dataSet);
    // Opened before the edits exist, so no later opening can colour them; the colour has to come
    // from the setters.
    dataSet->Open();

    auto *sourceFirst = new SDBEdit(&screen);
    sourceFirst->SetDataSource(source);
    sourceFirst->SetDataField("OBS_EMPR");
    auto *fieldFirst = new SDBEdit(&screen);
    // With no source yet the field cannot be looked up, so the colour has to be settled when the
    // source arrives.
    fieldFirst->SetDataField("OBS_EMPR");
    fieldFirst->SetDataSource(source);
    EXPECT_EQ(ColorOf(*sourceFirst), paleBlue);
    EXPECT_EQ(ColorOf(*fieldFirst), paleBlue);

    // Pointed at a required field, the edit takes back its own colour.
    fieldFirst->SetDataField("NOM_EMPR");
    EXPECT_EQ(ColorOf(*fieldFirst), fieldFirst->NormalColor());
}

} // namespace
} // namespace tavrin
