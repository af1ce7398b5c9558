/*
 * Drives the report designer window and its options form by triggering actions by their Spanish
 * captions, sending key strokes and setting members directly, then reads widgets and designer
 * settings back. Each test builds its own window, so no state passes between tests through it. The
 * closing test does share a file on disk between its two rounds, which fixes their order. The
 * options test sets the designer's values before building the form and sees edits reach the
 * designer after Apply().
 */
#include "documents/reports/OptionsForm.h"
#include "documents/reports/RepFormDB.h"
#include "tests/support/core/Sandbox.h"
#include "tests/support/widgets/WindowTest.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>

namespace tavrin {
namespace {

TEST(DesignerWindow, ZoomDoublesToThreeHundredAndHalvesWhileAboveTen)
{
    TRepFormDB window;
    const struct {
        const char *item;
        // Up from 100: 200, then 400 is cut to 300, which stays. Down: 50, 25, then 12 by
        // whole-number halving; a further step would give 6, so 12 stays.
        std::vector<int> zooms;
    } cases[] = {{"Incrementar", {200, 300, 300}}, {"Decrementar", {50, 25, 12, 12}}};
    for (const auto &[item, zooms] : cases) {
        // Puts the zoom back to the default before each case; without it the second case would
        // start from the 300 left by the first.
        window.Action("Tamaño por defecto")->trigger();
        for (int zoom : zooms) {
            window.Action(QString::fromUtf8(item))->trigger();
            EXPECT_EQ(window.QRepDesigner1->Zoom(), zoom) << item;
        }
    }
}

TEST(DesignerWindow, TheChartButtonStaysHidden)
{
    TRepFormDB window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A child counts as visible only when its window is shown too, so this button is the control:
    // it proves the next check fails for the chart button alone.
    EXPECT_TRUE(window.NormalSpeedButton->isVisible());
    EXPECT_FALSE(window.TeechartSpeedButton->isVisible());
    window.Action("Barra de elementos")->trigger();
    window.Action("Barra de elementos")->trigger();
    EXPECT_TRUE(window.NormalSpeedButton->isVisible());
    EXPECT_FALSE(window.TeechartSpeedButton->isVisible()) << "also when the element bar comes back";
}

TEST(DesignerWindow, TheTypeLabelFollowsTheSelection)
{
    TRepFormDB window;
    ReportDefinition &report = window.QuickReport();
    window.QRepDesigner1->Detach();
    EXPECT_EQ(window.TypeLabel->text(), "Report");
    // The copy gives band 0 two elements, so that the pairs {0, 0} and {0, 1}, band first and
    // element second, can both be selected. The definition is changed directly through the
    // reference, hence the Rebuild() before selecting.
    ReportElement second = report.bands[0].elements[0];
    report.bands[0].elements.push_back(second);
    window.QRepDesigner1->Rebuild();
    window.QRepDesigner1->Select({{0, 0}, {0, 1}});
    EXPECT_TRUE(window.TypeLabel->text().isEmpty()) << "several elements";
    window.QRepDesigner1->Select({{0, 0}});
    EXPECT_EQ(window.TypeLabel->text(), "Etiqueta");
    EXPECT_EQ(window.AllEdit->text(), report.bands[0].elements[0].text);
}

TEST(DesignerWindow, ClosingAfterChangesAsksToSaveUnlessTheReportIsBeingGenerated)
{
    const QString path = ScratchPath("guardado.QR2");
    // The generating round must come first: it expects no file at the path, and the other round
    // writes one there.
    for (const bool generating : {true, false}) {
        TRepFormDB window;
        window.gBoCreandoReporte = generating;
        window.ReportFileName = path;
        window.QRepDesigner1->SetChanged(true);
        if (generating) {
            window.show();
            window.close();
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        // Set up before close(), because the question appears during that call and has to be
        // answered with "Sí" for it to go on.
        ExpectDialog save("Sí");
        window.show();
        window.close();
        EXPECT_THAT(save.Text().toStdString(), testing::HasSubstr("Grabar reporte " + path.toStdString() + "?"));
        EXPECT_TRUE(QFile::exists(path)) << "Yes writes the report over its file";
    }
}

TEST(DesignerWindow, TheHistoryKeepsTwentyFilesMostRecentFirst)
{
    TRepFormDB window;
    for (int i = 1; i <= 21; ++i)
        window.RememberFile(QStringLiteral("/r/%1.QR2").arg(i));
    // After 21 files the list runs from 21 down to 2. Naming 5 again must move it to the front; a
    // plain insertion would also leave 20 entries, by dropping 2, so only the count below tells
    // the two apart.
    window.RememberFile(QStringLiteral("/r/5.QR2"));
    ASSERT_EQ(window.OpenFileHistory.size(), 20);
    EXPECT_EQ(window.OpenFileHistory.first(), "/r/5.QR2");
    EXPECT_EQ(window.OpenFileHistory.count("/r/5.QR2"), 1);
    EXPECT_FALSE(window.OpenFileHistory.contains("/r/1.QR2")) << "the 21st file pushed out the oldest";
}

TEST(DesignerOptions, StepsStopAtZeroAndAnEmptiedEditChangesNothing)
{
    TRepFormDB window;
    ReportDesigner &designer = *window.QRepDesigner1;
    designer.gridX = 1;
    designer.gridY = 4;
    designer.keyboardX = 3;
    TOptionsForm form(window.QuickReport(), designer, &window);
    Screenshot(form, "reportes-opciones");
    EXPECT_EQ(form.GridYEdit->text(), "4");
    TOptionsForm::SpinButtonDown(*form.GridXEdit);
    TOptionsForm::SpinButtonDown(*form.GridXEdit);
    EXPECT_EQ(form.GridXEdit->text(), "0") << "the down button stops at 0";
    TOptionsForm::SpinButtonUp(*form.KeyXEdit);
    EXPECT_EQ(form.KeyXEdit->text(), "4");
    form.GridYEdit->setFocus();
    form.GridYEdit->selectAll();
    // The selected "4" is replaced by the 7, while the letter and the minus sign are refused.
    QTest::keyClicks(form.GridYEdit, "a7-");
    EXPECT_EQ(form.GridYEdit->text(), "7") << "only digits are taken";
    QTest::keyClick(form.GridYEdit, Qt::Key_Backspace);
    EXPECT_EQ(form.GridYEdit->text(), "7") << "nor backspace";
    // Backspace is ignored in this edit, so the text is emptied by selecting it and pressing
    // Delete.
    form.GridYEdit->selectAll();
    QTest::keyClick(form.GridYEdit, Qt::Key_Delete);
    EXPECT_TRUE(form.GridYEdit->text().isEmpty());
    form.BandnameCheckBox->setChecked(false);
    // Apply() has to tell "0" from an empty text: grid X goes from 1 to 0, while grid Y keeps its
    // earlier 4.
    form.Apply();
    EXPECT_EQ(designer.gridX, 0) << "0 is passed on";
    EXPECT_EQ(designer.gridY, 4) << "an empty edit leaves the value";
    EXPECT_EQ(designer.keyboardX, 4);
    EXPECT_FALSE(designer.showBandNames);
}

} // namespace
} // namespace tavrin
