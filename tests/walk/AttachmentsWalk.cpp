// The walk over an employee's attachments and the trail of her fields: the attachments button on the employee
// screen, a file added to her (after a name that is not there), downloaded again and the button's picture; then an
// edit of her record, whose field trail is looked at in the database.

#include "tests/walk/Desktop.h"
#include "tests/walk/Site.h"
#include "tests/walk/Steps.h"

#include "platform/core/Files.h"
#include "platform/core/Value.h"

#include "tests/support/core/Sandbox.h"

#include <QFileInfo>
#include <QThread>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::HasSubstr;

// The window searches compare with this name, so a window of another program with the same title
// is not taken for the screen or one of its dialogs.
const QString Program = QStringLiteral("KBiEmple");
// Serves both as the title of the dialog and as the name of the button that opens it.
const QString AttachmentsTitle = QStringLiteral("Archivos adjuntos");

/// The employee screen's own window that shows what `also` asks for.
std::optional<Window> EmployeeScreen(const Desktop &desktop, const std::function<bool(const Window &)> &also,
                                     int milliseconds = Desktop::Patience)
{
    // The title and role alone would accept the screen before its data has arrived, so `also`
    // names the content that shows the last step is finished. Callers check the result before they
    // use it.
    return desktop.WaitFor(
        QStringLiteral("Empleados"),
        [&](const Window &window) { return window.program == Program && window.role == u"frame" && also(window); },
        milliseconds);
}

/// A dialog of the employee screen's program with that title.
std::optional<Window> DialogOf(const Desktop &desktop, const QString &title, int milliseconds = Desktop::Patience)
{
    // The role keeps the program's main window out; any other role will do, so this finds file
    // dialogs as well as the program's own forms.
    return desktop.WaitFor(
        title, [](const Window &window) { return window.program == Program && window.role != u"frame"; }, milliseconds);
}

// The parameter is the database engine, and the whole walk runs once for each engine of
// BothEngines().
class AttachmentsWalk : public testing::TestWithParam<Engine> {};

TEST_P(AttachmentsWalk, AFileIsAttachedDownloadedAndTheFieldTrailKeepsTheEdit)
{
    // The first person of company 1, as the demonstration data makes her on every run.
    const double employee = 10'000'000;
    // Format 'f' without decimals gives "10000000"; the default format of QString::number() would
    // give "1e+07", which neither the search nor the keys below could use.
    const QString code = QString::number(employee, 'f', 0);
    // Kept in capitals although it is typed in small letters below, because the field turns its
    // input into capitals.
    const QString newMail = QStringLiteral("NOMINA@CONFECCIONES.CO");
    // The length is passed because the bytes include a zero, where the constructor would otherwise
    // stop. The zero and the byte 0xff also reveal any step that treats the file as text.
    const QByteArray content("%PDF-1.4\n\x00\xff contrato firmado\r\n", 28);
    const QString source = ScratchPath(QStringLiteral("origen"));
    MakeFolder(source);
    const QString file = source + QStringLiteral("/contrato firmado.pdf");
    ReplaceFile(file, content);
    // The download goes to a folder of its own, so the file found there cannot be the one that was
    // attached.
    const QString target = ScratchPath(QStringLiteral("descargas"));
    MakeFolder(target);

    // Declared before the desktop and therefore destroyed after it, so the site is still there
    // while the desktop is taken down.
    Site site(GetParam());
    ASSERT_TRUE(site.Ready());
    Desktop desktop;
    ASSERT_TRUE(desktop.Ready());
    const std::optional<Window> screens =
        SignOnToMenu(desktop, site, QStringLiteral("analista"), QStringLiteral("Empleados"));
    ASSERT_TRUE(screens);
    desktop.Focus(*screens);
    desktop.Keys({QStringLiteral("alt+a")});
    // Waits until the company's name stands in the combo box, not just for the window, so that the
    // clicks below meet a loaded screen.
    std::optional<Window> screen = EmployeeScreen(desktop, [](const Window &window) {
        return Shows(window, QStringLiteral("combo box"), QStringLiteral("Confecciones Andinas S.A.S."));
    });
    ASSERT_TRUE(screen) << "the employee screen did not open";

    // Without a record the button has nothing to attach to.
    ASSERT_TRUE(ClickOn(desktop, *screen, QStringLiteral("push button"), AttachmentsTitle));
    // Searched by role, without its text, so that a wrong message is reported by the comparison
    // below rather than as a missing window.
    const std::optional<Window> none = desktop.WaitFor(
        [](const Window &window) { return window.program == Program && window.role == u"alert message"; });
    ASSERT_TRUE(none) << "the button said nothing without a record";
    desktop.Capture(*none, QStringLiteral("adjuntos-sin-registro"));
    EXPECT_THAT(none->Text().toStdString(), HasSubstr("No ha seleccionado registros para asociar archivos..."));
    // The message has to be answered before the screen is used again.
    ASSERT_TRUE(ClickOn(desktop, *none, QStringLiteral("push button"), QStringLiteral("Aceptar")));

    // The employee, by her code.
    desktop.Focus(*screen);
    desktop.Keys({QStringLiteral("F3")});
    // F3 opens the query window, whose title is only known by its beginning.
    const std::optional<Window> query = desktop.WaitFor([](const Window &window) {
        return window.program == Program && window.title.startsWith(QStringLiteral("TAVRIN QBE"));
    });
    ASSERT_TRUE(query);
    const std::optional<Window> typed = TypeCriterion(desktop, *query, QStringLiteral("Código"), code);
    ASSERT_TRUE(typed);
    ASSERT_TRUE(ClickOn(desktop, *typed, QStringLiteral("push button"), QStringLiteral("Aceptar")));
    screen = EmployeeScreen(desktop, [](const Window &window) {
        return Shows(window, QStringLiteral("label"), QStringLiteral("Registros: 1"));
    });
    ASSERT_TRUE(screen) << "the search did not find the employee";
    // The button's name carries its state: the bare title now, and "Archivos adjuntos: hay
    // adjuntos" once a file has been added.
    EXPECT_TRUE(Shows(*screen, QStringLiteral("push button"), AttachmentsTitle)) << "she starts without attachments";

    // Her attachments: none yet.
    ASSERT_TRUE(ClickOn(desktop, *screen, QStringLiteral("push button"), AttachmentsTitle));
    std::optional<Window> form = DialogOf(desktop, AttachmentsTitle);
    ASSERT_TRUE(form) << "the attachments button opened nothing";
    desktop.Capture(*form, QStringLiteral("adjuntos-vacio"));
    const QString shown = form->Text();
    for (const char *caption : {"Lista de Archivos adjuntos", "Adicionar", "Descargar", "Descargar todo", "Abrir",
                                "Eliminar", "Cerrar", "Adjunto", "Nombre Adjunto"})
        EXPECT_THAT(shown.toStdString(), HasSubstr(caption));

    // A name that is not there is told in Spanish and the dialog stays; then the file itself.
    ASSERT_TRUE(ClickOn(desktop, *form, QStringLiteral("push button"), QStringLiteral("Adicionar")));
    std::optional<Window> open = DialogOf(desktop, QStringLiteral("Abrir"));
    ASSERT_TRUE(open) << "no file dialog";
    desktop.Capture(*open, QStringLiteral("adjuntos-abrir"));
    EXPECT_THAT(open->Text().toStdString(), testing::AllOf(HasSubstr("Buscar en:"), HasSubstr("Cancelar")));
    desktop.Focus(*open);
    // Selects what the name field holds, so that the typed path replaces it instead of being added
    // to it. The other file dialogs below are filled in the same way.
    desktop.Keys({QStringLiteral("ctrl+a")});
    desktop.Type(source + QStringLiteral("/no existe.pdf"));
    desktop.Keys({QStringLiteral("Return")});
    const std::optional<Window> missing = desktop.WaitFor(
        [](const Window &window) { return window.program == Program && window.role == u"alert message"; }, 10'000);
    ASSERT_TRUE(missing) << "nothing said that the file is not there";
    desktop.Capture(*missing, QStringLiteral("adjuntos-archivo-no-encontrado"));
    EXPECT_THAT(missing->Text().toStdString(), HasSubstr("No se encontró el archivo."));
    // An untranslated message of the file dialog would contain these English words.
    EXPECT_THAT(missing->Text().toStdString(), testing::Not(HasSubstr("not found")));
    ASSERT_TRUE(ClickOn(desktop, *missing, QStringLiteral("push button"), QStringLiteral("Aceptar")));
    // The dialog must have outlived the message; the second ctrl+a then removes the wrong name
    // that is still in its field.
    open = DialogOf(desktop, QStringLiteral("Abrir"), 5000);
    ASSERT_TRUE(open) << "the file dialog closed on a name that is not there";
    desktop.Focus(*open);
    desktop.Keys({QStringLiteral("ctrl+a")});
    desktop.Type(file);
    desktop.Keys({QStringLiteral("Return")});
    ASSERT_TRUE(desktop.WaitUntilGone(QStringLiteral("Abrir"), 10'000));
    // The form has the same title before and after the file is added, so the wait asks for the
    // cell with the file's name.
    form = desktop.WaitFor(AttachmentsTitle, [](const Window &window) {
        return window.program == Program
               && Shows(window, QStringLiteral("cell"), QStringLiteral("contrato firmado.pdf"));
    });
    ASSERT_TRUE(form) << "the added file is not listed";
    desktop.Capture(*form, QStringLiteral("adjuntos-con-archivo"));

    // Downloaded again under its own name into another folder.
    ASSERT_TRUE(ClickOn(desktop, *form, QStringLiteral("push button"), QStringLiteral("Descargar")));
    const std::optional<Window> save = DialogOf(desktop, QStringLiteral("Guardar como"));
    ASSERT_TRUE(save) << "no save dialog";
    desktop.Capture(*save, QStringLiteral("adjuntos-guardar"));
    EXPECT_THAT(save->Text().toStdString(), HasSubstr("contrato firmado.pdf"))
        << "the dialog offers the attachment's name";
    desktop.Focus(*save);
    desktop.Keys({QStringLiteral("ctrl+a")});
    // A full path is typed over the offered name, so the result does not depend on the folder in
    // which the dialog opens.
    desktop.Type(target + QStringLiteral("/contrato firmado.pdf"));
    desktop.Keys({QStringLiteral("Return")});
    ASSERT_TRUE(desktop.WaitUntilGone(QStringLiteral("Guardar como"), 10'000));
    const QString downloaded = target + QStringLiteral("/contrato firmado.pdf");
    // The dialog can be gone before the file is written, so this waits up to 100 times 100 ms, ten
    // seconds in all. If no file appears, the comparison below fails.
    for (int wait = 0; wait < 100 && !QFileInfo::exists(downloaded); ++wait)
        QThread::msleep(100);
    // Both sides are compared as hex so that a failure prints readably in spite of the zero byte.
    EXPECT_EQ(ReadFile(downloaded).toHex(), content.toHex()) << "the download is not the file that was added";

    // All of them into the same folder: the file there is replaced only when the person says so.
    form = DialogOf(desktop, AttachmentsTitle);
    ASSERT_TRUE(form);
    // Spoils the first download on purpose: the original bytes can be back at the end only if the
    // file was really replaced.
    ReplaceFile(downloaded, "cambiado");
    ASSERT_TRUE(ClickOn(desktop, *form, QStringLiteral("push button"), QStringLiteral("Descargar todo")));
    const std::optional<Window> folder = DialogOf(desktop, QStringLiteral("Seleccione directorio destino"));
    ASSERT_TRUE(folder) << "no folder dialog";
    desktop.Capture(*folder, QStringLiteral("adjuntos-carpeta"));
    EXPECT_THAT(folder->Text().toStdString(), testing::AllOf(HasSubstr("Elegir"), HasSubstr("Cancelar")));
    desktop.Focus(*folder);
    desktop.Keys({QStringLiteral("ctrl+a")});
    desktop.Type(target);
    desktop.Keys({QStringLiteral("Return")});
    const auto message = [&] {
        return desktop.WaitFor(
            [](const Window &window) { return window.program == Program && window.role == u"alert message"; });
    };
    std::optional<Window> replace = message();
    ASSERT_TRUE(replace) << "no question before replacing the file";
    desktop.Capture(*replace, QStringLiteral("adjuntos-reemplazar"));
    // The question names the whole path, which is the chosen folder joined with the attachment's
    // own name.
    EXPECT_THAT(replace->Text().toStdString(), HasSubstr(("Ya existe un Archivo con el nombre \"" + downloaded
                                                          + "\". ¿Desea reemplazar el archivo existente?")
                                                             .toStdString()));
    ASSERT_TRUE(ClickOn(desktop, *replace, QStringLiteral("push button"), QStringLiteral("Sí")));
    // The question just answered has the same role and may still be on the display, so this wait
    // also asks for the closing text.
    const std::optional<Window> done = desktop.WaitFor([](const Window &window) {
        return window.program == Program && window.role == u"alert message"
               && window.Text().contains(QStringLiteral("La descarga de los archivos terminó correctamente."));
    });
    ASSERT_TRUE(done) << "the download of all files did not end with its message";
    desktop.Capture(*done, QStringLiteral("adjuntos-descarga-terminada"));
    ASSERT_TRUE(ClickOn(desktop, *done, QStringLiteral("push button"), QStringLiteral("Aceptar")));
    // No waiting loop is needed here, as the closing message comes after the files have been
    // written.
    EXPECT_EQ(ReadFile(downloaded).toHex(), content.toHex()) << "the file was not replaced";

    form = DialogOf(desktop, AttachmentsTitle);
    ASSERT_TRUE(form);
    ASSERT_TRUE(ClickOn(desktop, *form, QStringLiteral("push button"), QStringLiteral("Cerrar")));
    ASSERT_TRUE(desktop.WaitUntilGone(AttachmentsTitle, 10'000));
    // Closing the form must bring the button up to date without a new search for the employee.
    screen = EmployeeScreen(desktop, [](const Window &window) {
        return Shows(window, QStringLiteral("push button"), QStringLiteral("Archivos adjuntos: hay adjuntos"));
    });
    ASSERT_TRUE(screen) << "the button's picture does not say that she has attachments";
    desktop.Capture(*screen, QStringLiteral("empleados-con-adjunto"));

    // An edit of her mail in the record view, saved with the toolbar's button.
    desktop.Focus(*screen);
    desktop.Keys({QStringLiteral("F4")});
    screen = EmployeeScreen(desktop, [](const Window &window) {
        // Find() answers null while the field is not there, so the pointer is tested before its
        // text is read.
        const Element *mail = window.Find(QStringLiteral("text"), QStringLiteral("Correo electrónico:"));
        return mail && mail->text == u"empleado1@demo.tavrin.co";
    });
    ASSERT_TRUE(screen) << "F4 did not show her record";
    // Can be dereferenced without a test, because the wait above accepted only a window that has
    // this field.
    desktop.Click(*screen->Find(QStringLiteral("text"), QStringLiteral("Correo electrónico:")));
    desktop.Keys({QStringLiteral("ctrl+a")});
    desktop.Type(newMail.toLower());
    // Waits for the whole address in capitals before saving, so that the click on the button
    // cannot overtake the keys.
    ASSERT_TRUE(EmployeeScreen(
        desktop,
        [&](const Window &window) {
            const Element *mail = window.Find(QStringLiteral("text"), QStringLiteral("Correo electrónico:"));
            return mail && mail->text == newMail;
        },
        5000))
        << "the mail field does not show what was typed";
    ASSERT_TRUE(ClickOn(desktop, *screen, QStringLiteral("push button"), QStringLiteral("Grabar cambios")));
    // The audit user appears in the record only after the save, which makes it the sign that the
    // database can be looked at.
    screen = EmployeeScreen(desktop, [](const Window &window) {
        const Element *user = window.Find(QStringLiteral("text"), QStringLiteral("Usuario"));
        return user && user->text == u"ANALISTA";
    });
    ASSERT_TRUE(screen) << "the saved record does not show its audit user";
    desktop.Capture(*screen, QStringLiteral("empleados-ficha-con-adjunto"));
    desktop.Close(*screen);

    // What the database holds: the header and the file with its bytes, and one trail row for the changed field.
    TDbConnection &sql = site.Database().Connection();
    // The tables are read without a WHERE clause, so the row counts also show that the walk left
    // nothing besides its own rows.
    const RowSet header = sql.Select(QStringLiteral("SELECT RAD_TABL, PRO_CODI, RAD_LLAV, ACT_USUA FROM GN_RADJU"));
    ASSERT_EQ(header.RowCount(), 1);
    QStringList columns;
    // Blanks that pad the columns are trimmed before the row is compared as one text. The third
    // column is the record's key, the code and the company joined by an underscore: "10000000_1".
    for (int column = 0; column < header.ColumnCount(); ++column)
        columns.append(ToText(header.Value(0, column)).trimmed());
    // The screen declares the company after the code, and the key follows the order of the fields.
    EXPECT_EQ(columns.join(u'|'), "BI_EMPLE|KBiEmple|" + code + "_1|ANALISTA");
    // Joins the name with the stored bytes over all the key columns, so one row means that the two
    // belong to the same attachment.
    const RowSet stored =
        sql.Select(QStringLiteral("SELECT a.ADJ_NOMB, f.ADJ_FILE FROM GN_ADJUN a, GN_ADJFI f WHERE "
                                  "f.COD_EMPR = a.COD_EMPR AND f.RAD_CONT = a.RAD_CONT AND f.ADJ_CONT = a.ADJ_CONT"));
    ASSERT_EQ(stored.RowCount(), 1);
    EXPECT_EQ(ToText(stored.Value(0, 0)).trimmed(), "contrato firmado.pdf");
    EXPECT_EQ(ToBytes(stored.Value(0, 1)).toHex(), content.toHex());
    const RowSet trail =
        sql.Select(QStringLiteral("SELECT LOG_TIPO, LOG_USUA, LOG_TABL, LOG_CAMP, VAL_INIC, VAL_FINA, TIP_IMPA, "
                                  "LOG_EMPL, LOG_REGI FROM GN_LOGCA"));
    ASSERT_EQ(trail.RowCount(), 1) << "one row for the one changed field; the audit columns give none";
    QStringList row;
    // The first seven columns are compared as text. The eighth is a number and is written without
    // decimals, so that it reads "10000000" and matches the code whatever form the engine gives
    // it.
    for (int column = 0; column < 7; ++column)
        row.append(ToText(trail.Value(0, column)).trimmed());
    row.append(QString::number(ToFloat(trail.Value(0, 7)), 'f', 0));
    EXPECT_EQ(row.join(u'|'), "E|ANALISTA|BI_EMPLE|BOX_MAIL|empleado1@demo.tavrin.co|" + newMail + "|N|" + code);
    // Compared in part only, as this column describes the record in words; what matters is that it
    // names the field with its old and new value.
    EXPECT_THAT(
        ToText(trail.Value(0, 8)).toStdString(),
        HasSubstr(("Correo electrónico: Anterior = empleado1@demo.tavrin.co, Actual = " + newMail).toStdString()));
}

// EngineName gives each run its name, so a failure shows which engine it belongs to.
INSTANTIATE_TEST_SUITE_P(Engines, AttachmentsWalk, BothEngines(), EngineName);

} // namespace
} // namespace tavrin
