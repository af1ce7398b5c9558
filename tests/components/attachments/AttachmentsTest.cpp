/*
 * Drives the attachment form and the two record buttons against a running server, then looks at
 * the tables, the scratch folder and the recorded program calls to see what was done. Form opens
 * the window for one fixed employee record, and Stored writes matching rows straight into the
 * tables, so a test calls Stored before it makes the form that should list them. A click that
 * opens a dialog does not return until the dialog is closed, so its answer is declared before the
 * click, often in a block of its own.
 */
#include "components/attachments/AdjButton.h"
#include "components/attachments/Adjuntar.h"
#include "framework/controls/SClientDataSet.h"
#include "platform/core/Errors.h"
#include "platform/core/Files.h"
#include "platform/core/Paths.h"
#include "platform/core/Value.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/widgets/DBGrid.h"

#include "tests/components/ServerScreen.h"
#include "tests/support/core/Sandbox.h"
#include "tests/support/recorder/ProgramRecorder.h"
#include "tests/support/widgets/WindowTest.h"

#include <QDirIterator>
#include <QFileDialog>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include <gmock/gmock.h>

namespace tavrin {
namespace {

/// Answers the next file or folder dialog with that path.
ExpectDialog Choose(const QString &path)
{
    // The path is captured by copy, because the answer runs after Choose has returned.
    return ExpectDialog([path](QWidget &dialog) {
        auto *files = qobject_cast<QFileDialog *>(&dialog);
        ASSERT_NE(files, nullptr) << WindowText(dialog).toStdString();
        if (files->fileMode() == QFileDialog::Directory) {
            // The folder itself, not an entry of it.
            files->setDirectory(path);
            files->selectFile(QString());
        } else {
            files->selectFile(path);
        }
        // QFileDialog makes accept protected while QDialog has it public. The call is virtual, so
        // the file dialog's own version still runs.
        static_cast<QDialog *>(files)->accept();
    });
}

/// Collects the errors that the form's buttons report instead of failing the test.
class ReportedErrors {
public:
    ReportedErrors()
    {
        // The handler holds a pointer to this object, so the destructor has to put the earlier
        // handler back before the list of messages is gone.
        previous_ = SetErrorHandler([this](const std::exception &error) { messages.append(MessageOf(error)); });
    }
    ~ReportedErrors() { SetErrorHandler(previous_); }
    QStringList messages;

private:
    ErrorHandler previous_;
};

// Lists files at any depth, hidden ones too, so that a file written to an unexpected place shows
// up. The walk has no fixed order, hence the sort; the paths are relative to the folder, so that a
// test can compare them with plain names.
QStringList FilesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator walk(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (walk.hasNext())
        files.append(QDir(folder).relativeFilePath(walk.next()));
    files.sort();
    return files;
}

/// The attachments of employee 501 of company 1 in the employee program, on both databases.
class Attachments : public ServerScreen {
protected:
    std::unique_ptr<TFrmAdjuntar> Form(const QString &userType = QStringLiteral("C"))
    {
        auto form = std::make_unique<TFrmAdjuntar>(nullptr, &Connection());
        // Company, table, program and key are the same as in the header that Stored writes, so the
        // form finds those rows. They are set before the form is shown.
        form->emp_codi = 1;
        form->rad_tabl = QStringLiteral("BI_EMPLE");
        form->aud_usua = QStringLiteral("CLERK");
        form->pro_codi = QStringLiteral("KBiEmple");
        form->rad_llav = QStringLiteral("1_501");
        form->TipoUsuario = userType;
        form->show();
        return form;
    }
    /// A header and attachments stored by another screen, each file with a line of text as its content.
    void Stored(const QStringList &names)
    {
        // The header number is fixed at 1, so a second call in the same test would insert the same
        // header again.
        Sql().Execute(
            "INSERT INTO GN_RADJU (COD_EMPR, RAD_CONT, RAD_TABL, PRO_CODI, RAD_LLAV) VALUES (1, 1, 'BI_EMPLE', "
            "'KBiEmple', '1_501')");
        // The same number ties a name in GN_ADJUN to its bytes in GN_ADJFI. For "a.txt" and
        // "b.txt" the rows are 1 and 2, and the first content is "contenido a.txt".
        int number = 0;
        for (const QString &name : names) {
            ++number;
            Sql().Execute(
                "INSERT INTO GN_ADJUN (COD_EMPR, RAD_CONT, ADJ_CONT, ADJ_NOMB, ADJ_TIPO) VALUES (1, 1, :N, :NOMBRE, "
                "'A')",
                {{"N", number}, {"NOMBRE", name}});
            Sql().Execute("INSERT INTO GN_ADJFI (COD_EMPR, RAD_CONT, ADJ_CONT, ADJ_FILE) VALUES (1, 1, :N, :BYTES)",
                          {{"N", number}, {"BYTES", QByteArray("contenido ") + name.toUtf8()}});
        }
    }
    static void Write(const QString &path, const QByteArray &bytes) { ReplaceFile(path, bytes); }
};
TAVRIN_SCREEN_ON_BOTH(Attachments);

TEST_P(Attachments, AFiftyMegabyteFileComesBackByteForByte)
{
    // 50 << 20 is 52,428,800 bytes, a multiple of 4, so filling it as 32-bit numbers leaves no
    // byte uninitialized. The fixed seed gives the same content on each run.
    QByteArray big(50 << 20, Qt::Uninitialized);
    QRandomGenerator random(9);
    random.fillRange(reinterpret_cast<quint32 *>(big.data()), big.size() / 4);
    const QString source = ScratchPath(QStringLiteral("origen"));
    MakeFolder(source);
    Write(source + QStringLiteral("/nómina 2024.bin"), big);
    // The length is given because the content starts with a zero byte, at which a plain string
    // would end. The zero, the line break and the 0xff would each show a conversion to text on the
    // way.
    Write(source + QStringLiteral("/carta.txt"), QByteArray("\0\r\n\xff", 4));

    {
        // This form is gone before the download below, so what the second form writes has to come
        // from the database and not from memory.
        const auto form = Form();
        EXPECT_TRUE(form->QryGnAdjun->IsEmpty());
        for (const char *name : {"nómina 2024.bin", "carta.txt"}) {
            // Lives for one round of the loop, so that each click has its own answer.
            const ExpectDialog pick = Choose(source + u'/' + QString::fromUtf8(name));
            form->btnAdicionar->click();
        }
        Screenshot(*form, QStringLiteral("adjuntos"));
        EXPECT_EQ(form->QryGnAdjun->RecordCount(), 2);
        form->BtnCerrar->click();
        // The flag is read after closing and tells that the record now has attachments.
        EXPECT_TRUE(form->gBoAdjuntos);
    }
    // Both files share one header, so the count is 1 and not 2. It also carries the user that was
    // set on the form.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_RADJU WHERE COD_EMPR = 1 AND RAD_CONT = 1 AND RAD_LLAV = '1_501' AND "
                    "RAD_TABL = 'BI_EMPLE' AND ACT_ESTA = 'A' AND ACT_USUA = 'CLERK'"),
              1);
    // Each number is paired with its name, so the count reaches 2 only if the files were numbered
    // in the order in which they were added.
    EXPECT_EQ(
        Count("SELECT COUNT(*) FROM GN_ADJUN WHERE RAD_CONT = 1 AND ADJ_TIPO = 'A' AND ((ADJ_CONT = 1 AND ADJ_NOMB = "
              "'nómina 2024.bin') OR (ADJ_CONT = 2 AND ADJ_NOMB = 'carta.txt'))"),
        2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_ADJFI WHERE RAD_CONT = 1 AND ADJ_FILE IS NOT NULL"), 2);

    const QString target = ScratchPath(QStringLiteral("destino"));
    MakeFolder(target);
    const auto form = Form();
    {
        // The one click brings up two dialogs, the choice of folder and then the closing message,
        // so both answers are in place before it.
        const ExpectDialog folder = Choose(target);
        const ExpectDialog done([](QWidget &box) {
            EXPECT_THAT(WindowText(box).toStdString(),
                        testing::HasSubstr("La descarga de los archivos terminó correctamente."));
            Press(box, QStringLiteral("Aceptar"));
        });
        form->btnDescargarTodo->click();
    }
    EXPECT_EQ(FilesUnder(target), (QStringList{"carta.txt", "nómina 2024.bin"}))
        << FilesUnder(ScratchPath()).join(u' ').toStdString();
    // Compared as a plain truth value, so that a failure does not print two arrays of fifty
    // megabytes.
    EXPECT_TRUE(ReadFile(target + QStringLiteral("/nómina 2024.bin"), qint64(60) << 20) == big);
    // Hexadecimal keeps the zero byte and the line break readable in a failure message.
    EXPECT_EQ(ReadFile(target + QStringLiteral("/carta.txt")).toHex(), QByteArray("\0\r\n\xff", 4).toHex());
}

TEST_P(Attachments, AHostileNameWritesNothingOutsideTheChosenFolder)
{
    // Parent steps with both kinds of slash, an absolute path and a bare "..": the first three
    // each have a usable last part, the fourth has none.
    Stored({QStringLiteral("../../fuera.txt"), QStringLiteral("..\\..\\..\\otra.txt"), QStringLiteral("/etc/tarea"),
            QStringLiteral("..")});
    const QString root = ScratchPath(QStringLiteral("raiz"));
    // Two levels below the root that is listed afterwards: "../../fuera.txt" taken literally would
    // land in the root itself and appear in that list.
    const QString target = root + QStringLiteral("/a/b");
    MakeFolder(target);
    const auto form = Form();
    ReportedErrors errors;
    {
        const ExpectDialog folder = Choose(target);
        form->btnDescargarTodo->click();
    }
    // The list starts at the root and not at the chosen folder, so a file one or two levels too
    // high would be seen.
    EXPECT_EQ(FilesUnder(root), (QStringList{"a/b/fuera.txt", "a/b/otra.txt", "a/b/tarea"}));
    EXPECT_EQ(ReadFile(target + QStringLiteral("/fuera.txt")), "contenido ../../fuera.txt");
    // The name that leaves nothing usable is reported, and the run does not claim success.
    EXPECT_EQ(errors.messages, QStringList{"El nombre del archivo adjunto no sirve como nombre de archivo: \"..\""});
}

TEST_P(Attachments, ADownloadAsksBeforeReplacingAndNoKeepsTheFile)
{
    Stored({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    const QString target = ScratchPath(QStringLiteral("destino"));
    MakeFolder(target);
    // One of the two names is already taken, so the question comes for "b.txt" alone.
    Write(target + QStringLiteral("/b.txt"), "mío");
    const auto form = Form();
    {
        const ExpectDialog folder = Choose(target);
        const ExpectDialog replace([&](QWidget &box) {
            EXPECT_THAT(WindowText(box).toStdString(),
                        testing::HasSubstr(("Ya existe un Archivo con el nombre \"" + target
                                            + "/b.txt\". ¿Desea reemplazar el "
                                              "archivo existente?")
                                               .toStdString()));
            Press(box, QStringLiteral("No"));
        });
        form->btnDescargarTodo->click();
    }
    // The answer "No" skips that one file; the other is still written.
    EXPECT_EQ(ReadFile(target + QStringLiteral("/a.txt")), "contenido a.txt");
    EXPECT_EQ(ReadFile(target + QStringLiteral("/b.txt")), "mío");
}

TEST_P(Attachments, AFileThatCannotBeAddedLeavesNoRow)
{
    const QString source = ScratchPath(QStringLiteral("origen"));
    MakeFolder(source);
    Write(source + QStringLiteral("/sin extension"), "x");
    QFile huge(source + QStringLiteral("/enorme.bin"));
    // resize sets the length to 201 << 20, or 210,763,776 bytes, without the test having to write
    // that much data.
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(201) << 20));
    huge.close();
    const struct {
        const char *file, *message;
    } cases[] = {
        {"sin extension", "El archivo a adjuntar debe tener una extensión."},
        {"enorme.bin", "es demasiado grande"},
    };
    const auto form = Form();
    for (const auto &[file, message] : cases) {
        // A new collector for each file, so that exactly one message can be expected for each.
        ReportedErrors errors;
        {
            const ExpectDialog pick = Choose(source + u'/' + QString::fromUtf8(file));
            form->btnAdicionar->click();
        }
        ASSERT_EQ(errors.messages.size(), 1) << file;
        EXPECT_THAT(errors.messages[0].toStdString(), testing::HasSubstr(message)) << file;
    }
    // The header is counted too: a refused first file must not leave an empty one behind.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_RADJU"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_ADJUN"), 0);
}

TEST_P(Attachments, OpensInAPrivateFolderAndDeletesWithTheContent)
{
    Stored({QStringLiteral("../informe.pdf"), QStringLiteral("acta.pdf")});
    // Stands in for the desktop's opener and has to be in place before the click on btnAbrir.
    const ProgramRecorder opener(QStringLiteral("xdg-open"));
    const auto form = Form();
    // The window has to be active for the keyboard focus to move through it.
    form->activateWindow();
    // Seven steps from the grid pass the six buttons and come back to the grid, which makes eight
    // names with the starting one.
    EXPECT_EQ(TabStops(*form->DbgDetalle, 7),
              (QStringList{"DbgDetalle", "btnAdicionar", "btnDescargar", "btnDescargarTodo", "btnAbrir", "btnEliminar",
                           "BtnCerrar", "DbgDetalle"}));
    form->btnAbrir->click();
    const QStringList opened = opener.Arguments();
    ASSERT_EQ(opened.size(), 1);
    const QString folder = TavrinHome() + QStringLiteral("/Temp/Adjuntos");
    // Just the start and the end of the path are fixed; what lies between them is left to the
    // form.
    EXPECT_THAT(opened[0].toStdString(), testing::StartsWith(folder.toStdString() + "/"));
    EXPECT_THAT(opened[0].toStdString(), testing::EndsWith("/informe.pdf"));
    EXPECT_EQ(ReadFile(opened[0]), "contenido ../informe.pdf");
    // Neither the group nor others may read the folder: mode 0700 passes, 0755 does not.
    EXPECT_EQ(QFile::permissions(folder) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    {
        // The question quotes the name as it is stored, with its "../", and not the shortened name
        // used for the opened file.
        const ExpectDialog sure([](QWidget &box) {
            EXPECT_THAT(WindowText(box).toStdString(),
                        testing::HasSubstr("Esta seguro de borrar el Archivo \"../informe.pdf\"?"));
            Press(box, QStringLiteral("Sí"));
        });
        form->btnEliminar->click();
    }
    // Two files were stored and one was deleted, so one row has to remain in each of the two
    // tables.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_ADJUN"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_ADJFI"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_RADJU"), 1) << "the header stays";

    // An auditor sees the list and may neither add nor delete.
    const auto audit = Form(QStringLiteral("A"));
    EXPECT_EQ(audit->QryGnAdjun->RecordCount(), 1);
    EXPECT_FALSE(audit->btnAdicionar->isEnabled());
    EXPECT_FALSE(audit->btnEliminar->isEnabled());
    EXPECT_TRUE(audit->btnDescargar->isEnabled());
}

TEST_P(Attachments, TheButtonNamesTheRecordByItsKeyAndShowsWhetherItHasAttachments)
{
    // The attachment belongs to employee 501, so 502 serves as the record without any.
    Stored({QStringLiteral("contrato.pdf")});
    for (const char *row : {"(1, 501, 'ANA', 'ROJAS')", "(1, 502, 'LUIS', 'PAZ')"})
        Sql().Execute(QStringLiteral("INSERT INTO BI_EMPLE (COD_EMPR, COD_EMPL, NOM_EMPL, APE_EMPL) VALUES ")
                      + QString::fromLatin1(row));
    // The document belongs to employee 502 and has its program in lower case, while the button
    // below is given "KBiEmple", so the match has to ignore case.
    Sql().Execute("INSERT INTO GN_ARCHI (COD_EMPR, COD_EMPL, RMT_REGI, COD_PROG) VALUES (1, 502, 0, 'kbiemple')");
    SClientDataSet screen;
    screen.SetRemoteServer(&Connection());
    screen.SetProviderName(QStringLiteral("DtsPTemporal"));
    // RMT_REGI is a constant 0 here, which equals the value in the GN_ARCHI row above.
    screen.SetCommandText(
        QStringLiteral("SELECT COD_EMPR, COD_EMPL, NOM_EMPL, CAST(0 AS INTEGER) AS RMT_REGI FROM BI_EMPLE "
                       "WHERE COD_EMPR = 1 ORDER BY COD_EMPL"));
    int ownScrolls = 0;
    // Set before Bind, because the button follows the same scrolling and must not push this
    // handler out.
    screen.AfterScroll = [&] { ++ownScrolls; };
    TAdjButton button;
    button.Bind(&Connection(), &screen, QStringLiteral("BI_EMPLE"), QStringLiteral("KBiEmple"), QStringLiteral("CLERK"),
                QStringLiteral("C"), 1);
    screen.Open();
    // The key is built from the fields flagged InKey, joined by an underscore: 1 and 501 give
    // "1_501". The flags are set after opening, when the fields exist.
    screen.FieldByName(QStringLiteral("COD_EMPR")).SetProviderFlags(ProviderFlag::InKey);
    screen.FieldByName(QStringLiteral("COD_EMPL")).SetProviderFlags(ProviderFlag::InKey);
    screen.First();
    EXPECT_EQ(button.RecordKey(), "1_501");
    EXPECT_TRUE(button.ShowsAttachments());
    screen.Next();
    EXPECT_FALSE(button.ShowsAttachments());
    EXPECT_GT(ownScrolls, 0) << "the dataset's own handler still runs";
    screen.Prior();
    EXPECT_TRUE(button.ShowsAttachments());
    // With the company no longer part of the key, the employee number is all that remains.
    screen.FieldByName(QStringLiteral("COD_EMPR")).SetProviderFlags({});
    EXPECT_EQ(button.RecordKey(), "501");

    // The documents button refuses to delete an employee with documents, and lets the screen delete the others.
    TDataSource source;
    source.SetDataSet(&screen);
    TAdjPakac documents;
    documents.SetServidor(&Connection());
    documents.SetDataSource(&source);
    documents.CampoCodEmpl = QStringLiteral("COD_EMPL");
    documents.CampoSecRegistro = QStringLiteral("RMT_REGI");
    documents.CodigoPrograma = QStringLiteral("KBiEmple");
    // The other settings are filled in, so the check gets as far as the company.
    EXPECT_EQ(ErrorOf<Error>([&] {
                  documents.ValidarPropiedades();
                  return 0;
              }),
              "Debe asignar la propiedad: CodigoEmpresa");
    documents.CodigoEmpresa = 1;
    int ownDeletes = 0;
    // Assigned after the button was attached to the dataset. The refusal must still come, and
    // before this handler runs, so the counter stays at 0.
    screen.BeforeDelete = [&] { ++ownDeletes; };
    // The last row is employee 502, the one with a document.
    screen.Last();
    EXPECT_TRUE(documents.ShowsDocuments());
    EXPECT_EQ(ErrorOf<Error>([&] {
                  screen.Delete();
                  return 0;
              }),
              "El registro tiene archivos asociados.\rValide por favor.");
    EXPECT_EQ(ownDeletes, 0);
    screen.Close();
    // A closed dataset has no current record, so the mark has to go out as well.
    EXPECT_FALSE(button.ShowsAttachments());
}

TEST_P(Attachments, RefusesWhatTheListCannotDoWithItsOwnMessages)
{
    {
        // Nothing to act on yet.
        const auto form = Form();
        ReportedErrors errors;
        // The first three act on the selected row and the fourth on the whole list, hence the two
        // different messages. They are compared in the order of the clicks.
        for (QPushButton *button : {form->btnDescargar, form->btnAbrir, form->btnEliminar, form->btnDescargarTodo})
            button->click();
        EXPECT_EQ(errors.messages,
                  (QStringList{"Debe seleccionar un Archivo.", "Debe seleccionar un Archivo.",
                               "Debe seleccionar un Archivo.", "No existen Archivos para descargar."}));
    }
    // Stored after the empty form is gone; the new form below lists both files.
    Stored({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    const auto form = Form();
    // At the limit the warning is all: no file dialog opens.
    form->FMaximoArchivos = 2;
    {
        const ExpectDialog limit([](QWidget &box) {
            EXPECT_THAT(WindowText(box).toStdString(), testing::HasSubstr("Máximo número de archivos permitidos: 2"));
            Press(box, QStringLiteral("Aceptar"));
        });
        form->btnAdicionar->click();
    }
    // Cancelling the folder downloads nothing.
    const QStringList before = FilesUnder(ScratchPath());
    {
        const ExpectDialog folder("Cancelar");
        form->btnDescargarTodo->click();
    }
    EXPECT_EQ(FilesUnder(ScratchPath()), before);
    // An auditor is refused even where the buttons are not in the way.
    form->FMaximoArchivos = 0;
    form->TipoUsuario = QStringLiteral("A");
    EXPECT_EQ(ErrorOf<Error>([&] {
                  form->btnAdicionarClick();
                  return 0;
              }),
              "Un Usuario Auditor no puede modificar Archivos Adjuntos.");
    {
        // For a deletion the question comes first, and the refusal follows only after "Sí".
        const ExpectDialog sure("Sí");
        EXPECT_EQ(ErrorOf<Error>([&] {
                      form->btnEliminarClick();
                      return 0;
                  }),
                  "Un Usuario Auditor no puede modificar Archivos Adjuntos.");
    }
    // Neither refused action changed the list.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_ADJUN"), 2);

    // Deleting everything of the record takes the header, the attachments and their content.
    form->BorrarTodo();
    for (const char *table : {"GN_RADJU", "GN_ADJUN", "GN_ADJFI"})
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 0) << table;
}

TEST_P(Attachments, AUrlIsEditedInPlaceOpensNothingAndIsDeletedOnItsOwnQuestion)
{
    Stored({QStringLiteral("acta.pdf")});
    // A row of type "U" under number 2 and without a row in GN_ADJFI, so from here on there are
    // two attachments but one content.
    Sql().Execute("INSERT INTO GN_ADJUN (COD_EMPR, RAD_CONT, ADJ_CONT, ADJ_NOMB, ADJ_TIPO, ACT_ESTA) VALUES (1, 1, 2, "
                  "'https://intranet/contrato', 'U', 'A')");
    const ProgramRecorder opener(QStringLiteral("xdg-open"));
    const auto form = Form();
    ASSERT_EQ(form->QryGnAdjun->RecordCount(), 2);
    EXPECT_TRUE(form->btnDescargar->isEnabled());
    EXPECT_EQ(form->DbgDetalle->editTriggers(), QAbstractItemView::NoEditTriggers) << "a file is only listed";
    // The buttons and the editing of the grid follow the current row, so moving from the file to
    // the URL changes them.
    form->QryGnAdjun->Last();
    EXPECT_FALSE(form->btnDescargar->isEnabled());
    EXPECT_FALSE(form->btnDescargarTodo->isEnabled());
    EXPECT_NE(form->DbgDetalle->editTriggers(), QAbstractItemView::NoEditTriggers);
    form->btnAbrir->click();
    // Waits up to half a second for a start before concluding that there was none, since a program
    // could start a little after the click.
    EXPECT_FALSE(opener.WaitForRuns(1, 500)) << "a URL opens nothing";

    SClientDataSet &list = *form->QryGnAdjun;
    // The refused Post leaves the dataset in edit mode, so the second value can be set without
    // another Edit.
    list.Edit();
    list[QStringLiteral("ADJ_NOMB")].SetAsString(QString());
    EXPECT_EQ(ErrorOf<Error>([&] {
                  list.Post();
                  return 0;
              }),
              "Debe digitar una URL");
    list[QStringLiteral("ADJ_NOMB")].SetAsString(QStringLiteral("https://intranet/contrato-2024"));
    list.Post();
    // The change is in the database right after Post: the state goes from "A" to "M", and the user
    // is the one set on the form.
    EXPECT_EQ(
        Count("SELECT COUNT(*) FROM GN_ADJUN WHERE ADJ_CONT = 2 AND ADJ_NOMB = 'https://intranet/contrato-2024' AND "
              "ACT_ESTA = 'M' AND ACT_USUA = 'CLERK'"),
        1);
    {
        const ExpectDialog sure([](QWidget &box) {
            EXPECT_THAT(WindowText(box).toStdString(),
                        testing::HasSubstr("Esta seguro de borrar la URL \"https://intranet/contrato-2024\"?"));
            Press(box, QStringLiteral("Sí"));
        });
        form->btnEliminar->click();
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_ADJUN"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_ADJFI"), 1) << "the file keeps its content";
}

TEST_P(Attachments, TheButtonRefusesAClickWithoutItsSettingsOrARecord)
{
    SClientDataSet screen;
    screen.SetRemoteServer(&Connection());
    screen.SetProviderName(QStringLiteral("DtsPTemporal"));
    screen.SetCommandText(QStringLiteral("SELECT COD_EMPR, COD_EMPL FROM BI_EMPLE WHERE COD_EMPR = 1"));
    screen.Open();
    // The query is open but has no rows, so in the last case below the record is the one thing
    // lacking.
    ASSERT_TRUE(screen.IsEmpty());
    // The first two cases each hold back one setting. The third gives both, so the check goes on
    // to the record.
    const struct {
        const char *name;
        bool server, dataSet;
        const char *message;
    } cases[] = {
        {"no connection", false, true, "La propiedad Remoteserver no ha sido asignada..."},
        {"no dataset", true, false, "La propiedad Dataset no ha sido asignada..."},
        {"no record", true, true, "No ha seleccionado registros para asociar archivos..."},
    };
    for (const auto &[name, server, dataSet, message] : cases) {
        TAdjButton button;
        int ownClicks = 0;
        // Counts even though each click ends in an error, because the handler runs before the
        // checks.
        button.OnClick = [&] { ++ownClicks; };
        button.SetRemoteServer(server ? &Connection() : nullptr);
        button.SetDataset(dataSet ? &screen : nullptr);
        EXPECT_EQ(ErrorOf<Error>([&] {
                      button.Click();
                      return 0;
                  }),
                  message)
            << name;
        EXPECT_EQ(ownClicks, 1) << name << ": the screen's own click handler runs first";
    }
}

TEST_P(Attachments, TheDocumentsButtonNamesTheFirstMissingSettingAndThenRunsTheScreensClick)
{
    SClientDataSet screen;
    TDataSource source;
    source.SetDataSet(&screen);
    TAdjPakac documents;
    int ownClicks = 0;
    documents.OnClick = [&] { ++ownClicks; };
    // Each setting in turn, in the order in which they are asked for.
    const std::function<void()> settings[] = {
        [&] { documents.SetServidor(&Connection()); },
        [&] { documents.SetDataSource(&source); },
        [&] { documents.CampoCodEmpl = QStringLiteral("COD_EMPL"); },
        [&] { documents.CampoSecRegistro = QStringLiteral("RMT_REGI"); },
        [&] { documents.CodigoEmpresa = 0; },
        [&] { documents.CodigoPrograma = QStringLiteral(" KBiEmple "); },
    };
    // The name at each place is the setting that the step at the same place fills in. With nothing
    // set the first message names RemoteServer; after step 0 the next one names DataSource.
    const char *missing[] = {"RemoteServer",     "DataSource",    "CampoCodEmpl",
                             "CampoSecRegistro", "CodigoEmpresa", "CodigoPrograma"};
    // Blanks count as not set, so step 2 must still ask for this field.
    documents.CampoCodEmpl = QStringLiteral("  ");
    // Each round clicks first and fills in the setting afterwards. Company 0 counts as set: after
    // that step the message moves on to CodigoPrograma.
    for (int step = 0; step < int(std::size(settings)); ++step) {
        EXPECT_EQ(ErrorOf<Error>([&] {
                      documents.Click();
                      return 0;
                  }),
                  QStringLiteral("Debe asignar la propiedad: ") + QString::fromLatin1(missing[step]));
        settings[step]();
    }
    // This button checks before it calls the handler, so the six refused clicks have not run it.
    EXPECT_EQ(ownClicks, 0);
    documents.Click();
    EXPECT_EQ(ownClicks, 1);
}

TEST(AttachmentButton, TakesItsSettingsFromTheFormDesigner)
{
    TAdjButton button;
    EXPECT_EQ(button.property("Filter").toString(), QStringLiteral("Todos los archivos|*.*"));
    const struct {
        const char *name;
        QVariant value;
    } settings[] = {
        {"Table", QStringLiteral("BI_EMPLE")},
        {"Programa", QStringLiteral("KBiEmple")},
        {"Empresa", 2},
        {"MaximoArchivos", 3},
        {"ModAdjuntos", false},
        {"TipoAlmacenamiento", 1},
    };
    // setProperty returns true only for a property that the class declares, so a name that the
    // class lacks fails here. The fields are then read directly to see that the values arrived.
    for (const auto &[name, value] : settings)
        EXPECT_TRUE(button.setProperty(name, value)) << name;
    EXPECT_EQ(button.Table, QStringLiteral("BI_EMPLE"));
    EXPECT_EQ(button.Programa, QStringLiteral("KBiEmple"));
    EXPECT_EQ(button.Empresa, 2);
    EXPECT_EQ(button.MaximoArchivos, 3);
    EXPECT_FALSE(button.ModAdjuntos);
    EXPECT_EQ(button.TipoAlmacenamiento, 1);
}

TEST(AttachmentNames, KeepOnlyTheBaseName)
{
    // Both kinds of slash separate folders, and blanks around the name are dropped:
    // "C:\Datos\acta.doc" gives "acta.doc". An empty expected name marks a case that must throw,
    // such as "carpeta/", where nothing follows the slash.
    const struct {
        const char *stored, *written;
    } cases[] = {
        {"informe.pdf", "informe.pdf"},
        {"../../x.txt", "x.txt"},
        {"C:\\Datos\\acta.doc", "acta.doc"},
        {"/etc/passwd", "passwd"},
        {" nómina.xls ", "nómina.xls"},
        {"carpeta/", ""},
        {"..", ""},
        {"", ""},
    };
    for (const auto &[stored, written] : cases) {
        const QString name = QString::fromUtf8(stored);
        if (*written)
            EXPECT_EQ(TFrmAdjuntar::NombreArchivo(name), QString::fromUtf8(written)) << stored;
        else
            EXPECT_THROW((void)TFrmAdjuntar::NombreArchivo(name), FileError) << stored;
    }
}

} // namespace
} // namespace tavrin
