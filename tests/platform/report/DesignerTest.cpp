/*
 * Drives the report designer with mouse events and direct calls, then checks the report definition
 * it edits. The fixture owns both objects and hands the designer a pointer, so an edit made in the
 * widget is read straight back from report_. Tests that change elements directly call Rebuild
 * before the next mouse event, and turn band or element positions into viewport pixels through
 * mapFromScene.
 */
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportFiles.h"
#include "tests/platform/report/ReportSamples.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

namespace tavrin {
namespace {

class Canvas : public testing::Test {
protected:
    void SetUp() override
    {
        report_ = ListReport();
        designer_.resize(900, 700);
        designer_.SetReport(&report_);
        designer_.show();
        // A failed assertion here keeps the test body from running, since the mouse events need a
        // window that is on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer_));
    }
    // Gives the index of the first detail band, or -1. Callers turn it into size_t unchecked, so
    // the sample report must have such a band.
    int Detail() const
    {
        for (size_t i = 0; i < report_.bands.size(); ++i)
            if (report_.bands[i].type == BandType::Detail)
                return int(i);
        return -1;
    }

    // Declared before the designer so that it is destroyed after it, as the designer works on it
    // through a pointer.
    ReportDefinition report_;
    ReportDesigner designer_;
};

TEST_F(Canvas, InsertsEveryKindWhereTheUserClicksOnTheGrid)
{
    const int detail = Detail();
    const DesignState kinds[] = {DesignState::Label,       DesignState::DataField, DesignState::Expression,
                                 DesignState::SystemField, DesignState::Shape,     DesignState::Image,
                                 DesignState::DataImage,   DesignState::Memo,      DesignState::RichText,
                                 DesignState::DataRichText};
    designer_.fields = [] { return std::vector<DesignerField>{{"Query1", "NOM_EMPL", "Nombre"}}; };
    const size_t before = report_.bands[size_t(detail)].elements.size();
    for (DesignState kind : kinds) {
        designer_.SetState(kind);
        const QPointF at = designer_.BandSceneRect(detail).topLeft() + QPointF(301, 3);
        QTest::mouseClick(designer_.viewport(), Qt::LeftButton, {}, designer_.mapFromScene(at));
        EXPECT_EQ(designer_.State(), DesignState::Normal) << "one insertion a click unless told otherwise";
    }
    const auto &elements = report_.bands[size_t(detail)].elements;
    ASSERT_EQ(elements.size(), before + std::size(kinds));
    std::set<QString> names;
    for (size_t i = before; i < elements.size(); ++i) {
        EXPECT_EQ(elements[i].rect.left(), 300) << "on the grid of 4";
        EXPECT_TRUE(names.insert(elements[i].name).second) << "a name of its own";
        if (elements[i].HasData()) {
            EXPECT_EQ(elements[i].field, "NOM_EMPL");
        }
    }
    EXPECT_TRUE(designer_.HasChanged());

    const size_t bands = report_.bands.size();
    // The new header lands at index bands and its footer right after it, tied to it by the
    // header's name in parent.
    designer_.InsertAt(DesignState::Group, designer_.BandSceneRect(detail).center());
    ASSERT_EQ(report_.bands.size(), bands + 2) << "a group brings its footer";
    EXPECT_EQ(report_.bands[bands + 1].parent, report_.bands[bands].name);
    designer_.SelectBand(int(bands));
    designer_.DeleteSelection();
    EXPECT_EQ(report_.bands.size(), bands) << "and takes it along when deleted";
}

TEST_F(Canvas, SelectsManyAndAlignsCopiesPastesAndOrdersThem)
{
    const int detail = Detail();
    auto &elements = report_.bands[size_t(detail)].elements;
    elements[0].rect = {10, 2, 50, 16};
    elements[1].rect = {100, 6, 80, 10};
    ReportElement third = elements[0];
    third.name = "Tercero";
    third.rect = {300, 0, 40, 16};
    elements.push_back(third);
    designer_.Rebuild();
    // A rubber band over the whole detail band picks all three.
    const QRectF band = designer_.BandSceneRect(detail);
    // The press must hit empty canvas to start a rubber band; the leftmost element begins at x =
    // 10, so 1 is free.
    QTest::mousePress(designer_.viewport(), Qt::LeftButton, {},
                      designer_.mapFromScene(band.topLeft() + QPointF(1, 0.5)));
    QTest::mouseMove(designer_.viewport(), designer_.mapFromScene(band.bottomRight() - QPointF(1, 1)));
    QTest::mouseRelease(designer_.viewport(), Qt::LeftButton, {},
                        designer_.mapFromScene(band.bottomRight() - QPointF(1, 1)));
    ASSERT_EQ(designer_.ChildCount(), 3);

    // The tops are 2, 6 and 0, so the shared 2 comes from the first element, not from the highest.
    designer_.Align(Alignment::Top);
    for (const ReportElement &e : elements)
        EXPECT_EQ(e.rect.top(), 2);
    designer_.Align(Alignment::SpaceHorizontally);
    // If the outer two stay put, the span of 330 less the widths 50 + 80 + 40 leaves 160, or 80
    // for each gap.
    EXPECT_EQ(elements[1].rect.left() - elements[0].rect.right(), elements[2].rect.left() - elements[1].rect.right());
    designer_.Align(Alignment::CenterInBandVertically);
    EXPECT_EQ(elements[1].rect.top(), std::round((18 - 10) / 2.0));

    designer_.Copy();
    ASSERT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(ElementsMimeType));
    designer_.SelectBand(0);
    designer_.Paste();
    EXPECT_EQ(designer_.ChildCount(), 3) << "the pasted copies are selected";
    EXPECT_EQ(report_.bands[0].elements.size(), 2u + 3u);
    EXPECT_NE(report_.bands[0].elements.back().name, "Tercero");

    // The widths 50, 80 and 40 tell the elements apart as their order changes. The selection has
    // to follow the element, since SendToBack and Cut act on it without a new Select.
    designer_.Select({{detail, 0}});
    designer_.BringToFront();
    EXPECT_EQ(elements.back().rect.width(), 50) << "the first element now lies on top";
    designer_.SendToBack();
    EXPECT_EQ(elements.front().rect.width(), 50);
    designer_.Cut();
    EXPECT_EQ(elements.size(), 2u);
}

TEST_F(Canvas, MovesOnTheGridWithTheMouseAndSizesFromTheCorner)
{
    const int detail = Detail();
    ReportElement &first = report_.bands[size_t(detail)].elements[0];
    first.rect = {8, 0, 40, 16};
    designer_.Rebuild();
    const QPoint from = designer_.mapFromScene(designer_.ElementSceneRect({detail, 0}).center());
    QTest::mousePress(designer_.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(designer_.viewport(), from + QPoint(23, 0));
    QTest::mouseRelease(designer_.viewport(), Qt::LeftButton, {}, from + QPoint(23, 0));
    EXPECT_EQ(first.rect.left(), 32) << "8 + 23, kept on the grid";
    // Taken afresh because the element has moved. The right edge is dragged from 72 to 102,
    // halfway between 100 and 104, and rounds up.
    const QPoint corner = designer_.mapFromScene(designer_.ElementSceneRect({detail, 0}).bottomRight());
    QTest::mousePress(designer_.viewport(), Qt::LeftButton, {}, corner);
    QTest::mouseMove(designer_.viewport(), corner + QPoint(30, 0));
    QTest::mouseRelease(designer_.viewport(), Qt::LeftButton, {}, corner + QPoint(30, 0));
    EXPECT_EQ(first.rect.width(), 72) << "the right edge goes to the grid: 32 + 40 + 30, to 104";
    designer_.SetZoom(200);
    EXPECT_EQ(designer_.Zoom(), 200);
}

} // namespace
} // namespace tavrin
