/*
 * Drives a screen's notes through their model, window, library calls and button, on both database
 * engines where storage matters. Notes joins a connection for one user to a model; Show picks the
 * screen's own notes or those of one record and comes before Write, which posts a note and answers
 * its number. Two Notes on one server act as two users. Modal windows are answered by an
 * ExpectDialog set up before the call that opens them. Stored rows are read back through the
 * server's own SQL access, independent of the model that wrote them.
 */
#include "components/buttons/KsFecha.h"
#include "components/notes/KNotas.h"
#include "components/notes/NoteEditor.h"
#include "components/notes/NoteModel.h"
#include "components/notes/UNotas.h"
#include "framework/controls/SDBNavigator.h"
#include "notes/library/Delmire.h"
#include "platform/core/Format.h"
#include "platform/core/Paths.h"
#include "platform/core/Value.h"
#include "platform/data/ClientDataSet.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/FileDialog.h"

#include <QTabWidget>
#include <QToolButton>

#include "tests/notes/fixture/NotesServer.h"
#include "tests/platform/desktop/mail/SmtpRecorder.h"
#include "tests/support/core/Sandbox.h"
#include "tests/support/widgets/WindowTest.h"

#include <QAction>
#include <QChildEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QTest>

#include <gmock/gmock.h>

#include <set>

namespace tavrin {
namespace {

const QString Form = QStringLiteral("FrmEmpleados");

/// A screen's notes as one edition keeps them, on its user's connection.
struct Notes {
    Notes(NotesServer &server, const QString &user, NotesEdition edition = NotesEdition::Package())
        : connection(server.Connect(user)), model(edition)
    {
        model.AsignarRSvr(connection.get());
        model.FUsuario = user;
        model.FNombreForma = Form;
    }

    // With no arguments the list holds the notes of the screen itself; with a pair such as
    // COD_EMPL and 42 it holds those of that record. The pair is also left in the model, and new
    // notes are stored under it.
    void Show(const QString &field = {}, const QString &value = {})
    {
        model.FNombreCampo = field;
        model.FTemaCampo = value;
        model.GenerarSqlForma(model.FUsuario, Form, field, value);
    }

    /// Writes a new note and answers its number.
    int Write(const QString &subject, const QString &type = QStringLiteral("U"))
    {
        SClientDataSet &notes = model.QryGnNotas;
        notes.Append();
        // An empty subject is not written at all, so that whatever the model put there on Append
        // remains: for the record 42 that is "42".
        if (!subject.isEmpty())
            notes[QStringLiteral("TEM_NOTA")].SetAsString(subject);
        notes[QStringLiteral("TIP_ALER")].SetAsString(type);
        notes.Post();
        // Read only after Post, because saving can still change the number when another user has
        // taken it.
        return model.FRMT_NOTA;
    }

    bool Exist(const QString &field = {}, const QString &value = {})
    {
        // The library call takes its texts by pointer, so each is kept in a local that lives until
        // the call is over.
        const WideText user(model.FUsuario);
        const WideText form(Form);
        const WideText name(field);
        const WideText text(value);
        const WideText alias;
        return PExistenNotas(nullptr, connection.get(), user.Get(), form.Get(), name.Get(), text.Get(), alias.Get());
    }

    QStringList Subjects()
    {
        QStringList subjects;
        SClientDataSet &notes = model.QryGnNotas;
        // Walking the list leaves it at its end, so a caller that needs the current note must read
        // it before this or find it again.
        for (notes.First(); !notes.Eof(); notes.Next())
            subjects.append(notes[QStringLiteral("TEM_NOTA")].AsString().trimmed());
        // Sorted here so that the comparisons do not depend on the order in which the server lists
        // the notes.
        subjects.sort();
        return subjects;
    }

    // Declared before the model, which is given only a plain pointer to it: the connection is thus
    // built first and destroyed last.
    std::unique_ptr<SDCOMConnection> connection;
    TNoteModel model;
};

TEST(NotesWindow, TheLibrarysWindowCarriesItsOwnBuildOfTheDateButton)
{
    // Without an argument the window takes the package's edition. The edition passed to a window
    // must reach the date button on its page, where the two differ.
    const TFrmNotas package;
    const TFrmNotas library(NotesEdition::Library());
    EXPECT_FALSE(package.notePage->fechaBoton->Edition().pushButton);
    EXPECT_TRUE(library.notePage->fechaBoton->Edition().pushButton);
    EXPECT_FALSE(library.notePage->fechaBoton->Edition().fillsDateFormat);
}

class NotesOnBothEngines : public testing::TestWithParam<Engine> {};
INSTANTIATE_TEST_SUITE_P(Engines, NotesOnBothEngines, BothEngines(), EngineName);

TEST_P(NotesOnBothEngines, EachEditionReadsTheOtherEditionsNotesWithTheVisibilityRules)
{
    NotesServer server(GetParam());
    // The analyst works with the package's edition and the director below with the library's, both
    // on the same tables, so each reads rows that the other wrote.
    Notes analyst(server, QStringLiteral("ANALISTA"));
    analyst.Show();
    EXPECT_EQ(analyst.Write(QStringLiteral("Propia de pantalla")), 1);
    EXPECT_EQ(analyst.Write(QStringLiteral("Genérica de pantalla"), QStringLiteral("G")), 2);
    analyst.Show(QStringLiteral("COD_EMPL"), QStringLiteral("42"));
    EXPECT_EQ(analyst.Write({}), 3) << "a record note starts with the value as its subject";

    Notes director(server, QStringLiteral("DIRECTOR"), NotesEdition::Library());
    EXPECT_TRUE(director.Exist()) << "another user's generic screen note counts";
    EXPECT_FALSE(director.Exist(QStringLiteral("COD_EMPL"), QStringLiteral("42")))
        << "another user's own note does not";
    EXPECT_TRUE(analyst.Exist(QStringLiteral("COD_EMPL"), QStringLiteral("42")));
    director.Show();
    // The analyst's type G note is visible to the director; the type U note of the same screen is
    // not.
    EXPECT_EQ(director.Subjects(), QStringList{"Genérica de pantalla"});

    director.Show(QStringLiteral("COD_EMPL"), QStringLiteral("42"));
    EXPECT_EQ(director.Write(QStringLiteral("Del director, para todos"), QStringLiteral("G")), 4)
        << "one number for the screen, over every user and record";
    EXPECT_EQ(director.model.QryGnNotas[QStringLiteral("TEM_NOTA")].AsString().trimmed(), "Del director, para todos")
        << "the posted note stays the current one";
    EXPECT_EQ(director.Write(QStringLiteral("Solo del director")), 5);

    analyst.Show(QStringLiteral("COD_EMPL"), QStringLiteral("42"));
    // The analyst sees the own note "42" and the director's type G note. "Solo del director" is of
    // type U and stays hidden.
    EXPECT_EQ(analyst.Subjects(), (QStringList{"42", "Del director, para todos"}));
    analyst.Show();
    EXPECT_EQ(analyst.Subjects(), (QStringList{"Genérica de pantalla", "Propia de pantalla"}))
        << "record notes never show among the screen's notes";

    // What the library stored reads as the package writes it: stamps, flags and owner.
    const RowSet row = server.Sql().Select(QStringLiteral(
        "SELECT USU_NOTA, USU_ALTE, ACT_USUA, ACT_ESTA, MOS_NOTA, ALE_NOTA, CAM_NOTA, CON_CAMP FROM GN_NOTAS "
        "WHERE RMT_NOTA = 4"));
    ASSERT_EQ(row.RowCount(), 1);
    const QStringList expected{"DIRECTOR", "DIRECTOR", "DIRECTOR", "A", "S", "N", "COD_EMPL", "42"};
    // The values are trimmed because a fixed-width column can come back padded with blanks.
    for (int column = 0; column < expected.size(); ++column)
        EXPECT_EQ(ToText(row.Value(0, column)).trimmed(), expected[column]) << column;
}

TEST_P(NotesOnBothEngines, ANoteWhoseNumberAnotherUserTookIsStoredUnderTheNext)
{
    NotesServer server(GetParam());
    Notes analyst(server, QStringLiteral("ANALISTA"));
    analyst.Show();
    analyst.Write(QStringLiteral("Primera"));
    // Another screen stores its note between this one's count and its save.
    bool raced = false;
    const EventHook race = analyst.model.QryGnNotas.BeforePost.Hook([&] {
        // exchange answers the old value: false the first time, so the rival row goes in once. Any
        // later run of the hook leaves at once, and the save can then succeed.
        if (std::exchange(raced, true))
            return;
        // The rival takes number 2, the one that follows "Primera". The note being saved must
        // therefore move on to 3 instead of failing or overwriting it.
        server.Sql().ExecSQL(QStringLiteral("INSERT INTO GN_NOTAS (FOR_NOTA, RMT_NOTA, TEM_NOTA, TIP_ALER, USU_NOTA) "
                                            "VALUES ('FrmEmpleados', 2, 'De otro usuario', 'U', 'DIRECTOR')"));
    });
    EXPECT_EQ(analyst.Write(QStringLiteral("Segunda")), 3);
    EXPECT_EQ(analyst.model.QryGnNotas.ChangeCount(), 0);
    // "Primera", the rival's note and "Segunda" make three rows, so none was lost or stored twice.
    EXPECT_EQ(server.Count(QStringLiteral("SELECT COUNT(*) FROM GN_NOTAS WHERE FOR_NOTA = 'FrmEmpleados'")), 3);
    EXPECT_EQ(server.Count(QStringLiteral("SELECT RMT_NOTA FROM GN_NOTAS WHERE TEM_NOTA = 'Segunda'")), 3);
}

TEST_P(NotesOnBothEngines, TwoScreensSavingNotesAtOnceNeverTakeTheSameNumber)
{
    NotesServer server(GetParam());
    Notes analyst(server, QStringLiteral("ANALISTA"));
    Notes director(server, QStringLiteral("DIRECTOR"));
    analyst.Show();
    director.Show();
    // Each of the analyst's saves has the director's note saved in the middle of it, after the analyst's screen
    // checked its note and before the server stored it: where both screens count the notes themselves, both
    // would draw the same number.
    int nested = 0;
    // The director's model has no such hook, so the note written in here does not set off another
    // one.
    const EventHook meanwhile = analyst.model.QryGnNotas.BeforePost.Hook([&] {
        // The hook runs once for each of the analyst's saves, so this count equals the round, and
        // the subject looked for below can be built from the round.
        ++nested;
        EXPECT_EQ(director.model.QryGnNotas.ChangeCount(), 0);
        director.Write(QStringLiteral("Del director %1").arg(nested));
    });
    std::set<int> numbers;
    for (int round = 1; round <= 4; ++round) {
        const int own = analyst.Write(QStringLiteral("Del analista %1").arg(round));
        EXPECT_EQ(analyst.model.QryGnNotas.ChangeCount(), 0) << "the note was stored as it went";
        // insert tells in its second value whether the number was new, so a number handed out
        // twice fails here at once.
        EXPECT_TRUE(numbers.insert(own).second) << own;
        EXPECT_TRUE(numbers.insert(director.model.FRMT_NOTA).second) << director.model.FRMT_NOTA;
        // Each screen knows the number that its own note got, which its recipients and files go under.
        for (auto [notes, subject] : {std::pair{&analyst, QStringLiteral("Del analista %1").arg(round)},
                                      std::pair{&director, QStringLiteral("Del director %1").arg(round)}}) {
            const RowSet stored = server.Sql().Select(
                QStringLiteral("SELECT TEM_NOTA FROM GN_NOTAS WHERE FOR_NOTA = :F AND RMT_NOTA = :N"),
                TParams{{"F", Form}, {"N", notes->model.FRMT_NOTA}});
            ASSERT_EQ(stored.RowCount(), 1) << subject.toStdString();
            EXPECT_EQ(ToText(stored.Value(0, 0)).trimmed(), subject);
            // The number in the current record must agree with the one the model remembers, which
            // was just used to find the stored row.
            EXPECT_EQ(notes->model.QryGnNotas[QStringLiteral("RMT_NOTA")].AsInteger(), notes->model.FRMT_NOTA);
        }
    }
    // Four rounds with two notes each give 8 different numbers.
    EXPECT_EQ(
        server.Count(QStringLiteral("SELECT COUNT(DISTINCT RMT_NOTA) FROM GN_NOTAS WHERE FOR_NOTA = 'FrmEmpleados'")),
        8);
    EXPECT_EQ(server.Count(QStringLiteral("SELECT COUNT(*) FROM GN_NOTAS WHERE RMT_NOTA = 0")), 0);

    // A recipient added right after the save goes with the note just saved.
    SClientDataSet &recipients = analyst.model.QryGnConot;
    const RowSet employee = server.Sql().Select(QStringLiteral("SELECT COD_EMPL FROM NM_CONTR WHERE IND_ACTI = 'A'"));
    ASSERT_GT(employee.RowCount(), 0);
    recipients.Append();
    recipients[QStringLiteral("COD_EMPL")].SetAsFloat(ToFloat(employee.Value(0, 0)));
    recipients.Post();
    // The join over form and number finds the recipient only if it carries the final number of the
    // fourth note, not one that was assumed before the save.
    EXPECT_EQ(
        server.Count(QStringLiteral("SELECT COUNT(*) FROM GN_CONOT c, GN_NOTAS n WHERE c.FOR_NOTA = n.FOR_NOTA AND "
                                    "c.RMT_NOTA = n.RMT_NOTA AND n.TEM_NOTA = 'Del analista 4'")),
        1);
}

TEST_P(NotesOnBothEngines, AFileOfANoteIsPickedInTheProductsFileDialog)
{
    NotesServer server(GetParam());
    Notes analyst(server, QStringLiteral("ANALISTA"));
    analyst.Show();
    analyst.Write(QStringLiteral("Con archivo"));
    const QString file = ScratchPath(QStringLiteral("acta.pdf"));
    // The temporary QFile creates an empty file and closes it again at once, so that the dialog
    // has an existing file to select.
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    NoteFilesPage page(analyst.model);
    page.show();
    analyst.model.QryGnNfile.Append();
    {
        const ExpectDialog pick([&](QWidget &dialog) {
            EXPECT_NE(qobject_cast<TFileDialog *>(&dialog), nullptr) << "a dialog of the product's own, in Spanish";
            EXPECT_EQ(dialog.windowTitle(), "Archivo a Adicionar");
            static_cast<QFileDialog &>(dialog).selectFile(file);
            // accept is protected in QFileDialog but public in QDialog. The call is virtual, so it
            // still ends up in the file dialog's own accept.
            static_cast<QDialog &>(dialog).accept();
        });
        FindButton(page, QStringLiteral("Archivo..."))->click();
    }
    EXPECT_EQ(analyst.model.QryGnNfile[QStringLiteral("RUT_FILE")].AsString().trimmed(), file);
    // The unsaved row is dropped, so the second half starts with a row whose path has not been
    // set.
    analyst.model.QryGnNfile.Cancel();

    // The path's cell editor carries the same picker, and what it chose is what the cell stores when it closes.
    const QString other = ScratchPath(QStringLiteral("anexo.pdf"));
    ASSERT_TRUE(QFile(other).open(QIODevice::WriteOnly));
    analyst.model.QryGnNfile.Append();
    page.grid->setFocus();
    // Column 1 of the first row is the cell with the path.
    page.grid->setCurrentIndex(page.grid->model()->index(0, 1));
    page.grid->edit(page.grid->currentIndex());
    QLineEdit *editor = page.grid->CellEditor();
    ASSERT_NE(editor, nullptr);
    auto *ellipsis = editor->findChild<QAction *>(QStringLiteral("Elipsis"));
    ASSERT_NE(ellipsis, nullptr) << "the path's editor has the picker's button";
    {
        const ExpectDialog pick([&](QWidget &dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Archivo a Adicionar");
            static_cast<QFileDialog &>(dialog).selectFile(other);
            static_cast<QDialog &>(dialog).accept();
        });
        ellipsis->trigger();
    }
    // Picking a file may already have closed the cell's editor. Only one that is still open needs
    // the Return key to store its text.
    if (QLineEdit *open = page.grid->CellEditor())
        QTest::keyClick(open, Qt::Key_Return);
    EXPECT_EQ(analyst.model.QryGnNfile[QStringLiteral("RUT_FILE")].AsString().trimmed(), other);
    analyst.model.QryGnNfile.Cancel();
}

TEST_P(NotesOnBothEngines, ADeletedNoteTakesItsFilesAndRecipientsAlong)
{
    NotesServer server(GetParam());
    Notes analyst(server, QStringLiteral("ANALISTA"));
    analyst.Show();
    analyst.Write(QStringLiteral("Con adjuntos"));
    SClientDataSet &files = analyst.model.QryGnNfile;
    // The files are open as soon as the note is saved; the test never opens them itself.
    ASSERT_TRUE(files.Active());
    files.Append();
    files[QStringLiteral("RUT_FILE")].SetAsString(QStringLiteral("/tmp/informe.pdf"));
    files.Post();
    EXPECT_EQ(server.Count(QStringLiteral("SELECT COUNT(*) FROM GN_NFILE")), 1);
    const RowSet employee = server.Sql().Select(QStringLiteral("SELECT COD_EMPL FROM NM_CONTR WHERE IND_ACTI = 'A'"));
    ASSERT_GT(employee.RowCount(), 0);
    SClientDataSet &recipients = analyst.model.QryGnConot;
    recipients.Append();
    recipients[QStringLiteral("COD_EMPL")].SetAsFloat(ToFloat(employee.Value(0, 0)));
    EXPECT_FALSE(recipients[QStringLiteral("COD_EMPR")].IsNull()) << "an active contract gives the company";
    recipients.Post();
    EXPECT_EQ(server.Count(QStringLiteral("SELECT COUNT(*) FROM GN_CONOT")), 1);

    const WideText user(QStringLiteral("ANALISTA"));
    const WideText form(Form);
    WideText answer;
    // The note is the first one on a new server, so its number is 1.
    DelMenuNota(analyst.connection.get(), user.Get(), form.Get(), 1, answer.Out());
    EXPECT_EQ(answer.Text(), "B");
    for (const char *table : {"GN_NOTAS", "GN_NFILE", "GN_CONOT"})
        EXPECT_EQ(server.Count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 0) << table;

    // A number is never given twice, so a new note starts without the old one's files.
    analyst.Show();
    // The table is empty by now, so neither a count of the rows nor the highest stored number plus
    // one would lead to 2.
    EXPECT_EQ(analyst.Write(QStringLiteral("Nueva")), 2);
    EXPECT_TRUE(files.IsEmpty());
}

TEST_P(NotesOnBothEngines, ANoteDeletedInTheWindowTakesItsFilesAndRecipientsAlong)
{
    NotesServer server(GetParam());
    // Both editions work on the same server one after the other. The first round has to leave the
    // tables empty, or the counts of 1 in the second would not hold.
    for (const NotesEdition edition : {NotesEdition::Package(), NotesEdition::Library()}) {
        SCOPED_TRACE(edition.IsLibrary() ? "library" : "package");
        Notes analyst(server, QStringLiteral("ANALISTA"), edition);
        analyst.Show();
        analyst.Write(QStringLiteral("Se va con todo"));
        SClientDataSet &files = analyst.model.QryGnNfile;
        ASSERT_TRUE(files.Active());
        files.Append();
        files[QStringLiteral("RUT_FILE")].SetAsString(QStringLiteral("/tmp/acta.pdf"));
        files.Post();
        const RowSet employee =
            server.Sql().Select(QStringLiteral("SELECT COD_EMPL FROM NM_CONTR WHERE IND_ACTI = 'A'"));
        ASSERT_GT(employee.RowCount(), 0);
        analyst.model.QryGnConot.Append();
        analyst.model.QryGnConot[QStringLiteral("COD_EMPL")].SetAsFloat(ToFloat(employee.Value(0, 0)));
        analyst.model.QryGnConot.Post();
        ASSERT_EQ(server.Count(QStringLiteral("SELECT COUNT(*) FROM GN_NFILE")), 1);
        ASSERT_EQ(server.Count(QStringLiteral("SELECT COUNT(*) FROM GN_CONOT")), 1);

        // The window deletes only the note's row; the files and recipients go with it on the server.
        analyst.model.QryGnNotas.Delete();
        EXPECT_TRUE(analyst.model.gBoModificado);
        for (const char *table : {"GN_NOTAS", "GN_NFILE", "GN_CONOT"})
            EXPECT_EQ(server.Count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 0) << table;
    }
}

TEST_P(NotesOnBothEngines, ViewingANoteAnswersWhetherANoteWasSavedOrDeleted)
{
    NotesServer server(GetParam());
    Notes analyst(server, QStringLiteral("ANALISTA"));
    analyst.Show();
    const int number = analyst.Write(QStringLiteral("Para ver"));
    const WideText user(QStringLiteral("ANALISTA"));
    const WideText form(Form);

    // Through the notes library: browsing answers "N", a save "S".
    const struct {
        const char *name;
        bool save;
        const char *answer;
    } library[] = {{"browse", false, "N"}, {"save", true, "S"}};
    for (const auto &[name, save, answer] : library) {
        SCOPED_TRACE(name);
        // The copy save = save is needed because a name from a structured binding cannot be
        // captured directly before C++20.
        ExpectDialog look([save = save](QWidget &dialog) {
            auto &window = static_cast<TFrmNotas &>(dialog);
            EXPECT_EQ(window.windowTitle(), QStringLiteral("Nota"));
            if (save) {
                window.Model().QryGnNotas.Edit();
                window.Model().QryGnNotas[QStringLiteral("DES_NOT1")].SetAsString(QStringLiteral("Visto"));
                window.Model().QryGnNotas.Post();
            }
            // PVerNota returns only when its window is closed, so the handler has to end with
            // this.
            window.close();
        });
        WideText modified;
        PVerNota(nullptr, analyst.connection.get(), user.Get(), form.Get(), number, modified.Out());
        EXPECT_EQ(modified.Text(), QString::fromLatin1(answer));
    }

    // In the package's window the delete asks first: No keeps the note and answers "N", Yes deletes it and "S".
    for (const char *press : {"No", "Sí"}) {
        SCOPED_TRACE(press);
        TFrmNotas window;
        ExpectDialog look([&window](QWidget &) {
            // As the navigator's button does it: a refusal ends the click quietly.
            Guarded([&window] { window.DBNvgNotas->BtnClick(TDBNavigator::Button::Delete); });
            window.close();
        });
        // This dialog opens on top of the notes window, from within the first handler, so both
        // answers must be ready before PVerNota is called.
        ExpectDialog question([press](QWidget &box) {
            EXPECT_THAT(WindowText(box).toStdString(), testing::HasSubstr("Desea Eliminar el Registro?"));
            Press(box, QString::fromUtf8(press));
        });
        const QString answer =
            window.PVerNota(nullptr, analyst.connection.get(), QStringLiteral("ANALISTA"), Form, number);
        EXPECT_TRUE(question.Seen());
        // press is a plain character pointer; QByteArrayView makes this a comparison of the texts
        // and not of the addresses.
        EXPECT_EQ(answer, QByteArrayView(press) == "No" ? QStringLiteral("N") : QStringLiteral("S"));
        EXPECT_EQ(server.Count(QStringLiteral("SELECT COUNT(*) FROM GN_NOTAS")), QByteArrayView(press) == "No" ? 1 : 0);
    }
}

TEST_P(NotesOnBothEngines, AnEditedNoteIsStampedEditedAnEditedFileStaysCreated)
{
    NotesServer server(GetParam());
    Notes analyst(server, QStringLiteral("ANALISTA"));
    analyst.Show();
    analyst.Write(QStringLiteral("Para todos"), QStringLiteral("G"));
    SClientDataSet &files = analyst.model.QryGnNfile;
    files.Append();
    files[QStringLiteral("RUT_FILE")].SetAsString(QStringLiteral("/tmp/acta.pdf"));
    files.Post();

    // Another user edits the generic note and its file.
    Notes director(server, QStringLiteral("DIRECTOR"));
    director.Show();
    ASSERT_EQ(director.Subjects(), QStringList{"Para todos"});
    SClientDataSet &notes = director.model.QryGnNotas;
    notes.Edit();
    // The new state is set by Edit already, long before anything is posted.
    EXPECT_EQ(notes[QStringLiteral("ACT_ESTA")].AsString(), "M");
    EXPECT_FALSE(notes[QStringLiteral("ACT_HORA")].IsNull()) << "the server's clock";
    // While the note is being written, no recipient is added to it, and nothing is said.
    EXPECT_THROW(director.model.QryGnConot.Append(), Abort);
    // The refused Append leaves the recipients as they were, with no half-made row that would need
    // a Cancel.
    EXPECT_EQ(director.model.QryGnConot.State(), DataSetState::Browse);
    notes[QStringLiteral("DES_NOT1")].SetAsString(QStringLiteral("Revisado"));
    notes.Post();
    SClientDataSet &directorFiles = director.model.QryGnNfile;
    ASSERT_TRUE(directorFiles.Active());
    ASSERT_FALSE(directorFiles.IsEmpty());
    directorFiles.Edit();
    directorFiles[QStringLiteral("DES_FILE")].SetAsString(QStringLiteral("Acta firmada"));
    directorFiles.Post();

    // The two tables are stamped differently after the same user's edit: the note changes its
    // state to M and keeps its author, while the file keeps the state A and takes the name of the
    // user who edited it.
    const RowSet note = server.Sql().Select(QStringLiteral("SELECT ACT_ESTA, ACT_USUA FROM GN_NOTAS"));
    ASSERT_EQ(note.RowCount(), 1);
    EXPECT_EQ(ToText(note.Value(0, 0)).trimmed(), "M");
    EXPECT_EQ(ToText(note.Value(0, 1)).trimmed(), "ANALISTA") << "the author stays the note's creator";
    const RowSet file = server.Sql().Select(QStringLiteral("SELECT ACT_ESTA, ACT_USUA, DES_FILE FROM GN_NFILE"));
    ASSERT_EQ(file.RowCount(), 1);
    EXPECT_EQ(ToText(file.Value(0, 0)).trimmed(), "A") << "a file row keeps its first state";
    EXPECT_EQ(ToText(file.Value(0, 1)).trimmed(), "DIRECTOR");
    EXPECT_EQ(ToText(file.Value(0, 2)).trimmed(), "Acta firmada");
}

TEST_P(NotesOnBothEngines, TheLibrarysWindowStaysOnTheNoteItSaved)
{
    NotesServer server(GetParam());
    Notes analyst(server, QStringLiteral("ANALISTA"), NotesEdition::Library());
    analyst.Show();
    for (const char *subject : {"Primera", "Segunda", "Tercera"})
        analyst.Write(QString::fromLatin1(subject));
    SClientDataSet &notes = analyst.model.QryGnNotas;
    // The middle one of three notes is edited, so a list that jumped to its first or last note
    // after being read again would be noticed.
    ASSERT_TRUE(notes.Locate(QStringLiteral("TEM_NOTA"), QStringLiteral("Segunda")));
    const int second = notes[QStringLiteral("RMT_NOTA")].AsInteger();
    notes.Edit();
    notes[QStringLiteral("DES_NOT1")].SetAsString(QStringLiteral("Cambiada"));
    notes.Post();
    // The list was read again from the server, and the saved note is the current one.
    EXPECT_EQ(notes[QStringLiteral("RMT_NOTA")].AsInteger(), second);
    EXPECT_EQ(notes[QStringLiteral("DES_NOT1")].AsString().trimmed(), "Cambiada");
    EXPECT_EQ(analyst.model.FRMT_NOTA, second);
    EXPECT_TRUE(analyst.model.gBoModificado);
}

TEST(NoteChecks, RefuseAnIncompleteNoteInOrderAndKeepItInEdit)
{
    NotesServer server(Engine::SQLite);
    Notes analyst(server, QStringLiteral("ANALISTA"));
    analyst.Show();
    SClientDataSet &notes = analyst.model.QryGnNotas;
    // Each flag says what the note is given before Post. The first case also lacks the priority,
    // but the message is about the date, so the date is checked first. In the last case there is
    // no alert, and neither date nor priority is asked for, only the subject.
    const struct {
        bool alert, date, priority, subject;
        const char *message;
    } cases[] = {
        {true, false, false, true, "No Existe Fecha de Control Para Cumplimiento de Alerta!!"},
        {true, true, false, true, "No Existe Prioridad de Alerta!!"},
        {false, false, false, false, "No Existe Tema/Objeto de NOTA/ALERTA!!!"},
    };
    for (const auto &[alert, date, priority, subject, message] : cases) {
        notes.Append();
        EXPECT_EQ(notes[QStringLiteral("MOS_NOTA")].AsString(), "S");
        EXPECT_TRUE(notes[QStringLiteral("PRI_ALER")].IsNull());
        if (alert) {
            notes[QStringLiteral("ALE_NOTA")].SetAsString(QStringLiteral("S"));
            // Turning the alert on fills in priority 1, so a note without priority can only be had
            // by clearing it again further down.
            EXPECT_EQ(notes[QStringLiteral("PRI_ALER")].AsString(), "1");
        }
        if (date)
            notes[QStringLiteral("FEC_ALER")].SetAsDateTime(DateTime(2024, 3, 15));
        if (!priority)
            notes[QStringLiteral("PRI_ALER")].Clear();
        if (subject)
            notes[QStringLiteral("TEM_NOTA")].SetAsString(QStringLiteral("Tema"));
        try {
            notes.Post();
            // Reached only if Post accepts the incomplete note.
            ADD_FAILURE() << "posted: " << message;
        } catch (const DatabaseError &error) {
            EXPECT_EQ(error.Message(), QString::fromUtf8(message));
        }
        // A refused Post leaves the record open with what was typed, so Cancel is needed before
        // the next case can append.
        EXPECT_EQ(notes.State(), DataSetState::Insert);
        notes.Cancel();
    }
    notes.Append();
    notes[QStringLiteral("ALE_NOTA")].SetAsString(QStringLiteral("S"));
    notes[QStringLiteral("FEC_ALER")].SetAsDateTime(DateTime(2024, 3, 15));
    notes[QStringLiteral("CUM_ALER")].SetAsString(QStringLiteral("S"));
    // Turning the alert off undoes what belongs to it: date and priority become null and the flags
    // go to N, including CUM_ALER, just set to S, and MOS_NOTA, which is S in a new note.
    notes[QStringLiteral("ALE_NOTA")].SetAsString(QStringLiteral("N"));
    EXPECT_TRUE(notes[QStringLiteral("FEC_ALER")].IsNull());
    EXPECT_TRUE(notes[QStringLiteral("PRI_ALER")].IsNull());
    for (const char *flag : {"CUM_ALER", "COR_ALER", "MOS_NOTA"})
        EXPECT_EQ(notes[QString::fromLatin1(flag)].AsString(), "N") << flag;
    notes.Cancel();
    EXPECT_EQ(server.Count(QStringLiteral("SELECT COUNT(*) FROM GN_NOTAS")), 0);
}

// Writes the mail settings to the local counterpart of their Windows path. The file is truncated
// on opening, so a second call replaces the first one's port. A failing ASSERT leaves only this
// function, not the test that called it.
void WriteMailSettings(int port, bool exchange)
{
    const QString path = LocalPath(QStringLiteral("C:\\TAVRIN\\Version\\Textos.ini"));
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        QStringLiteral("[CORREO]\r\nSERVIDOR=localhost\r\nPORT=%1\r\nUSEASSL=N\r\nUSETLS=S\r\nUSEAEXCHANGE=%2\r\n")
            .arg(port)
            .arg(QChar(exchange ? u'S' : u'N'))
            .toLatin1());
}

TEST_P(NotesOnBothEngines, ANoteWithItsMailFlagIsMailedWithItsFilesAndAFailureKeepsIt)
{
    NotesServer server(GetParam());
    const SmtpRecorder smtp(SmtpRecorder::Mode::StartTls);
    server.Sql().ExecSQL(QStringLiteral("UPDATE GN_USUAR SET NOM_USUA = 'Analista Núñez', USU_MBOX = :MBOX, PAS_MBOX = "
                                        ":CLAVE WHERE COD_USUA = 'ANALISTA'"),
                         TParams{{"MBOX", SmtpRecorder::User}, {"CLAVE", SmtpRecorder::Password}});
    server.Sql().ExecSQL(
        QStringLiteral("UPDATE GN_USUAR SET USU_MBOX = 'director@tavrin.test' WHERE COD_USUA = 'DIRECTOR'"));
    WriteMailSettings(smtp.Port(), false);
    // The blank and the ñ in the name show that it reaches the mail unharmed, both in the text and
    // in the attachment's path.
    QFile attachment(ScratchPath(QStringLiteral("acta ñ.pdf")));
    ASSERT_TRUE(attachment.open(QIODevice::WriteOnly));
    static constexpr char content[] = "%PDF-1.4\n\x00\xff binario";
    // The content has a zero byte in the middle. Passing the size keeps what follows it, and the 1
    // taken off drops the closing zero of the literal.
    attachment.write(QByteArray(content, sizeof content - 1));
    // Closing writes out the buffered bytes; the file is read by other code when the note is
    // mailed.
    attachment.close();

    TFrmNotas form;
    TNoteModel &model = form.Model();
    const std::unique_ptr<SDCOMConnection> connection = server.Connect(QStringLiteral("ANALISTA"));
    model.AsignarRSvr(connection.get());
    model.FUsuario = QStringLiteral("ANALISTA");
    model.FNombreForma = Form;
    model.GenerarSqlForma(model.FUsuario, Form, {}, {});
    SClientDataSet &notes = model.QryGnNotas;
    notes.Append();
    notes[QStringLiteral("TEM_NOTA")].SetAsString(QStringLiteral("Revisión de nómina"));
    // The note is saved before the file is added, and without the mail flag. No mail may go out
    // yet, as the check for a single mail below confirms.
    notes.Post();
    model.QryGnNfile.Append();
    model.QryGnNfile[QStringLiteral("RUT_FILE")].SetAsString(attachment.fileName());
    model.QryGnNfile[QStringLiteral("DES_FILE")].SetAsString(QStringLiteral("Acta firmada"));
    model.QryGnNfile.Post();

    notes.Edit();
    // The user named here decides who gets the mail: the recipient expected below is the mailbox
    // stored for DIRECTOR.
    notes[QStringLiteral("USU_ALTE")].SetAsString(QStringLiteral("DIRECTOR"));
    notes[QStringLiteral("DES_NOT1")].SetAsString(QStringLiteral("Línea uno"));
    // The second text line stays empty. The mail leaves it out but keeps the numbers of the
    // fields, so its body reads 1 and 3, not 1 and 2.
    notes[QStringLiteral("DES_NOT3")].SetAsString(QStringLiteral("Línea tres"));
    notes[QStringLiteral("COR_ALER")].SetAsString(QStringLiteral("S"));
    notes.Post();
    const QList<QJsonObject> mails = smtp.Mails(1);
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0]["from"].toString(), QStringLiteral("Analista Núñez <remite@tavrin.test>"));
    EXPECT_EQ(mails[0]["rcpt_tos"].toArray(), QJsonArray{"director@tavrin.test"});
    EXPECT_EQ(mails[0]["subject"].toString(), QStringLiteral("Revisión de nómina"));
    EXPECT_EQ(mails[0]["body"].toString(),
              QStringLiteral("\r\n\r\n1: Línea uno\r\n3: Línea tres\r\n\r\nArchivo: acta ñ.pdf\r\nActa firmada"));
    EXPECT_EQ(mails[0]["attachments"].toArray().size(), 1);
    EXPECT_TRUE(mails[0]["tls"].toBool()) << "USETLS without USEASSL still protects the mail";

    // A server that is gone: the user is told, the password is not, and the change is stored.
    WriteMailSettings(1, false);
    notes.Edit();
    notes[QStringLiteral("DES_NOT2")].SetAsString(QStringLiteral("Cambio sin correo"));
    notes[QStringLiteral("COR_ALER")].SetAsString(QStringLiteral("S"));
    ExpectDialog failure([](QWidget &dialog) {
        EXPECT_TRUE(WindowText(dialog).contains(QStringLiteral("Imposible conectar con el servidor \"localhost\"")))
            << WindowText(dialog).toStdString();
        EXPECT_FALSE(WindowText(dialog).contains(SmtpRecorder::Password));
        Press(dialog, QStringLiteral("Aceptar"));
    });
    notes.Post();
    EXPECT_EQ(notes.ChangeCount(), 0);
    EXPECT_EQ(server.Count(QStringLiteral("SELECT COUNT(*) FROM GN_NOTAS WHERE DES_NOT2 = 'Cambio sin correo'")), 1);
    // Still just the mail of the first save: the second one never got to the recorder, although
    // its note was stored.
    EXPECT_EQ(smtp.Mails(1, 300).size(), 1);
}

TEST(NotesButton, LeavesTheDatasetsOwnHandlersWorkingWhicheverDiesFirst)
{
    for (const bool buttonFirst : {true, false}) {
        SCOPED_TRACE(buttonFirst);
        // Both objects are held by unique_ptr so that each round can choose which one is destroyed
        // first.
        auto dataSet = std::make_unique<TClientDataSet>();
        dataSet->CreateDataSet({{QStringLiteral("COD_EMPL"), FieldType::Integer}});
        int posts = 0;
        int scrolls = 0;
        // These handlers are in place before the button takes the dataset, so the button has to
        // call them as well as do its own work.
        dataSet->AfterPost = [&] { ++posts; };
        dataSet->AfterScroll = [&] { ++scrolls; };
        auto button = std::make_unique<TKNotas>();
        button->FCampo = QStringLiteral("COD_EMPL");
        button->SetDataset(dataSet.get());
        // A null value refreshes nothing, so no server is asked.
        dataSet->Append();
        dataSet->Post();
        EXPECT_EQ(posts, 1);
        EXPECT_FALSE(button->ShowsNotes());
        if (buttonFirst) {
            // With the button gone, the dataset must not call into it any more, yet its own
            // handlers must go on counting.
            button.reset();
            dataSet->Append();
            (*dataSet)[QStringLiteral("COD_EMPL")].SetAsInteger(42);
            dataSet->Post();
            dataSet->First();
            EXPECT_EQ(posts, 2);
            // At least two, because the exact number of scrolls raised by Append, Post and First
            // does not matter here.
            EXPECT_GE(scrolls, 2);
        } else {
            dataSet.reset();
            // The button once pointed to the destroyed dataset; letting go of it must not touch
            // that memory.
            button->SetDataset(nullptr);
            EXPECT_EQ(button->DataSet(), nullptr);
        }
    }
}

/// Counts the windows that are built inside the one it watches.
struct WindowsBuilt : QObject {
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded && qobject_cast<QDialog *>(static_cast<QChildEvent *>(event)->child()))
            ++count;
        // Answering false lets the watched window handle its events as usual.
        return false;
    }
    int count = 0;
};

TEST_P(NotesOnBothEngines, TheWatchedDatasetsScrollCountsTheNotesWithoutBuildingAWindow)
{
    NotesServer server(GetParam());
    Notes analyst(server, QStringLiteral("ANALISTA"));
    analyst.Show(QStringLiteral("COD_EMPL"), QStringLiteral("42"));
    analyst.Write(QStringLiteral("Del empleado 42"));

    QWidget screen;
    WindowsBuilt built;
    screen.installEventFilter(&built);
    TClientDataSet rows;
    rows.CreateDataSet({{QStringLiteral("COD_EMPL"), FieldType::Integer}});
    // There is a note for 42 and none for 41, so moving between the two rows must switch the
    // picture each time.
    for (const int code : {41, 42}) {
        rows.Append();
        rows[QStringLiteral("COD_EMPL")].SetAsInteger(code);
        rows.Post();
    }
    auto *button = new TKNotas(&screen);
    button->FCampo = QStringLiteral("COD_EMPL");
    button->FForma = Form;
    button->FUsuario = QStringLiteral("ANALISTA");
    button->SetServidor(analyst.connection.get());
    button->SetDataset(&rows);
    rows.First();
    EXPECT_FALSE(button->ShowsNotes());
    rows.Next();
    EXPECT_TRUE(button->ShowsNotes());
    rows.First();
    EXPECT_FALSE(button->ShowsNotes());
    EXPECT_EQ(built.count, 0);

    // A record without a value keeps the picture of the one before.
    rows.Append();
    rows.Post();
    // Coming from 42 makes the check count: its picture shows notes, so a reset on the empty
    // record would be visible. From 41 there would be no difference.
    rows.Locate(QStringLiteral("COD_EMPL"), 42);
    EXPECT_TRUE(button->ShowsNotes());
    rows.Last();
    ASSERT_TRUE(rows[QStringLiteral("COD_EMPL")].IsNull());
    EXPECT_TRUE(button->ShowsNotes());
}

TEST(NotesButton, KeepsTheWatchedValueAsTextOnlyForNumbersMomentsAndShortTexts)
{
    const DateTime moment(2024, 3, 15, 8, 30, 0);
    // Each field holds a value, so an empty expected text means that the type is left out and not
    // that the value is missing. A Date is left out although a DateTime is kept. The texts for
    // float and moment are made with the program's own conversions, so their format is not fixed
    // here.
    const struct {
        FieldType type;
        QVariant value;
        QString text;
    } cases[] = {
        {FieldType::Integer, 42, QStringLiteral("42")},
        {FieldType::SmallInt, -7, QStringLiteral("-7")},
        {FieldType::Float, 1020.5, FloatToText(1020.5)},
        {FieldType::DateTime, QVariant::fromValue(moment), DateTimeToText(moment)},
        {FieldType::String, QStringLiteral("A-17"), QStringLiteral("A-17")},
        {FieldType::Date, QVariant::fromValue(moment), QString()},
        {FieldType::Memo, QStringLiteral("texto largo"), QString()},
        {FieldType::Boolean, true, QString()},
    };
    for (const auto &[type, value, text] : cases) {
        TClientDataSet rows;
        rows.CreateDataSet({{QStringLiteral("CAMPO"), type}});
        rows.Append();
        rows[QStringLiteral("CAMPO")].SetValue(value);
        rows.Post();
        TKNotas button;
        button.FCampo = QStringLiteral("CAMPO");
        button.SetDataset(&rows);
        EXPECT_EQ(button.RetornarValorCampo(), text) << int(type);
    }
}

TEST(NotesButton, TakesItsDatasetAndConnectionAsDesignerProperties)
{
    TClientDataSet rows;
    SDCOMConnection connection;
    TKNotas button;
    // The cast makes the variant hold the base type TDataSet *. setProperty answers true only for
    // a property that the class declares; an unknown name would be stored as a dynamic one and
    // answer false.
    EXPECT_TRUE(button.setProperty("DataSet", QVariant::fromValue(static_cast<TDataSet *>(&rows))));
    EXPECT_TRUE(button.setProperty("Servidor", QVariant::fromValue(&connection)));
    EXPECT_EQ(button.DataSet(), &rows);
    EXPECT_EQ(button.Servidor(), &connection);
}

TEST(NotesButton, RequiresItsDatasetWhenItWatchesAField)
{
    TKNotas button;
    button.FCampo = QStringLiteral("COD_EMPL");
    // The field is named but no dataset is set, so the click must end in an error before any
    // window is opened.
    EXPECT_THROW(button.Click(), DatabaseError);
}

TEST(NotesForm, OpensOnThePagesAndTheListButtonSwitches)
{
    NotesServer server(Engine::SQLite);
    const std::unique_ptr<SDCOMConnection> connection = server.Connect(QStringLiteral("ANALISTA"));
    TFrmNotas form;
    // All checks run inside the handler, while PGenerarNotas is still waiting; it returns after
    // the close at the end.
    ExpectDialog look([&](QWidget &dialog) {
        // The title joins the screen's title, the field's caption and the value with dashes. The
        // field's name COD_EMPL does not appear in it.
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Empleados-Código-42"));
        EXPECT_TRUE(form.PageControl1->isVisible());
        EXPECT_FALSE(form.DBGrid1->isVisible());
        Screenshot(dialog, QStringLiteral("notas-paginas"));
        form.PageControl1->setCurrentIndex(2);
        Screenshot(dialog, QStringLiteral("notas-archivos"));
        form.PageControl1->setCurrentIndex(0);
        form.SpdBttnGrilla->click();
        EXPECT_TRUE(form.DBGrid1->isVisible());
        EXPECT_FALSE(form.PageControl1->isVisible());
        // Delivers the events still queued after the switch, such as layout requests, so that the
        // picture shows the list in its final place.
        QCoreApplication::sendPostedEvents();
        Screenshot(dialog, QStringLiteral("notas-lista"));
        form.SpdBttnGrilla->click();
        EXPECT_TRUE(form.PageControl1->isVisible());
        dialog.close();
    });
    form.PGenerarNotas(nullptr, connection.get(), QStringLiteral("ANALISTA"), Form, QStringLiteral("Empleados"),
                       QStringLiteral("COD_EMPL"), QStringLiteral("Código"), QStringLiteral("42"));
    // Once the window is closed, the model no longer keeps the notes open.
    EXPECT_FALSE(form.Model().QryGnNotas.Active());
}

} // namespace
} // namespace tavrin
