/*
 * Drives the push button, the check box, the date button and the gradient fill with synthetic
 * keys, clicks and paint calls, and checks the state they leave. The date button's tests hand a
 * callback to ExpectDialog before they click, because the click returns only once the calendar is
 * closed; the callback picks or cancels inside the dialog, and the button's text is read
 * afterwards. The short date format is shared by the whole process, so the test that blanks it
 * also puts it back. The last test lays the controls out on one form and takes a picture of them.
 */
#include "components/buttons/KsFecha.h"
#include "components/buttons/XpButton.h"
#include "components/buttons/XpCheckBox.h"
#include "components/buttons/XpGraphUtil.h"

#include "platform/core/DateTime.h"
#include "platform/core/Format.h"
#include "tests/support/core/Sandbox.h"
#include "tests/support/widgets/WindowTest.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>

namespace tavrin {
namespace {

TEST(GradientFillRect, FillsWholeBandsAndTheRestWithTheEndColour)
{
    // Seventeen rows in 8 bands give 17 / 8 = 2 rows a band, 16 in all, and row 16 is left for the
    // end colour. Filled upwards the picture is mirrored: rows 0 and 1 are both at 70 and the last
    // row is 0. With 1 or 0 bands the sampled rows all keep the start colour, so a count of zero
    // must not lead to a division.
    const struct {
        int height;
        quint8 colors;
        TFillDirection direction;
        QRgb top, second, bottom;
    } cases[] = {
        // 17 rows in 8 bands: bands of 2 rows, the last row the end colour.
        {17, 8, TFillDirection::fdTopToBottom, qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(70, 70, 70)},
        {17, 8, TFillDirection::fdBottomToTop, qRgb(70, 70, 70), qRgb(70, 70, 70), qRgb(0, 0, 0)},
        {10, 1, TFillDirection::fdTopToBottom, qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0)},
        {10, 0, TFillDirection::fdTopToBottom, qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0)},
    };
    for (const auto &[height, colors, direction, top, second, bottom] : cases) {
        QImage image(4, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        GradientFillRect(painter, QRect(0, 0, 4, height), QColor(0, 0, 0), QColor(70, 70, 70), direction, colors);
        // The painter has to be finished with the image before its pixels are read back.
        painter.end();
        EXPECT_EQ(image.pixel(0, 0), top) << height << " " << int(colors);
        EXPECT_EQ(image.pixel(0, 1), second) << height << " " << int(colors);
        EXPECT_EQ(image.pixel(0, height - 1), bottom) << height << " " << int(colors);
    }
}

TEST(TxpButton, ClicksOnItsAcceleratorAndClosesItsDialogWithItsResult)
{
    QDialog dialog;
    auto *button = new TxpButton(&dialog);
    button->SetCaption("&Aceptar");
    button->SetModalResult(QDialog::Accepted);
    EXPECT_EQ(button->HotKey(), u'A');
    int clicks = 0;
    bool openDuringClick = false;
    QObject::connect(button, &QAbstractButton::clicked, [&] {
        ++clicks;
        openDuringClick = dialog.isVisible();
    });
    dialog.show();
    // Qt answers shortcuts only in the active window. The key below goes to the dialog and not to
    // the button, so the click can come only from the accelerator in the caption.
    QApplication::setActiveWindow(&dialog);
    QTest::keyClick(&dialog, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(openDuringClick) << "the screen's handler runs before the result closes the dialog";
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());

    // A click made through the base class closes it all the same.
    dialog.setResult(0);
    dialog.show();
    // The result was set back to 0 beforehand, so Accepted can only come from this second click.
    button->click();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(TxpButton, AHeldKeyClicksOnceWhenReleasedAndClickDoesNothingUnpressed)
{
    QWidget form;
    auto *button = new TxpButton(&form);
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
    form.show();
    QApplication::setActiveWindow(&form);
    button->setFocus();
    // Press and release are sent apart so that the held state can be seen in between; the click is
    // counted only after the release.
    QTest::keyPress(button, Qt::Key_Space);
    EXPECT_TRUE(button->Pressed());
    QTest::keyRelease(button, Qt::Key_Space);
    EXPECT_EQ(clicks, 1);
    // The key is up again by now, so Click() finds nothing pressed and the count stays at 1.
    button->Click();
    EXPECT_EQ(clicks, 1);
    // A double click is a click and then the double click, each performing the action.
    QTest::mouseClick(button, Qt::LeftButton);
    // The event is built by hand and sent alone, because QTest::mouseDClick adds presses and
    // releases of its own. The count goes from 1 to 2 with the plain click and to 3 with this
    // event.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &doubleClick);
    EXPECT_EQ(clicks, 3);
}

TEST(TxpCheckBox, TogglesOnSpaceAndOnTheMouse)
{
    QWidget form;
    auto *box = new TxpCheckBox(&form);
    box->SetCaption("&Activos");
    form.show();
    QApplication::setActiveWindow(&form);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_TRUE(box->Checked());
    // Without a position QTest clicks the centre of the widget. The box was checked by the space
    // bar, so this second toggle clears it.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(box->Checked());
}

TEST(TKsFecha, KeepsThePickedDateAndUnknownAfterCancel)
{
    QWidget form;
    auto *button = new TKsFecha(&form);
    // With no date chosen yet the calendar opens on today; the day picked here comes back as
    // day/month/year text.
    ExpectDialog pick([](QWidget &window) {
        auto &calendar = *window.findChild<QCalendarWidget *>();
        EXPECT_EQ(calendar.selectedDate(), QDate::currentDate());
        calendar.setSelectedDate(QDate(2012, 1, 31));
        Screenshot(window, "fecha-calendario");
        Press(window, "Aceptar");
    });
    button->click();
    EXPECT_EQ(button->Fecha(), "31/01/2012");

    // The second opening starts from the date kept by the first. Cancelling does not keep that
    // date: the button then reads "Unknown".
    ExpectDialog cancel([](QWidget &window) {
        EXPECT_EQ(window.findChild<QCalendarWidget *>()->selectedDate(), QDate(2012, 1, 31));
        Press(window, "X");
    });
    button->click();
    EXPECT_EQ(button->Fecha(), "Unknown");
    // After "Unknown" there is no date to start from, so the calendar is back on today.
    ExpectDialog again([](QWidget &window) {
        EXPECT_EQ(window.findChild<QCalendarWidget *>()->selectedDate(), QDate::currentDate());
        Press(window, "X");
    });
    button->click();
}

TEST(TKsFecha, TheLibrariesBuildsAcceptWithAPushButtonAndGiveAnEmptyDateFormatOne)
{
    const QString formatBefore = Formats().shortDateFormat;
    // The guard puts the shared format back however the test ends, so that later tests do not
    // inherit the blank one.
    const auto restore = qScopeGuard([&] { Formats().shortDateFormat = formatBefore; });
    const struct {
        const char *what;
        DateButtonEdition edition;
        const char *button, *picked;
    } cases[] = {
        {"package", DateButtonEdition::Package(), "xpButton1", ""},
        {"notes library", DateButtonEdition::NotesLibrary(), "BtnAceptar", ""},
        {"office library", DateButtonEdition::OfficeLibrary(), "BtnAceptar", "05/03/2017"},
    };
    for (const auto &[what, edition, button, picked] : cases) {
        SCOPED_TRACE(what);
        // Two spaces count as an empty format. It is set again in each round, because the office
        // library's round leaves "dd/MM/yyyy" behind.
        Formats().shortDateFormat = QStringLiteral("  ");
        QWidget form;
        auto *date = new TKsFecha(&form);
        date->SetEdition(edition);
        date->SetFecha(QStringLiteral("05/03/2017"));
        ExpectDialog pick([&](QWidget &window) {
            QWidget *accept = window.findChild<QWidget *>(QString::fromLatin1(button));
            // ASSERT leaves only this callback, not the test, and the dialog would then not be
            // answered by the Press below.
            ASSERT_NE(accept, nullptr);
            EXPECT_EQ(accept->geometry().size(), QSize(75, 25));
            // Looks for a push button anywhere in the window, so the package's dialog must contain
            // none at all.
            EXPECT_EQ(window.findChild<QPushButton *>() != nullptr, edition.pushButton);
            if (edition.pushButton)
                Screenshot(window, "fecha-calendario-libreria");
            Press(window, "Aceptar");
        });
        date->click();
        // Only the office library's build mends the empty format, so only there the date reads back as picked.
        EXPECT_EQ(date->Fecha() == QString::fromLatin1(picked), edition.fillsDateFormat) << date->Fecha().toStdString();
        // Both checks compare a match with the edition's flag. For the first two editions the date
        // must therefore differ from "", and the format must still not be the mended one.
        EXPECT_EQ(Formats().shortDateFormat == QStringLiteral("dd/MM/yyyy"), edition.fillsDateFormat);
    }
}

TEST(Buttons, LookRightInEveryState)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *plain = new TxpButton(&form);
    plain->SetCaption("&Aceptar");
    auto *disabled = new TxpButton(&form);
    disabled->SetCaption("&Cancelar");
    disabled->setEnabled(false);
    auto *box = new TxpCheckBox(&form);
    box->SetCaption("&Realizar Filtros");
    box->SetChecked(true);
    // The size hint is taken after the caption is set, so that the box is wide enough for its
    // text.
    box->setMinimumSize(box->sizeHint());
    for (QWidget *widget : {static_cast<QWidget *>(plain), static_cast<QWidget *>(disabled)})
        widget->setFixedSize(75, 25);
    layout->addWidget(plain);
    layout->addWidget(disabled);
    layout->addWidget(box);
    layout->addWidget(new TKsFecha(&form));
    layout->addWidget(new TKsHora(&form));
    form.show();
    Screenshot(form, "xp-botones");
}

} // namespace
} // namespace tavrin
