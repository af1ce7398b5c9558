/*
 * Exercises the calls for a single note, VerMenuNota and DelMenuNota, and the printing one,
 * PImprimirNota, on rows put in by plain SQL. The first two take wide texts and give a one-letter
 * answer through an output text: N when nothing changed, M after a change, B after a deletion. The
 * answers are compared with what the database then holds. The calls open their windows themselves,
 * so the handlers are set up beforehand.
 */
#include "notes/library/Delmire.h"
#include "components/notes/NoteEditor.h"
#include "framework/controls/SDBEdit.h"
#include "framework/controls/SDBLookupComboBox.h"
#include "notes/library/UDesNota.h"
#include "platform/core/Value.h"
#include "platform/report/ReportPreview.h"

#include "tests/notes/fixture/NotesServer.h"
#include "tests/support/widgets/WindowTest.h"

#include <QTest>

#include <gmock/gmock.h>

namespace tavrin {
namespace {

class DelmireOnBothEngines : public testing::TestWithParam<Engine> {};
INSTANTIATE_TEST_SUITE_P(Engines, DelmireOnBothEngines, BothEngines(), EngineName);

TEST_P(DelmireOnBothEngines, TheSingleNoteDialogAnswersWhatTheServerStored)
{
    NotesServer server(GetParam());
    // Form name and number together lead the calls to this note: FrmEmpleados and 7. DIRECTOR
    // opens it below, although ANALISTA stands in it both as its user and as the alternate.
    server.Sql().ExecSQL(
        QStringLiteral("INSERT INTO GN_NOTAS (FOR_NOTA, RMT_NOTA, TEM_NOTA, TIP_ALER, USU_NOTA, "
                       "USU_ALTE, ALE_NOTA, ACT_USUA, ACT_ESTA) VALUES ('FrmEmpleados', 7, 'Original', "
                       "'U', 'ANALISTA', 'ANALISTA', 'N', 'ANALISTA', 'A')"));
    const std::unique_ptr<SDCOMConnection> connection = server.Connect(QStringLiteral("DIRECTOR"));
    const WideText user(QStringLiteral("DIRECTOR"));
    const WideText form(QStringLiteral("frmempleados"));

    // The order matters. Both passes open the same row and expect the subject Original at the
    // start, so Cerrar, which leaves it alone, has to come before Aplicar, which stores CAMBIADO.
    const struct {
        const char *button;
        const char *answer;
        const char *subject;
        const char *state;
    } cases[] = {
        {"Cerrar", "N", "Original", "A"},
        {"Aplicar", "M", "CAMBIADO", "M"},
    };
    for (const auto &[button, answer, subject, state] : cases) {
        SCOPED_TRACE(button);
        ExpectDialog edit([button = QString::fromLatin1(button)](QWidget &dialog) {
            auto *subjectEdit = dialog.findChild<SDBEdit *>();
            ASSERT_NE(subjectEdit, nullptr);
            EXPECT_EQ(subjectEdit->text().trimmed(), QStringLiteral("Original"));
            const auto *alternate = dialog.findChild<SDBLookupComboBox *>();
            ASSERT_NE(alternate, nullptr);
            EXPECT_THAT(alternate->currentText().toStdString(), testing::EndsWith(" - ANALISTA"))
                << "the alternate user shows by name and code";
            // With everything selected, the typed text replaces the old subject instead of being
            // added to it. Both passes type the same, so Cerrar must drop it, while Aplicar stores
            // it in capitals: Cambiado becomes CAMBIADO.
            subjectEdit->setFocus();
            subjectEdit->selectAll();
            QTest::keyClicks(subjectEdit, QStringLiteral("Cambiado"));
            Screenshot(dialog, QStringLiteral("nota-unica"));
            Press(dialog, button);
        });
        WideText result;
        VerMenuNota(connection.get(), user.Get(), form.Get(), 7, result.Out());
        EXPECT_EQ(result.Text(), QString::fromLatin1(answer));
        const RowSet row = server.Sql().Select(QStringLiteral("SELECT TEM_NOTA, ACT_ESTA, ACT_USUA FROM GN_NOTAS"));
        ASSERT_EQ(row.RowCount(), 1);
        EXPECT_EQ(ToText(row.Value(0, 0)).trimmed(), QString::fromLatin1(subject));
        EXPECT_EQ(ToText(row.Value(0, 1)).trimmed(), QString::fromLatin1(state));
    }

    WideText removed;
    // No dialog handler is set up for this call: it deletes directly, unlike the button Borrar in
    // the next test, which asks first.
    DelMenuNota(connection.get(), user.Get(), form.Get(), 7, removed.Out());
    EXPECT_EQ(removed.Text(), "B") << "the screen name matches in any case";
    EXPECT_EQ(server.Count(QStringLiteral("SELECT COUNT(*) FROM GN_NOTAS")), 0);
}

TEST_P(DelmireOnBothEngines, TheSingleNoteDialogDeletesOnlyWhenTheUserSaysSo)
{
    NotesServer server(GetParam());
    server.Sql().ExecSQL(
        QStringLiteral("INSERT INTO GN_NOTAS (FOR_NOTA, RMT_NOTA, TEM_NOTA, TIP_ALER, USU_NOTA, "
                       "USU_ALTE, ALE_NOTA, ACT_USUA, ACT_ESTA) VALUES ('FrmEmpleados', 3, 'Borrable', "
                       "'U', 'ANALISTA', 'ANALISTA', 'N', 'ANALISTA', 'A')"));
    // The file row carries the same form and number as the note, so deleting the note has to take
    // it along.
    server.Sql().ExecSQL(QStringLiteral("INSERT INTO GN_NFILE (FOR_NOTA, RMT_NOTA, RUT_FILE) VALUES ('FrmEmpleados', "
                                        "3, '/tmp/acta.pdf')"));
    const std::unique_ptr<SDCOMConnection> connection = server.Connect(QStringLiteral("ANALISTA"));
    const WideText user(QStringLiteral("ANALISTA"));
    const WideText form(QStringLiteral("FRMEMPLEADOS"));
    // No comes first because it leaves the note for the second pass; after Sí there is nothing to
    // open. `left` is the row count expected in both tables: 1 and 1, then 0 and 0.
    const struct {
        const char *press;
        const char *answer;
        qint64 left;
    } cases[] = {{"No", "N", 1}, {"Sí", "B", 0}};
    for (const auto &[press, answer, left] : cases) {
        SCOPED_TRACE(press);
        ExpectDialog dialog("Borrar");
        ExpectDialog question([press = press](QWidget &box) {
            EXPECT_THAT(WindowText(box).toStdString(), testing::HasSubstr("Está Seguro que Desea Eliminar la Nota?"));
            EXPECT_THAT(WindowText(box).toStdString(), testing::HasSubstr("Notas Tavrin HCM"));
            Press(box, QString::fromUtf8(press));
        });
        WideText result;
        VerMenuNota(connection.get(), user.Get(), form.Get(), 3, result.Out());
        EXPECT_TRUE(question.Seen());
        EXPECT_EQ(result.Text(), QString::fromLatin1(answer));
        EXPECT_EQ(server.Count(QStringLiteral("SELECT COUNT(*) FROM GN_NOTAS")), left);
        EXPECT_EQ(server.Count(QStringLiteral("SELECT COUNT(*) FROM GN_NFILE")), left);
    }
}

TEST(Delmire, PrintingShowsTheStatementsNotesInThePreview)
{
    NotesServer server(Engine::SQLite);
    // A piece of 22 characters, 400 times over, makes 8800 characters, too many for one page. FIN
    // marks the end, so a text cut short is noticed.
    const QString longText = QString(QStringLiteral("texto libre muy largo ")).repeated(400) + QStringLiteral("FIN");
    server.Sql().ExecSQL(QStringLiteral("INSERT INTO GN_NOTAS (FOR_NOTA, RMT_NOTA, TEM_NOTA, LIT_NOTA, TIP_ALER, "
                                        "USU_NOTA, USU_ALTE, ALE_NOTA, ACT_USUA, ACT_ESTA) VALUES ('FrmEmpleados', 1, "
                                        "'Asunto corto', '%1', 'U', 'ANALISTA', 'ANALISTA', 'N', 'ANALISTA', 'A')")
                             .arg(longText));
    const std::unique_ptr<SDCOMConnection> connection = server.Connect(QStringLiteral("ANALISTA"));
    const WideText user(QStringLiteral("ANALISTA"));
    const WideText form(QStringLiteral("FrmEmpleados"));
    const WideText none;
    const WideText statement(QStringLiteral("SELECT * FROM GN_NOTAS WHERE FOR_NOTA = :P_FOR_NOTA"));
    // This statement names P_FOR_NOTA but not P_USU_NOTA. The call must fail before a preview
    // opens, as no handler is waiting for one yet.
    EXPECT_THROW(PImprimirNota(nullptr, connection.get(), user.Get(), form.Get(), none.Get(), none.Get(), none.Get(),
                               statement.Get()),
                 DatabaseError)
        << "the statement must name both parameters";
    const WideText complete(
        QStringLiteral("SELECT * FROM GN_NOTAS WHERE FOR_NOTA = :P_FOR_NOTA AND USU_NOTA = :P_USU_NOTA"));
    ExpectDialog preview([](QWidget &dialog) {
        auto *pages = qobject_cast<ReportPreview *>(&dialog);
        ASSERT_NE(pages, nullptr);
        const PreparedReport &report = pages->Report();
        ASSERT_GE(report.pages.size(), 2u) << "the long text runs over to the next page";
        QString all;
        // The title and the user are looked for page by page, since they are repeated on each one,
        // while the note's own text is gathered across the pages and judged as a whole.
        for (int page = 0; page < int(report.pages.size()); ++page) {
            const QString text = report.PageText(page).join(u' ');
            EXPECT_TRUE(text.contains(QStringLiteral("NOTAS TAVRIN HCM"))) << page;
            EXPECT_TRUE(text.contains(QStringLiteral("Usuario: ANALISTA"))) << page;
            all += text + u' ';
        }
        EXPECT_TRUE(all.contains(QStringLiteral("Asunto corto")));
        EXPECT_TRUE(all.contains(QStringLiteral("FIN"))) << "no text is lost at the page break";
        // One libre for each of the 400 repetitions: fewer would mean lost lines, more would mean
        // lines printed on both sides of a break.
        EXPECT_EQ(all.count(QStringLiteral("libre")), 400);
        Screenshot(dialog, QStringLiteral("notas-reporte"));
        dialog.close();
    });
    PImprimirNota(nullptr, connection.get(), user.Get(), form.Get(), none.Get(), none.Get(), none.Get(),
                  complete.Get());
    EXPECT_TRUE(preview.Seen());
}

} // namespace
} // namespace tavrin
