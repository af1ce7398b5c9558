/*
 * Tests dynamic cubes from their figures to their stored form, against a real database and a
 * server process. The fixture fills a payroll table, starts the server and opens a dataset through
 * it. One test compares a pivot with the database's own GROUP BY; the others call the entry
 * functions that open the cube window and drive it from an ExpectDialog handler set up beforehand.
 * A stored cube is a pair of files, .mdc and .mds, plus rows in GN_DGRAF and GN_DDGRA, so checks
 * are made on both disk and tables. The last tests cover the parsing of a catalogue row and the
 * naming of the slice file without a database.
 */
#include "components/lists/KsCodigos.h"
#include "documents/cubes/Esquelt.h"
#include "documents/cubes/UGraficaBpl.h"
#include "framework/controls/SClientDataSet.h"
#include "platform/cube/SliceGrid.h"
#include "platform/widgets/Application.h"

#include "tests/support/core/Sandbox.h"
#include "tests/support/server/TestServer.h"
#include "tests/support/widgets/WindowTest.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gmock/gmock.h>

#include <map>

namespace tavrin {
namespace {

/// Payroll values by department and year, nulls among the keys and the values, on the server's database.
class Cubes : public testing::TestWithParam<Engine> {
protected:
    // The order matters: users, table and rows go in before the server starts on that database,
    // and the connection must be signed on before the dataset can open through it.
    void SetUp() override
    {
        database_ = std::make_unique<ServerTestDatabase>(GetParam());
        AddServerUsers(database_->Sql());
        database_->Sql().Execute(QStringLiteral("CREATE TABLE NM_PRUEB (COD_EMPR SMALLINT, DEP_NOMI VARCHAR(10), "
                                                "ANO_NOMI INTEGER, VAL_NOMI DOUBLE PRECISION, NOM_EMPL VARCHAR(20))"));
        const char *departments[] = {"Ventas", "Nómina", nullptr, "Planta"};
        // The cycles of 4, 7 and 5 differ so that nulls fall alone and together. Row 10 has all
        // three: 10 % 4 is 2, 10 % 7 is 3 and 10 % 5 is 0.
        for (int i = 0; i < 60; ++i) {
            TParams params;
            // Each parameter is declared with its type and gets a value only in the branches
            // below; one that gets none goes in as null.
            params.Add(QStringLiteral("D"), {}, FieldType::String);
            params.Add(QStringLiteral("A"), {}, FieldType::Integer);
            params.Add(QStringLiteral("V"), {}, FieldType::Float);
            const char *department = departments[i % 4];
            if (department != nullptr)
                params.ParamByName(QStringLiteral("D")).SetAsString(QString::fromUtf8(department));
            if (i % 7 != 3)
                params.ParamByName(QStringLiteral("A")).SetAsInteger(2020 + i % 3);
            // Multiples of 10.25 are exact in binary, so the sums carry no rounding; averages
            // still may.
            if (i % 5 != 0)
                params.ParamByName(QStringLiteral("V")).SetAsFloat(i * 10.25);
            database_->Sql().Execute(QStringLiteral("INSERT INTO NM_PRUEB VALUES (1, :D, :A, :V, 'x')"), params);
        }
        server_ = std::make_unique<ServerProcess>(database_->Target());
        server_->Start();
        connection_ = server_->SignedOn();
        data_.setObjectName(QStringLiteral("QNomina"));
        data_.SetRemoteServer(connection_.get());
        data_.SetProviderName(QStringLiteral("DtsPTemporal"));
        data_.SetCommandText(QStringLiteral("SELECT * FROM NM_PRUEB"));
        data_.Open();
        // The label belongs to a field, and the fields are there once the dataset is open.
        data_.FieldByName(QStringLiteral("DEP_NOMI")).SetDisplayLabel(QStringLiteral("Dependencia"));
    }

    /// The database's own answer, by department and year: sum, count, average, minimum and maximum.
    std::map<std::pair<QString, QString>, QVariantList> GroupBy(const QString &groups)
    {
        // Runs the grouping through the same server connection as the cube's data. For groups
        // "DEP_NOMI, ANO_NOMI" the names go before the five functions and again after GROUP BY;
        // for an empty string both parts vanish and the query gives one row, the grand total.
        SClientDataSet query(nullptr, DataSetEdition::Library());
        query.SetRemoteServer(connection_.get());
        query.SetProviderName(QStringLiteral("DtsPTemporal"));
        query.SetCommandText(QStringLiteral("SELECT %1 SUM(VAL_NOMI), COUNT(VAL_NOMI), AVG(VAL_NOMI), MIN(VAL_NOMI), "
                                            "MAX(VAL_NOMI) FROM NM_PRUEB %2")
                                 .arg(groups.isEmpty() ? QString() : groups + u',',
                                      groups.isEmpty() ? QString() : QStringLiteral("GROUP BY ") + groups));
        query.Open();
        std::map<std::pair<QString, QString>, QVariantList> out;
        // One more than the commas: it tells how many leading columns are keys and where the five
        // figures begin.
        const int keys = groups.isEmpty() ? 0 : int(groups.count(u',')) + 1;
        for (query.First(); !query.Eof(); query.Next()) {
            QStringList key;
            for (int k = 0; k < keys; ++k)
                key << PivotTable::KeyText(query.FieldAt(k).Value());
            QVariantList values;
            for (int v = 0; v < 5; ++v)
                values << query.FieldAt(keys + v).Value();
            // A key that was not asked for becomes an empty text, so a grouping by year alone has
            // the year in the first half of the pair.
            out[{key.value(0), key.value(1)}] = values;
        }
        return out;
    }

    std::unique_ptr<ServerTestDatabase> database_;
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<TSocketConnection> connection_;
    // Members are destroyed from the last to the first: the dataset goes before its connection,
    // the connection before the server, and the server before the database.
    SClientDataSet data_{nullptr, DataSetEdition::Library()};
};

TEST_P(Cubes, EveryCellAndTotalEqualsTheDatabasesGrouping)
{
    CubeDefinition definition;
    definition.rows = {QStringLiteral("DEP_NOMI")};
    definition.columns = {QStringLiteral("ANO_NOMI")};
    // The same order as the columns of GroupBy, since measure m is compared with value m.
    for (const Aggregate function :
         {Aggregate::Sum, Aggregate::Count, Aggregate::Average, Aggregate::Min, Aggregate::Max})
        definition.measures.push_back({QStringLiteral("VAL_NOMI"), function, {}});
    const PivotTable pivot(data_, definition);
    // Checks each group the database returns against one cell or total of the pivot; keyOf turns
    // the texts of the group into the row and column keys.
    const auto compare = [&](const QString &groups, auto keyOf) {
        const auto expected = GroupBy(groups);
        // Without it an empty answer would pass, because the loop would compare nothing.
        ASSERT_FALSE(expected.empty());
        for (const auto &[key, values] : expected) {
            const auto [row, column] = keyOf(key);
            for (int m = 0; m < 5; ++m) {
                const QVariant value = pivot.Value(row, column, m);
                // Compared first because a group whose values are all null has no sum, and the
                // pivot must say so too and not give zero.
                ASSERT_EQ(HasValue(value), HasValue(values[m])) << groups.toStdString() << " " << m;
                if (HasValue(values[m])) {
                    EXPECT_NEAR(ToFloat(value), ToFloat(values[m]), 1e-9)
                        << key.first.toStdString() << "/" << key.second.toStdString() << " " << m;
                }
            }
        }
    };
    // The headers that read "(vacío)" are the null keys.
    const auto key = [](const QString &text, bool year) -> QVariant {
        if (text == u"(vacío)")
            return QVariant();
        // Years are numbers in the pivot's keys, so the text from GroupBy has to be converted back
        // or no cell would match.
        return year ? QVariant(text.toInt()) : QVariant(text);
    };
    compare(QStringLiteral("DEP_NOMI, ANO_NOMI"), [&](const auto &k) {
        return std::pair{PivotKey{key(k.first, false)}, PivotKey{key(k.second, true)}};
    });
    // An empty key on an axis stands for the total over that axis: here each department over all
    // the years.
    compare(QStringLiteral("DEP_NOMI"), [&](const auto &k) {
        return std::pair{PivotKey{key(k.first, false)}, PivotKey{}};
    });
    // The year comes in first, as it is the only key of this grouping.
    compare(QStringLiteral("ANO_NOMI"), [&](const auto &k) {
        return std::pair{PivotKey{}, PivotKey{key(k.first, true)}};
    });
    compare(QString(), [](const auto &) { return std::pair{PivotKey{}, PivotKey{}}; });
}

TEST_P(Cubes, AStoredCubeReopensOnTheCurrentDataWithItsLayout)
{
    const QString path = ScratchPath(QStringLiteral("ventas.mdc"));
    // The handler runs while FGenerarGrafica, called further down, has the window open; it must
    // close the window for that call to return.
    ExpectDialog build([&](QWidget &window) {
        auto &form = static_cast<TFrmGraficaBpl &>(window);
        EXPECT_EQ(form.PageControl->count(), 3);
        // The company is not offered; the text and the numbers are.
        EXPECT_FALSE(form.LstCampos->Codigos().contains(QStringLiteral("COD_EMPR")));
        // Chooses a field by its code, whatever label or position it has in the list.
        const auto pick = [&](const char *code) {
            form.LstCampos->setCurrentRow(int(form.LstCampos->Codigos().indexOf(QString::fromLatin1(code))));
        };
        pick("NOM_EMPL");
        // The screen's application shows what its handlers refuse.
        const ErrorHandler earlier = SetErrorHandler(&TApplication::ShowError);
        ExpectDialog refused([](QWidget &box) {
            EXPECT_THAT(WindowText(box).toStdString(),
                        testing::HasSubstr("Tipo de Dato No Permite Usar esta Función!!"));
            Press(box, QStringLiteral("Aceptar"));
        });
        // The first action is the sum, as the stored SUM.VAL_NOMI shows later on, and a text field
        // cannot be summed. Counting, the second action, is allowed for it.
        form.PopFunciones->actions().at(0)->trigger();
        SetErrorHandler(earlier);
        EXPECT_TRUE(refused.Seen());
        form.PopFunciones->actions().at(1)->trigger();
        EXPECT_EQ(form.LstOperaciones->Codigos(), QStringList{QStringLiteral("COUNT.NOM_EMPL")});
        // The count is taken out again, so that the cube stored below has the sum as its single
        // measure.
        form.LstOperaciones->setCurrentRow(0);
        QTest::mouseClick(form.BtnOperacionQuitar, Qt::LeftButton);
        pick("DEP_NOMI");
        QTest::mouseClick(form.BtnFilaAgregar, Qt::LeftButton);
        // The department is already in the rows, so asking for it as a column too must add
        // nothing.
        QTest::mouseClick(form.BtnColumnaAgregar, Qt::LeftButton);
        EXPECT_EQ(form.LstColumnas->count(), 0);
        pick("ANO_NOMI");
        QTest::mouseClick(form.BtnColumnaAgregar, Qt::LeftButton);
        pick("VAL_NOMI");
        form.PopFunciones->actions().at(0)->trigger();
        QTest::mouseClick(form.BtnGenerar, Qt::LeftButton);
        EXPECT_EQ(form.PageControl->currentWidget(), form.TbSGrafica);
        Screenshot(form, QStringLiteral("cubo-grafica-ventana"));
        form.PageControl->setCurrentWidget(form.TbsAnalisis);
        Screenshot(form, QStringLiteral("cubo-analisis"));
        form.EdtTitulo->setText(QStringLiteral("Nómina por año"));
        // A slice file that cannot be written is told, and leaves no catalogue row naming a cube half stored.
        QDir().mkpath(ScratchPath(QStringLiteral("bloqueado.mds")));
        {
            const ErrorHandler shown = SetErrorHandler(&TApplication::ShowError);
            // A directory named bloqueado.mds stands where the slice file should go, so that file
            // cannot be opened for writing although the path of the cube file is free.
            ExpectDialog blocked([&](QWidget &dialog) {
                dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                    ->setText(ScratchPath(QStringLiteral("bloqueado.mdc")));
                Press(dialog, QStringLiteral("Guardar"));
            });
            // Both answers are in place before the click, because that one click brings up the
            // file dialog and then the message.
            ExpectDialog told("Aceptar");
            QTest::mouseClick(form.SpdBttnSalvarDinamico, Qt::LeftButton);
            SetErrorHandler(shown);
            EXPECT_THAT(told.Text().toStdString(), testing::HasSubstr("No se puede escribir el archivo"));
        }
        EXPECT_EQ(database_->Count(QStringLiteral("SELECT COUNT(*) FROM GN_DGRAF")), 0);
        EXPECT_EQ(database_->Count(QStringLiteral("SELECT COUNT(*) FROM GN_DDGRA")), 0);
        // The same button again, with a path that can be written: the failed attempt must not keep
        // the cube from being stored.
        ExpectDialog save([&](QWidget &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
            Press(dialog, QStringLiteral("Guardar"));
        });
        QTest::mouseClick(form.SpdBttnSalvarDinamico, Qt::LeftButton);
        form.reject();
    });
    const WideText program(QStringLiteral("KNmNomin"));
    const WideText user(QStringLiteral("CLERK"));
    FGenerarGrafica(nullptr, connection_.get(), &data_, program.Get(), user.Get());
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(QFile::exists(ScratchPath(QStringLiteral("ventas.mds"))));
    // In CAM_DGRA the semicolon parts rows from columns. The number is 1 because the failed
    // attempt left no row behind, and the user is the one passed to the call.
    EXPECT_EQ(database_->Count(QStringLiteral("SELECT COUNT(*) FROM GN_DGRAF WHERE FOR_DGRA = 'KNmNomin' AND "
                                              "RMT_DGRA = 1 AND CAM_DGRA = 'DEP_NOMI;ANO_NOMI' AND "
                                              "FUN_DGRA = 'SUM.VAL_NOMI' AND ACT_USUA = 'CLERK'")),
              1);
    EXPECT_EQ(database_->Count(QStringLiteral("SELECT COUNT(*) FROM GN_DDGRA WHERE RMT_DGRA = 1 AND "
                                              "SQL_DGRA LIKE 'SELECT * FROM NM_PRUEB%'")),
              1);

    // New data since the cube was stored: it opens on what the screen has now.
    database_->Sql().Execute(QStringLiteral("INSERT INTO NM_PRUEB VALUES (1, 'Nueva', 2030, 1000, 'y')"));
    // The dataset holds the rows it fetched earlier, so it has to be reopened to see the new one.
    data_.Close();
    data_.Open();
    ExpectDialog reopen([](QWidget &window) {
        auto &form = static_cast<TFrmGraficaBpl &>(window);
        // A stored cube opens with one page fewer than a new one and cannot be saved from here.
        EXPECT_EQ(form.PageControl->count(), 2);
        EXPECT_FALSE(form.SpdBttnSalvarDinamico->isEnabled());
        // Stops the handler before the pivot is used through the pointer.
        ASSERT_NE(form.Pivot(), nullptr);
        EXPECT_EQ(form.Pivot()->Definition().rows, QStringList{QStringLiteral("DEP_NOMI")});
        // One row alone has this department and year, so the sum is its value. A cube shown from
        // its stored figures would have no such cell.
        EXPECT_DOUBLE_EQ(ToFloat(form.Pivot()->Value({QStringLiteral("Nueva")}, {2030}, 0)), 1000.0);
        form.reject();
    });
    FAbrirGraficaDinamica(nullptr, connection_.get(), 1, program.Get(), &data_);

    // A screen whose data lost a stored field names the cube, and the window does not open.
    SClientDataSet fewer(nullptr, DataSetEdition::Library());
    // The statement leaves out DEP_NOMI, which the stored cube uses for its rows.
    fewer.SetRemoteServer(connection_.get());
    fewer.SetProviderName(QStringLiteral("DtsPTemporal"));
    fewer.SetCommandText(QStringLiteral("SELECT ANO_NOMI, VAL_NOMI FROM NM_PRUEB"));
    fewer.Open();
    try {
        FAbrirGraficaDinamica(nullptr, connection_.get(), 1, program.Get(), &fewer);
        ADD_FAILURE() << "a cube opened without its field";
    } catch (const Error &error) {
        // The title given when the cube was stored comes first and the cause follows after the
        // carriage return.
        EXPECT_THAT(error.Message().toStdString(),
                    testing::StartsWith("Problemas Generando Gráfica Dinámica Nómina por año\r"));
        EXPECT_THAT(error.Message().toStdString(), testing::HasSubstr("DEP_NOMI"));
    }

    // A damaged cube file is reported and the window does not open.
    QFile damaged(path);
    // Opening for writing alone empties the file, so nothing of the good cube remains.
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{ roto");
    // Closed before the cube is opened, so that the damaged text has reached the disk by the time
    // it is read.
    damaged.close();
    try {
        FAbrirGraficaDinamica(nullptr, connection_.get(), 1, program.Get(), &data_);
        ADD_FAILURE() << "a damaged file opened";
    } catch (const Error &error) {
        EXPECT_THAT(error.Message().toStdString(),
                    testing::StartsWith("Problemas Generando Gráfica Dinámica Nómina por año\r"));
        EXPECT_THAT(error.Message().toStdString(), testing::HasSubstr("dañado"));
    }

    ExpectDialog remove([](QWidget &window) {
        auto &form = static_cast<TFrmGraficaBpl &>(window);
        ASSERT_EQ(form.LstEliminar->count(), 1);
        form.LstEliminar->setCurrentRow(0);
        QTest::mouseClick(form.BtnEliminar, Qt::LeftButton);
        EXPECT_EQ(form.LstEliminar->count(), 0);
        Press(form, QStringLiteral("Cancelar"));
    });
    FEliminarGraficaDinamica(nullptr, connection_.get(), program.Get());
    // Deleting takes the row from GN_DGRAF but leaves the statement in GN_DDGRA and the slice file
    // on disk.
    EXPECT_EQ(database_->Count(QStringLiteral("SELECT COUNT(*) FROM GN_DGRAF")), 0);
    EXPECT_EQ(database_->Count(QStringLiteral("SELECT COUNT(*) FROM GN_DDGRA")), 1);
    EXPECT_TRUE(QFile::exists(ScratchPath(QStringLiteral("ventas.mds"))));
}

TEST_P(Cubes, EditingRenamesAndRepointsACubeWithoutTouchingItsFilesOrAudit)
{
    // Both cubes differ in number, name and path alone. Their files are not created: editing has
    // to work on the catalogue rows without them.
    for (int number : {1, 2})
        database_->Sql().Execute(
            QStringLiteral(
                "INSERT INTO GN_DGRAF (ACT_USUA, ACT_HORA, ACT_ESTA, FOR_DGRA, RMT_DGRA, NOM_DGRA, CAM_DGRA, "
                "FUN_DGRA, RUT_DGRA) VALUES ('ANA', '2024-03-15 08:30:00', 'A', 'KNmNomin', %1, 'Cubo %1', "
                "'DEP_NOMI;', 'SUM.VAL_NOMI', 'C:\\Cubos\\cubo%1.mdc')")
                .arg(number));
    const ErrorHandler earlier = SetErrorHandler(&TApplication::ShowError);
    // Filled in by the handler with the number of the cube it edits, so that the final queries do
    // not depend on the order of the list.
    QString edited;
    ExpectDialog edit([&edited](QWidget &window) {
        auto &form = static_cast<TFrmGraficaBpl &>(window);
        ASSERT_EQ(form.PageControl->count(), 1);
        EXPECT_EQ(form.PageControl->currentWidget(), form.TbSEditar);
        ASSERT_EQ(form.LstEditar->count(), 2);
        // Chosen with the keys, as with the mouse.
        form.LstEditar->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        // The first row was made current without being selected; the key then moves to the second,
        // which must fill the two edit boxes as a click does.
        QTest::keyClick(form.LstEditar, Qt::Key_Down);
        edited = form.LstEditar->Codigos().value(1);
        EXPECT_EQ(form.EdtNombre->text(), QStringLiteral("Cubo ") + edited);
        EXPECT_EQ(form.EdtPath->text(), QStringLiteral("C:\\Cubos\\cubo%1.mdc").arg(edited));
        Screenshot(form, QStringLiteral("cubo-editar"));
        // A blank counts as no path.
        form.EdtPath->setText(QStringLiteral(" "));
        {
            ExpectDialog refused([](QWidget &box) {
                EXPECT_THAT(WindowText(box).toStdString(),
                            testing::HasSubstr("No Existe Path Para Archivo de Forma Dinamica!!"));
                Press(box, QStringLiteral("Aceptar"));
            });
            QTest::mouseClick(form.BtnActualizar, Qt::LeftButton);
        }
        // A valid path goes in first, so that the next refusal can come from the name alone.
        form.EdtPath->setText(QStringLiteral("C:\\Cubos\\nomina.mdc"));
        // A name longer than its column is refused, not cut.
        form.EdtNombre->setText(QString(51, u'N'));
        {
            ExpectDialog refused([](QWidget &box) {
                EXPECT_THAT(WindowText(box).toStdString(), testing::HasSubstr("pasa de 50 caracteres"));
                Press(box, QStringLiteral("Aceptar"));
            });
            QTest::mouseClick(form.BtnActualizar, Qt::LeftButton);
        }
        form.EdtNombre->setText(QStringLiteral("Nómina por dependencia"));
        QTest::mouseClick(form.BtnActualizar, Qt::LeftButton);
        // Still two entries: the cube was renamed in place, not added under its new name.
        ASSERT_EQ(form.LstEditar->count(), 2);
        EXPECT_TRUE(!form.LstEditar->findItems(QStringLiteral("Nómina por dependencia"), Qt::MatchExactly).isEmpty());
        form.reject();
    });
    const WideText program(QStringLiteral("KNmNomin"));
    FEditarGraficaDinamica(nullptr, connection_.get(), program.Get());
    SetErrorHandler(earlier);
    // Besides the new name and path, the query asks for the old user and fields, so it finds the
    // row only if these were left as they were.
    EXPECT_EQ(database_->Count(QStringLiteral("SELECT COUNT(*) FROM GN_DGRAF WHERE RMT_DGRA = %1 AND NOM_DGRA = "
                                              "'Nómina por dependencia' AND RUT_DGRA = 'C:\\Cubos\\nomina.mdc' AND "
                                              "ACT_USUA = 'ANA' AND CAM_DGRA = 'DEP_NOMI;'")
                                   .arg(edited)),
              1);
    // The pattern matches the original names, so the one match is the cube that was not edited.
    EXPECT_EQ(database_->Count(QStringLiteral("SELECT COUNT(*) FROM GN_DGRAF WHERE NOM_DGRA LIKE 'Cubo %'")), 1)
        << "the other cube keeps its name";
}

TEST_P(Cubes, TheCubeOnTheStatementReadsItsRowsThroughTheServer)
{
    data_.Close();
    // The statement has a parameter, so its value has to reach the server too when the cube reads
    // its rows.
    data_.SetCommandText(QStringLiteral("SELECT * FROM NM_PRUEB WHERE ANO_NOMI = :ANO"));
    data_.ParamByName(QStringLiteral("ANO")).SetAsInteger(2021);
    data_.Open();
    ExpectDialog look([&](QWidget &window) {
        auto &form = static_cast<TFrmGraficaBpl &>(window);
        ASSERT_NE(form.Pivot(), nullptr);
        // Of the 60 rows, 20 have i % 3 equal to 1 and would be of 2021, but 10, 31 and 52 have a
        // null year, which leaves 17.
        EXPECT_EQ(form.Pivot()->RowsCounted(), data_.RecordCount());
        form.reject();
    });
    const WideText program(QStringLiteral("KNmNomin"));
    FAbrirGraficaDinamicaSQL(nullptr, connection_.get(), program.Get(), &data_);
}

INSTANTIATE_TEST_SUITE_P(Engines, Cubes, BothEngines(), EngineName);

TEST(CubeFiles, TheCatalogueRowGivesFieldsAndMeasuresWhateverTheirLength)
{
    // The semicolon parts rows from columns and commas part the names within each. Blanks around
    // the text are dropped, and count.nom_empl comes back as Count with the field in capitals.
    const StoredCube both = ParseStoredCube(QStringLiteral(" DEP_NOMI,ANO_NOMI;COD_CARG "),
                                            QStringLiteral("SUM.VAL_NOMINA_LARGA,count.nom_empl"));
    EXPECT_EQ(both.rows, (QStringList{"DEP_NOMI", "ANO_NOMI"}));
    EXPECT_EQ(both.columns, QStringList{"COD_CARG"});
    ASSERT_EQ(both.measures.size(), 2U);
    EXPECT_EQ(both.measures[0], std::pair(Aggregate::Sum, QStringLiteral("VAL_NOMINA_LARGA")));
    EXPECT_EQ(both.measures[1], std::pair(Aggregate::Count, QStringLiteral("NOM_EMPL")));
    // Without a semicolon all the fields are rows.
    const StoredCube rowsOnly = ParseStoredCube(QStringLiteral("DEP_NOMI"), QStringLiteral("MAX.VAL"));
    EXPECT_EQ(rowsOnly.rows, QStringList{"DEP_NOMI"});
    EXPECT_TRUE(rowsOnly.columns.isEmpty());
    // A function that is not known is refused, not skipped.
    EXPECT_THROW((void)ParseStoredCube(QStringLiteral("A"), QStringLiteral("MEDIANA.VAL")), Error);
}

TEST(CubeFiles, TheSliceFileChangesTheLastExtensionOnly)
{
    // The capitals of .MDC do not matter, and neither do dots in a directory name: /datos.d/ventas
    // has no extension, so .mds is added to it. With two extensions the first one stays.
    const struct {
        const char *cube, *slice;
    } cases[] = {{"C:\\Cubos\\ventas.mdc", "C:\\Cubos\\ventas.mds"},
                 {"/datos/mdc.x/ventas.MDC", "/datos/mdc.x/ventas.mds"},
                 {"/datos/ventas.mdc.mdc", "/datos/ventas.mdc.mds"},
                 {"/datos.d/ventas", "/datos.d/ventas.mds"}};
    for (const auto &[cube, slice] : cases)
        EXPECT_EQ(SliceFileOf(QString::fromLatin1(cube)), QString::fromLatin1(slice));
}

} // namespace
} // namespace tavrin
