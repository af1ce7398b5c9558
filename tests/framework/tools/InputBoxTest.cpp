/*
 * Plays a person's part in the windows that SInputBox opens. Each test fills the box with names
 * and titles, hands ExpectDialog the steps to take on the window, and only then calls Execute. The
 * steps type, press keys and look at the focus, while the checks after Execute cover its result
 * and the values kept. Boxes are found by object name, "Edt" followed by the value's name.
 */
#include "framework/tools/SInputBox.h"
#include "platform/core/Errors.h"

#include "tests/platform/widgets/controls/Typing.h"
#include "tests/support/widgets/WindowTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace tavrin {
namespace {

// A missing box is reported here but still returned as null, so a caller that goes on to use the
// pointer has to check it.
QLineEdit *Edit(QWidget &dialog, const char *name)
{
    auto *edit = dialog.findChild<QLineEdit *>(name);
    EXPECT_NE(edit, nullptr) << name;
    return edit;
}

/// Gives the window the focus, as a person's click on it would.
void Activate(QWidget &dialog)
{
    dialog.activateWindow();
    // Focus belongs to the active window alone, so the hasFocus checks and the typing that follow
    // depend on this wait.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

TEST(InputBox, AsksEachValueAndHidesThoseMarked)
{
    SInputBox box;
    box.SetCaption("Conexión");
    // The trailing asterisk asks for a hidden value and is not part of the name: "CLAVE*" makes
    // the box EdtCLAVE, with password echo.
    box.SetNames({"USUARIO", "CLAVE*"});
    box.SetTitles({"Usuario", "Clave"});
    ExpectDialog answer([](QWidget &dialog) {
        Activate(dialog);
        EXPECT_EQ(WindowText(dialog).contains("Conexión"), true) << WindowText(dialog).toStdString();
        QLineEdit *user = Edit(dialog, "EdtUSUARIO");
        QLineEdit *password = Edit(dialog, "EdtCLAVE");
        // Inside the lambda, ASSERT leaves only the lambda. The test itself goes on after Execute.
        ASSERT_TRUE(user && password);
        EXPECT_EQ(user->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(user->hasFocus());
        QTest::keyClicks(user, "analista");
        QTest::keyClick(user, Qt::Key_Return);
        EXPECT_TRUE(password->hasFocus()) << "Enter goes to the next box";
        // Type is given no widget, which is why the focus on the password box is checked first.
        Type("S3creta-ñ");
        Screenshot(dialog, "inputbox-conexion");
        // Enter in the last box accepts the window, so Execute gives true without a button being
        // pressed.
        QTest::keyClick(password, Qt::Key_Return);
    });
    EXPECT_TRUE(box.Execute());
    EXPECT_EQ(box.Values(), QStringList({"analista", "S3creta-ñ"}));
    // Names are looked up without regard to case: "clave" finds CLAVE, and "Usuario" finds
    // USUARIO.
    EXPECT_EQ(box.GetValue("clave"), "S3creta-ñ");
    EXPECT_EQ(box.GetValue("Usuario"), "analista");
    try {
        (void)box.GetValue("EMPRESA");
        // Reached only if GetValue returns for an unknown name, which must raise an Error instead
        // of giving an empty text.
        ADD_FAILURE();
    } catch (const Error &error) {
        EXPECT_EQ(error.Message(), "Name request not Found");
    }
}

TEST(InputBox, TabWalksTheBoxesInOrderAndThenTheButtons)
{
    SInputBox box;
    box.SetNames({"PRIMERO", "SEGUNDO", "TERCERO", "CUARTO", "QUINTO*"});
    box.SetTitles({"Primero", "Segundo", "Tercero", "Cuarto", "Quinto"});
    QStringList stops;
    ExpectDialog answer([&](QWidget &dialog) {
        Activate(dialog);
        QLineEdit *first = Edit(dialog, "EdtPRIMERO");
        QLineEdit *last = Edit(dialog, "EdtQUINTO");
        ASSERT_TRUE(first && last);
        // An empty visible region means that the scroll area clips the box entirely, so the later
        // check proves that Tab scrolled.
        EXPECT_TRUE(last->visibleRegion().isEmpty()) << "five pairs do not fit";
        (void)TabStops(*first, 4);
        // Four Tabs from the first box lead to the fifth.
        ASSERT_TRUE(last->hasFocus());
        EXPECT_FALSE(last->visibleRegion().isEmpty()) << "the panel scrolls to the box that Tab reached";
        // The walk starts again from the first box. Seven Tabs give eight stops, the start
        // included: five boxes, two buttons and the first box once more.
        stops = TabStops(*first, 7);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(box.Execute());
    EXPECT_EQ(stops, QStringList({"EdtPRIMERO", "EdtSEGUNDO", "EdtTERCERO", "EdtCUARTO", "EdtQUINTO", "imgAceptar",
                                  "imgCancelar", "EdtPRIMERO"}));
}

TEST(InputBox, CancellingKeepsTheEarlierAnswers)
{
    SInputBox box;
    box.SetNames({"EMPRESA"});
    box.SetTitles({"Empresa"});
    box.SetValues({"1"});
    // Both ways of cancelling use the same box, so the second round also starts from the "1" that
    // the first had to leave alone.
    for (const bool escape : {false, true}) {
        ExpectDialog answer([&](QWidget &dialog) {
            Activate(dialog);
            QTest::keyClicks(Edit(dialog, "EdtEMPRESA"), "99");
            if (escape)
                QTest::keyClick(Edit(dialog, "EdtEMPRESA"), Qt::Key_Escape);
            else
                Press(dialog, "Cancelar");
        });
        EXPECT_FALSE(box.Execute());
        EXPECT_EQ(box.Values(), QStringList{"1"});
    }
}

TEST(InputBox, ManyValuesScrollAndEnterWalksThroughThem)
{
    SInputBox box;
    const QStringList names = {"PRIMERO", "SEGUNDO", "TERCERO", "CUARTO", "QUINTO"};
    box.SetNames(names);
    box.SetTitles({"Primero", "Segundo", "Tercero", "Cuarto", "Quinto"});
    ExpectDialog answer([&](QWidget &dialog) {
        Activate(dialog);
        auto *scroll = dialog.findChild<QScrollArea *>("pnlControles");
        ASSERT_NE(scroll, nullptr);
        EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0) << "five pairs do not fit";
        for (int index = 0; index < names.size(); ++index) {
            QWidget *focus = QApplication::focusWidget();
            // The focus is checked before typing, so a wrong Enter order stops the steps at the
            // index where it happened. Index 0 expects EdtPRIMERO and types "1" there.
            ASSERT_EQ(focus, Edit(dialog, ("Edt" + names[index]).toLatin1().constData())) << index;
            QTest::keyClicks(focus, QString::number(index + 1));
            if (index == 4)
                Screenshot(dialog, "inputbox-cinco");
            // The first four Enters move on to the next box; the fifth accepts the window.
            QTest::keyClick(focus, Qt::Key_Return);
        }
    });
    EXPECT_TRUE(box.Execute());
    EXPECT_EQ(box.Values(), QStringList({"1", "2", "3", "4", "5"}));
}

TEST(InputBox, AValueWithoutItsTitleIsRefused)
{
    SInputBox box;
    box.SetNames({"USUARIO", "CLAVE*"});
    box.SetTitles({"Usuario"});
    // The window answered here is the error message, not the input box: two names with one title
    // stop the box from being made.
    ExpectDialog error([](QWidget &dialog) {
        EXPECT_TRUE(WindowText(dialog).contains("Error inexperado! El mensaje es")) << WindowText(dialog).toStdString();
        Press(dialog, "Sí");
    });
    EXPECT_FALSE(box.Execute()) << "a window that could not be made is no answer";
    EXPECT_TRUE(box.Values().isEmpty());
}

} // namespace
} // namespace tavrin
