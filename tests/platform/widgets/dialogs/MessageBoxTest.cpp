/*
 * Checks the answers, keys, captions and pictures of the message box, how ShowModal deals with a
 * dialog that throws, and the guard that watches for dialogs in tests. ShowMessageBox blocks until
 * the box is closed, so each test first creates an ExpectDialog whose handler acts on the box once
 * it is up. The value that comes back is then compared with the button that was pressed. The guard
 * tests turn this round: they misuse the guard and expect the failure it reports.
 */
#include "platform/widgets/MessageBox.h"
#include "platform/core/Errors.h"
#include "tests/support/core/Sandbox.h"
#include "tests/support/widgets/WindowTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

namespace tavrin {
namespace {

using testing::HasSubstr;

using enum MessageButton;

// Gives the captions of the visible buttons without the & that marks a shortcut key. They are
// sorted, so expected lists are alphabetical and do not depend on how the platform arranges
// buttons.
QStringList Captions(const QWidget &box)
{
    QStringList captions;
    for (const QAbstractButton *button : box.findChildren<QAbstractButton *>()) {
        if (button->isVisible())
            captions.append(button->text().remove('&'));
    }
    captions.sort();
    return captions;
}

TEST(MessageBox, AnswersTheButtonClicked)
{
    const struct {
        MessageButtons buttons;
        const char *press;
        MessageButton answer;
    } cases[] = {
        {Yes | No, "Sí", Yes},
        {Yes | No, "No", No},
        {Ok | Cancel, "Aceptar", Ok},
        {Ok | Cancel, "Cancelar", Cancel},
        {Abort | Retry | Ignore, "Anular", Abort},
        {Abort | Retry | Ignore, "Reintentar", Retry},
        {Abort | Retry | Ignore, "Omitir", Ignore},
        {Yes | No | All, "Todos", All},
    };
    for (const auto &[buttons, press, answer] : cases) {
        // Declared inside the loop, so each box has an expectation of its own, which ends before
        // the next round.
        ExpectDialog click([&](QWidget &box) { QTest::mouseClick(FindButton(box, press), Qt::LeftButton); });
        EXPECT_EQ(ShowMessageBox("¿Liquidar la nómina?", MessageKind::Confirmation, buttons), answer) << press;
    }
}

TEST(MessageBox, AnswersEnterAndEscape)
{
    // Enter gives the first button of each set here. Escape gives Cancel where there is one, even
    // beside No; otherwise No, and with Ok alone, Ok. Key_Return is the main key and Key_Enter the
    // one on the keypad.
    const struct {
        MessageButtons buttons;
        Qt::Key key;
        MessageButton answer;
    } cases[] = {
        {Ok | Cancel, Qt::Key_Return, Ok},
        {Ok | Cancel, Qt::Key_Escape, Cancel},
        {Yes | No, Qt::Key_Enter, Yes},
        {Yes | No, Qt::Key_Escape, No},
        {Yes | No | Cancel, Qt::Key_Escape, Cancel},
        {unsigned(Ok), Qt::Key_Escape, Ok},
        {Retry | Cancel, Qt::Key_Return, Retry},
    };
    for (const auto &[buttons, key, answer] : cases) {
        // A key goes to the widget with the focus, normally a button, and to the box itself when
        // nothing has the focus.
        ExpectDialog type([&](QWidget &box) { QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, key); });
        EXPECT_EQ(ShowMessageBox("Se perderán los cambios.", MessageKind::Warning, buttons), answer)
            << buttons << " " << key;
    }
}

TEST(MessageBox, EnterPressesTheButtonThatTheQuestionNames)
{
    // The last case prefers Cancel, which is not among the buttons shown: the preference is then
    // ignored and Enter presses Yes.
    const struct {
        MessageButtons buttons;
        MessageButton preferred;
        MessageButton answer;
    } cases[] = {
        {Ok | Cancel, Cancel, Cancel},
        {Yes | No, No, No},
        {Yes | No, Cancel, Yes},
    };
    for (const auto &[buttons, preferred, answer] : cases) {
        ExpectDialog type(
            [](QWidget &box) { QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, Qt::Key_Return); });
        EXPECT_EQ(ShowMessageBox("¿Continuar?", MessageKind::Confirmation, buttons, {}, nullptr, preferred), answer)
            << buttons << " " << unsigned(preferred);
    }
}

TEST(MessageBox, WithoutCancelOrNoEscapeLeavesTheQuestionOpen)
{
    // None of Abort, Retry and Ignore stands for Escape, so the key must not close the box. The
    // handler then has to press a button itself, or ShowMessageBox would not return.
    ExpectDialog type([](QWidget &box) {
        QTest::keyClick(&box, Qt::Key_Escape);
        EXPECT_TRUE(box.isVisible());
        Press(box, "Omitir");
    });
    EXPECT_EQ(ShowMessageBox("No se pudo leer el archivo.", MessageKind::Error, Abort | Retry | Ignore), Ignore);
}

TEST(MessageBox, ShowsTheKindsPictureCaptionAndSpanishButtons)
{
    // The last case asks for no button at all and still gets "Aceptar", so the box can be closed.
    const struct {
        MessageKind kind;
        MessageButtons buttons;
        const char *title;
        QStringList captions;
    } cases[] = {
        {MessageKind::Information, unsigned(Ok), "Información", {"Aceptar"}},
        {MessageKind::Warning, Ok | Cancel, "Advertencia", {"Aceptar", "Cancelar"}},
        {MessageKind::Error, Abort | Retry | Ignore, "Error", {"Anular", "Omitir", "Reintentar"}},
        {MessageKind::Confirmation, Yes | No | Cancel | All, "Confirmación", {"Cancelar", "No", "Sí", "Todos"}},
        {MessageKind::Information, unsigned(None), "Información", {"Aceptar"}},
    };
    for (const auto &[kind, buttons, title, captions] : cases) {
        ExpectDialog look([&](QWidget &box) {
            EXPECT_EQ(box.windowTitle(), title);
            EXPECT_EQ(Captions(box), captions) << title;
            // Pictures are compared pixel by pixel, so the box must use the picture of its kind at
            // size 32.
            EXPECT_EQ(static_cast<QMessageBox &>(box).iconPixmap().toImage(), MessagePicture(kind, 32).toImage())
                << title;
            // The <no> must come through as written: the message is plain text, and rich text
            // would take it for a tag.
            EXPECT_THAT(WindowText(box).toStdString(), HasSubstr("El empleado 1020 <no> tiene contrato."));
            Screenshot(box, QStringLiteral("messagebox-%1").arg(int(kind)));
            QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, Qt::Key_Return);
        });
        ShowMessageBox("El empleado 1020 <no> tiene contrato.", kind, buttons);
    }
}

TEST(MessageBox, BreaksTheLinesWhereTheMessageHasACarriageReturn)
{
    ExpectDialog look([](QWidget &box) {
        // Qt gives this object name to the label that holds the text of a QMessageBox.
        const auto *label = box.findChild<QLabel *>("qt_msgbox_label");
        ASSERT_TRUE(label);
        // A lone carriage return breaks the line, and one followed by a line feed counts as a
        // single break: "\r\r" gives two breaks and "\r\n" gives one.
        EXPECT_EQ(label->text(), "No se pudo conectar.\n\nComputerName: SRV01\nServer Name: X.Y");
        Screenshot(box, "messagebox-lineas");
        Press(box, "Aceptar");
    });
    ShowMessageBox("No se pudo conectar.\r\rComputerName: SRV01\r\nServer Name: X.Y", MessageKind::Error, unsigned(Ok));
}

TEST(MessageBox, TakesTheCaptionGiven)
{
    ExpectDialog look([](QWidget &box) {
        // The caption passed in replaces "Información", the title this kind has by default.
        EXPECT_EQ(box.windowTitle(), "Nómina");
        Press(box, "Aceptar");
    });
    EXPECT_EQ(ShowMessageBox("Listo.", MessageKind::Information, unsigned(Ok), "Nómina"), Ok);
}

TEST(MessageBox, PicturesAreDrawn)
{
    for (const MessageKind kind :
         {MessageKind::Information, MessageKind::Warning, MessageKind::Error, MessageKind::Confirmation}) {
        const QImage picture = MessagePicture(kind, 32).toImage();
        EXPECT_EQ(picture.size(), QSize(32, 32));
        // The centre must be painted and the corner left transparent, so neither a blank picture
        // nor a filled square passes.
        EXPECT_NE(picture.pixelColor(16, 16).alpha(), 0) << int(kind);
        EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0) << int(kind);
    }
    EXPECT_NE(MessagePicture(MessageKind::Error, 32).toImage(), MessagePicture(MessageKind::Warning, 32).toImage());
}

/// Fails the first time it is shown, as a faulty form might.
class FailingDialog : public QDialog {
protected:
    // The base class runs first, so the error comes while the dialog is being shown. The flag is
    // set before the throw, which lets the next showing succeed.
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        if (!failed_) {
            failed_ = true;
            throw DatabaseError("La conexión se perdió.");
        }
    }

private:
    bool failed_ = false;
};

TEST(ShowModal, AnErrorGoesToTheHandlerAndLeavesNothingModal)
{
    QStringList reported;
    SetErrorHandler([&](const std::exception &error) { reported.append(MessageOf(error)); });
    FailingDialog dialog;
    // The exception does not reach the caller: ShowModal reports it, closes the dialog and answers
    // Rejected.
    EXPECT_EQ(ShowModal(dialog), QDialog::Rejected);
    EXPECT_EQ(reported, QStringList{"La conexión se perdió."});
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The same dialog works again afterwards.
    ExpectDialog accept([](QWidget &shown) { static_cast<QDialog &>(shown).accept(); });
    // failed_ is already true, so this showing does not throw and the handler can accept the
    // dialog.
    EXPECT_EQ(ShowModal(dialog), QDialog::Accepted);
}

} // namespace
} // namespace tavrin

namespace tavrin {
namespace {

// The guard of the window tests, seen from a test that gets it wrong.

TEST(DialogGuard, AnUnexpectedDialogFailsTheTestWithItsTextAndIsClosed)
{
    // The macro passes only when its statement causes exactly one non-fatal failure containing
    // this text. No ExpectDialog is declared, so the guard itself has to close the box, or
    // ShowMessage would not return.
    EXPECT_NONFATAL_FAILURE(ShowMessage("El periodo 2024-03 está cerrado."),
                            "An unexpected dialog appeared:\n«Información»\nEl periodo 2024-03 está cerrado.");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(DialogGuard, ADialogLeftOpenAfterItsAnswerFailsTheTest)
{
    // The handler does nothing on purpose. The guard must notice that the box is still open,
    // report it and close it.
    EXPECT_NONFATAL_FAILURE(
        {
            ExpectDialog ignore([](QWidget &) {});
            ShowMessage("Listo.");
        },
        "A dialog stayed open after it was answered");
}

TEST(DialogGuard, AnExpectedDialogThatNeverCameFailsTheTest)
{
    // The failure comes when the expectation is destroyed unused. The braces make that happen
    // inside the macro, where it is caught.
    EXPECT_NONFATAL_FAILURE({ ExpectDialog never("Aceptar"); }, "An expected dialog never appeared");
}

} // namespace
} // namespace tavrin
