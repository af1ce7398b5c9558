/*
 * Exports small datasets through TscExcelExport, then reads the workbook back from disk and
 * compares its cells, formats and sheet names. The exporter takes one of two routes: with a
 * recorded localc on the PATH it writes typed cells and hands the file to that program, and
 * without one it writes texts and reports through dialogs. Order matters throughout: the PATH is
 * replaced before a recorder is made, and answers to dialogs are registered before the export call
 * that opens them. Refusals and limits are checked through the thrown Error and its exact message.
 * The last tests reach the same exporter through TFrmExporta and PStGn_CamposExp, where the user
 * picks the fields.
 */
#include "components/lists/KsCodigos.h"
#include "documents/office/Brenlak.h"
#include "documents/office/ScExcelExport.h"
#include "documents/office/UGnEspera.h"
#include "documents/office/UgnExpor.h"
#include "platform/core/Registry.h"
#include "platform/data/ClientDataSet.h"

#include "tests/platform/desktop/WorkbookReader.h"
#include "tests/support/core/Sandbox.h"
#include "tests/support/recorder/ProgramRecorder.h"
#include "tests/support/widgets/WindowTest.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

/// The PATH holds only the recorders put on it: no spreadsheet program is found unless a test makes one.
class OnlyRecorders {
public:
    OnlyRecorders() : old_(qgetenv("PATH"))
    {
        // Replaces the PATH instead of extending it; a spreadsheet program installed on the
        // machine would otherwise move the tests that expect texts and dialogs onto the typed
        // route.
        qputenv("PATH", QFile::encodeName(ScratchPath(QStringLiteral("sin-programas"))));
    }
    // The PATH belongs to the whole process, so it is put back for the tests that run afterwards.
    ~OnlyRecorders() { qputenv("PATH", old_); }

private:
    QByteArray old_;
};

/// Employees with a text, an identification, an amount, a date, a flag and a memo; every fourth row holds nulls.
RowSet Employees(int count)
{
    // The order of the columns matters: AppendRow fills them by position, and the tests address
    // cells by the same index, 0 for NOM_EMPL up to 6 for NUM_HIJO.
    RowSet rows({{QStringLiteral("NOM_EMPL"), FieldType::String, 40},
                 {QStringLiteral("COD_EMPL"), FieldType::Float},
                 {QStringLiteral("SAL_BASI"), FieldType::Currency},
                 {QStringLiteral("FEC_INGR"), FieldType::Date},
                 {QStringLiteral("IND_ACTI"), FieldType::Boolean},
                 {QStringLiteral("OBS_EMPL"), FieldType::Memo},
                 {QStringLiteral("NUM_HIJO"), FieldType::Integer}});
    for (int i = 1; i <= count; ++i) {
        if (i % 4 == 0) {
            // Passing two values leaves the other five columns null. Row 4 becomes "Núñez 4", 1004
            // and five nulls; of 45 rows, 11 are like this.
            rows.AppendRow({QStringLiteral("Núñez %1").arg(i), 1000.0 + i});
            continue;
        }
        // The spaces around the name are there to be trimmed by the export, and the memo looks
        // like a formula so that a cell evaluating it would be noticed. Row 1 holds 1001,
        // 1500001.5, 2 January 2020, false and 1.
        rows.AppendRow({QStringLiteral("  Peña Ñandú %1  ").arg(i), 1000.0 + i, 1500000.5 + i,
                        ToValue(DateTime(2020, 1, 1).AddDays(i)), i % 2 == 0, QStringLiteral("=HOY()"), i});
    }
    return rows;
}

// Shared setup of 45 employees with an exporter already pointed at them. No file name is set here,
// so a test chooses between setting one and letting the exporter find or ask for one.
class Export : public testing::Test {
protected:
    Export()
    {
        // The object name ends up in the name of the sheet, so the tests that check sheet names
        // depend on it.
        data.setObjectName(QStringLiteral("QEmpleados"));
        data.OpenRows(Employees(45));
        // Two fields get a label and the others none, which lets one title row show both cases:
        // the label where there is one, the field name otherwise.
        data.FieldByName(QStringLiteral("NOM_EMPL")).SetDisplayLabel(QStringLiteral("Nombre Empleado"));
        data.FieldByName(QStringLiteral("SAL_BASI")).SetDisplayLabel(QStringLiteral("Salario Básico"));
        exporter.SetDataset(&data);
        exporter.SetCampos({QStringLiteral("NOM_EMPL"), QStringLiteral("COD_EMPL"), QStringLiteral("SAL_BASI"),
                            QStringLiteral("FEC_INGR"), QStringLiteral("IND_ACTI"), QStringLiteral("OBS_EMPL"),
                            QStringLiteral("NUM_HIJO")});
    }

    // Declared first so that the PATH is already replaced when a test body creates its recorder,
    // and is restored after the other members are gone. The exporter comes after the dataset it
    // points to and is therefore destroyed before it.
    OnlyRecorders path;
    TClientDataSet data;
    TscExcelExport exporter;
};

TEST_F(Export, WithASpreadsheetProgramKeepsTypesAndFormatsAndShowsTheWorkbook)
{
    const ProgramRecorder calc(QStringLiteral("localc"));
    exporter.SetFileName(ScratchPath(QStringLiteral("empleados.xlsx")));
    exporter.ExportDataSet();
    EXPECT_EQ(calc.Arguments(), QStringList{ScratchPath(QStringLiteral("empleados.xlsx"))});

    const std::vector<WorkbookSheet> sheets = ReadWorkbook(ScratchPath(QStringLiteral("empleados.xlsx")));
    ASSERT_EQ(sheets.size(), 1U);
    const WorkbookSheet &sheet = sheets.front();
    // On this route the sheet name carries a prefix before the dataset's name; the text route uses
    // the bare name.
    EXPECT_EQ(sheet.name, QStringLiteral("Tavrin - QEmpleados"));
    const QStringList titles = {QStringLiteral("Nombre Empleado"), QStringLiteral("COD_EMPL"),
                                QStringLiteral("Salario Básico"),  QStringLiteral("FEC_INGR"),
                                QStringLiteral("IND_ACTI"),        QStringLiteral("OBS_EMPL"),
                                QStringLiteral("NUM_HIJO")};
    for (int c = 0; c < titles.size(); ++c)
        EXPECT_EQ(sheet.At(0, c).value.toString(), titles[c]);
    // 45 rows cross two borders of the blocks of twenty.
    ASSERT_EQ(sheet.rows.size(), 46U);
    for (int i = 1; i <= 45; ++i) {
        const bool nulls = i % 4 == 0;
        EXPECT_EQ(sheet.At(i, 0).value.toString(),
                  nulls ? QStringLiteral("Núñez %1").arg(i) : QStringLiteral("Peña Ñandú %1").arg(i));
        // The identification is filled in the null rows too, so it is checked before the branch
        // that skips them.
        EXPECT_EQ(sheet.At(i, 1).kind, QStringLiteral("number"));
        EXPECT_DOUBLE_EQ(sheet.At(i, 1).value.toDouble(), 1000.0 + i);
        if (nulls) {
            // A null must give an empty cell, not a zero, a false or an empty text.
            for (int c = 2; c < 7; ++c)
                EXPECT_EQ(sheet.At(i, c).kind, QStringLiteral("empty")) << i << "," << c;
            continue;
        }
        EXPECT_DOUBLE_EQ(sheet.At(i, 2).value.toDouble(), 1500000.5 + i);
        EXPECT_EQ(sheet.At(i, 3).kind, QStringLiteral("date"));
        // The reader gives dates in ISO form with a time, so a pure date is expected at midnight:
        // row 1 reads 2020-01-02T00:00:00.
        EXPECT_EQ(sheet.At(i, 3).value.toString(),
                  QString::fromStdString(QDate(2020, 1, 1).addDays(i).toString(Qt::ISODate).toStdString())
                      + QStringLiteral("T00:00:00"));
        EXPECT_EQ(sheet.At(i, 4).kind, QStringLiteral("bool"));
        EXPECT_EQ(sheet.At(i, 4).value.toBool(), i % 2 == 0);
        // A text that looks like a formula stays a text.
        EXPECT_EQ(sheet.At(i, 5).kind, QStringLiteral("text"));
        EXPECT_EQ(sheet.At(i, 5).value.toString(), QStringLiteral("=HOY()"));
        EXPECT_DOUBLE_EQ(sheet.At(i, 6).value.toDouble(), i);
    }
    // "@" is Excel's format for text. Formats are read from row 1 because it has no nulls.
    EXPECT_EQ(sheet.At(1, 0).format, QStringLiteral("@"));
    // An identification is a plain number; an amount carries the currency.
    EXPECT_EQ(sheet.At(1, 1).format, QStringLiteral("0"));
    EXPECT_EQ(sheet.At(1, 2).format, QStringLiteral("$ #,##0.00"));
    EXPECT_EQ(sheet.At(1, 3).format, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(sheet.At(1, 6).format, QStringLiteral("0"));
    // Column A holds NOM_EMPL, declared with a size of 40; the width must follow that size and not
    // the much shorter names in it.
    EXPECT_GE(sheet.widths.value(QStringLiteral("A")), 40.0);
}

TEST_F(Export, WithoutOneWritesEveryValueAsTextIntoTheFileTheUserNames)
{
    const QString target = ScratchPath(QStringLiteral("elegido.xlsx"));
    // Registered before the export because ExportDataSet does not return until its dialogs are
    // answered. A failing ASSERT inside the lambda leaves just the lambda, not the test.
    ExpectDialog save([&](QWidget &dialog) {
        auto *files = qobject_cast<QFileDialog *>(&dialog);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->windowTitle(), QStringLiteral("Guardar Como"));
        auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(target);
        Press(dialog, QStringLiteral("Guardar"));
    });
    ExpectDialog done([](QWidget &dialog) {
        EXPECT_THAT(WindowText(dialog).toStdString(),
                    testing::HasSubstr("Se ha generado el archivo Excel correctamente."));
        Press(dialog, QStringLiteral("Aceptar"));
    });
    exporter.ExportDataSet();
    // The path typed in the dialog must be kept by the exporter as its file name.
    EXPECT_EQ(exporter.FileName(), target);
    const std::vector<WorkbookSheet> sheets = ReadWorkbook(target);
    ASSERT_EQ(sheets.size(), 1U);
    const WorkbookSheet &sheet = sheets.front();
    EXPECT_EQ(sheet.name, QStringLiteral("QEmpleados"));
    EXPECT_EQ(sheet.At(0, 2).value.toString(), QStringLiteral("Salario Básico"));
    ASSERT_EQ(sheet.rows.size(), 46U);
    EXPECT_EQ(sheet.At(1, 0).value.toString(), QStringLiteral("Peña Ñandú 1"));
    EXPECT_EQ(sheet.At(1, 1).value.toString(), QStringLiteral("1001"));
    // Values arrive as the user would read them: 1500001.5 becomes "$ 1.500.001,50", with points
    // for thousands and a comma for decimals, while the identification 1001 has neither.
    EXPECT_EQ(sheet.At(1, 2).value.toString(), QStringLiteral("$ 1.500.001,50"));
    EXPECT_EQ(sheet.At(1, 3).value.toString(), QStringLiteral("02/01/2020"));
    // Row 1 holds false here, not null, yet its cell is expected empty; row 4 below covers a real
    // null.
    EXPECT_EQ(sheet.At(1, 4).kind, QStringLiteral("empty"));
    EXPECT_EQ(sheet.At(4, 2).kind, QStringLiteral("empty"));
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(sheet.At(1, c).kind, QStringLiteral("text"));
}

TEST_F(Export, ACancelledSaveWritesNothing)
{
    // Having no file name and no program, the exporter asks where to save. Cancelling must end the
    // export without an error, a file or a remembered name.
    ExpectDialog cancel("Cancelar");
    exporter.ExportDataSet();
    EXPECT_TRUE(exporter.FileName().isEmpty());
    EXPECT_TRUE(QDir(ScratchPath()).entryList({QStringLiteral("*.xlsx")}).isEmpty());
}

TEST_F(Export, DisconnectingLeavesTheShownWorkbookUnlessAskedToClose)
{
    const ProgramRecorder calc(QStringLiteral("localc"));
    // The same exporter is used for both passes, so this also requires that it can export again
    // after Disconnect.
    for (const bool close : {false, true}) {
        exporter.ExportDataSet();
        // The path is copied first, since Disconnect empties ShownWorkbook and the file could not
        // be looked up afterwards.
        const QString shown = exporter.ShownWorkbook();
        ASSERT_TRUE(QFile::exists(shown)) << close;
        exporter.Disconnect(close);
        EXPECT_TRUE(exporter.ShownWorkbook().isEmpty());
        EXPECT_EQ(QFile::exists(shown), !close) << "the program keeps what it shows, unless the export closes it";
    }
}

TEST_F(Export, RefusesBeforeShowingAnything)
{
    TClientDataSet closed;
    TClientDataSet binary;
    binary.OpenRows(RowSet({{QStringLiteral("FOT_EMPL"), FieldType::Blob}}));
    // A record is added so that the refusal comes from the Blob field and not from an empty
    // dataset.
    binary.AppendRecord({QByteArray("x")});
    // Each case breaks one condition: no dataset, no fields, a dataset never opened, a binary
    // field. The messages are compared whole, including the carriage return in the last one.
    const struct {
        TDataSet *dataSet;
        QStringList fields;
        const char *message;
    } cases[] = {
        {nullptr, {QStringLiteral("A")}, "Propiedad Dataset no ha sido asignada."},
        {&data, {}, "Los campos a Exportar no han sido asignados."},
        {&closed, {QStringLiteral("A")}, "La consulta no contiene registros para exportar."},
        {&binary,
         {QStringLiteral("FOT_EMPL")},
         "La consulta tiene campos Binarios los cuales no pueden ser exportados a MS Excel.\rValide por favor."},
    };
    for (const auto &[dataSet, fields, message] : cases) {
        // A new exporter for each case keeps settings of one refusal from reaching the next.
        TscExcelExport refused;
        refused.SetDataset(dataSet);
        refused.SetCampos(fields);
        try {
            refused.ExportDataSet();
            ADD_FAILURE() << "no error for " << message;
        } catch (const Error &error) {
            EXPECT_EQ(error.Message().toStdString(), message);
        }
    }
}

TEST_F(Export, StopsAtTheRowLimitOfTheVersionKeepingTheWholeBlocks)
{
    const ProgramRecorder calc(QStringLiteral("localc"));
    Registry registry;
    // This key makes the exporter take the installed version as 11, with its smaller sheet. It
    // must exist before the export runs.
    registry.CreateKey(QStringLiteral("\\Software\\Microsoft\\Office\\11.0\\Excel"));
    RowSet many({{QStringLiteral("NUM"), FieldType::Integer}});
    // The column is filled directly, without building a row of values for each of the 65537
    // records.
    for (int i = 0; i < 65537; ++i)
        many.ColumnAt(0).AppendInteger(i);
    TClientDataSet big;
    big.setObjectName(QStringLiteral("QGrande"));
    big.OpenRows(std::move(many));
    TscExcelExport limited;
    limited.SetDataset(&big);
    limited.SetCampos({QStringLiteral("NUM")});
    limited.SetFileName(ScratchPath(QStringLiteral("grande.xlsx")));
    try {
        limited.ExportDataSet();
        ADD_FAILURE() << "the limit was not reached";
    } catch (const Error &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Se produjo un error durante la exportación: Se ha sobrepasado la "
                                                  "cantidad de registros permitidos para la versión de Excel."));
    }
    EXPECT_EQ(limited.ExcelVersion(), 11);
    const std::vector<WorkbookSheet> sheets = ReadWorkbook(ScratchPath(QStringLiteral("grande.xlsx")));
    ASSERT_EQ(sheets.size(), 1U);
    // Rows are written in blocks of twenty. 3276 blocks give 65520 records, 65521 rows with the
    // titles; the 17 left would make 65538, beyond the 65536 rows of a sheet of that version. What
    // was written before the error stays in the file.
    EXPECT_EQ(sheets.front().rows.size(), 1U + 65520U);
}

TEST_F(Export, ACalculatedFieldIsWorkedOutForEveryRowOnBothRoads)
{
    TClientDataSet priced;
    priced.setObjectName(QStringLiteral("QCalculados"));
    // The calculated fields and their handler are set before the dataset is opened. COD_EMPL is
    // never null in these rows, so the handler has a code for every one: 1001 gives 2002 and
    // "Código 1001".
    priced.AddCalculatedField(QStringLiteral("DOBLE"), FieldType::Integer);
    priced.AddCalculatedField(QStringLiteral("ETIQUETA"), FieldType::String, 30);
    priced.OnCalcFields = [](TDataSet &s) {
        const int code = s[QStringLiteral("COD_EMPL")].AsInteger();
        s[QStringLiteral("DOBLE")].SetAsInteger(code * 2);
        s[QStringLiteral("ETIQUETA")].SetAsString(QStringLiteral("Código %1").arg(code));
    };
    priced.OpenRows(Employees(45));
    // The screen's cursor stands on some row of its own while the export walks them all.
    priced.MoveBy(7);
    TscExcelExport typed;
    typed.SetDataset(&priced);
    typed.SetCampos({QStringLiteral("COD_EMPL"), QStringLiteral("DOBLE"), QStringLiteral("ETIQUETA")});
    const QString target = ScratchPath(QStringLiteral("calculados.xlsx"));
    typed.SetFileName(target);
    {
        // The recorder lives in its own block so that localc is gone from the PATH when the second
        // exporter runs, which sends that one down the text route.
        const ProgramRecorder calc(QStringLiteral("localc"));
        typed.ExportDataSet();
    }
    ExpectDialog done("Aceptar");
    TscExcelExport text;
    text.SetDataset(&priced);
    text.SetCampos(typed.Campos());
    // With a file name given, the text route has no need to ask for one, so the closing message is
    // the one dialog expected.
    text.SetFileName(ScratchPath(QStringLiteral("calculados-texto.xlsx")));
    text.ExportDataSet();
    for (const QString &file : {target, text.FileName()}) {
        const std::vector<WorkbookSheet> sheets = ReadWorkbook(file);
        ASSERT_EQ(sheets.size(), 1U);
        const WorkbookSheet &sheet = sheets.front();
        ASSERT_EQ(sheet.rows.size(), 46U);
        for (int i = 1; i <= 45; ++i) {
            // Going through a string and then a number lets one check serve both files, as the
            // cell is a number in the first and a text in the second.
            EXPECT_EQ(sheet.At(i, 1).value.toString().toDouble(), (1000 + i) * 2) << file << " row " << i;
            EXPECT_EQ(sheet.At(i, 2).value.toString(), QStringLiteral("Código %1").arg(1000 + i))
                << file << " row " << i;
        }
    }
    // MoveBy(7) from the first record stands on record 8; both exports must leave the cursor there
    // although they read all 45.
    EXPECT_EQ(priced.RecNo(), 8);
}

TEST(ExportRules, NamesColumnsAndLimitsThemByVersion)
{
    const struct {
        int column;
        const char *letters;
    } cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {256, "IV"}, {703, "AAA"}};
    for (const auto &[column, letters] : cases)
        EXPECT_EQ(TscExcelExport::ColumnLetters(column, 16384), QString::fromLatin1(letters));
    // The limit is an argument of ColumnLetters, so the same function serves both generations:
    // column 257 is refused under 256 but would pass under 16384.
    const RecRestriccionesExcel old = TscExcelExport::RestrictionsOf(11);
    EXPECT_EQ(old.MaxNumCols, 256);
    try {
        (void)TscExcelExport::ColumnLetters(257, old.MaxNumCols);
        ADD_FAILURE();
    } catch (const EMaxColumnsReached &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("El número máximo de columnas (256) ha sido alcanzado."));
    }
    // 99 is the answer when no Excel key is found, so the key made by the row limit test must not
    // be visible here.
    EXPECT_EQ(TscExcelExport::ProbeExcelVersion(), 99);
    EXPECT_EQ(TscExcelExport::RestrictionsOf(99).MaxNumRows, 1048576);
    // Minutes are nn in the source format and mm in Excel's, where the place after the hours tells
    // them from months.
    EXPECT_EQ(TscExcelExport::ConvertDateFormat(QStringLiteral("dd/mm/yyyy hh:nn AMPM")),
              QStringLiteral("dd/mm/yyyy hh:mm AM/PM"));
}

TEST_F(Export, ALongExportKeepsTheClockOfItsWaitWindowRunning)
{
    const ProgramRecorder calc(QStringLiteral("localc"));
    RowSet rows({{QStringLiteral("NUM"), FieldType::Integer},
                 {QStringLiteral("NOM"), FieldType::String, 30},
                 {QStringLiteral("VAL"), FieldType::Float}});
    // The count has to be large enough for the export to last over a second. It also needs the
    // larger sheet, as 400000 rows would not fit under version 11.
    for (int i = 0; i < 400'000; ++i) {
        rows.ColumnAt(0).AppendInteger(i);
        rows.ColumnAt(1).AppendBytes(QByteArray("Nombre número ") + QByteArray::number(i));
        rows.ColumnAt(2).AppendFloat(i * 0.5);
    }
    TClientDataSet big;
    big.setObjectName(QStringLiteral("QLargo"));
    big.OpenRows(std::move(rows));
    TscExcelExport patient;
    patient.SetDataset(&big);
    patient.SetCampos({QStringLiteral("NUM"), QStringLiteral("NOM"), QStringLiteral("VAL")});
    patient.SetFileName(ScratchPath(QStringLiteral("largo.xlsx")));
    // Read the clock of the window a while into the export, as the user would glance at it.
    QStringList seen;
    // The timer fires during ExportDataSet only if the export lets events be processed, so an
    // export that blocks the event loop leaves the list empty. It is declared after the list its
    // lambda writes to, and so is destroyed first.
    QTimer glance;
    glance.setInterval(200);
    QObject::connect(&glance, &QTimer::timeout, [&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *wait = qobject_cast<TFrmEspera *>(window); wait != nullptr && wait->isVisible())
                seen << wait->LblTimeEllapsed->text();
        }
    });
    glance.start();
    QElapsedTimer took;
    took.start();
    patient.ExportDataSet();
    // The label shows 01s between the first and second second, and a reading every 200 ms needs
    // some margin to fall there. A faster run stops here with its own message instead of looking
    // like a stopped clock.
    ASSERT_GT(took.elapsed(), 1300) << "the export was too quick to see the clock";
    EXPECT_THAT(seen, testing::Contains(QStringLiteral("0h:00m:01s")));
}

TEST(ExportDialog, OffersWhatTheUserTypeMaySeeAndExportsTheChosenFieldsInOrder)
{
    // This test has no fixture, so it replaces the PATH itself, before the recorder is made.
    OnlyRecorders path;
    const ProgramRecorder calc(QStringLiteral("localc"));
    TClientDataSet data;
    data.setObjectName(QStringLiteral("QEmpl"));
    data.OpenRows(RowSet({{QStringLiteral("COD_EMPL"), FieldType::Integer},
                          {QStringLiteral("act_usua"), FieldType::String, 8},
                          {QStringLiteral("NOM_EMPL"), FieldType::String, 20},
                          {QStringLiteral("OBS_EMPL"), FieldType::Memo},
                          {QStringLiteral("FOT_EMPL"), FieldType::Graphic},
                          {QStringLiteral("APE_EMPL"), FieldType::String, 20},
                          {QStringLiteral("CAS_CONT"), FieldType::Integer}}));
    data.AppendRecord({7, QStringLiteral("ANA"), QStringLiteral("Ana"), {}, {}, QStringLiteral("Ruiz"), 1});
    // Hidden fields must not be offered. The memo and the picture are left out for both user types
    // below as well.
    data.FieldByName(QStringLiteral("APE_EMPL")).SetVisible(false);
    // Type C does not get act_usua and CAS_CONT, while type A does; the remaining fields keep the
    // order of the dataset.
    for (const auto &[type, offered] : {std::pair{"C", QStringList{"COD_EMPL", "NOM_EMPL"}},
                                        std::pair{"A", QStringList{"COD_EMPL", "act_usua", "NOM_EMPL", "CAS_CONT"}}}) {
        TFrmExporta dialog;
        // The user type is set before the list is filled, since the filling depends on it.
        dialog.FUsuario = QString::fromLatin1(type);
        dialog.LlenarCamposHabiles(data);
        EXPECT_EQ(dialog.LstCdgDatos->Codigos(), offered) << type;
    }
    ExpectDialog choose([](QWidget &window) {
        auto &dialog = static_cast<TFrmExporta &>(window);
        Screenshot(dialog, QStringLiteral("exportar-excel"));
        // Selected from the bottom up on purpose: the chosen list must follow the order of the
        // offered one, not that of the clicks. Item 1 being NOM_EMPL also shows that type D is not
        // offered act_usua, which would stand there.
        dialog.LstCdgDatos->item(1)->setSelected(true);
        dialog.LstCdgDatos->item(0)->setSelected(true);
        QTest::mouseClick(dialog.SpdBttnAsociaUno, Qt::LeftButton);
        EXPECT_EQ(dialog.LstCdgSeleccion->Codigos(), (QStringList{"COD_EMPL", "NOM_EMPL"}));
        Press(dialog, QStringLiteral("Aceptar"));
    });
    // Starts as true so that the false checked afterwards is known to have been written by the
    // call, even though the export succeeds.
    bool result = true;
    const std::u16string type = u"D";
    PStGn_CamposExp(nullptr, &data, nullptr, &result, type.c_str());
    EXPECT_FALSE(result);
    // The run is awaited before its arguments are read; the last argument is the path of the
    // workbook, which no one has named here.
    EXPECT_TRUE(calc.WaitForRuns(1));
    const QString shown = calc.Runs().front().constLast();
    const std::vector<WorkbookSheet> sheets = ReadWorkbook(shown);
    ASSERT_EQ(sheets.size(), 1U);
    EXPECT_EQ(sheets.front().At(0, 0).value.toString(), QStringLiteral("COD_EMPL"));
    EXPECT_EQ(sheets.front().At(1, 1).value.toString(), QStringLiteral("Ana"));
}

TEST(ExportDialog, NothingChosenIsTheComponentsRefusal)
{
    TClientDataSet data;
    data.OpenRows(RowSet({{QStringLiteral("COD_EMPL"), FieldType::Integer}}));
    data.AppendRecord({1});
    // The dialog is accepted with its chosen list empty, so the exporter receives no fields and
    // its refusal must travel out through PStGn_CamposExp.
    ExpectDialog accept("Aceptar");
    bool result = true;
    const std::u16string type = u"A";
    try {
        PStGn_CamposExp(nullptr, &data, nullptr, &result, type.c_str());
        ADD_FAILURE();
    } catch (const Error &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Los campos a Exportar no han sido asignados."));
    }
    // The result is written even when the call ends in an exception.
    EXPECT_FALSE(result);
}

} // namespace
} // namespace tavrin
