/*
 * Opens the error and debug windows, works them with mouse and keyboard, and checks their texts,
 * sizes, tab order and hidden passwords. The Show functions wait until their window closes, so a
 * test first creates an ExpectDialog with the steps that inspect and close the window, and only
 * then makes the call. Tests of highlighting and masking build the debug form themselves and need
 * no such helper. The last test starts the headless program as a process of its own and reads what
 * it wrote.
 */
#include "framework/dataaccess/forms/MessageForms.h"
#include "tests/support/core/Sandbox.h"
#include "tests/support/widgets/WindowTest.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::HasSubstr;
using testing::Not;

// The window must have a text box of this name; the result of the search is used without a check.
QString MemoText(const QWidget &window, const char *name)
{
    return window.findChild<QPlainTextEdit *>(name)->toPlainText();
}

TEST(ErrorMessage, DetailsButtonTogglesTheHeightAndItsCaption)
{
    ExpectDialog look([](QWidget &dialog) {
        auto *details = dialog.findChild<QPushButton *>("btnDetalles");
        auto *memo = dialog.findChild<QPlainTextEdit *>("memErrorMessage");
        EXPECT_EQ(dialog.windowTitle(), "Error al aplicar");
        EXPECT_EQ(dialog.findChild<QLabel *>("lblNormalMessage")->text(), "No se guardó el contrato.");
        // Indexed by the number of clicks made: closed at first, open after one, closed again
        // after two.
        const struct {
            int height;
            const char *caption;
            bool memoShown;
        } states[] = {
            {Fmessage::MinimizedHeight, "Detalles >>", false},
            {Fmessage::MaximizedHeight, "Detalles <<", true},
            {Fmessage::MinimizedHeight, "Detalles >>", false},
        };
        // The first pass checks the window before any click. The third looks the same as the
        // first, so it takes no picture.
        for (int click = 0; click < 3; ++click) {
            if (click > 0)
                QTest::mouseClick(details, Qt::LeftButton);
            EXPECT_EQ(dialog.height(), states[click].height) << "after " << click << " clicks";
            EXPECT_EQ(details->text(), states[click].caption) << "after " << click << " clicks";
            EXPECT_EQ(memo->isVisible(), states[click].memoShown) << "after " << click << " clicks";
            if (click < 2)
                Screenshot(dialog, click == 0 ? "frmmessage" : "frmmessage-detalles");
        }
        // The details were hidden again by the second click, but the text stays in the box. The
        // list items became lines.
        EXPECT_EQ(memo->toPlainText(), "ORA-00001: restricción única violada\nTabla NM_CONTR");
        // Closes the window; without this the ShowErrorMessage call below would not return.
        Press(dialog, "Aceptar");
    });
    ShowErrorMessage("Error al aplicar", "No se guardó el contrato.",
                     QStringList{"ORA-00001: restricción única violada", "Tabla NM_CONTR"});
}

TEST(ErrorMessage, TabReachesTheDetailsOnlyWhileTheyShow)
{
    // Filled while the window is open and compared after it has closed.
    QStringList hidden;
    QStringList shown;
    ExpectDialog look([&](QWidget &dialog) {
        dialog.activateWindow();
        // Key presses reach the focused control of the active window, so the tab order cannot be
        // read before this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto *ok = dialog.findChild<QPushButton *>("btnOk");
        ASSERT_TRUE(ok);
        // Two steps give three names, the start included. Coming back to btnOk shows that the
        // round is complete and the hidden box is left out; with the details open it takes three
        // steps.
        hidden = TabStops(*ok, 2);
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnDetalles"), Qt::LeftButton);
        shown = TabStops(*ok, 3);
        Press(dialog, "Aceptar");
    });
    ShowErrorMessage("Error al aplicar", "No se guardó el contrato.", QString("ORA-00001: restricción única violada"));
    EXPECT_EQ(hidden, QStringList({"btnOk", "btnDetalles", "btnOk"}));
    EXPECT_EQ(shown, QStringList({"btnOk", "btnDetalles", "memErrorMessage", "btnOk"}));
}

TEST(ErrorMessage, ALongMessageIsNeverCut)
{
    const QString message = "No se pudo liquidar la nómina del periodo 2024-03 porque el empleado 1020 no tiene "
                            "un contrato vigente en la empresa 1 ni una cuenta bancaria registrada.";
    ExpectDialog look([&](QWidget &dialog) {
        const auto *label = dialog.findChild<QLabel *>("lblNormalMessage");
        // heightForWidth gives the height the wrapped text needs at the label's present width, so
        // a label at least that tall shows all its lines.
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        EXPECT_LE(label->geometry().right(), dialog.width());
        Screenshot(dialog, "frmmessage-largo");
        Press(dialog, "Aceptar");
    });
    ShowErrorMessage("Nómina", message, QString("detalle"));
}

TEST(DebugMessage, ShowsThePageOfThePictureClicked)
{
    // An empty list is replaced by a fixed sentence; otherwise its items become the lines of the
    // page.
    const struct {
        QStringList parameters, additional;
        const char *picture;
        const char *shown;
    } cases[] = {
        {{}, {}, "imgGeneral", "SELECT *\nFROM NM_CONTR"},
        {{}, {}, "imgParametros", "No hay ningún parámetro!"},
        {{"P_EMPRESA: 1", "P_NOMBRE: \"\""}, {}, "imgParametros", "P_EMPRESA: 1\nP_NOMBRE: \"\""},
        {{}, {}, "imgAdicional", "No hay información adicional"},
        {{}, {"Company: 1", "Criteria: None"}, "imgAdicional", "Company: 1\nCriteria: None"},
    };
    for (const auto &[parameters, additional, picture, shown] : cases) {
        ExpectDialog look([&](QWidget &dialog) {
            EXPECT_EQ(dialog.findChild<QLabel *>("lblTitulo")->text(), "SClientDataSet cdsContratos. Debug mode.");
            // Before any click the window already shows the statement, so the clicks that follow
            // are what changes the page.
            EXPECT_EQ(MemoText(dialog, "Msg"), "SELECT *\nFROM NM_CONTR");
            QTest::mouseClick(dialog.findChild<QWidget *>(picture), Qt::LeftButton);
            EXPECT_EQ(MemoText(dialog, "Msg"), shown) << picture;
            if (QString(shown).startsWith("P_EMPRESA"))
                Screenshot(dialog, "frmdebugmsg-parametros");
            // Closes the window so that ShowDebugMessage returns and the next case can begin.
            QTest::mouseClick(dialog.findChild<QWidget *>("imgCerrar"), Qt::LeftButton);
        });
        ShowDebugMessage("SClientDataSet cdsContratos. Debug mode.", {"SELECT *", "FROM NM_CONTR"}, parameters,
                         additional, "Parámetros");
    }
}

TEST(DebugMessage, LightsThePictureUnderThePointerOnly)
{
    TFrmDebugMsg form;
    form.SetTexts("Componente invocado: qryNomina.", {"SELECT 1"}, {}, {}, "Parámetros");
    form.show();
    // Mouse events need a window that is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto *parameters = form.findChild<QWidget *>("imgParametros");
    // Starting over the text box makes the next move a true entry into the picture. Going back
    // there later makes a true exit, which has to put the light out.
    QTest::mouseMove(form.findChild<QWidget *>("Msg"));
    QTest::mouseMove(parameters);
    EXPECT_TRUE(parameters->property("highlighted").toBool());
    EXPECT_FALSE(form.findChild<QWidget *>("imgGeneral")->property("highlighted").toBool());
    Screenshot(form, "frmdebugmsg-resaltado");
    QTest::mouseMove(form.findChild<QWidget *>("Msg"));
    EXPECT_FALSE(parameters->property("highlighted").toBool());
    EXPECT_EQ(form.ParametersTitle(), "Parámetros");
    // The form is not a full rectangle: its top left corner is cut away, while a point on the top
    // edge further in belongs to it.
    EXPECT_FALSE(form.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(form.mask().contains(QPoint(262, 1)));
}

TEST(DebugMessage, MasksPasswords)
{
    TFrmDebugMsg form;
    // The secrets come in two forms, as the value of a parameter and inside a connection text. The
    // pages must hide both.
    form.SetTexts("Componente invocado: qryLogin.", {"SELECT * FROM GN_USUAR WHERE CLAVE = :P_CLAVE"},
                  {"P_USUARIO: ana", "P_CLAVE: s3creta"}, {"Usando servidor: Password=m4s.s3creta;User=ana"},
                  "Parámetros");
    form.SelectPage(TFrmDebugMsg::Page::Parameters);
    EXPECT_EQ(MemoText(form, "Msg"), "P_USUARIO: ana\nP_CLAVE: ********");
    form.SelectPage(TFrmDebugMsg::Page::Additional);
    // The mask stops at the semicolon, so User=ana after it stays readable.
    EXPECT_EQ(MemoText(form, "Msg"), "Usando servidor: Password=********;User=ana");
    form.SelectPage(TFrmDebugMsg::Page::General);
    // The statement holds the name of the parameter and not its value, so nothing in it is masked.
    EXPECT_EQ(MemoText(form, "Msg"), "SELECT * FROM GN_USUAR WHERE CLAVE = :P_CLAVE");
}

TEST(HeadlessWindows, WriteToStandardErrorWithoutPasswordsAndReturn)
{
    QProcess process;
    process.start(BuiltPath("headless-windows"), {});
    // Nobody is there to close a window, so a call that waits for an answer would show up as this
    // time running out after 20 seconds.
    ASSERT_TRUE(process.waitForFinished(20000)) << "a window waited for an answer";
    const std::string errors = process.readAllStandardError().toStdString();
    const std::string output = process.readAllStandardOutput().toStdString();
    EXPECT_EQ(process.exitCode(), 0) << errors;
    EXPECT_THAT(errors, HasSubstr("Componente invocado: qryEmpleados."));
    EXPECT_THAT(errors, HasSubstr("WHERE EMP_CODI = :P_EMPRESA"));
    EXPECT_THAT(errors, HasSubstr("P_EMPRESA: 1"));
    EXPECT_THAT(errors, HasSubstr("P_CLAVE: ********"));
    // The three passwords passed in all contain this word, so one search covers the parameters and
    // the connection text.
    EXPECT_THAT(errors, Not(HasSubstr("s3creta")));
    EXPECT_THAT(errors, HasSubstr("No se pudo abrir la base de datos."));
    EXPECT_THAT(errors, HasSubstr("¿Cerrar el periodo?"));
    // The line break belongs to the expected text, so an answer such as 21 would not pass for 2.
    EXPECT_THAT(output, HasSubstr("box=2\n"));
    EXPECT_THAT(output, HasSubstr("confirmation=2\n"));
    EXPECT_THAT(output, HasSubstr("error=1\n"));
}

} // namespace
} // namespace tavrin
