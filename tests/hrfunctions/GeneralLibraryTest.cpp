/*
 * Exercises the general library on both engines, then its parts that need no database. The
 * fixture-based tests cover the counters that hand out row numbers, the error log with its direct
 * and cached forms, the flag file with its table, and the re-running of queries. The others cover
 * numbered file names, the error list kept in memory, settings, dataset lookup and the C interface
 * for opening sessions. A log has to be initialised with a known program before messages are
 * stored, which is why the fixture inserts one.
 */
#include "hrfunctions/general/SqlRows.h"
#include "hrfunctions/general/UGnLibre.h"

#include "platform/core/Errors.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/database/SessionHost.h"
#include "tests/hrfunctions/PayrollFixture.h"
#include "tests/support/core/Sandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace tavrin {
namespace {

class GeneralLibrary : public PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        // A return in the base's set-up does not leave this one, so without a database it has to
        // stop here too, before using the pointer.
        if (!database_)
            return;
        // InicLog looks the program up in this table and throws when it is missing, so the log
        // tests depend on this row.
        database_->Exec("INSERT INTO GN_PROGR (COD_PROG) VALUES ('KNmProceso')");
    }
    // Passes the program code in lower case and a user other than the one already set, so that a
    // test can see which spelling and which user win. The thread number separates the rows of one
    // run.
    void StartLog(TDtmGnLibre &library, qint32 thread = 1)
    {
        library.gStCodUsua = QStringLiteral("NOMINA");
        library.InicLog(QStringLiteral("knmproceso"), 1, 4711, database_->Host(), QStringLiteral("OTRO"), July(31), {},
                        thread);
    }
    // Ordered by the row number, so the list follows the order in which the rows were numbered.
    QStringList StoredTexts()
    {
        QStringList texts;
        const RowSet rows = database_->Rows("SELECT TXT_ERRO FROM GN_DLOGE ORDER BY RMT_ERRO");
        for (int row = 0; row < rows.RowCount(); ++row)
            texts.append(ToText(rows.Value(row, 0)));
        return texts;
    }
};

TEST_P(GeneralLibrary, CountersStartAboveTheTableAndNeverFallBelowIt)
{
    TDtmGnLibre library;
    library.DBGnLibre.AttachTo(database_->Host());
    // Company, table and key column, in that order. The table is given in lower case, yet its
    // counter is stored under the upper-case name.
    const QVariantList novelties{1, "nm_noved", "RMT_NOVE"};
    EXPECT_EQ(library.GenerarRMT(novelties), 1) << "an empty table starts at 1";
    EXPECT_EQ(library.GenerarRMT(novelties), 2);
    EXPECT_EQ(database_->Count("SELECT RMT_MAXI FROM GN_CORMT WHERE NOM_TABL = 'NM_NOVED'"), 2);
    // The counter stands at 2 while the table now reaches 40, so the next number has to be 41;
    // continuing with 3 could later collide with the existing row.
    database_->Exec(
        "INSERT INTO NM_NOVED (COD_EMPR, RMT_NOVE, COD_EMPL, NRO_CONT, COD_CONC) VALUES (1, 40, 1, 'C1', 1)");
    EXPECT_EQ(library.GenerarRMT(novelties), 41) << "a counter below the table's numbers jumps above them";
    EXPECT_EQ(library.GenerarRMT({2, "NM_NOVED", "RMT_NOVE"}), 1) << "each company counts on its own";
    // Table and column names cannot be bound as SQL parameters, so anything but a plain name has
    // to be refused before a statement is built from it.
    for (const QVariantList &names : {QVariantList{1, "NM_NOVED WHERE 1=1; DELETE FROM GN_CORMT --", "RMT_NOVE"},
                                      QVariantList{1, "NM_NOVED", "MAX(RMT_NOVE)"}}) {
        try {
            (void)library.GenerarRMT(names);
            ADD_FAILURE() << "a name that is not one was taken: " << ToText(names[1]).toStdString();
        } catch (const DatabaseError &error) {
            EXPECT_THAT(error.Message().toStdString(), testing::StartsWith("No se puede generar el consecutivo"));
        }
    }
    // One counter for each of the two companies: the refused names neither added a row nor removed
    // one.
    EXPECT_EQ(database_->Count("SELECT COUNT(*) FROM GN_CORMT"), 2);
}

TEST_P(GeneralLibrary, EightCallersAtOnceNeverGetTheSameNumber)
{
    constexpr int callers = 8, calls = 25;
    std::vector<std::vector<int>> numbers(callers);
    // Sized before the threads start, so each thread writes to its own slot and no lock is needed.
    std::vector<std::string> failures(callers);
    std::vector<std::thread> threads;
    threads.reserve(callers);
    for (int caller = 0; caller < callers; ++caller) {
        threads.emplace_back([&, caller] {
            // An exception that left the thread's function would end the whole test program, so
            // its text is kept and checked after the join.
            try {
                TDtmGnLibre library;
                // Each thread opens a connection of its own, so the callers meet in the database
                // and not in a shared session.
                database_->Database().Configure(library.DBGnLibre);
                library.DBGnLibre.Open();
                for (int call = 0; call < calls; ++call)
                    numbers[caller].push_back(library.GenerarRMT({1, "GN_DLOGF", "RMT_FLAG"}));
            } catch (const std::exception &error) {
                failures[caller] = error.what();
            }
        });
    }
    // The numbers and failures may be read only after every thread has ended.
    for (std::thread &thread : threads)
        thread.join();
    std::set<int> all;
    for (int caller = 0; caller < callers; ++caller) {
        EXPECT_EQ(failures[caller], "") << "caller " << caller;
        EXPECT_TRUE(std::is_sorted(numbers[caller].begin(), numbers[caller].end()));
        all.insert(numbers[caller].begin(), numbers[caller].end());
    }
    // Equal neighbours would still count as sorted, so duplicates are caught here: 8 callers with
    // 25 calls each must leave 200 distinct numbers. With a largest value of 200, counting from 1,
    // there is no gap.
    EXPECT_EQ(all.size(), std::size_t(callers * calls));
    EXPECT_EQ(*all.rbegin(), callers * calls) << "no number is skipped either";
}

TEST_P(GeneralLibrary, TheLogKeepsOneRowPerRunAndThreadAndAppendsToIt)
{
    TDtmGnLibre library;
    StartLog(library);
    EXPECT_EQ(library.gStCodProg, "KNmProceso") << "the code as the programs' table has it";
    EXPECT_EQ(library.gStCodUsua, "NOMINA") << "a user already set is kept";
    EXPECT_FALSE(library.gBoIndErro);
    library.GrabarLog(12.0, "[Microsoft][ODBC][SQL Server]Falla la conexión");
    library.GrabarLog("A1", QString(2000, u'x'));
    EXPECT_TRUE(library.gBoIndErro);
    // Both messages share one row, joined by a line break. The driver's bracketed prefixes are
    // gone, 12.0 is written as 12, and the appended text is stored whole although it is longer
    // than 1024 characters.
    EXPECT_EQ(StoredTexts(), QStringList{"<b>12:</b>  Falla la conexión\r\n<b>A1:</b>  " + QString(2000, u'x')});

    TDtmGnLibre other;
    // Same run, other thread: the messages go to a second row and leave the first one alone.
    StartLog(other, 2);
    other.GrabarLog(7, QString(2000, u'y'));
    other.GrabarLogQ2("dbo.NM_NOVED sin permiso");
    const RowSet second = database_->Rows("SELECT TXT_ERRO, COD_USUA, COD_PROG, RMT_LOGP, FEC_PROC, ACT_ESTA FROM "
                                          "GN_DLOGE WHERE RMT_THRD = 2");
    ASSERT_EQ(second.RowCount(), 1);
    // The text that opens a row is cut to 1024 characters, its 11-character heading included,
    // which leaves 1013 of the 2000 letters. The next message is still added after the cut,
    // without a heading and without the "dbo." owner.
    EXPECT_EQ(ToText(second.Value(0, 0)),
              QString("<b>7:</b>  " + QString(2000, u'y')).left(1024) + "\r\nNM_NOVED sin permiso");
    EXPECT_EQ(ToText(second.Value(0, 1)), "NOMINA");
    EXPECT_EQ(ToText(second.Value(0, 2)), "KNmProceso");
    EXPECT_EQ(ToInteger(second.Value(0, 3)), 4711);
    EXPECT_EQ(ToDateTime(second.Value(0, 4)), July(31));
    EXPECT_EQ(ToText(second.Value(0, 5)), "A");
}

TEST_P(GeneralLibrary, AProgramOutsideTheProgramsTableStopsTheLog)
{
    TDtmGnLibre library;
    // A blank code fails with the same message as an unknown one.
    for (const char *program : {"KNmOtro", "  "}) {
        try {
            library.InicLog(QString::fromLatin1(program), 1, 1, database_->Host(), "NOMINA", July(31), {}, 1);
            ADD_FAILURE() << program;
        } catch (const DatabaseError &error) {
            EXPECT_EQ(error.Message(),
                      "Error al iniciar Log de Errores: El código de programa no ha sido encontrado en "
                      "el maestro de programas.");
        }
    }
}

TEST_P(GeneralLibrary, CachedMessagesAreStoredFiftyAtATime)
{
    TDtmGnLibre library;
    library.gStCodUsua = QStringLiteral("NOMINA");
    library.InicLogCache("KNmProceso", 1, 4711, database_->Host(), {}, July(31), {}, 1);
    // Stops one short of fifty to show that nothing reaches the table early; the fiftieth message
    // then stores the whole batch and empties the cache.
    for (int message = 1; message < 50; ++message)
        library.GrabarLog(message, QStringLiteral("mensaje %1").arg(message));
    EXPECT_EQ(StoredTexts().size(), 0);
    EXPECT_EQ(library.PendingLogRows(), 49);
    library.GrabarLogQ2(QStringLiteral("el quincuagésimo"));
    EXPECT_EQ(library.PendingLogRows(), 0);
    const QStringList stored = StoredTexts();
    ASSERT_EQ(stored.size(), 50);
    EXPECT_EQ(stored.front(), "<b>1:</b>  mensaje 1");
    EXPECT_EQ(stored.back(), "el quincuagésimo");
}

TEST_P(GeneralLibrary, StoringTheCacheKeepsTheHostsWorkWhetherItSucceedsOrNot)
{
    TDtmGnLibre library;
    library.gStCodUsua = QStringLiteral("NOMINA");
    library.InicLogCache("KNmProceso", 1, 4711, database_->Host(), {}, July(31), {}, 1);
    database_->Exec("BEGIN");
    database_->Exec("INSERT INTO GN_PROGR (COD_PROG) VALUES ('ANTES')");
    // Hides the log table inside the host's transaction, so that storing the cache fails there.
    database_->Exec("ALTER TABLE GN_DLOGE RENAME TO GN_DLOGE_FUERA");
    library.GrabarLog(1, QStringLiteral("uno"));
    // The failure does not reach the caller; the pending count is what tells of it.
    library.AplicarLogCache();
    EXPECT_EQ(library.PendingLogRows(), 1) << "what could not be stored stays cached";
    // PostgreSQL refuses further statements in a transaction after an error until it is rolled
    // back, at least to a savepoint. That this one works, and that ANTES is still there after the
    // commit, shows that just the failed storing was undone.
    database_->Exec("ALTER TABLE GN_DLOGE_FUERA RENAME TO GN_DLOGE");
    database_->Exec("INSERT INTO GN_PROGR (COD_PROG) VALUES ('DESPUES')");
    library.AplicarLogCache();
    EXPECT_EQ(library.PendingLogRows(), 0);
    EXPECT_TRUE(database_->Host().InTransaction()) << "the host's transaction stays the host's";
    database_->Exec("COMMIT");
    EXPECT_EQ(database_->Count("SELECT COUNT(*) FROM GN_PROGR WHERE COD_PROG IN ('ANTES', 'DESPUES')"), 2);
    EXPECT_EQ(StoredTexts(), QStringList{"<b>1:</b>  uno"});
}

TEST_P(GeneralLibrary, FlagsGoToTheirFileAndTable)
{
    TDtmGnLibre library;
    library.gSmCodigoEmpresa = 1;
    library.gInRmtLogP = 4711;
    library.gStCodProg = QStringLiteral("KNmProceso");
    const QString file = QStringLiteral("C:\\Tavrin\\Banderas\\julio\\proceso.txt");
    // Creates the folder but does not open the file, so the flag below fails until the test opens
    // it.
    library.InicBanderas(file, database_->Host(), QStringLiteral("NOMINA"), July(31));
    library.DBGnLibre.AttachTo(database_->Host());
    EXPECT_TRUE(QDir(LocalPath(QStringLiteral("C:\\Tavrin\\Banderas\\julio"))).exists());
    EXPECT_THROW(library.GenerarBandera(QStringLiteral("sin archivo")), FileError);
    EXPECT_EQ(database_->Count("SELECT COUNT(*) FROM GN_DLOGF"), 0) << "a flag that could not be written has no row";

    // Opening the file and setting gBoBanderasAbierto are both left to the caller before flags can
    // be written.
    library.gTxArcBand.setFileName(LocalPath(file));
    ASSERT_TRUE(library.gTxArcBand.open(QIODevice::WriteOnly));
    library.gBoBanderasAbierto = true;
    library.GenerarBandera(QStringLiteral("Empleado 1001 liquidado"));
    library.GenerarBandera(QStringLiteral("Fin"));
    // The file is closed before it is read back, so that buffered lines have reached the disk.
    library.CerrarBanderas({}, {});
    EXPECT_FALSE(library.gTxArcBand.isOpen());
    QFile written(LocalPath(file));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "Empleado 1001 liquidado\r\nFin\r\n");
    const RowSet flags =
        database_->Rows("SELECT RMT_FLAG, TXT_FLAG, COD_USUA, COD_PROG, RMT_LOGP FROM GN_DLOGF ORDER BY "
                        "RMT_FLAG");
    ASSERT_EQ(flags.RowCount(), 2);
    // The second stored flag has number 2, so the attempt that failed earlier used up none.
    EXPECT_EQ(ToInteger(flags.Value(1, 0)), 2);
    EXPECT_EQ(ToText(flags.Value(1, 1)), "Fin");
    EXPECT_EQ(ToText(flags.Value(1, 2)), "NOMINA");
    EXPECT_EQ(ToText(flags.Value(1, 3)), "KNmProceso");
    EXPECT_EQ(ToInteger(flags.Value(1, 4)), 4711);
}

TEST_P(GeneralLibrary, ReQueriesOnlyWhenTheValuesChange)
{
    TDtmGnLibre library;
    TDbQuery query;
    query.setObjectName(QStringLiteral("QryNmPerio"));
    query.SetConnection(&database_->Host());
    query.SetSQLText(QStringLiteral("SELECT FEC_DESD FROM NM_PERIO WHERE COD_EMPR = :EMPRESA AND NUM_MESE = :MES"));
    query.ParamByName("EMPRESA").SetDataType(FieldType::SmallInt);
    query.ParamByName("MES").SetDataType(FieldType::SmallInt);
    library.ReConsultar(query, {1, "7"});
    ASSERT_EQ(query.RecordCount(), 2);
    // Removes a row behind the query's back. A result of 2 rows then means the old one was kept,
    // and 1 means the query ran again.
    database_->Exec("DELETE FROM NM_PERIO WHERE NUM_MESE = 7 AND FEC_DESD > :D", {{"D", ToValue(July(1))}});
    // Leaves the first row, so that the return to it can be seen.
    query.Last();
    // An empty QVariant keeps the parameter's present value, here 7, so nothing has changed.
    library.ReConsultar(query, {1, QVariant()});
    EXPECT_EQ(query.RecordCount(), 2) << "the same values: not run again";
    EXPECT_EQ(query.RecNo(), 1) << "but back on the first row";
    // Month 8 differs and forces a run; going back to 7 forces another, which at last sees the
    // deletion.
    library.ReConsultar(query, {1, 8});
    EXPECT_EQ(query.RecordCount(), 2);
    library.ReConsultar(query, {1, 7});
    EXPECT_EQ(query.RecordCount(), 1);
    query.Close();
    // With the kept value cleared as well, there is nothing to send for MES. The error gives the
    // parameter's position, counted from 1, and the query's object name.
    query.ParamByName("MES").SetValue(QVariant());
    try {
        library.ReConsultar(query, {1, NullValue()});
        ADD_FAILURE() << "a parameter without value was sent";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.Message(), "No se ha asignado el parámetro 2 de la consulta QryNmPerio");
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, GeneralLibrary, BothEngines(), EngineName);

TEST(NumberedFiles, TakeTheFirstFreeNumber)
{
    TDtmGnLibre library;
    const QString folder = LocalPath(QStringLiteral("C:\\out"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The result is just a name: no file is created, which is why the test makes them itself.
    EXPECT_EQ(library.GenerarSecuenciaArchivo(QStringLiteral("C:\\out\\rep.txt"), false), "C:\\out\\rep_001.txt");
    for (const char *name : {"rep_001.txt", "rep_002.txt"}) {
        QFile file(folder + u'/' + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(library.GenerarSecuenciaArchivo(QStringLiteral("C:\\out\\rep.txt"), false), "C:\\out\\rep_003.txt");
    // With true, an existing file may be taken again unless it is in use, so the search stops at
    // 001; with false it has to pass 001 and 002.
    EXPECT_EQ(library.GenerarSecuenciaArchivo(QStringLiteral("C:\\out\\rep.txt"), true), "C:\\out\\rep_001.txt");
    const int held = ::open(QFile::encodeName(folder + "/rep_001.txt").constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // A flock lock belongs to the open file description, so a second open conflicts with it even
    // within one process. While it is held, 001 counts as in use and 002 is taken.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    EXPECT_TRUE(TDtmGnLibre::ArchivoenUso(QStringLiteral("C:\\out\\rep_001.txt")));
    EXPECT_EQ(library.GenerarSecuenciaArchivo(QStringLiteral("C:\\out\\rep.txt"), true), "C:\\out\\rep_002.txt");
    ::close(held);
    EXPECT_FALSE(TDtmGnLibre::ArchivoenUso(QStringLiteral("C:\\out\\rep_009.txt")));

    QString reason;
    const QString random =
        library.GenerarSecuenciaArchivo(QStringLiteral("C:\\out\\lote"), QStringLiteral("txt"), reason);
    // This overload adds two or three digits instead of searching from 001. The dots in the
    // pattern stand for the backslashes.
    EXPECT_THAT(random.toStdString(), testing::MatchesRegex("C:.out.lote[0-9]{2,3}\\.txt"));
    EXPECT_EQ(reason, "");
}

TEST(ClientList, GathersMessagesInMemory)
{
    TDtmGnLibre library;
    library.InicLog();
    library.GrabarLogCli(3.0, "  [Firedac]Sin contrato  ");
    // Without a code there is no heading, and the text is cut to 1024 characters.
    library.GrabarLogQ2Cli(QString(1100, u'z'));
    SClientDataSet &list = library.CdsRptErrores();
    ASSERT_EQ(list.RecordCount(), 2);
    list.First();
    EXPECT_EQ(list.FieldByName("TXT_ERRO").AsString(), "<b>3:</b>  Sin contrato");
    list.Next();
    EXPECT_EQ(list.FieldByName("TXT_ERRO").AsString(), QString(1024, u'z'));
    EXPECT_TRUE(library.gBoIndErro);
    // Called without arguments, it empties the list and clears the error mark.
    library.InicLog();
    EXPECT_EQ(library.CdsRptErrores().RecordCount(), 0);
    EXPECT_FALSE(library.gBoIndErro);

    QVariant value = QStringLiteral("del reporte");
    library.RptErroresGetValue("gStTituloReporte", value);
    EXPECT_EQ(value, "Reporte Errores");
    library.RptErroresGetValue("OtraVariable", value);
    EXPECT_EQ(value, "Reporte Errores") << "other variables keep their values";
}

TEST(ClientList, CopiesTheMessagesOfADataPacket)
{
    SClientDataSet packet(nullptr, DataSetEdition::Library());
    // The packet's column is named differently from the list's TXT_ERRO, so copying goes from one
    // name to the other.
    packet.CreateDataSet({FieldDef{QStringLiteral("TEX_EROR"), FieldType::Memo, 0}});
    for (const char *text : {"primero", "segundo"})
        packet.AppendRecord({QString::fromLatin1(text)});
    const QString file = ScratchPath(QStringLiteral("errores.xml"));
    packet.SaveToFile(file);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    TDtmGnLibre library;
    // A message already in the list shows that copying appends: 1 + 2 = 3 records.
    library.GrabarLogCli(1, "antes");
    library.CopiarErrores(QString::fromUtf8(saved.readAll()));
    SClientDataSet &list = library.CdsRptErrores();
    ASSERT_EQ(list.RecordCount(), 3);
    list.Last();
    EXPECT_EQ(list.FieldByName("TXT_ERRO").AsString(), "segundo");
    // Text that cannot be read as a packet throws and leaves the 3 records as they were.
    EXPECT_THROW(library.CopiarErrores("<no es un paquete"), FileError);
    EXPECT_EQ(library.CdsRptErrores().RecordCount(), 3);
}

} // namespace
} // namespace tavrin

namespace tavrin {
namespace {

TEST(GeneralLibrarySettings, ReadsTheSqlServerVersionFromTheTextsFile)
{
    // Has to come before the file is written. The same 65 is returned below for a value that is
    // not a number.
    EXPECT_EQ(TDtmGnLibre::VersionMSSQL(), 65) << "without the file";
    const QString path = LocalPath(QStringLiteral("C:\\Tavrin\\Version\\Textos.ini"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    for (const auto &[value, version] : {std::pair{"2019", 2019}, std::pair{"nueva", 65}}) {
        Profile(path).WriteString(QStringLiteral("VERSION"), QStringLiteral("MSSQL"), QString::fromLatin1(value));
        EXPECT_EQ(TDtmGnLibre::VersionMSSQL(), version) << value;
    }
}

TEST(GeneralLibrarySettings, FindsTheDatasetOfTheApplicationsCopyOfAModule)
{
    // Each child is declared after its parent, so it is destroyed first and detaches itself. The
    // other way round, the parent would delete an object that lives on the stack.
    QObject module(QCoreApplication::instance());
    module.setObjectName(QStringLiteral("DtmNomina_2"));
    TDbQuery original(&module);
    original.setObjectName(QStringLiteral("QryEmpleados"));
    QObject free;
    free.setObjectName(QStringLiteral("DtmNomina_2"));
    TDbQuery copy(&free);
    copy.setObjectName(QStringLiteral("QryEmpleados"));
    EXPECT_EQ(&TDtmGnLibre::BuscarDataset(copy), &original);
    // No module of the application has this name, so the dataset passed in is returned itself.
    free.setObjectName(QStringLiteral("DtmNomina"));
    EXPECT_EQ(&TDtmGnLibre::BuscarDataset(copy), &copy);
}

TEST(CHostSession, SaysWhyASessionCannotBeOpened)
{
    TavrinWideString error = nullptr;
    const WideText driver(QStringLiteral("XYZ")), database(QStringLiteral("x.db"));
    EXPECT_EQ(TavrinOpenSession(driver.Get(), database.Get(), &error), nullptr);
    const WideText reason = WideText::Adopt(error);
    EXPECT_THAT(reason.Text().toStdString(), testing::HasSubstr("XYZ"));
    // A null session is accepted by both calls: it has no handle, and closing it does nothing.
    EXPECT_EQ(TavrinSessionHandle(nullptr), nullptr);
    TavrinCloseSession(nullptr);

    const WideText sqlite(QStringLiteral("SQLITE")), file(ScratchPath(QStringLiteral("host.db")));
    // The error argument may be null when the reason is not wanted.
    TavrinSession *session = TavrinOpenSession(sqlite.Get(), file.Get(), nullptr);
    ASSERT_NE(session, nullptr);
    EXPECT_NE(TavrinSessionHandle(session), nullptr);
    WideText failure;
    // Returns 0 on success and 1 on failure, with the reason in the last argument.
    EXPECT_EQ(TavrinSessionExecute(session, WideText(QStringLiteral("BEGIN")).Get(), failure.Out()), 0);
    EXPECT_EQ(TavrinSessionExecute(session, WideText(QStringLiteral("DELETE FROM NADA")).Get(), failure.Out()), 1);
    EXPECT_THAT(failure.Text().toStdString(), testing::HasSubstr("NADA"));
    TavrinCloseSession(session); // rolls the open transaction back
}

} // namespace
} // namespace tavrin
