/*
 * Checks two navigation controls: a record navigator that wears its own pictures and shows the
 * buttons of a bit mask, and a label that hands its text to the desktop's opener on a click and
 * lights up under the pointer. A ProgramRecorder takes the place of xdg-open, so nothing is really
 * opened and each call can be read back.
 */
#include "components/navigation/HLLabel.h"
#include "components/navigation/KNavegador.h"
#include "platform/data/ClientDataSet.h"

#include "tests/support/recorder/ProgramRecorder.h"
#include "tests/support/widgets/WindowTest.h"

#include <QFile>
#include <QTest>
#include <QToolButton>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

using Nav = TDBNavigator::Button;

TEST(Navegador, WearsTheProductsPicturesAndShowsOnlyTheButtonsGiven)
{
    for (int index = 0; index < TDBNavigator::ButtonCount; ++index) {
        const QString picture = TKNavegador::PictureOf(Nav(index));
        // Buttons 0 to 9 have a picture and those from 10 on have none; only a picture that is
        // named is looked for among the resources.
        EXPECT_EQ(picture.isEmpty(), index >= 10) << index;
        if (!picture.isEmpty()) {
            EXPECT_TRUE(QFile::exists(QStringLiteral(":/pictures/%1.svg").arg(picture))) << picture.toStdString();
        }
    }
    TClientDataSet data;
    data.CreateDataSet({{QStringLiteral("COD_EMPL"), FieldType::Integer}});
    data.AppendRecord({1});
    data.AppendRecord({2});
    TDataSource source;
    source.SetDataSet(&data);
    TKNavegador navigator;
    navigator.SetDataSource(&source);
    navigator.SetButtonHeight(28);
    // First, Next and Edit sit at the indexes 0, 2 and 6, so these three must be visible and the
    // others hidden.
    navigator.SetVisibleButtons(TKNavegador::Bit(Nav::First) | TKNavegador::Bit(Nav::Next)
                                | TKNavegador::Bit(Nav::Edit));
    navigator.show();
    for (int index = 0; index < TDBNavigator::ButtonCount; ++index)
        EXPECT_EQ(navigator.ButtonAt(Nav(index)).isVisible(), index == 0 || index == 2 || index == 6) << index;
    EXPECT_FALSE(navigator.ButtonAt(Nav::Next).icon().isNull());
    Screenshot(navigator, QStringLiteral("navegador"));
    navigator.SetButtonShown(Nav::Insert, true);
    EXPECT_TRUE(navigator.ButtonVisible(Nav::Insert));
    navigator.SetButtonShown(Nav::Edit, false);
    EXPECT_FALSE(navigator.ButtonAt(Nav::Edit).isVisible());
}

TEST(HLLabel, OpensWhatItsKindNamesAndLightsUpUnderThePointer)
{
    const ProgramRecorder opener(QStringLiteral("xdg-open"));
    const struct {
        TLType type;
        QString opened;
    } cases[] = {
        {TLType::URL, QStringLiteral("http://www.tavrin.co")},
        {TLType::Mail, QStringLiteral("mailto:www.tavrin.co")},
        {TLType::Normal, QString()},
    };
    for (const auto &[type, opened] : cases) {
        THLLabel label(QStringLiteral("www.tavrin.co"));
        label.SetLType(type);
        int clicks = 0;
        label.OnClick = [&] { ++clicks; };
        label.show();
        // One recorder serves all three cases, so the runs are counted from here: the URL takes
        // them from 0 to 1, the mail from 1 to 2, and the normal label leaves them at 2.
        const qsizetype before = opener.Runs().size();
        QTest::mouseClick(&label, Qt::LeftButton);
        EXPECT_EQ(clicks, 1);
        if (!opened.isEmpty()) {
            ASSERT_TRUE(opener.WaitForRuns(before + 1));
            EXPECT_EQ(opener.Runs().back(), QStringList{opened});
        } else {
            EXPECT_EQ(opener.Runs().size(), before);
        }
    }

    THLLabel label(QStringLiteral("Ver contrato"));
    label.show();
    // The events are sent straight to the label, so the result does not hang on where the real
    // pointer is.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(&label, &enter);
    label.repaint();
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(label.font().underline());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&label, &leave);
    label.repaint();
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_FALSE(label.font().underline());
}

} // namespace
} // namespace tavrin
