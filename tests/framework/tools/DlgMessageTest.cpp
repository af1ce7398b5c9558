/*
 * Tests the message dialog from two sides. TDlgMessage shows it, waits and returns 1 or 2, so an
 * ExpectDialog created before the call has to inspect and answer it. TDlgMensaje is the dialog
 * itself, shown without waiting to check its shape, highlighting and dragging. The type text
 * decides the icon and the buttons, and the size given by the caller is kept within limits.
 */
#include "framework/tools/DlgMessage.h"
#include "framework/tools/DlgMensaje.h"
#include "tests/support/core/Sandbox.h"
#include "tests/support/widgets/WindowTest.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

// Works on a dialog that is already shown, as isVisible is false for the children of a hidden
// window. The names come in the fixed order of the list.
QStringList VisibleIcons(const QWidget &dialog)
{
    QStringList names;
    for (const char *name : {"imgAdvertencia", "imgInformacion", "imgConfirmacion", "imgError"}) {
        if (dialog.findChild<QLabel *>(name)->isVisible())
            names.append(QString::fromLatin1(name));
    }
    return names;
}

// Hidden buttons are left out, so Cancelar appears just where it is offered. The captions follow
// the order of the child objects, which the expected lists rely on.
QStringList VisibleButtons(const QWidget &dialog)
{
    QStringList captions;
    for (const QAbstractButton *button : dialog.findChildren<QAbstractButton *>()) {
        if (button->isVisible())
            captions.append(button->text());
    }
    return captions;
}

TEST(DlgMessage, ShowsOneIconForTheTypeAndAsksConfirmationsWithTwoButtons)
{
    // Upper and lower case make no difference, and an empty type falls back to the information
    // icon with a single button.
    const struct {
        const char *type;
        const char *icon;
        QStringList buttons;
    } cases[] = {
        {"Error", "imgError", {"Aceptar"}},
        {"ERROR", "imgError", {"Aceptar"}},
        {"Warning", "imgAdvertencia", {"Aceptar"}},
        {"Confirmation", "imgConfirmacion", {"Aceptar", "Cancelar"}},
        {"confirmation", "imgConfirmacion", {"Aceptar", "Cancelar"}},
        {"Info", "imgInformacion", {"Aceptar"}},
        {"Information", "imgInformacion", {"Aceptar"}},
        {"", "imgInformacion", {"Aceptar"}},
    };
    for (const auto &[type, icon, buttons] : cases) {
        ExpectDialog look([&](QWidget &dialog) {
            EXPECT_EQ(VisibleIcons(dialog), QStringList{icon}) << type;
            EXPECT_EQ(VisibleButtons(dialog), buttons) << type;
            // In lower case, Error and ERROR share one picture name.
            Screenshot(dialog, QStringLiteral("dlgmensaje-%1").arg(type).toLower());
            Press(dialog, "Aceptar");
        });
        EXPECT_EQ(TDlgMessage().MostrarMensaje("Nómina", "La nómina de marzo quedó liquidada.", type), 1) << type;
    }
}

TEST(DlgMessage, AnswersOneForAceptarAndTwoOtherwise)
{
    // Return accepts even when the key goes to the message text, and Escape counts as Cancelar.
    const struct {
        const char *type;
        std::function<void(QWidget &)> answer;
        int result;
    } cases[] = {
        {"confirmation", [](QWidget &dialog) { Press(dialog, "Cancelar"); }, 2},
        {"confirmation", [](QWidget &dialog) { Press(dialog, "Aceptar"); }, 1},
        {"Confirmation",
         [](QWidget &dialog) { QTest::keyClick(dialog.findChild<QPlainTextEdit *>("MemMensaje"), Qt::Key_Return); }, 1},
        {"Confirmation", [](QWidget &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }, 2},
        {"Error",
         [](QWidget &dialog) { QTest::mouseClick(dialog.findChild<QAbstractButton *>("btnAceptar"), Qt::LeftButton); },
         1},
    };
    for (const auto &[type, answer, result] : cases) {
        ExpectDialog expected(answer);
        EXPECT_EQ(TDlgMessage().MostrarMensaje("Borrar", "¿Borrar el empleado 1020?", type), result) << type;
    }
}

TEST(DlgMessage, BoundsTheRequestedSize)
{
    // The height comes first in the request, but QSize takes the width first. So 100 high and 2000
    // wide becomes 630 by 230: the width is cut and the height raised. The second case meets the
    // opposite limits, 305 and 500, and the third lies within them and is kept.
    const struct {
        int height, width;
        QSize shown;
    } cases[] = {
        {100, 2000, {630, 230}},
        {900, 10, {305, 500}},
        {300, 400, {400, 300}},
    };
    for (const auto &[height, width, shown] : cases) {
        ExpectDialog look([&](QWidget &dialog) {
            EXPECT_EQ(dialog.size(), shown) << height << " x " << width;
            Press(dialog, "Aceptar");
        });
        TDlgMessage().MostrarMensaje("Tamaño", QStringList{"Una línea", "Otra línea"}, "Warning", height, width);
    }
}

TEST(DlgMessage, ShowsTheTitleAndEveryLineOfTheMessage)
{
    const QStringList lines{"Empleado 1020: sin contrato vigente.", "Empleado 1044: sin cuenta bancaria."};
    ExpectDialog look([&](QWidget &dialog) {
        // The size when none is requested. Both sides are below the lower limits of 305 and 230,
        // so those limits hold for requested sizes and not for this one.
        EXPECT_EQ(dialog.size(), QSize(289, 192));
        EXPECT_EQ(dialog.findChild<QLabel *>("lblTitulo")->text(), "Revisión de la nómina");
        EXPECT_EQ(dialog.findChild<QPlainTextEdit *>("MemMensaje")->toPlainText(), lines.join('\n'));
        Press(dialog, "Aceptar");
    });
    TDlgMessage().MostrarMensaje("Revisión de la nómina", lines, "Warning");
}

TEST(DlgMessage, TabGoesFromTheMessageToAceptarAndCancelar)
{
    QStringList stops;
    ExpectDialog look([&](QWidget &dialog) {
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto *memo = dialog.findChild<QPlainTextEdit *>("MemMensaje");
        ASSERT_TRUE(memo);
        // Starts at the message and makes three steps; the fourth name is the message again, which
        // closes the round.
        stops = TabStops(*memo, 3);
        Press(dialog, "Cancelar");
    });
    // A confirmation is needed here, because with the other types tested Cancelar is not visible
    // and would be no tab stop.
    EXPECT_EQ(TDlgMessage().MostrarMensaje("Nómina", "¿Liquidar la nómina de marzo?", "Confirmation"), 2);
    EXPECT_EQ(stops, QStringList({"MemMensaje", "btnAceptar", "btnCancelar", "MemMensaje"}));
}

TEST(DlgMensaje, IsCutToARoundedShape)
{
    TDlgMensaje dialog;
    // Height first, then width: the dialog is 400 wide and 300 high, so (399, 299) below is its
    // bottom right corner.
    dialog.SetTamano(300, 400);
    dialog.show();
    const QRegion shape = dialog.mask();
    EXPECT_TRUE(shape.contains(QPoint(200, 150)));
    // The middle of the top edge belongs to the shape; it is the corners that are cut.
    EXPECT_TRUE(shape.contains(QPoint(200, 1)));
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(399, 299)));
}

TEST(DlgMensaje, LightsTheButtonUnderThePointer)
{
    TDlgMensaje dialog;
    // Makes both buttons visible, so the test can show that lighting one leaves the other dark.
    dialog.SetTipoMensaje("Confirmation");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto *ok = dialog.findChild<QAbstractButton *>("btnAceptar");
    auto *cancel = dialog.findChild<QAbstractButton *>("btnCancelar");
    QTest::mouseMove(ok);
    EXPECT_TRUE(ok->property("highlighted").toBool());
    EXPECT_FALSE(cancel->property("highlighted").toBool());
    Screenshot(dialog, "dlgmensaje-aceptar-resaltado");
    // Leaving the button for the text box has to put its light out again.
    QTest::mouseMove(dialog.findChild<QPlainTextEdit *>("MemMensaje"));
    EXPECT_FALSE(ok->property("highlighted").toBool());
}

TEST(DlgMensaje, IsDraggedByItsTitle)
{
    // The title's text, its panel and the icon must all work as a grip. No type is set, so the
    // information icon is the one used.
    for (const char *grip : {"lblTitulo", "pnlTitulo", "imgInformacion"}) {
        // A new dialog for each grip, so an earlier drag cannot affect the position measured.
        TDlgMensaje dialog;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto *handle = dialog.findChild<QWidget *>(grip);
        const QPoint before = dialog.pos();
        const QPoint start = handle->rect().center();
        // Positions are relative to the grip, and the drag starts at its centre. The dialog must
        // follow the pointer exactly, 40 across and 25 down, and the release must add no further
        // movement.
        QTest::mousePress(handle, Qt::LeftButton, {}, start);
        QTest::mouseMove(handle, start + QPoint(40, 25));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, start + QPoint(40, 25));
        EXPECT_EQ(dialog.pos() - before, QPoint(40, 25)) << grip;
    }
}

} // namespace
} // namespace tavrin
