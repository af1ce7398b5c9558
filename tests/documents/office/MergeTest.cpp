/*
 * Runs the Word merge functions against a test server on both engines, from creating a definition
 * to deleting it. The fixture starts a database, a server and a signed-on connection, and holds
 * two employees in a data set that is handed to the functions as their source of rows. The
 * functions open modal windows and come back when those are closed, so a test first declares an
 * ExpectDialog, with a handler or a button name, and then makes the call. Results are checked in
 * the widgets, in the files of the scratch folder and in the rows of GN_CWORD. The last test needs
 * no server and uses the window class directly.
 */
#include "components/lists/KsCodigos.h"
#include "documents/office/Brenlak.h"
#include "documents/office/UCrear.h"
#include "documents/office/UEditar.h"
#include "framework/controls/SClientDataSet.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/widgets/Application.h"

#include "tests/support/core/Sandbox.h"
#include "tests/support/recorder/ProgramRecorder.h"
#include "tests/support/server/TestServer.h"
#include "tests/support/widgets/WindowTest.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

class Merge : public testing::TestWithParam<Engine> {
protected:
    // The order counts: the users are in the database before the server starts, and the connection
    // signs on to a server that is already running.
    void SetUp() override
    {
        database_ = std::make_unique<ServerTestDatabase>(GetParam());
        AddServerUsers(database_->Sql());
        server_ = std::make_unique<ServerProcess>(database_->Target());
        server_->Start();
        connection_ = server_->SignedOn();
        folder_ = ScratchPath(QStringLiteral("combinar"));
        QDir().mkpath(folder_);
        // The ini file gives folder_ as the base folder, and the tests later find the generated
        // files there without having chosen a folder in the window. The directory of the ini file
        // is made first, because a file cannot be written into a missing one.
        Profile drivers(LocalPath(QStringLiteral("C:\\tavrin\\version\\drivers.ini")));
        QDir().mkpath(QFileInfo(drivers.Path()).absolutePath());
        drivers.WriteString(QStringLiteral("Actualizacion"), QStringLiteral("PathBase"), folder_);
        data_.setObjectName(QStringLiteral("QBiEmple"));
        data_.SetAutoApply(false);
        data_.SetCommandText(QStringLiteral("SELECT * FROM BI_EMPLE"));
        // The rows are put in by hand, so the exact bytes of the data file are known in advance.
        // COD_EMPR and CAS_CONT are there to be held back by the window.
        data_.OpenRows(RowSet({{QStringLiteral("COD_EMPR"), FieldType::SmallInt},
                               {QStringLiteral("COD_EMPL"), FieldType::Integer},
                               {QStringLiteral("NOM_EMPL"), FieldType::String, 40},
                               {QStringLiteral("CAS_CONT"), FieldType::Integer}}));
        data_.AppendRecord({1, 10, QStringLiteral("José Núñez"), 1});
        data_.AppendRecord({1, 11, QStringLiteral("Ana Peña"), 2});
        // These labels, not the field names, become the heading line of the data file.
        data_.FieldByName(QStringLiteral("COD_EMPL")).SetDisplayLabel(QStringLiteral("Código"));
        data_.FieldByName(QStringLiteral("NOM_EMPL")).SetDisplayLabel(QStringLiteral("Nombre"));
    }

    // The texts are named locals because Get() hands out pointers into them, and these must stay
    // valid until the call returns, which is after the window has closed.
    void Create(bool *created)
    {
        const WideText program(QStringLiteral("KBiEmple"));
        const WideText user(QStringLiteral("CLERK"));
        const WideText none;
        const WideText form(QStringLiteral("FrmEmpleados"));
        const WideText title(QStringLiteral("Empleados"));
        CrearCombinacionWord(nullptr, connection_.get(), 1, program.Get(), user.Get(), none.Get(), form.Get(),
                             title.Get(), nullptr, false, &data_, created);
    }

    // Members are destroyed in reverse order: the data set goes first, then the connection, the
    // server and the database. Another order of declaration could take the server away under an
    // open connection.
    std::unique_ptr<ServerTestDatabase> database_;
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<TSocketConnection> connection_;
    QString folder_;
    SClientDataSet data_{nullptr, DataSetEdition::Library()};
};

// One definition goes through its whole life here. Opening and deleting rely on the row and the
// files left by the creation, so the steps cannot be reordered.
TEST_P(Merge, CreatesADefinitionWithItsDataFileOpensItAndDeletesIt)
{
    const QString template_ = folder_ + QStringLiteral("/CW_Plan01_FrmEmpleados.doc");
    ExpectDialog window([&](QWidget &dialog) {
        auto &crear = static_cast<TFrmCrear &>(dialog);
        EXPECT_EQ(crear.windowTitle(), QStringLiteral("Tavrin - Empleados"));
        EXPECT_EQ(crear.EdtNomRepo->text(), QStringLiteral("Combinación Word 1"));
        EXPECT_EQ(crear.EdtFileDatos->text(), QStringLiteral("CW_Data01_FrmEmpleados.doc"));
        // Neither the company nor the contract counter is offered to a clerk.
        EXPECT_EQ(crear.KLCDisp->Codigos(), (QStringList{"COD_EMPL", "NOM_EMPL"}));
        Screenshot(crear, QStringLiteral("combinacion-word"));
        // Nothing is marked in the list, yet both fields end up in CAM_GENE, so SpeedButton2 takes
        // over the whole list. BitBtn5 then writes the data file, after which the definition can
        // be saved.
        QTest::mouseClick(crear.SpeedButton2, Qt::LeftButton);
        QTest::mouseClick(crear.BitBtn5, Qt::LeftButton);
        EXPECT_TRUE(crear.BitBtnGuardar->isEnabled());
        // The template is written by the test itself, before saving. It is the file that opening
        // must pass to the word processor and that deletion must remove. A failed ASSERT in this
        // handler leaves the handler, not the whole test.
        QFile plan(template_);
        ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
        plan.write("plantilla");
        plan.close();
        ExpectDialog confirm("Sí");
        QTest::mouseClick(crear.BitBtnGuardar, Qt::LeftButton);
        // Saving switches its own button off again, so the same definition is not stored twice by
        // a second click.
        EXPECT_FALSE(crear.BitBtnGuardar->isEnabled());
        Press(crear, QStringLiteral("Salir"));
    });
    bool created = false;
    Create(&created);
    EXPECT_TRUE(created);

    QFile file(folder_ + QStringLiteral("/CW_Data01_FrmEmpleados.doc"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A tab follows each title and value, the last one included, and lines end in CR LF. Accented
    // letters take one byte, such as F3 for ó. The literals are split because a hex escape
    // swallows the hex digits after it: without the break, \xf3 and the d of digo would be read as
    // one number.
    EXPECT_EQ(file.readAll(), QByteArray("C\xf3"
                                         "digo\tNombre\t\r\n10\tJos\xe9 N\xfa\xf1"
                                         "ez\t\r\n11\tAna Pe\xf1"
                                         "a\t\r\n"));
    file.close();
    // The row is found by program and number, and the chosen columns are kept as codes joined by
    // commas in CAM_GENE.
    EXPECT_EQ(database_->Count(QStringLiteral("SELECT COUNT(*) FROM GN_CWORD WHERE FOR_CWOR = 'KBiEmple' AND "
                                              "RMT_CWOR = 1 AND CAM_GENE = 'COD_EMPL,NOM_EMPL' AND ACT_ESTA = 'A'")),
              1);

    // Opening it writes the data file again and starts the word processor on the template, as one argument.
    const ProgramRecorder word(QStringLiteral("procesador de texto"));
    // The path of the word processor comes from this ini entry. Pointing it at the recorder
    // captures the arguments without starting a real one.
    Profile textos(TextosIniPath());
    textos.WriteString(QStringLiteral("RUTA"), QStringLiteral("WINWORD"), word.Path());
    // The name is changed after the first generation, so finding it in the file proves that
    // opening wrote the file anew from the current rows.
    data_.Edit();
    data_.FieldByName(QStringLiteral("NOM_EMPL")).SetAsString(QStringLiteral("Cambiado"));
    data_.Post();
    {
        // The data file still exists from the creation, so opening asks before replacing it. The
        // block ends this expectation before the deletion begins.
        ExpectDialog overwrite("Sí");
        const WideText program(QStringLiteral("KBiEmple"));
        const WideText none;
        AbrirCombinacionWord(nullptr, connection_.get(), 1, program.Get(), none.Get(), none.Get(), none.Get(), 1,
                             nullptr, &data_);
    }
    EXPECT_EQ(word.Arguments(), QStringList{template_});
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_THAT(file.readAll().toStdString(), testing::HasSubstr("Cambiado"));
    file.close();

    // A definition has to be selected in the list before Aceptar can delete it. The confirmation
    // is declared inside the handler because it opens while this window is still up.
    ExpectDialog remove([](QWidget &dialog) {
        auto &eliminar = static_cast<UElimina::TFrmEliminar &>(dialog);
        ASSERT_EQ(eliminar.KLC->count(), 1);
        EXPECT_EQ(eliminar.KLC->item(0)->text(), QStringLiteral("Combinación Word 1"));
        eliminar.KLC->item(0)->setSelected(true);
        Screenshot(eliminar, QStringLiteral("combinacion-eliminar"));
        ExpectDialog confirm("Sí");
        Press(eliminar, QStringLiteral("Aceptar"));
    });
    bool deleted = false;
    const WideText program(QStringLiteral("KBiEmple"));
    const WideText none;
    EliminarCombinacionWord(nullptr, connection_.get(), 1, program.Get(), none.Get(), none.Get(), none.Get(),
                            none.Get(), nullptr, &deleted);
    EXPECT_TRUE(deleted);
    // Deletion takes three things together: the catalogue row, the template and the data file.
    EXPECT_EQ(database_->Count(QStringLiteral("SELECT COUNT(*) FROM GN_CWORD")), 0);
    EXPECT_FALSE(QFile::exists(template_));
    EXPECT_FALSE(file.exists());
}

// Generating already writes the data file, before there is a row that refers to it. Leaving
// without saving must therefore take the file away again.
TEST_P(Merge, ClosingAfterAGenerationWithoutSavingRemovesTheDataFile)
{
    ExpectDialog window([&](QWidget &dialog) {
        auto &crear = static_cast<TFrmCrear &>(dialog);
        QTest::mouseClick(crear.SpeedButton2, Qt::LeftButton);
        QTest::mouseClick(crear.BitBtn5, Qt::LeftButton);
        EXPECT_TRUE(QFile::exists(folder_ + QStringLiteral("/CW_Data01_FrmEmpleados.doc")));
        Press(crear, QStringLiteral("Salir"));
    });
    // Starts as true, so the false below can only come from the call.
    bool created = true;
    Create(&created);
    EXPECT_FALSE(created);
    EXPECT_FALSE(QFile::exists(folder_ + QStringLiteral("/CW_Data01_FrmEmpleados.doc")));
}

TEST_P(Merge, EditingRenamesADefinitionAndRefusesABlankFileName)
{
    // The paths are stored whole and shown in two parts: D:\Merge\CW_Data01_X.doc becomes the
    // folder D:\Merge and the file CW_Data01_X.doc. Neither file exists, and editing does not need
    // them.
    database_->Sql().Execute(QStringLiteral("INSERT INTO GN_CWORD (ACT_USUA, ACT_ESTA, FOR_CWOR, RMT_CWOR, NOM_CWOR, "
                                            "RUT_PLAN, RUT_DATA, CAM_GENE) VALUES ('CLERK', 'A', 'KBiEmple', 4, "
                                            "'Cartas', 'D:\\Merge\\CW_Plan01_X.doc', 'D:\\Merge\\CW_Data01_X.doc', "
                                            "'COD_EMPL')"));
    // The screen's application shows what its handlers refuse.
    const ErrorHandler earlier = SetErrorHandler(&TApplication::ShowError);
    ExpectDialog edit([](QWidget &dialog) {
        auto &editar = static_cast<UEditar::TFrmEditar &>(dialog);
        ASSERT_EQ(editar.KLC->count(), 1);
        // Item rectangles are in viewport coordinates, so the click goes to the viewport and not
        // to the list itself.
        QTest::mouseClick(editar.KLC->viewport(), Qt::LeftButton, {},
                          editar.KLC->visualItemRect(editar.KLC->item(0)).center());
        EXPECT_EQ(editar.LblDireDatos->text(), QStringLiteral("D:\\Merge"));
        EXPECT_EQ(editar.EdtFileDatos->text(), QStringLiteral("CW_Data01_X.doc"));
        Screenshot(editar, QStringLiteral("combinacion-editar"));
        editar.EdtFilePlantilla->setText(QStringLiteral("   "));
        {
            // The window asks for confirmation first and checks the values afterwards, so one
            // click brings up two dialogs. Three blanks count as no name.
            ExpectDialog confirm("Sí");
            ExpectDialog refused([](QWidget &box) {
                EXPECT_THAT(WindowText(box).toStdString(),
                            testing::HasSubstr("Nombre Archivo de Plantilla de Word Inválido."));
                Press(box, QStringLiteral("Aceptar"));
            });
            QTest::mouseClick(editar.BitBtnAceptar, Qt::LeftButton);
        }
        // After a refusal the button stays on, so the name can be corrected and sent again.
        EXPECT_TRUE(editar.BitBtnAceptar->isEnabled());
        // Only the file name is typed. Saving puts the shown folder back in front, which gives
        // D:\Merge\CW_Plan02_X.doc.
        editar.EdtFilePlantilla->setText(QStringLiteral("CW_Plan02_X.doc"));
        editar.EdtNomRepo->setText(QStringLiteral("Cartas de retiro"));
        {
            ExpectDialog confirm("Sí");
            QTest::mouseClick(editar.BitBtnAceptar, Qt::LeftButton);
        }
        EXPECT_FALSE(editar.BitBtnAceptar->isEnabled());
        EXPECT_EQ(editar.KLC->item(0)->text(), QStringLiteral("Cartas de retiro"));
        Press(editar, QStringLiteral("Cancelar"));
    });
    const WideText program(QStringLiteral("KBiEmple"));
    const WideText none;
    EditarCombinacionWord(nullptr, connection_.get(), 1, program.Get(), none.Get(), none.Get(), none.Get(), none.Get(),
                          nullptr);
    // The error handler is shared by the whole process, so the earlier one is put back for the
    // tests that follow.
    SetErrorHandler(earlier);
    EXPECT_EQ(database_->Count(QStringLiteral("SELECT COUNT(*) FROM GN_CWORD WHERE NOM_CWOR = 'Cartas de retiro' AND "
                                              "RUT_PLAN = 'D:\\Merge\\CW_Plan02_X.doc' AND ACT_USUA = 'CLERK'")),
              1);
}

TEST_P(Merge, ADefinitionChosenWithTheKeysFillsTheBoxes)
{
    // arg() replaces each %1 with the same number. Row 2 thus becomes Carta 2 with the folders
    // D:\Plan2 and D:\Datos2, and the last character of a name tells which folders belong to it.
    for (int number : {1, 2})
        database_->Sql().Execute(
            QStringLiteral("INSERT INTO GN_CWORD (ACT_USUA, ACT_ESTA, FOR_CWOR, RMT_CWOR, NOM_CWOR, RUT_PLAN, "
                           "RUT_DATA, CAM_GENE) VALUES ('CLERK', 'A', 'KBiEmple', %1, 'Carta %1', "
                           "'D:\\Plan%1\\P.doc', 'D:\\Datos%1\\D.doc', 'COD_EMPL')")
                .arg(number));
    ExpectDialog edit([](QWidget &dialog) {
        auto &editar = static_cast<UEditar::TFrmEditar &>(dialog);
        ASSERT_EQ(editar.KLC->count(), 2);
        // The key cursor stands on the first row, nothing chosen yet, as after a click elsewhere in the window.
        editar.KLC->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        // Confirms that placing the cursor loaded nothing, so the texts found later are the work
        // of the key presses.
        ASSERT_TRUE(editar.EdtNomRepo->text().isEmpty());
        // The rows come in the server's order; each key stops on another one.
        for (const auto &[key, row] : {std::pair{Qt::Key_End, 1}, std::pair{Qt::Key_Up, 0}}) {
            QTest::keyClick(editar.KLC, key);
            const QString name = editar.KLC->item(row)->text();
            EXPECT_EQ(editar.EdtNomRepo->text(), name);
            EXPECT_EQ(editar.LblDireDatos->text(), QStringLiteral("D:\\Datos") + name.right(1));
            EXPECT_EQ(editar.LblDirePlantilla->text(), QStringLiteral("D:\\Plan") + name.right(1));
            EXPECT_EQ(editar.EdtFilePlantilla->text(), QStringLiteral("P.doc"));
        }
        Press(editar, QStringLiteral("Cancelar"));
    });
    const WideText program(QStringLiteral("KBiEmple"));
    const WideText none;
    EditarCombinacionWord(nullptr, connection_.get(), 1, program.Get(), none.Get(), none.Get(), none.Get(), none.Get(),
                          nullptr);
}

// Runs the TEST_P cases above once per engine, with the engine's name in the name of the test.
INSTANTIATE_TEST_SUITE_P(Engines, Merge, BothEngines(), EngineName);

// Starting the word processor first reports that it was not found and then asks where it is.
// Cancelling that second dialog must end the call instead of asking again.
TEST(MergeWordProcessor, CancellingTheLocateDialogEndsTheAttempt)
{
    TFrmCrear crear;
    ExpectDialog missing("Aceptar");
    ExpectDialog locate([](QWidget &dialog) {
        Screenshot(dialog, QStringLiteral("ruta-word"));
        EXPECT_EQ(static_cast<TFrmArchivoWord &>(dialog).EdtRuta->text(), QStringLiteral("winword.exe"));
        Press(dialog, QStringLiteral("Cancelar"));
    });
    crear.AbrirAplicacionWord(QStringLiteral("C:\\plantilla.doc"));
    EXPECT_TRUE(missing.Seen());
    EXPECT_TRUE(locate.Seen());
}

} // namespace
} // namespace tavrin
