/*
 * Clicks the buttons of a database navigator and checks what they do to the dataset behind it, and
 * which of them are enabled in each state. NavigatorScreen links a dataset of three rows to the
 * navigator through a data source, and each test starts on the first row. Deletion passes through
 * a confirmation box, and an action that fails ends in the global error handler.
 */
#include "platform/widgets/DBNavigator.h"

#include "platform/data/ClientDataSet.h"
#include "tests/support/widgets/WindowTest.h"

#include <QToolButton>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

using Button = TDBNavigator::Button;

struct NavigatorScreen : testing::Test {
    TClientDataSet dataSet;
    TDataSource source;
    TDBNavigator navigator;

    NavigatorScreen()
    {
        // The closing true marks a column as required. The failed post below depends on it: a new
        // row left blank has to be refused.
        dataSet.CreateDataSet({{"COD_CARG", FieldType::Integer, 0, true}, {"NOM_CARG", FieldType::String, 30, true}});
        dataSet.AppendRecord({1, "Analista"});
        dataSet.AppendRecord({2, "Auxiliar"});
        dataSet.AppendRecord({3, "Director"});
        dataSet.First();
        source.SetDataSet(&dataSet);
        navigator.SetDataSource(&source);
        navigator.show();
    }

    [[nodiscard]] bool Enabled(Button button) const { return navigator.ButtonAt(button).isEnabled(); }
    // Qt ignores click() on a disabled button, so a button that is wrongly disabled shows up as a
    // dataset that did not change.
    void Click(Button button) { navigator.ButtonAt(button).click(); }
};

TEST_F(NavigatorScreen, EnablesOnlyWhatMakesSenseWhereTheDataSetStands)
{
    // The cases share one dataset and run in order, so the editing case starts on the last row.
    // The lists name just the buttons that a case is about.
    const struct {
        const char *where;
        std::function<void()> go;
        std::vector<Button> enabled, disabled;
    } cases[] = {
        {"first row",
         [&] { dataSet.First(); },
         {Button::Next, Button::Last, Button::Insert, Button::Edit},
         {Button::First, Button::Prior, Button::Post, Button::Cancel}},
        {"last row",
         [&] { dataSet.Last(); },
         {Button::First, Button::Prior, Button::Delete},
         {Button::Next, Button::Last}},
        {"editing", [&] { dataSet.Edit(); }, {Button::Post, Button::Cancel}, {Button::Edit, Button::Refresh}},
    };
    for (const auto &[where, go, enabled, disabled] : cases) {
        go();
        for (const Button button : enabled)
            EXPECT_TRUE(Enabled(button)) << where << " button " << int(button);
        for (const Button button : disabled)
            EXPECT_FALSE(Enabled(button)) << where << " button " << int(button);
    }
    // The dataset is still in edit mode from the last case when it closes, and even Post and
    // Cancel must go dark.
    dataSet.Close();
    for (int button = 0; button < TDBNavigator::ButtonCount; ++button)
        EXPECT_FALSE(Enabled(Button(button))) << "closed, button " << button;
}

TEST_F(NavigatorScreen, MovesAndEditsThroughItsButtons)
{
    Screenshot(navigator, "navigator");
    Click(Button::Next);
    EXPECT_EQ(dataSet.RecNo(), 2);
    Click(Button::Last);
    EXPECT_EQ(dataSet.RecNo(), 3);
    Click(Button::Edit);
    // A field takes a value only while its row is being edited, so Edit comes first and Post keeps
    // the change.
    dataSet["NOM_CARG"].SetAsString("Directora");
    Click(Button::Post);
    EXPECT_EQ(dataSet.State(), DataSetState::Browse);
    EXPECT_EQ(dataSet["NOM_CARG"].AsString(), "Directora");
    Click(Button::Insert);
    EXPECT_EQ(dataSet.State(), DataSetState::Insert);
    Click(Button::Cancel);
    // The cancelled insert leaves no row behind, so the count is still 3.
    EXPECT_EQ(dataSet.RecordCount(), 3);
}

TEST_F(NavigatorScreen, AsksBeforeDeleting)
{
    // The order matters because the rows carry over: "No" leaves all 3, then "Sí" brings them to
    // 2.
    for (const auto &[answer, left] : {std::pair{"No", 3}, std::pair{"Sí", 2}}) {
        ExpectDialog confirm([answer = answer](QWidget &dialog) {
            EXPECT_THAT(WindowText(dialog).toStdString(), testing::HasSubstr("¿Borrar el registro?"));
            Press(dialog, answer);
        });
        Click(Button::Delete);
        EXPECT_EQ(dataSet.RecordCount(), left) << answer;
    }
}

TEST_F(NavigatorScreen, HandsAFailedActionToTheErrorHandler)
{
    QStringList reported;
    const ErrorHandler earlier =
        SetErrorHandler([&](const std::exception &error) { reported.append(MessageOf(error)); });
    Click(Button::Insert);
    Click(Button::Post);
    // Put back before the assertion, which may leave the test early: the handler refers to the
    // local list.
    SetErrorHandler(earlier);
    ASSERT_EQ(reported.size(), 1) << "a row without its required fields is refused";
    // The refused row stays open for the user to complete or cancel.
    EXPECT_EQ(dataSet.State(), DataSetState::Insert);
}

} // namespace
} // namespace tavrin
