/*
 * Checks how the grid colours its rows and how its column titles call linked programs. A fixture
 * shows five records of an in-memory data set through a data source; the tests move or edit the
 * current record there and look at what the grid makes of it. Colours are read back as painted
 * pixels, and links as the arguments that a ProgramRecorder collected under the program's name.
 * The recorder therefore has to exist before a link is called.
 */
#include "components/grid/TavrinDBgrid.h"
#include "components/grid/DesktopColor.h"
#include "framework/controls/USSegur.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include "tests/support/recorder/ProgramRecorder.h"
#include "tests/support/widgets/WindowTest.h"

#include <QHeaderView>
#include <QTest>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

// Record n stands in grid row n - 1 and holds n as its COD_EMPL; column 0 is that number and
// column 1 the name.
class ColouredGrid : public testing::Test {
protected:
    void SetUp() override
    {
        data_.CreateDataSet(
            {{QStringLiteral("COD_EMPL"), FieldType::Integer}, {QStringLiteral("NOM_EMPL"), FieldType::String, 40}});
        for (int row = 1; row <= 5; ++row)
            data_.AppendRecord({row, QStringLiteral("EMPLEADO %1").arg(row)});
        source_.SetDataSet(&data_);
        grid_.SetDataSource(&source_);
        grid_.resize(400, 220);
        grid_.show();
        // A fatal failure here keeps the test body from running, so no pixels are read from a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid_));
    }

    /// The colour that a person sees where the cell has no text: numbers stand at the right, texts at the left.
    QColor Seen(int row, int column)
    {
        const QImage image = grid_.viewport()->grab().toImage();
        const QRect cell = grid_.visualRect(grid_.Model().index(row, column));
        // The grabbed image counts device pixels while visualRect counts logical ones: at a ratio
        // of 2, logical x 100 is pixel 200.
        const qreal scale = image.devicePixelRatio();
        const int x = column == 0 ? cell.left() + 3 : cell.right() - 3;
        return image.pixelColor(int(x * scale), int(cell.center().y() * scale));
    }

    // Members are destroyed in reverse order, so the grid goes first, then the source, and last
    // the data set that they lead to.
    TClientDataSet data_;
    TDataSource source_;
    TTavrinDBgrid grid_;
};

TEST_F(ColouredGrid, PaintsAlternatingRowsAndTheCurrentOneOnlyOverWhite)
{
    // Row colours appear over a white grid; one left at the window colour shows none, as the next
    // test checks.
    grid_.SetColor(Qt::white);
    grid_.EstablecerColores(false, u'A', QStringLiteral("$00F0FFF0"));
    grid_.EstablecerColores(false, u'B', QStringLiteral("clSkyBlue"));
    // A colour given as a number holds red in its lowest byte, so 0x0000FF is the pure red
    // expected below.
    grid_.EstablecerColores(false, u'F', 0x0000FF);
    data_.SetRecNo(3);
    QApplication::processEvents();
    const QColor a(0xF0, 0xFF, 0xF0), b(0xA6, 0xCA, 0xF0), focus(0xFF, 0, 0);
    // Odd records take the first colour and even ones the second; record 3 is odd, but being
    // current it takes the focus colour.
    const QColor expected[] = {a, b, focus, b, a};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(Seen(row, 1), expected[row]) << "record " << row + 1;
    Screenshot(grid_, QStringLiteral("grilla-colores"));

    // The colours follow the records when the cursor moves.
    data_.First();
    QApplication::processEvents();
    EXPECT_EQ(Seen(0, 1), focus);
    EXPECT_EQ(Seen(2, 1), a);
    EXPECT_EQ(grid_.ColorsOf(0, 1).text, QColor::fromRgb(SystemColor::HighlightText));

    // A column of its own colour keeps it in every row, the current one written in the window's text colour.
    grid_.SetColumnColor(0, QColor(0xDD, 0xDD, 0xDD));
    QApplication::processEvents();
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(Seen(row, 0), QColor(0xDD, 0xDD, 0xDD)) << "record " << row + 1;
    EXPECT_EQ(grid_.ColorsOf(0, 0).text, QColor::fromRgb(SystemColor::WindowText));

    // Switched off: both rows in the hint colour, the focus stays; the defaults bring all three back.
    grid_.EstablecerColores(true, u'G', {});
    EXPECT_EQ(grid_.ColorFilaA(), QColor::fromRgb(SystemColor::InfoBk));
    EXPECT_EQ(grid_.ColorFilaB(), QColor::fromRgb(SystemColor::InfoBk));
    EXPECT_EQ(grid_.ColorFoco(), focus);
    grid_.EstablecerColores(false, u'G', {});
    EXPECT_EQ(grid_.ColorFilaA(), QColor(Qt::white));
    EXPECT_EQ(grid_.ColorFoco(), QColor::fromRgb(SystemColor::Highlight));
    EXPECT_THROW(grid_.EstablecerColores(false, u'A', QStringLiteral("verdoso")), ConversionError);
    EXPECT_EQ(grid_.ColorFilaA(), QColor(Qt::white)) << "a refused colour changes nothing";
}

// SetColor is not called here, and even the current record 2 stays in the palette's base colour.
TEST_F(ColouredGrid, LeftAtTheWindowColourItShowsNoRowColours)
{
    data_.SetRecNo(2);
    QApplication::processEvents();
    const QColor window = grid_.palette().color(QPalette::Base);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(Seen(row, 1), window) << "record " << row + 1;
}

TEST_F(ColouredGrid, ALinkColumnLightsUpAndHandsItsValueToTheProgramAsOneQuotedArgument)
{
    // One field against two links is ignored without an exception, whereas a plain text in place
    // of the list throws.
    grid_.CrearVinculos({QStringLiteral("NOM_EMPL")}, QVariantList{QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_FALSE(grid_.Vincular()) << "counts that differ declare nothing";
    EXPECT_THROW(grid_.CrearVinculos({QStringLiteral("NOM_EMPL")}, QStringLiteral("x")), ConversionError);

    const ProgramRecorder program(QStringLiteral("kbi-contratos"));
    // The field name matches whatever its case, and the filter later carries the data set's
    // spelling, NOM_EMPL. The words after the program's name become separate arguments, with the
    // filter added as the last one.
    grid_.CrearVinculos({QStringLiteral("nom_empl")}, QVariantList{QStringLiteral("kbi-contratos --empresa 2")});
    ASSERT_TRUE(grid_.Vincular());

    QHeaderView &header = *grid_.horizontalHeader();
    const QPoint title(header.sectionViewportPosition(1) + 10, header.height() / 2);
    QTest::mouseMove(header.viewport(), title);
    EXPECT_EQ(grid_.LitTitle(), 1) << "the link's title lights up";
    Screenshot(grid_, QStringLiteral("grilla-vinculo"));
    // Moving on to a title without a link has to put the light out again.
    QTest::mouseMove(header.viewport(), {header.sectionViewportPosition(0) + 5, header.height() / 2});
    EXPECT_EQ(grid_.LitTitle(), std::nullopt);

    // A value that holds a quote stays inside its literal.
    data_.SetRecNo(2);
    data_.Edit();
    data_.FieldByName(QStringLiteral("NOM_EMPL")).SetAsString(QStringLiteral("O'NEIL\" OR 1=1"));
    data_.Post();
    // Three clicks on the same title, of which the left one and the one with Shift must start
    // nothing.
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, title);
    QTest::mouseClick(header.viewport(), Qt::RightButton, Qt::ShiftModifier, title);
    QTest::mouseClick(header.viewport(), Qt::RightButton, {}, title);
    // The single quote is doubled, so the literal ends where it should; the double quote passes
    // unchanged, and the whole filter arrives as one argument despite its blanks.
    EXPECT_EQ(program.Arguments(), (QStringList{"--empresa", "2", " AND NOM_EMPL = 'O''NEIL\" OR 1=1'"}));
    EXPECT_TRUE(program.WaitForRuns(1));
    EXPECT_EQ(program.Runs().size(), 1) << "only the right button alone calls the link";

    // A number is no literal; an empty value hands an empty filter.
    EXPECT_EQ(grid_.LinkFilter(0), " AND COD_EMPL = 2");
    data_.Edit();
    data_.FieldByName(QStringLiteral("NOM_EMPL")).Clear();
    data_.Post();
    // Calls the link directly, without a click. The recorder still counts the earlier run, so this
    // one is the second.
    grid_.LlamarVinculo(1);
    ASSERT_TRUE(program.WaitForRuns(2));
    EXPECT_EQ(program.Runs().back(), (QStringList{"--empresa", "2", ""}));
}

// The grid has to unscramble the parameters, add the filter and scramble them again, so the test
// unscrambles the opened address before comparing.
TEST_F(ColouredGrid, AWebLinkAddsTheFilterToItsScrambledParameters)
{
    const ProgramRecorder browser(QStringLiteral("xdg-open"));
    // With seven parts between the & signs, the filter follows the last one after a blank; with
    // six, it becomes the seventh part after a new &. Either way it stands in double quotes.
    const struct {
        QString plain;
        QString extended;
    } cases[] = {
        {QStringLiteral("a&b&c&d&e&f&g"), QStringLiteral("a&b&c&d&e&f&g \" AND COD_EMPL = 4\"")},
        {QStringLiteral("a&b&c&d&e&f"), QStringLiteral("a&b&c&d&e&f&\" AND COD_EMPL = 4\"")},
    };
    data_.SetRecNo(4);
    for (const auto &[plain, extended] : cases) {
        TTavrinDBgrid grid;
        grid.SetDataSource(&source_);
        grid.show();
        const QString page = QStringLiteral("http://servidor/pagina?K=");
        grid.CrearVinculos({QStringLiteral("COD_EMPL")}, QVariantList{page + USSegur::EncriptaClave(plain)});
        // One recorder serves both cases, so each waits for one run more than were there before
        // it.
        const qsizetype before = browser.Runs().size();
        grid.LlamarVinculo(0);
        ASSERT_TRUE(browser.WaitForRuns(before + 1));
        const QString opened = browser.Runs().back().value(0);
        ASSERT_TRUE(opened.startsWith(page)) << opened.toStdString();
        EXPECT_EQ(USSegur::DesencriptaClave(opened.mid(page.size())), extended);
    }
}

} // namespace
} // namespace tavrin
