/*
 * Tests single parts of the office library without a server: the progress and wait windows, the
 * text scramblers, the company list, the merge data file, the limits on saving and the query
 * dialog. Each test builds its own objects, with rows held in memory and files under the scratch
 * path, so the tests do not depend on one another. Windows are mostly driven through their methods
 * and widgets directly. Where a call opens a modal dialog, an ExpectDialog is declared before it.
 * The two exported functions also exchange wide strings that the caller has to free.
 */
#include "components/buttons/KsFecha.h"
#include "components/lists/KsCodigos.h"
#include "components/query/KQbe.h"
#include "documents/office/Brenlak.h"
#include "documents/office/Empaquetar.h"
#include "documents/office/UCrear.h"
#include "documents/office/UEditar.h"
#include "documents/office/UGnEspera.h"
#include "documents/office/UINFOP50.h"
#include "platform/core/Errors.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "platform/data/ClientDataSet.h"

#include "tests/support/core/Sandbox.h"
#include "tests/support/widgets/WindowTest.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

// A step is two calls: NombreItemActual names the item and ItemActualTerminado counts it. The
// colour follows the share of items finished, not the time spent.
TEST(ProgressWindow, ItsBarGoesFromGreenThroughYellowToRed)
{
    TFrmInfoP50 progress;
    progress.Inicializar(4, true);
    EXPECT_EQ(progress.LItemActual->text(), QStringLiteral("0 de 4"));
    EXPECT_FALSE(progress.BSalir->isEnabled());
    // Red climbs during the first half and green falls during the second. With 4 items, one
    // finished gives red 510 * 1/4 = 127.5 and full green. Two give both at 255, three leave green
    // at 510 * 1/4 = 127.5, and four leave it at 0.
    const struct {
        double red, green;
    } steps[] = {{127.5, 255}, {255, 255}, {255, 127.5}, {255, 0}};
    for (const auto &[red, green] : steps) {
        progress.NombreItemActual(QStringLiteral("Generando Registros..."));
        progress.ItemActualTerminado();
        EXPECT_DOUBLE_EQ(progress.ColorRojo(), red);
        EXPECT_DOUBLE_EQ(progress.ColorVerde(), green);
    }
    EXPECT_EQ(progress.LItemActual->text(), QStringLiteral("4 de 4"));
    // Finishing swaps the two buttons: leaving becomes possible and stopping no longer is.
    progress.Finalizar();
    Screenshot(progress, QStringLiteral("progreso"));
    EXPECT_EQ(progress.LMensajeDelProceso->text(), QStringLiteral("PROCESO TERMINADO"));
    EXPECT_TRUE(progress.BSalir->isEnabled());
    EXPECT_FALSE(progress.BDetenerProceso->isEnabled());
}

TEST(ProgressWindow, StoppingKeepsItsMessageAndErrorsCarryTheItem)
{
    TFrmInfoP50 progress;
    progress.Inicializar(3, true);
    progress.NombreItemActual(QStringLiteral("Empleado 7"));
    // The message is put together with the name of the current item, so NombreItemActual has to be
    // called before the error is reported.
    progress.UltimoError(QStringLiteral("sin contrato"));
    EXPECT_EQ(progress.LUltimoError->text(), QStringLiteral("Empleado 7: sin contrato"));
    EXPECT_EQ(progress.LNumeroDeErroresProducidos->text(), QStringLiteral("1"));
    // An empty text clears the label but is not counted as an error, so the total stays at 1.
    progress.UltimoError(QString());
    EXPECT_TRUE(progress.LUltimoError->text().isEmpty());
    EXPECT_EQ(progress.LNumeroDeErroresProducidos->text(), QStringLiteral("1"));
    // The stop button does not interrupt anything itself. It makes ContinuarProceso return false,
    // and the running loop has to ask for that between items.
    QTest::mouseClick(progress.BDetenerProceso, Qt::LeftButton);
    EXPECT_FALSE(progress.ContinuarProceso());
    // Once stopping was asked for, neither a later message nor Finalizar may replace the text
    // about it.
    progress.MensajeDelProceso(QStringLiteral("otra cosa"));
    progress.Finalizar();
    EXPECT_EQ(progress.LMensajeDelProceso->text(), QStringLiteral("DETENIENDO EL PROCESO..."));
    // A run without items shows and ends all the same.
    progress.Inicializar(0, true);
    progress.Finalizar();
    EXPECT_TRUE(progress.BSalir->isEnabled());
}

// The item time has no hours part and no leading zeros: 3,723,004 ms is 1 h 2 min 3 s 4 ms and
// reads 2m:3s:4ms. The elapsed time shows hours and pads minutes and seconds to two digits, so
// 307,000 ms reads 0h:05m:07s.
TEST(ProgressWindow, TimesReadAsTheClerkExpects)
{
    EXPECT_EQ(ItemTimeText(3'600'000 + 2 * 60'000 + 3004), QStringLiteral("2m:3s:4ms"));
    EXPECT_EQ(ElapsedText(5 * 60'000 + 7000), QStringLiteral("0h:05m:07s"));
}

TEST(WaitWindow, TheUserCannotCloseItAndItsClockRuns)
{
    TFrmEspera wait;
    wait.show();
    // The event is sent by hand and starts out accepted, as when the user closes a window. The
    // window must still be visible after handling it.
    QCloseEvent close;
    close.setAccepted(true);
    QApplication::sendEvent(&wait, &close);
    EXPECT_TRUE(wait.isVisible());
    // qWait keeps the event loop running, without which the clock of the window could not advance.
    // The 100 ms beyond the second leave room for a late tick.
    QTest::qWait(1100);
    EXPECT_EQ(wait.LblTimeEllapsed->text(), QStringLiteral("0h:00m:01s"));
    Screenshot(wait, QStringLiteral("espera"));
}

TEST(Scramblers, GiveBackWhatTheyWereGiven)
{
    // The samples cover the empty text, a single character, letters outside ASCII and a longer run
    // of one character.
    for (const QString &text :
         {QString(), QStringLiteral("a"), QStringLiteral("Clave2024"), QStringLiteral("Ñandú"), QString(40, u'z')}) {
        EXPECT_EQ(Empaquetar::DesencriptaClave(Empaquetar::Encripta(text)), text) << text.toStdString();
        EXPECT_EQ(Empaquetar::Desempaqueta(Empaquetar::Empaqueta(text)), text) << text.toStdString();
        // Empaqueta replaces characters one for one and keeps the length, while Encripta turns a
        // character into three digits. For AB the codes 65 and 66 become 165 and 166. A, at
        // position 1, goes to the back and B to the front, which gives 166165.
        EXPECT_EQ(Empaquetar::Empaqueta(text).size(), text.size());
    }
    // Odd positions fill from the back, even ones from the front; each code is three digits past the addend.
    EXPECT_EQ(Empaquetar::Encripta(QStringLiteral("AB")), QStringLiteral("166165"));
    // Decoding ends at the first blank, so a key with a blank inside does not come back whole.
    EXPECT_EQ(Empaquetar::DesencriptaClave(Empaquetar::Encripta(QStringLiteral("dos partes"))), QStringLiteral("dos"));
    // Digits are read in groups of three, and a group that is not a number raises an error. A text
    // of 255 characters is refused in the same way instead of being cut.
    EXPECT_THROW((void)Empaquetar::DesencriptaClave(QStringLiteral("1x3")), ConversionError);
    EXPECT_THROW((void)Empaquetar::Encripta(QString(255, u'a')), ConversionError);
    // Every byte of the code page, at every position up to and past the limit.
    QByteArray all;
    // The bytes are appended one at a time because the first is zero, which would end a C string
    // at once.
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    const QString every = FromCodePage(all);
    EXPECT_EQ(Empaquetar::Desempaqueta(Empaquetar::Empaqueta(every)), every);
}

TEST(Scramblers, PackThroughRowsCountedBackUpToTheLimit)
{
    // Puts the code at the wanted position behind a run of a's and returns the byte it was packed
    // into. The cast to unsigned char keeps codes above 127 from turning negative where char is
    // signed.
    const auto packed = [](int code, int position) {
        const QString text = QString(position - 1, u'a') + FromCodePage(QByteArray(1, char(code)));
        return int(static_cast<unsigned char>(ToCodePage(Empaquetar::Empaqueta(text)).at(position - 1)));
    };
    // Rows are counted from 1 here and the table from 0, hence the subtraction.
    const auto alterno = [](int row) { return int(Empaquetar::Table()[size_t(row - 1)].lChCarAlterno); };
    // Code 1 at position 5 counts back past row 1 to row 252.
    EXPECT_EQ(packed(1, 5), alterno(252));
    // Up to the limit the position is subtracted from the code to find the row. One position
    // further it no longer is, so code 100 uses row 100 itself.
    const int beyond = Empaquetar::PackerPositionLimit + 1;
    EXPECT_EQ(packed(100, beyond), alterno(100));
    EXPECT_EQ(packed(100, Empaquetar::PackerPositionLimit), alterno(100 - Empaquetar::PackerPositionLimit));
}

TEST(CompanyList, EndsAtTheFirstMissingPair)
{
    const QString path = ScratchPath(QStringLiteral("drivers.ini"));
    Profile drivers(path);
    // An empty code leaves out the Driver key and so makes an incomplete pair.
    const auto pair = [&](int i, const QString &name, const QString &code) {
        drivers.WriteString(QStringLiteral("Drivers"), QStringLiteral("DrvNom%1").arg(i), Empaquetar::Empaqueta(name));
        if (!code.isEmpty())
            drivers.WriteString(QStringLiteral("Drivers"), QStringLiteral("Driver%1").arg(i),
                                Empaquetar::Empaqueta(code));
    };
    pair(0, QStringLiteral("Uno"), QStringLiteral("1"));
    pair(1, QStringLiteral("Empresa Dos"), QStringLiteral("2"));
    // Number 2 is skipped on purpose. Reading stops at the gap, so this pair is not found although
    // it is complete.
    pair(3, QStringLiteral("Tres"), QStringLiteral("3"));
    // Codes fill the array from slot 0 and names from slot 200, so the second company has its code
    // in slot 1 and its name in slot 201. The slots start as null, and the strings placed in them
    // belong to the caller, who frees them below.
    TavrinWideString slots[400] = {};
    int16_t count = -1;
    const WideText file(path);
    Pgn_LeerEmpresa(file.Get(), slots, &count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(FromWide(slots[1]), QStringLiteral("2"));
    EXPECT_EQ(FromWide(slots[201]), QStringLiteral("Empresa Dos"));
    for (TavrinWideString &slot : slots)
        TavrinFreeString(slot);

    // A name without its code ends the list just as a missing pair does. The count stays at 2 even
    // though pair 3 now follows without a gap in the names.
    pair(2, QStringLiteral("Sin código"), QString());
    EXPECT_EQ(Empaquetar::LeerEmpresas(path).codes.size(), 2);
    // A missing file gives an empty list and not an error.
    EXPECT_TRUE(Empaquetar::LeerEmpresas(ScratchPath(QStringLiteral("no-hay.ini"))).codes.isEmpty());
}

TEST(MergeFile, AStoppedRunLeavesAClosedFileWithTheRowsWrittenSoFar)
{
    TClientDataSet data;
    data.OpenRows(RowSet({{QStringLiteral("NOM"), FieldType::String, 20}}));
    for (int i = 0; i < 6; ++i)
        data.AppendRecord({QStringLiteral("fila %1").arg(i)});
    int moves = 0;
    // Move 1 goes to row 0, move 2 to row 1 once row 0 is written, and move 3 to row 2 once row 1
    // is written. Stopping at move 3 therefore leaves two rows in the file.
    data.AfterScroll = [&](TDataSet &) {
        // The clerk stops the run once the second row is written: the first move goes to the first row.
        if (++moves != 3)
            return;
        // The progress window is created inside the call, so the test has no pointer to it and
        // searches the open windows.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *progress = qobject_cast<TFrmInfoP50 *>(window); progress && progress->isVisible())
                QTest::mouseClick(progress->BDetenerProceso, Qt::LeftButton);
        }
    };
    TFrmCrear crear;
    crear.gQrPrinc = &data;
    const QString path = ScratchPath(QStringLiteral("datos.doc"));
    // A stopped run still returns true and records its path in gStArchivoGenerado, so the caller
    // treats the shortened file as generated.
    EXPECT_TRUE(crear.GenerarArchivoPlano(path, {QStringLiteral("NOM")}, {QStringLiteral("Nombre")}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Nombre\t\r\nfila 0\t\r\nfila 1\t\r\n"));
    EXPECT_EQ(crear.gStArchivoGenerado, path);

    // Declining to overwrite writes nothing and raises nothing.
    ExpectDialog keep("No");
    // The title differs from the first run, so an overwritten file would show Otro in its heading.
    EXPECT_FALSE(crear.GenerarArchivoPlano(path, {QStringLiteral("NOM")}, {QStringLiteral("Otro")}));
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("Nombre\t"));
}

TEST(MergeFile, AStoredColumnListKeepsTheCodesThatNameFields)
{
    TClientDataSet data;
    data.OpenRows(RowSet(
        {{QStringLiteral("COD_EMPL"), FieldType::Integer}, {QStringLiteral("NOM_EMPL"), FieldType::String, 20}}));
    TFrmCrear crear;
    crear.gQrPrinc = &data;
    // The calculated fields are loaded before any list is read. The code &1 is kept although the
    // data set has no field of that name, while &9 is dropped like NO_EXISTE.
    crear.CargarCamposCalculados();
    const struct {
        const char *stored;
        QStringList codes;
    } cases[] = {
        {"COD_EMPL,NO_EXISTE,NOM_EMPL", {"COD_EMPL", "NOM_EMPL"}},
        {"NOM_EMPL", {"NOM_EMPL"}},
        {"&1,&9,COD_EMPL", {"&1", "COD_EMPL"}},
        {"", {}},
    };
    for (const auto &[stored, expected] : cases) {
        QStringList codes;
        QStringList titles;
        crear.LeerCampos(QString::fromLatin1(stored), codes, titles);
        EXPECT_EQ(codes, expected) << stored;
        // Codes and titles belong together by index, so a dropped code must not leave its title
        // behind.
        EXPECT_EQ(titles.size(), codes.size());
    }
}

TEST(MergeWindow, RefusesTooLongValuesInsteadOfCuttingThem)
{
    TFrmCrear crear;
    const QString folder = ScratchPath(QStringLiteral("m"));
    QDir().mkpath(folder);
    // Both files are created so that the name, one character over the limit of 50, is the only
    // thing left to refuse.
    for (const char *name : {"/d.doc", "/p.doc"}) {
        QFile file(folder + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    crear.LblDireDatos->setText(folder);
    crear.LblDirePlantilla->setText(folder);
    crear.EdtFileDatos->setText(QStringLiteral("d.doc"));
    crear.EdtFilePlantilla->setText(QStringLiteral("p.doc"));
    crear.EdtNomRepo->setText(QString(51, u'n'));
    // The method is called directly, not through its button, so the exception reaches the test and
    // its message can be compared.
    try {
        crear.GuardarReporte();
        ADD_FAILURE();
    } catch (const Error &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("El nombre de la combinación pasa de 50 caracteres."));
    }
}

} // namespace
} // namespace tavrin

namespace tavrin {
namespace {

TEST(QueryExport, TheLibrarysDialogAppendsTheCriterionAndKeepsTheTypedValue)
{
    std::vector<TArCampos> fields(1);
    fields[0].lStNombCampo = QStringLiteral("NOM_EMPL");
    fields[0].lStDescCampo = QStringLiteral("Nombre");
    fields[0].lStTipoCampo = QStringLiteral("S");
    QWidget window;
    window.setObjectName(QStringLiteral("TFrmEmpleados"));
    ExpectDialog search([](QWidget &dialog) {
        auto &qbe = static_cast<TKQBE &>(dialog);
        // The dialog is made the active window because focusWidget() below finds the cell editor
        // through the keyboard focus of the application.
        QApplication::setActiveWindow(&qbe);
        EXPECT_EQ(qbe.Criteria().rowCount(), 1);
        EXPECT_TRUE(qbe.DateButton().Edition().fillsDateFormat) << "the library's own build of the date button";
        // As a person types a criterion: the search box picks the row, F2 opens its cell.
        qbe.SearchBox().setFocus();
        QTest::keyClicks(&qbe.SearchBox(), QStringLiteral("nom"));
        qbe.Criteria().setFocus();
        QTest::keyClick(&qbe.Criteria(), Qt::Key_F2);
        // The editor exists only while the cell is being edited, and holding the focus is how it
        // can be found.
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("ANA%"));
        Press(qbe, QStringLiteral("Aceptar"));
    });
    // These strings go in and come out: the library may replace any of them, so they are all freed
    // at the end, the one filled here included.
    TavrinWideString texts[28] = {};
    texts[0] = ToWide(QStringLiteral("valor previo"));
    TavrinWideString sql = ToWide(QStringLiteral("SELECT * FROM BI_EMPLE"));
    bool contratos = false;
    bool empleados = false;
    const std::u16string tabla = u"";
    const std::u16string indicador = u"A";
    const std::u16string formato = u"yyyy/mm/dd";
    const bool accepted =
        FboGn_LlamarQBE(nullptr, &window, false, tabla.c_str(), &contratos, &empleados, &texts[0], &texts[1], &texts[2],
                        &texts[3], &texts[4], &texts[5], &texts[6], &texts[7], &texts[8], &texts[9], &texts[10],
                        &texts[11], &texts[12], &texts[13], &texts[14], &texts[15], &texts[16], &texts[17], &texts[18],
                        &texts[19], &texts[20], &texts[21], &texts[22], &texts[23], &texts[24], &texts[25], &texts[26],
                        &texts[27], indicador.c_str(), 255, &fields, 1, 1, &sql, false, false, formato.c_str());
    EXPECT_TRUE(accepted);
    // The statement had no condition, so the criterion is added with its own where. The typed
    // percent sign stays in the value and is compared with like.
    EXPECT_EQ(FromWide(sql), QStringLiteral("SELECT * FROM BI_EMPLE where  (NOM_EMPL like 'ANA%')"));
    EXPECT_FALSE(contratos);
    EXPECT_FALSE(empleados);
    EXPECT_EQ(fields[0].lStValoCampo.Text(), QStringLiteral("ANA%"));
    for (TavrinWideString &text : texts)
        TavrinFreeString(text);
    TavrinFreeString(sql);
}

} // namespace
} // namespace tavrin
