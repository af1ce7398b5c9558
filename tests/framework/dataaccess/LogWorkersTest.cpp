/*
 * Checks audit and statement logs that are written in the background to a log database, and a text
 * file that records changes of user. Queries and providers are told where the log database is and
 * queue entries as they run or apply; the tests wait for the workers before reading the log
 * tables, since an entry may land after the logged call has returned. When the log database cannot
 * be reached, the caller goes on and the failure goes to the system log, which a listener on a
 * local socket stands in for. One test starts its own executable again to see what becomes of
 * entries still queued when an application ends.
 */
#include "framework/dataaccess/SProvider.h"
#include "framework/dataaccess/USGlobalFuncProc.h"
#include "platform/core/Paths.h"
#include "platform/data/ClientDataSet.h"
#include "tests/support/database/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gmock/gmock.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace tavrin {
namespace {

/// A system log of the test's own: the socket that TAVRIN_SYSLOG_SOCKET names, and the lines it receives.
class EventLogListener {
public:
    EventLogListener() : path_(ScratchPath("syslog.sock").toUtf8())
    {
        descriptor_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path_.constData(), std::size_t(path_.size()));
        EXPECT_EQ(::bind(descriptor_, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        // Announced only once the socket is bound, so that whoever reads the variable finds a
        // socket to send to.
        qputenv("TAVRIN_SYSLOG_SOCKET", path_);
    }
    ~EventLogListener()
    {
        qunsetenv("TAVRIN_SYSLOG_SOCKET");
        ::close(descriptor_);
    }

    /// The lines that arrive within that time.
    QStringList Receive(int milliseconds)
    {
        QStringList lines;
        pollfd ready{descriptor_, POLLIN, 0};
        // Each datagram is one line. The loop ends at the first wait that passes without one.
        while (::poll(&ready, 1, milliseconds) > 0) {
            char buffer[8192];
            const ssize_t size = ::recv(descriptor_, buffer, sizeof buffer, 0);
            if (size > 0)
                lines.append(QString::fromUtf8(buffer, int(size)));
            // The full wait is only for the first line; after that, 300 ms of silence ends it.
            // With Receive(5000) and a single line after 200 ms, the call returns after about 500
            // ms.
            milliseconds = 300;
        }
        return lines;
    }

private:
    QByteArray path_;
    int descriptor_ = -1;
};

// One database per test plays both parts: it holds the business table, with company 1 named A, and
// receives the log tables.
class LogWorkers : public testing::TestWithParam<Engine> {
protected:
    LogWorkers() : db_(GetParam())
    {
        db_.Exec("CREATE TABLE GN_EMPRE (COD_EMPR SMALLINT NOT NULL PRIMARY KEY, NOM_EMPR VARCHAR(30))");
        db_.Exec("INSERT INTO GN_EMPRE VALUES (1, 'A')");
    }

    // A template because queries and providers are both pointed at the log through setters of the
    // same names.
    template <typename Component>
    void PointAtTheLog(Component &component)
    {
        component.SetSHostNameLog(db_.Server());
        component.SetSDataBaseLog(db_.Database());
        component.SetSUserDataBaseLog(db_.User());
        component.SetSPasswordDataBaseLog(TestDatabase::Password());
    }
    // Log tables are to be read through here: without the wait, a count could be taken before the
    // last entries are written.
    RowSet LogRows(const QString &sql)
    {
        EXPECT_TRUE(WaitForLogWorkers(120'000));
        return db_.Connection().Select(sql);
    }

    TestDatabase db_;
};

INSTANTIATE_TEST_SUITE_P(Engines, LogWorkers, BothEngines(), EngineName);

TEST(AuditEntry, ListsKeysAndChangesByKind)
{
    // The key flag on COD_EMPR is what puts it among the keys; NOM_EMPR has no flags and shows up
    // only among the changes.
    const FieldDefList fields = {
        {"COD_EMPR", FieldType::SmallInt, 0, true,
         ProviderFlag::InUpdate | ProviderFlag::InWhere | ProviderFlag::InKey},
        {"NOM_EMPR", FieldType::String, 30},
    };
    // A change holds the old values, then the new ones. An unset QVariant among the new ones means
    // the field was not touched, so COD_EMPR is missing from the changes of a modify, while
    // NullValue means it was set to null. The tab follows a null key and a change from null to
    // null, but not the null NOM_EMPR of an insert.
    const struct {
        RowChange change;
        const char *kind, *keys, *changes;
    } cases[] = {
        {{UpdateKind::Modify, {1, QString("A")}, {QVariant(), QString("B")}}, "M", "COD_EMPR=1|", "NOM_EMPR=A|B|"},
        {{UpdateKind::Modify, {1, NullValue()}, {QVariant(), NullValue()}}, "M", "COD_EMPR=1|", "NOM_EMPR=||\t"},
        {{UpdateKind::Insert, {NullValue(), NullValue()}, {2, NullValue()}},
         "I",
         "COD_EMPR=|\t",
         "COD_EMPR=2|NOM_EMPR=|"},
        // A delete shows what was removed.
        {{UpdateKind::Delete, {1, QString("A")}, {}}, "B", "COD_EMPR=1|", "COD_EMPR=1|NOM_EMPR=A|"},
    };
    for (auto [change, kind, keys, changes] : cases) {
        const DeltaRecord record{fields, change};
        const SProvider::AuditTexts texts = SProvider::AuditOf(record);
        EXPECT_EQ(texts.kind, kind);
        EXPECT_EQ(texts.keys, keys) << kind;
        EXPECT_EQ(texts.changes, changes) << kind;
    }
}

TEST_P(LogWorkers, AuditTrailOfAnApplyLandsInTheLogTables)
{
    SQuery query;
    query.SetConnection(&db_.Connection());
    query.SetSQL({"SELECT * FROM GN_EMPRE ORDER BY COD_EMPR"});
    query.SetSMainTable("GN_EMPRE");
    query.SetSUser("ADMIN");
    SProvider provider;
    provider.SetDataSet(&query);
    // Turns the audit trail on. The user comes from the query, the program name and client address
    // from the provider, and all three must meet in each log row.
    provider.SetSAuditoria("S");
    provider.SetSProgramName("KGnEmpre");
    provider.SetSIPcliente("10.1.2.3");
    PointAtTheLog(provider);

    TClientDataSet client;
    client.SetProvider(&provider);
    client.Open();
    client.Edit();
    client.FieldByName("NOM_EMPR").SetValue("B");
    client.Post();
    client.Append();
    client.FieldByName("COD_EMPR").SetValue(2);
    client.FieldByName("NOM_EMPR").SetValue("Dos");
    client.Post();
    // Sends the modify and the insert together; the delete below goes in an apply of its own.
    ASSERT_EQ(client.ApplyUpdates(0), 0);
    // Back to company 1, whose name is B by now, so the delete must log B and not the A it began
    // with.
    client.First();
    client.Delete();
    ASSERT_EQ(client.ApplyUpdates(0), 0);
    // A refused apply that rolls back leaves no trail.
    client.Append();
    // Code 2 was inserted above, so the primary key refuses this row and the apply returns one
    // error.
    client.FieldByName("COD_EMPR").SetValue(2);
    client.Post();
    EXPECT_EQ(client.ApplyUpdates(0), 1);

    // There is one entry of each kind, so sorting by kind gives a fixed order: B, I, M.
    const RowSet rows = LogRows("SELECT TIP_OPER, USU_APLI, DIR_IPCL, COD_PROG, NOM_TABL, CAM_LLAV, CAM_AFEC"
                                " FROM LG_AUDIT ORDER BY TIP_OPER"); // entries keep no order between them
    ASSERT_EQ(rows.RowCount(), 3);
    const QStringList expected[] = {
        {"B", "ADMIN", "10.1.2.3", "KGnEmpre", "GN_EMPRE", "COD_EMPR=1|", "COD_EMPR=1|NOM_EMPR=B|"},
        {"I", "ADMIN", "10.1.2.3", "KGnEmpre", "GN_EMPRE", "COD_EMPR=|\t", "COD_EMPR=2|NOM_EMPR=Dos|"},
        {"M", "ADMIN", "10.1.2.3", "KGnEmpre", "GN_EMPRE", "COD_EMPR=1|", "NOM_EMPR=A|B|"},
    };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 7; ++column)
            EXPECT_EQ(rows.Value(row, column).toString(), expected[row][column]) << row << "," << column;
    }
}

TEST_P(LogWorkers, StatementLogFollowsItsTimesAndFilters)
{
    db_.Connection().SetConnectionName("Nomina");
    // N logs before the statement runs, S logs after it with start and end times, X logs nothing.
    // The user filter ignores case, as abc lets ABC through. The program filter is compared with
    // the running program, logged here as NWQ, so kgnempre shuts it out and nwq lets it in.
    const struct {
        const char *times, *onlyUser, *user, *onlyProgram;
        bool logged;
    } cases[] = {
        {"N", "", "", "", true},       {"S", "", "", "", true},        {"X", "", "", "", false},
        {"S", "abc", "ABC", "", true}, {"S", "abc", "XYZ", "", false}, {"S", "", "", "kgnempre", false},
        {"N", "", "", "nwq", true},
    };
    int logged = 0;
    for (const auto &[times, onlyUser, user, onlyProgram, expected] : cases) {
        SQuery query;
        query.setObjectName("QrGnEmpre");
        query.SetConnection(&db_.Connection());
        query.SetSQL({"SELECT * FROM GN_EMPRE", "WHERE COD_EMPR = :PSM_COD_EMPR"});
        query.ParamByName("PSM_COD_EMPR").SetValue(1);
        query.SetSLogSQL(true);
        query.SetSTiempoLog(times);
        query.SetSFiltrarUsuarioLog(onlyUser);
        query.SetSUser(user);
        query.SetSFiltrarProgramaLog(onlyProgram);
        PointAtTheLog(query);
        query.Open();
        // Rows stay in the table from case to case, so the count expected is a running total: 1,
        // 2, 2, 3, 3, 3, 4.
        logged += expected;
        EXPECT_EQ(LogRows("SELECT * FROM LG_SENTE").RowCount(), logged) << times << " " << onlyUser << " " << user;
    }
    // Ordered by number, row 0 belongs to the N case and row 1 to the S case, which is why only
    // the second has times to compare.
    const RowSet rows = LogRows("SELECT ALI_CONE, NOM_COMP, COD_PROG, TXT_SENT, TXT_PARA, FEC_INIC, FEC_FINA"
                                " FROM LG_SENTE ORDER BY NUM_SENT"); // each was awaited
    EXPECT_EQ(rows.Value(0, 0).toString(), "Nomina");
    EXPECT_EQ(rows.Value(0, 1).toString(), "QrGnEmpre");
    EXPECT_EQ(rows.Value(0, 2).toString(), "NWQ");
    // The lines of the statement are joined with a blank, and the parameter keeps its name; its
    // value goes to a column of its own.
    EXPECT_EQ(rows.Value(0, 3).toString(), "SELECT * FROM GN_EMPRE WHERE COD_EMPR = :PSM_COD_EMPR");
    EXPECT_EQ(rows.Value(0, 4).toString(), "PSM_COD_EMPR: 1;");
    EXPECT_TRUE(IsNull(rows.Value(0, 5)) && IsNull(rows.Value(0, 6))) << "logged before it ran: no times";
    ASSERT_FALSE(IsNull(rows.Value(1, 5)));
    EXPECT_LE(ToDateTime(rows.Value(1, 5)), ToDateTime(rows.Value(1, 6)));
    EXPECT_LE(DateTime::Now().AddDays(-1), ToDateTime(rows.Value(1, 5))) << "local time, not some zone's";

    // A failing statement is logged when logged before it runs, and not when logged after.
    for (const char *times : {"S", "N"}) {
        SQuery failing;
        failing.SetConnection(&db_.Connection());
        failing.SetSQL({"SELECT * FROM NO_EXISTE"});
        failing.SetSLogSQL(true);
        failing.SetSTiempoLog(times);
        PointAtTheLog(failing);
        EXPECT_THROW(failing.Open(), DatabaseError);
    }
    EXPECT_EQ(LogRows("SELECT * FROM LG_SENTE WHERE TXT_SENT LIKE '%NO_EXISTE%'").RowCount(), 1);
}

TEST_P(LogWorkers, BurstOfAuditEntriesIsWrittenWhole)
{
    constexpr int entries = 2000;
    for (int entry = 0; entry < entries; ++entry) {
        // Every entry has its own key text, from COD_EMPR=0| to COD_EMPR=1999|, so a lost entry
        // brings the distinct count below 2000.
        LogAuditoria(db_.Server(), db_.Database(), db_.User(), TestDatabase::Password(), "M", "ADMIN", "", "",
                     "KGnEmpre", "GN_EMPRE", QStringLiteral("COD_EMPR=%1|").arg(entry), "NOM_EMPR=A|B|");
    }
    const RowSet rows = LogRows("SELECT COUNT(DISTINCT CAM_LLAV) FROM LG_AUDIT");
    EXPECT_EQ(rows.Value(0, 0).toInt(), entries);
}

TEST(LogWorkers, UnreachableLogDatabaseIsOneEventAndTheQueryStillRuns)
{
    // Has to exist before the query opens, as the failure is reported from the background and
    // could otherwise come before the socket.
    EventLogListener events;
    TDbConnection connection;
    connection.Open();
    SQuery query;
    query.setObjectName("QrPrueba");
    query.SetConnection(&connection);
    query.SetSQL({"SELECT 1 AS UNO"});
    query.SetSLogSQL(true);
    query.SetSTiempoLog("S");
    // Nothing is expected to answer on this port, so the log connection fails while the query's
    // own connection works.
    query.SetSHostNameLog("127.0.0.1:1");
    query.SetSDataBaseLog("bitacora");
    query.SetSUserDataBaseLog("registro");
    query.SetSPasswordDataBaseLog("clave-que-no-se-muestra");
    query.Open();
    // The row is readable although its log entry cannot be written: a failed log must not reach
    // the caller.
    EXPECT_EQ(query.FieldByName("UNO").AsInteger(), 1);
    EXPECT_TRUE(WaitForLogWorkers(30'000));
    const QStringList lines = events.Receive(5'000);
    ASSERT_EQ(lines.size(), 1) << lines.join("\n").toStdString();
    EXPECT_THAT(lines[0].toStdString(), testing::HasSubstr("NOLVO ERP LogSentenciasHilo"));
    EXPECT_THAT(lines[0].toStdString(), testing::HasSubstr("Error en LogSentencias: "));
    EXPECT_THAT(lines[0].toStdString(), testing::HasSubstr("bitacora"));
    // The message names the database, but the password must not appear in it.
    EXPECT_THAT(lines[0].toStdString(), testing::Not(testing::HasSubstr("clave-que-no-se-muestra")));

    LogAuditoria("127.0.0.1:1", "bitacora", "registro", "clave-que-no-se-muestra", "I", "", "", "", "", "T", "", "");
    EXPECT_TRUE(WaitForLogWorkers(30'000));
    const QStringList audit = events.Receive(5'000);
    ASSERT_EQ(audit.size(), 1);
    EXPECT_THAT(audit[0].toStdString(), testing::HasSubstr("NOLVO ERP LogAuditoriaHilo"));
    // The audit worker reports under its own source name, yet with the same message prefix as the
    // statement worker.
    EXPECT_THAT(audit[0].toStdString(), testing::HasSubstr("Error en LogSentencias: "));
}

TEST(LogWorkersAtTheEnd, EntriesQueuedAsTheApplicationEndsAreWritten)
{
    constexpr int entries = 50;
    // The variable decides the role: the copy started below finds it set and only queues entries,
    // while the run without it starts that copy and checks the result.
    if (const QString log = qEnvironmentVariable("TAVRIN_TEST_ENDING_LOG"); !log.isEmpty()) {
        // The program that ends: it queues the entries and leaves at once, which ends its application.
        for (int entry = 0; entry < entries; ++entry)
            LogAuditoria("SQLITE", log, "", "", "I", "ADMIN", "", "", "KGnEmpre", "GN_EMPRE", QString::number(entry),
                         "");
        return;
    }
    const QString log = ScratchPath("bitacora.db");
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TAVRIN_TEST_ENDING_LOG", log);
    program.setProcessEnvironment(environment);
    // The filter limits the copy to this one test, so it does not run the rest of the suite.
    program.start(QCoreApplication::applicationFilePath(),
                  {"--gtest_filter=LogWorkersAtTheEnd.EntriesQueuedAsTheApplicationEndsAreWritten"});
    ASSERT_TRUE(program.waitForFinished(120'000));
    const QByteArray output = program.readAllStandardOutput() + program.readAllStandardError();
    // Checked before the exit code, which means nothing after a crash. The output is collected
    // first so that a failure can show what the copy printed.
    ASSERT_EQ(program.exitStatus(), QProcess::NormalExit) << output.toStdString();
    ASSERT_EQ(program.exitCode(), 0) << output.toStdString();
    // Opened only after the copy has ended, so whatever is counted was written before its process
    // was gone. Nothing in this test creates LG_AUDIT; the logging has to have made it.
    TDbConnection connection;
    connection.SetDriverName("SQLITE");
    connection.SetParam("Database", log);
    connection.Open();
    EXPECT_EQ(connection.Select("SELECT COUNT(DISTINCT CAM_LLAV) FROM LG_AUDIT").Value(0, 0).toInt(), entries);
}

TEST(LogChangeUser, OneFileAnHourOneLineAnEntry)
{
    LogChangeUser("ADMIN -> NOMINA");
    LogChangeUser("NOMINA -> ADMIN, señal");
    const QStringList files = QDir(TavrinHome()).entryList({"CambioUsuario*.txt"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    // Only the length is compared, because the ten digits change with the clock: 2024031508 is the
    // hour from 08:00 on 15 March 2024.
    EXPECT_EQ(files[0].size(), QString("CambioUsuario2024031508.txt").size());
    QFile file(QDir(TavrinHome()).filePath(files[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds one byte per character, ñ being F1, and ends its lines with CR LF. The
    // literal is split because the a after \xf1 is a hex digit and would be taken into the escape.
    EXPECT_EQ(file.readAll(), QByteArray("ADMIN -> NOMINA\r\nNOMINA -> ADMIN, se\xf1"
                                         "al\r\n"));
}

TEST(LogChangeUser, DropsTheLineWhenTheFolderCannotBeWritten)
{
    // A product folder below a plain file cannot be made or written, whoever runs the test.
    QFile blocker(ScratchPath("archivo"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // Kept so that it can be put back at the end; tests that run later in the same process read
    // this variable too.
    const QByteArray home = qgetenv("TAVRIN_HOME");
    qputenv("TAVRIN_HOME", ScratchPath("archivo/home").toUtf8());
    EXPECT_NO_THROW(LogChangeUser("nadie lo verá"));
    qputenv("TAVRIN_HOME", home);
}

} // namespace
} // namespace tavrin
